// Which windowing system the program opens its windows on, decided before Qt
// starts: only the desktop's own (X11 through Qt's "xcb", or Wayland), taken
// from QT_QPA_PLATFORM or the session, and only one that answers. Qt would
// otherwise abort on a display that does not answer, and its other platforms
// are no desktop (the "vnc" one serves the windows to the network).
#pragma once

#include <functional>
#include <string>

namespace rt::qt {

// What the choice reads of the outside world; tests give their own.
struct Session {
    // An environment variable, or nullptr when unset.
    std::function<const char*(const char* name)> env;
    // Whether Qt's platform plugin of that name ("xcb", "wayland") is installed.
    std::function<bool(const std::string& platform)> hasPlugin;
    // Whether the display of that platform (DISPLAY, WAYLAND_DISPLAY) answers.
    std::function<bool(const std::string& platform)> answers;
};

struct DesktopChoice {
    std::string platform;  // the value for QT_QPA_PLATFORM; empty when none will do
    std::string problem;   // why not, in one line, when platform is empty
};

DesktopChoice chooseDesktop(const Session& session);

// This process's environment, Qt's installed plugins and real connections.
Session thisSession();

}  // namespace rt::qt
