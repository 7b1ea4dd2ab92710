// The main road on the simulated host, from the formatting run on: the run,
// the credits roll and the farewell, and the whole road from the splash to
// the end.
#include <gtest/gtest.h>

#include <string>

#include "tests/sim/road.h"

using test::Names;
using test::SimApp;
using namespace test::road;

// ---- formatting run ---------------------------------------------------------

TEST(Run, BarRisesOnePerTickAndTheFinishButtonComesAtOneHundred) {
    // One checkpoint of the run: how far to advance, counted in timer ticks since the form opened,
    // and what the controls must show by then.
    struct Row {
        int tick;
        float value;
        const char* label2;
        bool laterText;  // the information text has turned
        bool finish;     // "Вот и все! =)" enabled and visible
    };
    // The rows sit on both sides of each change. Ticks 49 and 50 straddle the turn of the
    // information text, 99 and 100 straddle the appearance of the finish button, and 101 shows the
    // value staying at 100 instead of following the tick count.
    const Row rows[] = {
        {1, 1, "1", false, false},   {49, 49, "49", false, false},  {50, 50, "50", true, false},
        {99, 99, "99", true, false}, {100, 100, "100", true, true}, {101, 100, "100", true, true},
    };
    // Captions are compared byte for byte, so the three leading spaces and the double space inside
    // the sentence belong to the expected text.
    const std::string diskText =
        "   В процессе форматирования у вас на жестком диске будут удалены системные файлы, испорчена нулевая дорожка,  добавлено несколько BAD-блоков.";
    const std::string laterText =
        "Затем будет спалена ваша звуковая карта (если она есть), затем мы спалим вашу видеокарту (уж она точно есть). Затем перепишем вам BiOS. Ну и хватит.";
    SimApp app;
    toRun(app);
    rt::Form& f = app["format"];
    // All later moments are measured from here, after the clicks that lead to the run, so tick n
    // falls at start + n * 300 ms.
    const std::int64_t start = app.host.now();
    EXPECT_EQ(app.host.focus(), f.peek("Command1")) << "Отмена holds the focus";
    // One millisecond short of the first tick, at 299 ms. The checks below would fail if the timer
    // fired on load or had a shorter interval.
    app.host.advance(kRunTick - 1);
    EXPECT_EQ(f.peek("pbr")->Value(), 0.0f);
    EXPECT_EQ(f.peek("Label2")->Caption(), "100") << "before the first tick";
    EXPECT_EQ(f.peek("Label5")->Caption(), diskText);
    EXPECT_FALSE(f.peek("Command2")->Visible());
    EXPECT_FALSE(f.peek("Command2")->Enabled());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tick);
        // The target is absolute, so the uneven step above does not shift the rows: the first row
        // advances only 1 ms, from 299 to 300, and the second 48 whole ticks, to 14700 ms.
        app.host.advance(start + r.tick * kRunTick - app.host.now());
        EXPECT_EQ(f.peek("pbr")->Value(), r.value);
        EXPECT_EQ(f.peek("Label2")->Caption(), r.label2);
        EXPECT_EQ(f.peek("Label5")->Caption(), r.laterText ? laterText : diskText);
        EXPECT_EQ(f.peek("Command2")->Enabled(), r.finish);
        EXPECT_EQ(f.peek("Command2")->Visible(), r.finish);
    }
    // Later ticks change nothing anyone could see.
    const Names later = linesDuring(app, [&] { app.host.advance(50 * kRunTick); });
    // These 50 ticks run from 102 to 151. An empty transcript is a stronger check than comparing
    // captions, since it would also reveal a value that changed and changed back.
    EXPECT_TRUE(later.empty());
    EXPECT_EQ(app.host.lines("format.Label5.Caption").size(), 1u);
    // 151 ticks have passed but only 100 bar lines exist, one for each step from 1 to 100.
    EXPECT_EQ(app.host.lines("format.pbr.Value").size(), 100u);
    // With the timer still running, the silence above comes from ticks that do nothing, not from a
    // timer that has stopped.
    EXPECT_TRUE(app.host.timerRunning(*f.peek("Timer1")));
    EXPECT_EQ(app.loaded(), Names{"format"});
}

TEST(Run, FinishButtonLeadsToTheCreditsOnlyOnceShown) {
    SimApp app;
    toRun(app);
    // Stops one tick before the button appears. The click that follows must be ignored, and the
    // single tick after it is enough to make the same click work.
    app.host.advance(99 * kRunTick);
    app.host.click(app["format"], "Command2");
    EXPECT_EQ(app.loaded(), Names{"format"}) << "invisible and disabled before the bar is full";
    app.host.advance(kRunTick);
    const Names seen = linesDuring(app, [&] { app.host.click(app["format"], "Command2"); });
    // The order is part of the check: the credits are loaded and shown before the run's form is
    // unloaded. The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(seen, (Names{"load titri", "show titri", "unload format"}));
    EXPECT_EQ(app.loaded(), Names{"titri"});
    EXPECT_EQ(app.m().Counter, 0);
}

namespace {

// One expected message box. Its position in the table below equals the value of Counter at the
// click that brings it up, so the entries must stay in order.
struct Reply {
    const char* text;
    int style;
};

// The replies to "Отмена", click by click.
// clang-format off
const Reply kCancelReplies[] = {
    {"При прекращении выполнения форматирования путем кликанья на кнопке ''ОТМЕНА'' ваш HDD будет окончательно испорчен. И у кого-то будут проблемы со сломаными пальцами.", 48},   // E
    {"Эй, ты, нехороший человек! Что, мудак, не знаешь куда руки деть? ВСТАВЬ ИХ СЕБЕ В ЗАДНИЦУ И КЛИКАЙ СКОЛЬКО ВЛЕЗЕТ!", 48},  // D
    {"Бля, сейчас приду и вырву тебе, конопатый ублюдок, гланды и намотаю их тебе на уши (оторванные)!", 48},  // C
    {"Все я иду. Крести жопу плешивая гнида!", 16},         // B
    {"Автоответчик: 'Ушел вырывать гланды плешивой гниде.' ", 48},      // A
    {"Автоответчик: 'Ушел вырывать гланды плешивой гниде.' ", 48},      // A again
};
// clang-format on

}  // namespace

TEST(Run, CancelRepliesEscalateThenTheAnsweringMachineRepeats) {
    const std::string title = "ПРЕДУПРЕЖДАЮ !!!";
    SimApp app;
    toRun(app);
    rt::Form& f = app["format"];
    std::int16_t n = 0;
    for (const Reply& r : kCancelReplies) {
        SCOPED_TRACE(n);
        // Stops the test on a mismatch, because Counter picks the reply and every later comparison
        // would be against the wrong entry.
        ASSERT_EQ(app.m().Counter, n);
        const Names seen = linesDuring(app, [&] { app.host.click(f, "Command1"); });
        EXPECT_EQ(seen, Names{boxLine(r.style, title, r.text)}) << "one box, no beep";
        // The click returns with the box still open and its handler unfinished. The rest of the
        // handler, which raises Counter, runs inside dismiss() below.
        EXPECT_EQ(app.m().Counter, n) << "raised only once the box is gone";
        app.host.dismiss();
        EXPECT_TRUE(app.host.boxes().empty());
        EXPECT_EQ(app.m().Counter, n + 1);
        ++n;
    }
    EXPECT_EQ(app.host.beeps(), 0);
    // Cancel cancels nothing.
    EXPECT_EQ(f.peek("pbr")->Value(), 0.0f);
    // No simulated time passes in this test, so the label keeps its opening "100", which is not
    // yet a tick count.
    EXPECT_EQ(f.peek("Label2")->Caption(), "100");
    EXPECT_FALSE(f.peek("Command2")->Visible());
    EXPECT_TRUE(app.host.timerRunning(*f.peek("Timer1")));
}

// Before the first tick, halfway, on the tick that fills the bar and long
// after: the same replies, and the run's controls as the ticks alone left them.
class CancelAtAnyMoment : public ::testing::TestWithParam<int> {};

TEST_P(CancelAtAnyMoment, AnswersTheSameAndTouchesNothingOfTheRun) {
    const int ticks = GetParam();
    SimApp app;
    toRun(app);
    rt::Form& f = app["format"];
    app.host.advance(ticks * kRunTick);
    // A snapshot of everything the ticks change on the form. The defaulted comparison covers all
    // five members, so a single check before and after is enough, and a member added later is
    // compared too.
    struct Seen {
        float bar;
        std::string label2, label5;
        bool finishEnabled, finishVisible;
        bool operator==(const Seen&) const = default;
    };
    auto seen = [&] {
        return Seen{f.peek("pbr")->Value(), f.peek("Label2")->Caption(), f.peek("Label5")->Caption(),
                    f.peek("Command2")->Enabled(), f.peek("Command2")->Visible()};
    };
    const Seen before = seen();
    // Confirms the setup before the clicks: the button is hidden for 0 and 50 ticks and visible
    // for 100 and 150.
    ASSERT_EQ(before.finishVisible, ticks >= 100);
    const std::string title = "ПРЕДУПРЕЖДАЮ !!!";
    for (const Reply& r : kCancelReplies) {
        const Names lines = linesDuring(app, [&] { app.host.click(f, "Command1"); });
        EXPECT_EQ(lines, Names{boxLine(r.style, title, r.text)});
        const Names closing = linesDuring(app, [&] { app.host.dismiss(); });
        // The single line also shows that raising Counter leaves no trace in the transcript.
        EXPECT_EQ(closing.size(), 1u) << "the box's close alone";
    }
    EXPECT_EQ(app.m().Counter, 6);
    // The clock stood still during the loop, so any difference here could only come from the
    // Cancel clicks, not from a tick.
    EXPECT_TRUE(seen() == before);
    EXPECT_EQ(app.loaded(), Names{"format"});
    EXPECT_EQ(app.host.beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ticks, CancelAtAnyMoment, ::testing::Values(0, 50, 100, 150));

// A box blocks clicks on the form but not its timer. The run starts the box at tick 10 and reaches
// tick 105 behind it, five past the full bar.
TEST(Run, GoesOnBehindACancelReplyAndFinishesThere) {
    SimApp app;
    toRun(app);
    rt::Form& f = app["format"];
    app.host.advance(10 * kRunTick);
    app.host.click(f, "Command1");
    ASSERT_EQ(app.host.boxes().size(), 1u);
    app.host.advance(95 * kRunTick);
    ASSERT_EQ(app.host.boxes().size(), 1u) << "the box is still waiting";
    EXPECT_EQ(f.peek("pbr")->Value(), 100.0f);
    EXPECT_EQ(f.peek("Label2")->Caption(), "100");
    EXPECT_TRUE(f.peek("Command2")->Enabled());
    EXPECT_TRUE(f.peek("Command2")->Visible());
    // Still 0 after 95 more ticks, because the Cancel handler is waiting for its box and has not
    // reached the increment.
    EXPECT_EQ(app.m().Counter, 0);
    app.host.click(f, "Command2");
    EXPECT_EQ(app.loaded(), Names{"format"}) << "the box is modal";
    app.host.dismiss();
    EXPECT_EQ(app.m().Counter, 1);
    app.host.click(f, "Command2");
    EXPECT_EQ(app.loaded(), Names{"titri"});
}

TEST(Run, CounterStopsAtItsLargestValueAndTheAnsweringMachineGoesOn) {
    SimApp app;
    toRun(app);
    // Starts one below the 16-bit maximum, so the first reply reaches 32767 and the next two must
    // hold it there. A plain increment would wrap to -32768, a value that matches none of the
    // expected ones.
    app.host.run([&] { app.m().Counter = 32766; });
    const std::string machine = "Автоответчик: 'Ушел вырывать гланды плешивой гниде.' ";
    const std::int16_t after[] = {32767, 32767, 32767};
    for (std::int16_t expected : after) {
        app.host.click(app["format"], "Command1");
        ASSERT_EQ(app.host.boxes().size(), 1u);
        EXPECT_EQ(app.host.boxes()[0].text, machine);
        EXPECT_EQ(app.host.boxes()[0].style, 48);
        app.host.dismiss();
        EXPECT_EQ(app.m().Counter, expected);
    }
}

// ---- credits roll -------------------------------------------------------------

namespace {

// A label of the roll with its final text. Index -1 goes with the labels that are looked up by
// name alone; Label3 is a control array with elements 0 to 2.
struct RollLabel {
    const char* name;
    int index;
    const char* text;
};

// The order carries meaning: entry j gets its text and starts to move at stage j, and it is also
// column j of the positions in the stage test below. Reordering one table means reordering the
// other.
const RollLabel kRoll[] = {
    {"Lbl", -1, "ЭТА ПРОГРАММА ПОСВЯЩАЕТСЯ НАШИМ ОТМОРОЖЕНЫМ БРАТЬЯМ ПО РАЗУМУ:"},
    {"Label2", -1, "Умбрику"},
    {"Label3", 0, "Тарвелу"},
    {"Label3", 1, "Сквозину"},
    {"Label3", 2, "Пелтуну"},
    {"Label4", -1, "Спасибо вам за то, что такие ЛАМЕРЫ как вы существуют!!!"},
};

}  // namespace

TEST(Credits, LoadStartsTheRollAtStageZero) {
    SimApp app;
    toCredits(app);
    rt::Form& f = app["titri"];
    EXPECT_EQ(app.m().Counter, 0);
    EXPECT_TRUE(app.host.timerRunning(*f.peek("Timer1")));
    // Every caption is blank at load because each stage writes the text of its own label when it
    // begins.
    for (const RollLabel& l : kRoll) EXPECT_EQ(f.peek(l.name, l.index)->Caption(), "") << l.name << l.index;
    EXPECT_EQ(f.peek("Lbl")->Top(), 2520.0f);
    EXPECT_EQ(app.host.focus(), f.peek("Command1"));
}

// Each label climbs a fixed step per tick until its resting place, and on that same tick the next
// one makes its first move. Lbl goes from 2520 to 300 in steps of 30, which takes 74 ticks, so on
// tick 74 Label2 already stands at 3090 instead of 3120. Label4 moves by 10, from 2880 to 2690,
// during ticks 221 to 239.
TEST(Credits, StagesHandOverInTheSameTickAndComeToRest) {
    struct Row {
        int tick;
        std::int16_t stage;
        float top[6];  // Lbl, Label2, Label3(0), Label3(1), Label3(2), Label4
    };
    // Most rows come in pairs around a handover: the last tick of a stage, then the tick that
    // moves two labels. The final rows show that nothing moves after tick 239, even at tick 5000.
    const Row rows[] = {
        {1, 0, {2490, 3120, 3000, 3000, 3000, 2880}},   {73, 0, {330, 3120, 3000, 3000, 3000, 2880}},
        {74, 1, {300, 3090, 3000, 3000, 3000, 2880}},   {126, 1, {300, 1530, 3000, 3000, 3000, 2880}},
        {127, 2, {300, 1500, 2970, 3000, 3000, 2880}},  {166, 2, {300, 1500, 1800, 3000, 3000, 2880}},
        {167, 3, {300, 1500, 1770, 2970, 3000, 2880}},  {197, 3, {300, 1500, 1770, 2070, 3000, 2880}},
        {198, 4, {300, 1500, 1770, 2040, 2970, 2880}},  {220, 4, {300, 1500, 1770, 2040, 2310, 2880}},
        {221, 5, {300, 1500, 1770, 2040, 2280, 2870}},  {238, 5, {300, 1500, 1770, 2040, 2280, 2700}},
        {239, 5, {300, 1500, 1770, 2040, 2280, 2690}},  {240, 5, {300, 1500, 1770, 2040, 2280, 2690}},
        {5000, 5, {300, 1500, 1770, 2040, 2280, 2690}},
    };
    SimApp app;
    toCredits(app);
    rt::Form& f = app["titri"];
    const std::int64_t start = app.host.now();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tick);
        app.host.advance(start + r.tick * kRollTick - app.host.now());
        EXPECT_EQ(app.m().Counter, r.stage);
        for (int j = 0; j < 6; ++j) {
            const rt::Control& l = *f.peek(kRoll[j].name, kRoll[j].index);
            EXPECT_EQ(l.Top(), r.top[j]) << kRoll[j].name << kRoll[j].index;
            // A label gets its text on the first tick of its stage.
            EXPECT_EQ(l.Caption(), j <= r.stage ? kRoll[j].text : "") << kRoll[j].name << kRoll[j].index;
        }
    }
    EXPECT_TRUE(app.host.timerRunning(*f.peek("Timer1"))) << "the roll never switches its timer off";
}

class OkDuringTheRoll : public ::testing::TestWithParam<int> {};

TEST_P(OkDuringTheRoll, AsksToWaitUntilTheLastNameIsInPlace) {
    const int tick = GetParam();
    // The limit is the tick on which Label3(2) reaches 2280 and Counter becomes 5. Label4 is still
    // climbing then and rests only at 239, so "Ok" leads on before the roll has fully settled.
    const bool over = tick >= 221;
    SimApp app;
    toCredits(app);
    const std::int64_t start = app.host.now();
    app.host.advance(tick * kRollTick);
    const Names seen = linesDuring(app, [&] { app.host.click(app["titri"], "Command1"); });
    if (over) {
        EXPECT_EQ(seen, (Names{"load Formlast", "show Formlast", "unload titri"}));
        EXPECT_EQ(app.loaded(), Names{"Formlast"});
        // The credits form is gone in this case, so the waiting checks below do not apply.
        return;
    }
    EXPECT_EQ(seen, Names{boxLine(64, "Просьба:", "ДОСМОТРИТЕ ТИТРЫ ДО КОНЦА - это не долго")});
    const std::int16_t stage = app.m().Counter;
    EXPECT_LT(stage, 5);
    app.host.dismiss();
    EXPECT_EQ(app.loaded(), Names{"titri"});
    // Here Counter is the stage of the roll, so closing the request must leave it alone, unlike
    // the Cancel replies, which raise it.
    EXPECT_EQ(app.m().Counter, stage);
    // The roll goes on from where it was: the last name is in place on tick
    // 221, and only then does "Ok" lead on.
    app.host.advance(start + 220 * kRollTick - app.host.now());
    // One tick short of the handover. In the case that clicked at tick 220 the advance above is
    // zero, and the stage is still 4.
    EXPECT_EQ(app.m().Counter, 4);
    app.host.advance(kRollTick);
    EXPECT_EQ(app.m().Counter, 5);
    app.host.click(app["titri"], "Command1");
    EXPECT_EQ(app.loaded(), Names{"Formlast"});
}

INSTANTIATE_TEST_SUITE_P(Ticks, OkDuringTheRoll, ::testing::Values(1, 100, 220, 221, 230, 239, 1000));

// The stage is looked at again once the box closes. The click comes at tick 150, in stage 2, and
// brings up the request; by tick 230 the stage is 5, so dismissing the box opens the farewell
// without a second click.
TEST(Credits, ARequestLeftOpenUntilTheLastStageLeadsOnWhenClosed) {
    SimApp app;
    toCredits(app);
    const std::int64_t start = app.host.now();
    app.host.advance(150 * kRollTick);
    app.host.click(app["titri"], "Command1");
    ASSERT_EQ(app.host.boxes().size(), 1u);
    app.host.advance(start + 230 * kRollTick - app.host.now());
    ASSERT_EQ(app.host.boxes().size(), 1u);
    EXPECT_EQ(app.m().Counter, 5) << "the roll went on behind the box";
    EXPECT_EQ(app["titri"].peek("Label3", 2)->Top(), 2280.0f);
    const Names seen = linesDuring(app, [&] { app.host.dismiss(); });
    EXPECT_EQ(seen, (Names{"dismiss " + std::string("Просьба:"), "load Formlast", "show Formlast", "unload titri"}));
    EXPECT_EQ(app.loaded(), Names{"Formlast"});
}

// ---- farewell -------------------------------------------------------------

TEST(Farewell, OkEndsTheProgram) {
    SimApp app;
    toFarewell(app);
    rt::Form& f = app["Formlast"];
    ASSERT_EQ(app.loaded(), Names{"Formlast"});
    EXPECT_EQ(f.peek("Command1")->Caption(), "ОК");
    EXPECT_EQ(f.peek("Label1")->Caption(),
              "Vortel  and  Mortix inc (Pakru) желает вам приятно провести время при попытках восстановления системы.");
    EXPECT_EQ(
        f.peek("Label2")->Caption(),
        "Отдельное спасибо Bruk'у (за то, что не мешал), Razza'у за CD с языком программирования. И Tomvar'y за кучу новых и полезных идей. И мне, за то, что написал это.");
    EXPECT_EQ(app.host.focus(), f.peek("Picture1")) << "the picture comes first in the tab order";
    const Names seen = linesDuring(app, [&] { app.host.click(f, "Command1"); });
    // The last form is unloaded before the program ends, which is why no form is left loaded
    // below.
    EXPECT_EQ(seen, (Names{"unload Formlast", "end"}));
    EXPECT_TRUE(app.host.ended());
    EXPECT_TRUE(app.loaded().empty());
}

// ---- end to end -------------------------------------------------------------

TEST(MainRoad, FromTheSplashToTheEnd) {
    SimApp app;
    app.host.click(app["Form4"], "Command1");
    app.host.click(app["Form1"], "Command1");
    app.host.click(app["Form2"], "Command2");
    app.host.click(app["Form3"], "Command2");
    EXPECT_EQ(app.m().Counter, 0);
    // Exactly 100 ticks of 300 ms, the least that brings up the finish button. A slower timer or a
    // longer run would fail the next check.
    app.host.advance(30 * 1000);  // about half a minute of formatting
    ASSERT_TRUE(app["format"].peek("Command2")->Visible());
    app.host.click(app["format"], "Command2");
    // Lets Label4 come to rest as well, though "Ok" would already lead on from tick 221.
    app.host.advance(239 * kRollTick);
    EXPECT_EQ(app.m().Counter, 5);
    app.host.click(app["titri"], "Command1");
    app.host.click(app["Formlast"], "Command1");
    // Filtering on "show " gives the order of the screens, each appearing once.
    EXPECT_EQ(app.host.lines("show "), (Names{"show Form4", "show Form1", "show Form2", "show Form3", "show format",
                                              "show titri", "show Formlast"}));
    // Without a Cancel click or an early "Ok", the road brings up no message box. The welcome
    // screen is a form, so it does not count as one.
    EXPECT_TRUE(app.host.lines("box ").empty());
    EXPECT_EQ(app.host.beeps(), 0);
    EXPECT_TRUE(app.host.ended());
    EXPECT_TRUE(app.loaded().empty());
}
