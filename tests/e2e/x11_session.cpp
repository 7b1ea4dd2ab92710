/*
 * Drives the desktop for the tests by running command-line X tools through the shell and parsing
 * what they print. A Session must exist first: it starts the virtual display and puts its name
 * into DISPLAY, where the tools and the program under test look for it. Waits poll the tools until
 * a condition holds or a timeout ends, and left() gives what remains of one shared deadline, so
 * that successive waits draw on the same budget. PropertyWatch instead keeps an xprop process
 * running and reads property changes from its pipe in order.
 */
#include "tests/e2e/x11_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {
// Set at load as well, so that left() already counts down before the first startTestLimit.
std::chrono::steady_clock::time_point testEnd = std::chrono::steady_clock::now() + kTestLimit;
}

void startTestLimit() { testEnd = std::chrono::steady_clock::now() + kTestLimit; }

// Zero, never negative, once the deadline has passed.
std::chrono::milliseconds left() {
    const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(testEnd - std::chrono::steady_clock::now());
    return std::max(rest, std::chrono::milliseconds(0));
}

// Error output is dropped, so a failing tool shows only in the status and in missing text. The
// redirection is appended to the command and covers just the last part of a line such as "a; b".
// Trailing newlines and spaces are cut, which lets callers test for empty output.
Result sh(const std::string& command) {
    Result r;
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    // -1 when the shell did not exit by itself, for example when a signal killed it.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == ' ')) r.out.pop_back();
    return r;
}

Session::Session(int width, int height)
    : display_(std::make_unique<vdisplay::VirtualDisplay>(vdisplay::DisplayOptions{.width = width, .height = height})),
      width_(width),
      height_(height) {
    // Set in the test's own environment, from which every tool and program started later inherits
    // it.
    setenv("DISPLAY", display_->name().c_str(), 1);
    // With either of these set, a Qt program could choose another platform and open no window on
    // the virtual display.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
}

Session::~Session() = default;

const std::string& Session::display() const { return display_->name(); }

Program::Program(const std::string& exe) { pid_ = vdisplay::spawn({exe}, {.keepStderr = true}); }

// With a status the child has been reaped and its pid may be in use elsewhere, so it is not
// signalled.
Program::~Program() {
    if (!status_) vdisplay::stop(pid_);
}

// A child can be reaped only once, so its exit code is kept and later calls answer from it.
std::optional<int> Program::waitExit(std::chrono::milliseconds timeout) {
    if (!status_) status_ = vdisplay::waitExit(pid_, timeout);
    return status_;
}

// A zero timeout checks once; if the program has ended, this call also collects its exit code.
bool Program::running() { return !waitExit(std::chrono::milliseconds(0)); }

// Text for a failure message, to show where a hanging program is stuck: wchan names the kernel
// function a thread sleeps in. What cannot be read is left blank.
std::string stillRunning(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    std::string out = "state: " + sh("grep '^State' " + proc + "/status").out + "\n";
    out += "threads (wait channels): " +
           sh("for t in " + proc + "/task/*; do printf '%s ' \"$(cat $t/wchan)\"; done").out + "\n";
    out += "visible windows:\n" +
           sh("for w in $(xdotool search --onlyvisible --name .); do printf '  %s %s\\n' \"$w\" \"$(xdotool "
              "getwindowname $w)\"; done")
               .out;
    out += "\nactive: " + std::to_string(activeWindow());
    return out;
}

// The name is a regular expression matched whole: "Form4" does not find "Form40", and a literal
// dot or bracket must come escaped. It stands in single quotes in the shell, so it must contain
// none.
std::vector<unsigned long> visibleWindows(const std::string& name) {
    std::vector<unsigned long> out;
    std::istringstream in(sh("xdotool search --onlyvisible --name '^" + name + "$'").out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(std::stoul(line));
    return out;
}

// With several matches the first one xdotool lists is taken, which need not be the topmost.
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

// Tells apart windows that share a caption, such as two screens of one program, by their exact
// size in pixels.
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

// Each key is looked up in each line: "  Width: 640" sets width to 640, and atoi skips the spaces.
// Case matters, so "Border width:" does not match, and "Absolute" keeps the relative position out.
// A field that is not printed keeps its default.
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

// For a property that is not set, xprop prints a line without "=", from which cardinals() makes an
// empty list.
std::string property(unsigned long window, const std::string& name) {
    return sh("xprop -id " + std::to_string(window) + " " + name).out;
}

// x and y count from the window's upper-left corner. The position is asked for on each call, so a
// window that has moved is still hit.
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

// Also true for a window that was never there, so a test should have seen it open first.
bool gone(const std::string& name, std::chrono::milliseconds timeout) {
    return waitFor([&] { return visibleWindows(name).empty(); }, timeout);
}

bool gone(const std::string& name, int width, int height, std::chrono::milliseconds timeout) {
    return waitFor([&] { return visibleWindows(name, width, height).empty(); }, timeout);
}

void key(const std::string& keysym) { sh("xdotool key " + keysym); }

// 0 stands for no active window or a failed call; X gives no window that id.
unsigned long activeWindow() {
    const std::string out = sh("xdotool getactivewindow").out;
    return out.empty() ? 0 : std::stoul(out);
}

bool becomesActive(unsigned long window, std::chrono::milliseconds timeout) {
    return waitFor([&] { return activeWindow() == window; }, timeout);
}

PropertyWatch::PropertyWatch(unsigned long window, const std::vector<std::string>& properties)
    : window_(window), properties_(properties) {
    // The test's own mark, there before the watch starts, so that it can
    // be watched too.
    sh("xprop -id " + std::to_string(window) + " -f ZORNEX_E2E_MARK 32c -set ZORNEX_E2E_MARK 0");
    // With -spy, xprop prints the properties once and then a line for each change, until it is
    // stopped.
    std::vector<std::string> argv{"xprop", "-spy", "-id", std::to_string(window), "ZORNEX_E2E_MARK"};
    argv.insert(argv.end(), properties.begin(), properties.end());
    pid_ = vdisplay::spawn(argv, {.stdoutPipe = &out_});
}

PropertyWatch::~PropertyWatch() {
    vdisplay::stop(pid_);
    if (out_ >= 0) close(out_);
}

// A timeout of zero or less returns empty at once, without reading, so callers may pass the rest
// of a deadline that is already over.
std::optional<std::string> PropertyWatch::next(std::chrono::milliseconds timeout) {
    return vdisplay::readLine(out_, int(timeout.count()));
}

// Reads away the lines printed before a fresh mark, so that a following changed() reports only
// later changes. With marks_ at 3, first is 4: the mark is set to 4, then 5 and so on until one is
// seen, while a late line for 3 from an earlier call is passed over.
bool PropertyWatch::catchUp(std::chrono::milliseconds timeout) {
    // xprop reads the properties first and only then asks for their
    // changes: a mark set meanwhile goes unseen, and is set again.
    const int first = marks_ + 1;
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        sh("xprop -id " + std::to_string(window_) + " -f ZORNEX_E2E_MARK 32c -set ZORNEX_E2E_MARK " +
           std::to_string(++marks_));
        // Each mark gets 200 ms to show up, or less when the whole timeout ends sooner.
        const auto retry = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (const auto line = next(std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::min(retry, end) - std::chrono::steady_clock::now()))) {
            const std::string prefix = "ZORNEX_E2E_MARK(CARDINAL) = ";
            if (line->rfind(prefix, 0) == 0 && std::atoi(line->c_str() + prefix.size()) >= first) return true;
        }
    }
    return false;
}

// The name must start the line and be followed by "(", so "WM_STATE" does not match a line for
// "_NET_WM_STATE". Lines are used up as they are read; further changes from the same request stay
// in the pipe until the next catchUp.
bool PropertyWatch::changed(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (const auto line =
               next(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())))
        for (const std::string& p : properties_)
            if (line->rfind(p + "(", 0) == 0) return true;
    return false;
}

// Takes screen coordinates, as closeButton returns them, not a place inside a window.
void clickAt(Point p) { sh("xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1"); }

namespace {

// A missing file and an empty one both give an empty string.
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
    // A plain text search, not a parser: an opening tag with attributes is not found, and the
    // first match in the section wins.
    const auto start = xml.find("<" + section + ">");
    if (start == std::string::npos) return {};
    const auto end = xml.find("</" + section + ">", start);
    const std::string part = xml.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const auto open = part.find("<" + tag + ">");
    if (open == std::string::npos) return {};
    // Skips the tag with its two brackets: for "name", 4 + 2 = 6 characters.
    const auto from = open + tag.size() + 2;
    // Without a closing tag the length becomes huge, and substr stops at the end of the section.
    return part.substr(from, part.find("</" + tag + ">", from) - from);
}

// A whole-number setting "key: value" of a theme file; -1 when absent.
int themeValue(const std::string& themerc, const std::string& key) {
    // "border.width: 1" gives 1. A setting of 0 is valid, which is why absence is -1 and callers
    // test for less than 0.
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
    // Base 0 reads both forms xprop prints, "24" and "0x18". An item that is no number makes stoul
    // throw.
    for (std::string item; std::getline(in, item, ',');) out.push_back(std::stoul(item, nullptr, 0));
    return out;
}

}  // namespace

// True once the window shows more than one colour and two shots in a row are identical, so neither
// a blank window nor one still being drawn counts.
bool painted(unsigned long window, std::chrono::milliseconds timeout) {
    // The pixels are the end of xwd's output: as many lines as the window
    // is high, of the length its header gives (xwd writes it big-endian).
    const std::string file = "/tmp/zornex-e2e-" + std::to_string(getpid()) + ".xwd";
    std::string before;
    const bool drawn = waitFor(
        [&] {
            sh("xwd -silent -id " + std::to_string(window) + " -out " + file);
            const std::string shot = readFile(file);
            auto word = [&](std::size_t at) {
                std::uint32_t v = 0;
                // The cast to an unsigned byte keeps a negative char from setting the higher bits
                // of the word.
                for (std::size_t i = 0; i < 4; ++i) v = v << 8 | std::uint8_t(shot[at + i]);
                return v;
            };
            // Must come before the first word(): the furthest one read ends at byte 51.
            if (shot.size() < 100) return false;
            // A window 640 pixels wide and 480 high at 4 bytes a pixel gives 2560 * 480 = 1228800
            // bytes, if the lines have no padding.
            const std::size_t bytes = std::size_t(word(12 * 4)) * word(5 * 4);  // bytes a line, lines
            const std::size_t pixel = std::max<std::size_t>(1, word(11 * 4) / 8);
            if (bytes == 0 || bytes > shot.size()) return false;
            const char* data = shot.data() + shot.size() - bytes;
            bool picture = false;
            // Compares each byte with the same byte of the first pixel: at 4 bytes a pixel,
            // data[9] with data[1]. The first difference proves a second colour.
            for (std::size_t i = pixel; i < bytes && !picture; ++i) picture = data[i] != data[i % pixel];
            // The previous shot starts out empty, so at least two shots are taken.
            const bool same = shot == before;
            before = shot;
            return picture && same;
        },
        timeout);
    std::remove(file.c_str());
    return drawn;
}

// Works out the middle of the button in screen coordinates from openbox's configuration, its theme
// and the window's frame. When something needed is missing it returns empty and, if why is not
// null, puts the reason there.
std::optional<Point> closeButton(unsigned long window, std::string* why) {
    auto fail = [&](const std::string& reason) -> std::optional<Point> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const char* home = std::getenv("HOME");
    const std::string config =
        firstOf({std::string(home ? home : "") + "/.config/openbox/rc.xml", "/etc/xdg/openbox/rc.xml"});
    const std::string theme = xmlValue(config, "theme", "name");
    const std::string layout = xmlValue(config, "theme", "titleLayout");
    if (theme.empty() || layout.empty()) return fail("no openbox theme or title layout in rc.xml");
    // The sum below counts from the right edge. That holds only when the close button comes last
    // and the label, which takes the spare width, stands before it.
    if (layout.back() != 'C' || layout.find('L') == std::string::npos)
        return fail("title layout " + layout + " does not end in the close button");
    const std::string themerc = firstOf({std::string(home ? home : "") + "/.themes/" + theme + "/openbox-3/themerc",
                                         "/usr/share/themes/" + theme + "/openbox-3/themerc"});
    const int border = themeValue(themerc, "border.width");
    const int padX = themeValue(themerc, "padding.width");
    const int padY = themeValue(themerc, "padding.height");
    if (border < 0 || padX < 0 || padY < 0) return fail("theme " + theme + " lacks its border or padding");
    const std::vector<unsigned long> extents = cardinals(property(window, "_NET_FRAME_EXTENTS"));
    if (extents.size() != 4) return fail("no _NET_FRAME_EXTENTS");
    // The property lists left, right, top, bottom.
    const int right = int(extents[1]), top = int(extents[2]);
    const int titleHeight = top - border;
    // Rejects frames too low for a button, so buttonSize below is at least 1.
    if (titleHeight <= 2 * (padY + 1)) return fail("no title bar");
    // Buttons are squares inside the title's padding; the last one ends a
    // pixel inside the padding at the right.
    const int buttonSize = titleHeight - 2 * (padY + 1);
    const Geometry g = geometry(window);
    const int titleRight = g.x + g.width + right - border;
    // With border 1, padding 3 by 2, right 1 and top 24, the title is 23 high and the button 17. A
    // window at 100,200 that is 400 wide has titleRight 500, so the point is x = 500 - 3 - 1 - 8 =
    // 488 and y = 200 - 24 + 1 + 11 = 188.
    return Point{titleRight - padX - 1 - buttonSize / 2, g.y - top + border + titleHeight / 2};
}

// The first number holds the flags, the second the functions. Functions 33 (all and close) means
// everything but close, so false; 36 lists close without "all", so true.
bool offersClose(unsigned long window) {
    const std::vector<unsigned long> hints = cardinals(property(window, "_MOTIF_WM_HINTS"));
    constexpr unsigned long kFunctions = 1, kAll = 1, kClose = 32;
    if (hints.size() < 2 || !(hints[0] & kFunctions)) return true;  // no say: the window manager's default
    // With "all" set, the functions listed are the ones taken away.
    return (hints[1] & kAll) ? !(hints[1] & kClose) : (hints[1] & kClose) != 0;
}

void screenshot(const std::string& path) { sh("import -window root '" + path + "'"); }

// An empty result means that every thread read was found restricted; otherwise it names each
// thread and field that differs.
std::string unconfined(pid_t pid) {
    const auto field = [](const std::string& status, const std::string& name) {
        std::istringstream in(status);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(name + ":", 0) == 0) {
                // "Seccomp:", a tab and "2" give "2". The colon in the match keeps "Seccomp" from
                // finding "Seccomp_filters".
                const auto from = line.find_first_not_of(" \t", name.size() + 1);
                return from == std::string::npos ? std::string() : line.substr(from);
            }
        return std::string("(none)");
    };
    const std::string mine = readFile("/proc/self/status");
    const std::string ours = field(mine, "Seccomp_filters");
    std::string problems;
    // Every thread of the program: those Qt started before the restriction
    // are held too.
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    int threads = 0;
    // With an error code, a process that has gone gives an empty loop instead of an exception.
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        const std::string status = readFile((task.path() / "status").string());
        if (status.empty()) continue;  // ended meanwhile
        ++threads;
        const std::string who = "thread " + task.path().filename().string() + ": ";
        const auto expect = [&](const std::string& name, const std::string& value) {
            if (field(status, name) != value)
                problems += who + name + ": " + field(status, name) + " (not " + value + "); ";
        };
        expect("NoNewPrivs", "1");
        // 2 is the kernel's filter mode.
        expect("Seccomp", "2");
        // Kernels before 5.9 do not count the filters.
        const std::string theirs = field(status, "Seccomp_filters");
        // Filters are inherited, so under a test that already runs with one, mode 2 alone proves
        // nothing: the program must show at least 2 filters, its own on top of the inherited one.
        if (theirs != "(none)" && ours != "(none)" && std::atoi(theirs.c_str()) <= std::atoi(ours.c_str()))
            problems += who + "Seccomp_filters: " + theirs + ", as many as the test's " + ours + "; ";
    }
    // Without this, a process with no readable thread would give the empty string that stands for
    // success.
    if (threads == 0) return "no " + tasks;
    return problems;
}

}  // namespace e2e
