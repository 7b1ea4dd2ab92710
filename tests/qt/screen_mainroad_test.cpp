// The main road in Qt windows (offscreen), with real Qt mouse events and real
// timers: the dodging EXIT, the link that lights up, the vanishing "Выход",
// the option groups one inside the other, and the credits roll.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <QLabel>
#include <QRadioButton>

#include "tests/qt/support.h"

using test::QtApp;

namespace {

QString qs(const char* s) { return QString::fromUtf8(s); }

// A screen open as if the road had led there.
void open(QtApp& app, const char* screen) {
    app[screen].Show();
    app["Form4"].Unload();
    ASSERT_TRUE(app[screen].shown());
    ASSERT_EQ(app.program.runtime().loadedCount(), 1);
    ASSERT_TRUE(test::waitExposed(app.window(screen)));
}

// The splash's "Начать" and the welcome box's "OK", clicked.
void toMainScreen(QtApp& app) {
    QTest::mouseClick(app.widget("Form4", "Command1"), Qt::LeftButton);
    ASSERT_TRUE(app["Form1"].shown());
    QTest::mouseClick(app.widget("Form1", "Command1"), Qt::LeftButton);
    ASSERT_TRUE(app["Form2"].shown());
    ASSERT_EQ(app.program.module1.Counter, 1);
    ASSERT_TRUE(test::waitExposed(app.window("Form2")));
}

// A click that must not open a message box. A box would hold the test in its
// loop, so the click runs as a script step; a box that opens is closed from
// its own loop and fails the click.
bool clickWithoutBox(QtApp& app, QWidget* window, QPoint at) {
    bool boxed = false;
    const test::Steps script = {
        [&] {
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            return true;
        },
        [&] {
            boxed = boxed || !app.host.openBoxes().empty();
            for (QMessageBox* b : app.host.openBoxes()) b->done(QMessageBox::Ok);
            return true;
        },
    };
    const bool ran = test::runScript(app.host, script);
    return ran && !boxed;
}

// A point in a widget, in its window's coordinates.
QPoint inWindow(QWidget* w, QPoint local) { return w->mapTo(w->window(), local); }
QPoint bottomRightInside(QWidget* w) { return inWindow(w, QPoint(w->width() - 4, w->height() - 4)); }

}  // namespace

// ---- main screen ------------------------------------------------------------

TEST(QtMainScreen, ExitTradesPlacesUnderThePointerAndAClickAtItsPlaceHitsFormat) {
    QtApp app;
    ASSERT_NO_FATAL_FAILURE(toMainScreen(app));
    rt::Form& f = app["Form2"];
    QWidget* win = app.window("Form2");
    QWidget* exitButton = app.widget("Form2", "Command1");
    QWidget* formatButton = app.widget("Form2", "Command2");
    ASSERT_EQ(exitButton->geometry(), QRect(16, 368, 129, 41));
    ASSERT_EQ(formatButton->geometry(), QRect(280, 368, 129, 41));
    const QPoint left = test::centreInWindow(exitButton);
    const QPoint right = test::centreInWindow(formatButton);

    struct Step {
        const char* what;
        QPoint to;
        float exitLeft, formatLeft;
        int exitX, formatX;
    };
    const Step steps[] = {
        {"onto EXIT on the left", left, 4200, 240, 280, 16},
        {"on over FORMAT C: where EXIT was", left + QPoint(3, 1), 4200, 240, 280, 16},
        {"onto EXIT on the right", right, 240, 4200, 16, 280},
        {"onto EXIT on the left again", left + QPoint(-2, 0), 4200, 240, 280, 16},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        QTest::mouseMove(win, s.to);
        EXPECT_EQ(f.peek("Command1")->Left(), s.exitLeft);
        EXPECT_EQ(f.peek("Command2")->Left(), s.formatLeft);
        EXPECT_EQ(exitButton->x(), s.exitX);
        EXPECT_EQ(formatButton->x(), s.formatX);
        EXPECT_EQ(win->childAt(s.to), formatButton) << "the pointer never rests on EXIT";
    }

    // The click aimed at EXIT's place: FORMAT C: takes it, no warning comes.
    EXPECT_TRUE(clickWithoutBox(app, win, left + QPoint(-2, 0)));
    EXPECT_EQ(app.program.module1.Counter, 1);
    EXPECT_FALSE(app["Form2"].loaded());
    ASSERT_TRUE(app["Form3"].shown());
    EXPECT_EQ(app.window("Form3")->size(), QSize(392, 312));
}

TEST(QtMainScreen, AFingerAimedAtExitSeesItJumpAndATapOnFormatGoesOn) {
    QtApp app;
    ASSERT_NO_FATAL_FAILURE(toMainScreen(app));
    rt::Form& f = app["Form2"];
    QWidget* win = app.window("Form2");
    const QPoint left = test::centreInWindow(app.widget("Form2", "Command1"));
    // A touch screen's finger: Qt makes mouse events of it, from that device.
    static QPointingDevice* finger = QTest::createTouchDevice();
    const auto tap = [&](QPoint at) {
        const test::Steps script = {
            [&] {
                QTest::touchEvent(win, finger).press(0, at, win);
                QTest::touchEvent(win, finger).release(0, at, win);
                return true;
            },
            [&] { return app.host.openBoxes().empty(); },
        };
        return test::runScript(app.host, script, 3000);
    };
    EXPECT_TRUE(tap(left));
    ASSERT_TRUE(app["Form2"].shown()) << "nothing was pressed";
    EXPECT_EQ(f.peek("Command1")->Left(), 4200) << "EXIT ran from the finger";
    EXPECT_EQ(app.widget("Form2", "Command1")->x(), 280);
    // FORMAT C: stands there now: a tap on it goes on.
    EXPECT_TRUE(tap(left));
    EXPECT_FALSE(app["Form2"].loaded());
    EXPECT_TRUE(app["Form3"].shown());
}

// Enter on the about box's OK leads back to the main screen; the key's release
// goes to the about box's window, which is gone by then, and never arrives.
// The next about box takes Enter anew, round after round (the key once stayed
// held, and the next press was taken for the platform repeating it).
TEST(QtAboutBox, EnterOnItsOkLeadsBackToTheMainScreenEveryRound) {
    QtApp app;
    ASSERT_NO_FATAL_FAILURE(toMainScreen(app));
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QTest::mouseClick(app.window("Form2"), Qt::LeftButton, {}, test::centreInWindow(app.widget("Form2", "Image2")));
        ASSERT_TRUE(app["Form5"].shown()) << "the logo opens the about box";
        QWidget* about = app.window("Form5");
        about->activateWindow();
        ASSERT_TRUE(test::waitActive(about));
        QTest::keyPress(app.widget("Form5", "Command1"), Qt::Key_Return);
        ASSERT_TRUE(app["Form2"].shown()) << "Enter on OK leads back";
        EXPECT_FALSE(app["Form5"].loaded());
    }
}

TEST(QtMainScreen, LinkIsBlueUnderThePointerAndDarkAgainOverTheRestOfItsFrame) {
    QtApp app;
    ASSERT_NO_FATAL_FAILURE(open(app, "Form2"));
    rt::Form& f = app["Form2"];
    QWidget* win = app.window("Form2");
    auto* link = qobject_cast<QLabel*>(app.widget("Form2", "Label4"));
    ASSERT_TRUE(link);
    QWidget* frame = app.widget("Form2", "Frame4");
    const QColor blue(0, 0, 255);
    const QColor buttonText = QApplication::palette().color(QPalette::ButtonText);
    ASSERT_NE(buttonText, blue);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), buttonText) << "at design";

    struct Step {
        const char* what;
        QPoint to;
        bool blue;
    };
    const Step steps[] = {
        {"the frame before the link was ever lit", bottomRightInside(frame), false},
        {"the link", test::centreInWindow(link), true},
        {"elsewhere on the link", inWindow(link, QPoint(3, 3)), true},
        {"the frame's caption", inWindow(frame, QPoint(20, 4)), false},
        {"the link again", test::centreInWindow(link) + QPoint(5, 0), true},
        // Straight from the link to another frame: no move over Frame4 is
        // reported, so the link stays lit.
        {"another frame's label", test::centreInWindow(app.widget("Form2", "Label1")), true},
        {"the frame once more", bottomRightInside(frame) - QPoint(1, 0), false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        QTest::mouseMove(win, s.to);
        EXPECT_EQ(f.peek("Label4")->ForeColor(), s.blue ? rt::Color::Rgb(0, 0, 255) : rt::Color::ButtonText());
        EXPECT_EQ(link->palette().color(QPalette::WindowText), s.blue ? blue : buttonText);
    }
}

// ---- format options -------------------------------------------------------------

TEST(QtOptions, ExitVanishesUnderThePointerAndTheLabelBehindItKeepsItAway) {
    QtApp app;
    ASSERT_NO_FATAL_FAILURE(open(app, "Form3"));
    rt::Form& f = app["Form3"];
    QWidget* win = app.window("Form3");
    QWidget* exitButton = app.widget("Form3", "Command3");
    QWidget* under = app.widget("Form3", "Label1");
    ASSERT_EQ(exitButton->geometry(), QRect(8, 272, 105, 33));
    ASSERT_EQ(under->geometry(), exitButton->geometry());
    const QPoint spot = test::centreInWindow(exitButton);
    const QPoint gap(200, 264);  // between the help frame and the bottom buttons
    const QPoint margin(2, 2);
    ASSERT_EQ(win->childAt(gap), nullptr);
    ASSERT_EQ(win->childAt(margin), nullptr);
    const std::string designHelp = f.peek("Lbl")->Caption();

    struct Step {
        const char* what;
        QPoint to;
        bool visible;
        const char* help;  // nullptr: the help text stays as it was
    };
    const Step steps[] = {
        {"the bare screen first", margin + QPoint(1, 1), true, nullptr},
        {"onto Выход", spot, false, nullptr},
        {"the same spot, now the label", spot + QPoint(2, 1), false, nullptr},
        {"elsewhere on the label", inWindow(under, QPoint(3, 3)), false, nullptr},
        {"the help frame", bottomRightInside(app.widget("Form3", "Frame3")), false, nullptr},
        {"Форматировать", test::centreInWindow(app.widget("Form3", "Command2")), false, nullptr},
        {"an option", test::centreInWindow(app.widget("Form3", "Option1")), false, "Очистить оглавление диска."},
        {"the bare screen in the gap", gap, true, "Очистить оглавление диска."},
        {"onto Выход again", spot + QPoint(-3, 0), false, "Очистить оглавление диска."},
        {"the bare margin", margin, true, "Очистить оглавление диска."},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        QTest::mouseMove(win, s.to);
        EXPECT_EQ(f.peek("Command3")->Visible(), s.visible);
        EXPECT_EQ(exitButton->isVisible(), s.visible);
        EXPECT_EQ(f.peek("Lbl")->Caption(), s.help ? std::string(s.help) : designHelp);
        if (!s.visible && under->geometry().contains(s.to)) {
            EXPECT_EQ(win->childAt(s.to), under);
        }
    }
    EXPECT_TRUE(f.shown());
}

TEST(QtOptions, RealClicksSelectWithinEachGroupOfTheNestedFramesAndLaunchTheSelectedTool) {
    QtApp app;
    ASSERT_NO_FATAL_FAILURE(open(app, "Form3"));
    rt::Form& f = app["Form3"];
    QWidget* win = app.window("Form3");
    ASSERT_EQ(app.widget("Form3", "Frame2")->parentWidget(), app.widget("Form3", "Frame1"));

    // One group per direct container: Option1..5 in Frame1, check1..4 in Frame2.
    const std::vector<const char*> formats{"Option1", "Option2", "Option3", "Option4", "Option5"};
    const std::vector<const char*> extras{"check1", "check2", "check3", "check4"};
    auto expectGroup = [&](const std::vector<const char*>& group, const char* chosen) {
        for (const char* n : group) {
            const bool want = chosen && std::string(n) == chosen;
            EXPECT_EQ(f.peek(n)->Selected(), want) << n;
            auto* b = qobject_cast<QRadioButton*>(app.widget("Form3", n));
            ASSERT_TRUE(b) << n;
            EXPECT_EQ(b->isChecked(), want) << n;
        }
    };
    auto expectSelected = [&](const char* format, const char* extra) {
        expectGroup(formats, format);
        expectGroup(extras, extra);
    };
    expectSelected("Option2", nullptr);

    struct Step {
        const char* click;
        const char* format;
        const char* extra;
    };
    // clang-format off
    const Step steps[] = {
        {"check3", "Option2", "check3"},
        {"check1", "Option2", "check1"},
        {"Option5", "Option5", "check1"},
        {"Option1", "Option1", "check1"},
        {"check4", "Option1", "check4"},
        {"check4", "Option1", "check4"},  // the selected one stays selected
    };
    // clang-format on
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string("click on ") + s.click);
        QTest::mouseClick(win, Qt::LeftButton, {}, test::centreInWindow(app.widget("Form3", s.click)));
        expectSelected(s.format, s.extra);
    }

    // "Запустить" opens the calculator, the tool of the one selected.
    EXPECT_TRUE(clickWithoutBox(app, win, test::centreInWindow(app.widget("Form3", "Command1"))));
    EXPECT_TRUE(app["calc"].shown());
    EXPECT_FALSE(app["Form3"].loaded());
    EXPECT_EQ(app.program.runtime().loadedCount(), 1);
}

// ---- credits roll and farewell ------------------------------------------------

namespace {

constexpr const char* kLastLine = "Спасибо вам за то, что такие ЛАМЕРЫ как вы существуют!!!";

bool rollAtRest(QtApp& app) {
    return app.program.module1.Counter == 5 && app["titri"].peek("Label4")->Top() == 2690.0f;
}

// Each label's place at rest, in twips and in pixels within the frame.
struct Rest {
    const char* label;
    int index;
    float top;
    int y;
    const char* text;
};
const Rest kRest[] = {
    {"Lbl", -1, 300, 20, "ЭТА ПРОГРАММА ПОСВЯЩАЕТСЯ НАШИМ ОТМОРОЖЕНЫМ БРАТЬЯМ ПО РАЗУМУ:"},
    {"Label2", -1, 1500, 100, "Умбрику"},
    {"Label3", 0, 1770, 118, "Тарвелу"},
    {"Label3", 1, 2040, 136, "Сквозину"},
    {"Label3", 2, 2280, 152, "Пелтуну"},
    {"Label4", -1, 2690, 179, kLastLine},
};

void expectAtRest(QtApp& app) {
    for (const Rest& r : kRest) {
        SCOPED_TRACE(std::string(r.label) + "(" + std::to_string(r.index) + ")");
        const rt::Control* c = app["titri"].peek(r.label, r.index);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Top(), r.top);
        auto* l = qobject_cast<QLabel*>(app.widget("titri", r.label, r.index));
        ASSERT_TRUE(l);
        EXPECT_EQ(l->y(), r.y);
        EXPECT_EQ(l->text(), qs(r.text));
    }
}

// Sum of the six labels' places: it only falls while the roll moves.
float sumOfTops(QtApp& app) {
    float sum = 0;
    for (const Rest& r : kRest) sum += app["titri"].peek(r.label, r.index)->Top();
    return sum;
}

}  // namespace

TEST(QtCredits, TheRealTimerBringsEveryLabelToRestAndOkThenLeadsOnToTheEnd) {
    QtApp app;
    ASSERT_NO_FATAL_FAILURE(open(app, "titri"));
    rt::Form& t = app["titri"];
    ASSERT_TRUE(test::waitFor([&] { return rollAtRest(app); }));
    expectAtRest(app);

    // The timer goes on: every tick writes the last line again, and nothing moves.
    for (int i = 0; i < 10; ++i) {
        t.loadedControl("Label4").setCaption("");
        ASSERT_TRUE(test::waitFor([&] { return t.peek("Label4")->Caption() == kLastLine; })) << i;
    }
    EXPECT_EQ(app.program.module1.Counter, 5);
    expectAtRest(app);

    QWidget* win = app.window("titri");
    EXPECT_TRUE(clickWithoutBox(app, win, test::centreInWindow(app.widget("titri", "Command1"))));
    EXPECT_FALSE(t.loaded());
    ASSERT_TRUE(app["Formlast"].shown());
    ASSERT_TRUE(test::waitExposed(app.window("Formlast")));
    QTest::mouseClick(app.window("Formlast"), Qt::LeftButton, {},
                      test::centreInWindow(app.widget("Formlast", "Command1")));
    EXPECT_TRUE(app.ended);
    EXPECT_EQ(app.program.runtime().loadedCount(), 0);
}

namespace {

struct RequestCase {
    const char* name;
    bool closeAfterLastStage;  // the box stays open until the roll is at stage 5
};

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class QtCreditsRequest : public ::testing::TestWithParam<RequestCase> {};

}  // namespace

TEST_P(QtCreditsRequest, OkBeforeTheLastStageAsksToWatchWhileTheRollGoesOnBehindTheBox) {
    const RequestCase& param = GetParam();
    QtApp app;
    ASSERT_NO_FATAL_FAILURE(open(app, "titri"));
    rt::Form& t = app["titri"];
    QWidget* ok = app.widget("titri", "Command1");
    float sumAtBox = 0;
    int counterAtBox = -1, counterAtClose = -1;
    const test::Steps script = {
        [&] {
            QTest::mouseClick(ok, Qt::LeftButton);
            return true;
        },
        [&] {
            // Inside the box's loop.
            const auto boxes = app.host.openBoxes();
            if (boxes.size() != 1) return false;
            EXPECT_EQ(boxes[0]->windowTitle(), qs("Просьба:"));
            EXPECT_EQ(boxes[0]->text(), qs("ДОСМОТРИТЕ ТИТРЫ ДО КОНЦА - это не долго"));
            EXPECT_EQ(boxes[0]->icon(), QMessageBox::Information);
            counterAtBox = app.program.module1.Counter;
            sumAtBox = sumOfTops(app);
            return true;
        },
        [&] { return sumOfTops(app) < sumAtBox; },  // the roll moves behind the box
        [&] { return !param.closeAfterLastStage || rollAtRest(app); },
        [&] {
            counterAtClose = app.program.module1.Counter;
            return test::clickOkOnTopBox(app.host);
        },
        [&] { return app.host.openBoxes().empty(); },
    };
    const bool done = test::runScript(app.host, script);
    ASSERT_TRUE(done);
    ASSERT_LT(counterAtBox, 5) << "Ok came too late to ask";

    if (param.closeAfterLastStage) {
        EXPECT_EQ(counterAtClose, 5);
        EXPECT_FALSE(t.loaded()) << "the stage is read again once the box is gone";
        EXPECT_TRUE(app["Formlast"].shown());
        return;
    }
    ASSERT_LT(counterAtClose, 5) << "the box closed too late for this case";
    EXPECT_TRUE(t.shown());
    EXPECT_FALSE(app["Formlast"].loaded());
    // The roll goes on to its end, and then Ok leads on without asking.
    ASSERT_TRUE(test::waitFor([&] { return rollAtRest(app); }));
    expectAtRest(app);
    EXPECT_TRUE(clickWithoutBox(app, app.window("titri"), test::centreInWindow(ok)));
    EXPECT_FALSE(t.loaded());
    EXPECT_TRUE(app["Formlast"].shown());
}

INSTANTIATE_TEST_SUITE_P(Dismissal, QtCreditsRequest,
                         ::testing::Values(RequestCase{"ClosedAtOnce", false}, RequestCase{"LeftOpenToTheEnd", true}),
                         [](const ::testing::TestParamInfo<RequestCase>& i) { return std::string(i.param.name); });

// ---- the keyboard across the nested frames ---------------------------------------

namespace {

// The control whose widget holds the focus of a screen's window.
std::string focusedIn(QtApp& app, const char* screen) {
    QWidget* w = app.window(screen)->focusWidget();
    return w ? w->objectName().toStdString() : std::string("(nothing)");
}

void key(QtApp& app, const char* screen, Qt::Key k, Qt::KeyboardModifiers mods = {}) {
    QWidget* w = app.window(screen)->focusWidget();
    ASSERT_TRUE(w);
    QTest::keyClick(w, k, mods);
}

}  // namespace

// Tab across the nested frames: each option group is one stop, entered at its
// selected button (at its first button while none is selected), and the
// buttons between them in the tables' order.
TEST(QtOptionsKeyboard, TabGoesOnceThroughEachOptionGroupAndTheButtonsAcrossTheNestedFrames) {
    struct Case {
        const char* selectedExtra;  // nullptr: none
        std::vector<const char*> chain;
    };
    const Case cases[] = {
        {nullptr, {"Command1", "check1", "Command2", "Command3", "Option2", "Command1"}},
        {"check3", {"Command1", "check3", "Command2", "Command3", "Option2", "Command1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selectedExtra ? c.selectedExtra : "no extra option");
        QtApp app;
        ASSERT_NO_FATAL_FAILURE(open(app, "Form3"));
        QWidget* win = app.window("Form3");
        win->activateWindow();
        ASSERT_TRUE(test::waitActive(win));
        if (c.selectedExtra) {
            QTest::mouseClick(win, Qt::LeftButton, {}, test::centreInWindow(app.widget("Form3", c.selectedExtra)));
            QTest::mouseClick(win, Qt::LeftButton, {}, test::centreInWindow(app.widget("Form3", "Option2")));
        }
        ASSERT_EQ(QApplication::focusWidget(), app.widget("Form3", "Option2")) << "the screen opens in the first group";
        auto focused = [&]() -> std::string {
            for (const auto& control : app["Form3"].controls())
                if (app.host.widget(*control) == QApplication::focusWidget()) return control->name();
            return "<none of the screen's controls>";
        };
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < c.chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen.push_back(focused());
        }
        EXPECT_EQ(seen, std::vector<std::string>(c.chain.begin(), c.chain.end()));
        EXPECT_TRUE(app["Form3"].peek("Option2")->Selected()) << "Tab selects nothing";
        EXPECT_TRUE(app["Form3"].shown());
    }
}

// Each group of options is one stop, entered at its selected button (at its
// first one while none is), with Tab and Shift+Tab as real key events.
TEST(QtOptionsKeyboard, TabVisitsEachGroupOnceAcrossTheNestedFrames) {
    QtApp app;
    ASSERT_NO_FATAL_FAILURE(open(app, "Form3"));
    app.window("Form3")->activateWindow();
    ASSERT_TRUE(test::waitActive(app.window("Form3")));
    ASSERT_EQ(focusedIn(app, "Form3"), "Option2") << "the first group, at its selected button";
    const std::vector<std::string> chain{"Command1", "check1", "Command2", "Command3", "Option2"};
    for (const std::string& next : chain) {
        ASSERT_NO_FATAL_FAILURE(key(app, "Form3", Qt::Key_Tab));
        EXPECT_EQ(focusedIn(app, "Form3"), next);
    }
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
        ASSERT_NO_FATAL_FAILURE(key(app, "Form3", Qt::Key_Tab, Qt::ShiftModifier));
        EXPECT_EQ(focusedIn(app, "Form3"), *it);
    }
    ASSERT_NO_FATAL_FAILURE(key(app, "Form3", Qt::Key_Backtab, Qt::ShiftModifier));
    EXPECT_EQ(focusedIn(app, "Form3"), "Option2");

    // A selection elsewhere in the group is where the group is entered next.
    QTest::mouseClick(app.widget("Form3", "check3"), Qt::LeftButton);
    ASSERT_TRUE(app["Form3"].peek("check3")->Selected());
    ASSERT_EQ(focusedIn(app, "Form3"), "check3") << "the click took the focus";
    const std::vector<std::pair<bool, std::string>> around{{false, "Command2"}, {true, "check3"},    {true, "Command1"},
                                                           {true, "Option2"},   {false, "Command1"}, {false, "check3"},
                                                           {false, "Command2"}};
    for (const auto& [backwards, next] : around) {
        ASSERT_NO_FATAL_FAILURE(key(app, "Form3", Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier));
        EXPECT_EQ(focusedIn(app, "Form3"), next);
    }
}

// The arrow keys select the next or previous button of the focused one's
// group, wrapping round, take the focus along and fire its Click.
TEST(QtOptionsKeyboard, ArrowsSelectWithinTheGroupAndFireClick) {
    QtApp app;
    ASSERT_NO_FATAL_FAILURE(open(app, "Form3"));
    rt::Form& f = app["Form3"];
    app.window("Form3")->activateWindow();
    ASSERT_TRUE(test::waitActive(app.window("Form3")));
    std::vector<std::string> clicks;
    for (const char* n :
         {"Option1", "Option2", "Option3", "Option4", "Option5", "check1", "check2", "check3", "check4"})
        f.on(n, rt::Event::Click, [&clicks, n] { clicks.emplace_back(n); });
    const auto selectedOf = [&](std::initializer_list<const char*> group) {
        std::string out;
        for (const char* n : group) {
            const bool model = f.peek(n)->Selected();
            EXPECT_EQ(qobject_cast<QRadioButton*>(app.widget("Form3", n))->isChecked(), model) << n;
            if (!model) continue;
            // Appended piece by piece: GCC 12 at -O3 sees a false overlap
            // (-Wrestrict) in "," + std::string.
            if (!out.empty()) out += ',';
            out += n;
        }
        return out;
    };
    const auto formats = [&] { return selectedOf({"Option1", "Option2", "Option3", "Option4", "Option5"}); };
    const auto extras = [&] { return selectedOf({"check1", "check2", "check3", "check4"}); };

    struct Step {
        Qt::Key key;
        const char* focus;  // and now the only selected one of its group, clicked
    };
    const Step steps[] = {
        {Qt::Key_Down, "Option3"}, {Qt::Key_Right, "Option4"}, {Qt::Key_Down, "Option5"},
        {Qt::Key_Down, "Option1"}, {Qt::Key_Up, "Option5"},    {Qt::Key_Left, "Option4"},
    };
    ASSERT_EQ(focusedIn(app, "Form3"), "Option2");
    for (const Step& s : steps) {
        ASSERT_NO_FATAL_FAILURE(key(app, "Form3", s.key));
        EXPECT_EQ(focusedIn(app, "Form3"), s.focus);
        EXPECT_EQ(formats(), s.focus);
        ASSERT_FALSE(clicks.empty());
        EXPECT_EQ(clicks.back(), s.focus);
    }
    EXPECT_EQ(clicks.size(), std::size(steps));
    EXPECT_EQ(extras(), "") << "the other group is left alone";

    // Into the inner frame's group, which has no selection yet: the arrow
    // selects the button after the focused one.
    ASSERT_NO_FATAL_FAILURE(key(app, "Form3", Qt::Key_Tab));
    ASSERT_NO_FATAL_FAILURE(key(app, "Form3", Qt::Key_Tab));
    ASSERT_EQ(focusedIn(app, "Form3"), "check1");
    ASSERT_NO_FATAL_FAILURE(key(app, "Form3", Qt::Key_Down));
    EXPECT_EQ(focusedIn(app, "Form3"), "check2");
    EXPECT_EQ(extras(), "check2");
    EXPECT_EQ(formats(), "Option4");
    EXPECT_EQ(clicks.back(), "check2");
    // Space selects the focused button too, as a click would.
    ASSERT_NO_FATAL_FAILURE(key(app, "Form3", Qt::Key_Up));
    ASSERT_NO_FATAL_FAILURE(key(app, "Form3", Qt::Key_Space));
    EXPECT_EQ(extras(), "check1");
    EXPECT_EQ(clicks.back(), "check1");
    EXPECT_EQ(clicks.size(), std::size(steps) + 3);
}
