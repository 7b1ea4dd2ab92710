// Pictures of the program for its documentation and the baseline tests: every
// screen as it opens, those with a running timer a few seconds in (on the
// virtual clock), and one message box of each style (gallery.h). Run
// headless, at one and at two device pixels a pixel:
//   QT_QPA_PLATFORM=offscreen zornex_screenshots docs/screens
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 zornex_screenshots docs/screens
// (scripts/redraw-pictures does both.) Files at two are named "form2@2x.png".
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QScreen>

#include "tools/gallery.h"

namespace {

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
    const double scale = QGuiApplication::primaryScreen()->devicePixelRatio();
    const std::vector<gallery::Picture> pictures = gallery::draw();
    int failures = int(gallery::names().size()) - int(pictures.size());
    for (const gallery::Picture& p : pictures) {
        const QString path = QDir(dir).filePath(gallery::fileName(p.name, scale));
        const bool ok = p.image.save(path);
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(QDir::toNativeSeparators(path)));
        if (!ok) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
