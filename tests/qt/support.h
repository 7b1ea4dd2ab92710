// Helpers for tests of the Qt host: the program in real (offscreen) Qt
// windows, and scripts that act from inside nested message-box loops.
#pragma once

#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "app/program.h"
#include "runtime/qt/qt_host.h"
#include "runtime/qt/widgets.h"

namespace test {

// A message box runs a nested event loop, so a test that waits at its own
// level sees nothing until every box is closed. A script instead polls from
// whatever loop is running: each step is retried until it returns true.
// On time-out every open box is closed so that the loops unwind.
inline bool runScript(rt::qt::QtHost& host, std::vector<std::function<bool()>> steps, int timeoutMs = 10000) {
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

// Clicks OK on the top box, as a user would.
inline bool clickOkOnTopBox(rt::qt::QtHost& host) {
    auto boxes = host.openBoxes();
    if (boxes.empty()) return false;
    QAbstractButton* ok = boxes.back()->button(QMessageBox::Ok);
    if (!ok) return false;
    QTest::mouseClick(ok, Qt::LeftButton);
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
