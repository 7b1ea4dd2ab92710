// Start-up: the program's screens in real windows; then only events run.
#include <cstdio>
#include <string>

#include "app/confine.h"
#include "app/program.h"
#include "runtime/qt/application.h"
#include "runtime/qt/platform.h"

int main(int argc, char** argv) {
    if (const std::string problem = rt::qt::Application::prepare(); !problem.empty()) {
        std::fprintf(stderr, "zornex: %s\n", problem.c_str());
        return 1;
    }
    // The program takes no command line: only its name goes on.
    rt::qt::Application windows(argc > 0 ? argv[0] : nullptr);
    // The display is connected: from here on the program can do nothing but
    // show its windows and ring the bell.
    app::confine();
    app::Program program(windows.host());
    program.start();
    const int code = windows.exec();
    rt::qt::endAfterEventLoop(code);
    return code;
}
