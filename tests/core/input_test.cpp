// Input rules of the forms layer that every host shares: the keyboard over
// option groups, the bound on open boxes, and conversions that ignore the
// locale.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "runtime/convert.h"
#include "runtime/runtime.h"
#include "runtime/sim/sim_host.h"
#include "tests/sim/sim_app.h"

using namespace rt;

namespace {

struct OnForm3 : test::SimApp {
    rt::Form& f3 = (*this)["Form3"];
    OnForm3() {
        host.run([this] {
            f3.Show();
            (*this)["Form4"].Unload();
        });
    }
    std::string focus() const { return host.focus() ? host.focus()->key() : "(none)"; }
};

}  // namespace

TEST(OptionGroups, AreOneTabStopEnteredAtTheSelectedButton) {
    OnForm3 a;
    ASSERT_EQ(a.host.active(), &a.f3);
    // The first stop is the group Option1 to Option5, entered at Option2,
    // which the design selects.
    const test::Names forward{"Command1", "check1", "Command2", "Command3", "Option2", "Command1"};
    EXPECT_EQ(a.focus(), "Option2");
    for (const std::string& expected : forward) {
        a.host.tab();
        EXPECT_EQ(a.focus(), expected);
    }
    a.host.tab(true);
    EXPECT_EQ(a.focus(), "Option2") << "Shift+Tab goes back into the group at its selected button";
    a.host.tab(true);
    EXPECT_EQ(a.focus(), "Command3");
}

TEST(OptionGroups, ArrowKeysMoveTheSelectionWithinTheGroupAndWrap) {
    OnForm3 a;
    struct Step {
        int arrow;
        const char* selected;
    };
    for (const Step& s : {Step{+1, "Option3"}, Step{+1, "Option4"}, Step{+1, "Option5"}, Step{+1, "Option1"},
                          Step{-1, "Option5"}, Step{-1, "Option4"}}) {
        a.host.arrow(s.arrow);
        EXPECT_EQ(a.focus(), s.selected);
        for (const char* o : {"Option1", "Option2", "Option3", "Option4", "Option5"})
            EXPECT_EQ(a.f3.peek(o)->Selected(), std::string(o) == s.selected) << o << " after " << s.arrow;
    }
    // The other group is untouched.
    for (const char* c : {"check1", "check2", "check3", "check4"}) EXPECT_FALSE(a.f3.peek(c)->Selected()) << c;
}

TEST(OptionGroups, AnArrowSelectsLikeAClickSoTheKeyboardAloneOpensATool) {
    OnForm3 a;
    a.host.tab();  // "Запустить"
    a.host.tab();  // the extra options, none selected: their first one
    ASSERT_EQ(a.focus(), "check1");
    EXPECT_FALSE(a.f3.peek("check1")->Selected()) << "entering a group selects nothing";
    a.host.arrow(+1);
    EXPECT_TRUE(a.f3.peek("check2")->Selected());
    a.host.tab(true);  // back to "Запустить"
    ASSERT_EQ(a.focus(), "Command1");
    a.host.press();
    EXPECT_EQ(a.loaded(), test::Names{"scand"});
}

TEST(OptionGroups, ArrowsDoNothingOnAButton) {
    OnForm3 a;
    a.host.tab();
    ASSERT_EQ(a.focus(), "Command1");
    a.host.arrow(+1);
    EXPECT_EQ(a.focus(), "Command1");
    EXPECT_TRUE(a.f3.peek("Option2")->Selected());
}

namespace {

// A screen whose timer opens a box on every tick and never leaves.
class BoxEveryTick : public Form {
public:
    explicit BoxEveryTick(Runtime& rt) : Form(rt, design()) {
        on("Timer1", Event::Timer, [this] {
            ++ticks;
            MsgBox("again", 16, "Error");
            ++resumed;
        });
    }
    static const FormDesign& design() {
        static const FormDesign d{.name = "boxes",
                                  .caption = "Boxes",
                                  .clientWidth = 1500,
                                  .clientHeight = 1500,
                                  .controls = {{.kind = Kind::Timer, .name = "Timer1", .interval = 10}}};
        return d;
    }
    int ticks = 0, resumed = 0;
};

}  // namespace

TEST(Boxes, StackOnlyUpToTheBoundAndGoOnWhenOneCloses) {
    sim::SimHost host;
    Runtime runtime(host);
    BoxEveryTick screen(runtime);
    host.start([&] { screen.Show(); });
    const int bound = int(Runtime::kMaxOpenBoxes);
    host.advance(10LL * (bound + 200));
    EXPECT_EQ(int(host.boxes().size()), bound);
    EXPECT_EQ(screen.ticks, bound) << "no tick is delivered at the bound";
    EXPECT_EQ(screen.resumed, 0);
    EXPECT_TRUE(screen.loaded());

    host.dismiss();  // the top one: its handler resumes, and ticks go on
    EXPECT_EQ(screen.resumed, 1);
    host.advance(10);
    EXPECT_EQ(int(host.boxes().size()), bound);
    EXPECT_EQ(screen.ticks, bound + 1);

    host.run([&] { screen.Unload(); });  // every box closes with its screen
    EXPECT_TRUE(host.ended());
    EXPECT_EQ(screen.resumed, bound + 1);
    host.shutdown();
}

TEST(Input, DisabledControlsSwallowTheMouseInTheLayerItself) {
    test::SimApp a;
    rt::Form& f2 = a["Form2"];
    a.host.run([&] {
        f2.Show();
        a["Form4"].Unload();
        rt::Control& exit = f2.loadedControl("Command1");
        exit.setEnabled(false);
        // Straight through the layer, as any host would report it: the
        // pointer over the button, a click on it, Enter and Space.
        const float x = exit.Left() + exit.Width() / 2, y = exit.Top() + exit.Height() / 2;
        f2.runtime().pointerMoved(f2, x, y);
        f2.runtime().pointerPressed(f2, x, y);
        f2.runtime().pointerReleased(f2, x, y);
        for (rt::Key k : {rt::Key::Enter, rt::Key::Space}) {
            f2.runtime().keyDown(f2, k);
            f2.runtime().keyUp(f2, k);
        }
    });
    EXPECT_EQ(f2.peek("Command1")->Left(), 240) << "no dodge";
    EXPECT_EQ(a.host.beeps(), 0) << "no warning";
    a.host.run([&] {
        rt::Control& exit = f2.loadedControl("Command1");
        exit.setEnabled(true);
        f2.runtime().pointerMoved(f2, exit.Left() + exit.Width() / 2, exit.Top() + exit.Height() / 2);
    });
    EXPECT_EQ(f2.peek("Command1")->Left(), 4200);
}

TEST(Convert, IgnoresTheLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
#ifdef _WIN32
    // Windows' C runtime knows its locales by their Windows names.
    const char* russian = "Russian_Russia.1251";
#else
    const char* russian = "ru_RU.UTF-8";
#endif
    ASSERT_NE(std::setlocale(LC_ALL, russian), nullptr) << "the Russian locale must be installed (locales-all)";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",") << "the locale in force uses a decimal comma";
    const std::string half = Str(0.5f), big = Str(1.5e7f + 1.0f), small = Str(1.25e-5f);
    const auto parsed = ToNumber("1.5");
    const auto comma = ToNumber("1,5");
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(half, "0.5");
    EXPECT_EQ(big, "1.5E+07");
    EXPECT_EQ(small, "1.25E-05");
    EXPECT_EQ(parsed, 1.5);
    EXPECT_FALSE(comma) << "a comma is not a decimal point here";
}
