// What the window manager asks of a screen, on every desktop host (the Qt
// program and the Windows program under Wine): a screen without a taskbar
// button that is minimised, maximised or made full screen comes back as it
// was, at its place and size.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "screens/entry/form1.h"
#include "screens/entry/form2.h"
#include "screens/entry/form4.h"
#include "screens/format/form3.h"
#include "tests/e2e/x11_session.h"

using namespace std::chrono_literals;

namespace {

using e2e::clickIn;
using e2e::place;

const std::string kMainCaption = "ZORNEX 2\\.8e \\(GOLD EDITION\\)";
const int kOptionsW = e2e::clientWidth(screens::Form3::Design()),
          kOptionsH = e2e::clientHeight(screens::Form3::Design());

// Splash "Начать", the welcome box's right-hand "OK", then "FORMAT C:".
std::optional<unsigned long> roadToOptions() {
    const auto splash = e2e::findWindow("Form4", e2e::left());
    if (!splash) return std::nullopt;
    clickIn(*splash, place(screens::Form4::Design(), "Command1"));
    const auto welcome = e2e::findWindow("Zornex 2\\.8e \\(GOLD EDITION\\)", e2e::left());
    if (!welcome) return std::nullopt;
    clickIn(*welcome, place(screens::Form1::Design(), "Command1"));
    const rt::FormDesign& mainScreen = screens::Form2::Design();
    const auto main =
        e2e::findWindow(kMainCaption, e2e::clientWidth(mainScreen), e2e::clientHeight(mainScreen), e2e::left());
    if (!main) return std::nullopt;
    clickIn(*main, place(mainScreen, "Command2"));
    return e2e::findWindow(kMainCaption, kOptionsW, kOptionsH, e2e::left());
}

}  // namespace

TEST(WindowManagerRealWindow, AScreenTheWindowManagerMinimisesOrMaximisesComesBackAsItWas) {
    e2e::Program zornex(ZORNEX_EXE);
    // The options screen has no taskbar button: minimised for good, it would
    // be out of reach.
    const auto options = roadToOptions();
    ASSERT_TRUE(options);
    const e2e::Geometry at = e2e::geometry(*options);
    const std::string id = std::to_string(*options);
    struct Request {
        const char* what;
        std::string command;
    };
    std::vector<Request> requests{{"minimise", "xdotool windowminimize " + id},
                                  {"maximise", "wmctrl -i -r " + id + " -b add,maximized_vert,maximized_horz"}};
#ifndef ZORNEX_UNDER_WINE
    // Wine passes a window manager's full screen on to no program (the
    // window stays full screen, at its own size in the screen's corner).
    requests.push_back({"full screen", "wmctrl -i -r " + id + " -b add,fullscreen"});
#endif
    auto shownAsItWas = [&] {
        const std::string state = e2e::property(*options, "_NET_WM_STATE");
        return e2e::sh("xwininfo -id " + id).out.find("Map State: IsViewable") != std::string::npos &&
               e2e::property(*options, "WM_STATE").find("Normal") != std::string::npos &&
               state.find("_NET_WM_STATE_HIDDEN") == std::string::npos &&
               state.find("_NET_WM_STATE_MAXIMIZED") == std::string::npos &&
               state.find("_NET_WM_STATE_FULLSCREEN") == std::string::npos && e2e::geometry(*options) == at;
    };
    // The window manager answers each request by setting the window's
    // state (one it refuses, by setting it again as it was).
    e2e::PropertyWatch answers(*options, {"WM_STATE", "_NET_WM_STATE"});
    // Twice each: a screen that came back once comes back again.
    for (int round = 0; round < 2; ++round)
        for (const Request& r : requests) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(answers.catchUp(e2e::left()));
            ASSERT_EQ(e2e::sh(r.command).status, 0) << r.what;
            ASSERT_TRUE(answers.changed(e2e::left())) << r.what << ": the window manager did not answer";
            EXPECT_TRUE(e2e::waitFor(shownAsItWas, e2e::left()))
                << r.what << ": " << e2e::property(*options, "WM_STATE") << " "
                << e2e::property(*options, "_NET_WM_STATE") << " " << testing::PrintToString(e2e::geometry(*options));
        }
    EXPECT_TRUE(zornex.running());
}
