// The Qt host's timers against their deadlines, and the window states it
// does not keep.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include <QTest>
#include <QWidget>

#include "runtime/qt/qt_host.h"
#include "runtime/qt/tick_schedule.h"
#include "runtime/runtime.h"
#include "tests/qt/support.h"

using namespace rt;
using namespace std::chrono_literals;
using rt::qt::TickSchedule;

namespace {

// ---- the deadlines themselves ---------------------------------------------------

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

// ---- the host on a clock of the test ---------------------------------------------

const FormDesign& tickerDesign() {
    static const FormDesign d{
        .name = "ticker",
        .caption = "Ticker",
        .clientWidth = 3000,
        .clientHeight = 1500,
        .controls = {{.kind = Kind::Timer, .name = "Timer1", .enabled = false, .interval = 40}},
    };
    return d;
}

class Ticker : public Form {
public:
    explicit Ticker(Runtime& rt) : Form(rt, tickerDesign()) {
        on("Timer1", Event::Timer, [this] {
            ++ticks;
            if (onTick) onTick(ticks);
        });
    }
    int ticks = 0;
    std::function<void(int)> onTick;
};

struct TimerFixture : ::testing::Test {
    TickSchedule::Time fake = 1000ms;
    qt::QtHost host;
    Runtime rt{host};
    Ticker ticker{rt};

    void SetUp() override {
        host.setQuitHandler([] {});
        host.setClock([this] { return fake; });
        ticker.Show();
    }
    void TearDown() override {
        for (QMessageBox* b : host.openBoxes()) b->done(QMessageBox::Ok);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const Control& timer() { return *ticker.peek("Timer1"); }
};

TEST_F(TimerFixture, EachTickIsArmedForItsDeadlineOnTheHostsClock) {
    // The test's clock says when each tick runs; the Qt timer is armed with
    // what is left to the next deadline (1040, 1080, ... ms).
    std::vector<int> armed;
    ticker.onTick = [&](int n) {
        armed.push_back(host.timerDelay(timer()));
        if (n == 1) fake = 1000ms + 200ms + 3ms;  // the second tick comes late, past three deadlines
        if (n == 2) ticker.ctl("Timer1").setEnabled(false);
    };
    ticker.ctl("Timer1").setEnabled(true);
    EXPECT_EQ(host.timerDelay(timer()), 40);
    fake = 1000ms + 47ms;  // the first tick runs 7 ms after its deadline
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticker.ticks >= 2; }, 5000));
    ASSERT_EQ(armed.size(), 2u);
    EXPECT_EQ(armed[0], 33) << "to 1080, not 40 from the late tick";
    EXPECT_EQ(armed[1], 37) << "to 1240, in step: the deadlines passed meanwhile are dropped, no burst";
    EXPECT_EQ(host.timerDelay(timer()), -1) << "stopped";
}

TEST_F(TimerFixture, ATickWaitingInABoxDoesNotHoldItsTimerBack) {
    // The first tick's handler waits in a box; the timer, already armed for
    // the next deadline, ticks again inside the box's loop.
    std::vector<int> armed;
    int resumed = 0;
    ticker.onTick = [&](int n) {
        armed.push_back(host.timerDelay(timer()));
        fake += 40ms;
        if (n == 1) {
            ticker.MsgBox("tick", 64, "Tick");
            ++resumed;
        }
    };
    ticker.ctl("Timer1").setEnabled(true);
    fake = 1040ms;
    const bool ok = test::runScript(host, {
        [&] { return !host.openBoxes().empty(); },
        [&] { return ticker.ticks >= 3; },
        [&] {
            EXPECT_EQ(resumed, 0) << "the first tick still waits";
            return test::clickOkOnTopBox(host);
        },
        [&] { return resumed == 1; },
    });
    EXPECT_TRUE(ok);
    ASSERT_GE(armed.size(), 3u);
    for (int a : armed) EXPECT_EQ(a, 40) << "each tick exactly on its deadline: a full interval to the next";
}

// ---- window states ------------------------------------------------------------

TEST_F(TimerFixture, AMinimisedOrMaximisedScreenIsPutBackAtItsFixedSize) {
    QWidget* w = host.window(ticker);
    ASSERT_TRUE(w);
    const QSize size = w->size();
    for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized, Qt::WindowFullScreen}) {
        w->setWindowState(state);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->windowState() == Qt::WindowNoState; }, 2000)) << int(state);
        EXPECT_TRUE(w->isVisible()) << int(state);
        EXPECT_EQ(w->size(), size) << int(state);
    }
}

}  // namespace
