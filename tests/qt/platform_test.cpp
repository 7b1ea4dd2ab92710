// The Qt host's timers against their deadlines, and the window states it
// does not keep.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <QTest>
#include <QWidget>

#include "runtime/qt/platform.h"
#include "runtime/qt/qt_host.h"
#include "runtime/runtime.h"
#include "runtime/tick_schedule.h"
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
        if (n == 2) ticker.loadedControl("Timer1").setEnabled(false);
    };
    ticker.loadedControl("Timer1").setEnabled(true);
    EXPECT_EQ(host.timerDelay(timer()), 40);
    fake = 1000ms + 47ms;  // the first tick runs 7 ms after its deadline
    ASSERT_TRUE(test::waitFor([&] { return ticker.ticks >= 2; }));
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
    ticker.loadedControl("Timer1").setEnabled(true);
    fake = 1040ms;
    const test::Steps script = {
        [&] { return !host.openBoxes().empty(); },
        [&] { return ticker.ticks >= 3; },
        [&] {
            EXPECT_EQ(resumed, 0) << "the first tick still waits";
            return test::clickOkOnTopBox(host);
        },
        [&] { return resumed == 1; },
    };
    const bool ok = test::runScript(host, script);
    EXPECT_TRUE(ok);
    ASSERT_GE(armed.size(), 3u);
    for (int a : armed) EXPECT_EQ(a, 40) << "each tick exactly on its deadline: a full interval to the next";
}

// ---- window states ------------------------------------------------------------

// ---- the host's virtual clock --------------------------------------------------------

const FormDesign& twoTimersDesign() {
    static const FormDesign d{
        .name = "twoTimers",
        .caption = "Two timers",
        .clientWidth = 3000,
        .clientHeight = 1500,
        .controls = {{.kind = Kind::Timer, .name = "Fast", .enabled = false, .interval = 40},
                     {.kind = Kind::Timer, .name = "Slow", .enabled = false, .interval = 100}},
    };
    return d;
}

class TwoTimers : public Form {
public:
    explicit TwoTimers(Runtime& rt) : Form(rt, twoTimersDesign()) {
        on("Fast", Event::Timer, [this] { ticks += 'F'; });
        on("Slow", Event::Timer, [this] { ticks += 'S'; });
    }
    std::string ticks;
};

TEST(VirtualClock, TicksComeOnlyAsItMovesInDeadlineOrderAndTheFirstStartedFirstAtATie) {
    qt::QtHost host;
    host.setQuitHandler([] {});
    Runtime rt{host};
    TwoTimers form{rt};
    host.useVirtualClock();
    form.Show();
    form.loadedControl("Slow").setEnabled(true);
    form.loadedControl("Fast").setEnabled(true);
    EXPECT_EQ(host.timerDelay(*form.peek("Fast")), -1) << "no platform timer armed";
    EXPECT_EQ(host.timerDelay(*form.peek("Slow")), -1) << "no platform timer armed";
    QCoreApplication::processEvents();
    EXPECT_EQ(form.ticks, "") << "no tick before the clock moves";
    host.advanceVirtualClock(250ms);
    // Fast at 40, 80, 120, 160, 200, 240; Slow at 100 and 200, before Fast.
    EXPECT_EQ(form.ticks, "FFSFFSFF");
    host.advanceVirtualClock(29ms);
    EXPECT_EQ(form.ticks, "FFSFFSFF") << "279 ms: the next deadline is 280";
    host.advanceVirtualClock(1ms);
    EXPECT_EQ(form.ticks, "FFSFFSFFF");
    form.loadedControl("Fast").setEnabled(false);
    host.advanceVirtualClock(200ms);
    EXPECT_EQ(form.ticks, "FFSFFSFFFSS") << "a stopped timer ticks no more; Slow at 300 and 400";
    form.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A tick that waits in a box while the clock is moved on from inside the
// box's loop: once the box has closed, the clock stays where the inner move
// left it, and the ticks go on from there.
TEST(VirtualClock, AMoveFromInsideABoxOfATickIsNotUndoneWhenTheBoxCloses) {
    qt::QtHost host;
    host.setQuitHandler([] {});
    Runtime rt{host};
    TwoTimers form{rt};
    host.useVirtualClock();
    form.Show();
    bool boxed = false;
    form.on("Fast", Event::Timer, [&] {
        form.ticks += 'F';
        if (boxed) return;
        boxed = true;
        form.MsgBox("tick", 64, "Tick");
    });
    form.loadedControl("Fast").setEnabled(true);
    const test::Steps script = {
        [&] {
            host.advanceVirtualClock(40ms);  // the first tick opens the box
            return true;
        },
        [&] {
            // Inside the box's loop: on to 200 ms.
            if (host.openBoxes().empty()) return false;
            host.advanceVirtualClock(160ms);
            EXPECT_EQ(form.ticks, "FFFFF");
            return test::clickOkOnTopBox(host);
        },
    };
    const bool ok = test::runScript(host, script);
    ASSERT_TRUE(ok);
    ASSERT_EQ(form.ticks, "FFFFF");
    host.advanceVirtualClock(39ms);
    EXPECT_EQ(form.ticks, "FFFFF") << "239 ms: the next deadline is 240";
    host.advanceVirtualClock(1ms);
    EXPECT_EQ(form.ticks, "FFFFFF") << "240 ms, not 80: the clock did not go back to where the first move ended";
    form.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TimerFixture, AMinimisedOrMaximisedScreenIsPutBackAtItsFixedSize) {
    QWidget* w = host.window(ticker);
    ASSERT_TRUE(w);
    const QSize size = w->size();
    for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized, Qt::WindowFullScreen}) {
        w->setWindowState(state);
        EXPECT_TRUE(test::waitFor([&] { return w->windowState() == Qt::WindowNoState; })) << int(state);
        EXPECT_TRUE(w->isVisible()) << int(state);
        EXPECT_EQ(w->size(), size) << int(state);
    }
}

TEST(LegacyWindowName, LatinOneAsStringAndEverythingElseAsCompoundText) {
    struct Case {
        std::u16string title;
        bool latin1;
        std::string bytes;
    } cases[] = {
        {u"ZORNEX 2.8e (GOLD EDITION)", true, "ZORNEX 2.8e (GOLD EDITION)"},
        {u"\u00a9 Vortel", true, "\xa9 Vortel"},
        // ASCII on the left, ISO 8859-5 on the right half.
        {u"Zornex [\u0441\u0436\u0430\u0442\u0438\u0435 \u0434\u0438\u0441\u043a\u043e\u0432]", false,
         "Zornex [\x1b-L\xe1\xd6\xd0\xe2\xd8\xd5 \xd4\xd8\xe1\xda\xde\xd2]"},
        // Latin-1's right half back after Cyrillic's; \u2116 is Cyrillic's
        // own; an em dash is in neither, and goes in UTF-8.
        {u"\u0416\u00a9\u0401\u2116 \u2014", false, "\x1b-L\xb6\x1b-A\xa9\x1b-L\xa1\xf0 \x1b%G\xe2\x80\x94\x1b%@"},
        {u"\u0451\u045f\u040e", false, "\x1b-L\xf1\xff\xae"},
    };
    for (const Case& c : cases) {
        bool latin1 = !c.latin1;
        EXPECT_EQ(qt::legacyWindowName(c.title.data(), c.title.size(), &latin1), c.bytes);
        EXPECT_EQ(latin1, c.latin1);
    }
}

}  // namespace
