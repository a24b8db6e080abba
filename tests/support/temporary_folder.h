#pragma once
// A fresh folder for a test's (or a benchmark's) files, removed with all it
// holds when the object goes, even after a test took its permissions away.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace unitora::testing {

class TemporaryFolder {
public:
    // Named `prefix`-XXXXXX, in `base` (the system's temporary folder unless
    // given). Path() is empty when the folder could not be made.
    explicit TemporaryFolder(const std::string& prefix,
                             const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
        std::string pattern = (base / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TemporaryFolder() {
        if (path_.empty()) return;
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace unitora::testing
