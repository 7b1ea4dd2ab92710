/*
 * Starts child processes, keeps track of them and ends them, and builds a virtual X display out of
 * two such children, Xvfb and openbox. The pid of a started child goes into one process-wide set
 * and leaves it when the child has been reaped, so a pid found there still belongs to us. A
 * display starts its server first, learns through a pipe that it takes connections, then starts
 * the window manager and polls the root window for it. The set has no lock: the process calls must
 * not overlap between threads.
 */
#include "tests/e2e/virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <thread>

namespace vdisplay {

using Clock = std::chrono::steady_clock;

namespace {

// Ordered by pid number, not by start time. The static is built at the first call, so it is there
// whatever starts a child first.
std::set<pid_t>& children() {
    static std::set<pid_t> set;
    return set;
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A child that exits with 3 gives 3; one killed by SIGKILL (9) gives 137.
int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

// Returns as soon as the fork has succeeded. A program that cannot be executed is noticed only
// later, as exit code 127 of the child.
pid_t spawn(const std::vector<std::string>& argv, const SpawnOptions& options) {
    int out[2] = {-1, -1};
    if (options.stdoutPipe && pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    // Everything the child needs, made before the fork: after it, only calls
    // that are safe in a child of a threaded process.
    std::vector<char*> args;
    // The pointers lead into the caller's strings, which the child sees in its own copy of the
    // memory. execvp needs the null pointer to find the end.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    const int err = options.stderrFile.empty()
                        ? -1
                        : open(options.stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        // Nothing we start may outlive us.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before the prctl call took effect, no signal will come any more. The
        // child has another parent by then, and ends itself.
        if (getppid() != parent) _exit(127);
        // Names are taken out before the new values are put in, so a name in both lists ends up
        // with the value from env.
        for (const auto& name : options.unset) unsetenv(name.c_str());
        for (const auto& e : options.env) putenv(const_cast<char*>(e.c_str()));
        // The copies dup2 makes lack the close-on-exec flag: 0, 1 and 2 stay open in the new
        // program while the originals close.
        dup2(null, 0);
        dup2(options.stdoutPipe ? out[1] : null, 1);
        if (!options.keepStderr) dup2(err >= 0 ? err : null, 2);
        if (options.inheritFd >= 0) fcntl(options.inheritFd, F_SETFD, 0);
        execvp(args[0], args.data());
        // Plain exit would run the parent's exit handlers and flush its buffered output a second
        // time.
        _exit(127);
    }
    if (null >= 0) close(null);
    if (err >= 0) close(err);
    if (options.stdoutPipe) {
        // With our write end still open, a reader would never see the end of the child's output.
        // The read end now belongs to the caller.
        close(out[1]);
        *options.stdoutPipe = out[0];
    }
    children().insert(pid);
    return pid;
}

// Asks at least once, so a timeout of zero is a plain check that also reaps. An empty result means
// either still running or not a child to wait for.
std::optional<int> waitExit(pid_t pid, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (true) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            children().erase(pid);
            return exitCode(status);
        }
        if (r < 0) {
            children().erase(pid);
            return std::nullopt;  // not ours, or reaped already
        }
        if (Clock::now() >= end) return std::nullopt;
        sleepMs(20);
    }
}

void stop(pid_t pid) {
    // A reaped pid may belong to another process by now, and kill with -1 would signal every
    // process it can reach; -1 is what an unstarted display holds.
    if (pid <= 0 || !children().count(pid)) return;
    kill(pid, SIGCONT);  // a stopped child would not see the SIGTERM
    kill(pid, SIGTERM);
    if (waitExit(pid, std::chrono::seconds(2))) return;
    kill(pid, SIGKILL);
    // SIGKILL cannot be caught or ignored, so this wait needs no timeout.
    waitpid(pid, nullptr, 0);
    children().erase(pid);
}

// Waits without a time limit. A child killed by a signal gives -1 here, not 128 plus the signal as
// waitExit does.
int run(const std::vector<std::string>& argv, const SpawnOptions& options) {
    const pid_t pid = spawn(argv, options);
    int status = 0;
    const pid_t r = waitpid(pid, &status, 0);
    children().erase(pid);
    if (r != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void stopAll() { stopAllBut({}); }

void stopAllBut(const std::vector<pid_t>& keep) {
    // A copy, because stop erases from the set while the loop runs.
    const std::vector<pid_t> all(children().rbegin(), children().rend());
    for (pid_t pid : all)
        if (std::find(keep.begin(), keep.end(), pid) == keep.end()) stop(pid);
}

// Reads byte by byte, so that nothing after the newline is lost to the next call. On timeout, end
// of file or error the partial line is dropped.
std::optional<std::string> readLine(int fd, int timeoutMs) {
    std::string line;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        // At least 1 ms: a remainder rounded to 0 would spin, and a negative one would make poll
        // wait for ever.
        if (poll(&p, 1, int(std::max<long long>(1, left))) <= 0) continue;
        char ch;
        if (read(fd, &ch, 1) != 1) return std::nullopt;
        if (ch == '\n') return line;
        line += ch;
    }
    return std::nullopt;
}

// ---- the display --------------------------------------------------------------

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool windowManagerUp(Display* d) {
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    // The call also succeeds when the property is missing; only the item count tells whether a
    // window manager has set it.
    const bool ok = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &n,
                                       &after, &data) == Success &&
                    n == 1;
    if (data) XFree(data);
    return ok;
}

}  // namespace

// The destructor does not run for an object whose constructor threw, so the children are ended
// here.
VirtualDisplay::VirtualDisplay(const DisplayOptions& options) {
    try {
        start(options);
    } catch (...) {
        // Nothing left running behind a failed start: a test runner would
        // wait for it.
        stop(wm_);
        stop(xvfb_);
        throw;
    }
}

void VirtualDisplay::start(const DisplayOptions& options) {
    // Many runs share the machine, each on numbers of its own that no lock
    // file or socket claims; a server that takes one meanwhile makes ours
    // exit, and the next number is tried. Xvfb writes its number to the pipe
    // once it takes connections.
    const int base = 100 + int((unsigned(getpid()) * 7u) % 800u);
    // Pid 1234 gives 8638 % 800 = 638, so base is 738: the tries run 738, 739 and on to 899, then
    // wrap to 100.
    for (int i = 0; i < 100 && name_.empty(); ++i) {
        const int number = 100 + (base - 100 + i) % 800;
        const std::string n = std::to_string(number);
        if (exists("/tmp/.X" + n + "-lock") || exists("/tmp/.X11-unix/X" + n)) continue;
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        // -noreset: the server would otherwise reset, and refuse connections
        // meanwhile, each time its last client leaves.
        const std::string screen =
            std::to_string(options.width) + "x" + std::to_string(options.height) + "x" + std::to_string(options.depth);
        std::vector<std::string> argv{"Xvfb",    ":" + n,   "-displayfd", std::to_string(fds[1]),
                                      "-screen", "0",       screen,       "-nolisten",
                                      "tcp",     "-noreset"};
        if (options.maxClients > 0) argv.insert(argv.end(), {"-maxclients", std::to_string(options.maxClients)});
        xvfb_ = spawn(argv, {.inheritFd = fds[1]});
        // Only the server holds the write end now: if it exits early, readLine sees the end of
        // file at once instead of waiting 30 seconds.
        close(fds[1]);
        const std::optional<std::string> ready = readLine(fds[0], 30000);
        close(fds[0]);
        if (!ready || *ready != n) {
            stop(xvfb_);
            xvfb_ = -1;
            continue;
        }
        name_ = ":" + n;
    }
    if (name_.empty()) throw std::runtime_error("no virtual display could be started");
    if (!options.windowManager) return;

    Display* d = XOpenDisplay(name_.c_str());
    if (!d) throw std::runtime_error("cannot open display " + name_);
    // A window manager now and then exits at once when many start on one
    // machine: it is started again then.
    const auto end = Clock::now() + std::chrono::seconds(60);
    for (int starts = 0; starts < 5 && !windowManagerUp(d) && Clock::now() < end; ++starts) {
        // The inner loop also ends when openbox has exited, whatever its code: an optional holding
        // 0 still counts as true.
        wm_ = spawn({"openbox", "--sm-disable"}, {.env = {"DISPLAY=" + name_}});
        while (Clock::now() < end && !windowManagerUp(d) && !waitExit(wm_, std::chrono::milliseconds(0))) sleepMs(50);
        if (!windowManagerUp(d)) {
            stop(wm_);
            wm_ = -1;
        }
    }
    const bool up = windowManagerUp(d);
    XCloseDisplay(d);
    if (!up) throw std::runtime_error("the window manager did not start on " + name_);
}

VirtualDisplay::~VirtualDisplay() {
    stop(wm_);
    stop(xvfb_);
}

// ---- displays that never answer -------------------------------------------------

namespace {

std::string lockPath(int number) { return "/tmp/.X" + std::to_string(number) + "-lock"; }

}  // namespace

// Pid 1234 starts at 600 + 34 = 634 and goes up to 999 without wrapping.
DisplayNumber::DisplayNumber() {
    for (int n = 600 + int(getpid() % 300); n < 1000 && number_ < 0; ++n) {
        if (exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
        const std::string lock = lockPath(n);
        // O_EXCL makes the claim atomic: of two processes trying one number, a single one creates
        // the file.
        const int fd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
        if (fd < 0) continue;
        char text[16];
        const int len = std::snprintf(text, sizeof text, "%10d\n", int(getpid()));
        const bool written = write(fd, text, std::size_t(len)) == len;
        close(fd);
        if (written) {
            number_ = n;
        } else {
            unlink(lock.c_str());
        }
    }
}

DisplayNumber::~DisplayNumber() {
    if (number_ >= 0) unlink(lockPath(number_).c_str());
}

std::string DisplayNumber::name() const {
    const std::string n = std::to_string(number_);
    return ":" + n;
}

std::string DisplayNumber::socketPath() const { return "/tmp/.X11-unix/X" + std::to_string(number_); }

SilentSocket::SilentSocket(const std::string& path) : path_(path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    // bind creates the socket file and fails on a path that exists, so made_ marks the file as
    // ours even if listen fails.
    made_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    // The kernel completes connections into the backlog without an accept, so clients connect and
    // then wait for a reply.
    ok_ = made_ && listen(fd_, 8) == 0;
}

SilentSocket::~SilentSocket() {
    if (fd_ >= 0) close(fd_);
    // Only a socket file we made: a path that was taken is someone else's.
    if (made_) unlink(path_.c_str());
}

}  // namespace vdisplay
