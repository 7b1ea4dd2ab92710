// Start-up: a Qt application, the host, the program; then only events.
#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "app/program.h"
#include "runtime/qt/qt_host.h"

namespace {

bool haveDisplay() {
    if (std::getenv("QT_QPA_PLATFORM")) return true;  // the user chose a platform
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    if (!haveDisplay()) {
        std::fprintf(stderr,
                     "zornex: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Start it from a desktop session, or under a virtual one: xvfb-run ./zornex\n");
        return 1;
    }
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zornex"));
    QApplication::setApplicationVersion(QStringLiteral("2.08.0005"));

    rt::qt::QtHost host;
    app::Program program(host);
    program.start();
    return QApplication::exec();
}
