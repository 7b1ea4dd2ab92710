// The program in a real window under a window manager, driven by a real
// pointer: the splash and the welcome box.
#include <gtest/gtest.h>

#include "tests/e2e/x11_session.h"

using namespace std::chrono_literals;

TEST(RealWindow, SplashIsCentredWithoutFrameAndCloseEndsTheProcess) {
    e2e::Program zornex(ZORNEX_EXE);
    const auto splash = e2e::findWindow("Form4", e2e::left());
    ASSERT_TRUE(splash) << "no window named Form4";
    EXPECT_EQ(e2e::geometry(*splash), e2e::centred(452, 338));
    EXPECT_NE(e2e::property(*splash, "_NET_WM_STATE").find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos);
    EXPECT_NE(e2e::property(*splash, "_NET_FRAME_EXTENTS").find("= 0, 0, 0, 0"), std::string::npos)
        << "no title bar or border";

    // "Закрыть": 4200, 4560 twips, 1215 × 375.
    e2e::moveTo(*splash, 280 + 40, 304 + 12);
    e2e::click();
    const auto code = zornex.waitExit(e2e::left());
    ASSERT_TRUE(code) << "the process did not end";
    EXPECT_EQ(*code, 0);
    EXPECT_TRUE(e2e::visibleWindows("Zornex 2.8e \\(GOLD EDITION\\)").empty());
}

TEST(RealWindow, StartShowsTheWelcomeBoxAndTheSplashGoes) {
    e2e::Program zornex(ZORNEX_EXE);
    const auto splash = e2e::findWindow("Form4", e2e::left());
    ASSERT_TRUE(splash);
    // "Начать": 5520, 4560 twips.
    e2e::moveTo(*splash, 368 + 40, 304 + 12);
    e2e::click();
    const auto welcome = e2e::findWindow("Zornex 2.8e \\(GOLD EDITION\\)", e2e::left());
    ASSERT_TRUE(welcome) << "no welcome box";
    EXPECT_EQ(e2e::geometry(*welcome), e2e::centred(286, 144));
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
    ASSERT_TRUE(code) << "the process did not end";
    EXPECT_EQ(*code, 0);
}
