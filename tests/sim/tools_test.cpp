// The extra options on the simulated host: the disk compression and its
// stacked error boxes, the calculator and the disk check.
#include <gtest/gtest.h>

#include <string>

#include "runtime/convert.h"
#include "tests/sim/extras.h"

using test::Names;
using test::SimApp;
using namespace test::extras;

// ---- disk compression ---------------------------------------------------------

namespace {

// Drives the compression, backup, calculator and disk check screens through clicks and a simulated
// clock, then compares controls, open boxes and the host's log with what is expected. A test
// starts its own program, and most go straight to one screen with open, act on it, and let time
// pass with advance, so timers fire at exact moments. Several checks read the log from open
// onwards and need it to be empty at that point. A handler that has opened a box resumes when the
// box goes, while timers keep ticking behind it; many of the cases turn on that.
struct Verdict {
    int value;
    const char* caption;
    rt::Color color;
};

// The colours must stand before kVerdicts, which copies them while the file's objects are
// initialised in order.
const rt::Color kGreen = rt::Color::Rgb(0, 192, 0);
const rt::Color kOlive = rt::Color::Rgb(192, 192, 0);
const rt::Color kRed = rt::Color::Rgb(255, 0, 0);

// clang-format off
const Verdict kVerdicts[] = {
    {5, "Отлично", kGreen},     {12, "Хорошо", kGreen},     {14, "Неплохо", kGreen},
    {21, "Нормально", kGreen},  {25, "Не очень", kOlive},   {29, "Хреново", kOlive},
    {33, "М-м-м да...", kRed},  {36, "#$@дь, пи@#^ц", kRed},
};
// clang-format on

// What the label shows at a value of the bar: the last threshold reached.
Verdict verdictAt(int value) {
    // Below the first threshold the label still has its initial black text, so values 0 to 4 give
    // this entry.
    Verdict shown{0, "нет", rt::Color::Rgb(0, 0, 0)};
    // The last match wins, so the table must stay in ascending order. For 13, the entries 5 and 12
    // match and 14 does not, which leaves the one for 12.
    for (const Verdict& v : kVerdicts)
        if (v.value <= value) shown = v;
    return shown;
}

}  // namespace

TEST(Compression, ReadyUntilStarted) {
    SimApp app;
    open(app, "drvspase");
    EXPECT_EQ(value(app, "drvspase", "PrB"), 0.0f);
    EXPECT_EQ(app["drvspase"].peek("Label7")->ForeColor(), rt::Color::Rgb(0, 0, 0));
    EXPECT_TRUE(enabled(app, "drvspase", "Command1"));
    app.host.advance(10 * kCompressTick);
    // Ten tick lengths without a single log entry show that the timer is idle until Command1 is
    // clicked.
    EXPECT_TRUE(app.host.lines().empty());
}

TEST(Compression, VerdictsFollowTheBarAndTheRunFailsAtTheThirtySeventhTick) {
    SimApp app;
    open(app, "drvspase");
    app.host.click(app["drvspase"], "Command1");
    const std::int64_t started = app.host.now();
    // ASSERT stops at the first tick that goes wrong, where EXPECT would repeat the failure for
    // the ticks after it.
    for (int tick = 1; tick <= 36; ++tick) {
        app.host.advance(kCompressTick);
        const Verdict v = verdictAt(tick);
        ASSERT_EQ(value(app, "drvspase", "PrB"), float(tick));
        ASSERT_EQ(caption(app, "drvspase", "Label7"), v.caption) << tick;
        ASSERT_EQ(app["drvspase"].peek("Label7")->ForeColor(), v.color) << tick;
        ASSERT_FALSE(enabled(app, "drvspase", "Command1")) << tick;
        ASSERT_TRUE(app.host.boxes().empty()) << "no fatal box before 37, tick " << tick;
        if (tick == 13) {
            EXPECT_EQ(caption(app, "drvspase", "Label7"), "Хорошо") << "between thresholds";
        }
    }
    // Stopping one unit short and then adding it pins the box to the exact moment of the 37th
    // tick.
    app.host.advance(kCompressTick - 1);
    EXPECT_TRUE(app.host.boxes().empty());
    app.host.advance(1);
    // 36 whole ticks and the split one make 37, and 12580 / 37 is 340 for one tick.
    EXPECT_EQ(app.host.now() - started, 12580);
    ASSERT_EQ(app.host.boxes().size(), 1u);
    EXPECT_EQ(app.host.boxes()[0].text, kBox243);
    EXPECT_EQ(app.host.boxes()[0].style, 16);
    EXPECT_EQ(app.host.boxes()[0].title, "System error #243.");
    // The bar has moved on to 37, but the label keeps the verdict reached at 36, the last in the
    // table.
    EXPECT_EQ(value(app, "drvspase", "PrB"), 37.0f);
    EXPECT_EQ(caption(app, "drvspase", "Label7"), "#$@дь, пи@#^ц");
    EXPECT_EQ(app["drvspase"].peek("Label7")->ForeColor(), kRed);
    // Each verdict was set exactly once, in the order of the table.
    Names expected;
    // One log line per table entry is expected, so a label written again at every tick would fail
    // here although it looks the same on screen.
    for (const Verdict& v : kVerdicts)
        expected.push_back("drvspase.Label7.Caption = \"" + std::string(v.caption) + "\"");
    EXPECT_EQ(app.host.lines("drvspase.Label7.Caption"), expected);
    app.host.dismiss();
    expectBackOnOptions(app, "drvspase");
    // Reads the number after "= " in the logged bar values, which catches a value above 37 that a
    // later one replaced.
    for (const std::string& line : app.host.lines("drvspase.PrB.Value = "))
        EXPECT_LE(std::stoi(line.substr(line.find("= ") + 2)), 37) << line;
}

TEST(Compression, SecondStartBeforeTheFirstTickChangesNothing) {
    SimApp app;
    open(app, "drvspase");
    app.host.click(app["drvspase"], "Command1");
    app.host.advance(200);
    app.host.click(app["drvspase"], "Command1");
    // 200 and 139 make 339, one short of the first tick. Had the second click restarted the timer,
    // the tick would come at 540 and not at 340, and the bar would still be at 0 below.
    app.host.advance(kCompressTick - 200 - 1);
    EXPECT_EQ(value(app, "drvspase", "PrB"), 0.0f);
    app.host.advance(1);
    EXPECT_EQ(value(app, "drvspase", "PrB"), 1.0f) << "the timer was not restarted";
}

TEST(Compression, ExitAfterStartBeforeTheFirstTickShowsTheBoxAndTheRunGoesOnBehindIt) {
    SimApp app;
    open(app, "drvspase");
    app.host.click(app["drvspase"], "Command1");
    app.host.click(app["drvspase"], "Command2");
    ASSERT_EQ(app.host.lines("box"), Names{"box 64 MESSAGE: | Прервано пользователем."});
    EXPECT_EQ(value(app, "drvspase", "PrB"), 0.0f);
    // Five ticks pass while the box is open: the handler of Command2 waits for its box, but the
    // timer goes on.
    app.host.advance(5 * kCompressTick);
    EXPECT_EQ(value(app, "drvspase", "PrB"), 5.0f);
    EXPECT_EQ(caption(app, "drvspase", "Label7"), "Отлично");
    // Now the waiting handler resumes and leaves the screen, with the run still unfinished.
    app.host.dismiss();
    expectBackOnOptions(app, "drvspase");
}

TEST(Compression, FatalBoxOverTheInterruptionBoxLeavesOnceAndClosesBoth) {
    SimApp app;
    open(app, "drvspase");
    app.host.click(app["drvspase"], "Command1");
    app.host.advance(10 * kCompressTick);
    app.host.click(app["drvspase"], "Command2");
    // 10 ticks before the interruption and 27 behind its box make the 37 at which the fatal box
    // opens.
    app.host.advance(27 * kCompressTick);
    ASSERT_EQ(app.host.boxes().size(), 2u);
    // Boxes are listed from the oldest to the newest, so the interruption box lies under the fatal
    // one.
    EXPECT_EQ(app.host.boxes()[0].title, "MESSAGE:");
    EXPECT_EQ(app.host.boxes()[1].title, "System error #243.");
    EXPECT_EQ(caption(app, "drvspase", "Label7"), "#$@дь, пи@#^ц");
    // One dismissal takes the fatal box; its handler leaves the screen, and the interruption box
    // goes with it.
    app.host.dismiss();
    expectBackOnOptions(app, "drvspase");
}

TEST(Compression, OpenedAgainAfterARunStartsReady) {
    SimApp app;
    open(app, "drvspase");
    app.host.click(app["drvspase"], "Command1");
    app.host.advance(37 * kCompressTick);
    app.host.dismiss();
    ASSERT_EQ(app.loaded(), Names{"Form3"});
    launch(app, "drvspase");
    ASSERT_EQ(app.loaded(), Names{"drvspase"});
    // The bar, label, colour, button and timer must all be back at their initial state, with
    // nothing left from the finished run.
    EXPECT_EQ(value(app, "drvspase", "PrB"), 0.0f);
    EXPECT_EQ(caption(app, "drvspase", "Label7"), "нет");
    EXPECT_EQ(app["drvspase"].peek("Label7")->ForeColor(), rt::Color::Rgb(0, 0, 0));
    EXPECT_TRUE(enabled(app, "drvspase", "Command1"));
    EXPECT_FALSE(app.host.timerRunning(*app["drvspase"].peek("Timer1")));
    app.host.click(app["drvspase"], "Command2");
    // The finished run had a box of style 16, so any line with box 64 could come only from this
    // click.
    EXPECT_EQ(app.host.lines("box 64"), Names{}) << "not started: no interruption box";
}

// ---- stacked error boxes --------------------------------------------------------

struct StackCase {
    // Name of the screen under test; "save" selects the backup, the other value the compression.
    const char* tool;
    // True dismisses the boxes from the oldest up, false takes the newest first.
    bool firstOpenedFirst;
};

class StackedErrorBoxes : public ::testing::TestWithParam<StackCase> {};

// Both screens open another error box at every tick after the failure, so several handlers wait at
// once, and each would leave the screen when it resumes. The test stacks three boxes, dismisses
// them in either order and requires a single return to Form3.
TEST_P(StackedErrorBoxes, FirstHandlerToResumeLeavesOnceAndTheOthersChangeNothing) {
    const StackCase c = GetParam();
    const bool backup = std::string(c.tool) == "save";
    const std::int64_t interval = backup ? kBackupTick : kCompressTick;
    const char* title = backup ? "System error #10" : "System error #243.";
    SimApp app;
    if (backup) {
        // Fatal assertions inside the helper return from the helper alone; this wrapper makes them
        // end the test too.
        ASSERT_NO_FATAL_FAILURE(toCountingBackup(app));
        // The backup takes one tick per remaining minute, so this many ticks bring MinutesLeft to
        // 0 and open the first box.
        app.host.advance(app.m().MinutesLeft * kBackupTick);
    } else {
        open(app, "drvspase");
        app.host.click(app["drvspase"], "Command1");
        app.host.advance(37 * kCompressTick);
    }
    ASSERT_EQ(app.host.boxes().size(), 1u);
    app.host.advance(2 * interval);  // every further tick opens one more
    ASSERT_EQ(app.host.boxes().size(), 3u);
    for (const rt::MessageBox& b : app.host.boxes()) EXPECT_EQ(b.title, title);
    if (backup) {
        EXPECT_EQ(app.m().MinutesLeft, 0);
        EXPECT_EQ(value(app, "save", "PBr"), 1000.0f);
    } else {
        EXPECT_EQ(value(app, "drvspase", "PrB"), 37.0f) << "the bar stays at 37";
    }
    // Drops the entries of the run so far, so the close and load lines below come from the
    // dismissals alone.
    app.host.clearTranscript();

    if (c.firstOpenedFirst) {
        // The lower handlers wait until every box above theirs has gone.
        app.host.dismiss(0);
        // Index 0 again: with the oldest box gone, the second one has moved to the front.
        app.host.dismiss(0);
        // Two boxes are dismissed, yet their handlers are still held by the third above them, so
        // the screen stays loaded and Form3 is not loaded yet.
        EXPECT_EQ(app.host.boxes().size(), 1u);
        EXPECT_EQ(app.loaded(), Names{c.tool});
        EXPECT_TRUE(app.host.lines("load Form3").empty());
        app.host.dismiss(0);
        // All three boxes were dismissed by hand, so none was left for the screen to close as it
        // went.
        EXPECT_TRUE(app.host.lines("close").empty());
    } else {
        app.host.dismiss();
        // The two boxes still open closed with the screen.
        EXPECT_EQ(app.host.lines("close"), (Names{std::string("close ") + title, std::string("close ") + title}));
    }
    expectBackOnOptions(app, c.tool);
    // The other handlers resume after the screen has gone; a second load line would mean that one
    // of them had left it again.
    EXPECT_EQ(app.host.lines("load "), Names{"load Form3"}) << "no screen loaded twice";

    app.host.clearTranscript();
    app.host.advance(10 * interval);
    EXPECT_TRUE(app.host.lines().empty()) << "no tick after the unload";
    EXPECT_EQ(app.loaded(), Names{"Form3"});
}

INSTANTIATE_TEST_SUITE_P(BothScreensBothOrders, StackedErrorBoxes,
                         ::testing::Values(StackCase{"save", true}, StackCase{"save", false},
                                           StackCase{"drvspase", true}, StackCase{"drvspase", false}),
                         [](const auto& info) {
                             // The tool occurs twice among the cases, so the order is added to
                             // keep the names unique, as in save_FirstOpenedFirst.
                             return std::string(info.param.tool) +
                                    (info.param.firstOpenedFirst ? "_FirstOpenedFirst" : "_LastOpenedFirst");
                         });

// ---- the calculator -------------------------------------------------------------

namespace {

// The zero is on Command10, the other digits on the button of their own number: '7' gives
// Command7. The argument must be '0' to '9', as it indexes the table directly.
const char* digitButton(char digit) {
    static const char* const names[] = {"Command10", "Command1", "Command2", "Command3", "Command4",
                                        "Command5",  "Command6", "Command7", "Command8", "Command9"};
    return names[digit - '0'];
}

// Clicks the digits one by one from the left; an empty string clicks nothing, which the
// unconvertible entries rely on.
void type(SimApp& app, const std::string& digits) {
    for (char d : digits) app.host.click(app["calc"], digitButton(d));
}

// A box is logged as its style, title and text, with a bar between the last two.
const char* const kQuestion = "box 32 PROGRAM QUESTION | НЕ ПИЗ#$%! как ты эту программу запустил?";

// Label4 is visible while the calculator pretends to work, and its visibility is the sign the
// tests use.
bool thinking(SimApp& app) { return app["calc"].peek("Label4")->Visible(); }

}  // namespace

TEST(Calculator, ReadyState) {
    SimApp app;
    open(app, "calc");
    EXPECT_EQ(value(app, "calc", "Pr"), 0.0f);
    EXPECT_FALSE(thinking(app));
    EXPECT_FALSE(enabled(app, "calc", "Timer1"));
    EXPECT_FALSE(app.host.timerRunning(*app["calc"].peek("Timer1")));
}

struct CountCase {
    std::string digits;
    // Goes by the value, not the length: "007" has three digits but counts as 7 and brings the
    // question.
    bool question;        // the entry is below 100
    // The display stops at 16 characters while the entry keeps all of them, hence the case with 17
    // digits.
    std::string display;  // what the display holds
};

class CalculatorCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(CalculatorCount, ThinksTwentyThreeSecondsThenEchoesTheEntry) {
    const CountCase& c = GetParam();
    SimApp app;
    open(app, "calc");
    type(app, c.digits);
    EXPECT_EQ(app.m().SizeEntry, c.digits);
    EXPECT_EQ(app["calc"].peek("label3")->Text(), c.display);
    app.host.click(app["calc"], "Command11");
    if (c.question) {
        ASSERT_EQ(app.host.lines("box"), Names{kQuestion});
        app.host.advance(10 * kCalcTick);
        // Unlike a box opened during a run, this one comes before the timer is enabled, so ten
        // tick lengths pass without progress.
        EXPECT_EQ(value(app, "calc", "Pr"), 0.0f) << "the run starts only after the box";
        EXPECT_FALSE(enabled(app, "calc", "Timer1"));
        app.host.dismiss();
    } else {
        EXPECT_TRUE(app.host.lines("box").empty());
    }
    EXPECT_TRUE(enabled(app, "calc", "Timer1"));
    app.host.advance(kCalcTick - 1);
    EXPECT_FALSE(thinking(app));
    app.host.advance(1);
    EXPECT_TRUE(thinking(app)) << "from the first tick";
    EXPECT_EQ(value(app, "calc", "Pr"), 1.0f);
    // 1 + 98 = 99, the last tick before the result: Label4 is still visible and Label1 still has
    // its initial text.
    app.host.advance(98 * kCalcTick);
    EXPECT_EQ(value(app, "calc", "Pr"), 99.0f);
    EXPECT_TRUE(thinking(app));
    EXPECT_EQ(caption(app, "calc", "Label1"), "Результат");
    app.host.advance(kCalcTick);
    EXPECT_EQ(value(app, "calc", "Pr"), 100.0f);
    EXPECT_FALSE(thinking(app));
    EXPECT_EQ(caption(app, "calc", "Label1"), c.digits) << "the whole entry, as typed";
    // The timer stays on after the result, but the bar does not pass 100.
    app.host.advance(5 * kCalcTick);
    EXPECT_EQ(value(app, "calc", "Pr"), 100.0f);
    EXPECT_FALSE(thinking(app)) << "shown and hidden again within each later tick";
    EXPECT_EQ(app.host.lines("box").size(), c.question ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Entries, CalculatorCount,
                         ::testing::Values(CountCase{"100", false, "100"}, CountCase{"99", true, "99"},
                                           CountCase{"007", true, "007"},
                                           CountCase{"12345678901234567", false, "1234567890123456"}));

TEST(Calculator, DigitsAndClearAfterTheResultReachItAtTheNextTick) {
    SimApp app;
    open(app, "calc");
    type(app, "123");
    app.host.click(app["calc"], "Command11");
    app.host.advance(100 * kCalcTick);
    ASSERT_EQ(caption(app, "calc", "Label1"), "123");
    // The timer is still running after the result, and each tick copies the entry to Label1. The
    // display follows a click at once, Label1 one tick later, and the same holds for clearing with
    // Command13.
    type(app, "5");
    EXPECT_EQ(app["calc"].peek("label3")->Text(), "1235") << "the display at once";
    EXPECT_EQ(caption(app, "calc", "Label1"), "123");
    app.host.advance(kCalcTick);
    EXPECT_EQ(caption(app, "calc", "Label1"), "1235");
    app.host.click(app["calc"], "Command13");
    EXPECT_EQ(app.m().SizeEntry, "");
    EXPECT_EQ(app["calc"].peek("label3")->Text(), "");
    EXPECT_EQ(caption(app, "calc", "Label1"), "1235");
    EXPECT_EQ(value(app, "calc", "Pr"), 100.0f) << "C leaves the bar alone";
    EXPECT_TRUE(enabled(app, "calc", "Timer1")) << "and the timer";
    app.host.advance(kCalcTick);
    EXPECT_EQ(caption(app, "calc", "Label1"), "");
}

TEST(Calculator, SecondCountRepeatsTheCheckButNeverRestartsTheRun) {
    SimApp app;
    open(app, "calc");
    type(app, "99");
    app.host.click(app["calc"], "Command11");
    app.host.dismiss();
    app.host.advance(50 * kCalcTick);
    ASSERT_EQ(value(app, "calc", "Pr"), 50.0f);
    app.host.click(app["calc"], "Command11");
    EXPECT_EQ(app.host.lines("box").size(), 2u);
    // The run goes on behind the box and finishes there.
    app.host.advance(60 * kCalcTick);
    EXPECT_EQ(value(app, "calc", "Pr"), 100.0f);
    EXPECT_EQ(caption(app, "calc", "Label1"), "99");
    app.host.dismiss();
    // Its handler has resumed by now, and the bar must not have gone back to 0.
    EXPECT_EQ(value(app, "calc", "Pr"), 100.0f);
    type(app, "9");
    app.host.click(app["calc"], "Command11");  // 999: no box this time
    EXPECT_EQ(app.host.lines("box").size(), 2u);
    app.host.advance(kCalcTick);
    EXPECT_EQ(value(app, "calc", "Pr"), 100.0f);
    EXPECT_EQ(caption(app, "calc", "Label1"), "999");
}

TEST(Calculator, OpenedAgainStartsReadyButKeepsTheEntry) {
    SimApp app;
    open(app, "calc");
    type(app, "42");
    app.host.click(app["calc"], "Command11");
    app.host.dismiss();
    app.host.advance(100 * kCalcTick);
    app.host.click(app["calc"], "Command12");
    ASSERT_EQ(app.loaded(), Names{"Form3"});
    launch(app, "calc");
    ASSERT_EQ(app.loaded(), Names{"calc"});
    // The entry is kept in Module1, which belongs to the program and outlives the screen, while
    // the controls start afresh. The display is therefore empty although 42 is still held, and the
    // next digit brings it all into view.
    EXPECT_EQ(app.m().SizeEntry, "42");
    EXPECT_EQ(app["calc"].peek("label3")->Text(), "");
    EXPECT_EQ(caption(app, "calc", "Label1"), "Результат");
    EXPECT_EQ(value(app, "calc", "Pr"), 0.0f);
    EXPECT_FALSE(thinking(app));
    EXPECT_FALSE(app.host.timerRunning(*app["calc"].peek("Timer1")));
    type(app, "1");
    EXPECT_EQ(app["calc"].peek("label3")->Text(), "421") << "the earlier digits with the new one";
    app.host.click(app["calc"], "Command13");
    type(app, "5");
    // Removes the question asked for 42, so the one expected below must come from the new entry,
    // 5.
    app.host.clearTranscript();
    app.host.click(app["calc"], "Command11");
    EXPECT_EQ(app.host.lines("box"), Names{kQuestion}) << "works at once with the entry it finds";
}

struct MendCase {
    std::string entry;
    // An empty entry counts as below 100 and asks; one too large for a double does not.
    bool question;
};

class CalculatorUnconvertible : public ::testing::TestWithParam<MendCase> {};

TEST_P(CalculatorUnconvertible, CountsWithoutFailingAndRunsAsUsual) {
    const MendCase& c = GetParam();
    // Guards the case itself: with an entry that converts, the rest would pass without testing
    // anything special.
    ASSERT_FALSE(rt::ToNumber(c.entry)) << "the case must not convert";
    SimApp app;
    open(app, "calc");
    type(app, c.entry);
    ASSERT_NO_THROW(app.host.click(app["calc"], "Command11"));
    EXPECT_EQ(app.host.lines("box").size(), c.question ? 1u : 0u);
    if (c.question) app.host.dismiss();
    EXPECT_TRUE(app.host.timerRunning(*app["calc"].peek("Timer1")));
    app.host.advance(100 * kCalcTick);
    EXPECT_EQ(value(app, "calc", "Pr"), 100.0f);
    // For the empty entry this also shows that the tick wrote the label, whose initial text is not
    // empty.
    EXPECT_EQ(caption(app, "calc", "Label1"), c.entry);
    EXPECT_EQ(app["calc"].peek("label3")->Text(), c.entry.substr(0, 16));
}

// 309 nines are about 1e309 and the last entry is 1e320, both above the largest double, about
// 1.8e308.
INSTANTIATE_TEST_SUITE_P(EmptyAndBeyondTheDoubleRange, CalculatorUnconvertible,
                         ::testing::Values(MendCase{"", true}, MendCase{std::string(309, '9'), false},
                                           MendCase{"1" + std::string(320, '0'), false}));

TEST(Calculator, ClearThenCountAsksTheQuestion) {
    SimApp app;
    open(app, "calc");
    type(app, "500");
    // 500 alone would bring no question, so the box below shows that the count used the cleared
    // entry.
    app.host.click(app["calc"], "Command13");
    ASSERT_NO_THROW(app.host.click(app["calc"], "Command11"));
    EXPECT_EQ(app.host.lines("box"), Names{kQuestion});
}

// ---- the disk check ---------------------------------------------------------------

TEST(Scandisk, ReportsTheMemoryErrorAndLeavesOnlyByTheButton) {
    SimApp app;
    open(app, "scand");
    const rt::Control& text = *app["scand"].peek("Text1");
    EXPECT_EQ(text.Text(),
              "Error: не хватает оперативной памяти для запуска \r\n"
              "программы SCANDISK/сбой при обращении к \r\n"
              "x.A0111HHEF:FAA x.11000HFF:011. \r\n");
    EXPECT_TRUE(text.design().locked);
    EXPECT_TRUE(text.design().multiLine);
    EXPECT_EQ(text.design().scrollBars, rt::ScrollBars::Vertical);
    // Two blanks, the seven letters and the blank after them make the ten characters compared.
    EXPECT_EQ(caption(app, "scand", "Label1").substr(0, 10), "  WINDOWS ") << "two leading blanks";
    // Compares addresses: the focus must be on this very control, which is what makes the press
    // below go to the text box and not to the button.
    EXPECT_EQ(app.host.focus(), &text);
    app.host.press();  // the focused text box does nothing
    app.host.advance(60000);
    // Covers the press and the long wait together: neither may leave an entry in the log.
    EXPECT_TRUE(app.host.lines().empty()) << "no timer, no state";
    EXPECT_EQ(app.loaded(), Names{"scand"});
}

TEST(Scandisk, UnderstoodLeadsBack) {
    SimApp app;
    open(app, "scand");
    app.host.click(app["scand"], "Command1");
    expectBackOnOptions(app, "scand");
}
