// The program in a real window under a window manager, driven by a real
// pointer: the extra options, each reached from the options screen along
// the real road from the splash.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "screens/entry/form1.h"
#include "screens/entry/form2.h"
#include "screens/entry/form4.h"
#include "screens/extras/calc.h"
#include "screens/extras/drvspase.h"
#include "screens/extras/save.h"
#include "screens/extras/save2.h"
#include "screens/extras/scand.h"
#include "screens/format/form3.h"
#include "tests/e2e/x11_session.h"

using namespace std::chrono_literals;

namespace {

using e2e::clickIn;
using e2e::place;
using e2e::px;
using e2e::Rect;

// Main screen and options screen share their caption; the size tells them apart.
const std::string kMainCaption = "ZORNEX 2\\.8e \\(GOLD EDITION\\)";

const rt::FormDesign& options() { return screens::Form3::Design(); }

std::optional<unsigned long> findOptions(std::chrono::milliseconds timeout) {
    return e2e::findWindow(kMainCaption, px(options().clientWidth), px(options().clientHeight), timeout);
}

bool optionsGone(std::chrono::milliseconds timeout) {
    return e2e::gone(kMainCaption, px(options().clientWidth), px(options().clientHeight), timeout);
}

// Splash "Начать", then the right-hand "OK" of the welcome box, then
// "FORMAT C:" on the right of the main screen. The pointer never passes over
// the main screen's EXIT on the left.
std::optional<unsigned long> roadToOptions() {
    const auto splash = e2e::findWindow("Form4", e2e::left());
    if (!splash) return std::nullopt;
    clickIn(*splash, place(screens::Form4::Design(), "Command1"));
    const auto welcome = e2e::findWindow("Zornex 2\\.8e \\(GOLD EDITION\\)", e2e::left());
    if (!welcome) return std::nullopt;
    clickIn(*welcome, place(screens::Form1::Design(), "Command1"));
    const rt::FormDesign& mainScreen = screens::Form2::Design();
    const auto main =
        e2e::findWindow(kMainCaption, px(mainScreen.clientWidth), px(mainScreen.clientHeight), e2e::left());
    if (!main) return std::nullopt;
    clickIn(*main, place(mainScreen, "Command2"));
    return findOptions(e2e::left());
}

// Selects an extra option (in Frame2 inside Frame1) and clicks "Запустить".
void launch(unsigned long window, const char* option) {
    clickIn(window, place(options(), option));
    clickIn(window, place(options(), "Command1"));
}

struct Tool {
    const char* screen;
    const char* caption;                // a regular expression, anchored
    const char* option;                 // its option on the options screen
    const rt::FormDesign& (*design)();  // its screen
    const char* leave;                  // the button that leads back
    int width() const { return px(design().clientWidth); }
    int height() const { return px(design().clientHeight); }
};

const Tool kBackup{"save", "СОХРАНЕНИЕ СИСТЕМНЫХ ФАЙЛОВ", "check1", screens::save::Design, "Command2"};
const Tool kDiskCheck{"scand", "System error #127", "check2", screens::scand::Design, "Command1"};
const Tool kCompression{"drvspase", "Zornex \\[сжатие дисков\\]", "check3", screens::drvspase::Design, "Command2"};
const Tool kCalculator{"calc", "Form5", "check4", screens::calc::Design, "Command12"};

std::optional<unsigned long> open(unsigned long options, const Tool& tool) {
    launch(options, tool.option);
    return e2e::findWindow(tool.caption, tool.width(), tool.height(), e2e::left());
}

const std::string kFatalTitle = "System error #243\\.";

}  // namespace

TEST(ExtrasRealWindow, EveryExtraOptionOpensItsToolAndTheToolLeadsBackToTheOptions) {
    e2e::Program zornex(ZORNEX_EXE);
    auto options = roadToOptions();
    ASSERT_TRUE(options) << "the options screen did not come";
    EXPECT_TRUE(e2e::visibleWindows("Form4").empty());
#ifndef ZORNEX_UNDER_WINE
    // Every tool runs under the program's own restriction.
    EXPECT_EQ(e2e::unconfined(zornex.pid()), "");
#endif
    for (const Tool& tool : {kDiskCheck, kCalculator, kCompression, kBackup}) {
        SCOPED_TRACE(tool.screen);
        const auto window = open(*options, tool);
        ASSERT_TRUE(window) << "no window " << tool.caption;
        EXPECT_EQ(e2e::geometry(*window), e2e::centred(tool.width(), tool.height()));
        EXPECT_NE(e2e::property(*window, "_NET_WM_STATE").find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos);
        EXPECT_TRUE(optionsGone(e2e::left())) << "the options screen is still there";

        clickIn(*window, place(tool.design(), tool.leave));
        options = findOptions(e2e::left());
        ASSERT_TRUE(options) << "the options screen did not come back";
        EXPECT_TRUE(e2e::gone(tool.caption, e2e::left())) << "the tool is still there";
        EXPECT_TRUE(zornex.running());
    }
}

TEST(ExtrasRealWindow, TheCompressionRunStacksFatalBoxesAndOneOkLeadsBackToTheOptions) {
    e2e::Program zornex(ZORNEX_EXE);
    const auto options = roadToOptions();
    ASSERT_TRUE(options);
    const auto compression = open(*options, kCompression);
    ASSERT_TRUE(compression);
    clickIn(*compression, place(screens::drvspase::Design(), "Command1"));  // "Запустить"

    // 37 ticks of 340 ms bring the first box, and every tick after one more.
    const auto box = e2e::findWindow(kFatalTitle, e2e::left());
    ASSERT_TRUE(box) << "no fatal box";
    EXPECT_TRUE(e2e::waitFor([&] { return e2e::visibleWindows(kFatalTitle).size() >= 2; }, e2e::left()))
        << "no second box stacked over the first";
    EXPECT_FALSE(e2e::visibleWindows(kCompression.caption).empty()) << "the screen waits behind its boxes";

    // OK, in the box in front: the last opened, which the layer steps down
    // and right of the ones below it (the system's own boxes, under Wine,
    // lie on one spot). A box that opens meanwhile lies over it: then the
    // click is tried again on the new one in front.
    bool back = false;
    for (int tries = 0; tries < 12 && !back; ++tries) {
        unsigned long top = *box;
        for (unsigned long b : e2e::visibleWindows(kFatalTitle)) {
            const e2e::Geometry gb = e2e::geometry(b), gt = e2e::geometry(top);
            if (gb.x + gb.y > gt.x + gt.y) top = b;
        }
        const e2e::Geometry g = e2e::geometry(top);
        e2e::moveTo(top, g.width / 2, g.height - 24);
        e2e::click();
        back = findOptions(1000ms).has_value();
    }
    ASSERT_TRUE(back) << "the options screen did not come back";
    EXPECT_TRUE(e2e::gone(kFatalTitle, e2e::left())) << "boxes are left open";
    EXPECT_TRUE(e2e::gone(kCompression.caption, e2e::left()));
    // The run is over: no more boxes come.
    EXPECT_FALSE(e2e::waitFor([&] { return !e2e::visibleWindows(kFatalTitle).empty(); }, 1500ms));
    EXPECT_TRUE(zornex.running());
}

TEST(ExtrasRealWindow, CancelOnTheBackupWaitEndsTheProgramOnceTheBarIsFull) {
    e2e::Program zornex(ZORNEX_EXE);
    const auto options = roadToOptions();
    ASSERT_TRUE(options);
    const auto backup = open(*options, kBackup);
    ASSERT_TRUE(backup);

    const auto started = std::chrono::steady_clock::now();
    clickIn(*backup, place(screens::save::Design(), "Command1"));  // "Запустить"
    const rt::FormDesign& waitScreen = screens::save2::Design();
    const auto wait =
        e2e::findWindow("Подождите\\.\\.\\.\\.", px(waitScreen.clientWidth), px(waitScreen.clientHeight), e2e::left());
    ASSERT_TRUE(wait) << "no wait screen";
    EXPECT_EQ(e2e::geometry(*wait), e2e::centred(e2e::clientWidth(waitScreen), e2e::clientHeight(waitScreen)));
    EXPECT_TRUE(e2e::gone(kBackup.caption, e2e::left()));

    // "Отменить" is disabled while the bar fills (230 ticks of 200 ms).
    const Rect cancel = place(waitScreen, "Command1");
    clickIn(*wait, cancel);
    EXPECT_FALSE(zornex.waitExit(1s)) << "a click on the disabled button ended the program";

    std::optional<int> code;
    const bool ended = e2e::waitFor(
        [&] {
            clickIn(*wait, cancel);
            code = zornex.waitExit(500ms);
            return code.has_value();
        },
        e2e::left());
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(*code, 0);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 46s) << "ended before the bar was full";
    EXPECT_TRUE(e2e::visibleWindows("Подождите\\.\\.\\.\\.").empty());
}

// The window manager shows each screen's caption and each box's title as
// they are, with nothing appended.
TEST(ExtrasRealWindow, TitleBarsShowTheCaptionsAlone) {
    e2e::Program zornex(ZORNEX_EXE);
    const auto options = roadToOptions();
    ASSERT_TRUE(options);
    const auto check = open(*options, kDiskCheck);
    ASSERT_TRUE(check);
    EXPECT_EQ(e2e::property(*check, "_NET_WM_NAME"), "_NET_WM_NAME(UTF8_STRING) = \"System error #127\"");
    clickIn(*check, place(kDiskCheck.design(), kDiskCheck.leave));
    const auto back = findOptions(e2e::left());
    ASSERT_TRUE(back);
    EXPECT_EQ(e2e::property(*back, "_NET_WM_NAME"), "_NET_WM_NAME(UTF8_STRING) = \"ZORNEX 2.8e (GOLD EDITION)\"");
}
