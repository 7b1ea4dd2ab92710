// Which windowing system the program opens its windows on, decided before Qt
// starts: only the desktop's own (X11 through Qt's "xcb", or Wayland), taken
// from QT_QPA_PLATFORM or the session, and only one that answers in time and
// can show the windows. Qt would otherwise abort on a display that does not
// answer, wait for ever on one that never replies, and paint nothing on one
// of too few colours; its other platforms are no desktop (the "vnc" one
// serves the windows to the network).
//
// Where an X server is there (DISPLAY set: an X11 session, or XWayland in a
// Wayland one) the windows open on it, as Qt itself would choose outside a
// Wayland session: there the program asks for every window's designed
// place, which a Wayland client cannot do. Native Wayland where there is no
// X server.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rt::qt {

enum class DisplayAnswer {
    Answers,     // there, and can show the windows
    Silent,      // not there, or no answer within kAnswerWithinMs
    FewColours,  // an X screen of fewer than 15 bits a pixel
    Refused,     // there, and it refused the connection, saying why
};

struct DisplayReply {
    DisplayReply(DisplayAnswer a = DisplayAnswer::Silent, std::string why = {}) : answer(a), reason(std::move(why)) {}
    DisplayAnswer answer;
    std::string reason;  // Refused: the server's own words ("Maximum number of clients reached")
};

// How long a display may take to answer the connection check.
inline constexpr int kAnswerWithinMs = 5000;

// What the choice reads of the outside world; tests give their own.
struct Session {
    // An environment variable, or nullptr when unset.
    std::function<const char*(const char* name)> env;
    // Whether Qt's platform plugin of that name ("xcb", "wayland") is installed.
    std::function<bool(const std::string& platform)> hasPlugin;
    // How the display of that platform (DISPLAY, WAYLAND_DISPLAY) answers.
    std::function<DisplayReply(const std::string& platform)> answers;
};

struct DesktopChoice {
    std::string platform;  // the value for QT_QPA_PLATFORM; empty when none will do
    std::string problem;   // why not, in one line, when platform is empty
};

DesktopChoice chooseDesktop(const Session& session);

// This process's environment, Qt's installed plugins and real connections.
Session thisSession();

}  // namespace rt::qt

namespace rt::qt {

// While Qt chooses its platform it looks for a Flatpak sandbox's mark in the
// session's runtime folder (XDG_RUNTIME_DIR). Where the session has none, or
// one Qt finds wrong (not the user's own, not mode 0700), Qt says so on
// standard error and makes a folder of its own under the temporary one
// (/tmp/runtime-<user>). From its construction until end(), that look finds
// nothing, makes nothing and says nothing; the environment is then as it was.
// A valid runtime folder is left alone.
class QuietRuntimeLookup {
public:
    QuietRuntimeLookup();
    ~QuietRuntimeLookup() { end(); }
    QuietRuntimeLookup(const QuietRuntimeLookup&) = delete;
    QuietRuntimeLookup& operator=(const QuietRuntimeLookup&) = delete;
    void end();

private:
    struct Saved {
        const char* name;
        bool set;
        std::string value;
    };
    bool active_ = false;
    std::vector<Saved> saved_;
};

// Whether Qt takes this folder as the session's runtime folder.
bool validRuntimeFolder(const char* path);

}  // namespace rt::qt
