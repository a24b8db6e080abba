#include "settings/atomic_file.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <utility>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace unitora::detail {

namespace fs = std::filesystem;

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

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
    off_t offset = 0;
    while (!data.empty()) {
        const ssize_t put = ::pwrite(fd, data.data(), data.size(), offset);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(put));
        offset += put;
    }
    return true;
}

std::string TemporaryPrefix(const std::string& base) { return "." + base + ".tmp-"; }

// The writer's id from a temporary's name, or 0 when the name is not one of
// `base`'s temporaries.
pid_t WriterId(const std::string& name, const std::string& prefix) {
    if (!name.starts_with(prefix)) return 0;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    pid_t pid = 0;
    const auto [stop, bad] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (bad != std::errc() || stop == rest.data() + rest.size() || *stop != '-' || pid <= 0) return 0;
    return pid;
}

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

// Removes the temporary files that writes of `base` killed half way left in
// `dir`, and no file that a write still works on. A process id alone cannot
// tell: a writer in another PID namespace, or on another machine sharing the
// folder, is no process seen from here. So a writer holds a lock on its
// temporary while it writes, and a file is removed only when all of these
// hold:
//   - no process of the id in its name is seen (or the id is this process's:
//     it writes one file at a time, so the file is an earlier process's);
//   - its lock is free: taken without waiting, and held while it goes;
//   - it has not changed for StaleTemporaryAge by the folder's own clock
//     (`now`, the time of this write's new file), well past any write: on a
//     network file system a lock may be seen on one machine only.
void RemoveStaleTemporaries(const fs::path& dir, const std::string& base, const timespec& now) {
    const std::string prefix = TemporaryPrefix(base);
    const auto age = static_cast<time_t>(StaleTemporaryAge.count());
    const timespec youngest{now.tv_sec - age, now.tv_nsec};
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const fs::path path = it->path();
        const pid_t pid = WriterId(path.filename().string(), prefix);
        if (pid == 0) continue;
        if (pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM)) continue;
        FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
        if (fd.Get() < 0 || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        // Looked at under the lock; the name must still be the file locked.
        struct stat held {};
        struct stat named {};
        if (::fstat(fd.Get(), &held) != 0 || !S_ISREG(held.st_mode) || !Before(held.st_mtim, youngest) ||
            ::lstat(path.c_str(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino)
            continue;
        ::unlink(path.c_str());
    }
}

// A new file in `dir`, opened for writing and locked for as long as it is
// open, named after `base` and this process so that a leftover is
// recognisable.
std::optional<fs::path> CreateTemporary(const fs::path& dir, const std::string& base, FileDescriptor& fd) {
    std::string name = (dir / (TemporaryPrefix(base) + std::to_string(::getpid()) + "-XXXXXX")).string();
    const int raw = ::mkostemp(name.data(), O_CLOEXEC);
    if (raw < 0) return std::nullopt;
    fd.Reset(raw);
    // Never waited for: a clean-up that holds the lock for a moment leaves
    // a file this young alone, and where a file system has no locks the age
    // alone keeps the file.
    ::flock(raw, LOCK_EX | LOCK_NB);
    return fs::path(std::move(name));
}

// The mode that open() gives a new file asked for with 0666: mkostemp makes
// its files 0600. The umask is read from /proc, since umask() would change it
// for a moment for every thread; when it cannot be read the file stays
// private.
mode_t NewFileMode() {
    unsigned mask = 077;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
        }
        std::fclose(status);
    }
    return 0666 & ~static_cast<mode_t>(mask);
}

// Writes `contents` over the file itself. Only for a folder that refuses a
// new file, or a file whose owner a new file could not keep: a crash half way
// leaves a mixture, which the replacement never does.
bool RewriteInPlace(const fs::path& target, std::string_view contents) {
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Get() < 0) return false;
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    bool ok = WriteAll(fd.Get(), contents) && ::ftruncate(fd.Get(), static_cast<off_t>(contents.size())) == 0;
    ok = ok && ::fdatasync(fd.Get()) == 0;
    return fd.Close() && ok;
}

bool Writable(const fs::path& file) { return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0; }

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
    // Followed link by link, as opening the file would, so that a link to a
    // file not yet there names the file to create.
    fs::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error))) return target;
        const fs::path next = fs::read_symlink(target, error);
        if (error) return std::nullopt;
        target = next.is_absolute() ? next : FolderOf(target) / next;
    }
    return std::nullopt; // a loop of links
}

bool ReplaceFile(const fs::path& target, std::string_view contents) {
    const fs::path dir = FolderOf(target);
    const std::string base = target.filename().string();
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // A file its user may not write keeps its contents, even where the
    // folder would let it be replaced.
    if (exists && !Writable(target)) return false;

    FileDescriptor fd;
    const std::optional<fs::path> temporary = CreateTemporary(dir, base, fd);
    if (!temporary) {
        // A folder that takes no new file still lets a writable file be
        // written where it is.
        const bool folderRefused = errno == EACCES || errno == EPERM;
        return exists && folderRefused && RewriteInPlace(target, contents);
    }
    struct stat created {};
    if (::fstat(fd.Get(), &created) == 0) RemoveStaleTemporaries(dir, base, created.st_mtim);

    bool ok = true;
    if (exists) {
        // The new file takes the old one's owner, group and mode. Where the
        // owner cannot be given (an ordinary user writing another's file
        // that the group may write) the file is written in place instead.
        struct stat fresh {};
        ok = ::fstat(fd.Get(), &fresh) == 0;
        if (ok && (fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) &&
            ::fchown(fd.Get(), old.st_uid, old.st_gid) != 0) {
            fd.Close();
            ::unlink(temporary->c_str());
            return RewriteInPlace(target, contents);
        }
        ok = ok && ::fchmod(fd.Get(), old.st_mode & 07777) == 0;
    } else {
        ok = ::fchmod(fd.Get(), NewFileMode()) == 0;
    }
    ok = ok && WriteAll(fd.Get(), contents);
    ok = ok && ::fdatasync(fd.Get()) == 0;
    // The lock lasts while a descriptor of the file is open: a copy keeps it
    // until the file has its final name, and closing the first one still
    // reports a late write error before the rename.
    const FileDescriptor lockHolder(ok ? ::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0) : -1);
    ok = fd.Close() && ok;
    ok = ok && ::rename(temporary->c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary->c_str());
        return false;
    }
    return SyncDirectory(dir);
}

} // namespace unitora::detail
