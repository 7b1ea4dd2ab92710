#include "tests/e2e/x11_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace e2e {

namespace {

// The program under test keeps its standard error (sanitizer reports go
// there); the display and the window manager write theirs to nowhere, so that
// one left behind never holds the test runner's output open.
enum class Errors { Keep, Discard };

pid_t spawn(const std::vector<std::string>& argv, Errors errors = Errors::Keep) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (errors == Errors::Discard) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
    return pid;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 40; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        usleep(50 * 1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

Result sh(const std::string& command) {
    Result r;
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == ' ')) r.out.pop_back();
    return r;
}

Session::Session(int width, int height) : width_(width), height_(height) {
    try {
        start();
    } catch (...) {
        // Leave nothing running behind a failed start: the test runner
        // would wait for it.
        stop(wm_);
        stop(xvfb_);
        throw;
    }
}

void Session::start() {
    // Tests run in parallel, each with its own display. Xvfb's own search for
    // a free number races with the others, so each session tries numbers of
    // its own; Xvfb writes the number to the pipe once it is ready, or exits.
    for (int attempt = 0; attempt < 40 && display_.empty(); ++attempt) {
        const int number = 100 + int((unsigned(getpid()) * 7u + unsigned(attempt) * 31u) % 800u);
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        // Appended, not ":" + std::to_string(...): GCC 12 at -O3 sees a
        // false overlap (-Wrestrict) in the insert at the front that the
        // latter makes.
        const std::string name = std::string(":").append(std::to_string(number));
        xvfb_ = spawn({"Xvfb", name, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                       std::to_string(width_) + "x" + std::to_string(height_) + "x24", "-nolisten", "tcp"},
                      Errors::Discard);
        close(fds[1]);
        std::string ready;
        char ch;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n') ready += ch;
        close(fds[0]);
        if (ready.empty()) {
            stop(xvfb_);  // that number was taken
            xvfb_ = -1;
            continue;
        }
        display_ = ":" + ready;
    }
    if (display_.empty()) throw std::runtime_error("Xvfb did not start");
    setenv("DISPLAY", display_.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    // Many window managers starting at once on one machine now and then lose
    // one at start-up (it exits at once): start it again then.
    wm_ = spawn({"openbox", "--sm-disable"}, Errors::Discard);
    int starts = 1;
    const bool wmUp = waitFor(
        [&] {
            if (sh("xprop -root _NET_SUPPORTING_WM_CHECK").out.find("window id") != std::string::npos) return true;
            if (waitpid(wm_, nullptr, WNOHANG) == wm_ && starts < 5) {
                std::fprintf(stderr, "the window manager exited at start-up; starting it again\n");
                wm_ = spawn({"openbox", "--sm-disable"}, Errors::Discard);
                ++starts;
            }
            return false;
        },
        std::chrono::seconds(20));
    if (!wmUp) throw std::runtime_error("the window manager did not start");
}

Session::~Session() {
    stop(wm_);
    stop(xvfb_);
}

Program::Program(const std::string& exe) { pid_ = spawn({exe}); }

Program::~Program() {
    if (!status_) stop(pid_);
}

std::optional<int> Program::waitExit(std::chrono::milliseconds timeout) {
    if (status_) return status_;
    int status = 0;
    const bool done = waitFor(
        [&] {
            const pid_t r = waitpid(pid_, &status, WNOHANG);
            return r == pid_;
        },
        timeout);
    if (!done) return std::nullopt;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
}

bool Program::running() { return !waitExit(std::chrono::milliseconds(0)); }

std::vector<unsigned long> visibleWindows(const std::string& name) {
    std::vector<unsigned long> out;
    std::istringstream in(sh("xdotool search --onlyvisible --name '^" + name + "$'").out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(std::stoul(line));
    return out;
}

std::optional<unsigned long> findWindow(const std::string& name, std::chrono::milliseconds timeout) {
    std::vector<unsigned long> found;
    waitFor(
        [&] {
            found = visibleWindows(name);
            return !found.empty();
        },
        timeout);
    if (found.empty()) return std::nullopt;
    return found.front();
}

std::vector<unsigned long> visibleWindows(const std::string& name, int width, int height) {
    std::vector<unsigned long> out;
    for (unsigned long w : visibleWindows(name)) {
        const Geometry g = geometry(w);
        if (g.width == width && g.height == height) out.push_back(w);
    }
    return out;
}

std::optional<unsigned long> findWindow(const std::string& name, int width, int height,
                                        std::chrono::milliseconds timeout) {
    std::vector<unsigned long> found;
    waitFor(
        [&] {
            found = visibleWindows(name, width, height);
            return !found.empty();
        },
        timeout);
    if (found.empty()) return std::nullopt;
    return found.front();
}

Geometry geometry(unsigned long window) {
    Geometry g;
    std::istringstream in(sh("xwininfo -id " + std::to_string(window)).out);
    for (std::string line; std::getline(in, line);) {
        auto value = [&](const char* key, int& out) {
            const auto p = line.find(key);
            if (p != std::string::npos) out = std::atoi(line.c_str() + p + std::string(key).size());
        };
        value("Absolute upper-left X:", g.x);
        value("Absolute upper-left Y:", g.y);
        value("Width:", g.width);
        value("Height:", g.height);
    }
    return g;
}

std::string property(unsigned long window, const std::string& name) {
    return sh("xprop -id " + std::to_string(window) + " " + name).out;
}

void moveTo(unsigned long window, int x, int y) {
    const Geometry g = geometry(window);
    sh("xdotool mousemove " + std::to_string(g.x + x) + " " + std::to_string(g.y + y));
}

void click() { sh("xdotool click 1"); }

void moveInto(unsigned long window, Rect r) { moveTo(window, px(r.left + r.width / 2), px(r.top + r.height / 2)); }

void clickIn(unsigned long window, Rect r) {
    moveInto(window, r);
    click();
}

bool gone(const std::string& name, std::chrono::milliseconds timeout) {
    return waitFor([&] { return visibleWindows(name).empty(); }, timeout);
}

bool gone(const std::string& name, int width, int height, std::chrono::milliseconds timeout) {
    return waitFor([&] { return visibleWindows(name, width, height).empty(); }, timeout);
}

void key(const std::string& keysym) { sh("xdotool key " + keysym); }

void clickAt(Point p) { sh("xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1"); }

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream all;
    all << in.rdbuf();
    return in ? all.str() : std::string();
}

// The first file of these that exists, read whole.
std::string firstOf(const std::vector<std::string>& paths) {
    for (const auto& p : paths)
        if (std::ifstream(p)) return readFile(p);
    return {};
}

// The text between <tag> and </tag> in the first <section>...</section>.
std::string xmlValue(const std::string& xml, const std::string& section, const std::string& tag) {
    const auto start = xml.find("<" + section + ">");
    if (start == std::string::npos) return {};
    const auto end = xml.find("</" + section + ">", start);
    const std::string part = xml.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const auto open = part.find("<" + tag + ">");
    if (open == std::string::npos) return {};
    const auto from = open + tag.size() + 2;
    return part.substr(from, part.find("</" + tag + ">", from) - from);
}

// A whole-number setting "key: value" of a theme file; -1 when absent.
int themeValue(const std::string& themerc, const std::string& key) {
    std::istringstream in(themerc);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ":", 0) == 0) return std::atoi(line.c_str() + key.size() + 1);
    return -1;
}

// The numbers of an xprop line "NAME(TYPE) = a, b, c".
std::vector<unsigned long> cardinals(const std::string& line) {
    std::vector<unsigned long> out;
    const auto eq = line.find('=');
    if (eq == std::string::npos) return out;
    std::istringstream in(line.substr(eq + 1));
    for (std::string item; std::getline(in, item, ',');) out.push_back(std::stoul(item, nullptr, 0));
    return out;
}

}  // namespace

std::optional<Point> closeButton(unsigned long window, std::string* why) {
    auto fail = [&](const std::string& reason) -> std::optional<Point> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const char* home = std::getenv("HOME");
    const std::string config = firstOf({std::string(home ? home : "") + "/.config/openbox/rc.xml", "/etc/xdg/openbox/rc.xml"});
    const std::string theme = xmlValue(config, "theme", "name");
    const std::string layout = xmlValue(config, "theme", "titleLayout");
    if (theme.empty() || layout.empty()) return fail("no openbox theme or title layout in rc.xml");
    if (layout.back() != 'C' || layout.find('L') == std::string::npos) return fail("title layout " + layout + " does not end in the close button");
    const std::string themerc = firstOf({std::string(home ? home : "") + "/.themes/" + theme + "/openbox-3/themerc",
                                         "/usr/share/themes/" + theme + "/openbox-3/themerc"});
    const int border = themeValue(themerc, "border.width");
    const int padX = themeValue(themerc, "padding.width");
    const int padY = themeValue(themerc, "padding.height");
    if (border < 0 || padX < 0 || padY < 0) return fail("theme " + theme + " lacks its border or padding");
    const std::vector<unsigned long> extents = cardinals(property(window, "_NET_FRAME_EXTENTS"));
    if (extents.size() != 4) return fail("no _NET_FRAME_EXTENTS");
    const int right = int(extents[1]), top = int(extents[2]);
    const int titleHeight = top - border;
    if (titleHeight <= 2 * (padY + 1)) return fail("no title bar");
    // Buttons are squares inside the title's padding; the last one ends a
    // pixel inside the padding at the right.
    const int buttonSize = titleHeight - 2 * (padY + 1);
    const Geometry g = geometry(window);
    const int titleRight = g.x + g.width + right - border;
    return Point{titleRight - padX - 1 - buttonSize / 2, g.y - top + border + titleHeight / 2};
}

bool offersClose(unsigned long window) {
    const std::vector<unsigned long> hints = cardinals(property(window, "_MOTIF_WM_HINTS"));
    constexpr unsigned long kFunctions = 1, kAll = 1, kClose = 32;
    if (hints.size() < 2 || !(hints[0] & kFunctions)) return true;  // no say: the window manager's default
    // With "all" set, the functions listed are the ones taken away.
    return (hints[1] & kAll) ? !(hints[1] & kClose) : (hints[1] & kClose) != 0;
}

void screenshot(const std::string& path) { sh("import -window root '" + path + "'"); }

}  // namespace e2e
