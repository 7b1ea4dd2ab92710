#include "runtime/qt/platform.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifdef ZORNEX_HAVE_XCB
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#endif
#ifdef ZORNEX_HAVE_CANBERRA
#include <canberra.h>
#endif

namespace rt::qt {

#ifdef ZORNEX_HAVE_XCB
namespace {
xcb_connection_t* x11() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* native = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(c, 0, uint16_t(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return a;
}
}  // namespace
#endif

void skipTaskbar(QWidget* window) {
#ifdef ZORNEX_HAVE_XCB
    xcb_connection_t* c = x11();
    if (!c || !window) return;
    const xcb_atom_t state = atom(c, "_NET_WM_STATE"), skip = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    // Before the window is mapped the property is ours to set; Qt merges its
    // own states into it when it maps the window.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), state, XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(c);
#else
    (void)window;
#endif
}

bool detectableAutoRepeat() {
#ifdef ZORNEX_HAVE_XCB
    xcb_connection_t* c = x11();
    if (!c) return false;
    static const char kXkb[] = "XKEYBOARD";
    xcb_query_extension_reply_t* ext =
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof kXkb - 1, kXkb), nullptr);
    const bool present = ext && ext->present;
    const std::uint8_t major = ext ? ext->major_opcode : 0;
    free(ext);
    if (!present) return false;
    // XkbPerClientFlags (the keyboard extension's request 21), which Qt's own
    // use of the extension has made available on this connection: for the
    // core keyboard, change and set the detectable auto-repeat flag (1), no
    // automatic resets.
    struct {
        std::uint8_t major, minor;
        std::uint16_t length;  // in 4-byte units
        std::uint16_t device, pad;
        std::uint32_t change, value, ctrlsToChange, autoCtrls, autoCtrlValues;
    } request{major, 21, 7, 0x0100, 0, 1, 1, 0, 0, 0};
    static_assert(sizeof request == 28);
    iovec parts[3];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    xcb_protocol_request_t how{1, nullptr, 0, 0};
    const unsigned sequence = xcb_send_request(c, XCB_REQUEST_RAW | XCB_REQUEST_CHECKED, parts + 2, &how);
    xcb_generic_error_t* error = nullptr;
    auto* reply = static_cast<std::uint8_t*>(xcb_wait_for_reply(c, sequence, &error));
    // The reply's supported and value masks follow its 8-byte header.
    bool on = false;
    if (reply) {
        std::uint32_t supported = 0, value = 0;
        std::memcpy(&supported, reply + 8, 4);
        std::memcpy(&value, reply + 12, 4);
        on = (supported & 1) && (value & 1);
    }
    free(reply);
    free(error);
    return on;
#else
    return false;
#endif
}

// ---- window states ------------------------------------------------------------

namespace {

constexpr Qt::WindowStates kNotOurs = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// Undoes a minimise or maximise of the window it watches, once the window
// manager's change has been handled.
class NormalState : public QObject {
public:
    explicit NormalState(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::WindowStateChange && (window_->windowState() & kNotOurs))
            QTimer::singleShot(0, this, [this] { restore(); });
        return false;
    }

private:
    void restore() {
        if (!(window_->windowState() & kNotOurs) || !window_->isVisible()) return;
        window_->setWindowState(window_->windowState() & ~kNotOurs);
        window_->show();
        window_->raise();
    }

    QWidget* window_;
};

}  // namespace

void keepNormalState(QWidget* window) {
    if (window) new NormalState(window);
}

// ---- the bell -------------------------------------------------------------------

#ifdef ZORNEX_HAVE_CANBERRA
namespace {

std::string envOr(const char* name, const std::string& otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : otherwise;
}

bool isFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The desktop's bell sound in the sound theme: the file itself, found here,
// because the sound library caches the lookup of a sound by name in a file of
// its own under ~/.cache. A name falls back to its shorter forms
// ("bell-window-system", "bell-window", "bell"), as the theme's naming has it.
std::string bellSoundFile() {
    std::vector<std::string> dataDirs;
    const char* home = std::getenv("HOME");
    dataDirs.push_back(envOr("XDG_DATA_HOME", home ? std::string(home) + "/.local/share" : std::string()));
    const std::string dirs = envOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    for (std::string::size_type from = 0; from <= dirs.size();) {
        const auto to = std::min(dirs.find(':', from), dirs.size());
        dataDirs.push_back(dirs.substr(from, to - from));
        from = to + 1;
    }
    for (std::string name = "bell-window-system";;) {
        for (const std::string& dir : dataDirs) {
            if (dir.empty()) continue;
            for (const char* place : {"/sounds/freedesktop/stereo/", "/sounds/"})
                for (const char* ext : {".oga", ".ogg", ".wav"})
                    if (const std::string path = dir + place + name + ext; isFile(path)) return path;
        }
        const auto dash = name.rfind('-');
        if (dash == std::string::npos) return {};
        name.resize(dash);
    }
}

// The sound library's ALSA output reports a missing sound card on standard
// error, line by line, at every sound; this program prints nothing. The
// handler is ALSA's own process-wide one, in the library that output loads.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;  // no ALSA: nothing to say anything
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(quietAlsa);
    // Stays loaded: the handler must outlive every sound.
}

// The bell through the sound library, or nothing where it has no working
// output: then the X bell, for this beep and every later one.
class SoundBell {
public:
    SoundBell() {
        file_ = bellSoundFile();
        if (file_.empty()) return;
        silenceAlsa();
        if (ca_context_create(&ctx_) != CA_SUCCESS) {
            ctx_ = nullptr;
            return;
        }
        ca_context_change_props(ctx_, CA_PROP_APPLICATION_NAME, "Zornex", nullptr);
        if (ca_context_open(ctx_) != CA_SUCCESS) drop();
    }
    ~SoundBell() { drop(); }
    SoundBell(const SoundBell&) = delete;
    SoundBell& operator=(const SoundBell&) = delete;

    bool play() {
        if (!ctx_) return false;
        // By file, not by event name: no lookup cache. Nor a copy of the
        // sound in the sound server's sample cache.
        if (ca_context_play(ctx_, 0, CA_PROP_MEDIA_FILENAME, file_.c_str(), CA_PROP_EVENT_DESCRIPTION, "Beep",
                            CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr) == CA_SUCCESS)
            return true;
        drop();
        return false;
    }

private:
    void drop() {
        if (ctx_) ca_context_destroy(ctx_);
        ctx_ = nullptr;
    }

    std::string file_;
    ca_context* ctx_ = nullptr;
};

}  // namespace
#endif

void playBell() {
#ifdef ZORNEX_HAVE_CANBERRA
    static SoundBell sound;  // at the first beep: nothing of it at start-up
    if (sound.play()) return;
#endif
    QApplication::beep();
}

void endAfterEventLoop(int code) {
    if (QGuiApplication::platformName() != QLatin1String("wayland")) return;
    std::fflush(nullptr);
    _exit(code);
}

}  // namespace rt::qt
