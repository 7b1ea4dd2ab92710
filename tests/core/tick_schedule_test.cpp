// The deadlines of a repeating timer, as every host keeps them.
#include <gtest/gtest.h>

#include <chrono>

#include "runtime/tick_schedule.h"

using rt::TickSchedule;
using namespace std::chrono_literals;

namespace {

TEST(TickSchedule, LateTicksDoNotPushTheDeadlinesOn) {
    // A hundred ticks of 300 ms, each run between 0 and 9 ms after its
    // deadline (a busy loop, a slow handler): the hundredth deadline is 30 s
    // after the start, and every wait ends on a deadline.
    TickSchedule s;
    const TickSchedule::Time start = 5s;
    s.start(start, 300ms);
    TickSchedule::Time now = start;
    for (int tick = 1; tick <= 100; ++tick) {
        now += std::chrono::milliseconds(s.delayMs(now));
        ASSERT_EQ(now, start + tick * 300ms) << "tick " << tick << " waits for its deadline exactly";
        now += std::chrono::milliseconds(tick * 7 % 10);  // late by this much
        s.advance(now);
    }
    EXPECT_EQ(s.deadline(), start + 101 * 300ms);
}

TEST(TickSchedule, DeadlinesPassedWhileHeldUpAreDropped) {
    struct Case {
        TickSchedule::Time late;  // the tick at deadline 300 ms runs this late
        TickSchedule::Time next;  // the deadline after it
        int waitMs;
    };
    for (const Case& c : {Case{0ms, 600ms, 300}, Case{299ms, 600ms, 1}, Case{300ms, 900ms, 300},
                          Case{1050ms, 1500ms, 150}, Case{1200ms, 1800ms, 300}}) {
        TickSchedule s;
        s.start(0ms, 300ms);
        const TickSchedule::Time now = 300ms + c.late;
        s.advance(now);
        EXPECT_EQ(s.deadline(), c.next) << "late by " << c.late.count() / 1'000'000 << " ms";
        EXPECT_EQ(s.delayMs(now), c.waitMs) << "one tick, then in step with the start, not a burst";
    }
}

TEST(TickSchedule, WaitsAreWholeMillisecondsRoundedUp) {
    TickSchedule s;
    s.start(0ns, 37ms);
    EXPECT_EQ(s.delayMs(0ns), 37);
    EXPECT_EQ(s.delayMs(100us), 37) << "never before the deadline";
    EXPECT_EQ(s.delayMs(36ms + 999us), 1);
    EXPECT_EQ(s.delayMs(37ms), 0);
    s.start(1s, 5ms);  // restarted: from the new start
    EXPECT_EQ(s.deadline(), 1s + 5ms);
}

}  // namespace
