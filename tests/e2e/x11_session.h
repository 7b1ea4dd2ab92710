// A real X display for end-to-end tests: Xvfb with a window manager, the
// program started as a user would, driven by a real pointer (xdotool).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/designs.h"  // Rect, px: places in twips, as the design tables give them
#include "tests/e2e/virtual_display.h"

namespace e2e {

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Geometry&, const Geometry&) = default;
};

inline void PrintTo(const Geometry& g, std::ostream* os) {
    *os << g.width << "x" << g.height << "+" << g.x << "+" << g.y;
}

// The display every test session gets.
inline constexpr int kScreenWidth = 1024, kScreenHeight = 768;
// Where a window of this client size lies when it is centred on that display.
inline Geometry centred(int width, int height) {
    return {(kScreenWidth - width) / 2, (kScreenHeight - height) / 2, width, height};
}

// One generous limit for a whole test, which all its waits share: on a
// loaded machine every step is slower, not one of them, and each wait ends
// as soon as what it waits for (a window mapped, a property set, a box
// shown) has happened. The runner's own time-out lies beyond it.
inline constexpr std::chrono::seconds kTestLimit{240};
// Starts the running test's limit (e2e_main's listener, at each test).
void startTestLimit();
// What is left of it.
std::chrono::milliseconds left();

// Runs a command with DISPLAY set; returns its standard output (trimmed) and
// exit status.
struct Result {
    int status = -1;
    std::string out;
};
Result sh(const std::string& command);

class Session {
public:
    // Starts Xvfb on a free display, then openbox; DISPLAY names it.
    Session(int width = kScreenWidth, int height = kScreenHeight);
    ~Session();
    const std::string& display() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::unique_ptr<vdisplay::VirtualDisplay> display_;
    int width_, height_;
};

// The program under test, as a child process.
class Program {
public:
    explicit Program(const std::string& exe);
    ~Program();
    // Waits for the process to end; its exit code, or nullopt on time-out.
    std::optional<int> waitExit(std::chrono::milliseconds timeout);
    bool running();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// What a process that should have ended is doing, for a failure's message:
// its state and its threads' wait channels from /proc, the visible windows
// of the display with their names, and the active one.
std::string stillRunning(pid_t pid);

// A visible top-level window with exactly this name, waiting for it.
std::optional<unsigned long> findWindow(const std::string& name, std::chrono::milliseconds timeout);
std::vector<unsigned long> visibleWindows(const std::string& name);
// Several screens share a caption: these also match the client size.
std::vector<unsigned long> visibleWindows(const std::string& name, int width, int height);
std::optional<unsigned long> findWindow(const std::string& name, int width, int height,
                                        std::chrono::milliseconds timeout);
Geometry geometry(unsigned long window);  // client area, root coordinates
std::string property(unsigned long window, const std::string& name);
// Pointer to a point of a window's client area, then a left click.
void moveTo(unsigned long window, int x, int y);
void click();
// The pointer to the centre of a control of a window, then a click.
void moveInto(unsigned long window, Rect control);
void clickIn(unsigned long window, Rect control);
// The window that the window manager has made active (_NET_ACTIVE_WINDOW),
// 0 for none; and a wait for a window to become it. Keys go to the active
// window.
unsigned long activeWindow();
bool becomesActive(unsigned long window, std::chrono::milliseconds timeout);
// Waits until the window shows a picture (not one colour) that two captures
// in a row agree on: the program has drawn it.
bool painted(unsigned long window, std::chrono::milliseconds timeout);
// The changes of some properties of a window as they come (xprop -spy): the
// window manager's answers to requests about the window.
class PropertyWatch {
public:
    PropertyWatch(unsigned long window, const std::vector<std::string>& properties);
    ~PropertyWatch();
    PropertyWatch(const PropertyWatch&) = delete;
    PropertyWatch& operator=(const PropertyWatch&) = delete;
    // Sets a property of the test's own on the window and waits until the
    // watch has seen it: every change made before it lies behind.
    bool catchUp(std::chrono::milliseconds timeout);
    // Waits for a change of one of the properties since the last catchUp.
    bool changed(std::chrono::milliseconds timeout);

private:
    std::optional<std::string> next(std::chrono::milliseconds timeout);
    unsigned long window_;
    std::vector<std::string> properties_;
    pid_t pid_ = -1;
    int out_ = -1;
    int marks_ = 0;
};
// Waits until no visible window (of that size) has the name.
bool gone(const std::string& name, std::chrono::milliseconds timeout);
bool gone(const std::string& name, int width, int height, std::chrono::milliseconds timeout);
void key(const std::string& keysym);
// Waits until `cond` holds; false on time-out.
template <class F>
bool waitFor(F cond, std::chrono::milliseconds timeout);
// A point of the display, in root coordinates.
struct Point {
    int x = 0, y = 0;
};
// The pointer to a point of the display, then a left click.
void clickAt(Point p);
// The centre of the close button that openbox draws in a window's title bar:
// from the frame's _NET_FRAME_EXTENTS and the button layout and padding of
// openbox's theme. nullopt (with the reason in `why`) when the session's
// configuration does not put the close button last on the right.
std::optional<Point> closeButton(unsigned long window, std::string* why = nullptr);
// Whether the window asks the window manager for a close command
// (_MOTIF_WM_HINTS), as a screen with a close box does.
bool offersClose(unsigned long window);
// Saves a screenshot of the whole display.
void screenshot(const std::string& path);

// What of the program's restriction (app/confine.h) the kernel does not
// show in /proc/PID/status: NoNewPrivs 1, Seccomp 2 and a filter more than
// this test process has (a container may hold both to one of its own). Empty
// when all holds.
std::string unconfined(pid_t pid);

}  // namespace e2e

#include <thread>

template <class F>
bool e2e::waitFor(F cond, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return cond();
}
