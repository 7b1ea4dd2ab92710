// The Qt host's timers against their deadlines, and the window states it
// does not keep.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include <QTest>
#include <QWidget>

#include "runtime/qt/qt_host.h"
#include "runtime/tick_schedule.h"
#include "runtime/runtime.h"
#include "tests/qt/support.h"

using namespace rt;
using namespace std::chrono_literals;
using rt::TickSchedule;

namespace {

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
