// The one queue of timers on a host's own clock (runtime/timer_queue.h):
// the earliest deadline first, and of two due at once the timer started
// first, however often each has ticked. The simulated host runs on it; the
// Qt host's virtual clock does too (tests/qt/platform_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "runtime/form.h"
#include "runtime/runtime.h"
#include "runtime/sim/sim_host.h"
#include "runtime/timer_queue.h"

using namespace rt;

namespace {

const FormDesign& twoTimers() {
    static const FormDesign d{
        .name = "two",
        .caption = "Two timers",
        .clientWidth = 3000,
        .clientHeight = 1500,
        .controls = {{.kind = Kind::Timer, .name = "A", .enabled = false, .interval = 100},
                     {.kind = Kind::Timer, .name = "B", .enabled = false, .interval = 200}},
    };
    return d;
}

class Two : public Form {
public:
    explicit Two(Runtime& rt) : Form(rt, twoTimers()) {
        on("A", Event::Timer, [this] { ticks += 'A'; });
        on("B", Event::Timer, [this] { ticks += 'B'; });
    }
    std::string ticks;
};

}  // namespace

TEST(TimerQueue, OfTwoDueAtOnceTheOneStartedFirstTicksFirst) {
    struct Case {
        const char* first;  // started first
        const char* second;
        const char* ticks;      // in the first 400 ms
        const char* restarted;  // in the 400 ms after the first is started again
    };
    // A ticks at 100, 200, 300, 400; B at 200 and 400. A tick keeps a timer's
    // place among those due with it: A, started first, stays first at 200
    // although it ticked at 100 and B had not yet.
    for (const Case& c : {Case{"A", "B", "AABAAB", "ABAABA"}, Case{"B", "A", "ABAABA", "AABAAB"}}) {
        sim::SimHost host;
        Runtime rt{host};
        Two form{rt};
        host.start([&] {
            form.Show();
            form.loadedControl(c.first).setEnabled(true);
            form.loadedControl(c.second).setEnabled(true);
        });
        host.advance(400);
        EXPECT_EQ(form.ticks, c.ticks) << c.first << " started first";
        // Started again, a timer goes behind every one started before it.
        host.run([&] {
            form.ticks.clear();
            form.loadedControl(c.first).setEnabled(false);
            form.loadedControl(c.first).setEnabled(true);
        });
        host.advance(400);
        EXPECT_EQ(form.ticks, c.restarted)
            << c.first << " restarted at 400: at 600 and 800 it comes after " << c.second;
        host.shutdown();
    }
}

// The virtual clock on that queue: a tick that waits in a box lets the next
// ones come behind it, from inside the box's loop, and the clock never goes
// back.
TEST(VirtualClock, ATickWaitingInABoxLetsTheNextOnesComeBehindItAndTheClockNeverGoesBack) {
    using namespace std::chrono_literals;
    sim::SimHost host;
    Runtime rt{host};
    Two form{rt};
    host.start([&] { form.Show(); });
    const Control& a = *form.peek("A");  // every 100 ms
    const Control& b = *form.peek("B");  // every 200 ms
    VirtualClock clock;
    clock.start(a, 100ms);
    clock.start(b, 200ms);
    std::string ticks;
    std::vector<VirtualClock::Time> when;
    int depth = 0;
    std::function<void(const Control&)> tick = [&](const Control& due) {
        ticks += &due == &a ? 'A' : 'B';
        when.push_back(clock.now());
        // B's tick opens a box; each turn of the box's loop asks the clock
        // to go on, and the ticks still owed come there, B's next one a box
        // deeper.
        if (&due == &b) {
            ++depth;
            clock.advance(0ms, tick);
        }
    };
    clock.advance(650ms, tick);
    // A at 100 to 600, B at 200, 400 and 600 (after A, started before it).
    EXPECT_EQ(ticks, "AABAABAAB");
    EXPECT_EQ(depth, 3) << "each of B's ticks came inside the box of the one before";
    EXPECT_TRUE(std::is_sorted(when.begin(), when.end())) << "the clock never went back";
    EXPECT_EQ(clock.now(), 650ms);

    // From inside a box, an advance further than the one waiting below it:
    // that one returns without taking the clock back.
    clock.stop(b);
    ticks.clear();
    bool inBox = false;
    std::function<void(const Control&)> deeper = [&](const Control&) {
        ticks += 'A';
        if (inBox) return;
        inBox = true;
        clock.advance(200ms, deeper);  // at 700, on to 900
    };
    clock.advance(60ms, deeper);  // to 710: A at 700
    EXPECT_EQ(ticks, "AAA") << "A at 700, then 800 and 900 inside";
    EXPECT_EQ(clock.now(), 900ms);
    clock.advance(0ms, deeper);
    EXPECT_EQ(ticks, "AAA") << "nothing owed";
    host.shutdown();
}
