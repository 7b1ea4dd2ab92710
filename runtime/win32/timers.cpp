// Timers and the beep, both on the hidden service window, with the
// deferred destruction of unloaded screens' windows.
#include <algorithm>
#include <chrono>

#include "runtime/win32/host_internal.h"

namespace rt::win32 {

namespace {

TickSchedule::Time now() { return std::chrono::steady_clock::now().time_since_epoch(); }

// SetTimer re-armed with the next deadline's delay: Windows raises anything
// under 10 ms to 10 ms itself.
void arm(HWND service, UINT_PTR id, const TickSchedule& schedule) {
    SetTimer(service, id, UINT(std::max(1, schedule.delayMs(now()))), nullptr);
}

}  // namespace

LRESULT CALLBACK Win32Host::serviceProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (g_host && (hwnd == g_host->service_ || g_host->service_ == nullptr))
        return g_host->onService(hwnd, msg, wp, lp);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT Win32Host::onService(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_TIMER: {
        if (wp == kBeepTimer) {
            ringNext();
            return 0;
        }
        auto it = timers_.find(wp);
        if (it == timers_.end()) return 0;
        Control& timer = *it->second.control;
        // Re-armed before the tick runs: while its handler waits in a
        // message box, the next tick comes inside the box's loop, and may
        // run this handler again.
        it->second.schedule.advance(now());
        arm(service_, wp, it->second.schedule);
        call([&] { timer.form().runtime().tick(timer); });
        return 0;
    }
    case kReap: reap(); return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void Win32Host::startTimer(Control& timer) {
    auto it = timerIds_.find(&timer);
    UINT_PTR id = 0;
    if (it == timerIds_.end()) {
        id = nextTimer_++;
        timerIds_[&timer] = id;
        timers_.emplace(id, Timer{&timer, {}});
    } else {
        id = it->second;
    }
    TickSchedule& schedule = timers_.at(id).schedule;
    schedule.start(now(), std::chrono::milliseconds(timer.Interval()));
    arm(service_, id, schedule);
}

void Win32Host::stopTimer(Control& timer) {
    auto it = timerIds_.find(&timer);
    if (it != timerIds_.end()) KillTimer(service_, it->second);
}

void Win32Host::beep() {
    ++beepsRequested_;
    if (beeps_.ring()) ring();
}

void Win32Host::ringNext() {
    if (beeps_.spacingOver()) {
        ring();
    } else {
        KillTimer(service_, kBeepTimer);
    }
}

void Win32Host::ring() {
    if (bell_) {
        bell_();
    } else {
        MessageBeep(MB_OK);
    }
    // Beeps asked for one after the other are heard one after the other.
    SetTimer(service_, kBeepTimer, BeepQueue::kSpacingMs, nullptr);
}

}  // namespace rt::win32
