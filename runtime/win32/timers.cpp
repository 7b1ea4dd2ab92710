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

TickSchedule::Time Win32Host::now() const { return virtualClock_ ? virtual_.now() : realNow(); }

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
        virtual_.start(timer, std::chrono::milliseconds(timer.Interval()));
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
    virtual_.stop(timer);
}

void Win32Host::useVirtualClock(bool on) {
    // A spacing under way starts over on the new clock.
    const bool spacing = virtual_.alarmSet() || KillTimer(service_, kBeepTimer);
    virtualClock_ = on;
    virtual_.reset();
    // Those running start again on the new clock, in the order they were
    // started.
    std::vector<std::pair<unsigned long long, UINT_PTR>> running;
    for (auto& [id, t] : timers_) {
        KillTimer(service_, id);
        if (t.running) running.emplace_back(t.started, id);
    }
    std::sort(running.begin(), running.end());
    for (const auto& [started, id] : running) {
        Timer& t = timers_.at(id);
        const auto interval = std::chrono::milliseconds(t.control->Interval());
        if (on) {
            virtual_.start(*t.control, interval);
        } else {
            t.schedule.start(now(), interval);
            arm(service_, id, t.schedule);
        }
    }
    if (!spacing) return;
    if (on) {
        virtual_.setAlarm(std::chrono::milliseconds(BeepQueue::kSpacingMs));
    } else {
        SetTimer(service_, kBeepTimer, BeepQueue::kSpacingMs, nullptr);
    }
}

void Win32Host::advanceVirtualClock(std::chrono::nanoseconds by) {
    // The layer's one queue: the earliest deadline first, of two at once the
    // timer started first, each re-armed before its tick runs; the beeps'
    // spacing before a tick due with it.
    virtual_.advance(
        by,
        [this](const Control& due) {
            Control& timer = const_cast<Control&>(due);
            call([&] { timer.form().runtime().tick(timer); });
        },
        [this] { ringNext(); });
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
        virtual_.clearAlarm();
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
        virtual_.setAlarm(std::chrono::milliseconds(BeepQueue::kSpacingMs));
    } else {
        SetTimer(service_, kBeepTimer, BeepQueue::kSpacingMs, nullptr);
    }
}

}  // namespace rt::win32
