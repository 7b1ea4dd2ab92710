// The program beside its reference in windows of the virtual display, driven
// as a user would (xdotool), and our bench programs run for their figures.
// Where to click and which windows to wait for comes from the screens'
// designs.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "bench/drivers.h"
#include "screens/entry/form1.h"
#include "screens/entry/form2.h"
#include "screens/entry/form4.h"
#include "screens/entry/form5.h"
#include "tests/e2e/designs.h"

namespace bench {

using e2e::px;

std::string log(const Config& c) { return c.work + "/children.log"; }

std::mt19937& rng() {
    // Seeded afresh in each process, so the order of runs differs from one benchmark run to the
    // next. Being static, the one generator carries on through all the shuffles instead of
    // repeating an order.
    static std::mt19937 g(std::random_device{}());
    return g;
}

SplashArea splashArea() {
    // The search for the topmost control starts from the client height, so a design without
    // controls would give the whole height less 4 rows.
    const rt::FormDesign& d = screens::Form4::Design();
    // A few rows clear of the buttons' top edge.
    float buttons = d.clientHeight;
    for (const rt::ControlDesign& c : d.controls) buttons = std::min(buttons, c.top);
    return {px(d.clientWidth), px(d.clientHeight), px(buttons) - 4};
}

namespace {

// A window of a screen: its caption and client size.
struct Window {
    std::string caption;
    int width, height;
};
Window windowOf(const rt::FormDesign& d) { return {d.caption, px(d.clientWidth), px(d.clientHeight)}; }

// The pixel at the centre of a control, in its window's client area.
std::pair<int, int> centre(const rt::FormDesign& d, const char* control) {
    // The control is looked up by name in the design, so a click follows the layout when the
    // design changes.
    const e2e::Rect r = e2e::place(d, control);
    return {px(r.left + r.width / 2), px(r.top + r.height / 2)};
}

void xdotool(const Config& c, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    // The callers go on as if the click or key had been delivered, so a failing xdotool ends the
    // run here and not as a puzzling timeout later.
    if (run(argv, {.stderrFile = log(c)}) != 0) fail("xdotool failed");
}

void clickAt(const Config& c, X& x, unsigned long window, std::pair<int, int> at) {
    // The origin is asked for at every click, because xdotool moves in screen coordinates while
    // the target is given within the client area. With the origin at (100, 50) and a target of
    // (30, 20), the pointer goes to (126, 66), then to (130, 70), and clicks there.
    const auto [ox, oy] = x.origin(window);
    // In from a few pixels away, so that the window sees the pointer
    // arrive even where the last click left it.
    xdotool(c, {"mousemove", std::to_string(ox + at.first - 4), std::to_string(oy + at.second - 4), "mousemove",
                std::to_string(ox + at.first), std::to_string(oy + at.second), "click", "--delay", "0", "1"});
}

// Splash "Начать", then the welcome box's "OK": the main screen.
unsigned long toMainScreen(const Config& c, X& x, pid_t pid, unsigned long splash) {
    clickAt(c, x, splash, centre(screens::Form4::Design(), "Command1"));
    const Window welcomeBox = windowOf(screens::Form1::Design());
    // The process, the caption and the client size together pick out the window, so a change to a
    // design's caption or size carries over to this wait by itself.
    const auto welcome = x.waitWindow(pid, welcomeBox.caption, welcomeBox.width, welcomeBox.height, 10000);
    if (!welcome) fail("no welcome box");
    clickAt(c, x, *welcome, centre(screens::Form1::Design(), "Command1"));
    const Window mainScreen = windowOf(screens::Form2::Design());
    const auto main = x.waitWindow(pid, mainScreen.caption, mainScreen.width, mainScreen.height, 10000);
    if (!main) fail("no main screen");
    return *main;
}

// Starts one subject and waits for its painted splash. The process is still running on return, and
// its id comes back through pid: the caller must stop it.
StartUp startOne(const Config& c, X& x, const Subject& s, const Picture& splash, pid_t& pid) {
    const SplashArea area = splashArea();
    const auto up = x.startUp([&] { return spawn(s.argv, {.stderrFile = log(c)}); }, pid, splash, area.width,
                              area.height, area.rows, 15000);
    if (!up) {
        // Stopped before fail(), since the caller gets no chance to do it and the child would
        // outlive the benchmark.
        stop(pid);
        fail(s.name + ": no painted splash within 15 s (see " + log(c) + ")");
    }
    return *up;
}

void startUpRounds(const Config& c, X& x, const Picture& splash, const std::vector<Subject>& subjects,
                   WindowFigures& f) {
    // Once each before counting: the first start reads everything from disk.
    for (const Subject& s : subjects) {
        pid_t pid = -1;
        startOne(c, x, s, splash, pid);
        stop(pid);
    }
    std::fprintf(stderr, "start-up: %d rounds\n", c.startRounds);
    for (int round = 0; round < c.startRounds; ++round) {
        // A fresh order each round keeps one subject from always running right after the other, so
        // slow drifts of the machine spread over both.
        std::vector<Subject> order = subjects;
        std::shuffle(order.begin(), order.end(), rng());
        for (const Subject& s : order) {
            pid_t pid = -1;
            const StartUp up = startOne(c, x, s, splash, pid);
            stop(pid);
            f.painted[s.name].add(up.paintedMs);
            f.mapped[s.name].add(up.mappedMs);
            sleepMs(100);
        }
    }
}

void idleRounds(const Config& c, X& x, const Picture& splash, const std::vector<Subject>& subjects, WindowFigures& f) {
    std::fprintf(stderr, "memory and idle CPU: %d rounds\n", c.idleRounds);
    for (int round = 0; round < c.idleRounds; ++round) {
        std::vector<Subject> order = subjects;
        std::shuffle(order.begin(), order.end(), rng());
        for (const Subject& s : order) {
            pid_t pid = -1;
            const StartUp up = startOne(c, x, s, splash, pid);
            // Start-up work has to die down first, or it would count as idle CPU and blur the
            // memory reading.
            sleepMs(1000);
            const Memory m = memoryOf(pid);
            f.rssSplash[s.name].add(m.rssKb);
            f.anonSplash[s.name].add(m.anonKb);
            // Taken before any click, so that both subjects are measured in the same state: splash
            // shown, no input given.
            const Cpu cpu = idleCpu(pid, c.idleMs);
            f.cpuSplash[s.name].add(cpu.statMs);
            f.cpuClockSplash[s.name].add(cpu.clockMs);
            // The reference ends at its splash, so the main screen's figures are for the program
            // alone and need no key by name.
            if (s.program) {
                toMainScreen(c, x, pid, up.window);
                sleepMs(1000);
                const Memory main = memoryOf(pid);
                f.rssMain.add(main.rssKb);
                f.anonMain.add(main.anonKb);
            }
            stop(pid);
        }
    }
}

// Main screen -> about box (a click on the logo) -> main screen (Enter on
// its OK), over and over; memory after the first cycles and after the last.
void aboutCycles(const Config& c, X& x, const Picture& splash, const Subject& s, WindowFigures& f) {
    const rt::FormDesign& mainDesign = screens::Form2::Design();
    const Window mainScreen = windowOf(mainDesign), aboutBox = windowOf(screens::Form5::Design());
    const e2e::Rect logoPlace = e2e::place(mainDesign, "Image2");
    const auto logo = centre(mainDesign, "Image2");
    pid_t pid = -1;
    const StartUp up = startOne(c, x, s, splash, pid);
    unsigned long main = toMainScreen(c, x, pid, up.window);
    // Stores a memory reading in one of two places: the early one at firstCycles, otherwise the
    // final one. With the defaults these fall at cycles 100 and 1000, so the growth covers 900
    // cycles, after the first ones have filled the caches. If both counts were equal, only the
    // early figures would be set.
    const auto ok = [&](int done) {
        sleepMs(500);
        const Memory m = memoryOf(pid);
        if (done == c.firstCycles) {
            f.cycleRss100 = m.rssKb;
            f.cycleAnon100 = m.anonKb;
        } else {
            f.cycleRssEnd = m.rssKb;
            f.cycleAnonEnd = m.anonKb;
        }
    };
    // The two half-second pauses before the memory readings fall inside this stretch; over 1000
    // cycles they add about 1 ms to the mean.
    const auto t0 = Clock::now();
    for (int i = 1; i <= c.cycles; ++i) {
        const std::string cycle = "cycle " + std::to_string(i);
        // The waits run in a fixed order: window active, logo drawn, then the click. A click sent
        // earlier could reach a window that does not handle it yet.
        if (!x.waitActive(main, 10000)) fail(cycle + ": the main screen is not active");
        // The logo, green on black, drawn.
        if (!x.waitDark(main, px(logoPlace.left), px(logoPlace.top), px(logoPlace.width), px(logoPlace.height), 24,
                        10000))
            fail(cycle + ": the main screen shows no logo");
        std::optional<unsigned long> about;
        // Up to five clicks, each given a second to bring up the about box. Only the attempts
        // after the first count as retries, so a smooth run reports 0.
        for (int attempt = 0; attempt < 5 && !about; ++attempt) {
            if (attempt > 0) ++f.cycleRetries;  // a lost click, counted and given again
            // Every other cycle a little to the side: two clicks at one
            // place within the double-click time make a double click.
            const int side = (i % 2) ? -20 : 20;
            // The side hangs on the cycle, not on the attempt: odd cycles click 20 pixels left of
            // the centre, even ones 20 right, and a retry returns to the same spot after its wait.
            clickAt(c, x, main, {logo.first + side, logo.second});
            about = x.waitWindow(pid, aboutBox.caption, aboutBox.width, aboutBox.height, 1000);
        }
        if (!about) fail(cycle + ": no about box");
        if (!x.waitGone(main, 10000)) fail(cycle + ": the main screen stayed");
        if (!x.waitActive(*about, 10000)) fail(cycle + ": the about box is not active");
        // The key names no window and goes to whichever has the focus, which is why the about box
        // must be active first.
        xdotool(c, {"key", "Return"});
        const auto next = x.waitWindow(pid, mainScreen.caption, mainScreen.width, mainScreen.height, 10000, main);
        if (!next) fail(cycle + ": no main screen after the about box");
        if (!x.waitGone(*about, 10000)) fail(cycle + ": the about box stayed");
        // The main screen can come back under a new window id, so the next cycle has to wait for
        // and click this one.
        main = *next;
        if (i == c.firstCycles || i == c.cycles) ok(i);
    }
    f.cycleMs = msBetween(t0, Clock::now()) / c.cycles;
    stop(pid);
}

}  // namespace

void realWindows(const Config& c, X& x, const Picture& splash, const std::vector<Subject>& subjects, WindowFigures& f) {
    // The order of the three parts matters little for the results, as each starts its own
    // processes and stops them again.
    startUpRounds(c, x, splash, subjects, f);
    idleRounds(c, x, splash, subjects, f);
    std::fprintf(stderr, "main screen -> about box -> main screen: %d cycles\n", c.cycles);
    for (const Subject& s : subjects)
        if (s.program) aboutCycles(c, x, splash, s, f);
}

void creditsIdle(const Config& c, Pair& cpu, Pair& cpuClock) {
    std::fprintf(stderr, "idle CPU of a 5 ms timer: %d rounds\n", c.creditsRounds);
    // The names are the keys under which the figures are filed, the same two as for the window
    // runs.
    const std::vector<std::pair<std::string, std::vector<std::string>>> subjects{
        {"program", {BENCH_QT, "rest", "titri"}}, {"reference", {BENCH_REFERENCE, "--timer", "5"}}};
    for (int round = 0; round < c.creditsRounds; ++round) {
        auto order = subjects;
        std::shuffle(order.begin(), order.end(), rng());
        for (const auto& [name, argv] : order) {
            int fd = -1;
            const pid_t pid = spawn(argv, {.stdoutPipe = &fd, .stderrFile = log(c)});
            const auto ready = readLine(fd, 30000);
            // Only the first line is wanted. Closing here, before the check, covers the failure
            // path too and keeps descriptors from piling up over the rounds.
            close(fd);
            if (!ready || *ready != "ready") {
                stop(pid);
                fail(name + ": not ready for the idle reading");
            }
            // "ready" marks the end of the set-up; the second after it keeps the last of that work
            // out of the idle reading.
            sleepMs(1000);
            const Cpu used = idleCpu(pid, c.idleMs);
            cpu[name].add(used.statMs);
            cpuClock[name].add(used.clockMs);
            stop(pid);
        }
    }
}

double measured(const Config& c, const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    int fd = -1;
    const pid_t pid = spawn(argv, {.env = env, .stdoutPipe = &fd, .stderrFile = log(c)});
    const auto line = readLine(fd, 180000);
    close(fd);
    // Stopped before the line is checked, so a run without a measurement leaves no process behind
    // when fail() is reached.
    stop(pid);
    // rfind() with position 0 tests only for the prefix. Its 9 characters are skipped below, and
    // atof() stops at the first character that is not part of the number: "measured 12.5 ms" gives
    // 12.5.
    if (!line || line->rfind("measured ", 0) != 0) fail(argv[0] + " " + argv.back() + " gave no measurement");
    return std::atof(line->c_str() + 9);
}

void timers(const Config& c, std::map<std::string, Stats>& out) {
    // One entry per run, not per screen, because the counts differ: the default 3 + 3 + 5 + 2
    // gives 13 jobs. Shuffling the whole list spreads a screen's runs over the session.
    std::vector<std::string> jobs;
    for (const auto& [screen, n] : c.timerRuns)
        for (int i = 0; i < n; ++i) jobs.push_back(screen);
    std::shuffle(jobs.begin(), jobs.end(), rng());
    std::fprintf(stderr, "timers: %zu runs\n", jobs.size());
    for (const std::string& screen : jobs)
        out[screen].add(measured(c, {BENCH_QT, "run", screen}, {"QT_QPA_PLATFORM=offscreen"}));
}

std::string qtVersion(const Config& c) {
    int fd = -1;
    const pid_t p = spawn({BENCH_REFERENCE, "--qt-version"}, {.stdoutPipe = &fd, .stderrFile = log(c)});
    // No answer within 10 seconds gives "?" instead of ending the run, since the version is only
    // information beside the figures.
    const std::string qt = readLine(fd, 10000).value_or("?");
    close(fd);
    stop(p);
    return qt;
}

}  // namespace bench
