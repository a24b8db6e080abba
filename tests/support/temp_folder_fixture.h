#pragma once
// A fresh folder for each test's files, removed afterwards, and small file
// helpers that read and write exact bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "support/temporary_folder.h"

namespace unitora::testing {

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("unitora-settings");
        ASSERT_FALSE(Dir().empty()) << "no temporary folder";
    }
    void TearDown() override { folder_.reset(); }

    const std::filesystem::path& Dir() const { return folder_->Path(); }

    static std::string ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }
    static std::set<std::string> Names(const std::filesystem::path& dir) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // Takes the write permission away from the folder; false when that does
    // not bind this user (root ignores folder permissions).
    bool MakeFolderReadOnly() const {
        EXPECT_EQ(::chmod(Dir().c_str(), 0555), 0);
        const std::filesystem::path probe = Dir() / "probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }

private:
    std::optional<TemporaryFolder> folder_;
};

} // namespace unitora::testing
