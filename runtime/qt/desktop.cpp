#include "runtime/qt/desktop.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QLibraryInfo>
#include <QString>
#include <QtGlobal>

#ifdef ZORNEX_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace rt::qt {

namespace {

std::string value(const Session& s, const char* name) {
    const char* v = s.env(name);
    return v ? std::string(v) : std::string();
}

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    while (true) {
        const auto to = text.find(sep, from);
        parts.push_back(text.substr(from, to - from));
        if (to == std::string::npos) break;
        from = to + 1;
    }
    return parts;
}

// "xcb:option=value" names the platform "xcb".
std::string platformOf(const std::string& entry) { return entry.substr(0, entry.find(':')); }

std::string whyNot(const Session& s, const std::string& platform) {
    if (platform == "xcb") {
        if (!s.hasPlugin(platform)) return "Qt's X11 platform plugin (xcb) is not installed";
        if (value(s, "DISPLAY").empty()) return "DISPLAY is not set";
        const DisplayReply reply = s.answers(platform);
        switch (reply.answer) {
        case DisplayAnswer::Answers: return {};
        case DisplayAnswer::Silent: return "the X display \"" + value(s, "DISPLAY") + "\" does not answer";
        case DisplayAnswer::FewColours:
            return "the X display \"" + value(s, "DISPLAY") +
                   "\" has too few colours (fewer than 15 bits a pixel): the windows need thousands of colours";
        case DisplayAnswer::Refused:
            return "the X display \"" + value(s, "DISPLAY") + "\" refuses the connection (the X server says: \"" +
                   reply.reason + "\")";
        }
        return {};
    }
    if (!s.hasPlugin(platform)) return "Qt's Wayland platform plugin is not installed (package qt6-wayland)";
    if (s.answers(platform).answer != DisplayAnswer::Answers) {
        const std::string name = value(s, "WAYLAND_DISPLAY");
        return "the Wayland display \"" + (name.empty() ? std::string("wayland-0") : name) + "\" does not answer";
    }
    return {};
}

}  // namespace

DesktopChoice chooseDesktop(const Session& s) {
    std::vector<std::string> candidates;
    const std::string asked = value(s, "QT_QPA_PLATFORM");
    for (const std::string& entry : split(asked, ';')) {
        if (entry.empty()) continue;
        const std::string platform = platformOf(entry);
        if (platform != "xcb" && platform != "wayland")
            return {{},
                    "QT_QPA_PLATFORM asks for \"" + platform +
                        "\", which is no desktop: the windows open on X11 (xcb) or Wayland (wayland) only"};
        candidates.push_back(entry);
    }
    if (candidates.empty()) {
        // X11 wherever there is an X server, even beside Wayland (XWayland):
        // there the program can ask for its windows' designed places.
        // Wayland where there is none, or where it fails.
        const bool x11 = !value(s, "DISPLAY").empty(), wayland = !value(s, "WAYLAND_DISPLAY").empty();
        if (!x11 && !wayland)
            return {{},
                    "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set): start it from a "
                    "desktop session, or on a virtual one with xvfb-run"};
        if (x11) candidates.push_back("xcb");
        if (wayland) candidates.push_back("wayland");
    }
    std::string reasons;
    for (const std::string& entry : candidates) {
        const std::string reason = whyNot(s, platformOf(entry));
        if (reason.empty()) return {entry, {}};
        reasons += (reasons.empty() ? "" : "; ") + reason;
    }
    return {{}, "cannot open a window: " + reasons};
}

namespace {

bool isFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Where Qt looks for its platform plugins.
std::vector<std::string> pluginFolders() {
    std::vector<std::string> folders;
    if (const char* own = std::getenv("QT_QPA_PLATFORM_PLUGIN_PATH"); own && *own) folders.emplace_back(own);
    if (const char* paths = std::getenv("QT_PLUGIN_PATH"); paths && *paths)
        for (const std::string& p : split(paths, ':'))
            if (!p.empty()) folders.push_back(p + "/platforms");
    folders.push_back(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms");
    return folders;
}

bool pluginInstalled(const std::string& platform) {
    const std::vector<std::string> files =
        platform == "xcb" ? std::vector<std::string>{"libqxcb.so"}
                          : std::vector<std::string>{"libqwayland-generic.so", "libqwayland-egl.so"};
    for (const std::string& folder : pluginFolders())
        for (const std::string& file : files)
            if (isFile(folder + "/" + file)) return true;
    return false;
}

// What the display's client library writes on standard error while the
// check runs: libxcb writes there the reason an X server gives for refusing
// a connection ("Maximum number of clients reached", "Authorization
// required..."), which the program says in its own line instead. Only the
// check runs meanwhile; Qt has not started.
class StandardErrorTaken {
public:
    StandardErrorTaken() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
        std::fflush(stderr);
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (saved_ < 0 || dup2(ends[1], STDERR_FILENO) < 0) {
            if (saved_ >= 0) close(saved_);
            saved_ = -1;
            close(ends[0]);
        } else {
            read_ = ends[0];
        }
        close(ends[1]);
    }
    ~StandardErrorTaken() { give(); }
    StandardErrorTaken(const StandardErrorTaken&) = delete;
    StandardErrorTaken& operator=(const StandardErrorTaken&) = delete;

    // Standard error back as it was; what was written to it meanwhile, its
    // first line. A check still running then writes where it always would.
    std::string give() {
        std::string said;
        if (saved_ < 0) return said;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
        char buf[512];
        for (ssize_t n; (n = read(read_, buf, sizeof buf)) > 0;) said.append(buf, std::size_t(n));
        close(read_);
        said = said.substr(0, said.find('\n'));
        while (!said.empty() && (said.back() == ' ' || said.back() == '\r')) said.pop_back();
        return said;
    }

private:
    int saved_ = -1, read_ = -1;
};

// Runs a connection check with a time limit. A display that takes the
// connection and never replies (a stopped server, a socket nobody serves)
// would hold the check, and the program, for ever: the check runs on a
// thread of its own, and one that has not ended in time is left to itself,
// as the program then ends at once.
DisplayReply within(DisplayAnswer (*check)()) {
    struct Outcome {
        std::mutex m;
        std::condition_variable done;
        std::optional<DisplayAnswer> display;
    };
    auto outcome = std::make_shared<Outcome>();
    StandardErrorTaken said;
    std::thread([outcome, check] {
        const DisplayAnswer d = check();
        const std::lock_guard<std::mutex> lock(outcome->m);
        outcome->display = d;
        outcome->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(outcome->m);
    const bool ended = outcome->done.wait_for(lock, std::chrono::milliseconds(kAnswerWithinMs),
                                              [&] { return outcome->display.has_value(); });
    const std::string reason = said.give();
    if (!ended) return DisplayAnswer::Silent;
    // A connection that failed with the server's words was refused.
    if (*outcome->display == DisplayAnswer::Silent && !reason.empty()) return {DisplayAnswer::Refused, reason};
    return *outcome->display;
}

DisplayAnswer x11Answers() {
#ifdef ZORNEX_HAVE_XCB
    int number = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &number);
    DisplayAnswer d = DisplayAnswer::Silent;
    if (xcb_connection_has_error(c) == 0) {
        d = DisplayAnswer::Answers;
        // Qt draws the windows in the screen's own visual; below 15 bits a
        // pixel (a colour map) it has no image format for it and paints
        // nothing.
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < number && it.rem; ++i) xcb_screen_next(&it);
        if (it.rem && it.data->root_depth < 15) d = DisplayAnswer::FewColours;
    }
    xcb_disconnect(c);
    return d;
#else
    return DisplayAnswer::Answers;  // Qt finds out by itself
#endif
}

// Through the client library Qt's Wayland plugin uses, loaded only here: a
// connection and one round trip, so that a socket nobody serves fails too.
DisplayAnswer waylandAnswers() {
    struct WlDisplay;
    void* lib = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return DisplayAnswer::Silent;
    auto connect = reinterpret_cast<WlDisplay* (*)(const char*)>(dlsym(lib, "wl_display_connect"));
    auto roundtrip = reinterpret_cast<int (*)(WlDisplay*)>(dlsym(lib, "wl_display_roundtrip"));
    auto disconnect = reinterpret_cast<void (*)(WlDisplay*)>(dlsym(lib, "wl_display_disconnect"));
    DisplayAnswer d = DisplayAnswer::Silent;
    if (connect && roundtrip && disconnect) {
        if (WlDisplay* w = connect(nullptr)) {
            if (roundtrip(w) >= 0) d = DisplayAnswer::Answers;
            disconnect(w);
        }
    }
    dlclose(lib);
    return d;
}

}  // namespace

Session thisSession() {
    return {
        .env = [](const char* name) -> const char* { return std::getenv(name); },
        .hasPlugin = pluginInstalled,
        .answers = [](const std::string& platform) { return within(platform == "xcb" ? x11Answers : waylandAnswers); },
    };
}

bool validRuntimeFolder(const char* path) {
    struct stat st {};
    return path && *path && stat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 0777) == 0700;
}

namespace {

QtMessageHandler previousHandler = nullptr;

// Qt's own lines about the runtime folder, and nothing else, go unsaid.
void withoutRuntimeFolderLines(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: "))) return;
    if (previousHandler) {
        previousHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

}  // namespace

QuietRuntimeLookup::QuietRuntimeLookup() {
    if (validRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"))) return;
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        saved_.push_back({name, v != nullptr, v ? v : ""});
    }
    // Qt's Wayland plugin connects meanwhile, to a socket named relative to
    // the runtime folder: it gets the socket's full path instead.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (runtime && *runtime && wayland && *wayland && *wayland != '/')
        setenv("WAYLAND_DISPLAY", (std::string(runtime) + "/" + wayland).c_str(), 1);
    // No folder to look in: Qt's fallback goes under a temporary folder in
    // which nothing can be made, not even by root.
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", "/proc/self", 1);
    previousHandler = qInstallMessageHandler(withoutRuntimeFolderLines);
    active_ = true;
}

void QuietRuntimeLookup::end() {
    if (!active_) return;
    active_ = false;
    qInstallMessageHandler(previousHandler);
    for (const Saved& s : saved_) {
        if (s.set) {
            setenv(s.name, s.value.c_str(), 1);
        } else {
            unsetenv(s.name);
        }
    }
}

}  // namespace rt::qt
