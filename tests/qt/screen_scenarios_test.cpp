// The shared scenarios in Qt windows (offscreen), with real Qt input and
// real timers: each must give the transcript of its file, which the
// simulated host gave.
//
// The steps run as a script from Qt's loop (support.h), so that they go on
// inside the nested loop of a box that a step opened. After each step that
// acts, one more turn of the loop passes before the view is read, so that a
// handler resumed by a closed box has run on. ZORNEX_SCENARIO_TRACE=1 prints
// each step and its lines as they come.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <QAbstractButton>
#include <QElapsedTimer>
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
            if (b->isVisible()) v.boxes.push_back({styleOf(*b), b->windowTitle().toStdString(), b->text().toStdString()});
        v.beeps = app.host.beepsRequested();
        v.ended = app.ended;
        v.sort();
        return v;
    }

    // Runs a step; false while it waits. `read` receives what a Read saw.
    bool act(const Step& s, std::string& read) {
        switch (s.verb) {
        case Verb::Start:
            app.program.start();
            return true;
        case Verb::Click:
        case Verb::Move: {
            QWidget* win = shownWindow(s);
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
            key(s.key, true);
            key(s.key, false);
            return true;
        case Verb::KeyDown: key(s.key, true); return true;
        case Verb::KeyUp: key(s.key, false); return true;
        case Verb::Wait: return anchor_.elapsed() >= s.since;
        case Verb::Dismiss:
            if (!test::clickOkOnTopBox(app.host)) throw std::runtime_error(s.source + ": no box is open");
            return true;
        case Verb::Close: shownWindow(s)->close(); return true;
        case Verb::Read: read = textOf(control(s)); return true;
        }
        return true;
    }

    // Counts waits from here.
    void anchor() { anchor_.start(); }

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
    // The key goes where the platform sends it: to the window that has the
    // keyboard (the top box while one is open).
    void key(const std::string& k, bool down) {
        QWindow* target = nullptr;
        const auto boxes = app.host.openBoxes();
        if (!boxes.empty() && boxes.back()->windowHandle()) target = boxes.back()->windowHandle();
        if (!target) target = QGuiApplication::focusWindow();
        if (!target) throw std::runtime_error("no window has the keyboard");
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

    QElapsedTimer anchor_;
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
            if (st->verb != Verb::Wait && st->verb != Verb::Read) port.anchor();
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
    const auto last = s.steps.back().at;
    const bool finished = test::runScript(port.app.host, script, int(last) + 30000);
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(finished) << "the script did not finish in time";
    EXPECT_EQ(scenario::compare(s, t.outcomes()), "") << scenario::write(s, t.outcomes());
}

INSTANTIATE_TEST_SUITE_P(Shared, QtScenarios, testing::ValuesIn(scenario::names()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
