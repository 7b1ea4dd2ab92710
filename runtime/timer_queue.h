// The running timers of a host that keeps its own clock (the simulated
// host, the Qt host's virtual clock), in the order they tick: the earliest
// deadline first and, of two due at once, the one started first, as a
// timer loop that keeps its timers in the order they were set runs them.
// A tick keeps its timer's place among those due with it: A every 100 ms
// and B every 200 ms, started A then B, tick A, A, B at 200 ms.
#pragma once

#include <cstdint>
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

}  // namespace rt
