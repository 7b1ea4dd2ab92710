// Linux: Landlock takes away every right to change a file (and, from its
// ABI 4, TCP), seccomp refuses exec, new processes and sockets other than
// local ones. Both hold the whole process and whatever it could start, for
// good. Refusals are errors that libraries see and get over (a sound server
// that cannot be started, a cache that cannot be written), never a kill.
#include <fcntl.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "app/confine.h"

namespace app {

namespace {

// Landlock's interface, by the ABI version that brought each part: the
// system's headers may be older than the kernel the program runs on.
namespace landlock {
constexpr unsigned kAskVersion = 1u << 0;  // landlock_create_ruleset's flag
// Every right that changes the file system, none that reads it. Handled and
// granted nowhere, so refused everywhere.
constexpr std::uint64_t kWriteFile = 1ull << 1, kRemoveDir = 1ull << 4, kRemoveFile = 1ull << 5,
                        kMakeCharDevice = 1ull << 6, kMakeDir = 1ull << 7, kMakeFile = 1ull << 8,
                        kMakeSocket = 1ull << 9, kMakeFifo = 1ull << 10, kMakeBlockDevice = 1ull << 11,
                        kMakeSymlink = 1ull << 12;
constexpr std::uint64_t kChangesV1 = kWriteFile | kRemoveDir | kRemoveFile | kMakeCharDevice | kMakeDir | kMakeFile |
                                     kMakeSocket | kMakeFifo | kMakeBlockDevice | kMakeSymlink;
constexpr std::uint64_t kRefer = 1ull << 13;           // ABI 2: link or rename into another folder
constexpr std::uint64_t kTruncate = 1ull << 14;        // ABI 3
constexpr std::uint64_t kTcp = 1ull << 0 | 1ull << 1;  // ABI 4: bind, connect
constexpr std::uint64_t kScopeSignal = 1ull << 1;      // ABI 6: signals leave the process no more
constexpr unsigned kRestrictEveryThread = 1u << 3;     // ABI 8: landlock_restrict_self's flag

// The ruleset's attributes; the size passed says how many of them the
// caller knows, so that an older kernel takes the first ones.
struct Ruleset {
    std::uint64_t handledFs = 0;
    std::uint64_t handledNet = 0;  // ABI 4
    std::uint64_t scoped = 0;      // ABI 6
};

unsigned restrict(Confinement& c) {
    const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, kAskVersion);
    if (abi < 1) return 0;  // not built in, or not enabled at boot
    c.landlockAbi = int(abi);
    Ruleset rules;
    std::size_t size = sizeof rules.handledFs;
    unsigned held = kNoFileWrites;
    rules.handledFs = kChangesV1 | (abi >= 2 ? kRefer : 0) | (abi >= 3 ? kTruncate : 0);
    if (abi >= 4) {
        rules.handledNet = kTcp;
        size = offsetof(Ruleset, scoped);
        held |= kNoTcp;
    }
    // A scope separates the threads that are in the domain from those that
    // are not: only where every thread goes in at once.
    const bool everyThread = abi >= 8;
    if (abi >= 6 && everyThread) {
        rules.scoped = kScopeSignal;
        size = sizeof rules;
        held |= kNoSignals;
    }
    const int fd = int(syscall(SYS_landlock_create_ruleset, &rules, size, 0));
    if (fd < 0) return 0;
    unsigned done = 0;
    if (everyThread && syscall(SYS_landlock_restrict_self, fd, kRestrictEveryThread) == 0) {
        done = held | app::kEveryThread;
    } else if (syscall(SYS_landlock_restrict_self, fd, 0) == 0) {
        // This thread and those it starts; Qt's X event reader, started
        // with the display connection, stays outside (seccomp holds it).
        done = held & ~kNoSignals;
    }
    close(fd);
    return done;
}

}  // namespace landlock

// seccomp: a list of refusals, everything else allowed.
bool refuseCalls() {
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (!filter) return false;
    const auto refuse = [&](int call, int error, unsigned count = 0, scmp_arg_cmp cmp = {}) {
        return (count ? seccomp_rule_add(filter, SCMP_ACT_ERRNO(error), call, 1, cmp)
                      : seccomp_rule_add(filter, SCMP_ACT_ERRNO(error), call, 0)) == 0;
    };
#ifdef __SANITIZE_ADDRESS__
    // A sanitizer build's leak check, at exit, stops the threads from a task
    // of its own (a clone with CLONE_UNTRACED) that attaches to them with
    // ptrace: in that build alone, both go through.
    constexpr std::uint64_t kNotAProcess = CLONE_THREAD | CLONE_UNTRACED;
    constexpr bool kOthersMemory = false;
#else
    constexpr std::uint64_t kNotAProcess = CLONE_THREAD;
    constexpr bool kOthersMemory = true;
#endif
    // clone's flags come first on every architecture but s390's.
#if defined(__s390__) || defined(__s390x__)
    const scmp_arg_cmp cloneFlags = SCMP_A1_64(SCMP_CMP_MASKED_EQ, kNotAProcess, 0);
#else
    const scmp_arg_cmp cloneFlags = SCMP_A0_64(SCMP_CMP_MASKED_EQ, kNotAProcess, 0);
#endif
    const bool rules =
        // Every system call of another architecture (32-bit calls from a
        // 64-bit program) is refused rather than answered with a kill.
        seccomp_attr_set(filter, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_ERRNO(ENOSYS)) == 0 &&
        refuse(SCMP_SYS(execve), EPERM) && refuse(SCMP_SYS(execveat), EPERM) && refuse(SCMP_SYS(fork), EPERM) &&
        refuse(SCMP_SYS(vfork), EPERM) &&
        // A clone that is not a thread of this process is a new process.
        refuse(SCMP_SYS(clone), EPERM, 1, cloneFlags) &&
        // clone3 keeps its flags in memory that a filter cannot read: not
        // there, says the answer, and the C library falls back to clone.
        refuse(SCMP_SYS(clone3), ENOSYS) &&
        // Local sockets only (the display, the session bus, the sound
        // server): no network of any kind.
        refuse(SCMP_SYS(socket), EACCES, 1, SCMP_A0_32(SCMP_CMP_NE, AF_UNIX)) &&
        // io_uring can open sockets without a system call this filter sees.
        refuse(SCMP_SYS(io_uring_setup), ENOSYS) &&
        // Other processes' memory.
        (!kOthersMemory || refuse(SCMP_SYS(ptrace), EPERM)) && refuse(SCMP_SYS(process_vm_readv), EPERM) &&
        refuse(SCMP_SYS(process_vm_writev), EPERM);
    // Every thread at once: Qt's X event reader runs already.
    bool loaded = rules && seccomp_attr_set(filter, SCMP_FLTATR_CTL_TSYNC, 1) == 0 && seccomp_load(filter) == 0;
    if (rules && !loaded) loaded = seccomp_attr_set(filter, SCMP_FLTATR_CTL_TSYNC, 0) == 0 && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return loaded;
}

}  // namespace

Confinement confine() {
    Confinement c;
    // First: neither Landlock nor seccomp may be set up by a process that
    // could gain rights through an exec (a set-user-ID program).
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return c;
    c.held = kNoNewPrivileges;
    c.held |= landlock::restrict(c);
    if (refuseCalls()) c.held |= kNoProcesses;
    return c;
}

}  // namespace app
