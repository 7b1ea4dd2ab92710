// The main road on the simulated host: the main screen and the about box,
// the format options, the formatting run, the credits roll and the farewell.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <regex>
#include <string>

#include "runtime/hit_test.h"
#include "runtime/sim/sim_host.h"
#include "tests/sim/sim_app.h"

using test::Names;
using test::SimApp;

namespace {

constexpr std::int64_t kRunTick = 300;  // ms, formatting run
constexpr std::int64_t kRollTick = 5;   // ms, credits roll

const rt::Color kBlue = rt::Color::Rgb(0, 0, 255);

// Transcript lines written while `steps` run.
Names linesDuring(SimApp& app, const std::function<void()>& steps) {
    const std::size_t before = app.host.transcript().size();
    steps();
    Names out;
    for (std::size_t i = before; i < app.host.transcript().size(); ++i) out.push_back(app.host.transcript()[i].what);
    return out;
}

std::string boxLine(int style, const std::string& title, const std::string& text) {
    return "box " + std::to_string(style) + " " + title + " | " + text;
}

// Splash "Начать", then the welcome box's "OK".
void toMainScreen(SimApp& app) {
    app.host.click(app["Form4"], "Command1");
    app.host.click(app["Form1"], "Command1");
}

void toOptions(SimApp& app) {
    toMainScreen(app);
    app.host.click(app["Form2"], "Command2");
}

void toRun(SimApp& app) {
    toOptions(app);
    app.host.click(app["Form3"], "Command2");
}

void toCredits(SimApp& app) {
    toRun(app);
    app.host.advance(100 * kRunTick);
    app.host.click(app["format"], "Command2");
}

void toFarewell(SimApp& app) {
    toCredits(app);
    app.host.advance(221 * kRollTick);
    app.host.click(app["titri"], "Command1");
}

float leftOf(rt::Form& f, const char* name) { return f.peek(name)->Left(); }

}  // namespace

// ---- main screen ----------------------------------------------------------

TEST(MainScreen, OpensWithExitOnTheLeftHoldingTheFocus) {
    SimApp app;
    toMainScreen(app);
    rt::Form& f = app["Form2"];
    EXPECT_EQ(app.loaded(), Names{"Form2"});
    EXPECT_EQ(app.m().Counter, 1);
    EXPECT_EQ(leftOf(f, "Command1"), 240.0f);
    EXPECT_EQ(leftOf(f, "Command2"), 4200.0f);
    EXPECT_EQ(f.peek("Command1")->Caption(), "EXIT");
    EXPECT_EQ(f.peek("Command2")->Caption(), "FORMAT C:");
    EXPECT_EQ(app.host.focus(), f.peek("Command1"));
    EXPECT_EQ(f.peek("Label4")->ForeColor(), rt::Color::ButtonText());
    EXPECT_EQ(f.peek("Label1")->ForeColor(), rt::Color::Rgb(255, 0, 0));
    EXPECT_EQ(f.peek("Label1")->Caption(), "Для форматирования диска C: нажмите кнопку \"FORMAT C:\" ВНИМАНИЕ!!! Все данные с вашего HDD будут уничтожены.");
}

TEST(MainScreen, FormatLeadsToTheOptions) {
    SimApp app;
    toMainScreen(app);
    const Names seen = linesDuring(app, [&] { app.host.click(app["Form2"], "Command2"); });
    EXPECT_EQ(seen, (Names{"load Form3", "show Form3", "unload Form2"}));
    EXPECT_EQ(app.loaded(), Names{"Form3"});
    EXPECT_EQ(app.m().Counter, 1);
}

struct Warning {
    int beeps;
    const char* text;  // nullptr: no box, the move instead
    int style;
    const char* title;
};

TEST(MainScreen, ExitFromTheKeyboardWarnsThreeTimesThenMovesOn) {
    const Warning cascade[] = {
        {1, "ЧТО САМЫЙ УМНЫЙ? БЛЯДЬ, ПИЗДЕЦ ТВОЕМУ КОМПЬЮТЕРУ! ТОЛЬКО ЩЕЛКНИ ЕЩЕ РАЗ.", 64, "!!!! WARNING 1!!!!"},
        {1, "Все. Заебал щелкать. Иди лучше ЕБАЛОМ пощелкай. Я тебя, лоха, последний раз предупреждаю!", 16, "!!!! WARNING 2!!!!"},
        {2, "ТЫ ЧТО НЕ ВРУБИЛСЯ, ОТМОРОЗОК?", 32, "!!!! WARNING 3!!!!"},
        {4, nullptr, 0, nullptr},
    };
    SimApp app;
    toMainScreen(app);
    std::int16_t n = 1;
    for (const Warning& w : cascade) {
        SCOPED_TRACE(n);
        ASSERT_EQ(app.m().Counter, n);
        const Names seen = linesDuring(app, [&] { app.host.press(); });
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
            EXPECT_EQ(app.m().Counter, 4);
        }
    }
    EXPECT_EQ(app.host.beeps(), 8);
}

TEST(MainScreen, ExitWithAnUnexpectedCounterDoesNothing) {
    for (std::int16_t n : {std::int16_t(0), std::int16_t(5), std::int16_t(-1), std::int16_t(32767)}) {
        SCOPED_TRACE(n);
        SimApp app;
        toMainScreen(app);
        app.host.run([&] { app.m().Counter = n; });
        const Names seen = linesDuring(app, [&] { app.host.press(); });
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(app.m().Counter, n);
        EXPECT_EQ(app.loaded(), Names{"Form2"});
    }
}

TEST(MainScreen, ExitDodgesThePointerAndAClickAtItsPlaceHitsFormat) {
    SimApp app;
    toMainScreen(app);
    rt::Form& f = app["Form2"];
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
    app.host.moveAt(f, exitX, exitY);
    ASSERT_EQ(leftOf(f, "Command2"), 240.0f);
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
        const rt::Control& exit = *f.peek("Command1");
        app.host.tapAt(f, exit.Left() + exit.Width() / 2, exitY);
        EXPECT_EQ(leftOf(f, "Command1"), expected);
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
    ASSERT_FALSE(f.peek("Option3")->Selected());
    app.host.tap(f, "Option3");
    EXPECT_EQ(f.peek("Lbl")->Caption(), "Пропустить нулевую дорожку для дальнейшего ее использования системой.");
    EXPECT_TRUE(f.peek("Option3")->Selected()) << "the help changed, the option did not move: the tap selects it";
    EXPECT_EQ(app.host.focus(), f.peek("Option3"));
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
    EXPECT_EQ(seen, (Names{"beep", boxLine(16, "System error[214]", "Fatal error: connection faild crash on x100BC001:FA1")}));
    app.host.dismiss();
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
    EXPECT_EQ(f.design().startPosition, rt::StartPosition::Manual);
    EXPECT_EQ(f.design().left, 3780.0f);
    EXPECT_EQ(f.design().top, 3120.0f);
    EXPECT_EQ(app.host.focus(), f.peek("Command1"));
    EXPECT_FALSE(f.peek("Label1")->Caption().empty());
}

TEST(AboutBox, OkBringsAFreshMainScreenAndTheCountOfWarningsStays) {
    SimApp app;
    toMainScreen(app);
    for (int i = 0; i < 3; ++i) {
        app.host.press();
        app.host.dismiss();
    }
    ASSERT_EQ(app.m().Counter, 4);
    app.host.moveOver(app["Form2"], "Command1");
    ASSERT_EQ(leftOf(app["Form2"], "Command1"), 4200.0f);
    app.host.click(app["Form2"], "Image2");
    app.host.click(app["Form5"], "Command1");
    rt::Form& f = app["Form2"];
    EXPECT_EQ(app.loaded(), Names{"Form2"});
    EXPECT_EQ(leftOf(f, "Command1"), 240.0f) << "created anew from its design";
    EXPECT_EQ(leftOf(f, "Command2"), 4200.0f);
    EXPECT_EQ(app.m().Counter, 4);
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
    const std::regex reserved(R"(.*\.(example|invalid)$)");
    int addresses = 0;
    for (const rt::Form* form : app.program.runtime().forms()) {
        std::vector<std::string> texts{form->design().caption};
        for (const auto& c : form->design().controls) texts.push_back(c.caption);
        for (const std::string& text : texts)
            for (std::sregex_iterator it(text.begin(), text.end(), address), end; it != end; ++it) {
                ++addresses;
                EXPECT_TRUE(std::regex_match(it->str(), reserved)) << form->name() << ": " << it->str();
            }
    }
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
        {220, 2420, "Frame1"}, {2980, 2340, "Frame2"}, {170, 2810, "Frame3"},
        {4200 + 700, 4080 + 200, "Command2"}, {60, 60, nullptr}, {2900, 3950, nullptr},
    };
    for (const Spot& s : quiet) {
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
    const float x = 120 + 1575 / 2.0f, y = 4080 + 495 / 2.0f;
    app.host.moveAt(f, x, y);
    EXPECT_FALSE(exit.Visible());
    // The label left behind takes the moves at that spot and passes none on.
    ASSERT_EQ(rt::hitTest(f, x, y), f.peek("Label1"));
    app.host.moveAt(f, x, y);
    EXPECT_FALSE(exit.Visible());
    app.host.moveAt(f, 170, 2810);  // Frame3
    EXPECT_FALSE(exit.Visible());
    app.host.moveOver(f, "Option1");
    EXPECT_FALSE(exit.Visible());
    app.host.moveAt(f, 60, 60);  // bare screen
    EXPECT_TRUE(exit.Visible());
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
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), f.peek("Command3"));
    EXPECT_EQ(order[order.size() - 2], f.peek("Command2"));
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
    EXPECT_EQ(app.loaded(), Names{"calc"});
}

TEST(Options, LaunchWithoutAnExtraOptionDoesNothing) {
    SimApp app;
    toOptions(app);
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
    const Row tools[] = {{"check1", "save"}, {"check2", "scand"}, {"check3", "drvspase"}, {"check4", "calc"}};
    for (const Row& r : tools) {
        SCOPED_TRACE(r.option);
        SimApp app;
        toOptions(app);
        app.host.click(app["Form3"], r.option);
        const Names seen = linesDuring(app, [&] { app.host.click(app["Form3"], "Command1"); });
        const std::string s = r.screen;
        EXPECT_EQ(seen, (Names{"load " + s, "show " + s, "unload Form3"}));
        EXPECT_EQ(app.loaded(), Names{s});
        EXPECT_TRUE(app[s].shown());
    }
}

TEST(Options, FormatStartsTheRunWhateverTheMainScreenLeftInCounter) {
    SimApp app;
    toMainScreen(app);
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
    ASSERT_EQ(app.host.boxes().size(), 1u);
    EXPECT_EQ(app.host.boxes()[0].text, "При прекращении выполнения форматирования путем кликанья на кнопке ''ОТМЕНА'' ваш HDD будет окончательно испорчен. И у кого-то будут проблемы со сломаными пальцами.");
}

// ---- formatting run ---------------------------------------------------------

TEST(Run, BarRisesOnePerTickAndTheFinishButtonComesAtOneHundred) {
    struct Row {
        int tick;
        float value;
        const char* label2;
        bool laterText;  // the information text has turned
        bool finish;     // "Вот и все! =)" enabled and visible
    };
    const Row rows[] = {
        {1, 1, "1", false, false},      {49, 49, "49", false, false},  {50, 50, "50", true, false},
        {99, 99, "99", true, false},    {100, 100, "100", true, true}, {101, 100, "100", true, true},
    };
    const std::string diskText = "   В процессе форматирования у вас на жестком диске будут удалены системные файлы, испорчена нулевая дорожка,  добавлено несколько BAD-блоков.";
    const std::string laterText = "Затем будет спалена ваша звуковая карта (если она есть), затем мы спалим вашу видеокарту (уж она точно есть). Затем перепишем вам BiOS. Ну и хватит.";
    SimApp app;
    toRun(app);
    rt::Form& f = app["format"];
    const std::int64_t start = app.host.now();
    EXPECT_EQ(app.host.focus(), f.peek("Command1")) << "Отмена holds the focus";
    app.host.advance(kRunTick - 1);
    EXPECT_EQ(f.peek("pbr")->Value(), 0.0f);
    EXPECT_EQ(f.peek("Label2")->Caption(), "100") << "before the first tick";
    EXPECT_EQ(f.peek("Label5")->Caption(), diskText);
    EXPECT_FALSE(f.peek("Command2")->Visible());
    EXPECT_FALSE(f.peek("Command2")->Enabled());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tick);
        app.host.advance(start + r.tick * kRunTick - app.host.now());
        EXPECT_EQ(f.peek("pbr")->Value(), r.value);
        EXPECT_EQ(f.peek("Label2")->Caption(), r.label2);
        EXPECT_EQ(f.peek("Label5")->Caption(), r.laterText ? laterText : diskText);
        EXPECT_EQ(f.peek("Command2")->Enabled(), r.finish);
        EXPECT_EQ(f.peek("Command2")->Visible(), r.finish);
    }
    // Later ticks change nothing anyone could see.
    const Names later = linesDuring(app, [&] { app.host.advance(50 * kRunTick); });
    EXPECT_TRUE(later.empty());
    EXPECT_EQ(app.host.lines("format.Label5.Caption").size(), 1u);
    EXPECT_EQ(app.host.lines("format.pbr.Value").size(), 100u);
    EXPECT_TRUE(app.host.timerRunning(*f.peek("Timer1")));
    EXPECT_EQ(app.loaded(), Names{"format"});
}

TEST(Run, FinishButtonLeadsToTheCreditsOnlyOnceShown) {
    SimApp app;
    toRun(app);
    app.host.advance(99 * kRunTick);
    app.host.click(app["format"], "Command2");
    EXPECT_EQ(app.loaded(), Names{"format"}) << "invisible and disabled before the bar is full";
    app.host.advance(kRunTick);
    const Names seen = linesDuring(app, [&] { app.host.click(app["format"], "Command2"); });
    EXPECT_EQ(seen, (Names{"load titri", "show titri", "unload format"}));
    EXPECT_EQ(app.loaded(), Names{"titri"});
    EXPECT_EQ(app.m().Counter, 0);
}

namespace {

struct Reply {
    const char* text;
    int style;
};

// The replies to "Отмена", click by click.
const Reply kCancelReplies[] = {
    {"При прекращении выполнения форматирования путем кликанья на кнопке ''ОТМЕНА'' ваш HDD будет окончательно испорчен. И у кого-то будут проблемы со сломаными пальцами.", 48},   // E
    {"Эй, ты, нехороший человек! Что, мудак, не знаешь куда руки деть? ВСТАВЬ ИХ СЕБЕ В ЗАДНИЦУ И КЛИКАЙ СКОЛЬКО ВЛЕЗЕТ!", 48},  // D
    {"Бля, сейчас приду и вырву тебе, конопатый ублюдок, гланды и намотаю их тебе на уши (оторванные)!", 48},  // C
    {"Все я иду. Крести жопу плешивая гнида!", 16},         // B
    {"Автоответчик: 'Ушел вырывать гланды плешивой гниде.' ", 48},      // A
    {"Автоответчик: 'Ушел вырывать гланды плешивой гниде.' ", 48},      // A again
};

}  // namespace

TEST(Run, CancelRepliesEscalateThenTheAnsweringMachineRepeats) {
    const std::string title = "ПРЕДУПРЕЖДАЮ !!!";
    SimApp app;
    toRun(app);
    rt::Form& f = app["format"];
    std::int16_t n = 0;
    for (const Reply& r : kCancelReplies) {
        SCOPED_TRACE(n);
        ASSERT_EQ(app.m().Counter, n);
        const Names seen = linesDuring(app, [&] { app.host.click(f, "Command1"); });
        EXPECT_EQ(seen, Names{boxLine(r.style, title, r.text)}) << "one box, no beep";
        EXPECT_EQ(app.m().Counter, n) << "raised only once the box is gone";
        app.host.dismiss();
        EXPECT_TRUE(app.host.boxes().empty());
        EXPECT_EQ(app.m().Counter, n + 1);
        ++n;
    }
    EXPECT_EQ(app.host.beeps(), 0);
    // Cancel cancels nothing.
    EXPECT_EQ(f.peek("pbr")->Value(), 0.0f);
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
    ASSERT_EQ(before.finishVisible, ticks >= 100);
    const std::string title = "ПРЕДУПРЕЖДАЮ !!!";
    for (const Reply& r : kCancelReplies) {
        const Names lines = linesDuring(app, [&] { app.host.click(f, "Command1"); });
        EXPECT_EQ(lines, Names{boxLine(r.style, title, r.text)});
        const Names closing = linesDuring(app, [&] { app.host.dismiss(); });
        EXPECT_EQ(closing.size(), 1u) << "the box's close alone";
    }
    EXPECT_EQ(app.m().Counter, 6);
    EXPECT_TRUE(seen() == before);
    EXPECT_EQ(app.loaded(), Names{"format"});
    EXPECT_EQ(app.host.beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ticks, CancelAtAnyMoment, ::testing::Values(0, 50, 100, 150));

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

struct RollLabel {
    const char* name;
    int index;
    const char* text;
};

const RollLabel kRoll[] = {
    {"Lbl", -1, "ЭТА ПРОГРАММА ПОСВЯЩАЕТСЯ НАШИМ ОТМОРОЖЕНЫМ БРАТЬЯМ ПО РАЗУМУ:"}, {"Label2", -1, "Умбрику"}, {"Label3", 0, "Тарвелу"},
    {"Label3", 1, "Сквозину"},               {"Label3", 2, "Пелтуну"}, {"Label4", -1, "Спасибо вам за то, что такие ЛАМЕРЫ как вы существуют!!!"},
};

}  // namespace

TEST(Credits, LoadStartsTheRollAtStageZero) {
    SimApp app;
    toCredits(app);
    rt::Form& f = app["titri"];
    EXPECT_EQ(app.m().Counter, 0);
    EXPECT_TRUE(app.host.timerRunning(*f.peek("Timer1")));
    for (const RollLabel& l : kRoll) EXPECT_EQ(f.peek(l.name, l.index)->Caption(), "") << l.name << l.index;
    EXPECT_EQ(f.peek("Lbl")->Top(), 2520.0f);
    EXPECT_EQ(app.host.focus(), f.peek("Command1"));
}

TEST(Credits, StagesHandOverInTheSameTickAndComeToRest) {
    struct Row {
        int tick;
        std::int16_t stage;
        float top[6];  // Lbl, Label2, Label3(0), Label3(1), Label3(2), Label4
    };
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
    const bool over = tick >= 221;
    SimApp app;
    toCredits(app);
    const std::int64_t start = app.host.now();
    app.host.advance(tick * kRollTick);
    const Names seen = linesDuring(app, [&] { app.host.click(app["titri"], "Command1"); });
    if (over) {
        EXPECT_EQ(seen, (Names{"load Formlast", "show Formlast", "unload titri"}));
        EXPECT_EQ(app.loaded(), Names{"Formlast"});
        return;
    }
    EXPECT_EQ(seen, Names{boxLine(64, "Просьба:", "ДОСМОТРИТЕ ТИТРЫ ДО КОНЦА - это не долго")});
    const std::int16_t stage = app.m().Counter;
    EXPECT_LT(stage, 5);
    app.host.dismiss();
    EXPECT_EQ(app.loaded(), Names{"titri"});
    EXPECT_EQ(app.m().Counter, stage);
    // The roll goes on from where it was: the last name is in place on tick
    // 221, and only then does "Ok" lead on.
    app.host.advance(start + 220 * kRollTick - app.host.now());
    EXPECT_EQ(app.m().Counter, 4);
    app.host.advance(kRollTick);
    EXPECT_EQ(app.m().Counter, 5);
    app.host.click(app["titri"], "Command1");
    EXPECT_EQ(app.loaded(), Names{"Formlast"});
}

INSTANTIATE_TEST_SUITE_P(Ticks, OkDuringTheRoll, ::testing::Values(1, 100, 220, 221, 230, 239, 1000));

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
    EXPECT_EQ(f.peek("Label1")->Caption(), "Vortel  and  Mortix inc (Pakru) желает вам приятно провести время при попытках восстановления системы.");
    EXPECT_EQ(f.peek("Label2")->Caption(), "Отдельное спасибо Bruk'у (за то, что не мешал), Razza'у за CD с языком программирования. И Tomvar'y за кучу новых и полезных идей. И мне, за то, что написал это.");
    EXPECT_EQ(app.host.focus(), f.peek("Picture1")) << "the picture comes first in the tab order";
    const Names seen = linesDuring(app, [&] { app.host.click(f, "Command1"); });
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
    app.host.advance(30 * 1000);  // about half a minute of formatting
    ASSERT_TRUE(app["format"].peek("Command2")->Visible());
    app.host.click(app["format"], "Command2");
    app.host.advance(239 * kRollTick);
    EXPECT_EQ(app.m().Counter, 5);
    app.host.click(app["titri"], "Command1");
    app.host.click(app["Formlast"], "Command1");
    EXPECT_EQ(app.host.lines("show "), (Names{"show Form4", "show Form1", "show Form2", "show Form3", "show format",
                                              "show titri", "show Formlast"}));
    EXPECT_TRUE(app.host.lines("box ").empty());
    EXPECT_EQ(app.host.beeps(), 0);
    EXPECT_TRUE(app.host.ended());
    EXPECT_TRUE(app.loaded().empty());
}
