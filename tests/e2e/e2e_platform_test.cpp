// The program as the desktop starts it: what it takes from its environment
// and command line (only the desktop, nothing else), how it fails where no
// window can open, what it leaves behind (nothing: no file, no output, no
// process). What the window manager asks of a screen is tested on both
// desktop hosts (e2e_window_manager_test.cpp).
#include <gtest/gtest.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "screens/entry/form1.h"
#include "screens/entry/form2.h"
#include "screens/entry/form4.h"
#include "screens/extras/drvspase.h"
#include "screens/format/form3.h"
#include "tests/e2e/x11_session.h"

using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

const std::string kCaption = "ZORNEX 2\\.8e \\(GOLD EDITION\\)";
const int kWelcomeW = e2e::clientWidth(screens::Form1::Design()),
          kWelcomeH = e2e::clientHeight(screens::Form1::Design());
const int kMainW = e2e::clientWidth(screens::Form2::Design()), kMainH = e2e::clientHeight(screens::Form2::Design());
const int kOptionsW = e2e::clientWidth(screens::Form3::Design()),
          kOptionsH = e2e::clientHeight(screens::Form3::Design());

// A folder of the test's own, empty, removed with everything in it.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "zornex-e2e-XXXXXX").string();
        if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp");
        path = t;  // mode 0700, as a session's runtime folder must be
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::vector<std::string> contents() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(path)) out.push_back(e.path().string());
        return out;
    }
};

// Environment changes for one start: a value, or unset.
using Changes = std::map<std::string, std::optional<std::string>>;

// The program started with its own command line and environment, its
// standard error into a file of its own; under a tracer when `under` names
// one (its command line, before the program's).
class Started {
public:
    Started(const std::vector<std::string>& args, const Changes& changes, const fs::path& errors,
            const std::vector<std::string>& under = {}) {
        vdisplay::SpawnOptions options;
        // As for every real-window test: the sanitizers' exit-time leak
        // check is left to the in-process tests.
        if (const char* asan = std::getenv("ASAN_OPTIONS"); asan && !changes.count("ASAN_OPTIONS"))
            options.env.push_back(std::string("ASAN_OPTIONS=") + asan + ":detect_leaks=0");
        for (const auto& [name, value] : changes) {
            if (value) {
                options.env.push_back(name + "=" + *value);
            } else {
                options.unset.push_back(name);
            }
        }
        std::error_code ec;
        fs::remove(errors, ec);  // appended to: a fresh file for each start
        options.stderrFile = errors.string();
        std::vector<std::string> argv = under;
        argv.push_back(ZORNEX_EXE);
        argv.insert(argv.end(), args.begin(), args.end());
        pid_ = vdisplay::spawn(argv, options);
    }
    ~Started() {
        if (!status_) vdisplay::stop(pid_);
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;
    pid_t pid() const { return pid_; }
    // The exit code (128 + signal when killed), or nullopt on time-out.
    std::optional<int> waitExit(std::chrono::milliseconds timeout) {
        if (!status_) status_ = vdisplay::waitExit(pid_, timeout);
        return status_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

std::vector<std::string> lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Processes the program started: its children, and anything that carries
// the mark the test put in its environment (a daemon that left its parent
// keeps its environment).
std::vector<std::string> startedBy(pid_t program, const std::string& mark) {
    std::vector<std::string> found;
    DIR* proc = opendir("/proc");
    if (!proc) return {"cannot read /proc"};
    while (dirent* e = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(e->d_name, &end, 10);
        if (*end != '\0' || pid <= 0 || pid == program) continue;
        const std::string dir = std::string("/proc/") + e->d_name;
        const std::string stat = readAll(dir + "/stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;  // gone meanwhile
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        // Appended, not std::string(1, '\0') + ...: GCC 12 at -O3 sees a
        // false overlap (-Wrestrict) in the insert at the front.
        std::string env(1, '\0');
        env += readAll(dir + "/environ");
        const bool marked = env.find(std::string(1, '\0') + mark + '\0') != std::string::npos;
        if (ppid == program || marked) {
            std::string cmd = readAll(dir + "/cmdline");
            for (char& c : cmd)
                if (c == '\0') c = ' ';
            found.push_back(std::to_string(pid) + " (" + state + ") " + cmd);
        }
    }
    closedir(proc);
    return found;
}

bool activate(unsigned long window) { return e2e::becomesActive(window, e2e::left()); }

// The keyboard's way from the splash to the main screen: "Начать", then the
// welcome box's focused "OK".
std::optional<unsigned long> keysToMainScreen() {
    const auto splash = e2e::findWindow("Form4", e2e::left());
    if (!splash || !activate(*splash)) return std::nullopt;
    e2e::key("space");
    const auto welcome = e2e::findWindow(kCaption, kWelcomeW, kWelcomeH, e2e::left());
    if (!welcome || !activate(*welcome)) return std::nullopt;
    e2e::key("space");
    const auto main = e2e::findWindow(kCaption, kMainW, kMainH, e2e::left());
    if (!main || !activate(*main)) return std::nullopt;
    return main;
}

// A free display number: no server's lock file, no socket.
std::string missingDisplay() {
    for (int n = 900; n < 1000; ++n) {
        const std::string s = std::to_string(n);
        if (!fs::exists("/tmp/.X" + s + "-lock") && !fs::exists("/tmp/.X11-unix/X" + s)) return ":" + s;
    }
    throw std::runtime_error("no free display number");
}

// The session's runtime folder (XDG_RUNTIME_DIR): its own, none (a root
// shell, a service), or one that is not the user's own (mode 0755).
enum class RuntimeFolder { Own, None, Wrong };

class PlatformRealWindowTour : public testing::TestWithParam<RuntimeFolder> {};

// Connections that take every client place an X server has: each one goes
// through the protocol's set-up (the test's Xvfb asks for no authorisation)
// and stays open, until the server refuses one, in its own words.
class FullDisplay {
public:
    explicit FullDisplay(const std::string& display) {
        const std::string path = "/tmp/.X11-unix/X" + display.substr(1);
        for (int i = 0; i < 1024 && refusal_.empty(); ++i) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
            // Little-endian, protocol 11.0, no authorisation.
            const unsigned char setUp[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            unsigned char reply[8] = {};
            const bool asked = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                               write(fd, setUp, sizeof setUp) == ssize_t(sizeof setUp);
            if (!asked || !readAll(fd, reply, sizeof reply)) {
                if (fd >= 0) close(fd);
                refusal_ = "(no reply)";
                break;
            }
            if (reply[0] == 1) {
                fds_.push_back(fd);
                continue;
            }
            std::string reason(reply[1], '\0');
            if (reply[0] == 0 && !readAll(fd, reinterpret_cast<unsigned char*>(reason.data()), reason.size()))
                reason = "(no reason)";
            refusal_ = reason;
            close(fd);
        }
    }
    ~FullDisplay() {
        for (int fd : fds_) close(fd);
    }
    FullDisplay(const FullDisplay&) = delete;
    FullDisplay& operator=(const FullDisplay&) = delete;
    std::size_t clients() const { return fds_.size(); }
    const std::string& refusal() const { return refusal_; }

private:
    static bool readAll(int fd, unsigned char* to, std::size_t n) {
        while (n > 0) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, int(e2e::left().count())) <= 0) return false;
            const ssize_t got = read(fd, to, n);
            if (got <= 0) return false;
            to += got;
            n -= std::size_t(got);
        }
        return true;
    }
    std::vector<int> fds_;
    std::string refusal_;
};

using vdisplay::DisplayNumber;
using vdisplay::SilentSocket;

}  // namespace

TEST_P(PlatformRealWindowTour, ATourWithBeepsWritesNothingPrintsNothingAndStartsNoProcess) {
    TempDir home, runtime, temp, logs;
    if (GetParam() == RuntimeFolder::Wrong) fs::permissions(runtime.path, fs::perms(0755));
    const std::string mark = "ZORNEX_E2E_MARK=" + std::to_string(getpid()) + "-tour";
    const fs::path errors = logs.path / "stderr";
    // A desktop session's environment, with every per-user folder under the
    // empty home, a temporary folder of its own, and no session bus.
    // clang-format off
    Started zornex({}, {{"HOME", home.path.string()},
                        {"XDG_RUNTIME_DIR", GetParam() == RuntimeFolder::None
                                                ? std::nullopt
                                                : std::optional<std::string>(runtime.path.string())},
                        {"TMPDIR", temp.path.string()},
                        {"XDG_CACHE_HOME", std::nullopt},
                        {"XDG_CONFIG_HOME", std::nullopt},
                        {"XDG_DATA_HOME", std::nullopt},
                        {"XDG_STATE_HOME", std::nullopt},
                        {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                        {mark.substr(0, mark.find('=')), mark.substr(mark.find('=') + 1)}},
                   errors);
    // clang-format on
    const auto main = keysToMainScreen();
    ASSERT_TRUE(main) << "no main screen";
    EXPECT_EQ(e2e::unconfined(zornex.pid()), "");
    // EXIT holds the focus: three warnings (one, one and two beeps), then
    // four beeps and the options.
    for (const char* title : {"!!!! WARNING 1!!!!", "!!!! WARNING 2!!!!", "!!!! WARNING 3!!!!"}) {
        e2e::key("space");
        const auto box = e2e::findWindow(title, e2e::left());
        ASSERT_TRUE(box) << "no box " << title;
        ASSERT_TRUE(activate(*box)) << title;
        EXPECT_EQ(startedBy(zornex.pid(), mark), std::vector<std::string>{}) << "while " << title << " is open";
        e2e::key("Return");
        ASSERT_TRUE(e2e::gone(title, e2e::left())) << title;
        ASSERT_TRUE(activate(*main));
    }
    e2e::key("space");
    const auto options = e2e::findWindow(kCaption, kOptionsW, kOptionsH, e2e::left());
    ASSERT_TRUE(options) << "no options screen";
    e2e::sh("sleep 1");  // the four beeps, one after the other
    EXPECT_EQ(startedBy(zornex.pid(), mark), std::vector<std::string>{}) << "during the run";

    ASSERT_TRUE(activate(*options));
    e2e::key("alt+F4");  // the last screen: the program ends
    const auto code = zornex.waitExit(e2e::left());
    ASSERT_TRUE(code) << "the process did not end; " << e2e::stillRunning(zornex.pid());
    EXPECT_EQ(*code, 0);
    e2e::sh("sleep 1");  // time for a daemon to show that it outlived the program
    EXPECT_EQ(startedBy(zornex.pid(), mark), std::vector<std::string>{}) << "after the run";
    EXPECT_EQ(home.contents(), std::vector<std::string>{}) << "the home folder stays empty";
    EXPECT_EQ(runtime.contents(), std::vector<std::string>{}) << "the runtime folder stays empty";
    EXPECT_EQ(temp.contents(), std::vector<std::string>{}) << "nothing in the temporary folder";
    EXPECT_EQ(lines(errors), std::vector<std::string>{}) << "nothing on standard error";
}

INSTANTIATE_TEST_SUITE_P(RuntimeFolders, PlatformRealWindowTour,
                         testing::Values(RuntimeFolder::Own, RuntimeFolder::None, RuntimeFolder::Wrong),
                         [](const testing::TestParamInfo<RuntimeFolder>& info) {
                             switch (info.param) {
                             case RuntimeFolder::Own: return std::string("OwnRuntimeFolder");
                             case RuntimeFolder::None: return std::string("NoRuntimeFolder");
                             case RuntimeFolder::Wrong: return std::string("WrongRuntimeFolder");
                             }
                             return std::string();
                         });

// ---- the bell's sound ----------------------------------------------------------

namespace {

// Where a beep can go: nowhere but the X bell (no sound server, with the
// session's runtime folder or without one), or to a sound server of the
// user's own (PulseAudio, headless, on a sink that plays to nothing), which
// left its cookie in the home folder as it does, or had it elsewhere.
enum class SoundSetUp { NoServer, NoServerNoRuntimeFolder, Server, ServerWithoutCookie };

// What the tracer saw the program do to files (a trace file for each
// process and thread, as strace -ff writes them): every call that made,
// removed, renamed or linked one, and every open for writing, that
// succeeded. (Qt asks for the runtime folder with a mkdir that finds it
// there, or that cannot succeed: those make nothing.)
std::vector<std::string> fileWrites(const fs::path& folder, std::vector<std::string>* connects) {
    static const std::regex call(R"(^(\w+)\((.*)\)\s+=\s+(-?\d+))");
    std::vector<std::string> out;
    for (const auto& file : fs::directory_iterator(folder)) {
        if (file.path().filename().string().rfind("trace.", 0) != 0) continue;
        for (const std::string& line : lines(file.path())) {
            std::smatch m;
            if (!std::regex_search(line, m, call)) continue;
            const std::string name = m[1], args = m[2];
            const long result = std::stol(m[3]);
            if (name == "connect") {
                if (connects) connects->push_back(line);
            } else if (name == "open" || name == "openat" || name == "creat") {
                const bool writing = name == "creat" || args.find("O_WRONLY") != std::string::npos ||
                                     args.find("O_RDWR") != std::string::npos ||
                                     args.find("O_CREAT") != std::string::npos ||
                                     args.find("O_TRUNC") != std::string::npos;
                if (writing && result >= 0) out.push_back(line);
            } else if (result == 0) {
                out.push_back(line);
            }
        }
    }
    return out;
}

class BellUnderTrace : public testing::TestWithParam<SoundSetUp> {};

}  // namespace

TEST_P(BellUnderTrace, ABeepWritesNoFileMakesNoFolderAndGoesToTheSoundServerWhereOneRuns) {
    for (const char* tool : {"strace", "pulseaudio", "pactl"})
        ASSERT_EQ(e2e::sh(std::string("command -v ") + tool).status, 0)
            << tool << " is missing (scripts/setup --tests)";
    const SoundSetUp setUp = GetParam();
    const bool server = setUp == SoundSetUp::Server || setUp == SoundSetUp::ServerWithoutCookie;
    TempDir home, runtime, temp, logs, serverHome;
    const std::string socket = (runtime.path / "pulse" / "native").string();
    // The user's own sound server: its runtime folder is the session's, and
    // its home the user's, where it leaves the cookie; or another home.
    pid_t pulse = -1;
    const std::string serverHomeFolder = setUp == SoundSetUp::Server ? home.path.string() : serverHome.path.string();
    if (server) {
        vdisplay::SpawnOptions options;
        options.env = {"HOME=" + serverHomeFolder, "XDG_RUNTIME_DIR=" + runtime.path.string(),
                       "DBUS_SESSION_BUS_ADDRESS=disabled:"};
        options.stderrFile = (logs.path / "pulseaudio").string();
        pulse = vdisplay::spawn({"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-n",
                                 "--load=module-native-protocol-unix", "--load=module-null-sink"},
                                options);
        ASSERT_TRUE(e2e::waitFor([&] { return fs::is_socket(socket); }, e2e::left()))
            << "the sound server did not start: " << readAll((logs.path / "pulseaudio").string());
    }
    struct StopServer {
        pid_t pid;
        ~StopServer() {
            if (pid > 0) vdisplay::stop(pid);
        }
    } stopServer{pulse};

    const fs::path errors = logs.path / "stderr";
    Started zornex({},
                   {{"HOME", home.path.string()},
                    {"XDG_RUNTIME_DIR", setUp == SoundSetUp::NoServerNoRuntimeFolder
                                            ? std::nullopt
                                            : std::optional<std::string>(runtime.path.string())},
                    {"TMPDIR", temp.path.string()},
                    {"XDG_CACHE_HOME", std::nullopt},
                    {"XDG_CONFIG_HOME", std::nullopt},
                    {"XDG_DATA_HOME", std::nullopt},
                    {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                    {"PULSE_SERVER", std::nullopt},
                    {"PULSE_COOKIE", std::nullopt},
                    {"PULSE_RUNTIME_PATH", std::nullopt},
                    {"PULSE_CONFIG_PATH", std::nullopt}},
                   errors,
                   {"strace", "-ff", "-qq", "-o", (logs.path / "trace").string(), "-e", "signal=none", "-e",
                    "trace=open,openat,creat,mkdir,mkdirat,symlink,symlinkat,rename,renameat,renameat2,unlink,"
                    "unlinkat,link,linkat,connect"});
    const auto main = keysToMainScreen();
    ASSERT_TRUE(main) << "no main screen";
    // EXIT holds the focus: a beep, then the first warning.
    e2e::key("space");
    const auto box = e2e::findWindow("!!!! WARNING 1!!!!", e2e::left());
    ASSERT_TRUE(box) << "no warning";
    if (server) {
        const e2e::Result clients =
            e2e::sh("HOME=" + serverHomeFolder + " PULSE_SERVER=unix:" + socket + " pactl list clients 2>&1");
        const bool heard = clients.out.find("application.name = \"Zornex\"") != std::string::npos;
        // Without the cookie to read, the sound library would write one: the
        // X bell then.
        EXPECT_EQ(heard, setUp == SoundSetUp::Server) << clients.out;
    }
    ASSERT_TRUE(activate(*box));
    e2e::key("Return");
    ASSERT_TRUE(e2e::gone("!!!! WARNING 1!!!!", e2e::left()));
    ASSERT_TRUE(activate(*main));
    e2e::key("alt+F4");
    const auto code = zornex.waitExit(e2e::left());
    ASSERT_TRUE(code) << "the process did not end; " << e2e::stillRunning(zornex.pid());
    EXPECT_EQ(*code, 0);

    std::vector<std::string> connects;
    EXPECT_EQ(fileWrites(logs.path, &connects), std::vector<std::string>{});
    std::vector<std::string> toSound;
    for (const std::string& c : connects)
        if (c.find("pulse") != std::string::npos) toSound.push_back(c);
    if (setUp == SoundSetUp::Server) {
        ASSERT_EQ(toSound.size(), 1u) << "one connection to the sound server";
        EXPECT_NE(toSound[0].find(socket), std::string::npos) << toSound[0];
        EXPECT_NE(toSound[0].find("= 0"), std::string::npos) << toSound[0];
    } else {
        EXPECT_EQ(toSound, std::vector<std::string>{}) << "no sound server asked for";
    }
    // The user's server keeps its cookie in the home folder; otherwise it
    // stays empty.
    if (setUp != SoundSetUp::Server) {
        EXPECT_EQ(home.contents(), std::vector<std::string>{}) << "the home folder stays empty";
    }
    EXPECT_EQ(temp.contents(), std::vector<std::string>{}) << "nothing in the temporary folder";
    EXPECT_EQ(lines(errors), std::vector<std::string>{}) << "nothing on standard error";
}

INSTANTIATE_TEST_SUITE_P(SoundSetUps, BellUnderTrace,
                         testing::Values(SoundSetUp::NoServer, SoundSetUp::NoServerNoRuntimeFolder, SoundSetUp::Server,
                                         SoundSetUp::ServerWithoutCookie),
                         [](const testing::TestParamInfo<SoundSetUp>& info) {
                             switch (info.param) {
                             case SoundSetUp::NoServer: return std::string("NoSoundServer");
                             case SoundSetUp::NoServerNoRuntimeFolder:
                                 return std::string("NoSoundServerNoRuntimeFolder");
                             case SoundSetUp::Server: return std::string("SoundServer");
                             case SoundSetUp::ServerWithoutCookie: return std::string("SoundServerWithoutCookie");
                             }
                             return std::string();
                         });

TEST(PlatformRealWindow, QtsCommandLineOptionsChangeNothing) {
    // The first warning box: with -reverse Qt would mirror it (icon right,
    // text left of it); with -platform offscreen no window would open here.
    TempDir logs;
    auto warningBox = [&](const std::vector<std::string>& args, std::string* image) {
        Started zornex(args, {}, logs.path / "stderr");
        const auto main = keysToMainScreen();
        ASSERT_TRUE(main) << "no main screen on this display";
        e2e::key("space");
        const auto box = e2e::findWindow("!!!! WARNING 1!!!!", e2e::left());
        ASSERT_TRUE(box);
        ASSERT_TRUE(activate(*box));
        *image = e2e::sh("xwd -silent -id " + std::to_string(*box)).out;
        ASSERT_GT(image->size(), 1000u);
    };
    std::string plain;
    warningBox({}, &plain);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-reverse"}, std::vector<std::string>{"-platform", "offscreen"}}) {
        SCOPED_TRACE(args.front());
        std::string with;
        warningBox(args, &with);
        EXPECT_TRUE(with == plain) << "the box looks different";
    }
}

TEST(PlatformRealWindow, WhereNoWindowCanOpenOneLineAndExitCodeOne) {
    TempDir runtime, logs;
    // Displays that take the connection and never reply: a socket nobody
    // serves, a stopped X server, a silent Wayland socket. And an X screen of
    // 256 colours.
    DisplayNumber silentNumber;
    ASSERT_GE(silentNumber.number(), 0);
    SilentSocket silentX(silentNumber.socketPath());
    ASSERT_TRUE(silentX.ok());
    vdisplay::VirtualDisplay stopped({.windowManager = false});
    ASSERT_EQ(kill(stopped.server(), SIGSTOP), 0);
    SilentSocket silentWayland((runtime.path / "wayland-silent").string());
    ASSERT_TRUE(silentWayland.ok());
    vdisplay::VirtualDisplay eightBit({.width = 800, .height = 600, .depth = 8, .windowManager = false});
    // An X server with no client place left (the least limit there is).
    vdisplay::VirtualDisplay crowded({.windowManager = false, .maxClients = 64});
    FullDisplay full(crowded.name());
    ASSERT_EQ(full.refusal(), "Maximum number of clients reached") << "after " << full.clients() << " clients";
    struct Case {
        const char* what;
        Changes env;
        const char* says;
    };
    // clang-format off
    const Case cases[] = {
        {"no display", {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}, "no display"},
        {"an X server that is not there", {{"DISPLAY", missingDisplay()}}, "does not answer"},
        {"Wayland alone, no usable Wayland",
         {{"DISPLAY", std::nullopt},
          {"WAYLAND_DISPLAY", "zornex-e2e-missing"},
          {"XDG_RUNTIME_DIR", runtime.path.string()}},
         "Wayland"},
        {"vnc, which serves the windows to the network", {{"QT_QPA_PLATFORM", "vnc"}}, "\"vnc\""},
        {"offscreen, which shows nothing", {{"QT_QPA_PLATFORM", "offscreen"}}, "\"offscreen\""},
        {"a list with a platform that is no desktop", {{"QT_QPA_PLATFORM", "xcb;linuxfb"}}, "\"linuxfb\""},
        {"an X socket that never replies", {{"DISPLAY", silentNumber.name()}}, "does not answer"},
        {"a stopped X server", {{"DISPLAY", stopped.name()}}, "does not answer"},
        {"a Wayland socket that never replies",
         {{"DISPLAY", std::nullopt},
          {"WAYLAND_DISPLAY", "wayland-silent"},
          {"XDG_RUNTIME_DIR", runtime.path.string()}},
         "the Wayland display \"wayland-silent\" does not answer"},
        {"an X screen of 256 colours", {{"DISPLAY", eightBit.name()}}, "has too few colours"},
        {"an X server at its client limit", {{"DISPLAY", crowded.name()}},
         "refuses the connection (the X server says: \"Maximum number of clients reached\")"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path errors = logs.path / "stderr";
        Started zornex({}, c.env, errors);
        const auto code = zornex.waitExit(e2e::left());
        ASSERT_TRUE(code) << "still running";
        EXPECT_EQ(*code, 1);
        const auto said = lines(errors);
        ASSERT_EQ(said.size(), 1u) << "one line on standard error";
        EXPECT_EQ(said[0].rfind("zornex: ", 0), 0u) << said[0];
        EXPECT_NE(said[0].find(c.says), std::string::npos) << said[0];
    }
    EXPECT_TRUE(e2e::visibleWindows("Form4").empty());
}

TEST(PlatformRealWindow, ADisplayThatGoesAwayEndsTheProgramWithOneLineAndExitCodeOne) {
    TempDir logs;
    const fs::path errors = logs.path / "stderr";
    auto display = std::make_unique<vdisplay::VirtualDisplay>(vdisplay::DisplayOptions{.windowManager = false});
    const std::string name = display->name();
    Started zornex({}, {{"DISPLAY", name}}, errors);
    ASSERT_TRUE(e2e::waitFor(
        [&] { return !e2e::sh("DISPLAY=" + name + " xdotool search --onlyvisible --name '^Form4$'").out.empty(); },
        e2e::left()))
        << "no splash on " << name;
    ASSERT_EQ(kill(display->server(), SIGKILL), 0);
    const auto code = zornex.waitExit(e2e::left());
    ASSERT_TRUE(code) << "still running after its display went";
    EXPECT_EQ(*code, 1);
    EXPECT_EQ(lines(errors), std::vector<std::string>{
                                 "zornex: the X display \"" + name +
                                 "\" has gone (its server ended, or the connection to it broke): the program ends"});
    display.reset();
}

namespace {

// Splash "Начать", the welcome box's right-hand "OK", "FORMAT C:", then the
// compression option and "Запустить": the compression screen, whose caption
// is Cyrillic.
std::optional<unsigned long> roadToCompression() {
    using e2e::place;
    using e2e::px;
    const auto splash = e2e::findWindow("Form4", e2e::left());
    if (!splash) return std::nullopt;
    e2e::clickIn(*splash, place(screens::Form4::Design(), "Command1"));
    const auto welcome = e2e::findWindow("Zornex 2\\.8e \\(GOLD EDITION\\)", e2e::left());
    if (!welcome) return std::nullopt;
    e2e::clickIn(*welcome, place(screens::Form1::Design(), "Command1"));
    const rt::FormDesign& mainScreen = screens::Form2::Design();
    const auto main = e2e::findWindow(kCaption, px(mainScreen.clientWidth), px(mainScreen.clientHeight), e2e::left());
    if (!main) return std::nullopt;
    e2e::clickIn(*main, place(mainScreen, "Command2"));
    const rt::FormDesign& optionsScreen = screens::Form3::Design();
    const auto options =
        e2e::findWindow(kCaption, px(optionsScreen.clientWidth), px(optionsScreen.clientHeight), e2e::left());
    if (!options) return std::nullopt;
    e2e::clickIn(*options, place(optionsScreen, "check3"));
    e2e::clickIn(*options, place(optionsScreen, "Command1"));
    const rt::FormDesign& compression = screens::drvspase::Design();
    return e2e::findWindow("Zornex \\[сжатие дисков\\]", px(compression.clientWidth), px(compression.clientHeight),
                           e2e::left());
}

}  // namespace

TEST(PlatformRealWindow, TheWindowsLegacyNameIsRightInAnyLocale) {
    for (const char* locale : {"C", "ru_RU.KOI8-R", "ru_RU.UTF-8"}) {
        SCOPED_TRACE(locale);
        TempDir logs;
        Started zornex({}, {{"LANG", locale}, {"LC_ALL", locale}}, logs.path / "stderr");
        const auto compression = roadToCompression();
        ASSERT_TRUE(compression) << "no compression screen";
        // WM_NAME's type, its bytes as the conventions have it, and its
        // text as a UTF-8 client reads it.
        const std::string id = std::to_string(*compression);
        EXPECT_EQ(e2e::sh("xprop -id " + id + " -f WM_NAME 8x WM_NAME").out,
                  "WM_NAME(COMPOUND_TEXT) = 0x5a, 0x6f, 0x72, 0x6e, 0x65, 0x78, 0x20, 0x5b, 0x1b, 0x2d, 0x4c, 0xe1, "
                  "0xd6, 0xd0, 0xe2, 0xd8, 0xd5, 0x20, 0xd4, 0xd8, 0xe1, 0xda, 0xde, 0xd2, 0x5d");
        EXPECT_EQ(e2e::sh("LC_ALL=C.UTF-8 xprop -id " + id + " WM_NAME").out,
                  "WM_NAME(COMPOUND_TEXT) = \"Zornex [сжатие дисков]\"");
        EXPECT_EQ(e2e::sh("xprop -id " + id + " _NET_WM_NAME").out,
                  "_NET_WM_NAME(UTF8_STRING) = \"Zornex [сжатие дисков]\"");
        // The last screen, closed by the window manager: the program ends.
        // Asked for as a pager asks (_NET_CLOSE_WINDOW), not by Alt+F4: on
        // a loaded machine the key was lost now and then in this test's
        // first start, while the same request a moment later closed the
        // screen (Alt+F4 itself is tested along the roads).
        e2e::sh("wmctrl -i -c " + id);
        ASSERT_TRUE(zornex.waitExit(e2e::left())) << "the program did not end; " << e2e::stillRunning(zornex.pid());
    }
}

// The clip art's SVG module is loaded by the first screen that draws it, not
// at start.
TEST(PlatformRealWindow, TheSplashLoadsNoSvgModule) {
    e2e::Program zornex(ZORNEX_EXE);
    const auto splash = e2e::findWindow("Form4", e2e::left());
    ASSERT_TRUE(splash);
    // Up and drawn: whatever its start-up and first paint load is loaded.
    ASSERT_TRUE(e2e::becomesActive(*splash, e2e::left()));
    ASSERT_TRUE(e2e::painted(*splash, e2e::left())) << "the splash is not drawn";
    const e2e::Result maps = e2e::sh("cat /proc/" + std::to_string(zornex.pid()) + "/maps");
    ASSERT_EQ(maps.status, 0);
    ASSERT_NE(maps.out.find("libQt6Widgets"), std::string::npos);
    EXPECT_EQ(maps.out.find("Svg"), std::string::npos);
    EXPECT_EQ(maps.out.find("libqsvg"), std::string::npos);
}

namespace {

// A desktop session of the test's own, as a user's is with a screen reader
// on: a home and a runtime folder, a session bus with the accessibility bus
// that the desktop starts for the screen reader (dbus-daemon, through it
// at-spi2-core's launcher and registry), and a sound server (PulseAudio,
// its socket in the runtime folder, playing into a null sink). Everything
// it starts carries a mark and is ended with it.
class DesktopSession {
public:
    DesktopSession() {
        mark_ = "ZORNEX_E2E_MARK=" + std::to_string(getpid()) + "-session";
        std::vector<std::string> env{"HOME=" + home_.path.string(), "XDG_RUNTIME_DIR=" + runtime_.path.string(), mark_};
        int out = -1;
        bus_ = vdisplay::spawn({"dbus-daemon", "--session", "--nofork", "--print-address"},
                               {.env = env, .stdoutPipe = &out});
        const auto address = vdisplay::readLine(out, int(e2e::left().count()));
        close(out);
        if (!address || address->empty()) throw std::runtime_error("dbus-daemon gave no address");
        address_ = *address;
        // The launcher is started on the first request, as the desktop's is.
        const e2e::Result reply = e2e::sh("dbus-send --bus='" + address_ +
                                          "' --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress");
        const auto open = reply.out.find("string \""), close = reply.out.rfind('"');
        if (reply.status != 0 || open == std::string::npos || close <= open + 8)
            throw std::runtime_error("no accessibility bus: " + reply.out);
        accessibility_ = reply.out.substr(open + 8, close - open - 8);

        // The sound server and its client use the session's bus, as on a
        // desktop: without its address, and with a display, D-Bus would start
        // a bus of its own for them through the X server (dbus-launch
        // --autolaunch) and write its address into the home, at a time of
        // its own.
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + address_);
        sound_ = vdisplay::spawn(
            {"pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no", "--realtime=no",
             "--high-priority=no", "-L", "module-native-protocol-unix auth-anonymous=1", "-L", "module-null-sink"},
            {.env = env});
        const fs::path socket = runtime_.path / "pulse" / "native";
        if (!e2e::waitFor([&] { return fs::exists(socket); }, e2e::left()))
            throw std::runtime_error("the sound server made no socket");
        // What the sound server is asked to play, as it comes.
        soundEvents_ = vdisplay::spawn({"pactl", "subscribe"}, {.env = env, .stdoutPipe = &events_});
    }
    ~DesktopSession() {
        if (events_ >= 0) close(events_);
        vdisplay::stop(soundEvents_);
        vdisplay::stop(sound_);
        vdisplay::stop(bus_);
        // The launcher and its bus go with the session bus; whatever is left
        // is ended here.
        for (const std::string& left : startedBy(-1, mark_)) kill(pid_t(std::stol(left)), SIGTERM);
    }
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    const fs::path& home() const { return home_.path; }
    const fs::path& runtime() const { return runtime_.path; }
    const std::string& bus() const { return address_; }
    // Every file and folder of the home and the runtime folder.
    std::vector<std::string> contents() const {
        auto all = home_.contents();
        for (auto& f : runtime_.contents()) all.push_back(f);
        std::sort(all.begin(), all.end());
        return all;
    }

    // Sounds the server has been given to play since the last call, waiting
    // for at least `atLeast` of them (at most what is left of the test's
    // limit), then for any more that come within `settle`.
    int soundsPlayed(int atLeast, std::chrono::milliseconds settle) {
        int n = 0;
        const auto take = [&](std::chrono::milliseconds wait) {
            const auto line = vdisplay::readLine(events_, int(wait.count()));
            if (line && line->find("'new' on sink-input") != std::string::npos) ++n;
            return line.has_value();
        };
        while (n < atLeast && e2e::left().count() > 0 && take(e2e::left())) {
        }
        while (take(settle)) {
        }
        return n;
    }

    // An object on the accessibility bus: its owner's name on the bus, and
    // its path.
    struct Object {
        std::string dest, path;
    };
    static Object registry() { return {"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"}; }
    std::vector<Object> children(const Object& of) const {
        std::vector<Object> out;
        std::istringstream reply(call(of, "org.a11y.atspi.Accessible.GetChildren").out);
        std::string dest;
        for (std::string line; std::getline(reply, line);) {
            if (const auto s = line.find("string \""); s != std::string::npos) {
                dest = line.substr(s + 8, line.rfind('"') - s - 8);
            } else if (const auto p = line.find("object path \""); p != std::string::npos) {
                out.push_back({dest, line.substr(p + 13, line.rfind('"') - p - 13)});
            }
        }
        return out;
    }
    std::string name(const Object& of) const {
        const std::string out =
            call(of, "org.freedesktop.DBus.Properties.Get string:org.a11y.atspi.Accessible string:Name").out;
        const auto s = out.find("string \"");
        return s == std::string::npos ? std::string() : out.substr(s + 8, out.rfind('"') - s - 8);
    }

private:
    e2e::Result call(const Object& of, const std::string& method) const {
        return e2e::sh("dbus-send --bus='" + accessibility_ + "' --print-reply --dest='" + of.dest + "' '" + of.path +
                       "' " + method);
    }

    TempDir home_, runtime_;
    std::string mark_, address_, accessibility_;
    pid_t bus_ = -1, sound_ = -1, soundEvents_ = -1;
    int events_ = -1;
};

}  // namespace

// On a desktop with a sound server and a screen reader: under the program's
// restriction the beeps reach the sound server, Qt's accessibility bridge
// shows the windows to the screen reader, and nothing is written or said.
TEST(PlatformRealWindow, UnderItsRestrictionTheBeepsSoundAndTheScreenReaderSeesTheWindows) {
    DesktopSession session;
    TempDir temp, logs;
    const auto before = session.contents();  // the servers' own files
    const std::string mark = "ZORNEX_E2E_MARK=" + std::to_string(getpid()) + "-desktop";
    const fs::path errors = logs.path / "stderr";
    Started zornex({},
                   {{"HOME", session.home().string()},
                    {"XDG_RUNTIME_DIR", session.runtime().string()},
                    {"TMPDIR", temp.path.string()},
                    {"DBUS_SESSION_BUS_ADDRESS", session.bus()},
                    // As a desktop with a screen reader on says it.
                    {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"},
                    {"XDG_CACHE_HOME", std::nullopt},
                    {"XDG_CONFIG_HOME", std::nullopt},
                    {"XDG_DATA_HOME", std::nullopt},
                    {"XDG_STATE_HOME", std::nullopt},
                    {"PULSE_SERVER", std::nullopt},
                    {mark.substr(0, mark.find('=')), mark.substr(mark.find('=') + 1)}},
                   errors);
    const auto main = keysToMainScreen();
    ASSERT_TRUE(main) << "no main screen";
    EXPECT_EQ(e2e::unconfined(zornex.pid()), "");
    // The registry lists the program, and the program its main screen.
    std::string names;
    const bool shown = e2e::waitFor(
        [&] {
            names.clear();
            for (const auto& app : session.children(DesktopSession::registry())) {
                if (session.name(app) != "zornex") continue;
                for (const auto& window : session.children(app))
                    names += (names.empty() ? "" : ", ") + session.name(window);
            }
            return names.find("ZORNEX 2.8e (GOLD EDITION)") != std::string::npos;
        },
        e2e::left());
    EXPECT_TRUE(shown) << "the accessibility bus shows no main screen of zornex; its windows: " << names;
    RecordProperty("windows", names);
    // Three warnings (one, one and two beeps), then four beeps and the
    // options: each beep one sound for the server.
    for (const char* title : {"!!!! WARNING 1!!!!", "!!!! WARNING 2!!!!", "!!!! WARNING 3!!!!"}) {
        ASSERT_TRUE(activate(*main));
        e2e::key("space");
        const auto box = e2e::findWindow(title, e2e::left());
        ASSERT_TRUE(box) << "no box " << title;
        ASSERT_TRUE(activate(*box)) << title;
        e2e::key("Return");
        ASSERT_TRUE(e2e::gone(title, e2e::left())) << title;
    }
    ASSERT_TRUE(activate(*main));
    e2e::key("space");
    const auto options = e2e::findWindow(kCaption, kOptionsW, kOptionsH, e2e::left());
    ASSERT_TRUE(options) << "no options screen";
    EXPECT_EQ(session.soundsPlayed(8, 1500ms), 8) << "sounds the server was given to play";
    ASSERT_TRUE(activate(*options));
    e2e::key("alt+F4");
    const auto code = zornex.waitExit(e2e::left());
    ASSERT_TRUE(code) << "the process did not end; " << e2e::stillRunning(zornex.pid());
    EXPECT_EQ(*code, 0);
    EXPECT_EQ(startedBy(zornex.pid(), mark), std::vector<std::string>{}) << "after the run";
    EXPECT_EQ(session.contents(), before) << "the home and the runtime folder hold what the servers put there alone";
    EXPECT_EQ(temp.contents(), std::vector<std::string>{}) << "nothing in the temporary folder";
    EXPECT_EQ(lines(errors), std::vector<std::string>{}) << "nothing on standard error";
}
