// Pictures of the program for its documentation: every screen as it opens,
// the credits roll once it has come to rest, the formatting run under way,
// and one message box of each style. Run headless:
//   QT_QPA_PLATFORM=offscreen zornex_screenshots docs/screens
#include <cstdio>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include "app/program.h"
#include "runtime/qt/qt_host.h"
#include "runtime/qt/widgets.h"

namespace {

// Runs the event loop, timers included, until `done` or the time-out.
bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

bool save(QWidget* w, const QString& path) {
    if (!w) return false;
    const bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(QDir::toNativeSeparators(path)));
    return ok;
}

struct BoxShot {
    int style;
    const char* title;
    const char* text;
};

// One box of each style, with texts the screens show.
const BoxShot kBoxes[] = {
    {16, "System error[214]", "Fatal error: connection faild crash on x100BC001:FA1"},
    {32, "!!!! WARNING 3!!!!", "ТЫ ЧТО НЕ ВРУБИЛСЯ, ОТМОРОЗОК?"},
    {48, "ПРЕДУПРЕЖДАЮ !!!",
     "При прекращении выполнения форматирования путем кликанья на кнопке ''ОТМЕНА'' ваш HDD будет "
     "окончательно испорчен. И у кого-то будут проблемы со сломаными пальцами."},
    {64, "Просьба:", "ДОСМОТРИТЕ ТИТРЫ ДО КОНЦА - это не долго"},
};

// The offscreen platform says so each time a window asks for what only a
// window manager does (raise, size hints); nothing to report.
QtMessageHandler defaultHandler = nullptr;

void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (defaultHandler) defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietOffscreen);
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screens");
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir));
        return 1;
    }
    const auto file = [&](const QString& name) { return QDir(dir).filePath(name + QStringLiteral(".png")); };

    rt::qt::QtHost host;
    host.setQuitHandler([] {});
    app::Program program(host);
    int failures = 0;

    // Each screen as it opens: shown and drawn before any of its timers
    // has ticked. They all stay loaded, so the program does not end here.
    for (rt::Form* form : program.runtime().forms()) {
        form->Show();
        QWidget* w = host.window(*form);
        // Active, as a window that has just opened, so that the control
        // holding the focus shows it.
        if (w) QApplication::setActiveWindow(w);
        if (!save(w, file(QString::fromStdString(form->name()).toLower()))) ++failures;
    }

    // The credits roll is empty as it opens; its last line comes to rest at
    // 2690 twips.
    rt::Form& titri = program.screen("titri");
    rt::Control* last = titri.peek("Label4");
    if (last && waitFor([&] { return last->Top() <= 2690; }, 30000)) {
        if (!save(host.window(titri), file(QStringLiteral("titri-end")))) ++failures;
    } else {
        std::fprintf(stderr, "the credits roll did not come to rest\n");
        ++failures;
    }

    // The formatting run a few seconds in, to show its bar.
    rt::Form& run = program.screen("format");
    rt::Control* bar = run.peek("pbr");
    if (bar && waitFor([&] { return bar->Value() >= 20; }, 30000)) {
        if (!save(host.window(run), file(QStringLiteral("format-run")))) ++failures;
    } else {
        std::fprintf(stderr, "the formatting run did not get going\n");
        ++failures;
    }

    // A box runs its own loop: it is grabbed and closed from a timer.
    rt::Form& owner = program.screen("Form2");
    for (const BoxShot& shot : kBoxes) {
        bool grabbed = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const auto boxes = host.openBoxes();
            if (boxes.empty() || !boxes.back()->isVisible()) return;
            grabbed = save(boxes.back(), file(QStringLiteral("msgbox-%1").arg(shot.style)));
            boxes.back()->done(QMessageBox::Ok);
        });
        poll.start(20);
        owner.MsgBox(shot.text, shot.style, shot.title);
        if (!grabbed) ++failures;
    }

    for (rt::Form* form : program.runtime().forms()) form->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return failures == 0 ? 0 : 1;
}
