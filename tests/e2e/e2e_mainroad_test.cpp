// The program in a real window under a window manager, driven by a real
// pointer and keyboard: the main road from the splash to the end of the
// process, and the EXIT button that a real click cannot hit.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "screens/entry/form1.h"
#include "screens/entry/form2.h"
#include "screens/entry/form4.h"
#include "screens/entry/form5.h"
#include "screens/format/form3.h"
#include "screens/format/format.h"
#include "screens/format/formlast.h"
#include "screens/format/titri.h"
#include "tests/e2e/x11_session.h"

using namespace std::chrono_literals;

namespace {

using e2e::clickIn;
using e2e::place;
using e2e::px;
using e2e::Rect;

// The welcome box, the main screen and the options share their caption up to
// case (the window search ignores case); the size tells them apart.
const std::string kCaption = "ZORNEX 2\\.8e \\(GOLD EDITION\\)";
const int kWelcomeW = px(screens::Form1::Design().clientWidth), kWelcomeH = px(screens::Form1::Design().clientHeight);
const int kMainW = px(screens::Form2::Design().clientWidth), kMainH = px(screens::Form2::Design().clientHeight);
const int kOptionsW = px(screens::Form3::Design().clientWidth), kOptionsH = px(screens::Form3::Design().clientHeight);

using e2e::becomesActive;

// The keyboard goes to the active window: once a box has closed, the screen
// behind it must have it back without the user clicking anywhere.
bool activate(unsigned long window) { return becomesActive(window, e2e::left()); }

// Splash "Начать", then the right-hand "OK" of the welcome box. The pointer
// never passes over the main screen's EXIT on the left.
std::optional<unsigned long> roadToMainScreen() {
    const auto splash = e2e::findWindow("Form4", e2e::left());
    if (!splash) return std::nullopt;
    clickIn(*splash, place(screens::Form4::Design(), "Command1"));
    const auto welcome = e2e::findWindow(kCaption, kWelcomeW, kWelcomeH, e2e::left());
    if (!welcome) return std::nullopt;
    clickIn(*welcome, place(screens::Form1::Design(), "Command1"));
    return e2e::findWindow(kCaption, kMainW, kMainH, e2e::left());
}

}  // namespace

TEST(MainRoadRealWindow, FromTheSplashThroughTheWarningsAndTheRunToTheEndOfTheProcess) {
    e2e::Program zornex(ZORNEX_EXE);
    const auto mainScreen = roadToMainScreen();
    ASSERT_TRUE(mainScreen) << "no main screen";
    ASSERT_TRUE(e2e::gone(kCaption, kWelcomeW, kWelcomeH, e2e::left())) << "the welcome box is still there";
#ifndef ZORNEX_UNDER_WINE
    // The whole road runs under the program's own restriction.
    EXPECT_EQ(e2e::unconfined(zornex.pid()), "");
#endif

    // EXIT holds the focus: three warnings from the keyboard, then the options.
    for (const char* title : {"!!!! WARNING 1!!!!", "!!!! WARNING 2!!!!", "!!!! WARNING 3!!!!"}) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(activate(*mainScreen)) << "the main screen does not take the keyboard";
        e2e::key("space");
        const auto box = e2e::findWindow(title, e2e::left());
        ASSERT_TRUE(box) << "no warning box";
        ASSERT_TRUE(becomesActive(*box, e2e::left()));
        e2e::key("Return");
        ASSERT_TRUE(e2e::gone(title, e2e::left())) << "the box stayed";
        EXPECT_FALSE(e2e::visibleWindows(kCaption, kMainW, kMainH).empty()) << "the main screen went with the box";
    }
    ASSERT_TRUE(activate(*mainScreen));
    e2e::key("space");
    const auto options = e2e::findWindow(kCaption, kOptionsW, kOptionsH, e2e::left());
    ASSERT_TRUE(options) << "the fourth press did not lead to the options";
    EXPECT_TRUE(e2e::gone(kCaption, kMainW, kMainH, e2e::left())) << "the main screen is still there";
    EXPECT_TRUE(e2e::visibleWindows("!!!! WARNING.*").empty()) << "a fourth warning";

    clickIn(*options, place(screens::Form3::Design(), "Command2"));  // "Форматировать"
    const auto run = e2e::findWindow("Форматирование HDD ", e2e::left());
    ASSERT_TRUE(run) << "no formatting run";
    EXPECT_TRUE(e2e::gone(kCaption, kOptionsW, kOptionsH, e2e::left()));
    const e2e::Geometry runArea = e2e::geometry(*run);
    EXPECT_EQ(runArea.width, px(screens::format::Design().clientWidth));
    EXPECT_EQ(runArea.height, px(screens::format::Design().clientHeight));

    // "Вот и все! =)" is hidden and disabled until the bar is full, 100 ticks
    // of 300 ms on: a click at its place leads on only then.
    const Rect finish = place(screens::format::Design(), "Command2");
    clickIn(*run, finish);
    EXPECT_FALSE(e2e::findWindow("Отдельное спасибо:", 1s)) << "the finish button worked before the run was over";
    std::optional<unsigned long> credits;
    e2e::waitFor(
        [&] {
            clickIn(*run, finish);
            credits = e2e::findWindow("Отдельное спасибо:", 1s);
            return credits.has_value();
        },
        e2e::left());
    ASSERT_TRUE(credits) << "no credits";

    // "Ok" at once, while the names still roll (221 ticks of 5 ms to the last
    // stage): it asks to watch the roll to the end, and the screen stays.
    const Rect ok = place(screens::titri::Design(), "Command1");
    clickIn(*credits, ok);
    const auto request = e2e::findWindow("Просьба:", e2e::left());
    ASSERT_TRUE(request) << "no request to watch the credits: the click came after the roll's last stage";
    ASSERT_TRUE(becomesActive(*request, e2e::left()));
    e2e::key("Return");
    EXPECT_TRUE(e2e::gone("Просьба:", e2e::left()));
    EXPECT_TRUE(e2e::gone("Форматирование HDD ", e2e::left()));
    EXPECT_EQ(e2e::geometry(*credits).width, px(screens::titri::Design().clientWidth));
    EXPECT_EQ(e2e::geometry(*credits).height, px(screens::titri::Design().clientHeight));

    // Closed after the last stage, the request has led on by itself; before
    // it, the credits stay and "Ok" leads on once the fourth name is in place.
    std::optional<unsigned long> farewell;
    int requests = 1;
    e2e::waitFor(
        [&] {
            farewell = e2e::findWindow("GOOD LUCK MY FRIEND!", 300ms);
            if (farewell) return true;
            if (e2e::visibleWindows("Отдельное спасибо:").empty()) {
                // Gone, with the farewell on its way up.
                farewell = e2e::findWindow("GOOD LUCK MY FRIEND!", e2e::left());
                return true;
            }
            clickIn(*credits, ok);
            if (const auto again = e2e::findWindow("Просьба:", 300ms)) {
                ++requests;
                EXPECT_TRUE(becomesActive(*again, e2e::left()));
                e2e::key("Return");
                EXPECT_TRUE(e2e::gone("Просьба:", e2e::left()));
            }
            farewell = e2e::findWindow("GOOD LUCK MY FRIEND!", 1s);
            return farewell.has_value();
        },
        e2e::left());
    RecordProperty("requests", requests);
    ASSERT_TRUE(farewell) << "Ok did not lead on";
    EXPECT_TRUE(e2e::gone("Отдельное спасибо:", e2e::left()));
    clickIn(*farewell, place(screens::Formlast::Design(), "Command1"));  // "ОК"

    const auto code = zornex.waitExit(e2e::left());
    ASSERT_TRUE(code) << "the process did not end; " << e2e::stillRunning(zornex.pid());
    EXPECT_EQ(*code, 0);
}

TEST(MainRoadRealWindow, APointerMovedOntoExitAndClickedAtOnceHitsFormat) {
    e2e::Program zornex(ZORNEX_EXE);
    const auto mainScreen = roadToMainScreen();
    ASSERT_TRUE(mainScreen) << "no main screen";
    ASSERT_TRUE(e2e::visibleWindows("!!!! WARNING.*").empty());

    clickIn(*mainScreen, place(screens::Form2::Design(), "Command1"));  // EXIT, where the design puts it

    const auto options = e2e::findWindow(kCaption, kOptionsW, kOptionsH, e2e::left());
    ASSERT_TRUE(options) << "the click did not reach FORMAT C:";
    EXPECT_TRUE(e2e::gone(kCaption, kMainW, kMainH, e2e::left()));
    EXPECT_TRUE(e2e::visibleWindows("!!!! WARNING.*").empty()) << "the click hit EXIT";
    EXPECT_TRUE(zornex.running());
}

TEST(MainRoadRealWindow, TheLogoOpensTheAboutBoxAtItsPlaceAndItsTitleBarCloseButtonEndsTheProgram) {
    e2e::Program zornex(ZORNEX_EXE);
    const auto mainScreen = roadToMainScreen();
    ASSERT_TRUE(mainScreen) << "no main screen";
#ifndef ZORNEX_UNDER_WINE
    EXPECT_FALSE(e2e::offersClose(*mainScreen)) << "the main screen has no close box";
#else
    // Wine offers the window manager's close on every enabled window, with or
    // without a system menu; that the main screen has none is checked from
    // inside (win32_host_tests), where Windows decides it exactly.
#endif
    // The logo `Image2` lies in `Frame3`.
    clickIn(*mainScreen, place(screens::Form2::Design(), "Image2"));

    const rt::FormDesign& aboutBox = screens::Form5::Design();
    const auto about = e2e::findWindow("Form5", px(aboutBox.clientWidth), px(aboutBox.clientHeight), e2e::left());
    ASSERT_TRUE(about) << "no about box";
    EXPECT_EQ(e2e::geometry(*about),
              (e2e::Geometry{px(aboutBox.left), px(aboutBox.top), px(aboutBox.clientWidth), px(aboutBox.clientHeight)}))
        << "its client area at its design place";
    EXPECT_EQ(e2e::property(*about, "_NET_WM_STATE").find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos)
        << "it has a taskbar button";
    EXPECT_TRUE(e2e::gone(kCaption, kMainW, kMainH, e2e::left())) << "the main screen is still there";
    EXPECT_TRUE(e2e::offersClose(*about)) << "it asks the window manager for a close box";

    // The close button of its title bar: the about box goes, and with it the
    // program.
    std::string why;
    const auto close = e2e::closeButton(*about, &why);
    ASSERT_TRUE(close) << why;
    e2e::clickAt(*close);
    const auto code = zornex.waitExit(e2e::left());
    ASSERT_TRUE(code) << "the process did not end; " << e2e::stillRunning(zornex.pid());
    EXPECT_EQ(*code, 0);
}
