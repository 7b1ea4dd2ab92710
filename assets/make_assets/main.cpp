// make_assets: draws the artwork of Zornex 2.8e procedurally and writes it
// into the folder given as the only argument:
//   splash.jpg, logo.bmp, computer.svg, computer.bmp, icon.svg, icon-<N>.png, icon.ico
// Everything is drawn with QPainter and written by Qt's image writers (the
// 16-colour icon file by hand), so the output is the same bytes on every run
// (fixed-seed pseudo random numbers, no timestamps). One picture a source
// file (pictures.h), what they share in shared.h.
#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QString>

#include <cstdio>

#include "assets/make_assets/pictures.h"
#include "assets/make_assets/shared.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const assets::Output out(folder);

    bool ok = out.image("splash.jpg", assets::splash(), "jpeg", 92);
    ok &= out.bmp("logo.bmp", assets::logo());
    ok &= out.bytes("computer.svg", assets::computerSvg());
    ok &= out.bmp("computer.bmp", assets::computerPicture());
    const QByteArray icon = assets::iconSvg();
    ok &= out.bytes("icon.svg", icon);
    for (int size : {16, 24, 32, 48, 64, 128, 192, 256, 512})
        ok &= out.image(QStringLiteral("icon-%1.png").arg(size), assets::iconPicture(icon, size), "png");
    ok &= out.bytes("icon.ico", assets::iconIco(icon));
    return ok ? 0 : 1;
}
