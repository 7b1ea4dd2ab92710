// The Qt application and its host, for a program's start-up code that knows
// nothing of Qt.
#pragma once

#include <memory>
#include <string>

#include "runtime/host.h"

namespace rt::qt {

class Application {
public:
    // Before the application: chooses the desktop's windowing system for Qt
    // and keeps Qt from starting a session bus. Empty when windows can be
    // opened, or else why not, in one line.
    static std::string prepare();

    // Qt sees a command line of the program's name alone: the program takes
    // none, so Qt's own options (-platform, -style, -reverse...) change
    // nothing.
    explicit Application(const char* programName);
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
