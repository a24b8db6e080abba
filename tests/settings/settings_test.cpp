#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "file_size_limit.h"
#include "support/temp_folder_fixture.h"

namespace unitora {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::FileSizeLimit;
using testing::TempFolderTest;

const std::string MainSection = "Unitora";

// The state after a run that ended on the Area page with two categories in
// use, and the file that a save of it writes from nothing.
WindowState AreaPageState() {
    WindowState s;
    s.tab = 1;
    s.frame = {.left = 176, .top = 112, .width = 399, .height = 331};
    s.pages[0] = {0, 7, "12.5"};
    s.pages[1] = {9, 10, "40"};
    return s;
}

// The window's state before the settings: what a key that is absent keeps.
WindowState Initial() {
    WindowState s;
    s.frame = {.left = 200, .top = 100, .width = 399, .height = 331};
    return s;
}

std::string UnusedSections(int fromPage) {
    std::string text;
    for (int page = fromPage; page < CategoryCount; ++page) {
        text += "["s + std::string(CategoryName(page)) + "]\nFormatIn=-1\nFormatOut=-1\nValueIn=\n";
    }
    return text;
}

const std::string AreaPageFile =
    "[Unitora]\n"
    "TabIndex=1\n"
    "FormTop=112\n"
    "FormLeft=176\n"
    "FormWidth=399\n"
    "FormHeight=331\n"
    "IsMaximized=0\n"
    "[Length]\n"
    "FormatIn=0\n"
    "FormatOut=7\n"
    "ValueIn=12.5\n"
    "[Area]\n"
    "FormatIn=9\n"
    "FormatOut=10\n"
    "ValueIn=40\n" +
    UnusedSections(2);

class SettingsTest : public TempFolderTest {
protected:
    fs::path File() const { return Dir() / "UNITORA.INI"; }

    LoadedSettings Load(const std::string& fileText, const WindowState& initial = Initial()) {
        WriteBytes(File(), fileText);
        return LoadFile(initial);
    }
    LoadedSettings LoadFile(const WindowState& initial = Initial()) {
        return LoadSettings(File(), MainSection, initial);
    }
    WriteResult Save(const WindowState& state) { return SaveSettings(state, File(), MainSection); }
};

// ---- saving -----------------------------------------------------------------

TEST_F(SettingsTest, FileWrittenFromNothingHoldsTheWritingOrder) {
    ASSERT_TRUE(Save(AreaPageState()).Ok());
    EXPECT_EQ(ReadBytes(File()), AreaPageFile);
    EXPECT_EQ(Names(Dir()), std::set<std::string>{"UNITORA.INI"});
}

TEST_F(SettingsTest, SaveKeepsForeignLinesAndReplacesKeysWhereTheyStand) {
    WriteBytes(File(),
               "; edited by hand\n"
               "[unitora]\n"
               "TabIndex=2\n"
               "Theme=dark\n"
               "; window\n"
               "FormTop=1\n"
               "\n"
               "[Length]\n"
               "ValueIn=5\n"
               "Comment=kept\n"
               "[Plugins]\n"
               "enabled=1\n");
    ASSERT_TRUE(Save(AreaPageState()).Ok());
    EXPECT_EQ(ReadBytes(File()),
              "; edited by hand\n"
              "[unitora]\n"
              "TabIndex=1\n"
              "Theme=dark\n"
              "; window\n"
              "FormTop=112\n"
              "FormLeft=176\n"
              "FormWidth=399\n"
              "FormHeight=331\n"
              "IsMaximized=0\n"
              "\n"
              "[Length]\n"
              "ValueIn=12.5\n"
              "Comment=kept\n"
              "FormatIn=0\n"
              "FormatOut=7\n"
              "[Plugins]\n"
              "enabled=1\n"
              "[Area]\n"
              "FormatIn=9\n"
              "FormatOut=10\n"
              "ValueIn=40\n" +
                  UnusedSections(2));
    EXPECT_EQ(LoadFile().state, AreaPageState());
}

// Every page's values, however awkward, survive a save and a load, and the
// file keeps one line per key.
TEST_F(SettingsTest, AllKeysRoundTripWithAwkwardValues) {
    // clang-format off
    const std::vector<std::string> awkward = {
        "12.5", "", " lead", "trail ", "\"quoted\"", "\"", "line\nbreak", "cr\rlf\r\n", "nul\0byte"s,
        "a=b", "[Length]", "; not a comment", "# nor this", "R\xC3\xA9" "aumur \xC2\xB2\xC2\xB3 \xE2\x82\xAC",
        "\\\"x\"", "\t", "\xFF\xFE invalid utf-8", "ValueIn=1\n[Area]\nFormatIn=3", std::string(1023, '9'),
        "\"\n\"", " \" ", "C:\\path\\", "-1.5e-3", "  ",
    };
    // clang-format on
    for (std::size_t first = 0; first < awkward.size(); first += CategoryCount) {
        for (const bool maximized : {false, true}) {
            WindowState saved;
            saved.tab = static_cast<int>(first / CategoryCount) * 5 - 1;
            saved.frame = {.left = INT32_MAX, .top = -32000, .width = INT32_MIN, .height = 7};
            saved.maximized = maximized;
            for (int page = 0; page < CategoryCount; ++page) {
                const std::size_t i = static_cast<std::size_t>(page);
                saved.pages[i] = {page % 5, (page + 2) % 5 - 1, awkward[(first + i) % awkward.size()]};
            }
            fs::remove(File());
            ASSERT_TRUE(Save(saved).Ok());

            const std::string bytes = ReadBytes(File());
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 14 + 45);
            EXPECT_EQ(bytes.find('\0'), std::string::npos);

            const WindowState initial = Initial();
            const LoadedSettings loaded = LoadFile(initial);
            EXPECT_EQ(loaded.error, std::nullopt);
            WindowState expected = saved;
            if (maximized) expected.frame = initial.frame; // the frame keys are not read
            EXPECT_EQ(loaded.state, expected) << "from value " << first << ", maximized " << maximized;
        }
    }
}

// ---- loading ----------------------------------------------------------------

TEST_F(SettingsTest, LoadReadsEveryValue) {
    const LoadedSettings loaded = Load(AreaPageFile);
    EXPECT_EQ(loaded.error, std::nullopt);
    EXPECT_EQ(loaded.state, AreaPageState());
}

TEST_F(SettingsTest, MissingFileAppliesTheWindowsCurrentStateAndCreatesNothing) {
    WindowState restored;
    restored.tab = 4, restored.frame = {.left = 22, .top = 11, .width = 333, .height = 444};
    WindowState maximized = restored;
    maximized.maximized = true;
    for (const WindowState& initial : {Initial(), restored, maximized}) {
        const LoadedSettings loaded = LoadSettings(Dir() / "none" / "UNITORA.INI", MainSection, initial);
        EXPECT_EQ(loaded.error, std::nullopt);
        EXPECT_EQ(loaded.state, initial);
    }
    EXPECT_EQ(Names(Dir()), std::set<std::string>{});
}

TEST_F(SettingsTest, RefusedTabIndexIsReportedAndEverythingElseStillLoads) {
    std::string text = AreaPageFile;
    text.replace(text.find("TabIndex=1"), 10, "TabIndex=13");
    const LoadedSettings loaded = Load(text);
    EXPECT_EQ(loaded.error, "Tab index out of bounds");
    WindowState expected = AreaPageState();
    expected.tab = 0;
    EXPECT_EQ(loaded.state, expected);

    // The next exit keeps the user's stored units and values.
    ASSERT_TRUE(Save(loaded.state).Ok());
    EXPECT_EQ(ReadBytes(File()), AreaPageFile.substr(0, AreaPageFile.find("TabIndex=1")) + "TabIndex=0" +
                                     AreaPageFile.substr(AreaPageFile.find("TabIndex=1") + 10));
}

TEST_F(SettingsTest, TabIndexMinusOneSelectsNoTab) {
    const LoadedSettings loaded = Load("[Unitora]\nTabIndex=-1\n");
    EXPECT_EQ(loaded.error, std::nullopt);
    EXPECT_EQ(loaded.state.tab, -1);
}

TEST_F(SettingsTest, IsMaximizedIsAnyNonZeroIntegerAndThenTheFrameIsNotRead) {
    const std::string frame = "FormTop=5\nFormLeft=6\nFormWidth=700\nFormHeight=800\n";
    struct Case {
        std::string stored;
        bool maximized;
    };
    for (const Case& c : {Case{"2", true}, Case{"-1", true}, Case{"1", true}, Case{"$1", true},
                          Case{"true", false}, Case{"0", false}, Case{"", false}, Case{"1.0", false}}) {
        const LoadedSettings loaded = Load("[Unitora]\nIsMaximized=" + c.stored + "\n" + frame);
        const WindowState& s = loaded.state;
        EXPECT_EQ(s.maximized, c.maximized) << c.stored;
        const bool frameApplied = s.frame == Frame{.left = 6, .top = 5, .width = 700, .height = 800};
        EXPECT_EQ(frameApplied, !c.maximized) << c.stored;
        EXPECT_EQ(s.frame == Initial().frame, c.maximized) << c.stored;
    }
}

TEST_F(SettingsTest, UnitIndexesFollowTheIntegerRule) {
    struct Case {
        std::string stored;
        int selected;
    };
    for (const Case& c : {Case{"0x3", 3}, Case{"$3", 3}, Case{"+3", 3}, Case{"003", 3}, Case{" 3", 3},
                          Case{"3.0", -1}, Case{"three", -1}, Case{"-$3", -1}, Case{"", -1}}) {
        const LoadedSettings loaded =
            Load("[Length]\nFormatIn=" + c.stored + "\nFormatOut=" + c.stored + "\n");
        EXPECT_EQ(loaded.state.pages[0].in, c.selected) << c.stored;
        EXPECT_EQ(loaded.state.pages[0].out, c.selected) << c.stored;
    }
}

TEST_F(SettingsTest, IndexBeyondTheListSelectsNothingAndIsSavedAsMinusOne) {
    const LoadedSettings loaded = Load("[Area]\nFormatIn=12\nFormatOut=11\n");
    EXPECT_EQ(loaded.error, std::nullopt);
    EXPECT_EQ(loaded.state.pages[1].in, -1);
    EXPECT_EQ(loaded.state.pages[1].out, 11);
    ASSERT_TRUE(Save(loaded.state).Ok());
    const IniFile ini(File());
    EXPECT_EQ(ini.ReadString("Area", "FormatIn", "?"), "-1");
    EXPECT_EQ(ini.ReadString("Area", "FormatOut", "?"), "11");
}

TEST_F(SettingsTest, StoredTextIsSetAsItIsEvenWhenNotANumber) {
    const LoadedSettings loaded = Load("[Area]\nFormatIn=1\nFormatOut=2\nValueIn=abc\n");
    EXPECT_EQ(loaded.error, std::nullopt);
    EXPECT_EQ(loaded.state.pages[1].text, "abc");
}

// Whether a text's conversion overflows is the window's to find when it
// applies the state; the file's reading takes every text as it stands.
TEST_F(SettingsTest, OverflowingTextIsReadAsItStandsAndLaterPagesStillLoad) {
    const std::string overflowing = "1e4932";
    const std::string pages = "[Time]\nFormatIn=0\nFormatOut=1\nValueIn=" + overflowing +
                              "\n[Mass]\nFormatIn=2\nFormatOut=3\nValueIn=4\n"
                              "[Light]\nFormatIn=1\nFormatOut=0\nValueIn=" +
                              overflowing + "\n";
    for (const bool refusedTab : {false, true}) {
        const LoadedSettings loaded = Load((refusedTab ? "[Unitora]\nTabIndex=99\n" : "") + pages);
        EXPECT_EQ(loaded.error,
                  refusedTab ? std::optional<std::string>("Tab index out of bounds") : std::nullopt);
        const WindowState& s = loaded.state;
        EXPECT_EQ(s.pages[3].text, overflowing);
        EXPECT_EQ(s.pages[5].in, 2);
        EXPECT_EQ(s.pages[5].out, 3);
        EXPECT_EQ(s.pages[5].text, "4");
        EXPECT_EQ(s.pages[12].text, overflowing);
    }
}

TEST_F(SettingsTest, CrLfAndOddLetterCaseLoadAndStayCrLfAfterASave) {
    const LoadedSettings loaded =
        Load("[UNITORA]\r\ntabindex=2\r\n[length]\r\nFORMATIN = 3 \r\n vAlUeIn= 7 \r\n");
    EXPECT_EQ(loaded.state.tab, 2);
    EXPECT_EQ(loaded.state.pages[0].in, 3);
    EXPECT_EQ(loaded.state.pages[0].text, "7");

    ASSERT_TRUE(Save(loaded.state).Ok());
    const std::string bytes = ReadBytes(File());
    for (std::size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1)) {
        ASSERT_EQ(bytes[i - 1], '\r') << "bare LF at " << i;
    }
    EXPECT_EQ(LoadFile().state, loaded.state);
}

TEST_F(SettingsTest, LongStoredTextComesBackAsItsFirst1023Characters) {
    const LoadedSettings loaded = Load("[Volume]\nValueIn=" + std::string(1500, '1') + "\n");
    EXPECT_EQ(loaded.state.pages[2].text, std::string(1023, '1'));
}

// A large file of garbage loads with every default. What it may not cost
// (time linear in the size, memory a small multiple of it) is measured by the
// settings benchmark and the fuzz targets.
TEST_F(SettingsTest, FiftyMegabytesOfGarbageLoadWithDefaults) {
    constexpr std::size_t Size = 50u << 20;
    std::string garbage;
    garbage.reserve(Size);
    std::mt19937_64 random(20240601);
    // Random bytes: NULs, invalid UTF-8, stray line ends and brackets.
    while (garbage.size() < Size / 2) {
        const std::uint64_t bits = random();
        garbage.append(reinterpret_cast<const char*>(&bits), sizeof bits);
    }
    // A long line that opens a section and never closes it, keys outside any
    // section, lone CRs, and a line of blanks and quotes.
    garbage += std::string(Size / 8, '[') + "\n";
    while (garbage.size() < Size * 3 / 4) garbage += "TabIndex=13\rFormatIn=0x3\r\n=\n\"\\\"\n";
    garbage += std::string(Size / 8, ' ') + "\"";
    while (garbage.size() < Size) garbage += "\0\xC3\x28\xF0\x28\x8C\x28"s;
    ASSERT_EQ(garbage.find("[Unitora]"), std::string::npos);
    WriteBytes(File(), garbage);
    garbage = {};

    WindowState initial = Initial();
    initial.tab = 3, initial.frame.top = 40;
    const LoadedSettings loaded = LoadFile(initial);
    EXPECT_EQ(loaded.error, std::nullopt);
    EXPECT_EQ(loaded.state, initial);
}

// ---- failures when saving ---------------------------------------------------

TEST_F(SettingsTest, SaveUnderARegularFileGivesTheWriteError) {
    const fs::path blocker = Dir() / "blocker";
    WriteBytes(blocker, "x");
    EXPECT_EQ(SaveSettings(AreaPageState(), blocker / "UNITORA.INI", MainSection).error,
              "Unable to write to UNITORA.INI");
    EXPECT_EQ(ReadBytes(blocker), "x");
}

TEST_F(SettingsTest, FailedSaveLeavesTheOldFileByteIdentical) {
    const std::string old = "; mine\r\n" + AreaPageFile;
    WindowState changed = AreaPageState();
    changed.tab = 5;
    WriteBytes(File(), old);
    {
        FileSizeLimit limit(old.size() / 2);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(Save(changed).Ok());
    }
    EXPECT_EQ(ReadBytes(File()), old);
    EXPECT_EQ(Names(Dir()), std::set<std::string>{"UNITORA.INI"});
}

// The keys go into the file as one replacement: a failure writes none at all.
TEST_F(SettingsTest, NoKeyIsWrittenAfterTheFirstFailure) {
    WindowState state = AreaPageState();
    state.pages[0].text = std::string(1000, '8'); // too large for the limit below; later keys are small
    {
        FileSizeLimit limit(400);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(Save(state).Ok());
    }
    EXPECT_EQ(Names(Dir()), std::set<std::string>{});
}

// (A writable file in a read-only folder is written in place; see the
// INI file's tests.)
TEST_F(SettingsTest, ReadOnlyFileInAReadOnlyFolderFailsTheSaveAndKeepsTheFile) {
    WriteBytes(File(), AreaPageFile);
    ASSERT_EQ(::chmod(File().c_str(), 0444), 0);
    if (!MakeFolderReadOnly()) GTEST_SKIP() << "folder permissions do not bind this user";
    const WindowState changed = Initial();
    EXPECT_FALSE(Save(changed).Ok());
    EXPECT_EQ(ReadBytes(File()), AreaPageFile);
}

} // namespace
} // namespace unitora
