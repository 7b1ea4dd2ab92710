// What the program takes away from itself at start (app/confine.h), seen
// from inside: each case runs in a child process of the test that applies
// the same restriction and then tries to write, make, rename and remove
// files, reach the network, start a program and fork, and to do what the
// program still needs (read a font, start a thread, talk over a local
// socket). Without the restriction every refused step would succeed here.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <seccomp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/sched.h>  // struct clone_args

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/confine.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // fonts-dejavu-core

// A folder of the test's own with a file and two folders in it; removed
// with everything in it.
struct Scratch {
    fs::path dir;
    Scratch() {
        std::string t = (fs::temp_directory_path() / "zornex-confine-XXXXXX").string();
        if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp");
        dir = t;
        // One file for each step that changes one, so that each could work.
        for (const char* name : {"write-me", "rename-me", "move-me", "remove-me", "link-me", "truncate-me"})
            std::ofstream(dir / name) << "kept";
        fs::create_directory(dir / "remove-me-too");
        fs::create_directory(dir / "other");
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Every entry, with the contents of the files.
    std::string listing() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            std::string line = fs::relative(e.path(), dir).string();
            if (e.is_regular_file()) {
                std::ifstream in(e.path());
                // Appended, not "=" + text: GCC 12 at -O3 sees a false
                // overlap (-Wrestrict) in an insert at the front.
                line += '=';
                line.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            out.push_back(line);
        }
        std::sort(out.begin(), out.end());
        std::string all;
        for (const auto& l : out) all += l + "\n";
        return all;
    }
};

// A listening socket in the test, so that a connection from the child
// would succeed if nothing stopped it.
struct Listener {
    int fd = -1;
    sockaddr_storage addr{};
    socklen_t len = 0;
    explicit Listener(int family) {
        fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (family == AF_INET) {
            auto* in = reinterpret_cast<sockaddr_in*>(&addr);
            in->sin_family = AF_INET;
            in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            len = sizeof *in;
        } else {
            // An abstract name: nothing on disk.
            auto* un = reinterpret_cast<sockaddr_un*>(&addr);
            un->sun_family = AF_UNIX;
            const int n = std::snprintf(un->sun_path + 1, sizeof un->sun_path - 1, "zornex-confine-%d", getpid());
            len = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
        }
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd, 4) != 0)
            throw std::runtime_error("listen");
        len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    }
    ~Listener() { close(fd); }
};

// 0 when the step worked, else its errno.
int result(bool ok) { return ok ? 0 : errno; }

// What a child reports: each step's result by name, what confine() said
// holds, and what the child wrote on its standard error.
struct Report {
    std::map<std::string, int> steps;
    unsigned held = 0;
    int landlockAbi = 0;
    std::string errors;
    int exitCode = -1;
};

using Steps = std::function<void(const std::function<void(const std::string&, int)>& say)>;

// Forks; the child runs `before`, then confine() (unless `confined` is
// false), then the steps, each result sent to the test through a pipe.
Report inChild(const Steps& steps, const std::function<void()>& before = {}, bool confined = true) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        close(out[0]);
        close(err[0]);
        dup2(err[1], 2);
        alarm(60);  // a step that hangs fails the test, not the run
        auto say = [&](const std::string& name, int error) {
            const std::string line = name + "\t" + std::to_string(error) + "\n";
            (void)!write(out[1], line.data(), line.size());
        };
        if (before) before();
        const app::Confinement c = confined ? app::confine() : app::Confinement{};
        say("held", int(c.held));
        say("abi", c.landlockAbi);
        steps(say);
        _exit(0);
    }
    close(out[1]);
    close(err[1]);
    Report r;
    const auto drain = [](int fd) {
        std::string all;
        char buf[4096];
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) all.append(buf, std::size_t(n));
        close(fd);
        return all;
    };
    std::istringstream lines(drain(out[0]));
    r.errors = drain(err[0]);
    for (std::string line; std::getline(lines, line);) {
        const auto tab = line.find('\t');
        const std::string name = line.substr(0, tab);
        const int value = std::stoi(line.substr(tab + 1));
        if (name == "held") {
            r.held = unsigned(value);
        } else if (name == "abi") {
            r.landlockAbi = value;
        } else {
            r.steps[name] = value;
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

std::string describe(int error) { return error ? std::strerror(error) : std::string("it worked"); }

// A refusal is an error a library gets over: permission denied, or for a
// move between folders "not on one file system", never a kill.
bool refused(int error) { return error == EACCES || error == EPERM || error == EXDEV; }

// Every step that must be refused, and every one that must work.
void everyStep(const fs::path& dir, const Listener& tcp, const Listener& local,
               const std::function<void(const std::string&, int)>& say) {
    const auto file = [&](const char* name) { return (dir / name).string(); };
    // Files.
    say("write to a file", result([&] {
            const int fd = open(file("write-me").c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) return false;
            close(fd);
            return true;
        }()));
    say("create a file", result([&] {
            const int fd = open((dir / "new").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0) return false;
            close(fd);
            return true;
        }()));
    say("make a folder", result(mkdir((dir / "folder").c_str(), 0755) == 0));
    say("rename a file", result(rename(file("rename-me").c_str(), file("renamed").c_str()) == 0));
    say("move a file to another folder", result(rename(file("move-me").c_str(), file("other/moved").c_str()) == 0));
    say("remove a file", result(unlink(file("remove-me").c_str()) == 0));
    say("remove a folder", result(rmdir(file("remove-me-too").c_str()) == 0));
    say("make a link", result(link(file("link-me").c_str(), file("link").c_str()) == 0));
    say("make a symbolic link", result(symlink(file("link-me").c_str(), file("symlink").c_str()) == 0));
    say("make a fifo", result(mkfifo(file("fifo").c_str(), 0600) == 0));
    say("truncate a file", result(truncate(file("truncate-me").c_str(), 0) == 0));
    say("open a device for writing", result([&] {
            const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (fd < 0) return false;
            close(fd);
            return true;
        }()));
    // The network.
    say("connect to 127.0.0.1", result([&] {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0) return false;
            const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&tcp.addr), tcp.len) == 0;
            close(fd);
            return ok;
        }()));
    for (const auto& [name, family, type] :
         {std::tuple{"a UDP socket", AF_INET, SOCK_DGRAM}, std::tuple{"an IPv6 socket", AF_INET6, SOCK_STREAM},
          std::tuple{"a netlink socket", AF_NETLINK, SOCK_RAW}}) {
        const int fd = socket(family, type | SOCK_CLOEXEC, 0);
        say(name, result(fd >= 0));
        if (fd >= 0) close(fd);
    }
    say("set up io_uring", result(syscall(SYS_io_uring_setup, 1, nullptr) >= 0 || errno == EFAULT));
    // Other processes.
    say("fork", result([] {
            const pid_t p = fork();
            if (p == 0) _exit(0);
            if (p > 0) waitpid(p, nullptr, 0);
            return p > 0;
        }()));
    say("fork by clone3", result([] {
            clone_args args{};
            args.exit_signal = SIGCHLD;
            const long p = syscall(SYS_clone3, &args, sizeof args);
            if (p == 0) _exit(0);
            if (p > 0) waitpid(pid_t(p), nullptr, 0);
            return p > 0;
        }()));
    say("spawn /bin/true", [] {
        pid_t p = 0;
        char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
        const int e = posix_spawn(&p, "/bin/true", nullptr, nullptr, argv, environ);
        if (e == 0) waitpid(p, nullptr, 0);
        return e;
    }());
    say("read memory through another process's way", result([] {
            // Its own, which any process may: the call is refused whichever
            // process it names.
            char from[8] = "zornex", to[8] = {};
            iovec local{to, sizeof to}, remote{from, sizeof from};
            return syscall(SYS_process_vm_readv, getpid(), &local, 1, &remote, 1, 0) == sizeof from;
        }()));
    // What the program still needs.
    say("read a font", result([] {
            const int fd = open(kFont, O_RDONLY | O_CLOEXEC);
            if (fd < 0) return false;
            unsigned char head[4] = {};
            const bool ok = read(fd, head, 4) == 4 && head[0] == 0 && head[1] == 1;
            close(fd);
            return ok;
        }()));
    say("list a folder", result(access("/usr/share/fonts", R_OK) == 0 && fs::is_directory("/usr/share/fonts")));
    say("connect to a local socket", result([&] {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0) return false;
            const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&local.addr), local.len) == 0;
            close(fd);
            return ok;
        }()));
    say("a memory file", result([] {
            const int fd = int(syscall(SYS_memfd_create, "zornex", MFD_CLOEXEC));
            if (fd < 0) return false;
            const bool ok = ftruncate(fd, 4096) == 0;
            close(fd);
            return ok;
        }()));
    int inThread = -1;
    std::thread([&] {
        // The thread is held like the rest: no file of its own either.
        const int fd = open((dir / "from-thread").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        inThread = fd >= 0 ? 0 : errno;
        if (fd >= 0) close(fd);
    }).join();
    say("start a thread", 0);
    say("create a file from a thread", inThread);
    // Last: an exec that worked would end the child here, its other steps
    // reported already, this one never.
    char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
    execve("/bin/true", argv, environ);
    say("exec /bin/true", errno);
}

const std::vector<std::string> kRefused = {
    "write to a file",
    "create a file",
    "make a folder",
    "rename a file",
    "move a file to another folder",
    "remove a file",
    "remove a folder",
    "make a link",
    "make a symbolic link",
    "make a fifo",
    "open a device for writing",
    "connect to 127.0.0.1",
    "a UDP socket",
    "an IPv6 socket",
    "a netlink socket",
    "fork",
    "spawn /bin/true",
    "read memory through another process's way",
    "create a file from a thread",
    "exec /bin/true",
};
const std::vector<std::string> kWorking = {"read a font", "list a folder", "connect to a local socket", "a memory file",
                                           "start a thread"};

}  // namespace

TEST(Confine, RefusesFilesNetworkAndProcessesAndLeavesWhatTheProgramNeeds) {
    Scratch scratch;
    const std::string before = scratch.listing();
    Listener tcp(AF_INET), local(AF_UNIX);
    const Report r = inChild([&](const auto& say) { everyStep(scratch.dir, tcp, local, say); });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.errors, "") << "the restriction prints nothing";
    EXPECT_GE(r.landlockAbi, 1) << "this kernel has no Landlock (built without it, or not in the boot's lsm= list): "
                                   "the file system cannot be closed to the program";
    const app::Confinement c{r.held, r.landlockAbi};
    EXPECT_TRUE(c.has(app::kNoNewPrivileges));
    EXPECT_TRUE(c.has(app::kNoFileWrites));
    EXPECT_TRUE(c.has(app::kNoProcesses)) << "this kernel refused the seccomp filter";
    EXPECT_EQ(c.has(app::kNoTcp), r.landlockAbi >= 4);
    EXPECT_EQ(c.has(app::kEveryThread), r.landlockAbi >= 8);
    for (const std::string& step : kRefused) {
        ASSERT_TRUE(r.steps.count(step)) << step << ": never reported (an exec that worked ends the child)";
        EXPECT_TRUE(refused(r.steps.at(step))) << step << ": " << describe(r.steps.at(step));
    }
    // Truncating without opening is Landlock's from ABI 3 on.
    if (r.landlockAbi >= 3) {
        EXPECT_TRUE(refused(r.steps.at("truncate a file"))) << describe(r.steps.at("truncate a file"));
    }
    // Refused as if the kernel had no such call: the C library and the
    // libraries that try it go their older way.
    EXPECT_EQ(r.steps.at("fork by clone3"), ENOSYS) << describe(r.steps.at("fork by clone3"));
    EXPECT_EQ(r.steps.at("set up io_uring"), ENOSYS) << describe(r.steps.at("set up io_uring"));
    for (const std::string& step : kWorking) {
        ASSERT_TRUE(r.steps.count(step)) << step << ": never reported";
        EXPECT_EQ(r.steps.at(step), 0) << step << ": " << describe(r.steps.at(step));
    }
    EXPECT_EQ(scratch.listing(), before) << "the folder changed";
}

// The same steps without the restriction: each one that it refuses works
// here, so that what the test above sees is the restriction's doing.
TEST(Confine, WithoutItEveryRefusedStepWorksHere) {
    Scratch scratch;
    Listener tcp(AF_INET), local(AF_UNIX);
    const Report r = inChild([&](const auto& say) { everyStep(scratch.dir, tcp, local, say); }, {}, false);
    EXPECT_EQ(r.exitCode, 0) << "/bin/true's";
    for (const std::string& step : kRefused) {
        if (step == "exec /bin/true") {
            EXPECT_FALSE(r.steps.count(step)) << "the exec did not take the child's place";
        } else {
            ASSERT_TRUE(r.steps.count(step)) << step;
            EXPECT_EQ(r.steps.at(step), 0) << step << ": " << describe(r.steps.at(step));
        }
    }
    EXPECT_EQ(r.steps.at("truncate a file"), 0) << describe(r.steps.at("truncate a file"));
    for (const std::string& step : kWorking) EXPECT_EQ(r.steps.at(step), 0) << step;
}

// Qt's X event reader starts with the display connection, before the
// restriction: it is held all the same.
TEST(Confine, HoldsAThreadThatWasThereBefore) {
    Scratch scratch;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    // The child's own copies: the thread is started there, before confine().
    std::thread* early = nullptr;
    int created = -1, socketMade = -1;
    const Report r = inChild(
        [&](const auto& say) {
            (void)!write(go[1], "x", 1);  // the restriction is on: now try
            early->join();
            say("create a file", created);
            say("open a TCP socket", socketMade);
        },
        [&] {
            early = new std::thread([&] {
                char c;
                (void)!read(go[0], &c, 1);
                const int fd = open((scratch.dir / "early").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                created = fd >= 0 ? 0 : errno;
                if (fd >= 0) close(fd);
                const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                socketMade = s >= 0 ? 0 : errno;
                if (s >= 0) close(s);
            });
        });
    close(go[0]);
    close(go[1]);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(refused(r.steps.at("open a TCP socket"))) << describe(r.steps.at("open a TCP socket"));
    if (r.landlockAbi >= 8) {
        EXPECT_TRUE(refused(r.steps.at("create a file"))) << describe(r.steps.at("create a file"));
        EXPECT_FALSE(fs::exists(scratch.dir / "early"));
    } else {
        // Before Landlock's ABI 8 a thread that was there first keeps the
        // file system; seccomp holds it all the same.
        const app::Confinement c{r.held, r.landlockAbi};
        EXPECT_FALSE(c.has(app::kEveryThread));
    }
}

// Where the kernel lacks Landlock, or takes no seccomp filter, the program
// goes on with what there is and says nothing. Each is hidden from the
// child by a filter of the test's that answers as such a kernel does.
TEST(Confine, WithoutLandlockOrSeccompTheRestHoldsAndNothingIsSaid) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> hidden;  // system call, errno
        bool prctlSeccomp;                        // refuse prctl(PR_SET_SECCOMP) too
        bool landlockLeft;                        // else seccomp is
    };
    const Case cases[] = {
        {"a kernel without Landlock", {{SCMP_SYS(landlock_create_ruleset), ENOSYS}}, false, false},
        {"Landlock off at boot", {{SCMP_SYS(landlock_create_ruleset), EOPNOTSUPP}}, false, false},
        {"a kernel without seccomp filters", {{SCMP_SYS(seccomp), ENOSYS}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch scratch;
        const Report r = inChild(
            [&](const auto& say) {
                say("create a file", result([&] {
                        const int fd = open((scratch.dir / "new").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                        if (fd >= 0) close(fd);
                        return fd >= 0;
                    }()));
                const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                say("a TCP socket", result(s >= 0));
                if (s >= 0) close(s);
            },
            [&] {
                scmp_filter_ctx f = seccomp_init(SCMP_ACT_ALLOW);
                for (const auto& [call, error] : c.hidden) seccomp_rule_add(f, SCMP_ACT_ERRNO(error), call, 0);
                if (c.prctlSeccomp)
                    seccomp_rule_add(f, SCMP_ACT_ERRNO(EINVAL), SCMP_SYS(prctl), 1,
                                     SCMP_A0_32(SCMP_CMP_EQ, PR_SET_SECCOMP));
                if (seccomp_load(f) != 0) _exit(3);
                seccomp_release(f);
            });
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.errors, "") << "nothing said";
        const app::Confinement got{r.held, r.landlockAbi};
        EXPECT_TRUE(got.has(app::kNoNewPrivileges));
        if (c.landlockLeft) {
            // Landlock still holds: everything of it, as on this kernel.
            EXPECT_TRUE(got.has(app::kNoFileWrites));
            EXPECT_FALSE(got.has(app::kNoProcesses));
            EXPECT_TRUE(refused(r.steps.at("create a file"))) << describe(r.steps.at("create a file"));
            // TCP is Landlock's from ABI 4; no other family is closed.
            EXPECT_EQ(r.steps.at("a TCP socket"), 0) << describe(r.steps.at("a TCP socket"));
        } else {
            EXPECT_EQ(got.held, unsigned(app::kNoNewPrivileges | app::kNoProcesses));
            EXPECT_EQ(got.landlockAbi, 0);
            EXPECT_EQ(r.steps.at("create a file"), 0) << "as without the restriction";
            EXPECT_TRUE(refused(r.steps.at("a TCP socket"))) << describe(r.steps.at("a TCP socket"));
        }
    }
}
