// Timers and the beep, both on the hidden service window, with the
// deferred destruction of unloaded screens' windows.
#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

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
    arm(service_, id, it->second.schedule);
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
    t.running = true;
    t.started = ++starts_;
    if (virtualClock_) {
        virtualTimers_.start(timer, virtualNow_, std::chrono::milliseconds(timer.Interval()));
        return;
    }
    t.schedule.start(now(), std::chrono::milliseconds(timer.Interval()));
    arm(service_, id, t.schedule);
}

void Win32Host::stopTimer(Control& timer) {
    auto it = timerIds_.find(&timer);
    if (it == timerIds_.end()) return;
    timers_.at(it->second).running = false;
    KillTimer(service_, it->second);
    virtualTimers_.stop(timer);
}

void Win32Host::useVirtualClock(bool on) {
    virtualClock_ = on;
    virtualNow_ = {};
    // Those running start again on the new clock, in the order they were
    // started.
    std::vector<std::pair<unsigned long long, UINT_PTR>> running;
    for (auto& [id, t] : timers_) {
        KillTimer(service_, id);
        if (t.running) running.emplace_back(t.started, id);
        virtualTimers_.stop(*t.control);
    }
    std::sort(running.begin(), running.end());
    for (const auto& [started, id] : running) {
        Timer& t = timers_.at(id);
        const auto interval = std::chrono::milliseconds(t.control->Interval());
        if (on) {
            virtualTimers_.start(*t.control, virtualNow_, interval);
        } else {
            t.schedule.start(now(), interval);
            arm(service_, id, t.schedule);
        }
    }
    // A spacing under way starts over on the new clock.
    const bool spacing = spacingEnds_.has_value() || KillTimer(service_, kBeepTimer);
    spacingEnds_.reset();
    if (!spacing) return;
    if (on) {
        spacingEnds_ = virtualNow_ + std::chrono::milliseconds(BeepQueue::kSpacingMs);
    } else {
        SetTimer(service_, kBeepTimer, BeepQueue::kSpacingMs, nullptr);
    }
}

void Win32Host::advanceVirtualClock(std::chrono::nanoseconds by) {
    const auto end = virtualNow_ + by;
    for (;;) {
        const bool tick = !virtualTimers_.empty() && virtualTimers_.nextDeadline() <= end;
        // The beeps' spacing, when it ends first (or with a tick).
        if (spacingEnds_ && *spacingEnds_ <= end && (!tick || *spacingEnds_ <= virtualTimers_.nextDeadline())) {
            virtualNow_ = std::max(virtualNow_, *spacingEnds_);
            spacingEnds_.reset();
            ringNext();
            continue;
        }
        if (!tick) break;
        virtualNow_ = std::max(virtualNow_, virtualTimers_.nextDeadline());
        Control& timer = const_cast<Control&>(virtualTimers_.advanceNext(virtualNow_));
        call([&] { timer.form().runtime().tick(timer); });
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
