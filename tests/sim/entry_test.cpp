// The splash and the welcome box, the start and the end, on the simulated host.
#include <gtest/gtest.h>

#include "app/registry.h"
#include "tests/sim/sim_app.h"

using test::Names;
using test::SimApp;

// The tools and the tests go through app::kScreens; it must name what the
// registry makes, in the order it makes them.
TEST(Registry, NamesTheScreensItMakesInOrder) {
    SimApp app(false);
    Names made;
    // The names are gathered in the order forms() yields them, so comparing whole lists catches a
    // missing, an extra or a swapped name alike.
    for (const rt::Form* f : app.program.runtime().forms()) made.push_back(f->name());
    EXPECT_EQ(made, Names(std::begin(app::kScreens), std::end(app::kScreens)));
}

TEST(Start, ShowsOnlyTheSplash) {
    SimApp app;
    EXPECT_EQ(app.loaded(), Names{"Form4"});
    EXPECT_TRUE(app["Form4"].shown());
    EXPECT_EQ(app.host.lines("show "), Names{"show Form4"});
    EXPECT_EQ(app.host.focus(), app["Form4"].peek("Command1")) << "Начать holds the focus";
}

TEST(Splash, CloseEndsTheProgramWithoutAnotherScreen) {
    SimApp app;
    app.host.click(app["Form4"], "Command2");
    EXPECT_TRUE(app.host.ended());
    EXPECT_TRUE(app.loaded().empty());
    EXPECT_EQ(app.host.lines("show "), Names{"show Form4"});
    // The full transcript fixes the order too: the splash is unloaded before the program ends, and
    // nothing is loaded in between.
    EXPECT_EQ(app.host.lines(), (Names{"load Form4", "show Form4", "unload Form4", "end"}));
}

TEST(Splash, StartShowsTheWelcomeBoxWithCounterAtOne) {
    SimApp app;
    // Any value but 1 would do: with 7 in it, the 1 checked below must have been written by the
    // click.
    app.m().Counter = 7;  // whatever it held
    app.host.click(app["Form4"], "Command1");
    EXPECT_EQ(app.loaded(), Names{"Form1"});
    EXPECT_EQ(app.m().Counter, 1);
    // The welcome box is created (and its Load runs) while the splash is still there.
    EXPECT_EQ(app.host.lines(), (Names{"load Form4", "show Form4", "load Form1", "show Form1", "unload Form4"}));
    EXPECT_FALSE(app.host.ended());
}

TEST(Splash, KeyboardPressesStart) {
    SimApp app;
    // press() goes to the control that holds the focus, which is Command1 when the splash opens.
    app.host.press();
    EXPECT_EQ(app.loaded(), Names{"Form1"});
}

TEST(Splash, TabThenKeyboardPressesClose) {
    SimApp app;
    app.host.tab();
    EXPECT_EQ(app.host.focus(), app["Form4"].peek("Command2"));
    app.host.press();
    EXPECT_TRUE(app.host.ended());
}

// The parameter is the name of the button to click; the fixture keeps no state, so each case
// builds its own SimApp.
class WelcomeOk : public ::testing::TestWithParam<const char*> {};

TEST_P(WelcomeOk, EitherOkLeadsToTheMainScreen) {
    SimApp app;
    app.host.click(app["Form4"], "Command1");
    // Form1 is loaded by the click above, so these two clicks cannot change places.
    app.host.click(app["Form1"], GetParam());
    EXPECT_EQ(app.loaded(), Names{"Form2"});
    EXPECT_EQ(app.m().Counter, 1);
    EXPECT_TRUE(app["Form2"].shown());
    EXPECT_FALSE(app.host.ended());
}

INSTANTIATE_TEST_SUITE_P(BothButtons, WelcomeOk, ::testing::Values("Command1", "Command2"));

TEST(Welcome, FocusStartsOnTheLeftOkAndTheKeyboardPressesIt) {
    SimApp app;
    app.host.press();
    EXPECT_EQ(app.host.focus(), app["Form1"].peek("Command2"));
    // The position is checked because Command2, not Command1, is the button on the left.
    EXPECT_EQ(app["Form1"].peek("Command2")->Left(), 240.0f);
    app.host.press();
    EXPECT_EQ(app.loaded(), Names{"Form2"});
}

TEST(Welcome, TextsAndSettingsAsDesigned) {
    SimApp app;
    app.host.press();
    rt::Form& f = app["Form1"];
    EXPECT_EQ(f.design().caption, "Zornex 2.8e (GOLD EDITION)");
    EXPECT_EQ(f.peek("Label2")->Caption(), "Для начала нажмите \"ОК\" для отмены нажмите \"CANCEL\"");
    EXPECT_EQ(f.peek("Label2")->ForeColor(), rt::Color::Rgb(0, 0, 255));
    EXPECT_EQ(f.peek("Command1")->Caption(), "OK");
    EXPECT_EQ(f.peek("Command2")->Caption(), "OK");
    EXPECT_FALSE(f.design().controlBox);
}

TEST(CloseRequest, ClosingTheLastScreenEndsTheProgram) {
    SimApp app;
    app.host.press();
    // Form1 has no control box, so the close request is put through the host; by now Form1 is the
    // one screen loaded, as Command1 of the splash unloaded Form4.
    app.host.closeWindow(app["Form1"]);
    EXPECT_TRUE(app.loaded().empty());
    EXPECT_TRUE(app.host.ended());
}
