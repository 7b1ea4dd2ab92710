// Timers and the beep, both on the hidden service window, with the
// deferred destruction of unloaded screens' windows.
#include <algorithm>

#include "runtime/win32/host_internal.h"

namespace rt::win32 {

LRESULT CALLBACK Win32Host::serviceProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (g_host && (hwnd == g_host->service_ || g_host->service_ == nullptr)) return g_host->onService(hwnd, msg, wp, lp);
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
        Control& timer = *it->second;
        // SetTimer keeps its period while this handler waits in a message
        // box: the next tick comes inside the box's loop, and may run this
        // handler again.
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
        timers_[id] = &timer;
    } else {
        id = it->second;
    }
    // Windows raises anything under 10 ms to 10 ms itself.
    SetTimer(service_, id, UINT(std::max(1, timer.Interval())), nullptr);
}

void Win32Host::stopTimer(Control& timer) {
    auto it = timerIds_.find(&timer);
    if (it != timerIds_.end()) KillTimer(service_, it->second);
}

void Win32Host::beep() {
    ++beepsRequested_;
    ++beepsQueued_;
    if (!ringing_) ringNext();
}

void Win32Host::ringNext() {
    if (beepsQueued_ == 0) {
        KillTimer(service_, kBeepTimer);
        ringing_ = false;
        return;
    }
    --beepsQueued_;
    if (bell_) {
        bell_();
    } else {
        MessageBeep(MB_OK);
    }
    // Beeps asked for one after the other are heard one after the other.
    ringing_ = true;
    SetTimer(service_, kBeepTimer, kBeepSpacingMs, nullptr);
}

}  // namespace rt::win32
