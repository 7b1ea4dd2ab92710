/*
 * Measures what a user would see of a program on an X display, by asking the server and reading
 * pixels. startUp() follows one launch until the new window shows a given picture: X events drive
 * it until the window is mapped, polling after that. The other waits look, sleep 2 ms and look
 * again until a deadline, and report a timeout as false or an empty optional rather than an
 * exception. All the window queries share one connection and the atoms interned when it is opened,
 * and they expect that a window may vanish between two calls.
 */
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

// ---- the display --------------------------------------------------------------

namespace {
// Xlib's default handler ends the process on a protocol error such as BadWindow. With this one the
// failed call returns zero or null instead, which is how a vanished window shows up below. Xlib
// keeps one handler for the whole process, not one for each connection.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace

// Children take DISPLAY from this process's environment, so the session has to exist before they
// are started.
Session::Session(int width, int height) : display_({.width = width, .height = height}) {
    setenv("DISPLAY", display_.name().c_str(), 1);
}

// display_ is a member and so is destroyed only after this body, which gives the order needed.
Session::~Session() {
    // The programs first: none may see its display go.
    vdisplay::stopAllBut({display_.server(), display_.windowManager()});
}

Picture Picture::readPpm(const std::string& path) {
    Picture p;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> p.width >> p.height >> maxval;
    // Exactly one whitespace byte parts the header from the pixels. Skipping more could eat a
    // first pixel whose value happens to be that of a space or a newline.
    in.get();
    if (magic != "P6" || maxval != 255 || p.width <= 0 || p.height <= 0)
        throw std::runtime_error("bad picture " + path);
    // Three bytes a pixel without row padding: 452 x 338 takes 458328 bytes. shows() indexes by
    // this layout.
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

// Reads one 32-bit value of any type; -1 stands for a missing property, a vanished window or
// another format.
long X::cardinal(unsigned long window, unsigned long atom) {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    long value = -1;
    // Xlib hands out format 32 items as unsigned longs, even where a long has 64 bits, hence the
    // cast.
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
    // The length counts 32-bit units, so up to 4096 bytes are read. A title stored under a type
    // other than UTF8_STRING comes back empty.
    if (XGetWindowProperty(dpy_, window, wmName_, 0, 1024, False, utf8_, &type, &format, &n, &after, &data) ==
            Success &&
        data && format == 8)
        out.assign(reinterpret_cast<char*>(data), n);
    if (data) XFree(data);
    return out;
}

// False for a destroyed window too, since its attributes can't be read; waitGone() relies on that.
bool X::viewable(unsigned long window) {
    XWindowAttributes a;
    return XGetWindowAttributes(dpy_, window, &a) && a.map_state == IsViewable;
}

// The server does the sum, so the window manager's frame around the client needs no handling here.
std::pair<int, int> X::origin(unsigned long window) {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(dpy_, window, root_, 0, 0, &x, &y, &child);
    return {x, y};
}

// The window manager's list names the client windows and not its frames, so the sizes compared are
// those the program asked for. The result keeps the list's order and is empty when the list can't
// be read.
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
        // A listed window may be gone or hidden by now. The tests on attributes come first, as the
        // owner and the title cost a request each.
        if (!XGetWindowAttributes(dpy_, w, &a) || a.map_state != IsViewable) continue;
        if (a.width != width || a.height != height) continue;
        if (cardinal(w, wmPid_) != pid || title(w) != name) continue;
        out.push_back(w);
    }
    if (data) XFree(data);
    return out;
}

// `except` passes over a window the caller already knows, so that a second one of the same title
// and size can be awaited.
std::optional<unsigned long> X::waitWindow(pid_t pid, const std::string& name, int width, int height, int timeoutMs,
                                           unsigned long except) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The test comes after the body, so even a timeout of 0 looks once.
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

// The active window is what the window manager writes on the root, not the X input focus itself.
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

// The rectangle is in the window's coordinates. A failed XGetImage, as for a window not yet
// viewable, counts as not dark and is tried again.
bool X::waitDark(unsigned long window, int x, int y, int width, int height, int level, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        if (XImage* image = XGetImage(dpy_, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap)) {
            bool dark = false;
            for (int j = 0; j < height && !dark; ++j)
                for (int i = 0; i < width && !dark; ++i) {
                    // Pixels are read as 0xRRGGBB. With level 64, 0x102030 (16, 32, 48) is dark;
                    // with level 48 it is not, as its blue is not below 48.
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
    // The steps of 7 keep a look cheap enough to repeat. For 452 x 338 they give 65 columns and 48
    // rows, 3120 samples.
    for (int y = 3; y < rows && y < picture.height; y += 7) {
        for (int x = 3; x < width && x < picture.width; x += 7) {
            const unsigned long px = XGetPixel(image, x, y);
            const unsigned char* want =
                &picture.rgb[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 3];
            const int r = int((px >> 16) & 0xff), g = int((px >> 8) & 0xff), b = int(px & 0xff);
            ++samples;
            if (std::abs(r - want[0]) <= 12 && std::abs(g - want[1]) <= 12 && std::abs(b - want[2]) <= 12) ++close;
        }
    }
    XDestroyImage(image);
    // Two in a hundred may differ, for parts drawn over the picture: of 3120 samples 3058 must be
    // close. No samples at all is no match.
    return samples > 0 && close * 100 >= samples * 98;
}

namespace {
// The arguments in cmdline are parted by NUL bytes, so the text must lie within one argument. A
// process that has ended reads as empty and doesn't match.
bool commandHolds(long pid, const std::string& text) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.find(text) != std::string::npos;
}
}  // namespace

// `pid` is set as soon as launch() returns, so the caller has it to stop the program even when the
// result is empty after a timeout.
std::optional<StartUp> X::startUp(const std::function<pid_t()>& launch, pid_t& pid, const Picture& picture, int width,
                                  int height, int rows, int timeoutMs, const std::string& ownerCommand) {
    // Asked for before the launch, or the creation of a quick program's window could be missed.
    XSelectInput(dpy_, root_, SubstructureNotifyMask);
    XSync(dpy_, True);  // forget what happened before

    // Taken before launch(), so both times include the cost of starting the process.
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
        // The size alone could fit another program's window. An owner of -1, for a window without
        // the property, is refused in both cases.
        const long owner = cardinal(w, wmPid_);
        return ownerCommand.empty() ? owner == pid : owner > 0 && commandHolds(owner, ownerCommand);
    };
    double mapped = 0;
    while (Clock::now() < end && !result) {
        if (!window) {
            // Xlib may already hold events in its own queue, where poll() on the socket would not
            // see them, so the queue is emptied before waiting.
            while (!window && XPending(dpy_)) {
                XEvent e;
                XNextEvent(dpy_, &e);
                if (e.type == CreateNotify && e.xcreatewindow.parent == root_) {
                    const Window w = e.xcreatewindow.window;
                    // Remembered so that a later map event can be matched, and so that the
                    // selection on each window can be undone at the end.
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
                // Wakes on the next event, but after 1 ms at the latest, so that the deadline is
                // still checked on a silent connection.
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
    // The connection is used again after this: without these steps, late events of this launch
    // would stay queued. Windows already destroyed only raise errors that are ignored.
    for (Window w : created) XSelectInput(dpy_, w, NoEventMask);
    XSelectInput(dpy_, root_, NoEventMask);
    XSync(dpy_, True);
    return result;
}

}  // namespace bench
