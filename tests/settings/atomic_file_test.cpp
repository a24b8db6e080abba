// Temporary files of the crash-safe replacement: what a killed write left
// goes, and what another instance is writing right now stays, whatever
// that instance's process id says from here.
#include "settings/atomic_file.h"
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/temp_folder_fixture.h"
#include "write_key.h"

namespace unitora {
namespace {

namespace fs = std::filesystem;
using testing::TempFolderTest;
using testing::WriteKey;

class TemporaryFileTest : public TempFolderTest {
protected:
    fs::path File() const { return Dir() / "UNITORA.INI"; }

    static std::string Temporary(const std::string& base, pid_t pid, const std::string& tail = "12345") {
        return "." + base + ".tmp-" + std::to_string(pid) + "-" + tail;
    }

    // Gives the file the modification time of `age` ago.
    static void Age(const fs::path& file, std::chrono::seconds age) {
        timespec times[2];
        ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &times[0]), 0);
        times[0].tv_sec -= static_cast<time_t>(age.count());
        times[1] = times[0];
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
    }

    // The id of a process that has ended.
    static pid_t EndedProcess() {
        const pid_t ended = ::fork();
        if (ended == 0) ::_exit(0);
        ::waitpid(ended, nullptr, 0);
        return ended;
    }
};

TEST_F(TemporaryFileTest, LeftoversOfKilledWritesGoLiveAndRecentOnesStay) {
    const pid_t ended = EndedProcess();
    ASSERT_GT(ended, 0);
    const auto old = 2 * detail::StaleTemporaryAge;
    struct Case {
        std::string name;
        std::chrono::seconds age;
        bool locked; // a writer holds it open under its lock
        bool stays;
    };
    // clang-format off
    const std::vector<Case> cases = {
        // A process that has ended, or an earlier process with this one's id.
        {Temporary("UNITORA.INI", ended), old, false, false},
        {Temporary("UNITORA.INI", ::getpid()), old, false, false},
        // Its writer still holds it: the id may be of another PID namespace
        // or another machine, where no process of that id is seen from here.
        {Temporary("UNITORA.INI", ended, "held"), old, true, true},
        // Too recent to be sure that no writer still works on it, where a
        // lock is not seen across machines.
        {Temporary("UNITORA.INI", ended, "fresh"), std::chrono::seconds(0), false, true},
        {Temporary("UNITORA.INI", ended, "nine"), std::chrono::minutes(9), false, true},
        // A process of that id runs here.
        {Temporary("UNITORA.INI", ::getppid()), old, false, true},
        // Another file's.
        {Temporary("other.ini", ended), old, false, true},
    };
    // clang-format on
    std::list<detail::FileDescriptor> locks; // not movable: a list keeps each in place
    std::set<std::string> staying = {"UNITORA.INI"};
    for (const Case& c : cases) {
        const fs::path path = Dir() / c.name;
        WriteBytes(path, std::string(1000, 'x'));
        Age(path, c.age);
        if (c.locked) {
            locks.emplace_back(::open(path.c_str(), O_RDWR | O_CLOEXEC));
            ASSERT_EQ(::flock(locks.back().Get(), LOCK_EX | LOCK_NB), 0);
        }
        if (c.stays) staying.insert(c.name);
    }
    EXPECT_TRUE(WriteKey(IniFile(File()), "Unitora", "TabIndex", "4").Ok());
    EXPECT_EQ(Names(Dir()), staying);
    EXPECT_EQ(ReadBytes(File()), "[Unitora]\nTabIndex=4\n");
}

// A process of another user that runs: kill() may not signal it (EPERM),
// which still says that it lives. Only an unprivileged run meets that.
TEST_F(TemporaryFileTest, LeftoverOfAnotherUsersLiveProcessStays) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may signal every process";
    pid_t other = 0;
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end && other == 0;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        struct stat owner {};
        const auto pid = static_cast<pid_t>(std::stol(name));
        if (::stat(it->path().c_str(), &owner) == 0 && owner.st_uid != ::geteuid() && ::kill(pid, 0) != 0 &&
            errno == EPERM)
            other = pid;
    }
    if (other == 0) GTEST_SKIP() << "no process of another user to be seen";
    const std::string name = Temporary("UNITORA.INI", other);
    WriteBytes(Dir() / name, "x");
    Age(Dir() / name, 2 * detail::StaleTemporaryAge);
    EXPECT_TRUE(WriteKey(IniFile(File()), "Unitora", "TabIndex", "4").Ok());
    EXPECT_EQ(Names(Dir()), (std::set<std::string>{"UNITORA.INI", name}));
}

// ---- a writer in one PID namespace, a second instance in another ----------

// The number of the system call that stopped a traced child at its entry,
// or -1 for another stop.
long SyscallAtEntry(pid_t child) {
    __ptrace_syscall_info info{};
    const long size = ::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info);
    if (size <= 0 || info.op != PTRACE_SYSCALL_INFO_ENTRY) return -1;
    return static_cast<long>(info.entry.nr);
}

bool IsRename(long nr) {
#ifdef SYS_rename
    if (nr == SYS_rename) return true;
#endif
    return nr == SYS_renameat || nr == SYS_renameat2;
}

// Starts a child that writes `value` into `file` and holds it at the rename
// of its new file over the old one: written, synced and still under its
// temporary name. The child's exit status is 0 when its write succeeds.
std::optional<pid_t> WriterHeldBeforeItsRename(const fs::path& file, const std::string& value) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        ::_exit(WriteKey(IniFile(file), "Length", "ValueIn", value).Ok() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return std::nullopt;
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) != 0) break;
        if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) break;
        if (WSTOPSIG(status) == (SIGTRAP | 0x80) && IsRename(SyscallAtEntry(child))) return child;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return std::nullopt;
}

// Runs `body` in a child that is process 1 of a new PID namespace, where no
// process of this namespace is seen; its exit status, or nothing when such a
// namespace cannot be made here.
template <class Body>
std::optional<int> InNewPidNamespace(Body body) {
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    const pid_t outer = ::fork();
    if (outer == 0) {
        ::close(channel[0]);
        const char made = ::unshare(CLONE_NEWPID) == 0 ? 1 : 0;
        [[maybe_unused]] const auto sent = ::write(channel[1], &made, 1);
        if (!made) ::_exit(0);
        const pid_t inner = ::fork();
        if (inner == 0) ::_exit(body());
        int status = 0;
        ::waitpid(inner, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
    }
    ::close(channel[1]);
    char made = 0;
    const bool told = ::read(channel[0], &made, 1) == 1;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(outer, &status, 0);
    if (!told || !made) return std::nullopt;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(TemporaryFileTest, AnInstanceInAnotherPidNamespaceLeavesALiveWriteAlone) {
    WriteBytes(File(), "[Length]\nValueIn=1\n" + std::string(1 << 20, ';') + "\n");
    const std::optional<pid_t> writer = WriterHeldBeforeItsRename(File(), "42");
    if (!writer) GTEST_SKIP() << "cannot trace a child here";
    // Its new file, older than any write takes, so that only the writer's
    // hold on it tells that it is not a leftover.
    std::vector<std::string> temporaries;
    for (const std::string& name : Names(Dir()))
        if (name != "UNITORA.INI") temporaries.push_back(name);
    EXPECT_EQ(temporaries.size(), 1u);
    for (const std::string& name : temporaries) Age(Dir() / name, 2 * detail::StaleTemporaryAge);

    const std::optional<int> other = InNewPidNamespace([&] {
        if (::getpid() != 1) return 3;
        return WriteKey(IniFile(File()), "Area", "ValueIn", "7").Ok() ? 0 : 2;
    });
    ::ptrace(PTRACE_DETACH, *writer, nullptr, nullptr);
    int status = 0;
    ASSERT_EQ(::waitpid(*writer, &status, 0), *writer);
    if (!other) GTEST_SKIP() << "no new PID namespace here (needs CAP_SYS_ADMIN)";
    EXPECT_EQ(*other, 0) << "the instance in the other namespace failed to save";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the writer's new file was taken away";
    EXPECT_EQ(IniFile(File()).ReadString("Length", "ValueIn", ""), "42");
    EXPECT_EQ(Names(Dir()), std::set<std::string>{"UNITORA.INI"});
}

} // namespace
} // namespace unitora
