// Pictures of the program for its documentation and the baseline tests: every
// screen as it opens, those with a running timer a few seconds in (on the
// virtual clock), and one message box of each style (gallery.h). Run
// headless, at one and at two device pixels a pixel:
//   QT_QPA_PLATFORM=offscreen zornex_screenshots docs/screens
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 zornex_screenshots docs/screens
// (scripts/redraw-pictures does both.) Files at two are named "form2@2x.png".
// With --from DIR, the pictures another host drew into DIR (win32_pictures)
// are written instead, named with --prefix in front ("wine-form2.png").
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
    gallery::useGalleryScreen();
    defaultHandler = qInstallMessageHandler(quietOffscreen);
    QApplication app(argc, argv);
    QString dir = QStringLiteral("docs/screens"), from, prefix;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--from") && i + 1 < argc) {
            from = QString::fromLocal8Bit(argv[++i]);
        } else if (a == QLatin1String("--prefix") && i + 1 < argc) {
            prefix = QString::fromLocal8Bit(argv[++i]);
        } else {
            dir = a;
        }
    }
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir));
        return 1;
    }
    const double scale = from.isEmpty() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
    const std::vector<gallery::Picture> pictures = from.isEmpty() ? gallery::draw() : gallery::load(from);
    int failures = int(gallery::names().size()) - int(pictures.size());
    for (const gallery::Picture& p : pictures) {
        const QString path = QDir(dir).filePath(prefix + gallery::fileName(p.name, scale));
        const bool ok = p.image.save(path);
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(QDir::toNativeSeparators(path)));
        if (!ok) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
