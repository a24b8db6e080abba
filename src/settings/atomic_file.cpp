#include "atomic_file.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace unitora::detail {

namespace fs = std::filesystem;

FileDescriptor::~FileDescriptor() { if (fd_ >= 0) ::close(fd_); }

void FileDescriptor::Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

bool FileDescriptor::Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

ReadResult ReadWholeFile(const fs::path& path, std::string& out) {
    out.clear();
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return ReadResult::Failed;
    // Room beyond the stated size lets the last read call see the end of the
    // file, and the change of a key happen, without growing the buffer.
    std::size_t capacity = static_cast<std::size_t>(info.st_size) + 4096;
    out.resize(capacity);
    std::size_t used = 0;
    for (;;) {
        if (used == capacity) {
            capacity *= 2;
            out.resize(capacity);
        }
        const ssize_t got = ::read(fd.Get(), out.data() + used, capacity - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            out.clear();
            return ReadResult::Failed;
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    out.resize(used);
    return ReadResult::Ok;
}

namespace {

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}


// A new file in `dir`, opened for writing, named after `base` so that a
// leftover is recognisable; the mode follows the umask like any new file.
std::optional<fs::path> CreateTemporary(const fs::path& dir, const std::string& base, FileDescriptor& fd) {
    static std::minstd_rand generator(static_cast<unsigned>(::getpid()) ^ std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = dir / ("." + base + ".tmp-" + std::to_string(::getpid()) + "-" +
                                    std::to_string(generator()));
        const int raw = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw >= 0) {
            fd.Reset(raw);
            return candidate;
        }
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

bool SyncDirectory(const fs::path& dir) {
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) return false;
    // Some file systems cannot sync a folder; they report EINVAL.
    return ::fsync(fd.Get()) == 0 || errno == EINVAL;
}

fs::path FolderOf(const fs::path& file) {
    fs::path dir = file.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

std::optional<fs::path> WriteTarget(const fs::path& path) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    fs::path target = fs::canonical(path, error);
    if (error) return std::nullopt;
    return target;
}

bool ReplaceFile(const fs::path& target, std::string_view contents, SyncPolicy sync) {
    const fs::path dir = FolderOf(target);
    FileDescriptor fd;
    const std::optional<fs::path> temporary = CreateTemporary(dir, target.filename().string(), fd);
    if (!temporary) return false;

    bool ok = true;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ok = ::fchmod(fd.Get(), old.st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd.Get(), contents);
    if (ok && sync != SyncPolicy::None) ok = ::fdatasync(fd.Get()) == 0;
    ok = fd.Close() && ok;
    ok = ok && ::rename(temporary->c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary->c_str());
        return false;
    }
    if (sync == SyncPolicy::Full) return SyncDirectory(dir);
    return true;
}

} // namespace unitora::detail
