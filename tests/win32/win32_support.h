// Helpers for the Win32 host's tests: one host for the whole test program,
// a message pump that waits for a condition, and a script of steps that runs
// from a timer of its own, so that it also runs inside the nested loops of
// open message boxes.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "runtime/win32/win32_host.h"

namespace w32test {

rt::win32::Win32Host& host();

// One generous limit for a whole test, which all its waits share: on a
// loaded machine every step is slower, not one of them, and each wait ends
// as soon as what it waits for has come. Started at each test (win32_main's
// listener).
inline constexpr std::chrono::seconds kTestLimit{180};
std::chrono::milliseconds left();

// Pumps messages until `cond` holds or the time is up; whether it held.
bool pumpUntil(const std::function<bool()>& cond, std::chrono::milliseconds timeout);
bool pumpUntil(const std::function<bool()>& cond);  // within the test's limit
// Pumps until the input sent so far has been taken, nothing is posted or
// sent to this thread any more and no window waits to be painted: whatever
// the input set off has run. Within the test's limit, or a limit of its own
// for a run longer than a test's limit (the random-event checker's).
bool settle();
bool settle(std::chrono::milliseconds timeout);
// Whether the window manager's answer to a window shown or moved has come:
// Wine learns from it where the window is, and a late answer to an earlier
// request can move the window meanwhile. Asked once a turn of the loop, it
// holds once the window's client area has this size (any, with 0) and lies
// where it lay when last asked.
class Placement {
public:
    bool settled(HWND w, int width = 0, int height = 0);

private:
    HWND window_ = nullptr;
    RECT rect_{};
};
// Waits for that; false if it takes the test's limit.
bool placed(HWND w, int width = 0, int height = 0);
// Runs fn from the message loop, whichever one runs (a box's too).
void post(std::function<void()> fn);
// The virtual clock of the host on for as long as it lives; moveTo moves it
// on to a time from when it was turned on, from a call of its own in the
// loop, as a platform timer would fire: a tick that opens a box waits in
// it, and the next moveTo from inside that box's loop drives on.
class VirtualClock {
public:
    VirtualClock();
    ~VirtualClock();
    // Whether the clock stands at `at` already; if not, a call in the loop
    // moves it there.
    bool moveTo(std::chrono::milliseconds at);
    std::chrono::milliseconds now() const { return now_; }

private:
    void drive();
    std::chrono::milliseconds now_{0}, target_{0};
    bool driving_ = false;
};

// Steps, each run once its condition holds, in order; polled every 10 ms
// from a thread timer, whatever loop is running.
class Script {
public:
    struct Step {
        std::function<bool()> when;
        std::function<void()> then;
    };
    explicit Script(std::vector<Step> steps);
    ~Script();
    bool done() const { return next_ >= steps_.size(); }
    std::size_t reached() const { return next_; }

private:
    static void CALLBACK poll(HWND, UINT, UINT_PTR, DWORD);
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    UINT_PTR timer_ = 0;
    bool running_ = false;
};

// A window's client area in screen pixels.
RECT clientOnScreen(HWND w);
// Real input: the pointer to a point of a window's client area; a key.
void pointerTo(HWND w, int x, int y);
void pressKey(WORD vk, bool shift = false);
// A key down alone (held: a second one is the platform's repeat), or up.
void keyEvent(WORD vk, bool up);

}  // namespace w32test
