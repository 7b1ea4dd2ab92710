#include "runtime/qt/desktop.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include <QLibraryInfo>
#include <QString>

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
        if (!s.answers(platform)) return "the X display \"" + value(s, "DISPLAY") + "\" does not answer";
        return {};
    }
    if (!s.hasPlugin(platform)) return "Qt's Wayland platform plugin is not installed (package qt6-wayland)";
    if (!s.answers(platform)) {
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
            return {{}, "QT_QPA_PLATFORM asks for \"" + platform +
                           "\", which is no desktop: the windows open on X11 (xcb) or Wayland (wayland) only"};
        candidates.push_back(entry);
    }
    if (candidates.empty()) {
        // As Qt itself would choose: X11 unless the session says Wayland,
        // and the other one if that is all there is or the first fails.
        const bool x11 = !value(s, "DISPLAY").empty(), wayland = !value(s, "WAYLAND_DISPLAY").empty();
        if (!x11 && !wayland)
            return {{},
                    "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set): start it from a "
                    "desktop session, or on a virtual one with xvfb-run"};
        const bool waylandFirst = wayland && (!x11 || value(s, "XDG_SESSION_TYPE") == "wayland");
        if (waylandFirst) candidates.push_back("wayland");
        if (x11) candidates.push_back("xcb");
        if (wayland && !waylandFirst) candidates.push_back("wayland");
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
    const std::vector<std::string> files = platform == "xcb"
                                               ? std::vector<std::string>{"libqxcb.so"}
                                               : std::vector<std::string>{"libqwayland-generic.so", "libqwayland-egl.so"};
    for (const std::string& folder : pluginFolders())
        for (const std::string& file : files)
            if (isFile(folder + "/" + file)) return true;
    return false;
}

bool x11Answers() {
#ifdef ZORNEX_HAVE_XCB
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool ok = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return ok;
#else
    return true;  // Qt finds out by itself
#endif
}

// Through the client library Qt's Wayland plugin uses, loaded only here: a
// connection and one round trip, so that a socket nobody serves fails too.
bool waylandAnswers() {
    struct Display;
    void* lib = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return false;
    auto connect = reinterpret_cast<Display* (*)(const char*)>(dlsym(lib, "wl_display_connect"));
    auto roundtrip = reinterpret_cast<int (*)(Display*)>(dlsym(lib, "wl_display_roundtrip"));
    auto disconnect = reinterpret_cast<void (*)(Display*)>(dlsym(lib, "wl_display_disconnect"));
    bool ok = false;
    if (connect && roundtrip && disconnect) {
        if (Display* d = connect(nullptr)) {
            ok = roundtrip(d) >= 0;
            disconnect(d);
        }
    }
    dlclose(lib);
    return ok;
}

}  // namespace

Session thisSession() {
    return {
        .env = [](const char* name) -> const char* { return std::getenv(name); },
        .hasPlugin = pluginInstalled,
        .answers = [](const std::string& platform) { return platform == "xcb" ? x11Answers() : waylandAnswers(); },
    };
}

}  // namespace rt::qt
