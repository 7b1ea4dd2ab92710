// The running timers of a host that keeps its own clock (the simulated
// host, the Qt host's virtual clock), in the order they tick: the earliest
// deadline first and, of two due at once, the one started first, as a
// timer loop that keeps its timers in the order they were set runs them.
// A tick keeps its timer's place among those due with it: A every 100 ms
// and B every 200 ms, started A then B, tick A, A, B at 200 ms.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/tick_schedule.h"

namespace rt {

class Control;

class TimerQueue {
public:
    using Time = TickSchedule::Time;

    // (Re)starts the timer: its first tick one interval after `now`, its
    // place among timers due at once after every timer started before.
    void start(const Control& timer, Time now, Time interval);
    void stop(const Control& timer);
    bool running(const Control& timer) const;
    bool empty() const { return heap_.empty(); }

    // The next timer to tick and its deadline; empty() must be false.
    const Control& next() const { return *heap_.front().timer; }
    Time nextDeadline() const { return heap_.front().schedule.deadline(); }
    // The next timer ticks at `now`: it moves on to its next deadline (and
    // its place among the others), re-armed before its tick runs. Returns it.
    const Control& advanceNext(Time now);

    template <class Visit>
    void forEach(Visit visit) const {
        for (const Entry& e : heap_) visit(*e.timer);
    }

private:
    struct Entry {
        const Control* timer;
        TickSchedule schedule;
        std::uint64_t started;  // the order of starting, for ties
    };
    // Whether `a` ticks after `b`: the heap's order, soonest at the front.
    static bool later(const Entry& a, const Entry& b) {
        const auto da = a.schedule.deadline(), db = b.schedule.deadline();
        return da != db ? da > db : a.started > b.started;
    }
    void siftDown(std::size_t i);

    std::vector<Entry> heap_;
    std::uint64_t starts_ = 0;
};

// A host's own clock that moves only when told, for its tools and tests that
// must land on the same tick every run, its running timers in the queue
// above. advance() runs the ticks due meanwhile. A tick that opens a box
// waits in it, as it would anyway; a call made meanwhile from inside the
// box's loop goes on with the time still owed, as a real clock goes on
// behind a box, so that further ticks stack their boxes on the first one's;
// and the clock never goes back when the call below returns.
class VirtualClock {
public:
    using Time = TimerQueue::Time;

    Time now() const { return now_; }
    // At zero again, with no timer running.
    void reset() {
        queue_ = TimerQueue();
        now_ = end_ = Time::zero();
        alarm_.reset();
    }
    void start(const Control& timer, Time interval) { queue_.start(timer, now_, interval); }
    void stop(const Control& timer) { queue_.stop(timer); }
    bool running(const Control& timer) const { return queue_.running(timer); }

    // One more deadline that is no timer's (the beeps' spacing): it rings
    // once, before a tick due at the same time.
    void setAlarm(Time in) { alarm_ = now_ + in; }
    void clearAlarm() { alarm_.reset(); }
    bool alarmSet() const { return alarm_.has_value(); }

    // Moves the clock on by `by`; tick(timer) runs each tick due meanwhile,
    // at its deadline, its timer re-armed first, and ring() the alarm.
    template <class Tick, class Ring>
    void advance(Time by, Tick tick, Ring ring) {
        end_ = std::max(end_, now_ + by);
        for (;;) {
            const bool ticks = !queue_.empty() && queue_.nextDeadline() <= end_;
            if (alarm_ && *alarm_ <= end_ && (!ticks || *alarm_ <= queue_.nextDeadline())) {
                now_ = std::max(now_, *alarm_);
                alarm_.reset();
                ring();
                continue;
            }
            if (!ticks) break;
            now_ = std::max(now_, queue_.nextDeadline());
            tick(queue_.advanceNext(now_));
        }
        now_ = std::max(now_, end_);
    }
    template <class Tick>
    void advance(Time by, Tick tick) {
        advance(by, tick, [] {});
    }

private:
    TimerQueue queue_;
    Time now_{}, end_{};
    std::optional<Time> alarm_;
};

}  // namespace rt
