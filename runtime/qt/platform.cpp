#include "runtime/qt/platform.h"

#include <dlfcn.h>
#include <pwd.h>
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

namespace {

// Where a character lies in ISO 8859-5's right half (Cyrillic), or 0.
unsigned char cyrillicByte(char32_t c) {
    if (c == 0x2116) return 0xF0;  // №
    if (c >= 0x0401 && c <= 0x045F && c != 0x040D && c != 0x0450 && c != 0x045D) return (unsigned char)(c - 0x0360);
    return 0;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string legacyWindowName(const char16_t* title, std::size_t length, bool* latin1) {
    std::u32string chars;
    for (std::size_t i = 0; i < length; ++i) {
        char32_t c = title[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && title[i + 1] >= 0xDC00 && title[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (title[++i] - 0xDC00);
        chars += c;
    }
    // The control characters a text property may hold: none but tab and
    // newline.
    const auto printable = [](char32_t c) {
        return c == '\t' || c == '\n' || (c >= 0x20 && c != 0x7F && (c < 0x80 || c >= 0xA0));
    };
    bool onlyLatin1 = true;
    for (char32_t c : chars) onlyLatin1 = onlyLatin1 && c <= 0xFF && printable(c);
    if (latin1) *latin1 = onlyLatin1;
    std::string out;
    if (onlyLatin1) {
        for (char32_t c : chars) out += char(c);
        return out;
    }
    // COMPOUND_TEXT starts with ASCII on the left half and Latin-1's right
    // half on the right; an escape sequence puts another right half there.
    enum class Right { Latin1, Cyrillic } right = Right::Latin1;
    for (char32_t c : chars) {
        if (c < 0x80 && printable(c)) {
            out += char(c);
        } else if (c >= 0xA0 && c <= 0xFF) {
            if (right != Right::Latin1) out += "\x1b-A";
            right = Right::Latin1;
            out += char(c);
        } else if (const unsigned char b = cyrillicByte(c)) {
            if (right != Right::Cyrillic) out += "\x1b-L";
            right = Right::Cyrillic;
            out += char(b);
        } else if (printable(c)) {
            out += "\x1b%G";
            appendUtf8(out, c);
            out += "\x1b%@";
        }
    }
    return out;
}

#ifdef ZORNEX_HAVE_XCB
namespace {

// Names a window once it is shown, when Qt has made it (and named it): a
// message box, whose look would change if its window were made earlier.
class NameWhenShown : public QObject {
public:
    explicit NameWhenShown(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            watched->removeEventFilter(this);
            nameWindowInAnyLocale(static_cast<QWidget*>(watched));
            deleteLater();
        }
        return false;
    }
};

}  // namespace
#endif

void nameWindowInAnyLocale(QWidget* window) {
#ifdef ZORNEX_HAVE_XCB
    xcb_connection_t* c = x11();
    if (!c || !window) return;
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        new NameWhenShown(window);
        return;
    }
    const QString title = window->windowTitle();
    bool latin1 = false;
    const std::string name =
        legacyWindowName(reinterpret_cast<const char16_t*>(title.utf16()), std::size_t(title.size()), &latin1);
    const xcb_atom_t type = latin1 ? xcb_atom_t(XCB_ATOM_STRING) : atom(c, "COMPOUND_TEXT");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), XCB_ATOM_WM_NAME, type, 8,
                        uint32_t(name.size()), name.data());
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

bool isSocket(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

// A sound server's cookie that its client library reads as it is: a whole
// one (shorter, the library would write a new one over it).
bool isCookie(const std::string& path) {
    constexpr off_t kCookieLength = 256;
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= kCookieLength &&
           access(path.c_str(), R_OK) == 0;
}

// Whether the bell's sound has a sound server to go to, looked for here so
// that its client library makes nothing: left to itself it makes its runtime
// folder (or, with none, one in /tmp and a link to it) to look for the
// user's server, and a cookie where it finds none to read. A server is the
// address the user gave, or the socket of the user's server (PulseAudio's or
// PipeWire's) or of the machine's; the library is given it, in this process
// alone (which starts no other). Without a server and a cookie to read, the
// bell is the X bell.
bool reachSoundServer() {
    const char* given = std::getenv("PULSE_SERVER");
    std::string server = given && *given ? given : "";
    if (server.empty()) {
        const std::string runtime = envOr("XDG_RUNTIME_DIR", "");
        const std::string ownRuntime = envOr("PULSE_RUNTIME_PATH", "");
        for (const std::string& socket :
             {ownRuntime.empty() ? ownRuntime : ownRuntime + "/native",
              runtime.empty() ? runtime : runtime + "/pulse/native", std::string("/var/run/pulse/native")})
            if (isSocket(socket)) {
                server = "unix:" + socket;
                break;
            }
    }
    if (server.empty()) return false;
    // A cookie the user named is read (and kept) as the user set it up.
    if (const char* cookie = std::getenv("PULSE_COOKIE"); !cookie || !*cookie) {
        const std::string home = homeFolder();
        const std::string config = envOr("PULSE_CONFIG_PATH", envOr("XDG_CONFIG_HOME", home + "/.config") + "/pulse");
        if (!isCookie(config + "/cookie") && !isCookie(home + "/.pulse-cookie")) return false;
    }
    if (!given || !*given) setenv("PULSE_SERVER", server.c_str(), 1);
    return true;
}

bool soundServer() {
    static const bool reached = reachSoundServer();
    return reached;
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
        if (file_.empty() || !soundServer()) return;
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

void prepareBell() {
#ifdef ZORNEX_HAVE_CANBERRA
    soundServer();
#endif
}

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
