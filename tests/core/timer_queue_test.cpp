// The one queue of timers on a host's own clock (runtime/timer_queue.h):
// the earliest deadline first, and of two due at once the timer started
// first, however often each has ticked. The simulated host runs on it; the
// Qt host's virtual clock does too (tests/qt/platform_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "runtime/form.h"
#include "runtime/runtime.h"
#include "runtime/sim/sim_host.h"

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
            form.ctl(c.first).setEnabled(true);
            form.ctl(c.second).setEnabled(true);
        });
        host.advance(400);
        EXPECT_EQ(form.ticks, c.ticks) << c.first << " started first";
        // Started again, a timer goes behind every one started before it.
        host.run([&] {
            form.ticks.clear();
            form.ctl(c.first).setEnabled(false);
            form.ctl(c.first).setEnabled(true);
        });
        host.advance(400);
        EXPECT_EQ(form.ticks, c.restarted)
            << c.first << " restarted at 400: at 600 and 800 it comes after " << c.second;
        host.shutdown();
    }
}
