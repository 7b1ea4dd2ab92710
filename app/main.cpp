// Start-up: the program's screens in real windows; then only events run.
#include <cstdio>
#include <cstdlib>

#include "app/program.h"
#include "runtime/qt/application.h"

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
    rt::qt::Application windows(argc, argv);
    app::Program program(windows.host());
    program.start();
    return windows.exec();
}
