// Helpers for tests of the Qt host: the program in real (offscreen) Qt
// windows, and scripts that act from inside nested message-box loops.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/program.h"
#include "runtime/qt/qt_host.h"
#include "runtime/qt/widgets.h"

namespace test {

// One generous limit for a whole test, which all its waits share: on a
// loaded machine every step is slower, not one of them, and each wait ends
// as soon as what it waits for (a window exposed or active, a box open, a
// tick) has come. ctest's own time-out lies beyond it.
inline constexpr std::chrono::seconds kTestLimit{120};
inline std::chrono::steady_clock::time_point& testEnd() {
    static std::chrono::steady_clock::time_point end = std::chrono::steady_clock::now() + kTestLimit;
    return end;
}
// Starts the running test's limit (the runner's listener, at each test).
inline void startTestLimit() { testEnd() = std::chrono::steady_clock::now() + kTestLimit; }
// What is left of it, in ms.
inline int leftMs() {
    const auto rest =
        std::chrono::duration_cast<std::chrono::milliseconds>(testEnd() - std::chrono::steady_clock::now());
    return int(std::max<std::chrono::milliseconds::rep>(rest.count(), 0));
}

// Waits, within the test's limit, for a condition, a window exposed, a
// window active.
template <class F>
bool waitFor(F cond) {
    return QTest::qWaitFor(cond, leftMs());
}
inline bool waitExposed(QWidget* w) { return w && QTest::qWaitForWindowExposed(w, leftMs()); }
inline bool waitActive(QWidget* w) { return w && QTest::qWaitForWindowActive(w, leftMs()); }

// A message box runs a nested event loop, so a test that waits at its own
// level sees nothing until every box is closed. A script instead polls from
// whatever loop is running: each step is retried until it returns true.
// On time-out (by default what is left of the test's limit) every open box
// is closed so that the loops unwind.
using Steps = std::vector<std::function<bool()>>;
inline bool runScript(rt::qt::QtHost& host, Steps steps, int timeoutMs = -1) {
    if (timeoutMs < 0) timeoutMs = leftMs();
    std::size_t next = 0;
    bool timedOut = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    // Single-shot and re-armed first: a step that opens a box blocks this
    // callback in a nested loop, where the poll must go on.
    poll.setSingleShot(true);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        poll.start(5);
        while (next < steps.size()) {
            const std::size_t k = next;
            next = k + 1;  // taken, so that nested polls go on with the next step
            const bool done = steps[k]();
            if (!done) {
                if (next == k + 1) next = k;  // nothing ran after it: retry later
                break;
            }
        }
        if (next < steps.size() && clock.elapsed() > timeoutMs) {
            timedOut = true;
            next = steps.size();
            for (QMessageBox* b : host.openBoxes()) b->done(QMessageBox::Ok);
        }
    });
    poll.start(5);
    const bool finished = QTest::qWaitFor([&] { return next == steps.size(); }, timeoutMs + 5000);
    poll.stop();
    return finished && !timedOut;
}

// Lets the loop deliver what is pending, and whatever that posts in turn,
// until a turn finds nothing to do; false if that takes the test's limit.
inline bool settle() {
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    while (leftMs() > 0)
        if (!loop->processEvents(QEventLoop::AllEvents)) return true;
    return false;
}

// Moves the host's virtual clock on by `by`. A box that a tick opens
// meanwhile is closed from inside its own loop, so that the move returns;
// what came is for the caller to count.
inline void advanceClosingBoxes(rt::qt::QtHost& host, std::chrono::nanoseconds by) {
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QMessageBox* b : host.openBoxes()) b->done(QMessageBox::Ok);
    });
    closer.start(0);
    host.advanceVirtualClock(by);
}

// Clicks OK on the top box, as a user would: at its place in the box's
// window, in the window's own pixels (a box that opened a moment ago may not
// yet be where the platform puts it on the screen).
inline bool clickOkOnTopBox(rt::qt::QtHost& host) {
    auto boxes = host.openBoxes();
    if (boxes.empty()) return false;
    QMessageBox* box = boxes.back();
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    if (!ok) return false;
    QWindow* window = box->windowHandle();
    if (!window) {
        QTest::mouseClick(ok, Qt::LeftButton);
        return true;
    }
    QTest::mouseClick(window, Qt::LeftButton, {}, ok->mapTo(box, ok->rect().center()));
    return true;
}

// The program in offscreen Qt windows; the end of the program is recorded
// instead of leaving the test's event loop.
struct QtApp {
    rt::qt::QtHost host;
    app::Program program{host};
    bool ended = false;

    explicit QtApp(bool start = true) {
        host.setQuitHandler([this] { ended = true; });
        if (start) program.start();
    }
    ~QtApp() {
        for (QMessageBox* b : host.openBoxes()) b->done(QMessageBox::Ok);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    rt::Form& operator[](std::string_view name) { return program.screen(name); }
    QWidget* widget(std::string_view form, std::string_view control, int index = -1) {
        rt::Control* c = program.screen(form).peek(control, index);
        return c ? host.widget(*c) : nullptr;
    }
    rt::qt::FormWindow* window(std::string_view form) { return host.window(program.screen(form)); }
};

// Centre of a widget in its window's coordinates.
inline QPoint centreInWindow(QWidget* w) { return w->mapTo(w->window(), w->rect().center()); }

}  // namespace test
