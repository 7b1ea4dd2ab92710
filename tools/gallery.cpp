#include "tools/gallery.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QTimer>
#include <QWidget>

#include "app/program.h"
#include "runtime/qt/qt_host.h"
#include "runtime/qt/widgets.h"
#include "tools/gallery_plan.h"

namespace gallery {

namespace {

using namespace std::chrono_literals;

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

void useGalleryScreen() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen") return;
    // Kept until the end: the platform reads it when the application starts.
    static QTemporaryFile config;
    if (!config.open()) return;
    // In device pixels: at two a pixel, twice the screen's size, so that it
    // is the same screen for the program (as the page's at that scale).
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    const double scale = factor.isEmpty() ? 1.0 : factor.toDouble();
    config.write(QStringLiteral(R"({"screens": [{"name": "gallery", "x": 0, "y": 0, "width": %1, "height": %2,
                                  "logicalDpi": 96}]})")
                     .arg(int(kScreenWidth * scale))
                     .arg(int(kScreenHeight * scale))
                     .toUtf8());
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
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
