// The shared scenarios in Qt windows (offscreen), with real Qt input, on the
// host's virtual clock: each must give the transcript of its file, which the
// simulated host gave.
//
// The steps run as a script from Qt's loop (support.h), so that they go on
// inside the nested loop of a box that a step opened. A step that needs
// something first waits for it, within the test's one limit: a key for a
// window that has the keyboard (Qt learns of a window's activation a while
// after it shows), a dismiss for a box. A wait moves the virtual clock on
// from a call of its own in the loop, as a platform timer would fire, one
// millisecond at a time: a tick that opens a box waits in it, and the wait
// goes on moving the clock from inside that box's loop. After each step that
// acts, the script lets the loop it ran in go on before the view is read, so
// that a box closed by the step has unwound and its handler has run on.
// ZORNEX_SCENARIO_TRACE=1 prints each step and its lines as they come.
//
// The Qt timers themselves, on real time, are the business of the tests
// that run them (the compression's stacked boxes, the credits roll, the
// host's timer tests).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QWindow>

#include "tests/qt/support.h"
#include "tests/scenarios/embedded.h"

namespace {

using scenario::Step;
using scenario::Verb;

class QtPort {
public:
    test::QtApp app{false};

    scenario::View look() {
        scenario::View v;
        for (const rt::Form* f : app.program.runtime().forms()) {
            QWidget* w = app.host.window(*f);
            if (w && w->isVisible()) v.screens.push_back({f->name(), w->windowTitle().toStdString()});
        }
        for (QMessageBox* b : app.host.openBoxes())
            if (b->isVisible())
                v.boxes.push_back({styleOf(*b), b->windowTitle().toStdString(), b->text().toStdString()});
        v.beeps = app.host.beepsRequested();
        v.ended = app.ended;
        v.sort();
        return v;
    }

    QtPort() { app.host.useVirtualClock(); }

    // Runs a step; false while it waits. `read` receives what a Read saw.
    bool act(const Step& s, std::string& read) {
        waiting_ = s.source;
        // Waits count from where the clock stood when the last step that
        // acts began: one that opens a box returns only once it has closed.
        if (s.verb != Verb::Wait && s.verb != Verb::Read) anchor_ = now_;
        switch (s.verb) {
        case Verb::Start: app.program.start(); return true;
        case Verb::Click:
        case Verb::Move: {
            // Once Qt has the window exposed, the platform's word on where
            // it is has come too; the point is given in the window's own
            // pixels, with no round trip through the screen's.
            QWindow* win = shownWindow(s)->windowHandle();
            if (!win || !win->isExposed()) return false;
            QWidget* w = control(s);
            if (!w->isVisible()) throw std::runtime_error(s.source + ": the control is hidden");
            // Where the control is now: a move may send it elsewhere.
            const QPoint at = test::centreInWindow(w);
            QTest::mouseMove(win, at);
            if (s.verb == Verb::Click) {
                QTest::mousePress(win, Qt::LeftButton, {}, at);
                QTest::mouseRelease(win, Qt::LeftButton, {}, at);
            }
            return true;
        }
        case Verb::Key:
        case Verb::KeyDown:
        case Verb::KeyUp: {
            QWindow* target = keyboard();
            if (!target) return false;
            if (s.verb != Verb::KeyUp) key(target, s.key, true);
            if (s.verb != Verb::KeyDown) key(target, s.key, false);
            return true;
        }
        case Verb::Wait: return clockAt(anchor_ + std::chrono::milliseconds(s.since));
        case Verb::Dismiss:
            if (app.host.openBoxes().empty()) return false;
            if (QWindow* box = app.host.openBoxes().back()->windowHandle(); !box || !box->isExposed()) return false;
            if (!test::clickOkOnTopBox(app.host)) throw std::runtime_error(s.source + ": the box has no OK");
            return true;
        case Verb::Close: shownWindow(s)->close(); return true;
        case Verb::Read: read = textOf(control(s)); return true;
        }
        return true;
    }

    // The step that ran last, or still waits.
    const std::string& waiting() const { return waiting_; }

private:
    static int styleOf(const QMessageBox& b) {
        switch (b.icon()) {
        case QMessageBox::Critical: return 16;
        case QMessageBox::Question: return 32;
        case QMessageBox::Warning: return 48;
        case QMessageBox::Information: return 64;
        default: return 0;
        }
    }
    QWidget* shownWindow(const Step& s) {
        QWidget* w = app.window(s.screen);
        if (!w || !w->isVisible()) throw std::runtime_error(s.source + ": " + s.screen + " is not on show");
        return w;
    }
    QWidget* control(const Step& s) {
        std::string name;
        int index;
        scenario::splitKey(s.control, name, index);
        QWidget* w = app.widget(s.screen, name, index);
        if (!w) throw std::runtime_error(s.source + ": no such control");
        return w;
    }
    static std::string textOf(QWidget* w) {
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
        if (auto* e = qobject_cast<QTextEdit*>(w)) return e->toPlainText().toStdString();
        throw std::runtime_error("no text to read on " + w->objectName().toStdString());
    }
    // The window that has the keyboard, where the platform sends a key: the
    // box in front while one is open, else the screen that Qt reports
    // focused; nullptr until Qt has it so (a screen shown a moment ago, or
    // the screen behind a box that closed, is activated a little later).
    QWindow* keyboard() {
        QWindow* focus = QGuiApplication::focusWindow();
        if (!focus || !focus->isVisible()) return nullptr;
        const auto boxes = app.host.openBoxes();
        if (!boxes.empty()) return boxes.back()->windowHandle() == focus ? focus : nullptr;
        for (const rt::Form* f : app.program.runtime().forms()) {
            QWidget* w = app.host.window(*f);
            if (w && w->isVisible() && w->windowHandle() == focus) return focus;
        }
        return nullptr;
    }
    static void key(QWindow* target, const std::string& k, bool down) {
        Qt::Key q = Qt::Key_Space;
        Qt::KeyboardModifiers mods;
        if (k == "Enter") q = Qt::Key_Return;
        if (k == "Tab") q = Qt::Key_Tab;
        if (k == "BackTab") {
            q = Qt::Key_Backtab;
            mods = Qt::ShiftModifier;
        }
        if (k == "Up") q = Qt::Key_Up;
        if (k == "Down") q = Qt::Key_Down;
        if (k == "Left") q = Qt::Key_Left;
        if (k == "Right") q = Qt::Key_Right;
        if (down) {
            QTest::keyPress(target, q, mods);
        } else {
            QTest::keyRelease(target, q, mods);
        }
    }

    // Whether the virtual clock has reached `at`; if not, a call in the loop
    // moves it there.
    bool clockAt(std::chrono::milliseconds at) {
        if (now_ >= at) return true;
        target_ = std::max(target_, at);
        if (!driving_) {
            driving_ = true;
            QTimer::singleShot(0, &app.host, [this] { drive(); });
        }
        return false;
    }
    void drive() {
        // A tick that opens a box holds this call in the box's loop, where
        // the wait still runs and calls again.
        driving_ = false;
        while (now_ < target_) {
            now_ += std::chrono::milliseconds(1);
            app.host.advanceVirtualClock(std::chrono::milliseconds(1));
        }
    }

    std::chrono::milliseconds now_{0}, anchor_{0}, target_{0};
    bool driving_ = false;
    std::string waiting_;
};

class QtScenarios : public testing::TestWithParam<std::string> {};

TEST_P(QtScenarios, GiveTheTranscriptOfTheSimulatedHost) {
    const std::vector<scenario::Scenario> all = scenario::all();
    const scenario::Scenario* found = nullptr;
    for (const auto& s : all)
        if (s.name == GetParam()) found = &s;
    ASSERT_TRUE(found);
    const scenario::Scenario& s = *found;

    QtPort port;
    scenario::Transcript t;
    std::string failure;
    const bool trace = std::getenv("ZORNEX_SCENARIO_TRACE") != nullptr;
    std::vector<std::function<bool()>> script;
    for (const Step& st : s.steps) {
        auto read = std::make_shared<std::string>();
        script.push_back([&, read, st = &st] {
            try {
                if (!port.act(*st, *read)) return false;
            } catch (const std::exception& e) {
                if (failure.empty()) failure = e.what();
                return true;
            }
            return true;
        });
        // A turn of the loop, then the view.
        auto turned = std::make_shared<bool>(false);
        script.push_back([&, read, turned, st = &st] {
            if (st->verb != Verb::Read && !*turned) {
                *turned = true;
                return false;
            }
            const auto lines = t.after(*st, port.look(), *read);
            if (trace) {
                std::fprintf(stderr, "%s\n", st->source.c_str());
                for (const std::string& l : lines) std::fprintf(stderr, "  %s\n", l.c_str());
            }
            return true;
        });
    }
    // A box that a differing run left open would hold the script's loop.
    script.push_back([&] {
        for (QMessageBox* b : port.app.host.openBoxes()) b->done(QMessageBox::Ok);
        return true;
    });
    const bool finished = test::runScript(port.app.host, script);
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(finished) << "the script did not finish in the test's time, at " << port.waiting();
    EXPECT_EQ(scenario::compare(s, t.outcomes()), "") << scenario::write(s, t.outcomes());
}

INSTANTIATE_TEST_SUITE_P(Shared, QtScenarios, testing::ValuesIn(scenario::names()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
