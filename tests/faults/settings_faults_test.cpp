// The settings file under faults no test can provoke politely: the writer
// killed at random points, and a disk that fills up under it.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "settings/ini_file.h"
#include "settings/settings.h"
#include "support/temp_folder_fixture.h"

namespace fs = std::filesystem;
using unitora::IniFile;

namespace {

// A state whose every value is derived from one generation number, so that
// a value read back tells which save wrote it.
unitora::WindowState Generation(int g) {
    unitora::WindowState s;
    s.tab = g % 13;
    s.frame = {.left = 2000 + g, .top = 1000 + g, .width = 3000 + g, .height = 4000 + g};
    s.maximized = g % 2 == 1;
    for (int page = 0; page < unitora::CategoryCount; ++page) {
        // Long enough that a write takes a while, with awkward characters.
        s.pages[static_cast<std::size_t>(page)] = {
            (g + page) % 5, (g + 2 * page) % 5,
            " g" + std::to_string(g) + "p" + std::to_string(page) + std::string(200, 'x') + "=;[\n"};
    }
    return s;
}

struct Key {
    std::string section, name;
};

// The 45 keys in writing order.
std::vector<Key> WritingOrder() {
    std::vector<Key> keys;
    for (const char* k : {"TabIndex", "FormTop", "FormLeft", "FormWidth", "FormHeight", "IsMaximized"})
        keys.push_back({"Unitora", k});
    for (int page = 0; page < unitora::CategoryCount; ++page)
        for (const char* k : {"FormatIn", "FormatOut", "ValueIn"})
            keys.push_back({std::string(unitora::CategoryName(page)), k});
    return keys;
}

// The text a key of generation g holds in the file, read through IniFile.
std::string Expected(int g, std::size_t key) {
    const unitora::WindowState w = Generation(g);
    if (key < 6) {
        const std::array<int, 6> v{w.tab,         w.frame.top,    w.frame.left,
                                   w.frame.width, w.frame.height, w.maximized ? 1 : 0};
        return std::to_string(v[key]);
    }
    const unitora::PageState& page = w.pages[(key - 6) / 3];
    switch ((key - 6) % 3) {
    case 0: return std::to_string(page.in);
    case 1: return std::to_string(page.out);
    default: return page.text;
    }
}

class SettingsFaults : public unitora::testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        file_ = Dir() / "UNITORA.INI";
    }

    std::string Contents() const { return ReadBytes(file_); }

    fs::path file_;
};

TEST_F(SettingsFaults, KilledWriterLeavesEveryKeyOldOrNew) {
    const auto keys = WritingOrder();
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> delayMicros(0, 40000);

    for (int round = 0; round < 40; ++round) {
        // Each round starts from a file written in full by generation `base`;
        // the child then saves base+1, base+2, ... until it is killed.
        const int base = 1000 * (round + 1);
        EXPECT_TRUE(unitora::SaveSettings(Generation(base), file_, "Unitora").Ok());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int g = base + 1;; ++g)
                if (!unitora::SaveSettings(Generation(g), file_, "Unitora").Ok()) ::_exit(1);
        }
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        // Every key is present and holds the value of the save that was cut
        // short (a prefix in writing order) or of the save before it.
        const IniFile ini(file_);
        std::vector<std::string> values;
        for (const auto& k : keys) {
            const std::string v = ini.ReadString(k.section, k.name, "<missing>");
            ASSERT_NE(v, "<missing>") << "round " << round << ": " << k.section << "/" << k.name;
            values.push_back(v);
        }
        // FormTop, the second key written, names the newest generation that
        // got past it; the cut may also fall right after TabIndex.
        const int top = std::stoi(values[1]) - 1000;
        bool matched = false;
        for (int newer : {top, top + 1}) {
            std::size_t split = 0;
            while (split < keys.size() && values[split] == Expected(newer, split)) ++split;
            std::size_t rest = split;
            while (rest < keys.size() && values[rest] == Expected(newer - 1, rest)) ++rest;
            matched = matched || rest == keys.size();
        }
        EXPECT_TRUE(matched) << "round " << round << ": a key holds neither its old nor its new value";
        // A temporary file may be left by the kill; it is never the settings
        // file itself, and the next round's writes must not trip over it.
        for (const auto& entry : fs::directory_iterator(Dir()))
            if (entry.path() != file_) fs::remove(entry.path());
    }
}

TEST_F(SettingsFaults, FullDiskGivesTheErrorOnceAndKeepsTheOldFile) {
    EXPECT_TRUE(unitora::SaveSettings(Generation(1), file_, "Unitora").Ok());
    const std::string before = Contents();

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The disk is "full" past 512 bytes for this process; the settings
        // file is several kilobytes.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{512, 512};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const unitora::WriteResult saved = unitora::SaveSettings(Generation(2), file_, "Unitora");
        ::_exit(saved.error == "Unable to write to UNITORA.INI" ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not fail with the write error";
    EXPECT_EQ(Contents(), before);
    for (const auto& entry : fs::directory_iterator(Dir()))
        EXPECT_EQ(entry.path(), file_) << "a temporary file was left behind";
}

// In a private mount namespace, a tiny tmpfs that fills up, then turns
// read-only: real file-system errors, which root cannot override as it can a
// permission bit. Skipped where mounting is not allowed.
TEST_F(SettingsFaults, FullAndReadOnlyFileSystemsKeepTheOldFile) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        auto report = [&](char code) {
            [[maybe_unused]] auto n = ::write(pipeFds[1], &code, 1);
            ::_exit(0);
        };
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", Dir().c_str(), "tmpfs", 0, "size=64k") != 0)
            report('s');
        const auto save = [&](int g) {
            return unitora::SaveSettings(Generation(g), file_, "Unitora").error.value_or("");
        };
        if (!save(1).empty()) report('1');
        const std::string before = Contents();
        // Fill the file system to within a few hundred bytes.
        {
            std::ofstream filler(Dir() / "filler", std::ios::binary);
            const std::string block(256, 'f');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
            }
        }
        if (save(2) != "Unable to write to UNITORA.INI" || Contents() != before) report('2');
        fs::remove(Dir() / "filler");
        for (const auto& entry : fs::directory_iterator(Dir()))
            if (entry.path() != file_) report('3');
        if (::mount(nullptr, Dir().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) report('s');
        if (save(3) != "Unable to write to UNITORA.INI" || Contents() != before) report('4');
        report('0');
    }
    ::close(pipeFds[1]);
    char code = '?';
    [[maybe_unused]] auto n = ::read(pipeFds[0], &code, 1);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (code == 's') GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    EXPECT_EQ(code, '0') << "1: first save failed, 2: full disk not reported or file changed, "
                            "3: temporary file left, 4: read-only folder not reported or file changed";
}

} // namespace
