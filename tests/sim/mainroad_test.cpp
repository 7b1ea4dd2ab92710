// The main road on the simulated host: the main screen and the about box,
// and the format options (the run, the credits and the farewell:
// run_test.cpp).
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "runtime/hit_test.h"
#include "tests/sim/road.h"

using test::Names;
using test::SimApp;
using namespace test::road;

namespace {

const rt::Color kBlue = rt::Color::Rgb(0, 0, 255);

// The name must be one of the form's controls: peek's result is used without a null test.
float leftOf(rt::Form& f, const char* name) { return f.peek(name)->Left(); }

}  // namespace

// ---- main screen ----------------------------------------------------------

TEST(MainScreen, OpensWithExitOnTheLeftHoldingTheFocus) {
    SimApp app;
    toMainScreen(app);
    rt::Form& f = app["Form2"];
    EXPECT_EQ(app.loaded(), Names{"Form2"});
    EXPECT_EQ(app.m().Counter, 1);
    // The two buttons share two places, Left 240 and Left 4200; the dodging tests below watch them
    // trade these.
    EXPECT_EQ(leftOf(f, "Command1"), 240.0f);
    EXPECT_EQ(leftOf(f, "Command2"), 4200.0f);
    EXPECT_EQ(f.peek("Command1")->Caption(), "EXIT");
    EXPECT_EQ(f.peek("Command2")->Caption(), "FORMAT C:");
    EXPECT_EQ(app.host.focus(), f.peek("Command1"));
    // ButtonText is the link's unlit colour, the one it returns to after having been blue.
    EXPECT_EQ(f.peek("Label4")->ForeColor(), rt::Color::ButtonText());
    EXPECT_EQ(f.peek("Label1")->ForeColor(), rt::Color::Rgb(255, 0, 0));
    EXPECT_EQ(
        f.peek("Label1")->Caption(),
        "Для форматирования диска C: нажмите кнопку \"FORMAT C:\" ВНИМАНИЕ!!! Все данные с вашего HDD будут уничтожены.");
}

TEST(MainScreen, FormatLeadsToTheOptions) {
    SimApp app;
    toMainScreen(app);
    const Names seen = linesDuring(app, [&] { app.host.click(app["Form2"], "Command2"); });
    EXPECT_EQ(seen, (Names{"load Form3", "show Form3", "unload Form2"}));
    EXPECT_EQ(app.loaded(), Names{"Form3"});
    EXPECT_EQ(app.m().Counter, 1);
}

// One row for each value of Counter, from 1 up: how many beeps a press on EXIT gives, and the box
// that follows.
struct Warning {
    int beeps;
    const char* text;  // nullptr: no box, the move instead
    int style;
    const char* title;
};

TEST(MainScreen, ExitFromTheKeyboardWarnsThreeTimesThenMovesOn) {
    // clang-format off
    const Warning cascade[] = {
        {1, "ЧТО САМЫЙ УМНЫЙ? БЛЯДЬ, ПИЗДЕЦ ТВОЕМУ КОМПЬЮТЕРУ! ТОЛЬКО ЩЕЛКНИ ЕЩЕ РАЗ.", 64, "!!!! WARNING 1!!!!"},
        {1, "Все. Заебал щелкать. Иди лучше ЕБАЛОМ пощелкай. Я тебя, лоха, последний раз предупреждаю!", 16, "!!!! WARNING 2!!!!"},
        {2, "ТЫ ЧТО НЕ ВРУБИЛСЯ, ОТМОРОЗОК?", 32, "!!!! WARNING 3!!!!"},
        {4, nullptr, 0, nullptr},
    };
    // clang-format on
    SimApp app;
    toMainScreen(app);
    // n stands for the value Counter should have: it is raised once the box is gone, as Counter
    // is.
    std::int16_t n = 1;
    for (const Warning& w : cascade) {
        SCOPED_TRACE(n);
        ASSERT_EQ(app.m().Counter, n);
        // The focus is on EXIT when Form2 opens and is back there after each box, so press()
        // reaches it every time.
        const Names seen = linesDuring(app, [&] { app.host.press(); });
        // Row 3 gives "beep", "beep", then its box line; the last row gives four beeps, then the
        // three lines of the move.
        Names expected(std::size_t(w.beeps), "beep");
        if (w.text) {
            // All beeps first, then the box; Counter waits for the box to go.
            expected.push_back(boxLine(w.style, w.title, w.text));
            EXPECT_EQ(seen, expected);
            ASSERT_EQ(app.host.boxes().size(), 1u);
            EXPECT_EQ(app.host.boxes()[0].style, w.style);
            EXPECT_EQ(app.host.boxes()[0].title, w.title);
            EXPECT_EQ(app.m().Counter, n);
            app.host.press();  // OK on the box
            EXPECT_TRUE(app.host.boxes().empty());
            EXPECT_EQ(app.m().Counter, n + 1);
            EXPECT_EQ(app.loaded(), Names{"Form2"});
            ++n;
        } else {
            for (const char* l : {"load Form3", "show Form3", "unload Form2"}) expected.push_back(l);
            EXPECT_EQ(seen, expected);
            EXPECT_EQ(app.loaded(), Names{"Form3"});
            // The fourth press moves on without raising Counter, so it stays at 4.
            EXPECT_EQ(app.m().Counter, 4);
        }
    }
    // 1 + 1 + 2 + 4 beeps over the four presses.
    EXPECT_EQ(app.host.beeps(), 8);
}

TEST(MainScreen, ExitWithAnUnexpectedCounterDoesNothing) {
    // 0 and 5 stand just outside the handled values 1 to 4; -1 is negative, and 32767 is the
    // largest 16-bit value, where adding 1 would overflow.
    for (std::int16_t n : {std::int16_t(0), std::int16_t(5), std::int16_t(-1), std::int16_t(32767)}) {
        SCOPED_TRACE(n);
        SimApp app;
        toMainScreen(app);
        app.host.run([&] { app.m().Counter = n; });
        const Names seen = linesDuring(app, [&] { app.host.press(); });
        // An empty transcript rules out a beep, a box and a move at once.
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(app.m().Counter, n);
        EXPECT_EQ(app.loaded(), Names{"Form2"});
    }
}

TEST(MainScreen, ExitDodgesThePointerAndAClickAtItsPlaceHitsFormat) {
    SimApp app;
    toMainScreen(app);
    rt::Form& f = app["Form2"];
    // The centre of EXIT as designed, (1207.5, 5827.5). It is kept as a fixed point on the screen,
    // whatever button stands there later.
    const float exitX = 240 + 1935 / 2.0f, exitY = 5520 + 615 / 2.0f;
    app.host.moveAt(f, exitX, exitY);
    EXPECT_EQ(leftOf(f, "Command1"), 4200.0f);
    EXPECT_EQ(leftOf(f, "Command2"), 240.0f);
    // The pointer now rests on FORMAT C:, which lets it be.
    app.host.moveAt(f, exitX, exitY);
    EXPECT_EQ(leftOf(f, "Command1"), 4200.0f);
    // Chasing EXIT to its new place sends it back.
    app.host.moveOver(f, "Command1");
    EXPECT_EQ(leftOf(f, "Command1"), 240.0f);
    EXPECT_EQ(leftOf(f, "Command2"), 4200.0f);
    // EXIT is back at 240, so this move sends it off once more, and FORMAT C: ends up under the
    // pointer.
    app.host.moveAt(f, exitX, exitY);
    ASSERT_EQ(leftOf(f, "Command2"), 240.0f);
    // clickAt presses a point, not a named control, so what gets hit depends on where the swap has
    // put the buttons.
    app.host.clickAt(f, exitX, exitY);
    EXPECT_EQ(app.host.beeps(), 0) << "the click went to FORMAT C:, not to EXIT";
    EXPECT_EQ(app.loaded(), Names{"Form3"});
    EXPECT_EQ(app.m().Counter, 1);
}

TEST(MainScreen, AFingerAimedAtExitSeesItJumpAndOnlyATapOnFormatGoesOn) {
    SimApp app;
    toMainScreen(app);
    rt::Form& f = app["Form2"];
    const float exitX = 240 + 1935 / 2.0f, exitY = 5520 + 615 / 2.0f;
    // Each tap aimed at EXIT, wherever it went, sends it away and presses nothing.
    for (float expected : {4200.0f, 240.0f, 4200.0f}) {
        // Looked up with its present Left: the taps fall at x = 1207.5, then 5167.5, then 1207.5
        // again.
        const rt::Control& exit = *f.peek("Command1");
        app.host.tapAt(f, exit.Left() + exit.Width() / 2, exitY);
        EXPECT_EQ(leftOf(f, "Command1"), expected);
        // The jump puts FORMAT C: under the finger, so a release counted as a click there would
        // have opened Form3.
        EXPECT_EQ(app.loaded(), Names{"Form2"});
        EXPECT_EQ(app.host.focus(), f.peek("Command1")) << "the focus stays where the screen opened with it";
    }
    // FORMAT C: now stands where EXIT was first: a tap there goes on.
    ASSERT_EQ(leftOf(f, "Command2"), 240.0f);
    app.host.tapAt(f, exitX, exitY);
    EXPECT_EQ(app.host.beeps(), 0);
    EXPECT_EQ(app.loaded(), Names{"Form3"});
}

TEST(Options, AFingerSeesExitVanishAndTheHelpOfWhatItTaps) {
    SimApp app;
    toOptions(app);
    rt::Form& f = app["Form3"];
    app.host.tap(f, "Command3");
    EXPECT_FALSE(f.peek("Command3")->Visible()) << "Выход vanishes under the finger";
    EXPECT_NE(app.host.focus(), f.peek("Command3"));
    app.host.tapAt(f, 60, 60);  // the bare screen brings it back
    EXPECT_TRUE(f.peek("Command3")->Visible());
    // The option must be unselected beforehand, or its state after the tap would prove nothing.
    ASSERT_FALSE(f.peek("Option3")->Selected());
    app.host.tap(f, "Option3");
    EXPECT_EQ(f.peek("Lbl")->Caption(), "Пропустить нулевую дорожку для дальнейшего ее использования системой.");
    EXPECT_TRUE(f.peek("Option3")->Selected()) << "the help changed, the option did not move: the tap selects it";
    EXPECT_EQ(app.host.focus(), f.peek("Option3"));
}

// What a press aimed at a control does, by the pointer that makes it: a
// mouse and a pen that hovered came over the control before they pressed;
// a finger, and a pen that did not hover, arrive with the press.
TEST(Pointers, EachKindAimedAtExitFormatExitOfTheOptionsAndAnOptionsHelp) {
    // The values index names and keys below, so the three lists must keep the same order.
    enum class Aim { Exit, Format, Vanishing, Help };
    struct Case {
        rt::Pointer kind;
        bool hovered;
        Aim aim;
        Names loaded;       // the screens open after the press and release
        // Null where the aimed-at screen is gone afterwards; the loop then skips the checks on its
        // controls.
        const char* focus;  // the aimed-at screen's focus, where it is still open
    };
    using rt::Pointer;
    const Case cases[] = {
        // EXIT runs from the pointer as it comes: a mouse's press then lands
        // on FORMAT C:, which took EXIT's place; a finger's press is none.
        {Pointer::Mouse, true, Aim::Exit, {"Form3"}, nullptr},
        {Pointer::Pen, true, Aim::Exit, {"Form3"}, nullptr},
        {Pointer::Pen, false, Aim::Exit, {"Form2"}, "Command1"},
        {Pointer::Touch, false, Aim::Exit, {"Form2"}, "Command1"},
        // FORMAT C: stays where it is: every pointer goes on.
        {Pointer::Mouse, true, Aim::Format, {"Form3"}, nullptr},
        {Pointer::Pen, false, Aim::Format, {"Form3"}, nullptr},
        {Pointer::Touch, false, Aim::Format, {"Form3"}, nullptr},
        // "Выход" vanishes under every pointer and is never pressed.
        {Pointer::Mouse, true, Aim::Vanishing, {"Form3"}, "Option2"},
        {Pointer::Pen, false, Aim::Vanishing, {"Form3"}, "Option2"},
        {Pointer::Touch, false, Aim::Vanishing, {"Form3"}, "Option2"},
        // An option's help shows as the pointer comes; the option stays put,
        // so the press selects it.
        {Pointer::Mouse, true, Aim::Help, {"Form3"}, "Option3"},
        {Pointer::Pen, false, Aim::Help, {"Form3"}, "Option3"},
        {Pointer::Touch, false, Aim::Help, {"Form3"}, "Option3"},
    };
    const char* const names[] = {"EXIT", "FORMAT C:", "Выход", "the third option"};
    const char* const keys[] = {"Command1", "Command2", "Command3", "Option3"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rt::toString(c.kind)) + (c.hovered ? " that hovered" : "") + " aimed at " +
                     names[int(c.aim)]);
        SimApp app;
        const bool options = c.aim == Aim::Vanishing || c.aim == Aim::Help;
        if (options) {
            toOptions(app);
        } else {
            toMainScreen(app);
        }
        rt::Form& f = app[options ? "Form3" : "Form2"];
        const char* const aimed = keys[int(c.aim)];
        // Where Exit and Vanishing leave the screen open, the focus expected afterwards is this
        // same one, which shows that the press did not take it; for Help it must move on to
        // Option3.
        ASSERT_EQ(app.host.focus(), f.peek(options ? "Option2" : "Command1")) << "where each screen opens its focus";
        const rt::Control& target = *f.peek(aimed);
        // clientOrigin fills in the control's corner in the screen's coordinates, the ones the
        // pointer calls take; half the size added leads to its centre. For EXIT that is 240 +
        // 967.5 and 5520 + 307.5.
        float x, y;
        rt::clientOrigin(target, x, y);
        x += target.Width() / 2;
        y += target.Height() / 2;
        // The point was worked out before this move and is not adjusted after it. When EXIT runs
        // off, the press below therefore lands on FORMAT C:, and Form3 opens.
        if (c.hovered) app.host.moveAt(f, x, y, c.kind);
        app.host.pointerDown(f, x, y, c.kind);
        app.host.pointerUp(f, x, y);
        EXPECT_EQ(app.loaded(), c.loaded);
        EXPECT_TRUE(app.host.boxes().empty());
        EXPECT_EQ(app.host.beeps(), 0) << "EXIT is never pressed";
        // f stands for a screen that has been unloaded in these cases, so nothing on it is looked
        // at.
        if (!c.focus) continue;
        EXPECT_EQ(app.host.focus(), f.peek(c.focus));
        switch (c.aim) {
        case Aim::Exit:
            EXPECT_EQ(leftOf(f, "Command1"), 4200.0f) << "EXIT jumped to FORMAT C:'s place";
            EXPECT_EQ(leftOf(f, "Command2"), 240.0f);
            break;
        case Aim::Vanishing: EXPECT_FALSE(f.peek("Command3")->Visible()); break;
        case Aim::Help:
            EXPECT_EQ(f.peek("Lbl")->Caption(),
                      "Пропустить нулевую дорожку для дальнейшего ее использования системой.");
            EXPECT_TRUE(f.peek("Option3")->Selected());
            break;
        // Not reached with the present rows, as all three Format rows have a null focus; the case
        // keeps the switch complete over Aim.
        case Aim::Format: break;
        }
    }
}

TEST(MainScreen, LinkLightsUpUnderThePointerAndCrashesOnClick) {
    SimApp app;
    toMainScreen(app);
    rt::Form& f = app["Form2"];
    const rt::Control& link = *f.peek("Label4");
    // A point of Frame4 off the label.
    const float frameX = 360 + 600, frameY = 4440 + 500;
    ASSERT_EQ(rt::hitTest(f, frameX, frameY), f.peek("Frame4"));

    app.host.moveOver(f, "Label4");
    EXPECT_EQ(link.ForeColor(), kBlue);
    app.host.moveAt(f, frameX, frameY);
    EXPECT_EQ(link.ForeColor(), rt::Color::ButtonText());
    app.host.moveOver(f, "Label4");
    EXPECT_EQ(link.ForeColor(), kBlue);
    // Leaving without a move over the frame keeps it blue.
    app.host.moveOver(f, "Label1");
    EXPECT_EQ(link.ForeColor(), kBlue);

    const Names seen = linesDuring(app, [&] { app.host.click(f, "Label4"); });
    EXPECT_EQ(seen, (Names{"beep",
                           boxLine(16, "System error[214]", "Fatal error: connection faild crash on x100BC001:FA1")}));
    app.host.dismiss();
    // One beep for the whole test: hovering over the link made none.
    EXPECT_EQ(app.host.beeps(), 1);
    EXPECT_EQ(link.ForeColor(), kBlue);
    EXPECT_EQ(app.loaded(), Names{"Form2"});
}

// ---- about box --------------------------------------------------------------

TEST(AboutBox, OpensAtItsOwnPlaceWithACloseBox) {
    SimApp app;
    toMainScreen(app);
    const Names seen = linesDuring(app, [&] { app.host.click(app["Form2"], "Image2"); });
    EXPECT_EQ(seen, (Names{"load Form5", "show Form5", "unload Form2"}));
    rt::Form& f = app["Form5"];
    EXPECT_EQ(app.loaded(), Names{"Form5"});
    EXPECT_TRUE(f.design().controlBox);
    EXPECT_TRUE(f.design().showInTaskbar);
    // Under Manual the window goes where left and top say, so both are pinned below; the tools are
    // centred instead.
    EXPECT_EQ(f.design().startPosition, rt::StartPosition::Manual);
    EXPECT_EQ(f.design().left, 3780.0f);
    EXPECT_EQ(f.design().top, 3120.0f);
    EXPECT_EQ(app.host.focus(), f.peek("Command1"));
    EXPECT_FALSE(f.peek("Label1")->Caption().empty());
}

TEST(AboutBox, OkBringsAFreshMainScreenAndTheCountOfWarningsStays) {
    SimApp app;
    toMainScreen(app);
    // Each round is one warning and its OK, taking Counter from 1 to 2, 3 and 4.
    for (int i = 0; i < 3; ++i) {
        app.host.press();
        app.host.dismiss();
    }
    ASSERT_EQ(app.m().Counter, 4);
    // Moves EXIT off its design place first; otherwise Left 240 after the return would not tell a
    // new form from the old one.
    app.host.moveOver(app["Form2"], "Command1");
    ASSERT_EQ(leftOf(app["Form2"], "Command1"), 4200.0f);
    app.host.click(app["Form2"], "Image2");
    app.host.click(app["Form5"], "Command1");
    rt::Form& f = app["Form2"];
    EXPECT_EQ(app.loaded(), Names{"Form2"});
    EXPECT_EQ(leftOf(f, "Command1"), 240.0f) << "created anew from its design";
    EXPECT_EQ(leftOf(f, "Command2"), 4200.0f);
    // Counter is reached through app.m(), not through a screen, and building Form2 anew does not
    // touch it.
    EXPECT_EQ(app.m().Counter, 4);
    // The three warnings have already given 1 + 1 + 2 = 4 beeps, so only the difference shows what
    // the fourth press adds.
    const int beepsBefore = app.host.beeps();
    app.host.press();
    EXPECT_EQ(app.host.beeps() - beepsBefore, 4);
    EXPECT_TRUE(app.host.boxes().empty());
    EXPECT_EQ(app.loaded(), Names{"Form3"});
}

TEST(AboutBox, CloseBoxEndsTheProgram) {
    SimApp app;
    toMainScreen(app);
    app.host.click(app["Form2"], "Image2");
    app.host.closeWindow(app["Form5"]);
    EXPECT_TRUE(app.loaded().empty());
    EXPECT_TRUE(app.host.ended());
    // The list shows that each screen passed on the way was unloaded once, in the order of the
    // visits.
    EXPECT_EQ(app.host.lines("unload "), (Names{"unload Form4", "unload Form1", "unload Form2", "unload Form5"}));
}

// The addresses that the texts invite users to: under a top-level domain
// kept for examples, so that no one's site or mailbox is meant.
TEST(AboutBox, AddressesInTheTextsBelongToNoOne) {
    SimApp app;
    toMainScreen(app);
    EXPECT_EQ(app["Form2"].peek("Label4")->Caption(), "www.vortel-soft.example");
    app.host.click(app["Form2"], "Image2");
    EXPECT_EQ(app["Form5"].peek("Label1")->Caption(),
              "Программа написана в 2001 году в среде Vortel Basic. Пожелания и советы оставляйте на официальном "
              "сайте www.vortel-soft.example или шлите по e-mail: mail@vortel.example");

    // Every web or mail address in any screen's texts.
    const std::regex address(R"((www\.|[A-Za-z0-9._-]+@)[A-Za-z0-9.-]+)");
    // The whole match must end in .example or .invalid. The address pattern also takes in dots, so
    // a full stop written straight after an address would become part of it and fail here.
    const std::regex reserved(R"(.*\.(example|invalid)$)");
    int addresses = 0;
    // forms() covers the screens not opened in this test too, so a text added to one of the tools
    // is checked as well.
    for (const rt::Form* form : app.program.runtime().forms()) {
        std::vector<std::string> texts{form->design().caption};
        for (const auto& c : form->design().controls) texts.push_back(c.caption);
        for (const std::string& text : texts)
            for (std::sregex_iterator it(text.begin(), text.end(), address), end; it != end; ++it) {
                ++addresses;
                EXPECT_TRUE(std::regex_match(it->str(), reserved)) << form->name() << ": " << it->str();
            }
    }
    // One in Label4 of Form2, two in Label1 of Form5. The count also keeps the test from passing
    // when the pattern finds nothing; it must change when a text gains an address.
    EXPECT_EQ(addresses, 3);
}

// ---- format options --------------------------------------------------------

TEST(Options, OpenInTheirDesignState) {
    SimApp app;
    toOptions(app);
    rt::Form& f = app["Form3"];
    EXPECT_TRUE(f.peek("Option2")->Selected());
    for (const char* n : {"Option1", "Option3", "Option4", "Option5", "check1", "check2", "check3", "check4"})
        EXPECT_FALSE(f.peek(n)->Selected()) << n;
    EXPECT_EQ(f.peek("Lbl")->Caption(), "Наведите  на нужный пункт для получения справки.");
    EXPECT_TRUE(f.peek("Command3")->Visible());
    EXPECT_EQ(f.peek("Command3")->Caption(), "Выход");
    EXPECT_EQ(f.peek("Command2")->Caption(), "Форматировать");
    EXPECT_EQ(f.peek("Command1")->Caption(), "Запустить");
    EXPECT_EQ(app.host.focus(), f.peek("Option2")) << "the first group is entered at its selected button";
}

TEST(Options, HoverHelpFollowsThePointerAndStays) {
    struct Row {
        const char* control;
        const char* text;
    };
    // The last row matters: its text is what the label still holds when the quiet spots are
    // visited, and it is read there as help[std::size(help) - 1].
    const Row help[] = {
        {"check1", "Сохраняет все системные файлы WINDOWS 95/98/NT/2000 на дискетах(215 дискет минимум)."},
        {"check2", "Проверить диск на наличие ошибок перед форматированием."},
        {"check3", "Позволяет увеличить объем HDD на 200% после форматирования. Время сжатия от 20 минут до 30 часов."},
        {"check4", "Позволяет вычислить объем вашего диска до/после сжатия."},
        {"Command1", "Запустить одну из дополнительных опций. Пометьте ОДНУ из доп.опций флажком."},
        {"Lbl", "ЭТО Я - QUICK HELP SYSTEM!"},
        {"Option1", "Очистить оглавление диска."},
        {"Option2", "Полное форматирование всех жестких дисков."},
        {"Option3", "Пропустить нулевую дорожку для дальнейшего ее использования системой."},
        {"Option4", "Поддержка новой FAT64 для ускорения работы системы."},
        {"Option5", "Старая система FAT32 поддерживает диски большого объема."},
    };
    SimApp app;
    toOptions(app);
    rt::Form& f = app["Form3"];
    const rt::Control& lbl = *f.peek("Lbl");
    for (const Row& r : help) {
        app.host.moveOver(f, r.control);
        EXPECT_EQ(lbl.Caption(), r.text) << r.control;
    }
    // Places without help leave the last text: frames, the bottom buttons, the bare screen.
    struct Spot {
        float x, y;
        const char* expectHit;  // nullptr: the screen itself
    };
    const Spot quiet[] = {
        {220, 2420, "Frame1"}, {2980, 2340, "Frame2"}, {170, 2810, "Frame3"}, {4200 + 700, 4080 + 200, "Command2"},
        {60, 60, nullptr},     {2900, 3950, nullptr},
    };
    for (const Spot& s : quiet) {
        // Proves first that the spot meets the control it is meant for, or the bare screen (a null
        // hit), so that a later change of layout fails here and not as a wrong help text.
        ASSERT_EQ(rt::hitTest(f, s.x, s.y), s.expectHit ? f.peek(s.expectHit) : nullptr);
        app.host.moveAt(f, s.x, s.y);
        EXPECT_EQ(lbl.Caption(), help[std::size(help) - 1].text) << (s.expectHit ? s.expectHit : "screen");
    }
    app.host.moveOver(f, "Command3");
    EXPECT_EQ(lbl.Caption(), help[std::size(help) - 1].text) << "Выход";
}

TEST(Options, ExitVanishesUntilThePointerCrossesTheBareScreen) {
    SimApp app;
    toOptions(app);
    rt::Form& f = app["Form3"];
    const rt::Control& exit = *f.peek("Command3");
    // The centre of Command3, (907.5, 4327.5), fixed as a point because the control hides and the
    // later moves must return to the same place.
    const float x = 120 + 1575 / 2.0f, y = 4080 + 495 / 2.0f;
    app.host.moveAt(f, x, y);
    EXPECT_FALSE(exit.Visible());
    // The label left behind takes the moves at that spot and passes none on.
    ASSERT_EQ(rt::hitTest(f, x, y), f.peek("Label1"));
    app.host.moveAt(f, x, y);
    EXPECT_FALSE(exit.Visible());
    // A frame and an option are tried one after the other: neither counts as bare screen, so the
    // button stays hidden.
    app.host.moveAt(f, 170, 2810);  // Frame3
    EXPECT_FALSE(exit.Visible());
    app.host.moveOver(f, "Option1");
    EXPECT_FALSE(exit.Visible());
    app.host.moveAt(f, 60, 60);  // bare screen
    EXPECT_TRUE(exit.Visible());
    // A second bare spot: the move shows the button, it does not switch it over each time.
    app.host.moveAt(f, 2900, 3950);
    EXPECT_TRUE(exit.Visible());
    app.host.moveAt(f, x, y);
    EXPECT_FALSE(exit.Visible());
    EXPECT_EQ(app.loaded(), Names{"Form3"});
}

TEST(Options, ExitTakesTheFocusLastAndPressingItDoesNothing) {
    SimApp app;
    toOptions(app);
    rt::Form& f = app["Form3"];
    const std::vector<rt::Control*> order = f.tabOrder();
    // back() on an empty list is undefined, so the test stops here first.
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), f.peek("Command3"));
    EXPECT_EQ(order[order.size() - 2], f.peek("Command2"));
    // At most one Tab for each entry, so a focus that fails to arrive ends in the failed assertion
    // below rather than in an endless loop.
    for (std::size_t i = 0; i < order.size() && app.host.focus() != f.peek("Command3"); ++i) app.host.tab();
    ASSERT_EQ(app.host.focus(), f.peek("Command3"));
    const Names seen = linesDuring(app, [&] { app.host.press(); });
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(app.loaded(), Names{"Form3"});
}

TEST(Options, TwoOptionGroupsOneInsideTheOther) {
    SimApp app;
    toOptions(app);
    rt::Form& f = app["Form3"];
    auto sel = [&](const char* n) { return f.peek(n)->Selected(); };
    // check1 to check4 form the inner group, Option1 to Option5 the outer one; selecting in one
    // clears its neighbours and leaves the other group as it was.
    app.host.click(f, "check3");
    EXPECT_TRUE(sel("check3"));
    EXPECT_TRUE(sel("Option2")) << "the outer group is not touched";
    app.host.click(f, "check4");
    EXPECT_FALSE(sel("check3"));
    EXPECT_TRUE(sel("check4"));
    app.host.click(f, "Option1");
    EXPECT_FALSE(sel("Option2"));
    EXPECT_TRUE(sel("Option1"));
    EXPECT_TRUE(sel("check4")) << "the inner group is not touched";
    // Only the one selected extra option counts.
    app.host.click(f, "Command1");
    // calc belongs to check4; had check3, selected first, still counted, drvspase would have
    // opened.
    EXPECT_EQ(app.loaded(), Names{"calc"});
}

TEST(Options, LaunchWithoutAnExtraOptionDoesNothing) {
    SimApp app;
    toOptions(app);
    // Option4 belongs to the outer group, so it gives "Запустить" nothing to launch.
    app.host.click(app["Form3"], "Option4");
    const Names seen = linesDuring(app, [&] { app.host.click(app["Form3"], "Command1"); });
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(app.host.boxes().empty());
    EXPECT_EQ(app.host.beeps(), 0);
    EXPECT_EQ(app.loaded(), Names{"Form3"});
}

TEST(Options, LaunchOpensTheToolOfTheSelectedExtraOption) {
    struct Row {
        const char* option;
        const char* screen;
    };
    // The same pairs as in optionFor; a change to one table calls for the other.
    const Row tools[] = {{"check1", "save"}, {"check2", "scand"}, {"check3", "drvspase"}, {"check4", "calc"}};
    for (const Row& r : tools) {
        SCOPED_TRACE(r.option);
        SimApp app;
        toOptions(app);
        app.host.click(app["Form3"], r.option);
        const Names seen = linesDuring(app, [&] { app.host.click(app["Form3"], "Command1"); });
        const std::string s = r.screen;
        // The new tool is shown before Form3 goes, so a screen is up throughout.
        EXPECT_EQ(seen, (Names{"load " + s, "show " + s, "unload Form3"}));
        EXPECT_EQ(app.loaded(), Names{s});
        EXPECT_TRUE(app[s].shown());
    }
}

TEST(Options, FormatStartsTheRunWhateverTheMainScreenLeftInCounter) {
    SimApp app;
    toMainScreen(app);
    // Takes Counter to 4, a value it does not have when Form2 is first opened, so that the 0
    // checked further down is known to come from the move to format.
    for (int i = 0; i < 3; ++i) {
        app.host.press();
        app.host.dismiss();
    }
    app.host.press();  // the fourth EXIT leads here too
    ASSERT_EQ(app.loaded(), Names{"Form3"});
    ASSERT_EQ(app.m().Counter, 4);
    app.host.click(app["Form3"], "Option5");
    const Names seen = linesDuring(app, [&] { app.host.click(app["Form3"], "Command2"); });
    EXPECT_EQ(seen, (Names{"load format", "show format", "unload Form3"}));
    EXPECT_EQ(app.m().Counter, 0);
    app.host.click(app["format"], "Command1");
    // Stops before boxes()[0] is read when no box came up.
    ASSERT_EQ(app.host.boxes().size(), 1u);
    EXPECT_EQ(
        app.host.boxes()[0].text,
        "При прекращении выполнения форматирования путем кликанья на кнопке ''ОТМЕНА'' ваш HDD будет окончательно испорчен. И у кого-то будут проблемы со сломаными пальцами.");
}
