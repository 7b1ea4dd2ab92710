// The four extra options (backup, compression, calculator, disk check) on the
// simulated host.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "runtime/convert.h"
#include "tests/sim/sim_app.h"

using test::Names;
using test::SimApp;

namespace {

// Timer intervals in milliseconds of simulated time. The tests advance by multiples of them and
// often by one interval less 1 ms, then 1 ms, to pin the exact moment of a tick. They must equal
// the intervals of the screens' timers, or the counts of ticks below shift.
constexpr std::int64_t kBackupTick = 10000;
constexpr std::int64_t kWaitTick = 200;
constexpr std::int64_t kCompressTick = 340;
constexpr std::int64_t kCalcTick = 230;

// The options screen, as if reached from the main screen.
void toOptions(SimApp& app) {
    // Form3 is shown before Form4 goes, because the program ends when its last screen is unloaded.
    // In the other order the test would be left with an ended program.
    app.host.run([&] {
        app["Form3"].Show();
        app["Form4"].Unload();
    });
}

// Names other than the first three fall through to check4, the calculator's option. A misspelt
// tool therefore opens the calculator, and the check of the loaded screen in `open` reports it.
const char* optionFor(std::string_view tool) {
    if (tool == "save") return "check1";
    if (tool == "scand") return "check2";
    if (tool == "drvspase") return "check3";
    return "check4";
}

// Opens a tool from the options screen, which must be the one screen up:
// its option, then "Запустить".
void launch(SimApp& app, const char* tool) {
    // The reference serves for these two clicks. The second one replaces Form3 by the tool, so
    // callers that need the options screen later look it up again.
    rt::Form& options = app["Form3"];
    app.host.click(options, optionFor(tool));
    app.host.click(options, "Command1");
}

// The tool open, the transcript cleared so that only what follows counts.
void open(SimApp& app, const char* tool) {
    // Call this once on a fresh program, while the splash is still loaded: `toOptions` unloads
    // Form4. To open a second tool in the same program, use `launch` from the options screen.
    toOptions(app);
    launch(app, tool);
    // A failed ASSERT returns from this helper alone. The caller goes on unless it wraps the call
    // in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(app.loaded(), Names{tool});
    ASSERT_TRUE(app[tool].shown());
    app.host.clearTranscript();
}

// Counts whole lines that are equal, not prefixes. "unload save" therefore does not count "unload
// save2", which `lines` with a prefix would also return.
std::size_t count(const SimApp& app, const std::string& line) {
    const auto all = app.host.lines();
    return std::size_t(std::count(all.begin(), all.end(), line));
}

std::string caption(SimApp& app, const char* screen, const char* control) {
    const rt::Control* c = app[screen].peek(control);
    // A control that is not found gives a readable text instead of a null dereference, so a wrong
    // name shows up as a failed comparison that names it.
    return c ? c->Caption() : "<no control " + std::string(control) + ">";
}

// These two dereference the result of `peek` without a check, so the control must exist on that
// screen.
float value(SimApp& app, const char* screen, const char* control) { return app[screen].peek(control)->Value(); }
bool enabled(SimApp& app, const char* screen, const char* control) { return app[screen].peek(control)->Enabled(); }

// Back on the options screen, shown once, with the tool gone.
void expectBackOnOptions(SimApp& app, const char* tool) {
    EXPECT_EQ(app.loaded(), Names{"Form3"});
    EXPECT_TRUE(app["Form3"].shown());
    // The counts cover the transcript since it was last cleared. Clear it after the tool has
    // opened, as `open` does, or the earlier visit to Form3 is counted as well and a single return
    // looks like two.
    EXPECT_EQ(count(app, "load Form3"), 1u);
    EXPECT_EQ(count(app, "show Form3"), 1u);
    EXPECT_EQ(count(app, std::string("unload ") + tool), 1u);
    EXPECT_TRUE(app.host.boxes().empty());
    EXPECT_FALSE(app.host.ended());
    // Shown before the tool goes, so that a screen is up at every moment.
    const auto all = app.host.lines();
    const auto shown = std::find(all.begin(), all.end(), "show Form3");
    const auto gone = std::find(all.begin(), all.end(), std::string("unload ") + tool);
    // A missing line would make `find` return the end. A missing "show" fails here, while a
    // missing "unload" would pass this comparison and is caught by the count above.
    EXPECT_LT(shown - all.begin(), gone - all.begin());
}

// The estimates of a fresh program's first two draws, worked out by hand:
// the generator's first steps from its seed give the 24-bit values 7375427
// and 15783424, so r = 7375427 / 2^24 = 0.4396097..., and
// r * 4870 + 1000 = 3140.899...; the second, 5581.527.... The integer part is
// taken, not the nearest integer.
constexpr std::int16_t kFirstEstimate = 3140;
// Rounding to the nearest integer would give 3141 and 5582, so both values tell truncation from
// rounding.
constexpr std::int16_t kSecondEstimate = 5581;

// The backup counting, as "Продолжить" on the wait screen leaves it.
void toCountingBackup(SimApp& app) {
    open(app, "save");
    app.host.click(app["save"], "Command1");
    // 230 ticks of 200 ms, 46 seconds in all, fill the bar of the wait screen and enable its
    // buttons.
    app.host.advance(230 * kWaitTick);
    // Checked before the click because a click on a disabled button does nothing, and the failure
    // would then show up later, as the wrong screen. The count begins with the click, so the tests
    // can measure whole backup ticks from here.
    ASSERT_TRUE(enabled(app, "save2", "Command2"));
    app.host.click(app["save2"], "Command2");
    ASSERT_EQ(app.loaded(), Names{"save"});
    app.host.clearTranscript();
}

const char* const kBox10 = "Системная ошибка: не возможно получть доступ к оптимизированным файлам.";
const char* const kBox243 = "Fatal error: can't make new drive with new size from your's drive. Error #243";

}  // namespace

// ---- the screens as designed ------------------------------------------------

struct ScreenCase {
    const char* name;
    const char* caption;
    rt::FormBorder border;
    float width, height;
};

TEST(ExtrasDesign, WindowsAreFixedCentredWithoutCloseBoxOrTaskbarButton) {
    for (const ScreenCase& c : {
             ScreenCase{"save", "СОХРАНЕНИЕ СИСТЕМНЫХ ФАЙЛОВ", rt::FormBorder::FixedDialog, 6495, 3840},
             ScreenCase{"save2", "Подождите....", rt::FormBorder::FixedSingle, 4680, 2580},
             ScreenCase{"drvspase", "Zornex [сжатие дисков]", rt::FormBorder::FixedDialog, 5415, 3990},
             ScreenCase{"calc", "Form5", rt::FormBorder::FixedDialog, 4440, 4200},
             ScreenCase{"scand", "System error #127", rt::FormBorder::FixedDialog, 4680, 5160},
         }) {
        // A fresh program for each row, so no row sees what another one loaded or changed. The
        // name added to each check tells which row failed.
        SimApp app(false);
        const rt::FormDesign& d = app[c.name].design();
        EXPECT_EQ(d.caption, c.caption) << c.name;
        EXPECT_EQ(d.border, c.border) << c.name;
        EXPECT_EQ(d.clientWidth, c.width) << c.name;
        EXPECT_EQ(d.clientHeight, c.height) << c.name;
        EXPECT_FALSE(d.controlBox) << c.name;
        EXPECT_FALSE(d.showInTaskbar) << c.name;
        EXPECT_EQ(d.startPosition, rt::StartPosition::CenterScreen) << c.name;
    }
}

struct TextCase {
    const char* screen;
    const char* control;
    const char* text;
};

TEST(ExtrasDesign, TextsAsTheUserReadsThem) {
    for (const TextCase& c : {
             TextCase{"save", "text1", "нажмите \"Запустить\""},
             TextCase{"save", "Frame2", "Расчетное время копирования:"},
             TextCase{"save", "Label2",
                      "Подготовьте 223 дискеты и нажмите \"ЗАПУСТИТЬ\" затем ваша задача заключается в том, чтобы "
                      "менять дискеты, когда программа вас попросит об этом."},
             TextCase{"save", "Lbl", ""},
             TextCase{"save", "Label1", "0"},
             TextCase{"save2", "Label2", "Определяется..."},
             TextCase{"save2", "Command1", "Отменить"},
             TextCase{"save2", "Command2", "Продолжить"},
             TextCase{"drvspase", "Label7", "нет"},
             TextCase{"drvspase", "Label3", "Степень сжатия:"},
             TextCase{"calc", "Command12", "Ок"},
             TextCase{"calc", "Label1", "Результат"},
             TextCase{"calc", "Label4", "Я ДУМАЮ..."},
             TextCase{"calc", "label3", ""},
             TextCase{"scand", "Label3", "0.0014 Mb"},
             TextCase{"scand", "Label5", "128 Mb"},
             TextCase{"scand", "Command1", "я понял"},
         }) {
        SimApp app(false);
        // The comparison goes through `caption`, so a row whose control does not exist prints the
        // placeholder with its name instead of crashing the run.
        EXPECT_EQ(caption(app, c.screen, c.control), c.text) << c.screen << "." << c.control;
    }
    SimApp app(false);
    const std::string promo = caption(app, "drvspase", "Text1");
    // `rfind` with position 0 can match at the very start alone, so this is a "starts with" test
    // that does not search the rest of the text.
    EXPECT_EQ(promo.rfind("Программа сжатия диска была существенно улучшена.", 0), 0u);
    // 245 characters: count UTF-8 lead bytes.
    EXPECT_EQ(std::count_if(promo.begin(), promo.end(), [](char ch) { return (ch & 0xC0) != 0x80; }), 245);
}

struct FocusCase {
    const char* tool;
    const char* focus;  // nullptr: nothing can take the focus
};

TEST(ExtrasDesign, FocusWhenEachScreenOpens) {
    for (const FocusCase& c : {FocusCase{"save", "Command1"}, FocusCase{"drvspase", "Command1"},
                               FocusCase{"calc", "Command1"}, FocusCase{"scand", "Text1"}}) {
        SimApp app;
        open(app, c.tool);
        EXPECT_EQ(app.host.focus(), app[c.tool].peek(c.focus)) << c.tool;
    }
    // The wait screen has no option of its own, so it cannot be a row of the table. It is reached
    // through the backup's start button.
    SimApp app;
    open(app, "save");
    app.host.click(app["save"], "Command1");
    EXPECT_EQ(app.host.focus(), nullptr) << "both buttons of the wait screen are disabled";
}

// ---- moves back to the options screen ---------------------------------------

struct ExitCase {
    const char* tool;
    const char* control;
};

// Idle matters here: the same Command2 of the backup and of the compression opens an interruption
// box once a run has started, as later tests show.
TEST(ExtrasMoves, EveryIdleToolLeadsBackWithoutABox) {
    for (const ExitCase& c : {ExitCase{"save", "Command2"}, ExitCase{"drvspase", "Command2"},
                              ExitCase{"calc", "Command12"}, ExitCase{"scand", "Command1"}}) {
        SimApp app;
        open(app, c.tool);
        app.host.click(app[c.tool], c.control);
        EXPECT_TRUE(app.host.lines("box").empty()) << c.tool;
        expectBackOnOptions(app, c.tool);
    }
}

// Whatever was changed on the options screen before a tool opened, the tool
// leads back to it as designed.
TEST(ExtrasMoves, TheOptionsScreenComesBackInItsDesignStateAfterItWasChanged) {
    for (const ExitCase& c : {ExitCase{"save", "Command2"}, ExitCase{"drvspase", "Command2"},
                              ExitCase{"calc", "Command12"}, ExitCase{"scand", "Command1"}}) {
        SCOPED_TRACE(c.tool);
        SimApp app;
        toOptions(app);
        rt::Form& options = app["Form3"];
        // Takes the selection away from Option2, the one selected by design, so that its return
        // can be seen below.
        app.host.click(options, "Option4");
        app.host.click(options, optionFor(c.tool));
        app.host.moveOver(options, "Command3");  // "Выход" vanishes
        app.host.moveOver(options, "check2");    // the help box changes
        // These three checks prove that the screen really differs from its design before the tool
        // opens. Without them the comparison after the return could pass although nothing had
        // changed.
        ASSERT_FALSE(options.peek("Option2")->Selected());
        ASSERT_FALSE(options.peek("Command3")->Visible());
        ASSERT_NE(options.peek("Lbl")->Caption(), "Наведите  на нужный пункт для получения справки.");
        app.host.click(options, "Command1");
        ASSERT_EQ(app.loaded(), Names{c.tool});
        app.host.clearTranscript();

        app.host.click(app[c.tool], c.control);
        expectBackOnOptions(app, c.tool);
        // Form3 was unloaded and loaded again since `options` was taken, so the screen is looked
        // up anew.
        rt::Form& back = app["Form3"];
        EXPECT_TRUE(back.peek("Option2")->Selected());
        for (const char* n : {"Option1", "Option3", "Option4", "Option5", "check1", "check2", "check3", "check4"})
            EXPECT_FALSE(back.peek(n)->Selected()) << n;
        EXPECT_EQ(back.peek("Lbl")->Caption(), "Наведите  на нужный пункт для получения справки.");
        EXPECT_TRUE(back.peek("Command3")->Visible());
        // The focus is back on Option2 too, although the last click before the tool opened was on
        // Command1.
        EXPECT_EQ(app.host.focus(), back.peek("Option2"));
        // "Запустить" with nothing selected again does nothing.
        app.host.clearTranscript();
        app.host.click(back, "Command1");
        EXPECT_TRUE(app.host.lines().empty());
        EXPECT_EQ(app.loaded(), Names{"Form3"});
    }
}

// ---- the backup ---------------------------------------------------------------

TEST(Backup, IdleScreenHasItsTimerOffAndTheBarAtItsMinimum) {
    SimApp app;
    open(app, "save");
    const rt::Control& timer = *app["save"].peek("Timer1");
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FALSE(app.host.timerRunning(timer));
    EXPECT_EQ(value(app, "save", "PBr"), 1.0f);
    // Five intervals, 50 seconds, in which a running timer would have moved the bar and the label.
    // Both the label and the empty transcript show that it did not run.
    app.host.advance(5 * kBackupTick);
    EXPECT_EQ(caption(app, "save", "Label1"), "0");
    EXPECT_TRUE(app.host.lines().empty()) << "an idle backup changes nothing";
}

TEST(Backup, StartLeadsToTheWaitScreenWhichDrawsTheEstimateAtLoad) {
    SimApp app;
    open(app, "save");
    // Zero lies outside the range of the estimates, so the value found after the click must come
    // from the wait screen and cannot be a leftover.
    app.m().MinutesLeft = 0;
    app.host.click(app["save"], "Command1");
    EXPECT_EQ(app.loaded(), Names{"save2"});
    // The new screen is loaded and shown before the old one goes, so the program is not left
    // without a screen, which would end it.
    EXPECT_EQ(app.host.lines(), (Names{"load save2", "show save2", "unload save"}));
    EXPECT_EQ(app.m().MinutesLeft, kFirstEstimate);
    EXPECT_GE(app.m().MinutesLeft, 1000);
    // A draw r from 0 up to but not including 1 gives r * 4870 + 1000, so the truncated estimate
    // runs from 1000 to 5869. The upper bound is therefore exclusive.
    EXPECT_LT(app.m().MinutesLeft, 1000 + 4870);
    EXPECT_TRUE(app.host.timerRunning(*app["save2"].peek("Timer1")));
}

TEST(Backup, FirstEstimateIsTheSameInEveryFreshProgram) {
    std::int16_t first[2] = {0, 0};
    for (std::int16_t& estimate : first) {
        // The program is built inside the loop, so the generator starts from its seed both times.
        // One program for both rounds would give the second estimate in the second round.
        SimApp app;
        open(app, "save");
        app.host.click(app["save"], "Command1");
        estimate = app.m().MinutesLeft;
    }
    EXPECT_EQ(first[0], kFirstEstimate);
    EXPECT_EQ(first[1], kFirstEstimate);
}

TEST(Backup, EveryVisitToTheWaitScreenDrawsAgain) {
    SimApp app;
    open(app, "save");
    app.host.click(app["save"], "Command1");
    // Command2 of the wait screen is disabled until the 230th tick, so the whole wait has to pass
    // before the visit can be ended.
    app.host.advance(230 * kWaitTick);
    app.host.click(app["save2"], "Command2");
    app.host.click(app["save"], "Command2");  // box #23, then the options screen
    app.host.dismiss();
    ASSERT_EQ(app.loaded(), Names{"Form3"});
    // `launch` and not `open`: the splash is long gone and the options screen is already up.
    launch(app, "save");
    app.host.click(app["save"], "Command1");
    // Getting exactly the second value also proves that nothing else drew from the generator
    // between the two visits.
    EXPECT_EQ(app.m().MinutesLeft, kSecondEstimate);
}

TEST(WaitScreen, ButtonsAreEnabledInTheTickThatFillsTheBarAndNotBefore) {
    SimApp app;
    open(app, "save");
    app.host.click(app["save"], "Command1");
    // Taken while the label still says that the estimate is being determined. The number exists
    // from the load of the screen, and the tick that fills the bar merely reveals it.
    const std::string estimate = rt::Str(app.m().MinutesLeft);
    for (int tick = 1; tick <= 229; ++tick) {
        app.host.advance(kWaitTick);
        ASSERT_EQ(value(app, "save2", "Pbr1"), float(tick));
        ASSERT_FALSE(enabled(app, "save2", "Command1")) << tick;
        ASSERT_FALSE(enabled(app, "save2", "Command2")) << tick;
        ASSERT_EQ(caption(app, "save2", "Label2"), "Определяется...") << tick;
    }
    // The bar stands at 229 of 230 here, one tick short of enabling the buttons.
    app.host.click(app["save2"], "Command2");
    EXPECT_EQ(app.loaded(), Names{"save2"}) << "a disabled button cannot be clicked";
    // Stops 1 ms before the 230th tick. The next advance by 1 ms lands on it exactly, so the
    // buttons, the bar and the label are seen to change in that one tick.
    app.host.advance(kWaitTick - 1);
    EXPECT_FALSE(enabled(app, "save2", "Command2"));
    app.host.advance(1);
    EXPECT_EQ(value(app, "save2", "Pbr1"), 230.0f);
    EXPECT_TRUE(enabled(app, "save2", "Command1"));
    EXPECT_TRUE(enabled(app, "save2", "Command2"));
    EXPECT_EQ(caption(app, "save2", "Label2"), estimate);
    app.host.advance(10 * kWaitTick);
    EXPECT_EQ(value(app, "save2", "Pbr1"), 230.0f) << "never past its Max";
    EXPECT_EQ(caption(app, "save2", "Label2"), estimate);
}

TEST(WaitScreen, CancelEndsTheProgram) {
    SimApp app;
    open(app, "save");
    app.host.click(app["save"], "Command1");
    app.host.advance(230 * kWaitTick);
    app.host.clearTranscript();
    app.host.click(app["save2"], "Command1");
    EXPECT_TRUE(app.host.ended());
    EXPECT_TRUE(app.loaded().empty());
    // Cancelling does not lead back to the backup. The wait screen is the last one loaded, so its
    // unloading is followed directly by the end.
    EXPECT_EQ(app.host.lines(), (Names{"unload save2", "end"}));
}

TEST(WaitScreen, ContinueShowsTheBackupAlreadyCounting) {
    SimApp app;
    open(app, "save");
    app.host.click(app["save"], "Command1");
    app.host.advance(230 * kWaitTick);
    app.host.clearTranscript();
    app.host.click(app["save2"], "Command2");
    // Read after the click but before any backup tick, so this is still the full estimate: in a
    // fresh program the text is "3140".
    const std::string minutes = rt::Str(app.m().MinutesLeft);
    // Prepared while hidden: the idle state is never shown.
    EXPECT_EQ(app.host.lines(), (Names{"load save", "save.Lbl.Caption = \"ПОДОЖДИТЕ...\"",
                                       "save.Command1.Enabled = false", "save.text1.Caption = \"" + minutes + "\"",
                                       "show save", "unload save2"}));
    EXPECT_EQ(app.loaded(), Names{"save"});
    // By design the backup's timer is off, as the idle test shows, so it was switched on as part
    // of the move from the wait screen.
    EXPECT_TRUE(app.host.timerRunning(*app["save"].peek("Timer1")));
    EXPECT_EQ(app.host.focus(), app["save"].peek("Command2")) << "Запустить is disabled";
}

TEST(Backup, WholeCountdownFromTheEstimateToTheErrorAndBack) {
    SimApp app;
    ASSERT_NO_FATAL_FAILURE(toCountingBackup(app));
    // In a fresh program this is 3140. The loop runs ticks 1 to 3139 and leaves one minute, so
    // that the last tick can be examined by itself below.
    const int start = app.m().MinutesLeft;
    for (int tick = 1; tick < start; ++tick) {
        app.host.advance(kBackupTick);
        const int left = start - tick;
        ASSERT_EQ(app.m().MinutesLeft, left);
        // The bar starts at its minimum of 1 and gains one a tick. It reaches 1000 at tick 999 and
        // stays there while the minutes go on falling.
        ASSERT_EQ(value(app, "save", "PBr"), float(std::min(1 + tick, 1000)));
        // The text does not go below "2" in this loop: with two minutes left it shows "2", and
        // with one left it still does.
        ASSERT_EQ(caption(app, "save", "text1"), std::to_string(std::max(left, 2))) << tick;
        // The percentage is the bar divided by 10 as integers. At tick 8 the bar is 9 and the
        // label "0", at tick 9 it is 10 and the label "1", and from tick 999 on it is 1000 and the
        // label "100".
        ASSERT_EQ(caption(app, "save", "Label1"), std::to_string(std::min(1 + tick, 1000) / 10)) << tick;
        ASSERT_FALSE(enabled(app, "save", "Command1"));
        ASSERT_TRUE(app.host.boxes().empty()) << tick;
        if (tick == 8) {
            EXPECT_EQ(caption(app, "save", "Label1"), "0");
        }
        if (tick == 999) {
            EXPECT_EQ(caption(app, "save", "Label1"), "100") << "the bar is full";
        }
    }
    // 2 -> 1 kept "2"; now 1 -> 0.
    EXPECT_EQ(app.m().MinutesLeft, 1);
    EXPECT_EQ(caption(app, "save", "text1"), "2");
    // One millisecond short of the last tick, which shows that the error comes with the minute
    // count reaching 0 and not before.
    app.host.advance(kBackupTick - 1);
    EXPECT_TRUE(app.host.boxes().empty());
    app.host.advance(1);
    EXPECT_EQ(app.m().MinutesLeft, 0);
    EXPECT_EQ(caption(app, "save", "text1"), "меньше минуты");
    EXPECT_EQ(caption(app, "save", "Label1"), "100");
    // The start button was disabled during the whole count and is enabled again in the same tick
    // that opens the box.
    EXPECT_TRUE(enabled(app, "save", "Command1"));
    ASSERT_EQ(app.host.boxes().size(), 1u);
    EXPECT_EQ(app.host.boxes()[0].text, kBox10);
    EXPECT_EQ(app.host.boxes()[0].style, 16);
    EXPECT_EQ(app.host.boxes()[0].title, "System error #10");
    EXPECT_EQ(app.host.lines("box"), Names{"box 16 System error #10 | " + std::string(kBox10)});
    // The tick's handler is held inside its box and leads to the options screen once the box has
    // returned. The dismissal below lets it go on.
    EXPECT_EQ(app.host.lines("show Form3"), Names{}) << "the move waits for the box";
    app.host.dismiss();
    expectBackOnOptions(app, "save");
    EXPECT_EQ(app.m().MinutesLeft, 0);
}

TEST(Backup, ExitWhileCountingTellsOfTheInterruptionAndCountsOnBehindTheBox) {
    SimApp app;
    ASSERT_NO_FATAL_FAILURE(toCountingBackup(app));
    const int start = app.m().MinutesLeft;
    app.host.advance(kBackupTick);
    app.host.click(app["save"], "Command2");
    ASSERT_EQ(app.host.boxes().size(), 1u);
    EXPECT_EQ(app.host.boxes()[0].text, "Операция прервана пользователем.");
    EXPECT_EQ(app.host.boxes()[0].style, 64);
    EXPECT_EQ(app.host.boxes()[0].title, "System error #23");
    // The exit handler is held by its box, but the timer still ticks. One tick before the click
    // and two behind the box make three, so 3140 becomes 3137.
    app.host.advance(2 * kBackupTick);
    EXPECT_EQ(app.m().MinutesLeft, start - 3);
    // `start` is an int, and so is the difference. The cast brings it back to the 16-bit type used
    // for the estimates before it is turned into text.
    EXPECT_EQ(caption(app, "save", "text1"), rt::Str(std::int16_t(start - 3)));
    EXPECT_EQ(app.loaded(), Names{"save"});
    app.host.dismiss();
    expectBackOnOptions(app, "save");
}

TEST(Backup, ExitBeforeTheFirstTickOfTheCountAlsoShowsTheBox) {
    SimApp app;
    ASSERT_NO_FATAL_FAILURE(toCountingBackup(app));
    app.host.press();  // the focus is on "Выйти"
    // No time has passed since the count began, so the box depends on the count having been
    // started and not on a first tick.
    ASSERT_EQ(app.host.lines("box"), Names{"box 64 System error #23 | Операция прервана пользователем."});
    app.host.dismiss();
    expectBackOnOptions(app, "save");
}

// ---- disk compression ---------------------------------------------------------

namespace {

// One step of the compression's label: from this value of the bar on, it shows this caption in
// this colour.
struct Verdict {
    int value;
    const char* caption;
    rt::Color color;
};

const rt::Color kGreen = rt::Color::Rgb(0, 192, 0);
const rt::Color kOlive = rt::Color::Rgb(192, 192, 0);
const rt::Color kRed = rt::Color::Rgb(255, 0, 0);

// Keep the rows in ascending order of value. `verdictAt` takes the last row that fits, and the
// run's test expects the captions in the transcript in the same order as here.
const Verdict kVerdicts[] = {
    {5, "Отлично", kGreen},     {12, "Хорошо", kGreen},     {14, "Неплохо", kGreen},
    {21, "Нормально", kGreen},  {25, "Не очень", kOlive},   {29, "Хреново", kOlive},
    {33, "М-м-м да...", kRed},  {36, "#$@дь, пи@#^ц", kRed},
};

// What the label shows at a value of the bar: the last threshold reached.
Verdict verdictAt(int value) {
    // The state before the first threshold, shown while the bar is at 0 to 4.
    Verdict shown{0, "нет", rt::Color::Rgb(0, 0, 0)};
    // There is no early exit: later rows overwrite earlier ones. At 13 the rows 5 and 12 fit and
    // the one for 12 remains; at 20 it is the one for 14.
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
    EXPECT_TRUE(app.host.lines().empty());
}

TEST(Compression, VerdictsFollowTheBarAndTheRunFailsAtTheThirtySeventhTick) {
    SimApp app;
    open(app, "drvspase");
    app.host.click(app["drvspase"], "Command1");
    // The clock is noted right after the start so that the time to the failure can be checked as
    // one sum, apart from the steps of the loop.
    const std::int64_t started = app.host.now();
    for (int tick = 1; tick <= 36; ++tick) {
        app.host.advance(kCompressTick);
        const Verdict v = verdictAt(tick);
        ASSERT_EQ(value(app, "drvspase", "PrB"), float(tick));
        ASSERT_EQ(caption(app, "drvspase", "Label7"), v.caption) << tick;
        ASSERT_EQ(app["drvspase"].peek("Label7")->ForeColor(), v.color) << tick;
        // Disabled from the first tick on. Between the click and that tick the button can still be
        // pressed, a case with a test of its own.
        ASSERT_FALSE(enabled(app, "drvspase", "Command1")) << tick;
        ASSERT_TRUE(app.host.boxes().empty()) << "no fatal box before 37, tick " << tick;
        if (tick == 13) {
            EXPECT_EQ(caption(app, "drvspase", "Label7"), "Хорошо") << "between thresholds";
        }
    }
    app.host.advance(kCompressTick - 1);
    EXPECT_TRUE(app.host.boxes().empty());
    app.host.advance(1);
    // 37 ticks of 340 ms are 12580 ms.
    EXPECT_EQ(app.host.now() - started, 12580);
    ASSERT_EQ(app.host.boxes().size(), 1u);
    EXPECT_EQ(app.host.boxes()[0].text, kBox243);
    EXPECT_EQ(app.host.boxes()[0].style, 16);
    EXPECT_EQ(app.host.boxes()[0].title, "System error #243.");
    EXPECT_EQ(value(app, "drvspase", "PrB"), 37.0f);
    // The thirty-seventh tick sets no new verdict. The caption is still the one from the threshold
    // at 36.
    EXPECT_EQ(caption(app, "drvspase", "Label7"), "#$@дь, пи@#^ц");
    EXPECT_EQ(app["drvspase"].peek("Label7")->ForeColor(), kRed);
    // Each verdict was set exactly once, in the order of the table.
    Names expected;
    // Built from the table in the form the transcript uses for a changed property, so one
    // comparison covers the texts, their order and their number.
    for (const Verdict& v : kVerdicts) expected.push_back("drvspase.Label7.Caption = \"" + std::string(v.caption) + "\"");
    EXPECT_EQ(app.host.lines("drvspase.Label7.Caption"), expected);
    app.host.dismiss();
    expectBackOnOptions(app, "drvspase");
    // The number starts two characters after the position of "= ". The loop goes over each
    // recorded value of the bar and so covers the moments between the checks above, including the
    // time after the box was dismissed.
    for (const std::string& line : app.host.lines("drvspase.PrB.Value = "))
        EXPECT_LE(std::stoi(line.substr(line.find("= ") + 2)), 37) << line;
}

TEST(Compression, SecondStartBeforeTheFirstTickChangesNothing) {
    SimApp app;
    open(app, "drvspase");
    app.host.click(app["drvspase"], "Command1");
    app.host.advance(200);
    app.host.click(app["drvspase"], "Command1");
    // 200 + 139 = 339 ms since the first click, one short of a tick. Had the second click
    // restarted the timer, the first tick would come at 540 ms and the bar would still be at 0
    // below.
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
    // The bar is still at 0 although the interruption box is open, so the exit cannot be judging
    // by the bar whether a run is on.
    EXPECT_EQ(value(app, "drvspase", "PrB"), 0.0f);
    app.host.advance(5 * kCompressTick);
    EXPECT_EQ(value(app, "drvspase", "PrB"), 5.0f);
    EXPECT_EQ(caption(app, "drvspase", "Label7"), "Отлично");
    app.host.dismiss();
    expectBackOnOptions(app, "drvspase");
}

TEST(Compression, FatalBoxOverTheInterruptionBoxLeavesOnceAndClosesBoth) {
    SimApp app;
    open(app, "drvspase");
    app.host.click(app["drvspase"], "Command1");
    app.host.advance(10 * kCompressTick);
    app.host.click(app["drvspase"], "Command2");
    // 10 ticks before the exit click and 27 behind its box make the 37 at which the run fails, so
    // the fatal box opens on top of the interruption box.
    app.host.advance(27 * kCompressTick);
    ASSERT_EQ(app.host.boxes().size(), 2u);
    EXPECT_EQ(app.host.boxes()[0].title, "MESSAGE:");
    EXPECT_EQ(app.host.boxes()[1].title, "System error #243.");
    EXPECT_EQ(caption(app, "drvspase", "Label7"), "#$@дь, пи@#^ц");
    // Closes the top box, whose handler makes the move. The lower box goes with the screen, and
    // the counts of one in the check below would catch its handler moving a second time.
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
    EXPECT_EQ(value(app, "drvspase", "PrB"), 0.0f);
    EXPECT_EQ(caption(app, "drvspase", "Label7"), "нет");
    EXPECT_EQ(app["drvspase"].peek("Label7")->ForeColor(), rt::Color::Rgb(0, 0, 0));
    EXPECT_TRUE(enabled(app, "drvspase", "Command1"));
    EXPECT_FALSE(app.host.timerRunning(*app["drvspase"].peek("Timer1")));
    app.host.click(app["drvspase"], "Command2");
    // The transcript still holds the fatal box of the first run, which has style 16. The prefix
    // with 64 leaves that one out and looks for an interruption box.
    EXPECT_EQ(app.host.lines("box 64"), Names{}) << "not started: no interruption box";
}

// ---- stacked error boxes --------------------------------------------------------

struct StackCase {
    // The tool whose run fails, and the end from which its boxes are dismissed: true for the
    // lowest one first, false for the top one.
    const char* tool;
    bool firstOpenedFirst;
};

class StackedErrorBoxes : public ::testing::TestWithParam<StackCase> {};

TEST_P(StackedErrorBoxes, FirstHandlerToResumeLeavesOnceAndTheOthersChangeNothing) {
    const StackCase c = GetParam();
    const bool backup = std::string(c.tool) == "save";
    const std::int64_t interval = backup ? kBackupTick : kCompressTick;
    const char* title = backup ? "System error #10" : "System error #243.";
    SimApp app;
    if (backup) {
        ASSERT_NO_FATAL_FAILURE(toCountingBackup(app));
        // Runs the whole count in one go, 3140 ticks in a fresh program. The last of them brings
        // the minutes to 0 and opens the first box.
        app.host.advance(app.m().MinutesLeft * kBackupTick);
    } else {
        open(app, "drvspase");
        app.host.click(app["drvspase"], "Command1");
        app.host.advance(37 * kCompressTick);
    }
    ASSERT_EQ(app.host.boxes().size(), 1u);
    // The open box does not stop the timer, so two more intervals give two more boxes and three in
    // all.
    app.host.advance(2 * interval);  // every further tick opens one more
    ASSERT_EQ(app.host.boxes().size(), 3u);
    for (const rt::MessageBox& b : app.host.boxes()) EXPECT_EQ(b.title, title);
    if (backup) {
        // The later ticks open boxes without counting further: the minutes stay at 0 instead of
        // going negative, and the bar stays at its maximum.
        EXPECT_EQ(app.m().MinutesLeft, 0);
        EXPECT_EQ(value(app, "save", "PBr"), 1000.0f);
    } else {
        EXPECT_EQ(value(app, "drvspase", "PrB"), 37.0f) << "the bar stays at 37";
    }
    // Cleared so that the "close" and "load" lines below come from the dismissals alone.
    app.host.clearTranscript();

    if (c.firstOpenedFirst) {
        // The lower handlers wait until every box above theirs has gone.
        app.host.dismiss(0);
        // Index 0 is the lowest open box. After one dismissal the next box moves down to 0, so the
        // same call works up the stack.
        app.host.dismiss(0);
        EXPECT_EQ(app.host.boxes().size(), 1u);
        EXPECT_EQ(app.loaded(), Names{c.tool});
        EXPECT_TRUE(app.host.lines("load Form3").empty());
        app.host.dismiss(0);
        // A dismissed box leaves no "close" line. Such lines stand for boxes that went with their
        // screen, and here all three were dismissed by hand.
        EXPECT_TRUE(app.host.lines("close").empty());
    } else {
        app.host.dismiss();
        // The two boxes still open closed with the screen.
        EXPECT_EQ(app.host.lines("close"), (Names{std::string("close ") + title, std::string("close ") + title}));
    }
    expectBackOnOptions(app, c.tool);
    // Matched from the start of the line, so "unload" lines do not count.
    EXPECT_EQ(app.host.lines("load "), Names{"load Form3"}) << "no screen loaded twice";

    app.host.clearTranscript();
    // Ten intervals would bring ten more boxes if the timer had outlived its screen.
    app.host.advance(10 * interval);
    EXPECT_TRUE(app.host.lines().empty()) << "no tick after the unload";
    EXPECT_EQ(app.loaded(), Names{"Form3"});
}

INSTANTIATE_TEST_SUITE_P(BothScreensBothOrders, StackedErrorBoxes,
                         ::testing::Values(StackCase{"save", true}, StackCase{"save", false},
                                           StackCase{"drvspase", true}, StackCase{"drvspase", false}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, which the
                             // tool names satisfy. The result reads, for example,
                             // save_FirstOpenedFirst.
                             return std::string(info.param.tool) +
                                    (info.param.firstOpenedFirst ? "_FirstOpenedFirst" : "_LastOpenedFirst");
                         });

// ---- the calculator -------------------------------------------------------------

namespace {

// Takes '0' to '9' and nothing else, as the character is used as an index without a check. Zero
// comes first in the array because its button is Command10; the digits 1 to 9 match the numbers of
// their buttons.
const char* digitButton(char digit) {
    static const char* const names[] = {"Command10", "Command1", "Command2", "Command3", "Command4",
                                        "Command5",  "Command6", "Command7", "Command8", "Command9"};
    return names[digit - '0'];
}

void type(SimApp& app, const std::string& digits) {
    // One click a digit, as a user would enter it. Each click adds to the entry already there, so
    // calls in a row continue the same number.
    for (char d : digits) app.host.click(app["calc"], digitButton(d));
}

// The whole transcript line of the box: its style, its title and its text. Comparing the line
// checks all three at once.
const char* const kQuestion = "box 32 PROGRAM QUESTION | НЕ ПИЗ#$%! как ты эту программу запустил?";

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
    bool question;        // the entry is below 100
    std::string display;  // what the display holds
};

class CalculatorCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(CalculatorCount, ThinksTwentyThreeSecondsThenEchoesTheEntry) {
    const CountCase& c = GetParam();
    SimApp app;
    open(app, "calc");
    type(app, c.digits);
    // Two copies are checked: SizeEntry keeps every digit, while the display holds the first 16 of
    // them. The case with 17 digits therefore loses its last 7 on the display alone.
    EXPECT_EQ(app.m().SizeEntry, c.digits);
    EXPECT_EQ(app["calc"].peek("label3")->Text(), c.display);
    app.host.click(app["calc"], "Command11");
    if (c.question) {
        ASSERT_EQ(app.host.lines("box"), Names{kQuestion});
        // Ten intervals pass with the question open. The count's handler is held by the box and
        // enables the timer after it, so the bar must not move yet.
        app.host.advance(10 * kCalcTick);
        EXPECT_EQ(value(app, "calc", "Pr"), 0.0f) << "the run starts only after the box";
        EXPECT_FALSE(enabled(app, "calc", "Timer1"));
        app.host.dismiss();
    } else {
        EXPECT_TRUE(app.host.lines("box").empty());
    }
    EXPECT_TRUE(enabled(app, "calc", "Timer1"));
    // 229 ms, one short of the first tick. The thinking label comes with that tick and not with
    // the click.
    app.host.advance(kCalcTick - 1);
    EXPECT_FALSE(thinking(app));
    app.host.advance(1);
    EXPECT_TRUE(thinking(app)) << "from the first tick";
    EXPECT_EQ(value(app, "calc", "Pr"), 1.0f);
    // 1 + 98 = 99, the last tick with the label still visible. The next one fills the bar at 100 *
    // 230 ms, which is 23 seconds.
    app.host.advance(98 * kCalcTick);
    EXPECT_EQ(value(app, "calc", "Pr"), 99.0f);
    EXPECT_TRUE(thinking(app));
    EXPECT_EQ(caption(app, "calc", "Label1"), "Результат");
    app.host.advance(kCalcTick);
    EXPECT_EQ(value(app, "calc", "Pr"), 100.0f);
    EXPECT_FALSE(thinking(app));
    EXPECT_EQ(caption(app, "calc", "Label1"), c.digits) << "the whole entry, as typed";
    // The timer is still on at the full bar. The later ticks must leave the bar at 100 and must
    // not open the question again, which the count of boxes below confirms.
    app.host.advance(5 * kCalcTick);
    EXPECT_EQ(value(app, "calc", "Pr"), 100.0f);
    EXPECT_FALSE(thinking(app)) << "shown and hidden again within each later tick";
    EXPECT_EQ(app.host.lines("box").size(), c.question ? 1u : 0u);
}

// 100 and 99 lie on the two sides of the limit for the question. "007" counts as 7 and so gets the
// question, yet comes back with its zeros. The last case is one digit longer than the display.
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
    type(app, "5");
    EXPECT_EQ(app["calc"].peek("label3")->Text(), "1235") << "the display at once";
    EXPECT_EQ(caption(app, "calc", "Label1"), "123");
    // The run is over but the timer still ticks, and the tick copies the current entry into the
    // result. That is why the new digit arrives there one interval after the display.
    app.host.advance(kCalcTick);
    EXPECT_EQ(caption(app, "calc", "Label1"), "1235");
    app.host.click(app["calc"], "Command13");
    EXPECT_EQ(app.m().SizeEntry, "");
    EXPECT_EQ(app["calc"].peek("label3")->Text(), "");
    // Clearing empties the entry and the display at once. The result keeps the old number until
    // the next tick copies the empty entry.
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
    // The second count's handler resumes after the dismissal. It must neither set the bar back nor
    // begin another run.
    EXPECT_EQ(value(app, "calc", "Pr"), 100.0f);
    type(app, "9");
    // The entry was still "99", so the added digit makes it 999.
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
    // The entry belongs to the program's shared state and outlives the screen. The display and the
    // result belong to the screen and start from the design, so they are blank although the entry
    // is not.
    EXPECT_EQ(app.m().SizeEntry, "42");
    EXPECT_EQ(app["calc"].peek("label3")->Text(), "");
    EXPECT_EQ(caption(app, "calc", "Label1"), "Результат");
    EXPECT_EQ(value(app, "calc", "Pr"), 0.0f);
    EXPECT_FALSE(thinking(app));
    EXPECT_FALSE(app.host.timerRunning(*app["calc"].peek("Timer1")));
    type(app, "1");
    EXPECT_EQ(app["calc"].peek("label3")->Text(), "421") << "the earlier digits with the new one";
    // Clears the kept digits first. Otherwise the 5 would be added to "421", which is not below
    // 100, and no question would come.
    app.host.click(app["calc"], "Command13");
    type(app, "5");
    app.host.clearTranscript();
    app.host.click(app["calc"], "Command11");
    EXPECT_EQ(app.host.lines("box"), Names{kQuestion}) << "works at once with the entry it finds";
}

// An entry that cannot be turned into a number, and whether the count asks its question for it.
// The empty entry is treated as below 100, the oversized ones are not.
struct MendCase {
    std::string entry;
    bool question;
};

class CalculatorUnconvertible : public ::testing::TestWithParam<MendCase> {};

TEST_P(CalculatorUnconvertible, CountsWithoutFailingAndRunsAsUsual) {
    const MendCase& c = GetParam();
    // Guards the case itself: if the entry did convert, the test would pass without touching the
    // path it is meant for.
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
    EXPECT_EQ(caption(app, "calc", "Label1"), c.entry);
    // The result gives the whole entry back and the display its first 16 characters. For the empty
    // entry `substr` at position 0 is valid and gives an empty string.
    EXPECT_EQ(app["calc"].peek("label3")->Text(), c.entry.substr(0, 16));
}

// The largest double is about 1.8e308. 309 nines are just under 1e309 and a 1 with 320 zeros is
// 1e320, so both are too large.
INSTANTIATE_TEST_SUITE_P(EmptyAndBeyondTheDoubleRange, CalculatorUnconvertible,
                         ::testing::Values(MendCase{"", true}, MendCase{std::string(309, '9'), false},
                                           MendCase{"1" + std::string(320, '0'), false}));

TEST(Calculator, ClearThenCountAsksTheQuestion) {
    SimApp app;
    open(app, "calc");
    type(app, "500");
    // Reaches the empty entry by clearing 500, where the case above starts with nothing typed. The
    // question shows that the old number no longer counts.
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
    // Ten characters are compared: the two blanks, the seven letters and the blank after them. A
    // label that trimmed its caption would fail here.
    EXPECT_EQ(caption(app, "scand", "Label1").substr(0, 10), "  WINDOWS ") << "two leading blanks";
    EXPECT_EQ(app.host.focus(), &text);
    // The focus is on the text box and not on the button, so pressing the key must not leave the
    // screen. The minute that follows would reveal a running timer.
    app.host.press();  // the focused text box does nothing
    app.host.advance(60000);
    EXPECT_TRUE(app.host.lines().empty()) << "no timer, no state";
    EXPECT_EQ(app.loaded(), Names{"scand"});
}

TEST(Scandisk, UnderstoodLeadsBack) {
    SimApp app;
    open(app, "scand");
    app.host.click(app["scand"], "Command1");
    expectBackOnOptions(app, "scand");
}
