// The extra options in Qt windows (offscreen), with real Qt events and real
// timers: the stacked error boxes of the compression run, the calculator's
// display, the read-only text boxes and where the focus starts.
#include <gtest/gtest.h>

#include <algorithm>

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

#include "tests/qt/support.h"

using test::QtApp;

namespace {

constexpr const char* kFatalTitle = "System error #243.";
constexpr const char* kFatalText = "Fatal error: can't make new drive with new size from your's drive. Error #243";
// A tool open as if "Запустить" on the options screen had opened it.
void open(QtApp& app, const char* tool) {
    app[tool].Show();
    app["Form4"].Unload();
    ASSERT_TRUE(app[tool].shown());
    ASSERT_EQ(app.program.runtime().loadedCount(), 1);
    ASSERT_TRUE(test::waitExposed(app.window(tool)));
}

// Counts every message box that is shown, also those that closed since.
class BoxCounter : public QObject {
public:
    BoxCounter() { qApp->installEventFilter(this); }
    ~BoxCounter() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched)) ++shown;
        return false;
    }
};

QString qs(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// ---- the compression run's stacked fatal boxes ---------------------------------

namespace {

enum class Dismiss {
    OkOnTop,           // a mouse click on OK of the box in front
    EnterOnTop,        // the keyboard, on the box in front
    FirstClosedFirst,  // the oldest box is closed first (not by a click, which cannot
                       // reach a box behind another), then OK on the one in front
};

struct StackCase {
    const char* name;
    float barAtStart;  // 0: a whole run from the design state; otherwise a run near its end
    Dismiss dismiss;
};

void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

class QtCompressionBoxes : public ::testing::TestWithParam<StackCase> {};

TEST_P(QtCompressionBoxes, StackWhileTheRunTicksAndTheFirstToResumeLeadsBackToTheOptions) {
    const StackCase& c = GetParam();
    QtApp app;
    ASSERT_NO_FATAL_FAILURE(open(app, "drvspase"));
    BoxCounter counter;
    rt::Form& screen = app["drvspase"];
    if (c.barAtStart > 0) screen.loadedControl("PrB").setValue(c.barAtStart);
    QPointer<QWidget> window = app.window("drvspase");
    auto* start = qobject_cast<QPushButton*>(app.widget("drvspase", "Command1"));
    auto* bar = qobject_cast<QProgressBar*>(app.widget("drvspase", "PrB"));
    auto* verdict = qobject_cast<QLabel*>(app.widget("drvspase", "Label7"));
    ASSERT_TRUE(start && bar && verdict);

    std::size_t stacked = 0;
    QWidget* optionsWindow = nullptr;
    const test::Steps script = {
        [&] {
            QTest::mouseClick(start, Qt::LeftButton);
            EXPECT_TRUE(screen.peek("Timer1")->Enabled());
            return true;
        },
        // Inside the first box's loop: the run has stopped at 37.
        [&] {
            const auto boxes = app.host.openBoxes();
            if (boxes.empty()) return false;
            EXPECT_EQ(boxes.front()->windowTitle(), qs(kFatalTitle));
            EXPECT_EQ(boxes.front()->text(), qs(kFatalText));
            EXPECT_EQ(boxes.front()->icon(), QMessageBox::Critical);
            EXPECT_EQ(bar->value(), 37);
            EXPECT_EQ(verdict->text(), qs("#$@дь, пи@#^ц"));
            EXPECT_FALSE(start->isEnabled());
            EXPECT_TRUE(screen.loaded()) << "its handler waits in the box";
            return true;
        },
        // The timer goes on ticking behind the box and every tick adds one.
        [&] {
            const auto boxes = app.host.openBoxes();
            if (boxes.size() < 3) return false;
            stacked = boxes.size();
            for (QMessageBox* b : boxes) EXPECT_EQ(b->windowTitle(), qs(kFatalTitle));
            EXPECT_EQ(bar->value(), 37) << "never past 37";
            EXPECT_TRUE(screen.loaded());
            switch (c.dismiss) {
            case Dismiss::OkOnTop: return test::clickOkOnTopBox(app.host);
            case Dismiss::EnterOnTop: QTest::keyClick(boxes.back(), Qt::Key_Return); return true;
            case Dismiss::FirstClosedFirst: boxes.front()->done(QMessageBox::Ok); return true;
            }
            return false;
        },
        // The oldest box is gone, but its handler lies beneath the others
        // and cannot resume: the screen stays and the boxes go on stacking.
        [&] {
            if (c.dismiss != Dismiss::FirstClosedFirst) return true;
            if (app.host.openBoxes().size() < stacked) return false;
            EXPECT_TRUE(screen.loaded());
            EXPECT_FALSE(app["Form3"].loaded());
            return test::clickOkOnTopBox(app.host);
        },
        // The handler of the box in front resumed first and left; the
        // boxes still open closed with the screen.
        [&] {
            if (screen.loaded() || !app.host.openBoxes().empty()) return false;
            optionsWindow = app.window("Form3");
            return true;
        },
    };
    const bool ok = test::runScript(app.host, script);
    ASSERT_TRUE(ok) << "script timed out";
    EXPECT_GE(stacked, 3u);
    EXPECT_GE(counter.shown, int(stacked));

    // The handlers that resumed later found the options shown and nothing to unload.
    EXPECT_TRUE(app["Form3"].shown());
    ASSERT_TRUE(optionsWindow);
    EXPECT_EQ(app.window("Form3"), optionsWindow) << "the options screen was not created twice";
    EXPECT_TRUE(optionsWindow->isVisible());
    EXPECT_FALSE(screen.loaded());
    EXPECT_EQ(app.window("drvspase"), nullptr);
    EXPECT_EQ(app.program.runtime().loadedCount(), 1);
    EXPECT_FALSE(app.ended);

    // No tick of the unloaded screen: no further box in three intervals, on
    // the virtual clock from here (a timer still armed would tick through
    // the same path, and its box be closed for the count).
    const int boxesSoFar = counter.shown;
    app.host.useVirtualClock();
    test::advanceClosingBoxes(app.host, std::chrono::milliseconds(3 * 340));
    EXPECT_EQ(counter.shown, boxesSoFar);
    EXPECT_TRUE(app.host.openBoxes().empty());
    EXPECT_FALSE(screen.loaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "the window is destroyed once no handler runs";
}

INSTANTIATE_TEST_SUITE_P(Orders, QtCompressionBoxes,
                         ::testing::Values(StackCase{"WholeRunOkOnTop", 0, Dismiss::OkOnTop},
                                           StackCase{"EnterOnTop", 34, Dismiss::EnterOnTop},
                                           StackCase{"FirstClosedFirst", 34, Dismiss::FirstClosedFirst}),
                         [](const auto& info) { return std::string(info.param.name); });

// A real click on a box behind another does nothing: only the box in front
// takes input.
TEST(QtCompressionBoxesBehind, AClickOnABoxBehindTheFrontOneChangesNothing) {
    QtApp app;
    ASSERT_NO_FATAL_FAILURE(open(app, "drvspase"));
    app["drvspase"].loadedControl("PrB").setValue(36);
    QPointer<QMessageBox> behind;
    const test::Steps script = {
        [&] {
            QTest::mouseClick(app.widget("drvspase", "Command1"), Qt::LeftButton);
            return true;
        },
        [&] {
            const auto boxes = app.host.openBoxes();
            if (boxes.size() < 2) return false;
            behind = boxes.front();
            QTest::mouseClick(behind->button(QMessageBox::Ok), Qt::LeftButton);
            return true;
        },
        [&] {
            const auto boxes = app.host.openBoxes();
            EXPECT_TRUE(behind && behind->isVisible());
            EXPECT_NE(std::find(boxes.begin(), boxes.end(), behind.data()), boxes.end()) << "still open";
            EXPECT_TRUE(app["drvspase"].loaded());
            return test::clickOkOnTopBox(app.host);
        },
        [&] { return !app["drvspase"].loaded() && app.host.openBoxes().empty(); },
    };
    const bool ok = test::runScript(app.host, script);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(behind) << "closed with its screen";
    EXPECT_TRUE(app["Form3"].shown());
}

namespace {
// Pixels of a button's face, inside its frame, darker than the grey of
// disabled text.
int darkPixels(QWidget* button) {
    const QImage img = button->grab().toImage();
    int n = 0;
    for (int y = 4; y < img.height() - 4; ++y)
        for (int x = 4; x < img.width() - 4; ++x)
            if (qGray(img.pixel(x, y)) < 100) ++n;
    return n;
}
}  // namespace

// "Запустить" is greyed out from the first tick: its caption is no longer
// drawn in black.
TEST(QtCompressionScreen, StartIsGreyedOutFromTheFirstTick) {
    QtApp app;
    ASSERT_NO_FATAL_FAILURE(open(app, "drvspase"));
    auto* start = qobject_cast<QPushButton*>(app.widget("drvspase", "Command1"));
    ASSERT_TRUE(start);
    EXPECT_GT(darkPixels(start), 0) << "an enabled caption is black";
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(test::waitFor([&] { return !start->isEnabled(); }));
    EXPECT_EQ(app["drvspase"].peek("PrB")->Value(), 1.0f);
    EXPECT_EQ(darkPixels(start), 0)
        << "disabled text colour "
        << start->palette().color(QPalette::Disabled, QPalette::ButtonText).name().toStdString();
}

// ---- the calculator's display --------------------------------------------------

TEST(QtCalculator, TheDisplayKeepsTheFirstSixteenOfSeventeenClickedDigits) {
    QtApp app;
    ASSERT_NO_FATAL_FAILURE(open(app, "calc"));
    auto* display = qobject_cast<QLineEdit*>(app.widget("calc", "label3"));
    ASSERT_TRUE(display);
    EXPECT_EQ(display->maxLength(), 16);
    const std::string digits = "12345678901234567";
    std::string typed;
    for (char d : digits) {
        const std::string button = d == '0' ? "Command10" : "Command" + std::string(1, d);
        QWidget* b = app.widget("calc", button);
        ASSERT_TRUE(b) << button;
        ASSERT_EQ(qobject_cast<QPushButton*>(b)->text(), QString(QChar(d))) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        typed += d;
        const std::string shown = typed.substr(0, 16);
        EXPECT_EQ(display->text().toStdString(), shown) << "after " << typed.size() << " digits";
        EXPECT_EQ(app["calc"].peek("label3")->Text(), shown) << "the model holds what the box holds";
    }
    EXPECT_EQ(app.program.module1.SizeEntry, digits) << "the entry itself has no limit";
    EXPECT_EQ(qobject_cast<QLabel*>(app.widget("calc", "Label1"))->text(), QStringLiteral("Результат")) << "no run yet";

    // "C" empties the display at once.
    QTest::mouseClick(app.widget("calc", "Command13"), Qt::LeftButton);
    EXPECT_TRUE(display->text().isEmpty());
    EXPECT_TRUE(app.program.module1.SizeEntry.empty());
}

TEST(QtCalculator, TheLockedDisplayTakesNoTyping) {
    QtApp app;
    ASSERT_NO_FATAL_FAILURE(open(app, "calc"));
    QTest::mouseClick(app.widget("calc", "Command4"), Qt::LeftButton);
    QTest::mouseClick(app.widget("calc", "Command2"), Qt::LeftButton);
    auto* display = qobject_cast<QLineEdit*>(app.widget("calc", "label3"));
    ASSERT_TRUE(display);
    EXPECT_TRUE(display->isReadOnly());
    display->setFocus();
    QTest::keyClicks(display, "999");
    QTest::keyClick(display, Qt::Key_Backspace);
    QTest::keyClick(display, Qt::Key_Home);
    QTest::keyClick(display, Qt::Key_Delete);
    QGuiApplication::clipboard()->setText(QStringLiteral("777"));
    QTest::keyClick(display, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(display->text(), QStringLiteral("42"));
    EXPECT_EQ(app["calc"].peek("label3")->Text(), "42");
    EXPECT_EQ(app.program.module1.SizeEntry, "42");
}

// ---- read-only text boxes --------------------------------------------------------

namespace {
struct ReadOnlyCase {
    const char* screen;
    const char* begins;  // the start of the design text
};
void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.screen; }
}  // namespace

class QtReadOnlyText : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(QtReadOnlyText, IsAMultiLineBoxWithItsScrollBarAlwaysOnThatTypingDoesNotChange) {
    const ReadOnlyCase& c = GetParam();
    QtApp app;
    ASSERT_NO_FATAL_FAILURE(open(app, c.screen));
    auto* box = qobject_cast<QTextEdit*>(app.widget(c.screen, "Text1"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(box->verticalScrollBar()->isVisible()) << "present even when the text fits";
    const QString before = box->toPlainText();
    EXPECT_TRUE(before.startsWith(qs(c.begins))) << before.toStdString();
    const std::string model = app[c.screen].peek("Text1")->Text();

    box->setFocus();
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(box, "abc");
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral("вставка"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseDClick(box->viewport(), Qt::LeftButton);
    QTest::keyClicks(box, "z");

    EXPECT_EQ(box->toPlainText(), before);
    EXPECT_EQ(app[c.screen].peek("Text1")->Text(), model);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, QtReadOnlyText,
    ::testing::Values(ReadOnlyCase{"scand", "Error: не хватает оперативной памяти для запуска \nпрограммы SCANDISK"},
                      ReadOnlyCase{"drvspase", "Программа сжатия диска была существенно улучшена."}),
    [](const auto& info) { return std::string(info.param.screen); });

// ---- where the focus starts ------------------------------------------------------

TEST(QtExtrasFocus, EachToolOpensWithTheFocusOnTheFirstOfItsTabOrder) {
    struct Case {
        const char* screen;
        const char* focused;
    };
    for (const Case& c :
         {Case{"scand", "Text1"}, Case{"calc", "Command1"}, Case{"drvspase", "Command1"}, Case{"save", "Command1"}}) {
        SCOPED_TRACE(c.screen);
        QtApp app;
        ASSERT_NO_FATAL_FAILURE(open(app, c.screen));
        QWidget* w = app.window(c.screen);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->focusWidget(), app.widget(c.screen, c.focused)) << c.focused;
    }
}

// The locked text box holds the focus on the disk-check screen, and "я понял"
// is reached from it by the keyboard.
TEST(QtExtrasFocus, TheDiskCheckTabsFromItsTextToItsButton) {
    QtApp app;
    ASSERT_NO_FATAL_FAILURE(open(app, "scand"));
    QWidget* text = app.widget("scand", "Text1");
    QWidget* button = app.widget("scand", "Command1");
    ASSERT_EQ(app.window("scand")->focusWidget(), text);
    app.window("scand")->activateWindow();
    ASSERT_TRUE(test::waitActive(app.window("scand")));
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_EQ(app.window("scand")->focusWidget(), button) << "Tab leaves the read-only box";
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_TRUE(app["Form3"].shown());
    EXPECT_FALSE(app["scand"].loaded());
}
