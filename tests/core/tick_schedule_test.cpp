// The deadlines of a repeating timer, as every host keeps them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

namespace {

// A host's timers on the virtual clock, as the hosts keep them.
struct VirtualTimer {
    TickSchedule schedule;
    bool running = true;
    unsigned long long started = 0;
};
using VirtualTimers = std::map<char, VirtualTimer>;

TEST(VirtualClock, TicksInDeadlineOrderAndATickWaitingInABoxLetsTheNextOnesComeBehindIt) {
    rt::VirtualClock clock;
    VirtualTimers timers;
    auto start = [&](char name, TickSchedule::Time interval, unsigned long long order) {
        timers[name].schedule.start(clock.now(), interval);
        timers[name].started = order;
    };
    start('B', 100ms, 2);  // started after A: at a tie A ticks first
    start('A', 50ms, 1);
    std::string ticks;
    std::vector<TickSchedule::Time> when;
    int depth = 0;
    std::function<void(char, VirtualTimer&)> fire = [&](char name, VirtualTimer& t) {
        t.schedule.advance(clock.now());
        ticks += name;
        when.push_back(clock.now());
        // B's tick opens a box; each turn of the box's loop asks the clock
        // to go on, and the ticks still owed come there, B's next one a box
        // deeper.
        if (name == 'B') {
            ++depth;
            clock.advance(0ms, timers, fire);
        }
    };
    clock.advance(320ms, timers, fire);
    // A at 50, 100, 150, 200, 250, 300; B at 100, 200, 300.
    EXPECT_EQ(ticks, "AABAABAAB");
    EXPECT_EQ(depth, 3);
    EXPECT_TRUE(std::is_sorted(when.begin(), when.end())) << "the clock never went back";
    EXPECT_EQ(clock.now(), 320ms);
    EXPECT_EQ(timers['B'].schedule.deadline(), 400ms);

    // From inside a box, a further advance than the one waiting below it:
    // that one returns without taking the clock back.
    timers['B'].running = false;
    ticks.clear();
    bool inBox = false;
    std::function<void(char, VirtualTimer&)> deeper = [&](char name, VirtualTimer& t) {
        t.schedule.advance(clock.now());
        ticks += name;
        if (inBox) return;
        inBox = true;
        clock.advance(100ms, timers, deeper);  // at 350, on to 450
    };
    clock.advance(40ms, timers, deeper);  // to 360: A at 350
    EXPECT_EQ(ticks, "AAA") << "A at 350, then 400 and 450 inside";
    EXPECT_EQ(clock.now(), 450ms);
    clock.advance(0ms, timers, deeper);
    EXPECT_EQ(ticks, "AAA") << "nothing owed";
}

}  // namespace
