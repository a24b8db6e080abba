#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "file_size_limit.h"
#include "support/temp_folder_fixture.h"
#include "write_key.h"

namespace unitora {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::FileSizeLimit;
using testing::TempFolderTest;
using testing::WriteKey;

// ---- the integer text rule ----------------------------------------------

struct IntegerCase {
    std::string text;
    std::optional<std::int32_t> value;
};

TEST(IniIntegerRule, ReadsExactlyTheAcceptedForms) {
    // clang-format off
    const std::vector<IntegerCase> cases = {
        {"3", 3}, {"0x3", 3}, {"0X3", 3}, {"$3", 3}, {"+3", 3}, {"003", 3}, {"-0", 0},
        {"   42", 42}, {" $1f", 31}, {"0x1F", 31}, {"$Ab", 0xAB},
        {"$FFFFFFFF", -1}, {"0xffffffff", -1}, {"$0000000000FFFFFFFF", -1},
        {"$80000000", INT32_MIN}, {"$7FFFFFFF", INT32_MAX}, {"$00000000", 0},
        {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"+2147483647", INT32_MAX},
        {"0000000000000000000000000000042", 42},
        // Not integers:
        {"", std::nullopt}, {"3.0", std::nullopt}, {"three", std::nullopt}, {"-$3", std::nullopt},
        {"+$3", std::nullopt}, {"3 ", std::nullopt}, {"\t3", std::nullopt}, {"3\t", std::nullopt},
        {" ", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt}, {"+-3", std::nullopt},
        {"$", std::nullopt}, {"0x", std::nullopt}, {"0X", std::nullopt}, {"$ 3", std::nullopt},
        {"0x 3", std::nullopt}, {" 0x3", std::nullopt}, {"0x-3", std::nullopt}, {"$G", std::nullopt},
        {"$100000000", std::nullopt}, {"0x1FFFFFFFF", std::nullopt},
        {"2147483648", std::nullopt}, {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt}, {"3\0"s, std::nullopt}, {"\xD9\xA3", std::nullopt},
        {"1e3", std::nullopt}, {"0b11", std::nullopt},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(ParseIniInteger(c.text), c.value) << "text: \"" << c.text << "\"";
    }
}

// ---- how values are stored ---------------------------------------------

struct EncodingCase {
    std::string value;
    std::string stored;
};

TEST(IniValueEncoding, OrdinaryValuesRawOthersQuotedOrEscapedAndAllReadBack) {
    // clang-format off
    const std::vector<EncodingCase> cases = {
        {"12.5", "12.5"}, {"", ""}, {"-1", "-1"}, {"a=b", "a=b"}, {"[Length]", "[Length]"},
        {";not a comment", ";not a comment"}, {"#x", "#x"}, {"R\xC3\xA9" "aumur \xC2\xB2", "R\xC3\xA9" "aumur \xC2\xB2"},
        {"\"", "\""}, {"\"abc", "\"abc"}, {"abc\"", "abc\""}, {"C:\\dir\\", "C:\\dir\\"},
        {"x\\ny", "x\\ny"}, {"in side", "in side"},
        {" 12", "\" 12\""}, {"12 ", "\"12 \""}, {"\t12", "\"\t12\""}, {" ", "\" \""},
        {"\"q\"", "\"\"q\"\""}, {"\"\"", "\"\"\"\""},
        {"a\nb", "\\\"a\\nb\""}, {"a\r\nb", "\\\"a\\r\\nb\""}, {"a\0b"s, "\\\"a\\0b\""},
        {"\n", "\\\"\\n\""}, {"tail \n", "\\\"tail \\n\""}, {"x\\\ny", "\\\"x\\\\\\ny\""},
        {"\\\"", "\\\"\\\\\"\""}, {"\\\"x\"", "\\\"\\\\\"x\"\""},
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::string stored = EncodeIniValue(c.value);
        EXPECT_EQ(stored, c.stored) << "value: \"" << c.value << "\"";
        EXPECT_EQ(DecodeIniValue(stored), c.value) << "stored: " << stored;
        EXPECT_EQ(stored.find_first_of("\r\n\0"s), std::string::npos) << stored;
    }
}

TEST(IniValueEncoding, HandWrittenValuesReadAsWritten) {
    EXPECT_EQ(DecodeIniValue("\"5\""), "5");
    EXPECT_EQ(DecodeIniValue("'5'"), "'5'");
    EXPECT_EQ(DecodeIniValue("\"\""), "");
    EXPECT_EQ(DecodeIniValue("\\\"bad\\q\""), "\\\"bad\\q\""); // unknown escape: as stored
    EXPECT_EQ(DecodeIniValue("\\\"dangling\\\""), "\\\"dangling\\\"");
    EXPECT_EQ(DecodeIniValue("\\\"\""), ""); // the escaped empty text
}

// The escape mark alone opens an escaped form that nothing closes: its quote
// cannot be both the opening and the closing one, so it reads as it stands.
TEST(IniValueEncoding, TheEscapeMarkAloneReadsAsWritten) { EXPECT_EQ(DecodeIniValue("\\\""), "\\\""); }

TEST(IniUtf8, PrefixNeverSplitsACharacterAndCountsABadByteAsOne) {
    const std::string a1022(1022, 'a');
    struct Case {
        std::string text;
        std::size_t count, bytes;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {std::string(1500, 'a'), 1023, 1023},
        {a1022 + "\xF0\x9F\x98\x80" "bbb", 1023, 1026},       // 4-byte character kept whole
        {a1022 + "\xE2\x82\xAC" "b", 1023, 1025},
        {a1022 + "\xF0\x9F" "bb", 1023, 1023},                 // broken sequence: one byte each
        {a1022 + "\x80\x80", 1023, 1023},
        {a1022 + "\xC0\xAF", 1023, 1023},                      // overlong form
        {a1022 + "\xED\xA0\x80", 1023, 1023},                  // surrogate
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, 4},
        {"ab", 1023, 2},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8PrefixLength(c.text, c.count), c.bytes) << c.text.substr(1020);
    }
}

// ---- the file -------------------------------------------------------------

class IniFileTest : public TempFolderTest {
protected:
    fs::path File() const { return Dir() / "UNITORA.INI"; }
};

TEST_F(IniFileTest, MissingFileGivesDefaultsAndCreatesNothing) {
    const fs::path path = Dir() / "a" / "b" / "UNITORA.INI";
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Unitora", "ValueIn", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadInteger("Unitora", "TabIndex", 7), 7);
    EXPECT_TRUE(ini.ReadBool("Unitora", "IsMaximized", true));
    EXPECT_FALSE(fs::exists(Dir() / "a"));
}

TEST_F(IniFileTest, NewFileGetsTheModeTheUmaskLeaves) {
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
        const mode_t saved = ::umask(mask);
        const fs::path path = Dir() / ("umask" + std::to_string(mask)) / "UNITORA.INI";
        EXPECT_TRUE(WriteKey(IniFile(path), "Unitora", "TabIndex", "1").Ok());
        ::umask(saved);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask) << std::oct << mask;
    }
}

TEST_F(IniFileTest, FirstWriteCreatesTheFolders) {
    const fs::path path = Dir() / "a" / "b" / "UNITORA.INI";
    IniFile ini(path);
    EXPECT_TRUE(WriteKey(ini, "Unitora", "TabIndex", "-1").Ok());
    EXPECT_EQ(ReadBytes(path), "[Unitora]\nTabIndex=-1\n");
    EXPECT_EQ(Names(path.parent_path()), std::set<std::string>{"UNITORA.INI"});
}

TEST_F(IniFileTest, ReadsIntegersAndFlagsByTheRuleAfterBlanksAndQuotesGo) {
    WriteBytes(File(),
               "[S]\nhex = 0x3 \nquoted=\"3\"\ntrailing=\"3 \"\nneg=-$3\nbig=2147483648\n"
               "two=2\nminus=-1\nword=true\nzero=0\nempty=\n");
    const IniFile ini(File());
    EXPECT_EQ(ini.ReadInteger("S", "hex", -1), 3);
    EXPECT_EQ(ini.ReadInteger("S", "quoted", -1), 3);
    EXPECT_EQ(ini.ReadInteger("S", "trailing", -1), -1);
    EXPECT_EQ(ini.ReadInteger("S", "neg", -1), -1);
    EXPECT_EQ(ini.ReadInteger("S", "big", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "empty", 5), 5);
    EXPECT_TRUE(ini.ReadBool("S", "two", false));
    EXPECT_TRUE(ini.ReadBool("S", "minus", false));
    EXPECT_FALSE(ini.ReadBool("S", "word", false));
    EXPECT_TRUE(ini.ReadBool("S", "word", true));
    EXPECT_FALSE(ini.ReadBool("S", "zero", true));
}

TEST_F(IniFileTest, WritesReplaceInPlaceAddAtSectionEndAndKeepForeignLines) {
    WriteBytes(File(),
               "; my settings\n"
               "[Unitora]\n"
               "TabIndex=3\n"
               "Extra=keep me\n"
               "\n"
               "# about Length\n"
               "[Length]\n"
               "FormatIn=1\n"
               "[Other]\n"
               "x = y\n");
    IniFile ini(File());
    EXPECT_TRUE(WriteKey(ini, "Unitora", "TabIndex", "5").Ok());
    EXPECT_TRUE(WriteKey(ini, "Unitora", "FormTop", "7").Ok());
    EXPECT_TRUE(WriteKey(ini, "Length", "ValueIn", "2").Ok());
    EXPECT_TRUE(WriteKey(ini, "Area", "IsMaximized", "1").Ok());
    EXPECT_TRUE(WriteKey(ini, "other", "X", "z").Ok());
    EXPECT_EQ(ReadBytes(File()),
              "; my settings\n"
              "[Unitora]\n"
              "TabIndex=5\n"
              "Extra=keep me\n"
              "FormTop=7\n"
              "\n"
              "# about Length\n"
              "[Length]\n"
              "FormatIn=1\n"
              "ValueIn=2\n"
              "[Other]\n"
              "x =z\n"
              "[Area]\n"
              "IsMaximized=1\n");
    EXPECT_EQ(Names(Dir()), std::set<std::string>{"UNITORA.INI"});
}

TEST_F(IniFileTest, CrLfFileAndOddLetterCaseReadAndKeepTheirLineEnds) {
    WriteBytes(File(), "[uNiToRa]\r\n  tabindex = 5 \r\nFORMTOP\t=\t-7\r\n");
    IniFile ini(File());
    EXPECT_EQ(ini.ReadInteger("Unitora", "TabIndex", 0), 5);
    EXPECT_EQ(ini.ReadInteger("UNITORA", "FormTop", 0), -7);
    EXPECT_EQ(ini.ReadInteger("Unitora", "FormLeft", 9), 9);
    EXPECT_TRUE(WriteKey(ini, "Unitora", "TabIndex", "6").Ok());
    EXPECT_TRUE(WriteKey(ini, "Unitora", "FormLeft", "1").Ok());
    EXPECT_TRUE(WriteKey(ini, "Length", "ValueIn", "a\r\nb").Ok());
    EXPECT_EQ(ReadBytes(File()),
              "[uNiToRa]\r\n  tabindex =6\r\nFORMTOP\t=\t-7\r\nFormLeft=1\r\n"
              "[Length]\r\nValueIn=\\\"a\\r\\nb\"\r\n");
    EXPECT_EQ(ini.ReadString("length", "valuein", ""), "a\r\nb");
}

TEST_F(IniFileTest, UnterminatedLastLineIsCompletedBeforeAnAddedLine) {
    struct Case {
        std::string before, after;
    };
    const std::vector<Case> cases = {
        {"[S]\nk=1", "[S]\nk=1\nj=2\n"},
        {"[S]\r\nk=1\r", "[S]\r\nk=1\r\nj=2\r\n"},
        {"[S]\rk=1", "[S]\rk=1\rj=2\r"},
        {"[S]\rk=1\r", "[S]\rk=1\rj=2\r"},
        {"[S]", "[S]\nj=2\n"},
        {"[T]\nk=1", "[T]\nk=1\n[S]\nj=2\n"},
        {"", "[S]\nj=2\n"},
        {"\xEF\xBB\xBF", "\xEF\xBB\xBF[S]\nj=2\n"},
    };
    for (const auto& c : cases) {
        WriteBytes(File(), c.before);
        EXPECT_TRUE(WriteKey(IniFile(File()), "S", "j", "2").Ok());
        EXPECT_EQ(ReadBytes(File()), c.after) << c.before;
    }
}

TEST_F(IniFileTest, FirstSectionAndFirstKeyOfANameCount) {
    WriteBytes(File(), "k=0\n[A]\nk=1\nk=2\n[a]\nk=3\nj=4\n");
    IniFile ini(File());
    EXPECT_EQ(ini.ReadString("A", "k", ""), "1");
    EXPECT_EQ(ini.ReadString("A", "j", "none"), "none");
    EXPECT_TRUE(WriteKey(ini, "A", "k", "9").Ok());
    EXPECT_TRUE(WriteKey(ini, "A", "j", "5").Ok());
    EXPECT_EQ(ReadBytes(File()), "k=0\n[A]\nk=9\nk=2\nj=5\n[a]\nk=3\nj=4\n");
}

// A line is what its first non-blank character makes it, indented or not,
// and a line without "=" holds no key, not even one named as the line.
TEST(IniLineKinds, IndentedLinesAndLinesWithoutEqualsReadAsTheirKind) {
    struct Case {
        std::string text;
        std::optional<std::string> k;
    };
    const std::vector<Case> cases = {
        {"  [S]\nk=1\n", "1"},
        {"\t[S]\r\n k = 2\r\n", "2"},
        {"[S]\nj=0\n \t[T]\nk=1\n", std::nullopt},
        {"[S]\n  ;k=1\n\t#k=2\nk=3\n", "3"},
        {"[S]\nk\nk=2\n", "2"},
        {"[S]\nk\n", std::nullopt},
        {"[S]\n  k  \n", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindIniValue(c.text, "S", "k"), c.k) << c.text;
        const IniKeyName key{"S", "k"};
        EXPECT_EQ(FindIniValues(c.text, {&key, 1}).front(), c.k) << c.text;
        EXPECT_EQ(IniText(c.text).ReadString("S", "k", "-"), c.k.value_or("-")) << c.text;
    }
}

TEST_F(IniFileTest, ValuesWithLineBreaksAndQuotesDoNotDisturbTheirNeighbours) {
    IniFile ini(File());
    const std::vector<std::string> values = {
        "line\nbreak",
        "\r",
        "nul\0inside"s,
        "\"quoted\"",
        " blanks ",
        "x=\n[Length]\nFormatIn=3",
        "\\\"looks escaped\"",
        std::string(3000, '\n'),
    };
    for (const auto& value : values) {
        EXPECT_TRUE(WriteKey(ini, "Length", "ValueIn", value).Ok());
        EXPECT_TRUE(WriteKey(ini, "Length", "FormatIn", "1").Ok());
        EXPECT_TRUE(WriteKey(ini, "Area", "ValueIn", "after").Ok());
        EXPECT_EQ(ini.ReadString("Length", "ValueIn", "?"), value.substr(0, 1023));
        EXPECT_EQ(ini.ReadInteger("Length", "FormatIn", -1), 1);
        EXPECT_EQ(ini.ReadString("Area", "ValueIn", "?"), "after");
        EXPECT_EQ(ReadBytes(File()).find('\0'), std::string::npos);
    }
    // Still two section lines and three key lines.
    const std::string bytes = ReadBytes(File());
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 5) << bytes;
}

TEST_F(IniFileTest, LongValuesComeBackAsTheirFirst1023Characters) {
    IniFile ini(File());
    const std::string ascii(1500, '7');
    std::string accented;
    for (int i = 0; i < 1500; ++i) accented += "\xC3\xA9";
    EXPECT_TRUE(WriteKey(ini, "Length", "ValueIn", ascii).Ok());
    EXPECT_TRUE(WriteKey(ini, "Area", "ValueIn", accented).Ok());
    EXPECT_TRUE(WriteKey(ini, "Volume", "ValueIn", "\"" + ascii + "\n\"").Ok());
    EXPECT_EQ(ini.ReadString("Length", "ValueIn", ""), ascii.substr(0, 1023));
    EXPECT_EQ(ini.ReadString("Area", "ValueIn", ""), accented.substr(0, 2046));
    EXPECT_EQ(ini.ReadString("Volume", "ValueIn", ""), "\"" + ascii.substr(0, 1022));
    // 1500 sevens is no integer once cut: it reads as 1023 sevens, too large.
    EXPECT_EQ(ini.ReadInteger("Length", "ValueIn", -5), -5);
}

TEST_F(IniFileTest, ReadsThroughNulsBadUtf8AndHugeLines) {
    std::string contents = "\xEF\xBB\xBF[Unitora]\n";
    contents += std::string(1 << 20, 'x') + "\n";
    contents += "\0\0\0\xFF\xFE garbage\n"s;
    contents += "[" + std::string(1 << 20, '[') + "\n";
    contents += "TabIndex=4\n";
    contents += std::string(1 << 20, '=') + "\n";
    contents += "ValueIn=\xFF\0\xC3\n"s;
    WriteBytes(File(), contents);
    IniFile ini(File());
    EXPECT_EQ(ini.ReadInteger("Unitora", "TabIndex", 0), 4);
    EXPECT_EQ(ini.ReadString("Unitora", "ValueIn", ""), "\xFF\0\xC3"s);
    EXPECT_EQ(ini.ReadString("Unitora", "FormTop", "d"), "d");
    EXPECT_TRUE(WriteKey(ini, "Unitora", "FormTop", "3").Ok());
    EXPECT_EQ(ReadBytes(File()), contents + "FormTop=3\n");
}

// Every line reads the same wherever a read of 64 KiB pieces would end in
// it, so that how the file is read never changes what it holds.
TEST_F(IniFileTest, ReadingInPiecesAgreesWithReadingTheWholeText) {
    for (std::size_t pad = 65500; pad < 65560; ++pad) {
        // A byte order mark counts only at the very start; a lone CR ends a
        // line as LF and CR LF do.
        const std::string contents = "\xEF\xBB\xBF; " + std::string(pad, 'p') +
                                     "\r\n\xEF\xBB\xBF[S]\r\nk=bad\r\n"
                                     "[ S ]\r\n k = value\r\n\r\n[T]\r\nj=\"x\"\r\n"
                                     "x\r\n[U]\n\rv=1\nv=bad";
        WriteBytes(File(), contents);
        const IniFile ini(File());
        for (const auto& [section, key] : std::vector<std::pair<std::string, std::string>>{
                 {"S", "k"}, {"T", "j"}, {"T", "x"}, {"U", "v"}, {"U", "w"}}) {
            const std::optional<std::string> whole = FindIniValue(contents, section, key);
            EXPECT_EQ(ini.ReadString(section, key, "?"), whole ? DecodeIniValue(*whole) : "?")
                << section << "/" << key << " pad " << pad;
        }
        EXPECT_EQ(ini.ReadString("S", "k", ""), "value") << pad;
        EXPECT_EQ(ini.ReadString("U", "v", ""), "1") << pad;
    }
}

// The program's names are constants, checked when it is compiled (IniKey)
// or asserted when written; the rule decides which names the syntax holds.
TEST_F(IniFileTest, NamesTheSyntaxCannotHoldAreRefused) {
    static_assert(IniKey("TabIndex") == "TabIndex");
    struct Case {
        std::string name;
        IniName kind;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"", IniName::Section, false},     {" S", IniName::Section, false},
        {"S ", IniName::Section, false},   {"a]b", IniName::Section, false},
        {"a\nb", IniName::Section, false}, {"a\0b"s, IniName::Section, false},
        {"", IniName::Key, false},         {" k", IniName::Key, false},
        {"k\t", IniName::Key, false},      {"a=b", IniName::Key, false},
        {";k", IniName::Key, false},       {"#k", IniName::Key, false},
        {"[k", IniName::Key, false},       {"a\rb", IniName::Key, false},
        {"S k", IniName::Section, true},   {"a=b", IniName::Section, true},
        {";S", IniName::Section, true},    {"j k", IniName::Key, true},
        {"a]b", IniName::Key, true},       {"k;", IniName::Key, true},
    };
    for (const Case& c : cases) EXPECT_EQ(ValidIniName(c.name, c.kind), c.valid) << c.name;
#ifndef NDEBUG
    IniFile ini(File());
    for (const Case& c : cases) {
        if (c.valid) continue;
        if (c.kind == IniName::Section)
            EXPECT_DEATH((void)WriteKey(ini, c.name, "k", "v"), "ValidIniName") << c.name;
        else
            EXPECT_DEATH((void)WriteKey(ini, "S", c.name, "v"), "ValidIniName") << c.name;
    }
    EXPECT_FALSE(fs::exists(File()));
#endif
}

TEST_F(IniFileTest, ReplacementKeepsTheFileModeAndFollowsASymbolicLink) {
    const fs::path real = Dir() / "dotfiles" / "unitora.ini";
    fs::create_directories(real.parent_path());
    WriteBytes(real, "[S]\nk=1\n");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    fs::create_symlink(real, File());
    EXPECT_TRUE(WriteKey(IniFile(File()), "S", "k", "2").Ok());
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(ReadBytes(real), "[S]\nk=2\n");
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(real.parent_path()), std::set<std::string>{"unitora.ini"});
}

TEST_F(IniFileTest, SeveralKeysInOneAccessGiveTheFileOfOneByOneOrNothing) {
    const std::string initial = "; mine\r\n[Unitora]\r\nTabIndex=3\r\n[Length]\r\nValueIn=5\r\n";
    const std::vector<IniFile::Entry> entries = {
        {"Unitora", "TabIndex", "4"}, {"Unitora", "FormTop", "-1"}, {"Area", "ValueIn", " a\nb "},
        {"length", "VALUEIN", "6"},   {"Area", "FormatIn", "2"},    {"Unitora", "TabIndex", "5"},
    };
    const fs::path oneByOne = Dir() / "one" / "UNITORA.INI";
    const fs::path atOnce = Dir() / "all" / "UNITORA.INI";
    fs::create_directories(oneByOne.parent_path());
    fs::create_directories(atOnce.parent_path());
    WriteBytes(oneByOne, initial);
    WriteBytes(atOnce, initial);
    for (const auto& e : entries) EXPECT_TRUE(WriteKey(IniFile(oneByOne), e.section, e.key, e.value).Ok());
    EXPECT_TRUE(IniFile(atOnce).WriteEntries(entries).Ok());
    EXPECT_EQ(ReadBytes(atOnce), ReadBytes(oneByOne));

    const std::string written = ReadBytes(atOnce);
    const std::vector<IniFile::Entry> tooLarge = {{"Unitora", "TabIndex", "1"},
                                                  {"Length", "ValueIn", std::string(500, '7')}};
    {
        FileSizeLimit limit(written.size() + 100);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(IniFile(atOnce).WriteEntries(tooLarge).Ok());
    }
    EXPECT_EQ(ReadBytes(atOnce), written);
    EXPECT_EQ(Names(atOnce.parent_path()), std::set<std::string>{"UNITORA.INI"});
}

// The contents read once in memory give what the file gives key by key, and
// many keys found in one pass give what each gives found alone.
TEST_F(IniFileTest, InMemoryReadsAgreeWithTheFile) {
    const std::string texts[] = {
        "\xEF\xBB\xBF[Unitora]\r\nTabIndex = 3 \r\n",
        "k=0\n[ s ]\nk=1\nK=2\n[t]\nk=3\n[S]\nk=4\nj k =5\n",
        "[s\nk=1\n[s] tail\n ;k=2\n#k=3\n k\r=4\n\rk=5\nk=\"6\"\n",
        "[x]\n[s]\nother\n[s\nk=\\\"a\\nb\"",
        "[s]\nk=" + std::string(1500, 'v'),
        "[x]\r[s]\rk=1\r\r\nj k=2\r\rk=3\r",
        "[s]",
    };
    for (const std::string& text : texts) {
        WriteBytes(File(), text);
        const IniFile file(File());
        const IniText memory(text);
        std::vector<IniKeyName> keys;
        for (const char* section : {"s", "S", "t", "x", "Unitora", "unitora "})
            for (const char* key : {"k", "K", "j k", "TabIndex", "other"}) {
                EXPECT_EQ(memory.ReadString(section, key, "-"), file.ReadString(section, key, "-"))
                    << text << " [" << section << "] " << key;
                keys.push_back({section, key});
            }
        const IniValues together = memory.Read(keys);
        const std::vector<std::optional<std::string>> stored = FindIniValues(text, keys);
        ASSERT_EQ(stored.size(), keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto [section, key] = keys[i];
            EXPECT_EQ(stored[i], FindIniValue(text, section, key)) << text << " [" << section << "] " << key;
            EXPECT_EQ(together.ReadString(section, key, "-"), memory.ReadString(section, key, "-"))
                << text << " [" << section << "] " << key;
        }
    }
}

// ---- failed writes ----------------------------------------------------------

TEST_F(IniFileTest, WriteUnderARegularFileFailsWithTheFileName) {
    const fs::path blocker = Dir() / "blocker";
    WriteBytes(blocker, "not a folder");
    for (const std::string& name : std::vector<std::string>{"UNITORA.INI", "other.ini"}) {
        IniFile ini(blocker / name);
        EXPECT_EQ(WriteKey(ini, "Unitora", "TabIndex", "1").error, "Unable to write to " + name);
    }
    EXPECT_EQ(ReadBytes(blocker), "not a folder");
    EXPECT_EQ(Names(Dir()), std::set<std::string>{"blocker"});
}

TEST_F(IniFileTest, FullDiskLeavesTheOldFileByteIdenticalAndNoTemporary) {
    const std::string old = "; keep\r\n[Unitora]\r\nTabIndex=3\r\n";
    WriteBytes(File(), old);
    IniFile ini(File());
    {
        FileSizeLimit limit(old.size() + 16);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(WriteKey(ini, "Unitora", "TabIndex", std::string(100, '1')).Ok());
        EXPECT_FALSE(WriteKey(ini, "Length", "ValueIn", std::string(100, '2')).Ok());
    }
    EXPECT_EQ(ReadBytes(File()), old);
    EXPECT_EQ(Names(Dir()), std::set<std::string>{"UNITORA.INI"});
}

TEST_F(IniFileTest, SettingsPathThatIsAFolderIsNotReplaced) {
    fs::create_directory(File());
    IniFile ini(File());
    EXPECT_EQ(ini.ReadInteger("Unitora", "TabIndex", 4), 4);
    EXPECT_FALSE(WriteKey(ini, "Unitora", "TabIndex", "1").Ok());
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_EQ(Names(Dir()), std::set<std::string>{"UNITORA.INI"});
}

// Runs `body` as an ordinary user, for whom file and folder permissions
// bind: this user, or when the tests run as root, "nobody" in a child
// process, with the test folder given to it. `body` says what went wrong, or
// nothing.
std::string AsOrdinaryUser(const fs::path& dir, const std::function<std::string()>& body) {
    if (::geteuid() != 0) return body();
    constexpr uid_t nobody = 65534;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (::lchown(entry.path().c_str(), nobody, nobody) != 0) return "chown failed";
    if (::lchown(dir.c_str(), nobody, nobody) != 0) return "chown failed";
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string result = "could not become nobody";
        if (::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0) {
            try {
                result = body();
            } catch (const std::exception& e) {
                result = std::string("threw: ") + e.what();
            }
        }
        [[maybe_unused]] const auto written = ::write(channel[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[256];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

std::string WriteFails(const fs::path& file) {
    return WriteKey(IniFile(file), "Unitora", "TabIndex", "4").Ok() ? "written" : "";
}

TEST_F(IniFileTest, FileItsUserMayNotWriteKeepsItsContents) {
    const std::string old = "[Unitora]\nTabIndex=3\n";
    WriteBytes(File(), old);
    ASSERT_EQ(::chmod(File().c_str(), 0444), 0);
    EXPECT_EQ(AsOrdinaryUser(Dir(), [&] { return WriteFails(File()); }), "");
    EXPECT_EQ(ReadBytes(File()), old);
    EXPECT_EQ(Names(Dir()), std::set<std::string>{"UNITORA.INI"});
}

// A folder that takes no new file: a file its user may write is written in
// place; one it may not write keeps its contents.
TEST_F(IniFileTest, ReadOnlyFolderWritesAWritableFileInPlaceOnly) {
    const std::string old = "; mine\n[Unitora]\nTabIndex=3\nFormTop=100000\n";
    for (const mode_t mode : {0644, 0444}) {
        ::chmod(Dir().c_str(), 0755);
        WriteBytes(File(), old);
        ASSERT_EQ(::chmod(File().c_str(), mode), 0);
        struct stat before {};
        ASSERT_EQ(::stat(File().c_str(), &before), 0);
        const std::string outcome = AsOrdinaryUser(Dir(), [&]() -> std::string {
            if (::chmod(Dir().c_str(), 0555) != 0) return "chmod failed";
            if (!MakeFolderReadOnly()) return "folder still writable";
            if (mode == 0444) return WriteFails(File());
            EXPECT_TRUE(WriteKey(IniFile(File()), "Unitora", "TabIndex", "4").Ok());
            return "";
        });
        EXPECT_EQ(outcome, "") << std::oct << mode;
        EXPECT_EQ(ReadBytes(File()), mode == 0644 ? "; mine\n[Unitora]\nTabIndex=4\nFormTop=100000\n" : old)
            << std::oct << mode;
        struct stat after {};
        ASSERT_EQ(::stat(File().c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(Names(Dir()), std::set<std::string>{"UNITORA.INI"});
    }
}

TEST_F(IniFileTest, ReplacementKeepsTheFileOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root writes a file that others own";
    WriteBytes(File(), "[Unitora]\nTabIndex=3\n");
    ASSERT_EQ(::chown(File().c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(File().c_str(), 0600), 0);
    EXPECT_TRUE(WriteKey(IniFile(File()), "Unitora", "TabIndex", "4").Ok());
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadBytes(File()), "[Unitora]\nTabIndex=4\n");
}

TEST_F(IniFileTest, DanglingLinkCreatesItsTarget) {
    // A relative link, to a folder not there yet.
    fs::create_symlink(fs::path("dotfiles") / "unitora.ini", File());
    EXPECT_TRUE(WriteKey(IniFile(File()), "Unitora", "TabIndex", "4").Ok());
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(ReadBytes(Dir() / "dotfiles" / "unitora.ini"), "[Unitora]\nTabIndex=4\n");
    EXPECT_EQ(IniFile(File()).ReadInteger("Unitora", "TabIndex", 0), 4);
    // A loop of links is no file.
    fs::create_symlink("loop-b", Dir() / "loop-a");
    fs::create_symlink("loop-a", Dir() / "loop-b");
    EXPECT_FALSE(WriteKey(IniFile(Dir() / "loop-a"), "Unitora", "TabIndex", "4").Ok());
}

} // namespace
} // namespace unitora
