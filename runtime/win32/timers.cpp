// Timers and the beep, both on the hidden service window, with the
// deferred destruction of unloaded screens' windows.
#include <algorithm>
#include <chrono>

#include "runtime/win32/host_internal.h"

namespace rt::win32 {

namespace {

TickSchedule::Time realNow() { return std::chrono::steady_clock::now().time_since_epoch(); }

// SetTimer re-armed with the next deadline's delay: Windows raises anything
// under 10 ms to 10 ms itself.
void arm(HWND service, UINT_PTR id, const TickSchedule& schedule) {
    SetTimer(service, id, UINT(std::max(1, schedule.delayMs(realNow()))), nullptr);
}

}  // namespace

TickSchedule::Time Win32Host::now() const { return virtualClock_ ? virtualNow_ : realNow(); }

LRESULT CALLBACK Win32Host::serviceProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (g_host && (hwnd == g_host->service_ || g_host->service_ == nullptr))
        return g_host->onService(hwnd, msg, wp, lp);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT Win32Host::onService(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_TIMER:
        if (wp == kBeepTimer) {
            ringNext();
        } else if (!virtualClock_) {
            fire(wp);
        }
        return 0;
    case kReap: reap(); return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void Win32Host::fire(UINT_PTR id) {
    auto it = timers_.find(id);
    if (it == timers_.end() || !it->second.running) return;
    Control& timer = *it->second.control;
    // Re-armed before the tick runs: while its handler waits in a message
    // box, the next tick comes inside the box's loop, and may run this
    // handler again.
    it->second.schedule.advance(now());
    if (!virtualClock_) arm(service_, id, it->second.schedule);
    call([&] { timer.form().runtime().tick(timer); });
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
    Timer& t = timers_.at(id);
    t.schedule.start(now(), std::chrono::milliseconds(timer.Interval()));
    t.running = true;
    t.started = ++starts_;
    if (!virtualClock_) arm(service_, id, t.schedule);
}

void Win32Host::stopTimer(Control& timer) {
    auto it = timerIds_.find(&timer);
    if (it == timerIds_.end()) return;
    timers_.at(it->second).running = false;
    KillTimer(service_, it->second);
}

void Win32Host::useVirtualClock(bool on) {
    virtualClock_ = on;
    virtualNow_ = {};
    const auto at = now();
    for (auto& [id, t] : timers_) {
        KillTimer(service_, id);
        if (!t.running) continue;
        t.schedule.start(at, std::chrono::milliseconds(t.control->Interval()));
        if (!on) arm(service_, id, t.schedule);
    }
    // A spacing under way starts over on the new clock.
    const bool spacing = spacingEnds_.has_value() || KillTimer(service_, kBeepTimer);
    spacingEnds_.reset();
    if (!spacing) return;
    if (on) {
        spacingEnds_ = at + std::chrono::milliseconds(BeepQueue::kSpacingMs);
    } else {
        SetTimer(service_, kBeepTimer, BeepQueue::kSpacingMs, nullptr);
    }
}

void Win32Host::advanceVirtualClock(std::chrono::nanoseconds by) {
    const auto end = virtualNow_ + by;
    for (;;) {
        // The earliest deadline still to come; of two timers at once, the
        // one started first, so that every run ticks in the same order.
        const Timer* next = nullptr;
        UINT_PTR id = 0;
        for (const auto& [i, t] : timers_) {
            if (!t.running || t.schedule.deadline() > end) continue;
            if (next && (t.schedule.deadline() > next->schedule.deadline() ||
                         (t.schedule.deadline() == next->schedule.deadline() && t.started > next->started)))
                continue;
            next = &t;
            id = i;
        }
        if (spacingEnds_ && *spacingEnds_ <= end && (!next || *spacingEnds_ <= next->schedule.deadline())) {
            virtualNow_ = std::max(virtualNow_, *spacingEnds_);
            spacingEnds_.reset();
            ringNext();
            continue;
        }
        if (!next) break;
        virtualNow_ = std::max(virtualNow_, next->schedule.deadline());
        fire(id);
    }
    // A tick that waited in a box may have let the clock be moved further
    // from inside the box's loop: it never goes back.
    virtualNow_ = std::max(virtualNow_, end);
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
        spacingEnds_.reset();
    }
}

void Win32Host::ring() {
    if (bell_) {
        bell_();
    } else {
        MessageBeep(MB_OK);
    }
    // Beeps asked for one after the other are heard one after the other.
    if (virtualClock_) {
        spacingEnds_ = now() + std::chrono::milliseconds(BeepQueue::kSpacingMs);
    } else {
        SetTimer(service_, kBeepTimer, BeepQueue::kSpacingMs, nullptr);
    }
}

}  // namespace rt::win32
