// The Qt application and its host, for a program's start-up code that knows
// nothing of Qt.
#pragma once

#include <memory>

#include "runtime/host.h"

namespace rt::qt {

class Application {
public:
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Host& host();
    // The event loop, until the last screen has gone; the exit code.
    int exec();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace rt::qt
