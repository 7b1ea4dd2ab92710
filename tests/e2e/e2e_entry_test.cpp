// The program in a real window under a window manager, driven by a real
// pointer: the splash and the welcome box.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "screens/entry/form1.h"
#include "screens/entry/form2.h"
#include "screens/entry/form4.h"
#include "screens/format/form3.h"
#include "tests/e2e/x11_session.h"

using namespace std::chrono_literals;

namespace {

const rt::FormDesign& splashScreen() { return screens::Form4::Design(); }
const rt::FormDesign& welcomeScreen() { return screens::Form1::Design(); }
const int kWelcomeW = e2e::clientWidth(welcomeScreen()), kWelcomeH = e2e::clientHeight(welcomeScreen());
const int kMainW = e2e::clientWidth(screens::Form2::Design()), kMainH = e2e::clientHeight(screens::Form2::Design());
const int kOptionsW = e2e::clientWidth(screens::Form3::Design()),
          kOptionsH = e2e::clientHeight(screens::Form3::Design());

}  // namespace

TEST(RealWindow, SplashIsCentredWithoutFrameAndCloseEndsTheProcess) {
    e2e::Program zornex(ZORNEX_EXE);
    const auto splash = e2e::findWindow("Form4", e2e::left());
    ASSERT_TRUE(splash) << "no window named Form4";
    EXPECT_EQ(e2e::geometry(*splash),
              e2e::centred(e2e::clientWidth(splashScreen()), e2e::clientHeight(splashScreen())));
    EXPECT_NE(e2e::property(*splash, "_NET_WM_STATE").find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos);
    EXPECT_NE(e2e::property(*splash, "_NET_FRAME_EXTENTS").find("= 0, 0, 0, 0"), std::string::npos)
        << "no title bar or border";

    e2e::clickIn(*splash, e2e::place(splashScreen(), "Command2"));  // "Закрыть"
    const auto code = zornex.waitExit(e2e::left());
    ASSERT_TRUE(code) << "the process did not end; " << e2e::stillRunning(zornex.pid());
    EXPECT_EQ(*code, 0);
    EXPECT_TRUE(e2e::visibleWindows("Zornex 2.8e \\(GOLD EDITION\\)").empty());
}

TEST(RealWindow, StartShowsTheWelcomeBoxAndTheSplashGoes) {
    e2e::Program zornex(ZORNEX_EXE);
    const auto splash = e2e::findWindow("Form4", e2e::left());
    ASSERT_TRUE(splash);
    e2e::clickIn(*splash, e2e::place(splashScreen(), "Command1"));  // "Начать"
    const auto welcome = e2e::findWindow("Zornex 2.8e \\(GOLD EDITION\\)", e2e::left());
    ASSERT_TRUE(welcome) << "no welcome box";
    EXPECT_EQ(e2e::geometry(*welcome), e2e::centred(kWelcomeW, kWelcomeH));
    EXPECT_TRUE(e2e::waitFor([] { return e2e::visibleWindows("Form4").empty(); }, e2e::left()))
        << "the splash is still there";
    EXPECT_NE(e2e::property(*welcome, "_NET_WM_STATE").find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos);
    EXPECT_TRUE(zornex.running());
}

TEST(RealWindow, KeyboardPressesTheFocusedButtons) {
    e2e::Program zornex(ZORNEX_EXE);
    const auto splash = e2e::findWindow("Form4", e2e::left());
    ASSERT_TRUE(splash);
    ASSERT_TRUE(e2e::becomesActive(*splash, e2e::left())) << "the splash does not take the keyboard";
    e2e::key("space");  // "Начать" holds the focus
    const auto welcome = e2e::findWindow("Zornex 2.8e \\(GOLD EDITION\\)", e2e::left());
    ASSERT_TRUE(welcome);
    EXPECT_TRUE(zornex.running());
}

TEST(RealWindow, TheWindowManagersCloseClosesAScreenWithoutCloseBox) {
    e2e::Program zornex(ZORNEX_EXE);
    const auto splash = e2e::findWindow("Form4", e2e::left());
    ASSERT_TRUE(splash);
    ASSERT_TRUE(e2e::becomesActive(*splash, e2e::left())) << "the splash does not take the keyboard";
    e2e::key("space");
    const auto welcome = e2e::findWindow("Zornex 2.8e \\(GOLD EDITION\\)", e2e::left());
    ASSERT_TRUE(welcome);
    ASSERT_TRUE(e2e::becomesActive(*welcome, e2e::left()));
    e2e::key("alt+F4");  // the way out
    const auto code = zornex.waitExit(e2e::left());
    ASSERT_TRUE(code) << "the process did not end; " << e2e::stillRunning(zornex.pid());
    EXPECT_EQ(*code, 0);
}

namespace {

// Space held down on the focused button of the active window for a while,
// with the X server repeating it; whether `next` (a window that its click
// opens) was there before the key was let go, and whether it came after.
struct Hold {
    bool early = false, came = false;
};
Hold holdSpace(const std::function<bool()>& next) {
    Hold h;
    e2e::sh("xdotool keydown space");
    // Long enough for many repeats (from 100 ms, 50 a second) and for a
    // click taken from one of them to have opened its window.
    e2e::sh("sleep 0.8");
    h.early = next();
    e2e::sh("xdotool keyup space");
    h.came = e2e::waitFor(next, e2e::left());
    return h;
}

}  // namespace

// A held Space clicks only when it is let go, with key repeat on as on every
// desktop: a repeat's release is never taken for the real one, whenever the
// repeat's press arrives. Held on every focused button along the road (the
// splash, the welcome box, the main screen's EXIT and its warnings), in three
// runs of the program: eighteen holds.
TEST(RealWindow, AHeldSpaceClicksOnlyWhenItIsLetGo) {
    ASSERT_EQ(e2e::sh("xset r on && xset r rate 100 50").status, 0) << "xset could not turn key repeat on";
    const std::string welcome = "Zornex 2.8e \\(GOLD EDITION\\)", main = "ZORNEX 2.8e \\(GOLD EDITION\\)";
    const auto shown = [](const std::string& name, int w, int h) {
        return [=] { return !e2e::visibleWindows(name, w, h).empty(); };
    };
    const auto active = [](const std::optional<unsigned long>& w) {
        return w &&
               e2e::waitFor([&] { return e2e::sh("xdotool getactivewindow").out == std::to_string(*w); }, e2e::left());
    };
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        e2e::Program zornex(ZORNEX_EXE);
        ASSERT_TRUE(active(e2e::findWindow("Form4", e2e::left())));
        Hold h = holdSpace(shown(welcome, kWelcomeW, kWelcomeH));
        EXPECT_FALSE(h.early) << "the splash's \"Начать\" clicked while Space was held";
        ASSERT_TRUE(h.came) << "no welcome box after Space was let go";
        ASSERT_TRUE(active(e2e::findWindow(welcome, kWelcomeW, kWelcomeH, e2e::left())));
        h = holdSpace(shown(main, kMainW, kMainH));
        EXPECT_FALSE(h.early) << "the welcome box's OK clicked while Space was held";
        ASSERT_TRUE(h.came) << "no main screen after Space was let go";
        const auto screen = e2e::findWindow(main, kMainW, kMainH, e2e::left());
        for (int warning = 1; warning <= 3; ++warning) {
            ASSERT_TRUE(active(screen));
            const std::string title = "!!!! WARNING " + std::to_string(warning) + "!!!!";
            h = holdSpace([&] { return !e2e::visibleWindows(title).empty(); });
            EXPECT_FALSE(h.early) << "EXIT clicked while Space was held, before warning " << warning;
            ASSERT_TRUE(h.came) << "no warning " << warning << " after Space was let go";
            ASSERT_TRUE(active(e2e::findWindow(title, e2e::left())));
            e2e::key("Return");
            ASSERT_TRUE(e2e::gone(title, e2e::left()));
        }
        ASSERT_TRUE(active(screen));
        h = holdSpace(shown(main, kOptionsW, kOptionsH));  // the options screen
        EXPECT_FALSE(h.early) << "the fourth EXIT clicked while Space was held";
        EXPECT_TRUE(h.came) << "no options screen after Space was let go";
    }
    e2e::sh("xset r rate");
}
