#include "settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "fake_settings_window.h"
#include "file_size_limit.h"
#include "temp_folder.h"

namespace unitora {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::FakeSettingsWindow;
using testing::FileSizeLimit;
using testing::TempFolderTest;
using testing::WindowState;

const std::string MainSection = "Unitora";

// The state after a run that ended on the Area page with two categories in
// use, and the file that a save of it writes from nothing.
WindowState AreaPageState() {
    WindowState s;
    s.tab = 1;
    s.top = 112, s.left = 176, s.width = 399, s.height = 331;
    s.in[0] = 0, s.out[0] = 7, s.text[0] = "12.5";
    s.in[1] = 9, s.out[1] = 10, s.text[1] = "40";
    return s;
}

std::string UnusedSections(int fromPage) {
    std::string text;
    for (int page = fromPage; page < SettingsPageCount; ++page) {
        text += "["s + SettingsPageSections[page] + "]\nFormatIn=-1\nFormatOut=-1\nValueIn=\n";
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

// The calls a load makes when every key is missing.
std::vector<std::string> DefaultCalls(const WindowState& s) {
    std::vector<std::string> calls = {"SetTabIndex(" + std::to_string(s.tab) + ")"};
    if (s.maximized) {
        calls.push_back("SetMaximized(1)");
    } else {
        calls.push_back("SetFrameTop(" + std::to_string(s.top) + ")");
        calls.push_back("SetFrameLeft(" + std::to_string(s.left) + ")");
        calls.push_back("SetFrameWidth(" + std::to_string(s.width) + ")");
        calls.push_back("SetFrameHeight(" + std::to_string(s.height) + ")");
    }
    for (int page = 0; page < SettingsPageCount; ++page) {
        const std::string p = std::to_string(page);
        calls.push_back("SetSelectedIn(" + p + ",-1)");
        calls.push_back("SetSelectedOut(" + p + ",-1)");
        calls.push_back("SetInputText(" + p + ",)");
    }
    return calls;
}

class SettingsTest : public TempFolderTest {
protected:
    fs::path File() const { return Dir() / "UNITORA.INI"; }

    struct Loaded {
        FakeSettingsWindow window;
        std::optional<std::string> error;
    };
    Loaded Load(const std::string& fileText, WindowState initial = {}) {
        WriteBytes(File(), fileText);
        return LoadFile(initial);
    }
    Loaded LoadFile(WindowState initial = {}) {
        Loaded result{FakeSettingsWindow(std::move(initial)), std::nullopt};
        result.error = LoadSettings(result.window, File(), MainSection);
        return result;
    }
    void Save(const WindowState& state) {
        const FakeSettingsWindow window(state);
        SaveSettings(window, File(), MainSection);
    }
};

// ---- saving -----------------------------------------------------------------

TEST_F(SettingsTest, FileWrittenFromNothingHoldsTheWritingOrder) {
    Save(AreaPageState());
    EXPECT_EQ(ReadBytes(File()), AreaPageFile);
    EXPECT_EQ(Names(Dir()), std::set<std::string>{"UNITORA.INI"});
}

TEST_F(SettingsTest, EverySyncPolicyAndSaveModeWritesTheSameFile) {
    const std::string foreign = "; mine\r\n[Area]\r\nFormatIn=3\r\nExtra=1\r\n";
    for (const SyncPolicy sync : {SyncPolicy::None, SyncPolicy::Data, SyncPolicy::Full}) {
        for (const SaveMode mode : {SaveMode::KeyByKey, SaveMode::OneReplacement}) {
            fs::remove(File());
            SaveSettings(FakeSettingsWindow(AreaPageState()), File(), MainSection, sync, mode);
            EXPECT_EQ(ReadBytes(File()), AreaPageFile) << static_cast<int>(sync) << static_cast<int>(mode);
            const fs::path other = Dir() / ("foreign" + std::to_string(static_cast<int>(mode))) / "UNITORA.INI";
            fs::create_directories(other.parent_path());
            WriteBytes(other, foreign);
            SaveSettings(FakeSettingsWindow(AreaPageState()), other, MainSection, sync, mode);
        }
        EXPECT_EQ(ReadBytes(Dir() / "foreign0" / "UNITORA.INI"), ReadBytes(Dir() / "foreign1" / "UNITORA.INI"));
    }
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
    Save(AreaPageState());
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
    EXPECT_EQ(LoadFile().window.state, AreaPageState());
}

// Every page's values, however awkward, survive a save and a load, and the
// file keeps one line per key.
TEST_F(SettingsTest, AllKeysRoundTripWithAwkwardValues) {
    const std::vector<std::string> awkward = {
        "12.5", "", " lead", "trail ", "\"quoted\"", "\"", "line\nbreak", "cr\rlf\r\n", "nul\0byte"s,
        "a=b", "[Length]", "; not a comment", "# nor this", "R\xC3\xA9" "aumur \xC2\xB2\xC2\xB3 \xE2\x82\xAC",
        "\\\"x\"", "\t", "\xFF\xFE invalid utf-8", "ValueIn=1\n[Area]\nFormatIn=3", std::string(1023, '9'),
        "\"\n\"", " \" ", "C:\\path\\", "-1.5e-3", "  ",
    };
    for (std::size_t first = 0; first < awkward.size(); first += SettingsPageCount) {
        for (const bool maximized : {false, true}) {
            WindowState saved;
            saved.tab = static_cast<int>(first / SettingsPageCount) * 5 - 1;
            saved.top = -32000, saved.left = INT32_MAX, saved.width = INT32_MIN, saved.height = 7;
            saved.maximized = maximized;
            for (int page = 0; page < SettingsPageCount; ++page) {
                const std::size_t i = static_cast<std::size_t>(page);
                saved.in[i] = page % 5, saved.out[i] = (page + 2) % 5 - 1;
                saved.text[i] = awkward[(first + i) % awkward.size()];
            }
            fs::remove(File());
            SaveSettings(FakeSettingsWindow(saved), File(), MainSection, SyncPolicy::None,
                         maximized ? SaveMode::OneReplacement : SaveMode::KeyByKey);

            const std::string bytes = ReadBytes(File());
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 14 + 45);
            EXPECT_EQ(bytes.find('\0'), std::string::npos);

            const WindowState initial;
            Loaded loaded = LoadFile(initial);
            EXPECT_EQ(loaded.error, std::nullopt);
            WindowState expected = saved;
            if (maximized) {   // the frame keys are not read
                expected.top = initial.top, expected.left = initial.left;
                expected.width = initial.width, expected.height = initial.height;
            }
            EXPECT_EQ(loaded.window.state, expected) << "from value " << first << ", maximized " << maximized;
        }
    }
}

// ---- loading ----------------------------------------------------------------

TEST_F(SettingsTest, LoadAppliesEveryValueRightAfterReadingItInOrder) {
    const Loaded loaded = Load(AreaPageFile);
    EXPECT_EQ(loaded.error, std::nullopt);
    std::vector<std::string> expected = {
        "SetTabIndex(1)",       "SetFrameTop(112)",     "SetFrameLeft(176)",   "SetFrameWidth(399)",
        "SetFrameHeight(331)",  "SetSelectedIn(0,0)",   "SetSelectedOut(0,7)", "SetInputText(0,12.5)",
        "SetSelectedIn(1,9)",   "SetSelectedOut(1,10)", "SetInputText(1,40)",
    };
    const std::vector<std::string> unused = DefaultCalls(WindowState{});
    expected.insert(expected.end(), unused.end() - 11 * 3, unused.end());
    EXPECT_EQ(loaded.window.calls, expected);
    EXPECT_EQ(loaded.window.state, AreaPageState());
}

TEST_F(SettingsTest, MissingFileAppliesTheWindowsCurrentStateAndCreatesNothing) {
    WindowState restored;
    restored.tab = 4, restored.top = 11, restored.left = 22, restored.width = 333, restored.height = 444;
    WindowState maximized = restored;
    maximized.maximized = true;
    for (const WindowState& initial : {WindowState{}, restored, maximized}) {
        FakeSettingsWindow window(initial);
        EXPECT_EQ(LoadSettings(window, Dir() / "none" / "UNITORA.INI", MainSection), std::nullopt);
        EXPECT_EQ(window.calls, DefaultCalls(initial));
        EXPECT_EQ(window.state, initial);
    }
    EXPECT_EQ(Names(Dir()), std::set<std::string>{});
}

TEST_F(SettingsTest, RefusedTabIndexIsReportedAndEverythingElseStillLoads) {
    std::string text = AreaPageFile;
    text.replace(text.find("TabIndex=1"), 10, "TabIndex=13");
    const Loaded loaded = Load(text);
    EXPECT_EQ(loaded.error, "Tab index out of bounds");
    WindowState expected = AreaPageState();
    expected.tab = 0;
    EXPECT_EQ(loaded.window.state, expected);

    // The next exit keeps the user's stored units and values.
    SaveSettings(loaded.window, File(), MainSection);
    EXPECT_EQ(ReadBytes(File()), AreaPageFile.substr(0, AreaPageFile.find("TabIndex=1")) + "TabIndex=0" +
                                     AreaPageFile.substr(AreaPageFile.find("TabIndex=1") + 10));
}

TEST_F(SettingsTest, TabIndexMinusOneSelectsNoTab) {
    const Loaded loaded = Load("[Unitora]\nTabIndex=-1\n");
    EXPECT_EQ(loaded.error, std::nullopt);
    EXPECT_EQ(loaded.window.state.tab, -1);
}

TEST_F(SettingsTest, IsMaximizedIsAnyNonZeroIntegerAndThenTheFrameIsNotRead) {
    const std::string frame = "FormTop=5\nFormLeft=6\nFormWidth=700\nFormHeight=800\n";
    struct Case { std::string stored; bool maximized; };
    for (const Case& c : {Case{"2", true}, Case{"-1", true}, Case{"1", true}, Case{"$1", true},
                          Case{"true", false}, Case{"0", false}, Case{"", false}, Case{"1.0", false}}) {
        const Loaded loaded = Load("[Unitora]\nIsMaximized=" + c.stored + "\n" + frame);
        const WindowState& s = loaded.window.state;
        EXPECT_EQ(s.maximized, c.maximized) << c.stored;
        const bool frameApplied = s.top == 5 && s.left == 6 && s.width == 700 && s.height == 800;
        EXPECT_EQ(frameApplied, !c.maximized) << c.stored;
        const auto& calls = loaded.window.calls;
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                [](const std::string& call) { return call.starts_with("SetFrame"); }),
                  c.maximized ? 0 : 4)
            << c.stored;
    }
}

TEST_F(SettingsTest, UnitIndexesFollowTheIntegerRule) {
    struct Case { std::string stored; int selected; };
    for (const Case& c : {Case{"0x3", 3}, Case{"$3", 3}, Case{"+3", 3}, Case{"003", 3}, Case{" 3", 3},
                          Case{"3.0", -1}, Case{"three", -1}, Case{"-$3", -1}, Case{"", -1}}) {
        const Loaded loaded = Load("[Length]\nFormatIn=" + c.stored + "\nFormatOut=" + c.stored + "\n");
        EXPECT_EQ(loaded.window.state.in[0], c.selected) << c.stored;
        EXPECT_EQ(loaded.window.state.out[0], c.selected) << c.stored;
    }
}

TEST_F(SettingsTest, IndexBeyondTheListSelectsNothingAndIsSavedAsMinusOne) {
    Loaded loaded = Load("[Area]\nFormatIn=12\nFormatOut=11\n");
    EXPECT_EQ(loaded.error, std::nullopt);
    EXPECT_NE(std::find(loaded.window.calls.begin(), loaded.window.calls.end(), "SetSelectedIn(1,12)"),
              loaded.window.calls.end());
    EXPECT_EQ(loaded.window.state.in[1], -1);
    EXPECT_EQ(loaded.window.state.out[1], 11);
    SaveSettings(loaded.window, File(), MainSection);
    const IniFile ini(File());
    EXPECT_EQ(ini.ReadString("Area", "FormatIn", "?"), "-1");
    EXPECT_EQ(ini.ReadString("Area", "FormatOut", "?"), "11");
}

TEST_F(SettingsTest, StoredTextIsSetAsItIsEvenWhenNotANumber) {
    const Loaded loaded = Load("[Area]\nFormatIn=1\nFormatOut=2\nValueIn=abc\n");
    EXPECT_EQ(loaded.error, std::nullopt);
    EXPECT_EQ(loaded.window.state.text[1], "abc");
}

TEST_F(SettingsTest, OverflowingTextIsReportedStaysAndLaterPagesStillLoad) {
    const std::string pages = "[Time]\nFormatIn=0\nFormatOut=1\nValueIn=" + testing::OverflowingText +
                              "\n[Mass]\nFormatIn=2\nFormatOut=3\nValueIn=4\n"
                              "[Light]\nFormatIn=1\nFormatOut=0\nValueIn=" + testing::OverflowingText + "\n";
    for (const bool refusedTab : {false, true}) {
        const Loaded loaded = Load((refusedTab ? "[Unitora]\nTabIndex=99\n" : "") + pages);
        EXPECT_EQ(loaded.error, refusedTab ? "Tab index out of bounds" : "Floating point overflow");
        const WindowState& s = loaded.window.state;
        EXPECT_EQ(s.text[3], testing::OverflowingText);
        EXPECT_EQ(s.in[5], 2);
        EXPECT_EQ(s.out[5], 3);
        EXPECT_EQ(s.text[5], "4");
        EXPECT_EQ(s.text[12], testing::OverflowingText);
    }
}

TEST_F(SettingsTest, CrLfAndOddLetterCaseLoadAndStayCrLfAfterASave) {
    const Loaded loaded = Load("[UNITORA]\r\ntabindex=2\r\n[length]\r\nFORMATIN = 3 \r\n vAlUeIn= 7 \r\n");
    EXPECT_EQ(loaded.window.state.tab, 2);
    EXPECT_EQ(loaded.window.state.in[0], 3);
    EXPECT_EQ(loaded.window.state.text[0], "7");

    SaveSettings(loaded.window, File(), MainSection);
    const std::string bytes = ReadBytes(File());
    for (std::size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1)) {
        ASSERT_EQ(bytes[i - 1], '\r') << "bare LF at " << i;
    }
    EXPECT_EQ(LoadFile().window.state, loaded.window.state);
}

TEST_F(SettingsTest, LongStoredTextComesBackAsItsFirst1023Characters) {
    const Loaded loaded = Load("[Volume]\nValueIn=" + std::string(1500, '1') + "\n");
    EXPECT_EQ(loaded.window.state.text[2], std::string(1023, '1'));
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

    WindowState initial;
    initial.tab = 3, initial.top = 40;
    const Loaded loaded = LoadFile(initial);
    EXPECT_EQ(loaded.error, std::nullopt);
    EXPECT_EQ(loaded.window.calls, DefaultCalls(initial));
    EXPECT_EQ(loaded.window.state, initial);
}

// ---- failures when saving ---------------------------------------------------

TEST_F(SettingsTest, SaveUnderARegularFileRaisesTheWriteError) {
    const fs::path blocker = Dir() / "blocker";
    WriteBytes(blocker, "x");
    try {
        SaveSettings(FakeSettingsWindow(AreaPageState()), blocker / "UNITORA.INI", MainSection);
        ADD_FAILURE() << "no error";
    } catch (const UnableToWrite& error) {
        EXPECT_STREQ(error.what(), "Unable to write to UNITORA.INI");
    }
    EXPECT_EQ(ReadBytes(blocker), "x");
}

TEST_F(SettingsTest, FailedSaveLeavesTheOldFileByteIdentical) {
    const std::string old = "; mine\r\n" + AreaPageFile;
    WindowState changed = AreaPageState();
    changed.tab = 5;
    for (const SaveMode mode : {SaveMode::KeyByKey, SaveMode::OneReplacement}) {
        WriteBytes(File(), old);
        {
            FileSizeLimit limit(old.size() / 2);
            ASSERT_TRUE(limit.Active());
            EXPECT_THROW(SaveSettings(FakeSettingsWindow(changed), File(), MainSection, SyncPolicy::Data, mode),
                         UnableToWrite);
        }
        EXPECT_EQ(ReadBytes(File()), old);
        EXPECT_EQ(Names(Dir()), std::set<std::string>{"UNITORA.INI"});
    }
}

// Key by key, the keys before the failing one are written and none after it;
// in one replacement, none at all.
TEST_F(SettingsTest, NoKeyIsWrittenAfterTheFirstFailure) {
    WindowState state = AreaPageState();
    state.text[0] = std::string(1000, '8');   // too large for the limit below; later keys are small
    for (const SaveMode mode : {SaveMode::KeyByKey, SaveMode::OneReplacement}) {
        fs::remove(File());
        {
            FileSizeLimit limit(400);
            ASSERT_TRUE(limit.Active());
            EXPECT_THROW(SaveSettings(FakeSettingsWindow(state), File(), MainSection, SyncPolicy::Data, mode),
                         UnableToWrite);
        }
        if (mode == SaveMode::KeyByKey) {
            EXPECT_EQ(ReadBytes(File()), AreaPageFile.substr(0, AreaPageFile.find("ValueIn=12.5")));
            EXPECT_EQ(Names(Dir()), std::set<std::string>{"UNITORA.INI"});
        } else {
            EXPECT_EQ(Names(Dir()), std::set<std::string>{});
        }
    }
}

// (A writable file in a read-only folder is written in place; see the
// INI file's tests.)
TEST_F(SettingsTest, ReadOnlyFileInAReadOnlyFolderFailsTheSaveAndKeepsTheFile) {
    WriteBytes(File(), AreaPageFile);
    ASSERT_EQ(::chmod(File().c_str(), 0444), 0);
    if (!MakeFolderReadOnly()) GTEST_SKIP() << "folder permissions do not bind this user";
    WindowState changed;
    EXPECT_THROW(Save(changed), UnableToWrite);
    EXPECT_EQ(ReadBytes(File()), AreaPageFile);
}

} // namespace
} // namespace unitora
