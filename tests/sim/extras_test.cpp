// The extra options on the simulated host: the tools as designed, the ways
// back to the options screen, and the backup (compression, the stacked
// boxes, the calculator and the disk check: tools_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "runtime/convert.h"
#include "tests/sim/extras.h"

using test::Names;
using test::SimApp;
using namespace test::extras;

// ---- the screens as designed ------------------------------------------------

struct ScreenCase {
    // The key that app[...] takes to find the form; the other fields are compared with that form's
    // design.
    const char* name;
    const char* caption;
    rt::FormBorder border;
    float width, height;
};

TEST(ExtrasDesign, WindowsAreFixedCentredWithoutCloseBoxOrTaskbarButton) {
    // Each element spells out its type so that the range-for can deduce an initializer list; the
    // list lives as long as the loop.
    for (const ScreenCase& c : {
             ScreenCase{"save", "СОХРАНЕНИЕ СИСТЕМНЫХ ФАЙЛОВ", rt::FormBorder::FixedDialog, 6495, 3840},
             ScreenCase{"save2", "Подождите....", rt::FormBorder::FixedSingle, 4680, 2580},
             ScreenCase{"drvspase", "Zornex [сжатие дисков]", rt::FormBorder::FixedDialog, 5415, 3990},
             ScreenCase{"calc", "Form5", rt::FormBorder::FixedDialog, 4440, 4200},
             ScreenCase{"scand", "System error #127", rt::FormBorder::FixedDialog, 4680, 5160},
         }) {
        // A new program for each row, and no walk through the options: the design can be read from
        // a tool that has not been opened.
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
        // caption() gives back a "<no control ...>" text for an unknown name, so a mistyped row
        // fails as a plain mismatch instead of through a null pointer.
        EXPECT_EQ(caption(app, c.screen, c.control), c.text) << c.screen << "." << c.control;
    }
    SimApp app(false);
    // The length is counted in characters, while size() would give bytes: "П" is stored as D0 9F,
    // and 9F & C0 = 80 marks a continuation byte, so the pair counts once.
    const std::string promo = caption(app, "drvspase", "Text1");
    // rfind with position 0 can match at the very start and nowhere else, which makes this a test
    // for the prefix.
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

TEST(ExtrasMoves, EveryIdleToolLeadsBackWithoutABox) {
    for (const ExitCase& c : {ExitCase{"save", "Command2"}, ExitCase{"drvspase", "Command2"},
                              ExitCase{"calc", "Command12"}, ExitCase{"scand", "Command1"}}) {
        SimApp app;
        open(app, c.tool);
        app.host.click(app[c.tool], c.control);
        // expectBackOnOptions looks at the boxes still open; the transcript would also show one
        // that had come and gone.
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
        // The steps of open() are taken apart here, because the changes must come after toOptions
        // and before the tool is launched.
        toOptions(app);
        rt::Form& options = app["Form3"];
        app.host.click(options, "Option4");
        app.host.click(options, optionFor(c.tool));
        // Passing over check2 afterwards does not bring Command3 back, which takes a move over the
        // bare screen, so both changes hold at once.
        app.host.moveOver(options, "Command3");  // "Выход" vanishes
        app.host.moveOver(options, "check2");    // the help box changes
        // Without these assertions a screen that had not changed at all would pass the checks
        // after the return.
        ASSERT_FALSE(options.peek("Option2")->Selected());
        ASSERT_FALSE(options.peek("Command3")->Visible());
        ASSERT_NE(options.peek("Lbl")->Caption(), "Наведите  на нужный пункт для получения справки.");
        app.host.click(options, "Command1");
        ASSERT_EQ(app.loaded(), Names{c.tool});
        // toOptions has already written a load and a show of Form3; they must go, because
        // expectBackOnOptions demands exactly one of each.
        app.host.clearTranscript();

        app.host.click(app[c.tool], c.control);
        expectBackOnOptions(app, c.tool);
        // The form was unloaded and loaded again in between, so it is looked up afresh rather than
        // through the earlier reference.
        rt::Form& back = app["Form3"];
        EXPECT_TRUE(back.peek("Option2")->Selected());
        for (const char* n : {"Option1", "Option3", "Option4", "Option5", "check1", "check2", "check3", "check4"})
            EXPECT_FALSE(back.peek(n)->Selected()) << n;
        EXPECT_EQ(back.peek("Lbl")->Caption(), "Наведите  на нужный пункт для получения справки.");
        EXPECT_TRUE(back.peek("Command3")->Visible());
        EXPECT_EQ(app.host.focus(), back.peek("Option2"));
        // "Запустить" with nothing selected again does nothing.
        app.host.clearTranscript();
        // An extra option was selected before the tool opened; had that selection survived, this
        // click would launch the tool a second time.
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
    // A running count would have the bar at 6 after five ticks, and 6 / 10 still shows "0", so
    // Label1 alone would not tell; the transcript is looked at too.
    app.host.advance(5 * kBackupTick);
    EXPECT_EQ(caption(app, "save", "Label1"), "0");
    EXPECT_TRUE(app.host.lines().empty()) << "an idle backup changes nothing";
}

TEST(Backup, StartLeadsToTheWaitScreenWhichDrawsTheEstimateAtLoad) {
    SimApp app;
    open(app, "save");
    // Zero lies outside the range of estimates, so a value found after the click must have been
    // drawn by it.
    app.m().MinutesLeft = 0;
    app.host.click(app["save"], "Command1");
    EXPECT_EQ(app.loaded(), Names{"save2"});
    EXPECT_EQ(app.host.lines(), (Names{"load save2", "show save2", "unload save"}));
    EXPECT_EQ(app.m().MinutesLeft, kFirstEstimate);
    EXPECT_GE(app.m().MinutesLeft, 1000);
    // r stays below 1, so r * 4870 + 1000 stays below 5870 and the largest estimate is 5869.
    EXPECT_LT(app.m().MinutesLeft, 1000 + 4870);
    EXPECT_TRUE(app.host.timerRunning(*app["save2"].peek("Timer1")));
}

TEST(Backup, FirstEstimateIsTheSameInEveryFreshProgram) {
    std::int16_t first[2] = {0, 0};
    for (std::int16_t& estimate : first) {
        // Both programs are made in one process. Were the generator's state shared between them,
        // the second would go on to the next draw, 5581, instead of giving 3140 again.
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
    // 230 ticks of 200 fill the bar; until then Command2 is disabled and the click below would do
    // nothing.
    app.host.advance(230 * kWaitTick);
    app.host.click(app["save2"], "Command2");
    app.host.click(app["save"], "Command2");  // box #23, then the options screen
    app.host.dismiss();
    ASSERT_EQ(app.loaded(), Names{"Form3"});
    // launch, not open: the program must stay the same one, already on the options screen, so that
    // its generator goes on to its second number. 15783424 / 2^24 = 0.94076..., times 4870 plus
    // 1000, gives 5581.
    launch(app, "save");
    app.host.click(app["save"], "Command1");
    EXPECT_EQ(app.m().MinutesLeft, kSecondEstimate);
}

TEST(WaitScreen, ButtonsAreEnabledInTheTickThatFillsTheBarAndNotBefore) {
    SimApp app;
    open(app, "save");
    app.host.click(app["save"], "Command1");
    const std::string estimate = rt::Str(app.m().MinutesLeft);
    // The bar gains 1 a tick from 0, so 229 is the last value at which the buttons are still off.
    for (int tick = 1; tick <= 229; ++tick) {
        app.host.advance(kWaitTick);
        ASSERT_EQ(value(app, "save2", "Pbr1"), float(tick));
        ASSERT_FALSE(enabled(app, "save2", "Command1")) << tick;
        ASSERT_FALSE(enabled(app, "save2", "Command2")) << tick;
        ASSERT_EQ(caption(app, "save2", "Label2"), "Определяется...") << tick;
    }
    app.host.click(app["save2"], "Command2");
    EXPECT_EQ(app.loaded(), Names{"save2"}) << "a disabled button cannot be clicked";
    // One unit short of the 230th tick, then that unit: the change is tied to the tick itself.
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
    EXPECT_EQ(app.host.lines(), (Names{"unload save2", "end"}));
}

TEST(WaitScreen, ContinueShowsTheBackupAlreadyCounting) {
    SimApp app;
    open(app, "save");
    app.host.click(app["save"], "Command1");
    app.host.advance(230 * kWaitTick);
    app.host.clearTranscript();
    app.host.click(app["save2"], "Command2");
    // No time passes between the click and this read, so MinutesLeft still holds the estimate and
    // not a counted-down value.
    const std::string minutes = rt::Str(app.m().MinutesLeft);
    // Prepared while hidden: the idle state is never shown.
    EXPECT_EQ(app.host.lines(),
              (Names{"load save", "save.Lbl.Caption = \"ПОДОЖДИТЕ...\"", "save.Command1.Enabled = false",
                     "save.text1.Caption = \"" + minutes + "\"", "show save", "unload save2"}));
    EXPECT_EQ(app.loaded(), Names{"save"});
    // The transcript above has no line for the timer, so its start is checked here.
    EXPECT_TRUE(app.host.timerRunning(*app["save"].peek("Timer1")));
    EXPECT_EQ(app.host.focus(), app["save"].peek("Command2")) << "Запустить is disabled";
}

TEST(Backup, WholeCountdownFromTheEstimateToTheErrorAndBack) {
    SimApp app;
    // An ASSERT inside the helper returns from the helper alone; this macro stops the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(toCountingBackup(app));
    const int start = app.m().MinutesLeft;
    // Runs while at least one minute is left: from 3140 it makes 3139 ticks and ends with 1.
    for (int tick = 1; tick < start; ++tick) {
        app.host.advance(kBackupTick);
        const int left = start - tick;
        ASSERT_EQ(app.m().MinutesLeft, left);
        // The bar starts at 1 and is full at 1000: tick 998 gives 999, tick 999 gives 1000, and
        // later ticks leave it there.
        ASSERT_EQ(value(app, "save", "PBr"), float(std::min(1 + tick, 1000)));
        ASSERT_EQ(caption(app, "save", "text1"), std::to_string(std::max(left, 2))) << tick;
        ASSERT_EQ(caption(app, "save", "Label1"), std::to_string(std::min(1 + tick, 1000) / 10)) << tick;
        ASSERT_FALSE(enabled(app, "save", "Command1"));
        ASSERT_TRUE(app.host.boxes().empty()) << tick;
        // Whole division: tick 8 puts the bar at 9, and 9 / 10 is 0; tick 9 makes it 10 and the
        // label "1".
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
    app.host.advance(kBackupTick - 1);
    EXPECT_TRUE(app.host.boxes().empty());
    app.host.advance(1);
    EXPECT_EQ(app.m().MinutesLeft, 0);
    EXPECT_EQ(caption(app, "save", "text1"), "меньше минуты");
    EXPECT_EQ(caption(app, "save", "Label1"), "100");
    EXPECT_TRUE(enabled(app, "save", "Command1"));
    ASSERT_EQ(app.host.boxes().size(), 1u);
    EXPECT_EQ(app.host.boxes()[0].text, kBox10);
    EXPECT_EQ(app.host.boxes()[0].style, 16);
    EXPECT_EQ(app.host.boxes()[0].title, "System error #10");
    EXPECT_EQ(app.host.lines("box"), Names{"box 16 System error #10 | " + std::string(kBox10)});
    // toCountingBackup cleared the transcript, so the first visit to Form3 is not in it.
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
    // One tick before the box and two behind it: 3140 - 3 = 3137, both in MinutesLeft and in the
    // text.
    app.host.advance(2 * kBackupTick);
    EXPECT_EQ(app.m().MinutesLeft, start - 3);
    EXPECT_EQ(caption(app, "save", "text1"), rt::Str(std::int16_t(start - 3)));
    EXPECT_EQ(app.loaded(), Names{"save"});
    app.host.dismiss();
    expectBackOnOptions(app, "save");
}

TEST(Backup, ExitBeforeTheFirstTickOfTheCountAlsoShowsTheBox) {
    SimApp app;
    ASSERT_NO_FATAL_FAILURE(toCountingBackup(app));
    // No tick has run, yet the box comes: what matters is that the count was begun, while the same
    // button on the idle screen leaves without a box.
    app.host.press();  // the focus is on "Выйти"
    ASSERT_EQ(app.host.lines("box"), Names{"box 64 System error #23 | Операция прервана пользователем."});
    app.host.dismiss();
    expectBackOnOptions(app, "save");
}
