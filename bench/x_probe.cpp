#include "bench/x_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <stdexcept>
#include <thread>

namespace bench {

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void sleepMs(double ms) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms)); }

// ---- processes ----------------------------------------------------------------

namespace {

std::set<pid_t>& children() {
    static std::set<pid_t> set;
    return set;
}

}  // namespace

pid_t spawn(const std::vector<std::string>& argv, const SpawnOptions& options) {
    int out[2] = {-1, -1};
    if (options.stdoutPipe && pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        // Nothing we start may outlive us.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        for (const auto& e : options.env) putenv(const_cast<char*>(e.c_str()));
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(options.stdoutPipe ? out[1] : null, 1);
        const int err = options.stderrFile.empty()
                            ? null
                            : open(options.stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(err < 0 ? null : err, 2);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    if (options.stdoutPipe) {
        close(out[1]);
        *options.stdoutPipe = out[0];
    }
    children().insert(pid);
    return pid;
}

void stop(pid_t pid) {
    if (pid <= 0 || !children().count(pid)) return;
    children().erase(pid);
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        sleepMs(20);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int run(const std::vector<std::string>& argv, const SpawnOptions& options) {
    const pid_t pid = spawn(argv, options);
    int status = 0;
    const pid_t r = waitpid(pid, &status, 0);
    children().erase(pid);
    if (r != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void stopAll() {
    // Newest first: the programs before their display.
    const std::vector<pid_t> all(children().rbegin(), children().rend());
    for (pid_t pid : all) stop(pid);
}

std::optional<std::string> readLine(int fd, int timeoutMs) {
    std::string line;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        const int left = int(std::max<double>(1, msBetween(Clock::now(), end)));
        if (poll(&p, 1, left) <= 0) continue;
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

// The pid in a display's lock file.
long lockOwner(int number) {
    std::ifstream in("/tmp/.X" + std::to_string(number) + "-lock");
    long pid = -1;
    in >> pid;
    return pid;
}

bool alive(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

Session::Session(int width, int height) {
    // The first number that no lock file or socket claims; if another
    // server takes it meanwhile, ours exits and the next one is tried.
    for (int number = 20; number < 1000 && name_.empty(); ++number) {
        if (exists("/tmp/.X" + std::to_string(number) + "-lock") || exists("/tmp/.X11-unix/X" + std::to_string(number)))
            continue;
        const std::string name = ":" + std::to_string(number);
        // -noreset: the server would otherwise reset, and refuse
        // connections meanwhile, each time its last client leaves.
        xvfb_ = spawn({"Xvfb", name, "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24",
                       "-nolisten", "tcp", "-noreset"});
        bool up = false;
        for (int i = 0; i < 200 && alive(xvfb_); ++i) {
            if (lockOwner(number) == xvfb_) {
                if (Display* d = XOpenDisplay(name.c_str())) {
                    XCloseDisplay(d);
                    up = true;
                    break;
                }
            }
            sleepMs(50);
        }
        if (up) {
            name_ = name;
        } else {
            stop(xvfb_);
            xvfb_ = -1;
        }
    }
    if (name_.empty()) throw std::runtime_error("no virtual display could be started");
    setenv("DISPLAY", name_.c_str(), 1);

    Display* d = XOpenDisplay(name_.c_str());
    if (!d) {
        stop(xvfb_);
        throw std::runtime_error("cannot open display " + name_);
    }
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    auto wmUp = [&] {
        Atom type;
        int format;
        unsigned long n, after;
        unsigned char* data = nullptr;
        const bool ok = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &n,
                                           &after, &data) == Success &&
                        n == 1;
        if (data) XFree(data);
        return ok;
    };
    // A window manager now and then exits at once when many start on one
    // machine: it is started again then.
    for (int start = 0; start < 5 && !wmUp(); ++start) {
        wm_ = spawn({"openbox", "--sm-disable"});
        for (int i = 0; i < 200 && alive(wm_) && !wmUp(); ++i) sleepMs(50);
        if (!wmUp()) {
            stop(wm_);
            wm_ = -1;
        }
    }
    const bool up = wmUp();
    XCloseDisplay(d);
    if (!up) {
        stop(xvfb_);
        throw std::runtime_error("the window manager did not start");
    }
}

Session::~Session() {
    // The programs first: none may see its display go.
    const std::vector<pid_t> others(children().rbegin(), children().rend());
    for (pid_t pid : others)
        if (pid != wm_ && pid != xvfb_) stop(pid);
    stop(wm_);
    stop(xvfb_);
}

Picture Picture::readPpm(const std::string& path) {
    Picture p;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> p.width >> p.height >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255 || p.width <= 0 || p.height <= 0) throw std::runtime_error("bad picture " + path);
    p.rgb.resize(std::size_t(p.width) * std::size_t(p.height) * 3);
    in.read(reinterpret_cast<char*>(p.rgb.data()), std::streamsize(p.rgb.size()));
    if (!in) throw std::runtime_error("short picture " + path);
    return p;
}

// ---- windows ------------------------------------------------------------------

X::X(const std::string& display) {
    dpy_ = XOpenDisplay(display.c_str());
    if (!dpy_) throw std::runtime_error("cannot open display " + display);
    // Our connection stays ours: no child inherits it.
    fcntl(ConnectionNumber(dpy_), F_SETFD, FD_CLOEXEC);
    XSetErrorHandler(ignoreErrors);  // windows come and go under our feet
    root_ = DefaultRootWindow(dpy_);
    clientList_ = XInternAtom(dpy_, "_NET_CLIENT_LIST", False);
    wmPid_ = XInternAtom(dpy_, "_NET_WM_PID", False);
    wmName_ = XInternAtom(dpy_, "_NET_WM_NAME", False);
    utf8_ = XInternAtom(dpy_, "UTF8_STRING", False);
    active_ = XInternAtom(dpy_, "_NET_ACTIVE_WINDOW", False);
}

X::~X() { XCloseDisplay(dpy_); }

long X::cardinal(unsigned long window, unsigned long atom) {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    long value = -1;
    if (XGetWindowProperty(dpy_, window, atom, 0, 1, False, AnyPropertyType, &type, &format, &n, &after, &data) ==
            Success &&
        n == 1 && format == 32)
        value = long(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return value;
}

std::string X::title(unsigned long window) {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(dpy_, window, wmName_, 0, 1024, False, utf8_, &type, &format, &n, &after, &data) ==
            Success &&
        data && format == 8)
        out.assign(reinterpret_cast<char*>(data), n);
    if (data) XFree(data);
    return out;
}

bool X::viewable(unsigned long window) {
    XWindowAttributes a;
    return XGetWindowAttributes(dpy_, window, &a) && a.map_state == IsViewable;
}

std::pair<int, int> X::origin(unsigned long window) {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(dpy_, window, root_, 0, 0, &x, &y, &child);
    return {x, y};
}

std::vector<unsigned long> X::windows(pid_t pid, const std::string& name, int width, int height) {
    std::vector<unsigned long> out;
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy_, root_, clientList_, 0, 4096, False, XA_WINDOW, &type, &format, &n, &after, &data) !=
        Success)
        return out;
    const auto* list = reinterpret_cast<unsigned long*>(data);
    for (unsigned long i = 0; i < n; ++i) {
        const Window w = list[i];
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy_, w, &a) || a.map_state != IsViewable) continue;
        if (a.width != width || a.height != height) continue;
        if (cardinal(w, wmPid_) != pid || title(w) != name) continue;
        out.push_back(w);
    }
    if (data) XFree(data);
    return out;
}

std::optional<unsigned long> X::waitWindow(pid_t pid, const std::string& name, int width, int height, int timeoutMs,
                                           unsigned long except) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        for (unsigned long w : windows(pid, name, width, height))
            if (w != except) return w;
        sleepMs(2);
    } while (Clock::now() < end);
    return std::nullopt;
}

bool X::waitGone(unsigned long window, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        if (!viewable(window)) return true;
        sleepMs(2);
    } while (Clock::now() < end);
    return false;
}

bool X::waitActive(unsigned long window, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        Atom type;
        int format;
        unsigned long n, after;
        unsigned char* data = nullptr;
        bool is = false;
        if (XGetWindowProperty(dpy_, root_, active_, 0, 1, False, XA_WINDOW, &type, &format, &n, &after, &data) ==
                Success &&
            n == 1)
            is = *reinterpret_cast<unsigned long*>(data) == window;
        if (data) XFree(data);
        if (is) return true;
        sleepMs(2);
    } while (Clock::now() < end);
    return false;
}

bool X::waitDark(unsigned long window, int x, int y, int width, int height, int level, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        if (XImage* image = XGetImage(dpy_, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap)) {
            bool dark = false;
            for (int j = 0; j < height && !dark; ++j)
                for (int i = 0; i < width && !dark; ++i) {
                    const unsigned long px = XGetPixel(image, i, j);
                    dark = int((px >> 16) & 0xff) < level && int((px >> 8) & 0xff) < level && int(px & 0xff) < level;
                }
            XDestroyImage(image);
            if (dark) return true;
        }
        sleepMs(2);
    } while (Clock::now() < end);
    return false;
}

bool X::shows(unsigned long window, const Picture& picture, int width, int rows) {
    XImage* image = XGetImage(dpy_, window, 0, 0, unsigned(width), unsigned(rows), AllPlanes, ZPixmap);
    if (!image) return false;  // not viewable yet
    // A grid of samples, each channel close to the decoded picture.
    int samples = 0, close = 0;
    for (int y = 3; y < rows && y < picture.height; y += 7) {
        for (int x = 3; x < width && x < picture.width; x += 7) {
            const unsigned long px = XGetPixel(image, x, y);
            const unsigned char* want = &picture.rgb[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 3];
            const int r = int((px >> 16) & 0xff), g = int((px >> 8) & 0xff), b = int(px & 0xff);
            ++samples;
            if (std::abs(r - want[0]) <= 12 && std::abs(g - want[1]) <= 12 && std::abs(b - want[2]) <= 12) ++close;
        }
    }
    XDestroyImage(image);
    return samples > 0 && close * 100 >= samples * 98;
}

namespace {
bool commandHolds(long pid, const std::string& text) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.find(text) != std::string::npos;
}
}  // namespace

std::optional<StartUp> X::startUp(const std::function<pid_t()>& launch, pid_t& pid, const Picture& picture, int width,
                                  int height, int rows, int timeoutMs, const std::string& ownerCommand) {
    XSelectInput(dpy_, root_, SubstructureNotifyMask);
    XSync(dpy_, True);  // forget what happened before

    const auto t0 = Clock::now();
    pid = launch();
    const auto end = t0 + std::chrono::milliseconds(timeoutMs);

    std::set<Window> created;
    Window window = 0;
    std::optional<StartUp> result;
    // A top-level window that is now mapped and is the program's.
    auto isOurs = [&](Window w) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy_, w, &a) || a.map_state == IsUnmapped) return false;
        if (a.width != width || a.height != height) return false;
        const long owner = cardinal(w, wmPid_);
        return ownerCommand.empty() ? owner == pid : owner > 0 && commandHolds(owner, ownerCommand);
    };
    double mapped = 0;
    while (Clock::now() < end && !result) {
        if (!window) {
            while (!window && XPending(dpy_)) {
                XEvent e;
                XNextEvent(dpy_, &e);
                if (e.type == CreateNotify && e.xcreatewindow.parent == root_) {
                    const Window w = e.xcreatewindow.window;
                    created.insert(w);
                    // Its own map event, wherever the window manager puts
                    // it; it may have been mapped before we asked.
                    XSelectInput(dpy_, w, StructureNotifyMask);
                    if (isOurs(w)) window = w;
                } else if (e.type == MapNotify && created.count(e.xmap.window) && isOurs(e.xmap.window)) {
                    window = e.xmap.window;
                }
            }
            if (window) {
                mapped = msBetween(t0, Clock::now());
            } else {
                pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
                poll(&p, 1, 1);
            }
            continue;
        }
        if (shows(window, picture, width, rows)) {
            result = StartUp{mapped, msBetween(t0, Clock::now()), window, cardinal(window, wmPid_)};
        } else {
            sleepMs(1);
        }
    }
    for (Window w : created) XSelectInput(dpy_, w, NoEventMask);
    XSelectInput(dpy_, root_, NoEventMask);
    XSync(dpy_, True);
    return result;
}

}  // namespace bench
