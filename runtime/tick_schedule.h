// The deadlines of a repeating timer, on a monotonic clock. Each deadline is
// the previous one plus the interval, so a tick that runs late does not
// push the ones after it: a hundred ticks of 300 ms end 30 s after the start,
// give or take one tick's lateness, however long each tick took.
//
// One schedule per running timer, kept by the host on its own clock. A host
// whose platform arms one-shot delays (a single-shot timer, SetTimer, a
// page's setTimeout) uses it as it is: start() and arm delayMs(now); when
// the delay fires, advance(now), arm delayMs(now) again, and only then run
// the tick (Runtime::tick), so that a tick whose handler waits in a box does
// not hold its timer back.
#pragma once

#include <chrono>

namespace rt {

class TickSchedule {
public:
    using Time = std::chrono::nanoseconds;  // since any fixed origin

    // The first tick one interval after `now`.
    void start(Time now, Time interval) {
        interval_ = interval;
        deadline_ = now + interval;
    }

    // A tick is due (it runs at `now`): moves on to the next deadline. When
    // the loop was held up past further deadlines (a blocked event loop, a
    // suspended machine), those ticks are dropped, not caught up in a burst:
    // the late tick runs once and the next one comes at the first deadline
    // still ahead, in step with the start.
    void advance(Time now) {
        deadline_ += interval_;
        if (deadline_ <= now && interval_ > Time::zero()) deadline_ += ((now - deadline_) / interval_ + 1) * interval_;
    }

    Time deadline() const { return deadline_; }

    // How long a timer of whole milliseconds waits from `now` for the
    // deadline: rounded up, so that no tick comes before its deadline.
    int delayMs(Time now) const {
        if (deadline_ <= now) return 0;
        return int(std::chrono::ceil<std::chrono::milliseconds>(deadline_ - now).count());
    }

private:
    Time interval_{};
    Time deadline_{};
};

}  // namespace rt
