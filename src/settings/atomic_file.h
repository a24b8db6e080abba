#pragma once
// Whole-file reads and crash-safe replacements of a file: the new contents
// go to a temporary file in the same folder, are synced, and are renamed over
// the old file, so the file is always either its old or its new self in full.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings/ini_file.h"

namespace unitora::detail {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();
    int Get() const { return fd_; }
    void Reset(int fd);
    // Closes now so that the error of close (a late write error on some file
    // systems) is seen.
    bool Close();

private:
    int fd_;
};

enum class ReadResult { Ok, Missing, Failed };

// The whole file. A FIFO or a device is refused without blocking.
ReadResult ReadWholeFile(const std::filesystem::path& path, std::string& out);

bool SyncDirectory(const std::filesystem::path& dir);
std::filesystem::path FolderOf(const std::filesystem::path& file);

// The file a write replaces: a symbolic link (a settings file kept with the
// user's other configuration files) is followed, so the link survives.
std::optional<std::filesystem::path> WriteTarget(const std::filesystem::path& path);

// How long a temporary file must have been left unchanged before it may be
// taken for the leftover of a write that was killed.
inline constexpr std::chrono::seconds StaleTemporaryAge{10 * 60};

// Replaces the file's contents at once: the file holds either its old bytes
// or `contents`, never a mixture, and nothing else is left in the folder.
// The new contents are on disk when it returns true: the data is synced
// before the rename and the folder after it.
bool ReplaceFile(const std::filesystem::path& target, std::string_view contents);

} // namespace unitora::detail
