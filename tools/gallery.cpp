#include "tools/gallery.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "app/program.h"
#include "runtime/qt/qt_host.h"
#include "runtime/qt/widgets.h"

namespace gallery {

namespace {

using namespace std::chrono_literals;

// The screens whose timers run from their Load, a while after they opened:
// the credits at rest, the backup's wait and the formatting run under way.
// Each between two ticks, so that no host's rounding of a deadline decides
// which side of a tick the picture falls on (the page's take the same).
struct Later {
    const char* name;
    const char* screen;
    std::chrono::milliseconds after;
};
const Later kLater[] = {
    {"titri-end", "titri", 1500ms},    // the last line is in place after 239 ticks of 5 ms
    {"save2-run", "save2", 3100ms},    // 15 ticks of 200 ms
    {"format-run", "format", 6150ms},  // 20 ticks of 300 ms: the bar at 20
};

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

const char* const kScreens[] = {"Form4",    "Form1", "Form2", "Form5",    "Form3", "format", "titri",
                                "Formlast", "save",  "save2", "drvspase", "calc",  "scand"};

QImage grab(QWidget* w) {
    // Whatever a change posted (layouts, updates) is done before the picture.
    QCoreApplication::sendPostedEvents();
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

const std::vector<QString>& names() {
    static const std::vector<QString> all = [] {
        std::vector<QString> n;
        for (const char* s : kScreens) n.push_back(QString::fromLatin1(s).toLower());
        for (const Later& l : kLater) n.push_back(QString::fromLatin1(l.name));
        for (const BoxShot& b : kBoxes) n.push_back(QStringLiteral("msgbox-%1").arg(b.style));
        return n;
    }();
    return all;
}

std::vector<Picture> load(const QString& dir) {
    std::vector<Picture> out;
    for (const QString& name : names()) {
        const QString path = dir + QStringLiteral("/") + name + QStringLiteral(".bmp");
        const QImage image(path);
        if (image.isNull()) {
            std::fprintf(stderr, "no picture %s\n", qPrintable(path));
            continue;
        }
        out.push_back({name, image.convertToFormat(QImage::Format_RGB32)});
    }
    return out;
}

QString fileName(const QString& name, double scale) {
    if (scale == 1.0) return name + QStringLiteral(".png");
    return name + QStringLiteral("@%1x.png").arg(scale);
}

std::vector<Picture> draw() {
    std::vector<Picture> out;
    rt::qt::QtHost host;
    host.setQuitHandler([] {});
    // Time stands still until the pictures move it on: every screen opens at
    // zero, and no tick comes from the wall clock.
    host.useVirtualClock();
    app::Program program(host);

    // Each screen as it opens, before any of its timers has ticked. They all
    // stay loaded, so the program does not end here.
    for (const char* name : kScreens) {
        rt::Form& form = program.screen(name);
        form.Show();
        QWidget* w = host.window(form);
        if (!w) {
            std::fprintf(stderr, "%s has no window\n", name);
            continue;
        }
        // Active, as a window that has just opened, so that the control
        // holding the focus shows it.
        QApplication::setActiveWindow(w);
        out.push_back({QString::fromLatin1(name).toLower(), grab(w)});
    }

    // A while in, on the virtual clock, earliest first: all opened at zero.
    std::chrono::nanoseconds at{};
    for (const Later& l : kLater) {
        host.advanceVirtualClock(l.after - at);
        at = l.after;
        if (QWidget* w = host.window(program.screen(l.screen))) out.push_back({QString::fromLatin1(l.name), grab(w)});
    }
    rt::Control* last = program.screen("titri").peek("Label4");
    if (!last || last->Top() > 2690) std::fprintf(stderr, "the credits roll has not come to rest\n");

    // A box runs its own loop: it is drawn and closed from a timer (real
    // time, but only for when; nothing ticks on the virtual clock meanwhile).
    rt::Form& owner = program.screen("Form2");
    for (const BoxShot& shot : kBoxes) {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const auto boxes = host.openBoxes();
            if (boxes.empty() || !boxes.back()->isVisible()) return;
            out.push_back({QStringLiteral("msgbox-%1").arg(shot.style), grab(boxes.back())});
            boxes.back()->done(QMessageBox::Ok);
        });
        poll.start(20);
        owner.MsgBox(shot.text, shot.style, shot.title);
    }

    for (const char* name : kScreens) program.screen(name).Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return out;
}

}  // namespace gallery
