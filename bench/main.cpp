// The benchmarks: each figure of the program beside its reference, in
// rounds of shuffled order in one run, printed as a markdown table.
//   zornex_bench WORKDIR [--quick] [--windows]
// WORKDIR receives the decoded splash picture, the children's error output
// (children.log) and the table (bench.md). The Windows rows run the Windows
// program and its reference under Wine: ZORNEX_BENCH_WIN_PROGRAM and
// ZORNEX_BENCH_WIN_REFERENCE name the two .exe files, ZORNEX_BENCH_WINEPREFIX
// a prefix made for them (scripts/bench sets all three).
//
// What is read (readings.h), how the programs are driven (drivers.h) and the
// table (report.h) each have a file of their own; here, the order of the runs.
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <utility>

#include "bench/drivers.h"
#include "bench/report.h"

namespace {

using namespace bench;

int runAll(const Config& c) {
    Session session(1024, 768);
    std::fprintf(stderr, "virtual display %s\n", session.name().c_str());
    const std::string where = machine(qtVersion(c));
    X x(session.name());

    Figures f;
    if (!c.windowsOnly) {
        const std::string splashPpm = c.work + "/splash.ppm";
        if (run({BENCH_REFERENCE, "--dump", splashPpm}, {.env = {"QT_QPA_PLATFORM=offscreen"}, .stderrFile = log(c)}) !=
            0)
            fail("cannot decode the splash picture");
        const Picture splash = Picture::readPpm(splashPpm);
        const std::vector<Subject> subjects{{"program", {BENCH_PROGRAM}, true},
                                            {"reference", {BENCH_REFERENCE}, false}};
        realWindows(c, x, splash, subjects, f.windows);
        creditsIdle(c, f.credits, f.creditsClock);
    }
    underWine(c, x, f.wine);

    if (!c.windowsOnly) {
        timers(c, f.timed);
        std::fprintf(stderr, "simulated host: %d rounds\n", c.simRounds);
        for (int i = 0; i < c.simRounds; ++i) f.sim.add(measured(c, {BENCH_SIM}, {}));
        std::fprintf(stderr, "simulated host: lookups by name beside a road of clicks, %d rounds\n", c.simRounds);
        for (int i = 0; i < c.simRounds; ++i) {
            f.peek.add(measured(c, {BENCH_LOOKUP, "peek"}, {}));
            f.find.add(measured(c, {BENCH_LOOKUP, "find"}, {}));
            f.road.add(measured(c, {BENCH_LOOKUP, "road"}, {}));
        }
        std::fprintf(stderr, "simulated host: %s random events, %d rounds, beside the screens on a thread\n",
                     c.randomEvents.c_str(), c.randomRounds);
        for (int i = 0; i < c.randomRounds; ++i) {
            // In turns, so that a change in the machine's load falls on both.
            f.randomEvents.add(measured(c, {BENCH_RANDOM_EVENTS, c.randomEvents}, {}));
            f.randomEventsThread.add(measured(c, {BENCH_RANDOM_EVENTS_THREAD, c.randomEvents}, {}));
        }
    }

    const std::string md = report(c, f, where);
    std::printf("%s", md.c_str());
    std::ofstream(c.work + "/bench.md") << md;
    return 0;
}

void onSignal(int sig) {
    stopAll();
    if (sig == SIGSEGV || sig == SIGABRT) {
        void* frames[64];
        backtrace_symbols_fd(frames, backtrace(frames, 64), 2);
    }
    _exit(128 + sig);
}

}  // namespace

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
    if (quick) {
        // A smoke run of every figure, for working on the bench itself.
        c.startRounds = 3;
        c.idleRounds = 1;
        c.idleMs = 2000;
        c.cycles = 30;
        c.firstCycles = 10;
        c.creditsRounds = 1;
        c.timerRuns = {{"titri", 2}, {"drvspase", 1}};
        c.simRounds = 2;
        c.randomEvents = "20000";
        c.randomRounds = 1;
        c.wineRounds = 4;
    }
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
    signal(SIGINT, onSignal);
    signal(SIGTERM, onSignal);
    signal(SIGHUP, onSignal);
    signal(SIGSEGV, onSignal);
    signal(SIGABRT, onSignal);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    int rc = 1;
    try {
        rc = runAll(c);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zornex_bench: %s\n", e.what());
    }
    stopAll();
    return rc;
}
