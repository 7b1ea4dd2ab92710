// A small X client of our own for the benchmarks: a virtual display with a
// window manager, child processes on it, and what a user would see of their
// windows (mapped, painted, where, which one is active).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/virtual_display.h"

typedef struct _XDisplay Display;

namespace bench {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC
double msBetween(Clock::time_point a, Clock::time_point b);
void sleepMs(double ms);

// ---- processes and the display ---------------------------------------------

// The tests' own: children ended with us, and Xvfb with openbox on a display
// number that no lock file claims.
using vdisplay::readLine;
using vdisplay::run;
using vdisplay::spawn;
using vdisplay::SpawnOptions;
using vdisplay::stop;
using vdisplay::stopAll;

// The display for a run, named by DISPLAY; the programs on it are ended
// before it.
class Session {
public:
    Session(int width, int height);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    const std::string& name() const { return display_.name(); }

private:
    vdisplay::VirtualDisplay display_;
};

// What the program shows: the decoded picture, RGB rows.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    static Picture readPpm(const std::string& path);
};

struct StartUp {
    double mappedMs = 0;   // exec to the window mapped
    double paintedMs = 0;  // exec to its pixels showing the picture
    unsigned long window = 0;
    long owner = 0;  // the process of the window (_NET_WM_PID)
};

class X {
public:
    explicit X(const std::string& display);
    ~X();
    X(const X&) = delete;
    X& operator=(const X&) = delete;

    // Starts a program with `launch` (which returns its pid) and waits for
    // its new top-level window of this size to be mapped, then polls the
    // window's pixels until its top `rows` show `picture`. The window is the
    // launched process's own, or with `ownerCommand` that of any process
    // whose command line holds it (Wine runs a program in a process that
    // its launcher starts).
    std::optional<StartUp> startUp(const std::function<pid_t()>& launch, pid_t& pid, const Picture& picture, int width,
                                   int height, int rows, int timeoutMs, const std::string& ownerCommand = "");

    // Managed top-level windows of a process with this title and client size.
    std::vector<unsigned long> windows(pid_t pid, const std::string& title, int width, int height);
    std::optional<unsigned long> waitWindow(pid_t pid, const std::string& title, int width, int height, int timeoutMs,
                                            unsigned long except = 0);
    bool waitGone(unsigned long window, int timeoutMs);
    bool waitActive(unsigned long window, int timeoutMs);
    // Waits until a rectangle of the window holds a pixel darker than
    // `level` in every channel (a picture drawn there).
    bool waitDark(unsigned long window, int x, int y, int width, int height, int level, int timeoutMs);
    // The client area's top-left corner in root coordinates (as xwininfo's
    // "Absolute upper-left" gives it).
    std::pair<int, int> origin(unsigned long window);

private:
    bool viewable(unsigned long window);
    bool shows(unsigned long window, const Picture& picture, int width, int rows);
    std::string title(unsigned long window);
    long cardinal(unsigned long window, unsigned long atom);

    Display* dpy_ = nullptr;
    unsigned long root_ = 0;
    unsigned long clientList_ = 0, wmPid_ = 0, wmName_ = 0, utf8_ = 0, active_ = 0;
};

}  // namespace bench
