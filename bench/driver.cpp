// The benchmarks: each figure of the program beside its reference, in
// rounds of shuffled order in one run, printed as a markdown table.
//   zornex_bench WORKDIR [--quick]
// WORKDIR receives the decoded splash picture, the children's error output
// (children.log) and the table (bench.md). The Windows rows run the Windows
// program and its reference under Wine: ZORNEX_BENCH_WIN_PROGRAM and
// ZORNEX_BENCH_WIN_REFERENCE name the two .exe files, ZORNEX_BENCH_WINEPREFIX
// a prefix made for them (scripts/bench sets all three).
#include <execinfo.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/x_probe.h"

namespace {

using namespace bench;

// The splash: 6780 x 5070 twips; its buttons lie below row 304.
constexpr int kTwips = 15;
// At 15 twips to the pixel the splash is 452 x 338 pixels. The 300 rows handed to startUp end
// above the buttons, so these are outside the area that has to match.
constexpr int kSplashW = 6780 / kTwips, kSplashH = 5070 / kTwips, kSplashRows = 300;
// These two titles differ only in the capitals of the first word. waitWindow gets kCaption for the
// main screen and kWelcome for the welcome box, each with that window's size, so the spelling must
// stay exact.
const std::string kCaption = "ZORNEX 2.8e (GOLD EDITION)";
const std::string kWelcome = "Zornex 2.8e (GOLD EDITION)";
// In pixels the welcome box is 286 x 144, the main screen 425 x 420 and the about box 264 x 159.
// All the divisions by 15 come out even, so no rounding enters the sizes.
constexpr int kWelcomeW = 4290 / kTwips, kWelcomeH = 2160 / kTwips;
constexpr int kMainW = 6375 / kTwips, kMainH = 6300 / kTwips;
constexpr int kAboutW = 3960 / kTwips, kAboutH = 2385 / kTwips;

// The centre of a control given in twips, in pixels of its window.
std::pair<int, int> centre(int left, int top, int width, int height) {
    // The division comes last, so the position is rounded down only once the centre is known. For
    // (5520, 4560, 1215, 375) the centre is 6127 and 4747 twips, which gives pixel (408, 316).
    return {(left + width / 2) / kTwips, (top + height / 2) / kTwips};
}

// The defaults are those of a full run; main replaces most of them for --quick. After that the
// functions below take it as const.
struct Config {
    std::string work;
    int startRounds = 20;
    int idleRounds = 4;
    int idleMs = 5000;
    // Memory growth is the difference of the readings at these two cycles divided by cycles -
    // firstCycles. So firstCycles must be at least 1 and below cycles, or a reading is missing or
    // the divisor is zero.
    int cycles = 1000, firstCycles = 100;
    int creditsRounds = 5;
    // The keys are screen names passed to bench_qt, which prints no measurement for a name absent
    // from its own table, and that ends the run. A screen also needs an entry in kTimerRuns to get
    // a row.
    std::map<std::string, int> timerRuns{{"format", 3}, {"drvspase", 3}, {"titri", 5}, {"save2", 2}};
    int simRounds = 5;
    // Kept as text because it goes to the child as an argument. The row's goal is shown only when
    // it is exactly "1000000".
    std::string randomEvents = "1000000";
    int randomRounds = 3;
    int wineRounds = 20;
    bool windowsOnly = false;  // --windows: the rows under Wine alone
    std::string winProgram, winReference, winePrefix;
};

// One generator serves all the shuffles. It is seeded at the first call, so the order of subjects
// differs from run to run.
std::mt19937& rng() {
    static std::mt19937 g(std::random_device{}());
    return g;
}

std::string log(const Config& c) { return c.work + "/children.log"; }

// The exception ends the whole run: main catches it, prints the text, stops the children and
// returns 1. Callers may therefore fail with children still running, and no table is written.
void fail(const std::string& what) { throw std::runtime_error(what); }

// ---- readings from /proc ----------------------------------------------------------

struct Memory {
    double rssKb = 0, anonKb = 0;
};

// The offsets 6 and 8 skip the labels "VmRSS:" and "RssAnon:"; atof then passes over the blanks
// and stops before the unit. If the file cannot be opened the loop does not run and rssKb stays 0.
Memory memoryOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    Memory m;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) m.rssKb = std::atof(line.c_str() + 6);
        if (line.rfind("RssAnon:", 0) == 0) m.anonKb = std::atof(line.c_str() + 8);
    }
    // A process that has ended, even one not yet waited for, has no VmRSS line. Without this check
    // its zero would enter the statistics as a reading.
    if (m.rssKb <= 0) fail("no memory reading for " + std::to_string(pid));
    return m;
}

// utime + stime, in ms.
double cpuMsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold spaces or a ')'. Splitting after
    // the last ')' keeps the field numbers right for any name.
    const auto close = all.rfind(')');
    if (close == std::string::npos) fail("no CPU reading for " + std::to_string(pid));
    std::istringstream fields(all.substr(close + 2));
    std::vector<std::string> f;
    for (std::string s; fields >> s;) f.push_back(s);
    // After the name: state is field 3, utime 14, stime 15.
    if (f.size() < 13) fail("short stat for " + std::to_string(pid));
    // The list begins with field 3, so field n is f[n - 3]: utime is f[11] and stime f[12]. This
    // is why at least 13 entries are needed.
    const double ticks = std::atof(f[11].c_str()) + std::atof(f[12].c_str());
    // The kernel counts here in whole clock ticks. At 100 ticks a second 7 ticks are 70 ms, and
    // nothing finer than 10 ms can be seen.
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// The same, summed over the process's threads by the kernel's CPU-time
// clock of the process, to the nanosecond.
double cpuClockMsOf(pid_t pid) {
    clockid_t clock;
    timespec t{};
    // clock_getcpuclockid returns its error number directly while clock_gettime returns -1.
    // Testing both against 0 covers either way of failing.
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0)
        fail("no CPU clock for " + std::to_string(pid));
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Two measures of the same stretch of time: statMs from the tick counts in /proc, clockMs from the
// finer CPU clock.
struct Cpu {
    double statMs = 0, clockMs = 0;
};

// Both counters run from the start of the process, so only the difference across the sleep counts
// and the cost of starting up drops out. The process must live through the whole wait, or the
// second reading fails the run.
Cpu idleCpu(pid_t pid, int ms) {
    const double stat0 = cpuMsOf(pid), clock0 = cpuClockMsOf(pid);
    sleepMs(ms);
    return {cpuMsOf(pid) - stat0, cpuClockMsOf(pid) - clock0};
}

// ---- statistics and the table -------------------------------------------------------

struct Stats {
    // The values stay in the order they were added. min, max and median need at least one value:
    // on an empty list they would read past its end, so callers test empty() first.
    std::vector<double> v;
    void add(double x) { v.push_back(x); }
    bool empty() const { return v.empty(); }
    double min() const { return *std::min_element(v.begin(), v.end()); }
    double max() const { return *std::max_element(v.begin(), v.end()); }
    // Sorts a copy and leaves v as it was. An even count takes the mean of the middle two: 3, 1,
    // 4, 2 gives 2.5.
    double median() const {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        const std::size_t n = s.size();
        return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }
};

std::string num(double x, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    return buf;
}

std::string triple(const Stats& s, int decimals) {
    // Figures that were not measured come out as a dash, so a row can be built without asking
    // whether its part of the run took place.
    if (s.empty()) return "—";
    return num(s.min(), decimals) + " / " + num(s.median(), decimals) + " / " + num(s.max(), decimals);
}

// The cells are finished text. An empty reference, ratio or goal is printed as a dash; the other
// three are printed as they are.
struct Row {
    std::string figure;
    std::string program;
    std::string reference;
    std::string ratio;
    std::string goal;
    std::string runs;
};

// Divides the first median by the second, so above 1.00 the program needs more than its reference:
// 110 against 100 gives "1.10". A reference median of 0 yields words in place of a division by
// zero.
std::string ratioOf(const Stats& a, const Stats& b, int decimals = 2) {
    if (a.empty() || b.empty()) return "—";
    if (b.median() == 0) return a.median() == 0 ? "— (both 0)" : "— (reference 0)";
    return num(a.median() / b.median(), decimals);
}

std::string machine(const Config& c) {
    std::string model = "?";
    std::ifstream cpu("/proc/cpuinfo");
    for (std::string line; std::getline(cpu, line);)
        if (line.rfind("model name", 0) == 0) {
            // Skips the colon and the blank after it. The first processor's entry is enough, so
            // the loop stops there.
            model = line.substr(line.find(':') + 2);
            break;
        }
    utsname u{};
    uname(&u);
    std::string os = "?";
    std::ifstream rel("/etc/os-release");
    for (std::string line; std::getline(rel, line);)
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            os = line.substr(12);
            os.erase(std::remove(os.begin(), os.end(), '"'), os.end());
        }
    int fd = -1;
    // The Qt version is the first line that the reference program prints for --qt-version. If no
    // line comes the table shows "?" and the run goes on.
    const pid_t p = spawn({BENCH_REFERENCE, "--qt-version"}, {.stdoutPipe = &fd, .stderrFile = log(c)});
    const std::string qt = readLine(fd, 10000).value_or("?");
    close(fd);
    stop(p);
    double load1 = 0;
    // Reads only the first number of the file, the load average over one minute. It stays 0 if the
    // file cannot be read.
    std::ifstream("/proc/loadavg") >> load1;
    return "CPU " + model + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores online; kernel " +
           u.release + "; " + os + "; Qt " + qt + "; load average " + num(load1, 2) + " at the start";
}

// ---- the real windows ----------------------------------------------------------------

struct Subject {
    // The name is the key under which results are stored, and runAll looks them up as "program"
    // and "reference". The flag marks the one that realWindows takes beyond the splash to the main
    // screen.
    std::string name;
    std::vector<std::string> argv;
    bool program;
};

void xdotool(const Config& c, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    if (run(argv, {.stderrFile = log(c)}) != 0) fail("xdotool failed");
}

void clickAt(const Config& c, X& x, unsigned long window, std::pair<int, int> at) {
    // Adds the window's place on the display to a point within the window. With the origin at
    // (100, 50), the point (408, 316) makes the pointer go to (504, 362), then to (508, 366), and
    // click there.
    const auto [ox, oy] = x.origin(window);
    // In from a few pixels away, so that the window sees the pointer
    // arrive even where the last click left it.
    xdotool(c, {"mousemove", std::to_string(ox + at.first - 4), std::to_string(oy + at.second - 4), "mousemove",
                std::to_string(ox + at.first), std::to_string(oy + at.second), "click", "--delay", "0", "1"});
}

// Splash "Начать", then the welcome box's "OK": the main screen.
unsigned long toMainScreen(const Config& c, X& x, pid_t pid, unsigned long splash) {
    // The splash must already be painted, which startOne ensures by returning only then. Each
    // click is followed by a wait for the window it should open, since the next click needs that
    // window's position.
    clickAt(c, x, splash, centre(5520, 4560, 1215, 375));
    const auto welcome = x.waitWindow(pid, kWelcome, kWelcomeW, kWelcomeH, 10000);
    if (!welcome) fail("no welcome box");
    clickAt(c, x, *welcome, centre(2520, 1440, 1455, 495));
    const auto main = x.waitWindow(pid, kCaption, kMainW, kMainH, 10000);
    if (!main) fail("no main screen");
    return *main;
}

// The start is passed as a function, so startUp itself launches the process and can time it from
// there. On success the process is left running and the caller must stop the pid; on failure it is
// stopped here before the exception.
StartUp startOne(const Config& c, X& x, const Subject& s, const Picture& splash, pid_t& pid) {
    const auto up = x.startUp([&] { return spawn(s.argv, {.stderrFile = log(c)}); }, pid, splash, kSplashW, kSplashH,
                              kSplashRows, 15000);
    if (!up) {
        stop(pid);
        fail(s.name + ": no painted splash within 15 s (see " + log(c) + ")");
    }
    return *up;
}

// The maps are keyed by subject name. The main-screen and cycle figures are plain values because
// only the program goes past the splash; the table sets its main screen beside the reference's
// splash.
struct WindowFigures {
    std::map<std::string, Stats> painted, mapped, rssSplash, anonSplash, cpuSplash, cpuClockSplash;
    Stats rssMain, anonMain;
    int cycleRetries = 0;
    // The readings named 100 are those taken at Config::firstCycles, which is cycle 10 in a quick
    // run. cycleMs is the average over all cycles.
    double cycleRss100 = 0, cycleRssEnd = 0, cycleAnon100 = 0, cycleAnonEnd = 0, cycleMs = 0;
};

// Works in three passes with fresh processes: start-up times, then memory and idle CPU, then the
// repeated about box. The settling waits and clicks of the later passes therefore never fall into
// a start-up time.
void realWindows(const Config& c, X& x, const Picture& splash, const std::vector<Subject>& subjects, WindowFigures& f) {
    // Once each before counting: the first start reads everything from disk.
    for (const Subject& s : subjects) {
        pid_t pid = -1;
        startOne(c, x, s, splash, pid);
        stop(pid);
    }
    std::fprintf(stderr, "start-up: %d rounds\n", c.startRounds);
    for (int round = 0; round < c.startRounds; ++round) {
        std::vector<Subject> order = subjects;
        // A new order in each round keeps either subject from regularly having the same place, so
        // a drift in the machine's load does not weigh on one alone.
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

    std::fprintf(stderr, "memory and idle CPU: %d rounds\n", c.idleRounds);
    for (int round = 0; round < c.idleRounds; ++round) {
        std::vector<Subject> order = subjects;
        std::shuffle(order.begin(), order.end(), rng());
        for (const Subject& s : order) {
            pid_t pid = -1;
            const StartUp up = startOne(c, x, s, splash, pid);
            // Gives the process a second to finish its start before memory is read. The splash
            // memory and idle CPU must both be taken before toMainScreen, which leaves the splash
            // for good.
            sleepMs(1000);
            const Memory m = memoryOf(pid);
            f.rssSplash[s.name].add(m.rssKb);
            f.anonSplash[s.name].add(m.anonKb);
            const Cpu cpu = idleCpu(pid, c.idleMs);
            f.cpuSplash[s.name].add(cpu.statMs);
            f.cpuClockSplash[s.name].add(cpu.clockMs);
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

    std::fprintf(stderr, "main screen -> about box -> main screen: %d cycles\n", c.cycles);
    // A single process goes through all the cycles, because growth shows only if what each cycle
    // leaves behind can add up.
    for (const Subject& s : subjects) {
        if (!s.program) continue;
        pid_t pid = -1;
        const StartUp up = startOne(c, x, s, splash, pid);
        unsigned long main = toMainScreen(c, x, pid, up.window);
        // The centre comes to pixel (349, 242) of the main screen. The waitDark call below watches
        // the same rectangle, from (304, 208) and 91 x 68 pixels large.
        const auto logo = centre(4200 + 360, 2400 + 720, 1365, 1020);  // Image2 in Frame3
        // Takes the memory reading for a finished cycle after half a second of rest. The cycle
        // number decides the place: firstCycles fills the early pair, any other the end pair.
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
        const auto t0 = Clock::now();
        for (int i = 1; i <= c.cycles; ++i) {
            // A click given before the screen is active and drawn could be lost, so both are
            // waited for first. Clicks that go astray all the same are repeated below.
            if (!x.waitActive(main, 10000)) fail("cycle " + std::to_string(i) + ": the main screen is not active");
            // The logo, green on black, drawn.
            if (!x.waitDark(main, 4560 / kTwips, 3120 / kTwips, 91, 68, 24, 10000))
                fail("cycle " + std::to_string(i) + ": the main screen shows no logo");
            std::optional<unsigned long> about;
            // Each attempt waits up to a second for the about box. After five without one the run
            // ends.
            for (int attempt = 0; attempt < 5 && !about; ++attempt) {
                if (attempt > 0) ++f.cycleRetries;  // a lost click, counted and given again
                // Every other cycle a little to the side: two clicks at one
                // place within the double-click time make a double click.
                const int side = (i % 2) ? -20 : 20;
                clickAt(c, x, main, {logo.first + side, logo.second});
                about = x.waitWindow(pid, "Form5", kAboutW, kAboutH, 1000);
            }
            if (!about) fail("cycle " + std::to_string(i) + ": no about box");
            if (!x.waitGone(main, 10000)) fail("cycle " + std::to_string(i) + ": the main screen stayed");
            if (!x.waitActive(*about, 10000)) fail("cycle " + std::to_string(i) + ": the about box is not active");
            // The key names no window, so it goes to whichever has the focus. The wait for the
            // about box to be active must therefore come first.
            xdotool(c, {"key", "Return"});
            const auto next = x.waitWindow(pid, kCaption, kMainW, kMainH, 10000, main);
            if (!next) fail("cycle " + std::to_string(i) + ": no main screen after the about box");
            if (!x.waitGone(*about, 10000)) fail("cycle " + std::to_string(i) + ": the about box stayed");
            // The window clicked in this cycle has been waited away, so the next cycle has to work
            // with the id of the one that took its place.
            main = *next;
            if (i == c.firstCycles || i == c.cycles) ok(i);
        }
        // The time includes the two half-second rests of the readings: about 1 ms a cycle over
        // 1000 cycles, but some 33 ms over the 30 of a quick run.
        f.cycleMs = msBetween(t0, Clock::now()) / c.cycles;
        stop(pid);
    }
}

// The Windows program and its reference under Wine, warm: one wineserver
// kept running for the whole set (as on a desktop where Wine already runs),
// each .exe started once before counting.
struct WineFigures {
    // Keyed by subject name like the figures above. rss and anon hold fewer values than the times,
    // as memory is read only in some rounds.
    std::map<std::string, Stats> painted, mapped, rss, anon;
};

void underWine(const Config& c, X& x, WineFigures& f) {
    // WINEDEBUG=-all silences Wine's own messages. The empty value turns off mscoree and mshtml,
    // and with them the offers to install Mono and Gecko; "d" disables winemenubuilder.exe, which
    // would write desktop menu entries.
    const std::vector<std::string> env{"WINEPREFIX=" + c.winePrefix, "WINEDEBUG=-all",
                                       "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d"};
    // With -p the server stays when its last client leaves, so later starts find it running. It
    // also means that it has to be ended by wineserver -k after the last round.
    if (run({"wineserver", "-p"}, {.env = env, .stderrFile = log(c)}) != 0) fail("wineserver did not start");
    // The splash as Wine's own decoder gives it (a few levels off Qt's).
    const std::string ppm = c.work + "/splash-wine.ppm";
    if (run({"wine", c.winReference, "--dump", ppm}, {.env = env, .stderrFile = log(c)}) != 0)
        fail("the Win32 reference cannot decode the splash");
    const Picture splash = Picture::readPpm(ppm);
    const std::vector<Subject> subjects{{"program", {"wine", c.winProgram}, true},
                                        {"reference", {"wine", c.winReference}, false}};
    // Wine's launcher (start.exe) starts the program as a process of its
    // own: that one owns the window and is the one measured.
    auto baseName = [](const std::string& path) { return path.substr(path.find_last_of('/') + 1); };
    // Asks the window's owner to end, stops the launcher, then gives the owner up to 250 x 20 ms =
    // 5 s before killing it. The test owner > 0 matters: kill with pid 0 would signal this
    // program's own process group, and -1 every process it may signal.
    auto end = [](pid_t launcher, long owner) {
        if (owner > 0) kill(pid_t(owner), SIGTERM);
        stop(launcher);
        // Signal 0 delivers nothing and only tells whether the process still exists. The wait
        // keeps one subject from still shutting down while the next is being timed.
        for (int i = 0; owner > 0 && i < 250 && kill(pid_t(owner), 0) == 0; ++i) sleepMs(20);
        if (owner > 0) kill(pid_t(owner), SIGKILL);
    };
    auto startWine = [&](const Subject& s, pid_t& pid) {
        // The last argument is the .exe name without its directory, since the window belongs to a
        // process other than the launcher. In the result, owner is that process, while pid is
        // still the launcher.
        const auto up = x.startUp([&] { return spawn(s.argv, {.env = env, .stderrFile = log(c)}); }, pid, splash,
                                  kSplashW, kSplashH, kSplashRows, 30000, baseName(s.argv.back()));
        if (!up) {
            stop(pid);
            // Without a painted splash there is no owner to signal. Ending the server takes the
            // remaining Wine processes of this prefix with it.
            run({"wineserver", "-k"}, {.env = env, .stderrFile = log(c)});
            fail("Wine, " + s.name + ": no painted splash within 30 s (see " + log(c) + ")");
        }
        return *up;
    };
    for (const Subject& s : subjects) {
        pid_t pid = -1;
        const StartUp up = startWine(s, pid);
        end(pid, up.owner);
    }
    std::fprintf(stderr, "under Wine: %d rounds\n", c.wineRounds);
    for (int round = 0; round < c.wineRounds; ++round) {
        std::vector<Subject> order = subjects;
        std::shuffle(order.begin(), order.end(), rng());
        for (const Subject& s : order) {
            pid_t pid = -1;
            const StartUp up = startWine(s, pid);
            f.painted[s.name].add(up.paintedMs);
            f.mapped[s.name].add(up.mappedMs);
            // Memory on every fourth round, once the splash has settled.
            if (round % 4 == 0) {
                // Rounds 0, 4, 8, 12 and 16 of 20 come here, giving five readings for each
                // subject. The times are already stored, so the added second does not touch them.
                sleepMs(1000);
                const Memory m = memoryOf(pid_t(up.owner));
                f.rss[s.name].add(m.rssKb);
                f.anon[s.name].add(m.anonKb);
            }
            end(pid, up.owner);
            sleepMs(100);
        }
    }
    run({"wineserver", "-k"}, {.env = env, .stderrFile = log(c)});
}

double fileSize(const std::string& path) {
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) fail("no file " + path);
    return double(st.st_size);
}

// The credits at rest in the real Qt host against a bare 5 ms timer, both in
// windows of the virtual display.
void creditsIdle(const Config& c, std::map<std::string, Stats>& cpu, std::map<std::string, Stats>& cpuClock) {
    std::fprintf(stderr, "idle CPU of a 5 ms timer: %d rounds\n", c.creditsRounds);
    const std::vector<std::pair<std::string, std::vector<std::string>>> subjects{
        {"program", {BENCH_QT, "rest", "titri"}}, {"reference", {BENCH_REFERENCE, "--timer", "5"}}};
    for (int round = 0; round < c.creditsRounds; ++round) {
        auto order = subjects;
        std::shuffle(order.begin(), order.end(), rng());
        for (const auto& [name, argv] : order) {
            int fd = -1;
            const pid_t pid = spawn(argv, {.stdoutPipe = &fd, .stderrFile = log(c)});
            // Both children print "ready" when the idle state is reached; bench_qt does so once
            // the last credits line rests at 2690 twips. Reading CPU before that would count the
            // roll itself.
            const auto ready = readLine(fd, 30000);
            close(fd);
            if (!ready || *ready != "ready") {
                stop(pid);
                fail(name + ": not ready for the idle reading");
            }
            sleepMs(1000);
            const Cpu used = idleCpu(pid, c.idleMs);
            cpu[name].add(used.statMs);
            cpuClock[name].add(used.clockMs);
            stop(pid);
        }
    }
}

// "measured <ms> ..." from a run of one of our bench programs.
double measured(const Config& c, const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    // Runs one child, takes the first line of its output and then stops it. A child that prints
    // nothing or something else ends the whole run, since a missing value would leave the
    // statistics short.
    int fd = -1;
    const pid_t pid = spawn(argv, {.env = env, .stdoutPipe = &fd, .stderrFile = log(c)});
    // The limit must outlast the child's own. For save2, the longest, bench_qt gives up after 230
    // * 200 * 3 + 5000 = 143000 ms, which is below 180000.
    const auto line = readLine(fd, 180000);
    close(fd);
    stop(pid);
    if (!line || line->rfind("measured ", 0) != 0) fail(argv[0] + " " + argv.back() + " gave no measurement");
    // Skips the 9 characters of "measured " and reads up to the next blank: "measured 30012.345
    // nominal 30000 ticks 100" gives 30012.345.
    return std::atof(line->c_str() + 9);
}

// The nominal time is ticks times interval and must agree with the entry for the same screen in
// bench_qt, or the ratio in the table compares different runs.
struct TimerRun {
    const char* screen;
    const char* what;
    int nominalMs;
};
// The order here is the order of the rows, whatever order the runs were made in.
const TimerRun kTimerRuns[] = {
    {"format", "Formatting run, 100 ticks of 300 ms: time to the bar at 100 (ms)", 100 * 300},
    {"drvspase", "Compression run, 37 ticks of 340 ms: time to tick 37 (ms)", 37 * 340},
    {"titri", "Credits roll, 239 ticks of 5 ms: time to the last line at rest (ms)", 239 * 5},
    {"save2", "Backup's wait, 230 ticks of 200 ms: time to the bar at 230 (ms)", 230 * 200},
};

// Makes one job for each run and shuffles them all together, 3 + 3 + 5 + 2 = 13 by default, so the
// runs of one screen are spread over the whole stretch. They go one after another and do not
// compete for the CPU.
void timers(const Config& c, std::map<std::string, Stats>& out) {
    std::vector<std::string> jobs;
    for (const auto& [screen, n] : c.timerRuns)
        for (int i = 0; i < n; ++i) jobs.push_back(screen);
    std::shuffle(jobs.begin(), jobs.end(), rng());
    std::fprintf(stderr, "timers: %zu runs\n", jobs.size());
    for (const std::string& screen : jobs)
        out[screen].add(measured(c, {BENCH_QT, "run", screen}, {"QT_QPA_PLATFORM=offscreen"}));
}

// Measures everything first and builds the rows afterwards, so a failure at any point leaves no
// partial table. With --windows only the Wine and file size rows are made.
int runAll(const Config& c) {
    std::vector<Row> rows;
    // The display has to exist before X connects to it by name. As locals are destroyed in reverse
    // order, x is gone before the session ends.
    Session session(1024, 768);
    std::fprintf(stderr, "virtual display %s\n", session.name().c_str());
    // Asked for before any measurement, so that the load average is not raised by the benchmarks
    // themselves.
    const std::string where = machine(c);
    X x(session.name());

    WindowFigures w;
    std::map<std::string, Stats> credits, creditsClock;
    if (!c.windowsOnly) {
        const std::string splashPpm = c.work + "/splash.ppm";
        // The reference program writes the picture to a file, and that file is what both subjects'
        // windows are compared with. This needs no window, hence the offscreen platform.
        if (run({BENCH_REFERENCE, "--dump", splashPpm}, {.env = {"QT_QPA_PLATFORM=offscreen"}, .stderrFile = log(c)}) !=
            0)
            fail("cannot decode the splash picture");
        const Picture splash = Picture::readPpm(splashPpm);
        const std::vector<Subject> subjects{{"program", {BENCH_PROGRAM}, true},
                                            {"reference", {BENCH_REFERENCE}, false}};
        realWindows(c, x, splash, subjects, w);
        creditsIdle(c, credits, creditsClock);
    }
    WineFigures wine;
    underWine(c, x, wine);

    std::map<std::string, Stats> timed;
    Stats sim, randomEvents, randomEventsThread;
    if (!c.windowsOnly) {
        timers(c, timed);
        std::fprintf(stderr, "simulated host: %d rounds\n", c.simRounds);
        for (int i = 0; i < c.simRounds; ++i) sim.add(measured(c, {BENCH_SIM}, {}));
        std::fprintf(stderr, "simulated host: %s random events, %d rounds, beside the screens on a thread\n",
                     c.randomEvents.c_str(), c.randomRounds);
        for (int i = 0; i < c.randomRounds; ++i) {
            // In turns, so that a change in the machine's load falls on both.
            randomEvents.add(measured(c, {BENCH_RANDOM_EVENTS, c.randomEvents}, {}));
            randomEventsThread.add(measured(c, {BENCH_RANDOM_EVENTS_THREAD, c.randomEvents}, {}));
        }
    }

    // Turns kilobytes into megabytes for display, 20480 into 20. The ratios are taken from the
    // unconverted values, since the unit cancels out.
    const auto mb = [](const Stats& kb) {
        Stats s;
        for (double v : kb.v) s.add(v / 1024.0);
        return s;
    };
    // The Runs column reads program + reference, so "20 + 20" stands for twenty starts of each.
    const std::string runs = std::to_string(c.startRounds) + " + " + std::to_string(c.startRounds);
    const std::string idleRuns = std::to_string(c.idleRounds) + " + " + std::to_string(c.idleRounds);
    if (!c.windowsOnly) {
        rows.push_back({"Start-up: exec to the splash mapped and painted (ms)", triple(w.painted["program"], 1),
                        triple(w.painted["reference"], 1), ratioOf(w.painted["program"], w.painted["reference"]),
                        "≤ 1.10", runs});
        rows.push_back({"Start-up: exec to the splash mapped (ms)", triple(w.mapped["program"], 1),
                        triple(w.mapped["reference"], 1), ratioOf(w.mapped["program"], w.mapped["reference"]), "",
                        runs});
        rows.push_back({"RSS on the splash (MB)", triple(mb(w.rssSplash["program"]), 1),
                        triple(mb(w.rssSplash["reference"]), 1),
                        ratioOf(w.rssSplash["program"], w.rssSplash["reference"]), "≤ 1.15", idleRuns});
        rows.push_back({"Anonymous memory on the splash (MB)", triple(mb(w.anonSplash["program"]), 1),
                        triple(mb(w.anonSplash["reference"]), 1),
                        ratioOf(w.anonSplash["program"], w.anonSplash["reference"]), "≤ 1.15", idleRuns});
        rows.push_back({"RSS on the main screen (MB; reference: its splash)", triple(mb(w.rssMain), 1),
                        triple(mb(w.rssSplash["reference"]), 1), ratioOf(w.rssMain, w.rssSplash["reference"]), "≤ 1.15",
                        idleRuns});
        rows.push_back({"Anonymous memory on the main screen (MB; reference: its splash)", triple(mb(w.anonMain), 1),
                        triple(mb(w.anonSplash["reference"]), 1), ratioOf(w.anonMain, w.anonSplash["reference"]),
                        "≤ 1.15", idleRuns});
        // With the defaults this is 900 cycles, so 450 KB more at the end than at cycle 100 shows
        // as 0.50 KB per cycle. A negative result means that memory shrank.
        const int span = c.cycles - c.firstCycles;
        rows.push_back(
            {"Growth, main screen → about box → main screen, cycles " + std::to_string(c.firstCycles) + " to " +
                 std::to_string(c.cycles) + ": RSS / anonymous (KB per cycle)",
             num((w.cycleRssEnd - w.cycleRss100) / span, 2) + " / " + num((w.cycleAnonEnd - w.cycleAnon100) / span, 2),
             "", "", "≈ 0 (noise)",
             "1 (" + num(w.cycleMs, 1) + " ms a cycle, " + std::to_string(w.cycleRetries) + " clicks repeated)"});
    }
    const std::string wineRuns = std::to_string(c.wineRounds) + " + " + std::to_string(c.wineRounds);
    // Counted from the stored values, because memory is read in only one round of four: 5 + 5 for
    // 20 rounds.
    const std::string wineMemRuns =
        std::to_string(wine.rss["program"].v.size()) + " + " + std::to_string(wine.rss["reference"].v.size());
    rows.push_back(
        {"Windows program under Wine, warm: exec to the splash mapped and painted (ms; reference: "
         "a static Win32 program showing the JPEG through OleLoadPicture)",
         triple(wine.painted["program"], 1), triple(wine.painted["reference"], 1),
         ratioOf(wine.painted["program"], wine.painted["reference"]), "≤ 1.10", wineRuns});
    rows.push_back({"Windows program under Wine, warm: exec to the splash mapped (ms)",
                    triple(wine.mapped["program"], 1), triple(wine.mapped["reference"], 1),
                    ratioOf(wine.mapped["program"], wine.mapped["reference"]), "", wineRuns});
    rows.push_back({"Windows program under Wine: RSS on the splash (MB)", triple(mb(wine.rss["program"]), 1),
                    triple(mb(wine.rss["reference"]), 1), ratioOf(wine.rss["program"], wine.rss["reference"]), "",
                    wineMemRuns});
    rows.push_back({"Windows program under Wine: anonymous memory on the splash (MB)",
                    triple(mb(wine.anon["program"]), 1), triple(mb(wine.anon["reference"]), 1),
                    ratioOf(wine.anon["program"], wine.anon["reference"]), "", wineMemRuns});
    {
        // A single value in each Stats is enough for ratioOf, whose median is then the value
        // itself.
        Stats program, reference;
        program.add(fileSize(c.winProgram));
        reference.add(fileSize(c.winReference));
        rows.push_back({"Windows program: file size of the 64-bit zornex.exe (bytes; reference: with its filler)",
                        num(program.median(), 0), num(reference.median(), 0), ratioOf(program, reference),
                        "≤ 524288 (512 KB)", "1"});
    }
    if (!c.windowsOnly) {
        const std::string per = " over " + num(c.idleMs / 1000.0, 0) + " s (ms of CPU)";
        const std::string creditRuns = std::to_string(c.creditsRounds) + " + " + std::to_string(c.creditsRounds);
        rows.push_back({"Idle CPU on the splash" + per + ", utime + stime", triple(w.cpuSplash["program"], 0),
                        triple(w.cpuSplash["reference"], 0), ratioOf(w.cpuSplash["program"], w.cpuSplash["reference"]),
                        "0", idleRuns});
        rows.push_back({"Idle CPU on the splash" + per + ", process CPU clock", triple(w.cpuClockSplash["program"], 2),
                        triple(w.cpuClockSplash["reference"], 2),
                        ratioOf(w.cpuClockSplash["program"], w.cpuClockSplash["reference"]), "0", idleRuns});
        rows.push_back(
            {"Idle CPU on the credits at rest (5 ms timer) against a bare 5 ms timer" + per + ", utime + stime",
             triple(credits["program"], 0), triple(credits["reference"], 0),
             ratioOf(credits["program"], credits["reference"]), "≤ 1.10", creditRuns});
        rows.push_back({"Idle CPU on the credits at rest against a bare 5 ms timer" + per + ", process CPU clock",
                        triple(creditsClock["program"], 1), triple(creditsClock["reference"], 1),
                        ratioOf(creditsClock["program"], creditsClock["reference"]), "≤ 1.10", creditRuns});
        for (const TimerRun& t : kTimerRuns) {
            const Stats& s = timed[t.screen];
            // Screens left out of timerRuns, such as format and save2 in a quick run, have no
            // values here and get no row.
            if (s.empty()) continue;
            // Wrapping the nominal time lets ratioOf do the division. A median of 30030 against
            // 30000 gives "1.0010 (+30.0 ms)"; a negative difference brings its own minus sign.
            Stats nominal;
            nominal.add(t.nominalMs);
            const double off = s.median() - t.nominalMs;
            std::string goal = std::string(t.screen) == "format" ? "30000 ± 60 (0.2 %)" : "";
            rows.push_back({t.what, triple(s, 1), "nominal " + std::to_string(t.nominalMs),
                            ratioOf(s, nominal, 4) + " (" + (off >= 0 ? "+" : "") + num(off, 1) + " ms)", goal,
                            std::to_string(s.v.size())});
        }
        rows.push_back({"Simulated host: backup countdown of 5,869 ticks of 10 s (16.3 h virtual), wall time (ms)",
                        triple(sim, 1), "", "", "well under 1000", std::to_string(c.simRounds)});
        const std::string randomRuns = std::to_string(c.randomRounds) + " + " + std::to_string(c.randomRounds);
        // The goal of 2000 ms applies to a million events, so with any other count the cell stays
        // empty.
        rows.push_back({"Simulated host: " + c.randomEvents +
                            " random events, every rule checked after each, wall time (ms; reference: the screens on a "
                            "thread of their own)",
                        triple(randomEvents, 0), triple(randomEventsThread, 0),
                        ratioOf(randomEvents, randomEventsThread), c.randomEvents == "1000000" ? "< 2000" : "",
                        randomRuns});
    }

    std::ostringstream md;
    md << "| Figure | Program: min / median / max | Reference: min / median / max | Ratio of medians | Goal | "
          "Runs |\n|---|---|---|---|---|---|\n";
    for (const Row& r : rows)
        md << "| " << r.figure << " | " << r.program << " | " << (r.reference.empty() ? "—" : r.reference) << " | "
           << (r.ratio.empty() ? "—" : r.ratio) << " | " << (r.goal.empty() ? "—" : r.goal) << " | " << r.runs
           << " |\n";
    md << "\nMachine: " << where << ".\n";
    // The table is the only thing this program itself writes to stdout; progress and errors go to
    // stderr. Redirecting stdout therefore gives the same text as bench.md.
    std::printf("%s", md.str().c_str());
    std::ofstream(c.work + "/bench.md") << md.str();
    return 0;
}

// Leaves by _exit, so neither main's clean-up nor any destructor runs; the children must be
// stopped here or they would outlive the benchmark. The exit code follows the shell's habit: 130
// for SIGINT, which is 2.
void onSignal(int sig) {
    stopAll();
    if (sig == SIGSEGV || sig == SIGABRT) {
        void* frames[64];
        // Writes the stack straight to stderr without allocating memory for the names, which
        // matters after a crash that may have damaged the heap.
        backtrace_symbols_fd(frames, backtrace(frames, 64), 2);
    }
    _exit(128 + sig);
}

}  // namespace

// Returns 2 for bad arguments or a missing setting, 1 if the run failed and 0 once the table is
// written. All the checks come before any child is started.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zornex_bench WORKDIR [--quick] [--windows]\n");
        return 2;
    }
    Config c;
    c.work = argv[1];
    bool quick = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--windows") == 0) {
            c.windowsOnly = true;
        } else {
            std::fprintf(stderr, "zornex_bench: unknown option %s (--quick, --windows)\n", argv[i]);
            return 2;
        }
    }
    // Applied after all the options are read, so --quick and --windows may come in either order.
    // firstCycles stays below cycles, and the four Wine rounds still give one memory reading for
    // each subject.
    if (quick) {
        // A smoke run of every figure, for working on the bench itself.
        c.startRounds = 3;
        c.idleRounds = 1;
        c.idleMs = 2000;
        c.cycles = 30;
        c.firstCycles = 10;
        c.creditsRounds = 1;
        // Replaces the whole map and does not merge into it, so the two screens not named here are
        // not run at all.
        c.timerRuns = {{"titri", 2}, {"drvspase", 1}};
        c.simRounds = 2;
        c.randomEvents = "20000";
        c.randomRounds = 1;
        c.wineRounds = 4;
    }
    // Each name is paired with the field it fills. All three are needed for every run, since the
    // Wine rows are made with or without --windows; an empty value counts as not set.
    for (auto [name, field] : {std::pair{"ZORNEX_BENCH_WIN_PROGRAM", &c.winProgram},
                               std::pair{"ZORNEX_BENCH_WIN_REFERENCE", &c.winReference},
                               std::pair{"ZORNEX_BENCH_WINEPREFIX", &c.winePrefix}}) {
        const char* v = std::getenv(name);
        if (!v || !*v) {
            std::fprintf(stderr, "zornex_bench: %s is not set (scripts/bench sets it)\n", name);
            return 2;
        }
        *field = v;
    }
    // Installed before runAll starts the first child, so that from then on an interrupted or
    // crashed run still stops what it has started.
    signal(SIGINT, onSignal);
    signal(SIGTERM, onSignal);
    signal(SIGHUP, onSignal);
    signal(SIGSEGV, onSignal);
    signal(SIGABRT, onSignal);
    // With WAYLAND_DISPLAY set, Qt children could open on the desktop and not on the virtual
    // display. Clearing QT_QPA_PLATFORM leaves offscreen to the children that are given it
    // explicitly.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    int rc = 1;
    try {
        rc = runAll(c);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zornex_bench: %s\n", e.what());
    }
    // Also reached after a failure, when runAll has been left by an exception and a child may
    // still be running.
    stopAll();
    return rc;
}
