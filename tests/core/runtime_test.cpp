// The forms layer on the simulated host, with small screens of its own.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "runtime/convert.h"
#include "runtime/runtime.h"
#include "runtime/sim/sim_host.h"

using namespace rt;
using Names = std::vector<std::string>;

namespace {

// Two option groups come from nesting: Outer1 and Outer2 sit directly in Frame1, Inner1 and Inner2
// in Frame2, which is itself inside Frame1. Outer1 alone starts selected. The tests below rely on
// the numbers here, such as the 100 ms interval, the length limit of 5 and the strip right of
// Text1 that no control covers.
FormDesign tickerDesign() {
    FormDesign d;
    d.name = "ticker";
    d.caption = "Ticker";
    d.clientWidth = 3000;
    d.clientHeight = 2000;
    // clang-format off
    d.controls = {
        {.kind = Kind::Timer, .name = "Timer1", .interval = 100},
        {.kind = Kind::Label, .name = "Lbl", .left = 0, .top = 0, .width = 1500, .height = 300, .caption = "0"},
        {.kind = Kind::TextBox, .name = "Text1", .left = 0, .top = 600, .width = 1500, .height = 300, .maxLength = 5},
        {.kind = Kind::Frame, .name = "Frame1", .left = 0, .top = 1000, .width = 3000, .height = 1000},
        {.kind = Kind::Frame, .name = "Frame2", .container = "Frame1", .left = 1500, .top = 0, .width = 1500, .height = 1000},
        {.kind = Kind::OptionButton, .name = "Inner1", .container = "Frame2", .left = 100, .top = 100, .width = 1000, .height = 300},
        {.kind = Kind::OptionButton, .name = "Inner2", .container = "Frame2", .left = 100, .top = 500, .width = 1000, .height = 300},
        {.kind = Kind::OptionButton, .name = "Outer1", .container = "Frame1", .left = 100, .top = 100, .width = 1000, .height = 300, .selected = true},
        {.kind = Kind::OptionButton, .name = "Outer2", .container = "Frame1", .left = 100, .top = 500, .width = 1000, .height = 300},
        // Front to back: the button lies over the label at the same place.
        {.kind = Kind::PushButton, .name = "Cover", .left = 1500, .top = 0, .width = 1500, .height = 300, .caption = "x"},
        {.kind = Kind::Label, .name = "Under", .left = 1500, .top = 0, .width = 1500, .height = 300},
    };
    // clang-format on
    d.tabOrder = {"Cover", "Text1"};
    return d;
}

// A screen whose timer opens a box on every tick, like the error screens do.
class Ticker : public Form {
public:
    // Handlers registered under the empty name belong to the screen itself, the others to the
    // named control. Cover hides itself on its first mouse move, so a second move to the same
    // place meets Under instead.
    explicit Ticker(Runtime& rt) : Form(rt, design()) {
        on("", Event::Load, [this] { ++loads; });
        on("", Event::MouseMove, [this] { ++screenMoves; });
        on("Timer1", Event::Timer, [this] { Timer1_Timer(); });
        on("Cover", Event::MouseMove, [this] { loadedControl("Cover").setVisible(false); });
    }
    static const FormDesign& design() {
        static const FormDesign d = tickerDesign();
        return d;
    }
    // With boxEvery set, MsgBox does not return until its box has gone and the loops nested above
    // it have ended, yet the timer keeps ticking. This handler is therefore entered again while
    // earlier calls still wait: at 300 ms three calls are on the stack, each stopped at its own
    // box.
    void Timer1_Timer() {
        const int n = ++ticks;
        loadedControl("Lbl").setCaption(std::to_string(n));
        if (!boxEvery) return;
        MsgBox("tick " + std::to_string(n), 16, "Error");
        // By now another call may already have unloaded this screen. What follows must bear being
        // repeated, so it touches no control: loadedControl would create the unloaded screen
        // again.
        ++resumed;
        // The other screen is shown before this one goes, because unloading the last loaded screen
        // ends the program.
        other->Show();
        Unload();
    }
    // Not owned. It is dereferenced after a box closes, so it must be set before boxEvery is
    // turned on.
    Form* other = nullptr;
    bool boxEvery = false;
    // These belong to the C++ object and not to the loaded screen, so they keep counting across
    // Unload: a screen loaded, unloaded and loaded again has loads at 2.
    int loads = 0, ticks = 0, resumed = 0, screenMoves = 0;
};

// A second screen without controls or timers. Showing it lets a test unload the ticker without
// ending the program.
class Plain : public Form {
public:
    explicit Plain(Runtime& rt) : Form(rt, design()) {
        on("", Event::Load, [this] { ++loads; });
    }
    static const FormDesign& design() {
        static const FormDesign d{.name = "plain", .caption = "Plain", .clientWidth = 1500, .clientHeight = 1500};
        return d;
    }
    int loads = 0;
};

// The order of the members matters: the host must exist before the runtime that refers to it, and
// the runtime before the screens. Destruction goes the other way round.
struct Fixture {
    sim::SimHost host;
    Runtime rt{host};
    Ticker ticker{rt};
    Plain plain{rt};
    Fixture() {
        // Set before the host starts, so that no tick can find the pointer null. Only the ticker
        // is shown at the start; plain is constructed but not yet loaded.
        ticker.other = &plain;
        host.start([this] { ticker.Show(); });
    }
    // Runs while the screens and the runtime are still alive, since members are destroyed after
    // this body. A test may end with boxes open, and the handlers waiting in them use the screens.
    ~Fixture() { host.shutdown(); }
};

}  // namespace

TEST(Lifecycle, ShowTwiceLoadsOnceAndUnloadTwiceChangesNothing) {
    Fixture f;
    // The fixture has already shown the ticker once, so this is the second Show.
    f.host.run([&] { f.ticker.Show(); });
    EXPECT_EQ(f.ticker.loads, 1);
    f.host.run([&] {
        // Keeps one screen loaded, so the ticker's unloading does not end the program and ended()
        // stays false below.
        f.plain.Show();
        f.ticker.Unload();
        f.ticker.Unload();
    });
    EXPECT_EQ(f.host.lines("unload"), Names{"unload ticker"});
    EXPECT_FALSE(f.host.ended());
}

TEST(Lifecycle, FirstAccessToAControlCreatesTheScreenHidden) {
    Fixture f;
    f.host.run([&] {
        f.plain.Show();
        f.ticker.Unload();
    });
    // The ticker is unloaded at this point. Reaching for one of its controls loads it, running
    // Load a second time, but does not show it.
    f.host.run([&] { f.ticker.loadedControl("Lbl").setCaption("prepared"); });
    EXPECT_TRUE(f.ticker.loaded());
    EXPECT_FALSE(f.ticker.shown());
    EXPECT_EQ(f.ticker.loads, 2);
    EXPECT_EQ(f.ticker.peek("Lbl")->Caption(), "prepared");
    f.host.run([&] { f.ticker.Show(); });
    EXPECT_EQ(f.ticker.loads, 2) << "showing a prepared screen does not load it again";
    EXPECT_EQ(f.ticker.peek("Lbl")->Caption(), "prepared");
}

TEST(Lifecycle, UnloadForgetsEveryChange) {
    Fixture f;
    f.host.run([&] {
        f.ticker.loadedControl("Lbl").setCaption("changed");
        f.ticker.loadedControl("Cover").setLeft(10.5f);
        // Inner2 is in another group than Outer1, so this leaves Outer1 selected. After the reload
        // both must be back at the values of the design.
        f.ticker.loadedControl("Inner2").setSelected(true);
        f.plain.Show();
        f.ticker.Unload();
        f.ticker.Show();
    });
    EXPECT_EQ(f.ticker.peek("Lbl")->Caption(), "0");
    EXPECT_EQ(f.ticker.peek("Cover")->Left(), 1500.0f);
    EXPECT_FALSE(f.ticker.peek("Inner2")->Selected());
    EXPECT_TRUE(f.ticker.peek("Outer1")->Selected());
}

TEST(Lifecycle, TheProgramEndsWhenTheLastScreenIsUnloaded) {
    Fixture f;
    f.host.run([&] {
        f.plain.Show();
        f.ticker.Unload();
    });
    EXPECT_FALSE(f.host.ended());
    f.host.run([&] { f.plain.Unload(); });
    EXPECT_TRUE(f.host.ended());
    // Show after the end is ignored without an error: plain stays unloaded.
    f.host.run([&] { f.plain.Show(); });
    EXPECT_FALSE(f.plain.loaded()) << "nothing comes back after the end";
}

// The comparisons are exact on purpose. A position that was rounded to whole units or to pixels on
// the way would come back as 4200 or 2690 and fail.
TEST(Properties, ReadBackExactlyAsWritten) {
    Fixture f;
    f.host.run([&] {
        f.ticker.loadedControl("Cover").setLeft(4200.25f);
        f.ticker.loadedControl("Lbl").setTop(2689.999f);
    });
    EXPECT_EQ(f.ticker.peek("Cover")->Left(), 4200.25f);
    EXPECT_EQ(f.ticker.peek("Lbl")->Top(), 2689.999f);
}

TEST(Properties, MaxLengthCutsAssignedTextByCharacters) {
    Fixture f;
    // Seven letters of two bytes each in UTF-8. The limit of 5 keeps five letters, which are ten
    // bytes; counting bytes would cut the third letter in half.
    f.host.run([&] { f.ticker.loadedControl("Text1").setText("абвгдеж"); });
    EXPECT_EQ(f.ticker.peek("Text1")->Text(), "абвгд");
    f.host.run([&] { f.ticker.loadedControl("Text1").setText("12"); });
    EXPECT_EQ(f.ticker.peek("Text1")->Text(), "12");
}

TEST(OptionGroups, OneGroupPerDirectContainerAlsoInNestedFrames) {
    Fixture f;
    auto sel = [&](const char* n) { return f.ticker.peek(n)->Selected(); };
    f.host.click(f.ticker, "Inner1");
    EXPECT_TRUE(sel("Inner1"));
    EXPECT_TRUE(sel("Outer1")) << "the outer frame's group is not touched";
    f.host.click(f.ticker, "Outer2");
    EXPECT_TRUE(sel("Outer2"));
    EXPECT_FALSE(sel("Outer1"));
    EXPECT_TRUE(sel("Inner1"));
    f.host.click(f.ticker, "Inner2");
    EXPECT_FALSE(sel("Inner1"));
    EXPECT_TRUE(sel("Inner2"));
    EXPECT_TRUE(sel("Outer2"));
}

TEST(Routing, FrontControlGetsTheMoveAndALabelWithoutHandlerSwallowsIt) {
    Fixture f;
    f.host.moveOver(f.ticker, "Under");  // the button in front takes it and hides
    EXPECT_FALSE(f.ticker.peek("Cover")->Visible());
    EXPECT_EQ(f.ticker.screenMoves, 0);
    f.host.moveOver(f.ticker, "Under");  // now the label, which has no handler
    EXPECT_EQ(f.ticker.screenMoves, 0);
    // This point is right of Text1, which ends at 1500, below Cover and Under, which end at 300,
    // and above Frame1, which starts at 1000. No control lies there, so the screen's own handler
    // gets the move.
    f.host.moveAt(f.ticker, 2500, 700);  // bare screen
    EXPECT_EQ(f.ticker.screenMoves, 1);
}

TEST(Timers, TickOnTheVirtualClockAndStopWithTheScreen) {
    Fixture f;
    // One millisecond short of the first deadline; the next step lands exactly on it, and a tick
    // due at the very end of an advance still runs.
    f.host.advance(99);
    EXPECT_EQ(f.ticker.ticks, 0);
    f.host.advance(1);
    EXPECT_EQ(f.ticker.ticks, 1);
    f.host.advance(3600 * 1000);  // an hour in one step
    // The clock went from 100 ms to 3600100 ms, which gives 36000 more ticks after the first one.
    // None is lost or merged in the long step.
    EXPECT_EQ(f.ticker.ticks, 36001);
    f.host.run([&] {
        f.plain.Show();
        f.ticker.Unload();
    });
    f.host.advance(1000);
    EXPECT_EQ(f.ticker.ticks, 36001);
}

TEST(Timers, ATimerWaitingInABoxTicksAgainAndStacksBoxes) {
    Fixture f;
    f.ticker.boxEvery = true;
    // Ticks fall at 100, 200 and 300 ms, and the next would come at 400. The boxes are listed
    // oldest first, and no handler has got past its MsgBox.
    f.host.advance(350);
    ASSERT_EQ(f.host.boxes().size(), 3u);
    EXPECT_EQ(f.host.boxes()[0].text, "tick 1");
    EXPECT_EQ(f.host.boxes()[2].text, "tick 3");
    EXPECT_EQ(f.ticker.resumed, 0);
}

// The parameter picks the order of closing: true takes the oldest box each time, false closes just
// the newest one.
class StackedBoxes : public ::testing::TestWithParam<bool> {};

TEST_P(StackedBoxes, FirstHandlerToResumeLeavesAndTheOthersChangeNothing) {
    const bool firstOpenedFirst = GetParam();
    Fixture f;
    f.ticker.boxEvery = true;
    f.host.advance(350);
    ASSERT_EQ(f.host.boxes().size(), 3u);
    if (firstOpenedFirst) {
        // The first box goes, but its handler waits until the loops above it end.
        f.host.dismiss(0);
        EXPECT_EQ(f.ticker.resumed, 0);
        EXPECT_EQ(f.host.boxes().size(), 2u);
        // Index 0 is now the box of tick 2, because the list moved up when the first box went. Its
        // handler still waits under the third.
        f.host.dismiss(0);
        EXPECT_EQ(f.ticker.resumed, 0);
        f.host.dismiss(0);
    } else {
        f.host.dismiss();
    }
    // The top handler resumed first, showed the other screen and unloaded
    // the ticker; its other boxes closed with it.
    EXPECT_TRUE(f.host.boxes().empty());
    // A box closed by the unloading also lets its MsgBox return, so all three handlers run to
    // their end. The two later ones repeat Show and Unload without effect, hence one load of plain
    // and one unload line.
    EXPECT_EQ(f.ticker.resumed, 3);
    EXPECT_FALSE(f.ticker.loaded());
    EXPECT_TRUE(f.plain.shown());
    EXPECT_EQ(f.plain.loads, 1) << "never loaded twice";
    EXPECT_EQ(f.host.lines("unload"), Names{"unload ticker"});
    f.host.advance(1000);
    EXPECT_EQ(f.ticker.ticks, 3) << "no tick of an unloaded screen";
}

INSTANTIATE_TEST_SUITE_P(Orders, StackedBoxes, ::testing::Bool());

TEST(Boxes, AreModalForTheUser) {
    Fixture f;
    f.ticker.boxEvery = true;
    f.host.advance(100);
    // Cover's handler would hide it if the move got through, so its staying visible shows that the
    // move was dropped.
    f.host.moveOver(f.ticker, "Cover");
    EXPECT_TRUE(f.ticker.peek("Cover")->Visible()) << "no mouse reaches a screen behind a box";
    // Closing the box lets the tick's handler resume, and that handler unloads the ticker.
    f.host.press();  // the keyboard goes to the box
    EXPECT_FALSE(f.ticker.loaded());
}

TEST(Convert, NumbersToText) {
    struct Case {
        float value;
        const char* text;
    };
    // Minus zero is written without its sign, although ToNumber keeps the sign when reading "-0".
    for (const Case& c : {Case{0, "0"}, Case{1, "1"}, Case{100, "100"}, Case{-3, "-3"}, Case{0.5f, "0.5"},
                          Case{2690, "2690"}, Case{1.25f, "1.25"}, Case{-0.0f, "0"}, Case{0.1f, "0.1"}})
        EXPECT_EQ(Str(c.value), c.text) << c.value;
    EXPECT_EQ(Str(std::int16_t(32767)), "32767");
    EXPECT_EQ(Str(std::int16_t(-32768)), "-32768");
}

// An empty result means the text is not a number, which keeps a failure apart from a real zero.
// Blanks around the number are allowed, but blanks alone are not a number.
TEST(Convert, TextToNumberReportsFailure) {
    EXPECT_EQ(ToNumber("007"), 7.0);
    EXPECT_EQ(ToNumber("100"), 100.0);
    EXPECT_EQ(ToNumber(" 42 "), 42.0);
    EXPECT_FALSE(ToNumber(""));
    EXPECT_FALSE(ToNumber("   "));
    EXPECT_FALSE(ToNumber("12a"));
    EXPECT_FALSE(ToNumber("inf"));
    EXPECT_FALSE(ToNumber("0x10"));
    EXPECT_FALSE(ToNumber(std::string(309, '9'))) << "beyond the double range";
    EXPECT_TRUE(ToNumber(std::string(308, '9')));
}

// Plain notation covers decimal exponents from -4 to 6: 0.0001 stays plain while 0.00001 becomes
// 1E-05. Rounding starts from the float actually stored: 0.99999997f is held as about 0.99999994,
// so seven digits give 0.9999999 and not 1.
TEST(Convert, NumbersToTextRoundToSevenDigitsWithExponentsOutsideTheUsualRange) {
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c :
         {Case{1234567.5f, "1234568"}, Case{1234566.5f, "1234566"},  // ties to even
          Case{1e7f, "1E+07"}, Case{12345678.0f, "1.234568E+07"}, Case{16777217.0f, "1.677722E+07"},
          Case{9999999.5f, "1E+07"},  // the float next to 1E+07 is 1E+07
          Case{0.0001f, "0.0001"}, Case{0.00012345f, "0.00012345"}, Case{0.00001f, "1E-05"},
          Case{std::numeric_limits<float>::max(), "3.402823E+38"},
          Case{std::numeric_limits<float>::denorm_min(), "1.401298E-45"}, Case{1e-38f, "9.999999E-39"},
          Case{-2.5e-10f, "-2.5E-10"}, Case{0.99999997f, "0.9999999"}, Case{2.0f / 3, "0.6666667"},
          Case{-1.0f / 3, "-0.3333333"}, Case{123.456f, "123.456"}, Case{1e20f, "1E+20"}, Case{99999.99f, "99999.99"}})
        EXPECT_EQ(Str(c.value), c.text) << c.value;
}

// A nonzero text that would round to zero is refused just like one that is too large, while a zero
// with a huge exponent is still zero. For the ties, 9007199254740993 lies midway between the
// doubles ending in 992 and 994 and goes to the even one, 992.
TEST(Convert, TextToNumberIsCorrectlyRoundedUpToTheEdgesOfTheDoubleRange) {
    using L = std::numeric_limits<double>;
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    for (const Case& c :
         {Case{".5", 0.5}, Case{"5.", 5.0}, Case{"+.5", 0.5}, Case{"1E5", 1e5}, Case{"1e+05", 1e5},
          Case{"-1e-05", -1e-5}, Case{"0.1", 0.1}, Case{"1e23", 1e23}, Case{"1e22", 1e22},
          Case{"9007199254740993", 9007199254740992.0},  // ties to even
          Case{"9007199254740995", 9007199254740996.0}, Case{"1e-310", 1e-310},
          Case{"4.9406564584124654e-324", L::denorm_min()}, Case{"2.4703282292062328e-324", L::denorm_min()},
          Case{"2.2250738585072014e-308", L::min()}, Case{"1.7976931348623158e308", L::max()},
          Case{"0e999999999999", 0.0}, Case{"00.000e-0", 0.0},
          // Nonzero but below half the least double, or beyond the largest.
          Case{"2.4703282292062327e-324", std::nullopt}, Case{"1e-400", std::nullopt},
          Case{"1e-99999999999999", std::nullopt}, Case{"1.7976931348623159e308", std::nullopt},
          Case{"1e400", std::nullopt},
          // Not plain decimal notation.
          Case{".", std::nullopt}, Case{"1e", std::nullopt}, Case{"1e+", std::nullopt}, Case{"e5", std::nullopt},
          Case{"-.e5", std::nullopt}, Case{"+-1", std::nullopt}, Case{"--1", std::nullopt}, Case{"-", std::nullopt},
          Case{"+", std::nullopt}, Case{"1.2.3", std::nullopt}, Case{"1e5.5", std::nullopt}, Case{"1 2", std::nullopt},
          Case{"nan", std::nullopt}}) {
        const auto got = ToNumber(c.text);
        ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(*got, *c.value) << c.text;
        }
    }
    const auto minusZero = ToNumber("-0");
    ASSERT_TRUE(minusZero);
    EXPECT_EQ(*minusZero, 0.0);
    // The comparison above cannot tell the two zeros apart, since -0.0 == 0.0, so the sign is
    // checked by itself.
    EXPECT_TRUE(std::signbit(*minusZero)) << "minus zero keeps its sign";
}

#if defined(__cpp_lib_to_chars)
// The conversions are our own (the standard ones are large); wherever the
// standard library has them, the two agree on every sample.
TEST(Convert, AgreesWithTheStandardLibrarysConversionsOnRandomSamples) {
    // A fixed seed, so a failing sample turns up again in the next run.
    std::mt19937 random(2024);
    for (int i = 0; i < 30000; ++i) {
        // Random bits instead of random values reach every exponent, the subnormal numbers
        // included. They also produce infinities and NaNs, which are skipped next, as is zero,
        // where the library would write "-0" for minus zero and Str writes "0".
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(f) || f == 0 || (std::nearbyint(f) == f && std::fabs(f) < 1e7f)) continue;
        char buf[40];
        const auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, 7);
        std::string expected(buf, r.ptr);
        // %.7g's text in the captions' spelling: a capital E.
        for (char& ch : expected)
            if (ch == 'e') ch = 'E';
        ASSERT_EQ(Str(f), expected) << std::hexfloat << f;
    }
    const char digits[] = "0123456789.eE-+";
    for (int i = 0; i < 30000; ++i) {
        std::string text;
        if (i % 2) {
            // From 1 to 24 characters, so text[0] below always exists. The modulus 15 leaves out
            // the array's terminating null.
            for (std::size_t n = 1 + random() % 24; n > 0; --n) text += digits[random() % 15];
        } else {  // a double's text at some precision
            char buf[40];
            const double d = std::bit_cast<double>((std::uint64_t(random()) << 32) | random());
            if (!std::isfinite(d)) continue;
            const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 1 + int(random() % 20));
            text.assign(buf, r.ptr);
        }
        double expected = 0;
        const char* end = text.data() + text.size();
        // from_chars takes no leading plus but ToNumber does, so one is stepped over. It stays
        // when another sign follows: "+-1" would otherwise be read as -1 here, while ToNumber
        // refuses it.
        const bool plus = text[0] == '+' && text.size() > 1 && text[1] != '+' && text[1] != '-';
        const char* from = text.data() + (plus ? 1 : 0);
        const auto r = std::from_chars(from, end, expected);
        // from_chars stops quietly at the first character it cannot use, as in "1.2.3" or "1e", so
        // the whole text must have been consumed. Its out-of-range error matches the empty result
        // of ToNumber.
        const bool ok = r.ec == std::errc() && r.ptr == end && from != end;
        const auto got = ToNumber(text);
        ASSERT_EQ(got.has_value(), ok) << text;
        if (ok) {
            // Comparing bits also tells 0.0 from -0.0 and allows no difference in the last place.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(expected)) << text;
        }
    }
}
#endif

// Negative numbers show the difference from cutting off the fraction: -0.5 gives -1, not 0.
// Nothing is rounded up either, so 9.99 gives 9.
TEST(Convert, IntegerPartRoundsTowardsMinusInfinity) {
    EXPECT_EQ(IntPart(1000.9L), 1000.0L);
    EXPECT_EQ(IntPart(-0.5f), -1.0f);
    EXPECT_EQ(IntPart(99.9f / 10), 9.0f);
}

TEST(RandomNumbers, SameSequenceEveryRunAndInRange) {
    // Both start from the same default state and must stay equal at each step.
    Random a, b;
    for (int i = 0; i < 10000; ++i) {
        const float x = a.next();
        ASSERT_EQ(x, b.next());
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
    }
    Random c;
    double sum = 0;
    for (int i = 0; i < 100000; ++i) sum += c.next();
    // The mean of 100000 uniform numbers strays by about 0.001, so 0.01 leaves wide room, and the
    // sequence being fixed, the result does not vary between runs.
    EXPECT_NEAR(sum / 100000, 0.5, 0.01) << "uniform";
}

TEST(Focus, TheScreenShownBeforeBecomesActiveAgainWhateverTheTranscriptHolds) {
    Fixture f;
    f.host.run([&] { f.plain.Show(); });
    // Emptied while plain is in front, so the host has to know the earlier screen from its own
    // state and not from what it has written down.
    f.host.clearTranscript();
    f.host.run([&] { f.plain.Unload(); });
    EXPECT_EQ(f.host.active(), &f.ticker);
    // Cover is the first name in the ticker's tab order.
    EXPECT_EQ(f.host.focus(), f.ticker.peek("Cover"));
}
