// The forms layer in real Qt widgets (offscreen), with real Qt events.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "runtime/qt/message_box.h"
#include "runtime/qt/qt_host.h"
#include "runtime/runtime.h"
#include "tests/qt/support.h"

using namespace rt;

namespace {

// Drives one designed screen with simulated mouse, key and timer input and checks the model and
// the Qt widgets side by side. The fixture shows the screen before a test starts; the screen's
// handlers count what reaches them, and flags set by a test choose whether they beep, open a box
// or unload. Where a handler waits in a message box, the test goes on as a script whose steps run
// inside the box's own loop. Unloaded windows are destroyed by deferred deletion, so tests that
// check for their end send those events themselves.
const FormDesign& probeDesign() {
    // clang-format off
    static const FormDesign d{
        .name = "probe",
        .caption = "Probe",
        .clientWidth = 4500,
        .clientHeight = 3000,
        .controls =
            {
                {.kind = Kind::Timer, .name = "Timer1", .enabled = false, .interval = 20},
                // The button lies in front of the label at the same place.
                {.kind = Kind::PushButton, .name = "Cover", .left = 150, .top = 150, .width = 1500, .height = 450,
                 .caption = "Выход"},
                {.kind = Kind::Label, .name = "Under", .left = 150, .top = 150, .width = 1500, .height = 450},
                {.kind = Kind::PushButton, .name = "Press", .left = 1800, .top = 150, .width = 1500, .height = 450,
                 .caption = "Press"},
                {.kind = Kind::TextBox, .name = "Text1", .left = 150, .top = 750, .width = 1500, .height = 300,
                 .locked = true, .maxLength = 4},
                {.kind = Kind::ProgressBar, .name = "Bar", .left = 1800, .top = 750, .width = 1500, .height = 300,
                 .min = 0, .max = 100},
                {.kind = Kind::Frame, .name = "Outer", .left = 150, .top = 1200, .width = 4200, .height = 1650,
                 .caption = "Outer"},
                {.kind = Kind::Frame, .name = "Inner", .container = "Outer", .left = 2100, .top = 150, .width = 1950,
                 .height = 1350, .caption = "Inner"},
                {.kind = Kind::OptionButton, .name = "In1", .container = "Inner", .left = 150, .top = 300,
                 .width = 1650, .height = 300, .caption = "in one"},
                {.kind = Kind::OptionButton, .name = "In2", .container = "Inner", .left = 150, .top = 750,
                 .width = 1650, .height = 300, .caption = "in two"},
                {.kind = Kind::OptionButton, .name = "Out1", .container = "Outer", .left = 150, .top = 300,
                 .width = 1650, .height = 300, .caption = "out one", .selected = true},
                {.kind = Kind::OptionButton, .name = "Out2", .container = "Outer", .left = 150, .top = 750,
                 .width = 1650, .height = 300, .caption = "out two"},
                {.kind = Kind::Image, .name = "Logo", .left = 3450, .top = 150, .width = 900, .height = 900,
                 .picture = "logo.bmp"},
            },
        .tabOrder = {"Press", "Cover", "Text1"},
    };
    // clang-format on
    return d;
}

// The screen under test. Its handlers do little until a test sets the flags below, so one design
// serves tests of input, boxes, timers and unloading.
class Probe : public Form {
public:
    // Handlers are bound by control name, with the empty name standing for the screen itself. The
    // screen's move handler brings Cover back and Cover's own hides it, so Cover's visibility
    // tells which of the two ran last.
    explicit Probe(Runtime& rt) : Form(rt, probeDesign()) {
        on("", Event::MouseMove, [this] {
            ++screenMoves;
            loadedControl("Cover").setVisible(true);
        });
        on("Cover", Event::MouseMove, [this] { loadedControl("Cover").setVisible(false); });
        // Counts on both sides of the wait: `presses` rises on entry, `pressesResumed` only once a
        // box opened here has closed. While the box is open the two differ by one.
        on("Press", Event::Click, [this] {
            ++presses;
            for (int i = 0; i < beepsOnPress; ++i) Beep();
            if (boxOnPress) MsgBox("pressed", 64, "Press");
            ++pressesResumed;
            if (onPressResumed) onPressResumed();
        });
        on("Logo", Event::Click, [this] { ++logoClicks; });
        // A tick can start while an earlier one still waits in its box, so this handler may be on
        // the stack several times at once. `ticks` counts entries and `resumed` counts returns
        // from the box.
        on("Timer1", Event::Timer, [this] {
            const int n = ++ticks;
            // Takes precedence over `boxes`. The other screen is shown before this one unloads,
            // since unloading the last screen ends the program. `leaveTo` must be set on this
            // path.
            if (unloadOnTick) {
                leaveTo->Show();
                Unload();
                // Runs while the tick's handler is still on the stack, before deferred deletion
                // has had its turn, so a test can look at the widgets between unloading and
                // destruction.
                if (afterUnload) afterUnload();
                return;
            }
            if (!boxes) return;
            MsgBox("tick " + std::to_string(n), 16, "Tick");
            ++resumed;
            // With several boxes stacked, each handler that resumes comes through here, so Show
            // and Unload are also called on screens already shown or unloaded.
            if (leaveTo) {
                leaveTo->Show();
                Unload();
            }
        });
    }
    // Not owned. The fixture points it at its second screen; null makes a tick stay on this screen
    // after its box closes.
    Form* leaveTo = nullptr;
    bool boxes = false, boxOnPress = false, unloadOnTick = false;
    int beepsOnPress = 0, pressesResumed = 0;
    // Optional hooks, called only when set. Tests capture their locals by reference in them, so a
    // hook must not fire after its test body has ended.
    std::function<void()> onPressResumed, afterUnload;
    int screenMoves = 0, presses = 0, logoClicks = 0, ticks = 0, resumed = 0;
};

// A second screen to leave for. Counting Load shows whether repeated calls of Show load it again.
class Other : public Form {
public:
    explicit Other(Runtime& rt) : Form(rt, design()) {
        on("", Event::Load, [this] { ++loads; });
    }
    // Static, because it is called for the base class's argument, before the object itself exists.
    static const FormDesign& design() {
        static const FormDesign d{.name = "other", .caption = "Other", .clientWidth = 1500, .clientHeight = 1500};
        return d;
    }
    int loads = 0;
};

// Declaration order matters: the runtime takes the host and the screens take the runtime, so each
// must be built after what it refers to, and is destroyed before it.
struct QtFixture : ::testing::Test {
    qt::QtHost host;
    Runtime rt{host};
    Probe probe{rt};
    Other other{rt};
    bool ended = false;

    void SetUp() override {
        // Turns the end of the program into a flag, so a test can close the last screen and go on
        // checking.
        host.setQuitHandler([this] { ended = true; });
        probe.leaveTo = &other;
        // Only the probe is shown. The other screen stays unshown until a test or a tick shows it,
        // which makes the probe the last screen by default.
        probe.Show();
    }
    void TearDown() override {
        // Closes boxes a test left open, for instance after a failed assertion.
        for (QMessageBox* b : host.openBoxes()) b->done(QMessageBox::Ok);
        // Deferred deletions normally wait for an event loop to get control back; sending them
        // here destroys the unloaded windows before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The name must be in the design, as the result of `peek` is dereferenced unchecked. The
    // widget is looked up on each call because showing an unloaded screen creates new ones.
    QWidget* w(const char* name) { return host.widget(*probe.peek(name)); }
    // Null once the probe is unloaded.
    QWidget* win() { return host.window(probe); }
    // Aims at a point of the window and not at a control, so whatever lies in front at that point
    // takes the move.
    void moveTo(const char* name) { QTest::mouseMove(win(), test::centreInWindow(w(name))); }
};

}  // namespace

// 4500 x 3000 twips give 300 x 200 pixels, and Press at 1800, 150 lands on 120, 10. Positions
// count from the direct container, so In1 at 150, 300 is at 10, 20 within Inner wherever the
// frames lie.
TEST_F(QtFixture, GeometryIsTwipsOverFifteenAndTheClientAreaIsCentred) {
    ASSERT_TRUE(test::waitExposed(win()));
    EXPECT_EQ(win()->size(), QSize(300, 200));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(win()->geometry().center(), area.center()) << "the client area, not the frame, is centred";
    EXPECT_EQ(w("Press")->geometry(), QRect(120, 10, 100, 30));
    EXPECT_EQ(w("In1")->geometry(), QRect(10, 20, 110, 20)) << "inside its frame";
    EXPECT_EQ(w("In1")->parentWidget(), w("Inner"));
    EXPECT_EQ(w("Inner")->parentWidget(), w("Outer"));
}

// 1800.5 / 15 is 120.03 and 2707 / 15 is 180.47, so the widget sits at 120 and 180 while the model
// keeps the fractions. A read back from the widget would give 1800 and 2700 instead.
TEST_F(QtFixture, PositionsReadBackExactlyWhileTheWidgetSnapsToPixels) {
    probe.loadedControl("Press").setLeft(1800.5f);
    EXPECT_EQ(probe.peek("Press")->Left(), 1800.5f);
    EXPECT_EQ(w("Press")->x(), 120);
    probe.loadedControl("Press").setLeft(2707.0f);
    EXPECT_EQ(probe.peek("Press")->Left(), 2707.0f);
    EXPECT_EQ(w("Press")->x(), 180);
}

// Cover and Under have the same rectangle and Cover is listed first. `childAt` passes over hidden
// widgets, so hiding Cover uncovers Under at the same point.
TEST_F(QtFixture, EarlierInTheTableLiesInFront) {
    const QPoint p = test::centreInWindow(w("Cover"));
    EXPECT_EQ(win()->childAt(p), w("Cover"));
    probe.loadedControl("Cover").setVisible(false);
    EXPECT_EQ(win()->childAt(p), w("Under"));
}

TEST_F(QtFixture, AMoveGoesToTheControlUnderThePointerAndALabelSwallowsIt) {
    ASSERT_TRUE(test::waitExposed(win()));
    moveTo("Cover");
    // Cover's own handler ran and hid it, which leaves Under as the front control at this point.
    EXPECT_FALSE(probe.peek("Cover")->Visible());
    EXPECT_EQ(probe.screenMoves, 0);
    // Same spot again: now over the label without a handler.
    QTest::mouseMove(win(), test::centreInWindow(w("Under")) + QPoint(1, 0));
    // Had the move fallen through the label to the screen, the screen's handler would have shown
    // Cover again.
    EXPECT_FALSE(probe.peek("Cover")->Visible());
    EXPECT_EQ(probe.screenMoves, 0);
    // A frame has no handler either: it swallows the move too.
    QTest::mouseMove(win(), w("Outer")->mapTo(win(), QPoint(w("Outer")->width() - 5, w("Outer")->height() - 5)));
    // Outer covers 280 x 110 pixels from 10, 80, so the point is 285, 185. Inner ends at 280, 180,
    // which leaves the outer frame itself under the pointer.
    EXPECT_EQ(probe.screenMoves, 0);
    // The bare screen.
    QTest::mouseMove(win(), QPoint(295, 195));
    // 295, 195 lies past Outer's right and bottom edges at 290 and 190, where no control is.
    // Exactly one move is expected, so none of the earlier ones was delivered late.
    EXPECT_EQ(probe.screenMoves, 1);
    EXPECT_TRUE(probe.peek("Cover")->Visible());
}

// Inner lies within Outer, yet each frame forms a group of its own: In1 with In2, Out1 with Out2.
// Choosing in one must leave the other alone, in the model and in Qt's buttons alike.
TEST_F(QtFixture, OptionGroupsPerDirectContainerAcrossNestedFramesAndWholeAreaClicks) {
    auto* in1 = qobject_cast<QRadioButton*>(w("In1"));
    auto* out2 = qobject_cast<QRadioButton*>(w("Out2"));
    ASSERT_TRUE(in1 && out2);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(w("Out1"))->isChecked());
    // Far right of the control, beyond its text: the whole control reacts.
    QTest::mouseClick(in1, Qt::LeftButton, {}, QPoint(in1->width() - 2, in1->height() / 2));
    EXPECT_TRUE(probe.peek("In1")->Selected());
    EXPECT_TRUE(probe.peek("Out1")->Selected()) << "the outer group keeps its choice";
    QTest::mouseClick(out2, Qt::LeftButton);
    EXPECT_TRUE(probe.peek("Out2")->Selected());
    EXPECT_FALSE(probe.peek("Out1")->Selected());
    EXPECT_FALSE(qobject_cast<QRadioButton*>(w("Out1"))->isChecked());
    // The click on Out2 cleared Out1 only; the inner group keeps the choice made before.
    EXPECT_TRUE(in1->isChecked());
    // Clicking the selected one keeps it selected.
    QTest::mouseClick(in1, Qt::LeftButton);
    EXPECT_TRUE(in1->isChecked());
    EXPECT_TRUE(probe.peek("In1")->Selected());
}

// The forms layer's rule, through real Qt events: a disabled control takes
// the mouse and does nothing with it; the screen behind it gets nothing.
TEST_F(QtFixture, ADisabledControlSwallowsTheMouse) {
    ASSERT_TRUE(test::waitExposed(win()));
    probe.loadedControl("Press").setEnabled(false);
    probe.loadedControl("In2").setEnabled(false);
    moveTo("Press");
    QTest::mouseClick(w("Press"), Qt::LeftButton);
    EXPECT_EQ(probe.presses, 0);
    QTest::mouseClick(w("In2"), Qt::LeftButton);
    EXPECT_FALSE(probe.peek("In2")->Selected());
    EXPECT_FALSE(qobject_cast<QRadioButton*>(w("In2"))->isChecked()) << "the button shows the model's selection";
    // Covers the move and both clicks above: none of them reached the screen behind the disabled
    // controls.
    EXPECT_EQ(probe.screenMoves, 0);
    // The counterpart on bare screen, showing that moves do arrive and that the zero above is not
    // just missing input.
    QTest::mouseMove(win(), QPoint(295, 195));
    EXPECT_EQ(probe.screenMoves, 1);
    probe.loadedControl("Press").setEnabled(true);
    QTest::mouseClick(w("Press"), Qt::LeftButton);
    EXPECT_EQ(probe.presses, 1);
}

// The design allows four characters and locks the box. Locking stops the keyboard but not
// assignment from code, and the limit holds for the assignment: "123456789" becomes "1234" in both
// the widget and the model.
TEST_F(QtFixture, MaxLengthAlsoCutsAssignedTextAndLockedBoxesAreReadOnly) {
    probe.loadedControl("Text1").setText("123456789");
    auto* e = qobject_cast<QLineEdit*>(w("Text1"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->text(), QStringLiteral("1234"));
    EXPECT_EQ(probe.peek("Text1")->Text(), "1234");
    // This is what shows the lock. The box already holds its four characters, so the limit alone
    // would turn away the typed x.
    EXPECT_TRUE(e->isReadOnly());
    QTest::keyClicks(e, "x");
    EXPECT_EQ(probe.peek("Text1")->Text(), "1234");
}

// The count runs on through the three keys, so each must click exactly once. Return is the main
// key and Enter the one on the keypad.
TEST_F(QtFixture, TheFocusedButtonIsPressedBySpaceAndByEnter) {
    EXPECT_EQ(win()->focusWidget(), w("Press")) << "first in tab order";
    QTest::keyClick(w("Press"), Qt::Key_Space);
    EXPECT_EQ(probe.presses, 1);
    QTest::keyClick(w("Press"), Qt::Key_Return);
    EXPECT_EQ(probe.presses, 2);
    QTest::keyClick(w("Press"), Qt::Key_Enter);
    EXPECT_EQ(probe.presses, 3);
}

// X11 repeats a held Space as release and press pairs, marked as repeats:
// only the real release clicks, and the button looks pressed until then.
TEST_F(QtFixture, SpaceHeldOnAButtonClicksOnlyWhenLetGo) {
    auto* press = qobject_cast<QPushButton*>(w("Press"));
    ASSERT_TRUE(press);
    ASSERT_EQ(win()->focusWidget(), press);
    QTest::keyPress(press, Qt::Key_Space);
    EXPECT_TRUE(press->isDown()) << "pressed look on key down";
    for (int i = 0; i < 5; ++i) {
        // The last argument marks the event as an auto-repeat. Both kinds are marked, and the
        // release comes first as it does under X11; a button that took these releases for real
        // would click five times in this loop.
        QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(press, &repeatUp);
        QApplication::sendEvent(press, &repeatDown);
    }
    EXPECT_EQ(probe.presses, 0) << "held for five repeats: no click yet";
    EXPECT_TRUE(press->isDown());
    QTest::keyRelease(press, Qt::Key_Space);
    EXPECT_EQ(probe.presses, 1) << "let go: one click";
    EXPECT_FALSE(press->isDown());
}

// Qt moves the focus off a disabled widget along its own chain; the layer's
// chain decides where it goes, and the keyboard follows it there.
TEST_F(QtFixture, TheFocusLeavesADisabledControlForTheNextInTheTabChain) {
    ASSERT_EQ(win()->focusWidget(), w("Press"));
    probe.loadedControl("Press").setEnabled(false);
    // The tab order is Press, Cover, Text1. Each control that becomes disabled or hidden hands the
    // focus to the next one that can take it, and model and widget are compared after each step.
    EXPECT_EQ(probe.focused(), probe.peek("Cover"));
    EXPECT_EQ(win()->focusWidget(), w("Cover")) << "Qt's focus is where the layer put it";
    probe.loadedControl("Cover").setVisible(false);
    EXPECT_EQ(probe.focused(), probe.peek("Text1"));
    EXPECT_EQ(win()->focusWidget(), w("Text1"));
    probe.loadedControl("Press").setEnabled(true);
    // Text1 is last in the chain, so Tab wraps round to Press, which can take the focus again. The
    // Return key that follows proves the keyboard went there too.
    QTest::keyClick(w("Text1"), Qt::Key_Tab);
    EXPECT_EQ(win()->focusWidget(), w("Press"));
    QTest::keyClick(w("Press"), Qt::Key_Return);
    EXPECT_EQ(probe.presses, 1);
}

// Qt's buttons move the focus to their neighbours on the arrow keys; the
// layer's rule leaves it, so Qt's focus and the layer's never part.
TEST_F(QtFixture, ArrowKeysOnAPushButtonLeaveTheFocusWhereTheLayerHasIt) {
    ASSERT_EQ(win()->focusWidget(), w("Press"));
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left}) {
        // Sent to whatever has the focus now, as real keys are, so a focus that had strayed would
        // show in the next round as well.
        QTest::keyClick(win()->focusWidget(), k);
        EXPECT_EQ(win()->focusWidget(), w("Press")) << "key " << k;
        EXPECT_EQ(probe.focused(), probe.peek("Press"));
    }
    QTest::keyClick(win()->focusWidget(), Qt::Key_Space);
    EXPECT_EQ(probe.presses, 1);
}

TEST_F(QtFixture, ImagesTakeClicks) {
    QTest::mouseClick(w("Logo"), Qt::LeftButton);
    EXPECT_EQ(probe.logoClicks, 1);
}

// Qt turns a second press soon after the first, at the same place, into a
// double-click event: it is a press all the same, and with its release a
// click. (The about box's logo lost every quick second click this way.)
TEST_F(QtFixture, EveryPressAndReleaseIsAClickAlsoWithinTheDoubleClickTime) {
    // One simulated double click has to count as two clicks, on the image as well as on the push
    // button.
    QTest::mouseDClick(w("Logo"), Qt::LeftButton);
    EXPECT_EQ(probe.logoClicks, 2);
    QTest::mouseDClick(w("Press"), Qt::LeftButton);
    EXPECT_EQ(probe.presses, 2);
}

// The Qt bar holds whole numbers while the model holds a float, so the value read back has to come
// from the model and not from the widget.
TEST_F(QtFixture, ProgressShowsTheValueAndReadsBackExactly) {
    probe.loadedControl("Bar").setValue(37.0f);
    EXPECT_EQ(qobject_cast<QProgressBar*>(w("Bar"))->value(), 37);
    EXPECT_EQ(probe.peek("Bar")->Value(), 37.0f);
}

TEST_F(QtFixture, ATimerWaitingInABoxTicksAgainAndBoxesStack) {
    // From here each tick opens a box and waits in it. The timer runs on at 20 ms, and its next
    // ticks arrive inside the box's loop and stack further boxes.
    probe.boxes = true;
    probe.loadedControl("Timer1").setEnabled(true);
    std::size_t seen = 0;
    const test::Steps script = {
        [&] { return host.openBoxes().size() >= 3; },
        [&] {
            seen = host.openBoxes().size();
            EXPECT_EQ(probe.resumed, 0) << "no handler resumed while its box is open";
            // The front of the list is the oldest box, the one of the first tick.
            EXPECT_EQ(host.openBoxes().front()->text(), QStringLiteral("tick 1"));
            // Closing the top box resumes only the newest handler. It shows the other screen and
            // unloads this one, which closes the boxes below and lets their handlers resume in
            // turn.
            return test::clickOkOnTopBox(host);
        },
        [&] { return host.openBoxes().empty(); },
    };
    const bool ok = test::runScript(host, script);
    EXPECT_TRUE(ok);
    EXPECT_GE(seen, 3u);
    // The handler of the top box left; the boxes below closed with the screen.
    EXPECT_FALSE(probe.loaded());
    EXPECT_TRUE(other.shown());
    // With three stacked ticks Show is called three times, but only the first call loads the
    // screen.
    EXPECT_EQ(other.loads, 1);
    // Each tick that entered has also come back from its box, so no handler is left waiting.
    EXPECT_EQ(probe.resumed, probe.ticks);
    // On the virtual clock from here, five intervals on: a timer still armed
    // would tick through the same path.
    const int ticks = probe.ticks;
    host.useVirtualClock();
    test::advanceClosingBoxes(host, std::chrono::milliseconds(5 * 20));
    EXPECT_EQ(probe.ticks, ticks) << "no tick of an unloaded screen";
}

// The box's parts lie where the layer's rule puts them: icon at the top
// left, the text beside it in the layer's lines, OK centred below.
TEST_F(QtFixture, AMessageBoxIsLaidOutByTheLayersRule) {
    probe.boxOnPress = true;
    // Filled while the box is open and compared after the script, when the box may no longer
    // exist.
    struct Seen {
        QRect window, icon, text, ok;
        rt::BoxLayout layout;
        int lines = 0;
    } seen;
    const test::Steps script = {
        [&] {
            // The handler's MsgBox waits inside this key press, so the next step sees the box from
            // within its loop.
            QTest::keyClick(w("Press"), Qt::Key_Return);
            return true;
        },
        [&] {
            const auto boxes = host.openBoxes();
            if (boxes.empty()) return false;
            // The host lists its boxes as plain QMessageBox pointers; the layout it computed can
            // be read only through the derived type.
            auto* box = dynamic_cast<qt::LaidOutBox*>(boxes.back());
            EXPECT_TRUE(box);
            if (!box) return false;
            seen.layout = box->boxLayout();
            seen.window = box->geometry();
            // Qt's own object name for the icon label. If it is not found, the empty rectangle
            // fails the comparison below and nothing is dereferenced.
            const auto* icon = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
            seen.icon = icon ? icon->geometry() : QRect();
            const QAbstractButton* b = box->button(QMessageBox::Ok);
            // The button's own position counts from its parent, which need not be the box, so it
            // is mapped into the box's coordinates, the ones the layout uses.
            seen.ok = b ? QRect(b->mapTo(box, QPoint(0, 0)), b->size()) : QRect();
            return test::clickOkOnTopBox(host);
        },
        [&] { return host.openBoxes().empty(); },
    };
    const bool ok = test::runScript(host, script);
    ASSERT_TRUE(ok);
    const rt::BoxLayout& l = seen.layout;
    const auto rect = [](const rt::PixelRect& r) { return QRect(r.x, r.y, r.width, r.height); };
    EXPECT_EQ(seen.window.size(), QSize(l.width, l.height));
    EXPECT_EQ(seen.icon, rect(l.icon));
    EXPECT_EQ(seen.ok, rect(l.button));
    EXPECT_EQ(l.icon, (rt::PixelRect{12, 12, 32, 32})) << "information: an icon";
    EXPECT_EQ(l.lines.size(), 1u);
}

TEST_F(QtFixture, UnloadHidesAtOnceAndDestroysTheWindowLater) {
    // A QPointer turns null when its widget is destroyed, which lets the test tell a window that
    // is hidden from one that is gone.
    QPointer<QWidget> window = win();
    // Shown first so that the probe is not the last screen when it unloads.
    other.Show();
    probe.Unload();
    // The host forgets the window at once, although the widget itself lives on until the deferred
    // deletion is sent.
    EXPECT_EQ(host.window(probe), nullptr);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "gone once no handler runs";
    probe.Show();
    EXPECT_NE(host.window(probe), nullptr) << "created anew";
    // The fresh window starts with the selection the design gives.
    EXPECT_TRUE(probe.peek("Out1")->Selected());
}

TEST_F(QtFixture, ClosingAMessageBoxDoesNotEndTheProgram) {
    probe.boxes = true;
    // Without a screen to leave for, the tick's handler just returns after its box, so the probe
    // must still be loaded at the end.
    probe.leaveTo = nullptr;
    probe.loadedControl("Timer1").setEnabled(true);
    const test::Steps script = {
        [&] {
            if (host.openBoxes().empty()) return false;
            // Stops further boxes. Those already stacked are closed by the next step, which clicks
            // one and returns false until none is open.
            probe.loadedControl("Timer1").setEnabled(false);
            return true;
        },
        [&] {
            if (host.openBoxes().empty()) return true;
            test::clickOkOnTopBox(host);
            return false;
        },
    };
    const bool ok = test::runScript(host, script);
    EXPECT_TRUE(ok);
    // Whatever the closed box set off has run.
    EXPECT_TRUE(test::settle());
    EXPECT_TRUE(probe.loaded());
    EXPECT_FALSE(ended);
}

// The other screen was never shown, so closing this window takes away the last screen and the quit
// handler sets the flag.
TEST_F(QtFixture, AWindowManagerCloseUnloadsTheScreenAndTheLastOneEndsTheProgram) {
    win()->close();
    EXPECT_FALSE(probe.loaded());
    EXPECT_TRUE(ended);
}

TEST_F(QtFixture, EveryControlIsVisibleToAccessibility) {
    struct Case {
        const char* control;
        QAccessible::Role role;
        QString name;
    };
    // The design gives this label no caption; it needs one here to have a name to report.
    probe.loadedControl("Under").setCaption("метка");
    for (const Case& c : {Case{"Press", QAccessible::Button, "Press"}, Case{"Under", QAccessible::StaticText, "метка"},
                          Case{"Out1", QAccessible::RadioButton, "out one"},
                          Case{"Outer", QAccessible::Grouping, "Outer"}, Case{"Logo", QAccessible::Graphic, "Logo"},
                          // The layer's name for a bar: the label that says what it
                          // holds, here none, so the screen's caption (access.h).
                          Case{"Bar", QAccessible::ProgressBar, "Probe"}}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w(c.control));
        ASSERT_TRUE(a) << c.control;
        EXPECT_EQ(a->role(), c.role) << c.control;
        EXPECT_EQ(a->text(QAccessible::Name), c.name) << c.control;
        // The accessible rectangle is in screen coordinates, so only its size can be compared with
        // the widget's.
        EXPECT_EQ(a->rect().size(), w(c.control)->size()) << c.control;
    }
    QAccessibleInterface* out1 = QAccessible::queryAccessibleInterface(w("Out1"));
    EXPECT_TRUE(out1->state().checked);
    probe.loadedControl("Press").setEnabled(false);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(w("Press"))->state().disabled);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(win())->text(QAccessible::Name), QStringLiteral("Probe"));
}

TEST_F(QtFixture, AScreenUnloadedWhileItsClickHandlerWaitsInABoxIsSafelyDestroyed) {
    // The clicked button's own event handling is still on the stack while the
    // timer unloads the screen behind the box.
    QPointer<QWidget> window = win();
    // Also a QPointer: it watches whether the button outlives its own click handler.
    QPointer<QWidget> button = w("Press");
    probe.boxOnPress = true;
    bool hiddenAtUnload = false, aliveAtUnload = false, aliveOnResume = false;
    // Called by the tick right after Unload, when the window must be hidden but the button must
    // still exist.
    probe.afterUnload = [&] {
        hiddenAtUnload = window && !window->isVisible();
        aliveAtUnload = !button.isNull();
    };
    // Called at the end of the click handler, after its box has closed. The button's event code is
    // still below it on the stack, so deleting the button by now would leave that code on a dead
    // object.
    probe.onPressResumed = [&] { aliveOnResume = !button.isNull(); };
    const test::Steps script = {
        [&] {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        },
        [&] {
            // Runs inside the box's loop.
            if (host.openBoxes().empty()) return false;
            // Set only now, with the box open, so the unload falls inside the click handler's
            // wait. The tick takes the unloading path and opens no box of its own.
            probe.unloadOnTick = true;
            probe.loadedControl("Timer1").setEnabled(true);
            return true;
        },
        [&] { return probe.pressesResumed == 1; },
    };
    const bool ok = test::runScript(host, script);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(hiddenAtUnload) << "hidden at once";
    EXPECT_TRUE(aliveAtUnload);
    EXPECT_TRUE(aliveOnResume) << "not destroyed while its click handler runs";
    EXPECT_FALSE(probe.loaded());
    EXPECT_TRUE(host.openBoxes().empty()) << "the box closed with its screen";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "gone once no handler runs";
    EXPECT_TRUE(other.shown());
}

TEST_F(QtFixture, BeepsRequestedInARowSoundOneAfterTheOther) {
    std::vector<qint64> rings;
    QElapsedTimer clock;
    clock.start();
    // Replaces the bell with a time stamp in milliseconds. It writes to locals of this test, which
    // is why all four rings are awaited below.
    host.setBell([&] { rings.push_back(clock.elapsed()); });
    probe.beepsOnPress = 4;
    QTest::mouseClick(w("Press"), Qt::LeftButton);
    EXPECT_EQ(host.beepsRequested(), 4);
    // All four requests are accepted during the click, but only one has rung when it returns; the
    // rest need the event loop.
    EXPECT_EQ(rings.size(), 1u) << "the first at once";
    ASSERT_TRUE(test::waitFor([&] { return rings.size() == 4; }));
    // Strictly greater: two beeps within the same millisecond would have equal stamps and fail.
    for (std::size_t i = 1; i < rings.size(); ++i) EXPECT_GT(rings[i], rings[i - 1]) << "separate beeps";
}
