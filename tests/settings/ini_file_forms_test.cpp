// Settings files as other systems write them: lines ended by LF, CR LF or a
// lone CR, and text in UTF-8 (with or without a byte order mark) or UTF-16
// with a byte order mark, either byte order. Each reads, and keeps its form
// when written back.
#include "settings/ini_file.h"
#include "settings/ini_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder_fixture.h"
#include "write_key.h"

namespace unitora {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::TempFolderTest;
using testing::WriteKey;

// The test's own encoders, for text given as UTF-16 code units.
std::string Utf8Bytes(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        const auto byte = [&out](char32_t b) { out += static_cast<char>(b); };
        if (c < 0x80) {
            byte(c);
        } else if (c < 0x800) {
            byte(0xC0 | c >> 6), byte(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            byte(0xE0 | c >> 12), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F));
        } else {
            byte(0xF0 | c >> 18), byte(0x80 | (c >> 12 & 0x3F)), byte(0x80 | (c >> 6 & 0x3F)),
                byte(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string out;
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

enum class Encoding { Utf8, Utf8Mark, Utf16Le, Utf16Be };

struct Form {
    Encoding encoding;
    std::u16string_view lineEnd;
};

// `text`, whose lines end in LF, as a file of the given form.
std::string InForm(std::u16string_view text, const Form& form) {
    std::u16string lines;
    for (const char16_t unit : text) {
        if (unit == u'\n')
            lines += form.lineEnd;
        else
            lines += unit;
    }
    switch (form.encoding) {
    case Encoding::Utf8: return Utf8Bytes(lines);
    case Encoding::Utf8Mark: return Utf8Bytes(u"\uFEFF" + lines);
    case Encoding::Utf16Le: return Utf16Bytes(u"\uFEFF" + lines, false);
    case Encoding::Utf16Be: return Utf16Bytes(u"\uFEFF" + lines, true);
    }
    return {};
}

std::vector<Form> EveryForm() {
    std::vector<Form> forms;
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Utf8Mark, Encoding::Utf16Le, Encoding::Utf16Be})
        for (const std::u16string_view lineEnd : {u"\n", u"\r\n", u"\r"})
            forms.push_back({encoding, lineEnd});
    return forms;
}

std::string Describe(const Form& form) {
    const char* names[] = {"UTF-8", "UTF-8 with mark", "UTF-16 LE", "UTF-16 BE"};
    std::string ends;
    for (const char16_t unit : form.lineEnd) ends += unit == u'\r' ? "CR" : "LF";
    return std::string(names[static_cast<int>(form.encoding)]) + ", " + ends;
}

class IniFileFormTest : public TempFolderTest {
protected:
    fs::path File() const { return Dir() / "UNITORA.INI"; }
};

TEST_F(IniFileFormTest, EveryLineEndAndEncodingReadsAndIsWrittenBackInItsOwnForm) {
    // A comment with a character beyond the 16-bit range (two UTF-16 units).
    const std::u16string before =
        u"; caf\u00E9 \U0001F600\n"
        u"[Unitora]\n"
        u"TabIndex = 3\n"
        u"ValueIn=R\u00E9aumur\n"
        u"\n"
        u"[Area]\n"
        u"FormatIn=2\n";
    const std::u16string after =
        u"; caf\u00E9 \U0001F600\n"
        u"[Unitora]\n"
        u"TabIndex =5\n"
        u"ValueIn=\u00B5m\n"
        u"FormTop=-7\n"
        u"\n"
        u"[Area]\n"
        u"FormatIn=2\n"
        u"[Length]\n"
        u"ValueIn=\u00B0C\n";
    const std::vector<IniFile::Entry> entries = {{"Unitora", "TabIndex", "5"},
                                                 {"Unitora", "ValueIn", "\xC2\xB5m"},
                                                 {"Unitora", "FormTop", "-7"},
                                                 {"Length", "ValueIn",
                                                  "\xC2\xB0"
                                                  "C"}};
    for (const Form& form : EveryForm()) {
        const std::string original = InForm(before, form);
        WriteBytes(File(), original);
        IniFile ini(File());
        const auto expectRead = [&form](const auto& reader, const char* how) {
            EXPECT_EQ(reader.ReadString("Unitora", "TabIndex", "-"), "3") << Describe(form) << how;
            EXPECT_EQ(reader.ReadString("Unitora", "ValueIn", "-"),
                      "R\xC3\xA9"
                      "aumur")
                << Describe(form) << how;
            EXPECT_EQ(reader.ReadString("Area", "FormatIn", "-"), "2") << Describe(form) << how;
            EXPECT_EQ(reader.ReadString("Area", "FormatOut", "-"), "-") << Describe(form) << how;
        };
        expectRead(ini, " (file)");
        expectRead(IniText(original), " (in memory)");
        EXPECT_EQ(WithIniEntries(original, entries), InForm(after, form)) << Describe(form);
        EXPECT_TRUE(ini.WriteEntries(entries).Ok());
        EXPECT_EQ(ReadBytes(File()), InForm(after, form)) << Describe(form);
        EXPECT_EQ(ini.ReadString("Length", "ValueIn", ""),
                  "\xC2\xB0"
                  "C")
            << Describe(form);
    }
}

// A line end, or a character of two UTF-16 units, where a read of 64 KiB
// pieces would split it still reads as one.
TEST_F(IniFileFormTest, PiecesSplittingALineEndOrACharacterReadAsTheWhole) {
    for (const Form& form : EveryForm()) {
        const bool wide = form.encoding == Encoding::Utf16Le || form.encoding == Encoding::Utf16Be;
        const std::size_t near = wide ? 32768 : 65536;
        for (std::size_t pad = near - 12; pad < near + 4; ++pad) {
            const std::u16string text = u";" + std::u16string(pad, u'p') +
                                        u"\U0001F600\n[S]\nk=\U0001F600v\n\n[T]\nj=1\n[U]\nv=\U0001F600";
            WriteBytes(File(), InForm(text, form));
            const IniFile ini(File());
            EXPECT_EQ(ini.ReadString("S", "k", "-"), "\xF0\x9F\x98\x80v") << Describe(form) << " pad " << pad;
            EXPECT_EQ(ini.ReadString("T", "j", "-"), "1") << Describe(form) << " pad " << pad;
            EXPECT_EQ(ini.ReadString("U", "v", "-"), "\xF0\x9F\x98\x80") << Describe(form) << " pad " << pad;
        }
    }
}

// The characters at the edges of each UTF-8 length and of the surrogate
// range go to UTF-16 and back unchanged, in both byte orders.
TEST(Utf16RoundTrip, CharactersAtEveryEdge) {
    const std::u16string edges[] = {u"\u007F", u"\u0080", u"\u07FF",     u"\u0800",    u"\uD7FF",
                                    u"\uE000", u"\uFFFF", u"\U00010000", u"\U0010FFFF"};
    for (const std::u16string& text : edges) {
        for (const bool bigEndian : {false, true}) {
            const IniEncoding encoding = bigEndian ? IniEncoding::Utf16Be : IniEncoding::Utf16Le;
            const std::string utf8 = Utf8Bytes(text);
            const std::string wide = Utf16Bytes(text, bigEndian);
            EXPECT_EQ(EncodeIniContents(utf8, encoding), wide) << int(text[0]) << " big " << bigEndian;
            const std::string mark = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
            EXPECT_EQ(DecodeIniContents(mark + wide), "\xEF\xBB\xBF" + utf8) << int(text[0]);
        }
    }
}

// Text that is no well-formed UTF-16 still reads and writes without harm: an
// unpaired surrogate reads as U+FFFD, a last odd byte is no character.
TEST_F(IniFileFormTest, BrokenUtf16ReadsAsTheReplacementCharacter) {
    struct Case {
        std::string bytes, value, afterWrite;
    };
    const std::string mark = "\xFF\xFE";
    const auto le = [](std::u16string_view text) { return Utf16Bytes(text, false); };
    // A file of 64 KiB and one lone leading surrogate: a last piece that
    // gives no character.
    const std::string whole = mark + le(u";" + std::u16string(32759, u'p') + u"\n[S]\nk=");
    // clang-format off
    const std::vector<Case> cases = {
        {whole + "\x00\xD8"s, "\xEF\xBF\xBD", whole + le(u"\uFFFD\nj=2\n")},
        {mark + le(u"[S]\nk=a") + "\x00\xD8"s + le(u"b\n"), "a\xEF\xBF\xBD" "b",
         mark + le(u"[S]\nk=a\uFFFDb\nj=2\n")},
        {mark + le(u"[S]\nk=") + "\x00\xDC"s + le(u"\n"), "\xEF\xBF\xBD", mark + le(u"[S]\nk=\uFFFD\nj=2\n")},
        {mark + le(u"[S]\nk=x") + "\x41", "x", mark + le(u"[S]\nk=x\nj=2\n")},
        {mark + le(u"[S]\nk=a") + "\x00\xD8\x41"s, "a\xEF\xBF\xBD", mark + le(u"[S]\nk=a\uFFFD\nj=2\n")},
        {mark, "-", mark + le(u"[S]\nj=2\n")},
    };
    // clang-format on
    for (const Case& c : cases) {
        WriteBytes(File(), c.bytes);
        IniFile ini(File());
        EXPECT_EQ(ini.ReadString("S", "k", "-"), c.value);
        EXPECT_EQ(IniText(c.bytes).ReadString("S", "k", "-"), c.value);
        EXPECT_TRUE(WriteKey(ini, "S", "j", "2").Ok());
        EXPECT_EQ(ReadBytes(File()), c.afterWrite);
    }
}

} // namespace
} // namespace unitora
