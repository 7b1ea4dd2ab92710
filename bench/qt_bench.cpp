// The real Qt host and the real screens in one process, for what is best
// seen from inside: how long a screen's run of ticks really takes, and the
// credits at rest for an idle-CPU reading from outside.
//   bench_qt run format|drvspase|titri|save2
//       runs the screen's ticks to their end once and prints
//       "measured <ms> nominal <ms> ticks <n>"
//   bench_qt rest titri
//       shows the credits, prints "ready" once they are at rest, and runs
//       until it is ended
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <QApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>

#include "app/program.h"
#include "runtime/qt/qt_host.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Runs the event loop, sleeping until each next event, until `done`.
bool runUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto t0 = Clock::now();
    while (!done()) {
        if (msSince(t0) > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The offscreen platform says so each time a window asks for what only a
// window manager does; nothing to report.
QtMessageHandler defaultHandler = nullptr;
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (defaultHandler) defaultHandler(type, context, message);
}

struct Run {
    const char* screen;
    const char* bar;  // the control whose value marks the last tick
    float last;       // its value then
    int ticks;
    int intervalMs;
};

// The formatting run's bar reaches 100 at tick 100, the wait screen's at 230,
// the compression's stops at 37 and opens its fatal box; the credits' last
// line comes to rest at 2690 twips at tick 239.
const Run kRuns[] = {
    {"format", "pbr", 100, 100, 300},
    {"save2", "Pbr1", 230, 230, 200},
    {"drvspase", "PrB", 37, 37, 340},
    {"titri", "Label4", 2690, 239, 5},
};

int runTicks(app::Program& program, rt::qt::QtHost& host, const Run& run) {
    // Another screen stays loaded throughout, so that unloading the one
    // measured does not end the program.
    program.screen("Form3").ensureLoaded();
    rt::Form& form = program.screen(run.screen);
    const bool credits = std::strcmp(run.screen, "titri") == 0;
    const bool started = std::strcmp(run.screen, "drvspase") != 0;  // the others start at Load
    rt::Control* marker = form.peek(run.bar);
    if (!marker) return 2;
    const auto reached = [&] {
        if (!form.loaded()) return false;
        return credits ? marker->Top() == run.last : marker->Value() == run.last;
    };

    // Once through for the first window's fonts, styles and pictures, so
    // that the measured start is that of the timer.
    form.Show();
    QCoreApplication::processEvents();
    form.Unload();
    QCoreApplication::processEvents();

    Clock::time_point t0, t1;
    bool done = false;
    if (started) {
        t0 = Clock::now();
        form.Show();  // its Load starts the timer
        done = runUntil(reached, run.ticks * run.intervalMs * 3 + 5000);
        t1 = Clock::now();
    } else {
        form.Show();
        runUntil([] { return false; }, 200);
        // The last tick opens a box, whose loop runs inside the tick: the
        // bar's own signal says when that tick came. The box is then closed.
        auto* bar = qobject_cast<QProgressBar*>(host.widget(*marker));
        if (!bar) return 2;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            const auto boxes = host.openBoxes();
            if (!boxes.empty() && boxes.back()->isVisible()) boxes.back()->done(QMessageBox::Ok);
        });
        QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
            if (v != int(run.last) || done) return;
            t1 = Clock::now();
            done = true;
            closer.start(5);
        });
        t0 = Clock::now();
        // "Запустить", clicked at its centre.
        const rt::Control& start = *form.peek("Command1");
        const float x = start.Left() + start.Width() / 2, y = start.Top() + start.Height() / 2;
        form.runtime().pointerPressed(form, x, y);
        form.runtime().pointerReleased(form, x, y);
        runUntil([&] { return done && !form.loaded(); }, run.ticks * run.intervalMs * 3 + 5000);
    }
    if (!done) {
        std::fprintf(stderr, "%s: the last tick did not come\n", run.screen);
        return 1;
    }
    std::printf("measured %.3f nominal %d ticks %d\n", std::chrono::duration<double, std::milli>(t1 - t0).count(),
                run.ticks * run.intervalMs, run.ticks);
    return 0;
}

int rest(app::Program& program) {
    rt::Form& credits = program.screen("titri");
    rt::Control* last = credits.peek("Label4");
    credits.Show();
    if (!runUntil([&] { return last->Top() == 2690; }, 30000)) return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_qt run format|save2|drvspase|titri | bench_qt rest titri\n");
        return 2;
    }
    const std::string mode = argv[1], screen = argv[2];
    if (mode == "run" && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietOffscreen);
    QApplication app(argc, argv);
    rt::qt::QtHost host;
    host.setQuitHandler([] {});
    app::Program program(host);

    int rc = 2;
    if (mode == "rest" && screen == "titri") {
        rc = rest(program);
    } else if (mode == "run") {
        for (const Run& run : kRuns)
            if (screen == run.screen) rc = runTicks(program, host, run);
    }
    std::fflush(stdout);
    // Leave at once: the screens stay loaded, and tearing them down is not
    // what is measured.
    std::_Exit(rc);
}
