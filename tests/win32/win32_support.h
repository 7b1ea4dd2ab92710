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

// Pumps messages until `cond` holds or the time is up; whether it held.
bool pumpUntil(const std::function<bool()>& cond, std::chrono::milliseconds timeout);
void pumpFor(std::chrono::milliseconds time);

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
