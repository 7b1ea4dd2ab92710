// The runs of the benchmarks: the program and its reference driven in
// windows of the virtual display (drive_x.cpp), the Windows pair under Wine
// (drive_wine.cpp), and our in-process bench programs (drive_x.cpp), each in
// rounds of shuffled order. What they measure goes into the figures below,
// which report.h turns into the table.
#pragma once

#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/readings.h"
#include "bench/x_probe.h"

namespace bench {

// How many runs of each, and the Windows programs.
struct Config {
    std::string work;
    int startRounds = 20;
    int idleRounds = 4;
    int idleMs = 5000;
    int cycles = 1000, firstCycles = 100;
    int creditsRounds = 5;
    std::map<std::string, int> timerRuns{{"format", 3}, {"drvspase", 3}, {"titri", 5}, {"save2", 2}};
    int simRounds = 5;
    std::string randomEvents = "1000000";
    int randomRounds = 3;
    int wineRounds = 20;
    bool windowsOnly = false;  // --windows: the rows under Wine alone
    std::string winProgram, winReference, winePrefix;
};

// The children's standard error, appended to.
std::string log(const Config& c);
// The shuffles' generator.
std::mt19937& rng();

// The splash as the runs wait for it, from its design: its client area in
// pixels, and the rows of picture above its buttons, which must show the
// picture.
struct SplashArea {
    int width, height, rows;
};
SplashArea splashArea();

// A program to start, by its command line; `program`: ours, which goes on
// past the splash, not the reference.
struct Subject {
    std::string name;
    std::vector<std::string> argv;
    bool program;
};

// Keyed by "program" and "reference".
using Pair = std::map<std::string, Stats>;

struct WindowFigures {
    Pair painted, mapped, rssSplash, anonSplash, cpuSplash, cpuClockSplash;
    Stats rssMain, anonMain;
    int cycleRetries = 0;
    double cycleRss100 = 0, cycleRssEnd = 0, cycleAnon100 = 0, cycleAnonEnd = 0, cycleMs = 0;
};

// Start-up to the painted splash, memory and idle CPU on the splash and the
// main screen, and the growth over cycles through the about box.
void realWindows(const Config& c, X& x, const Picture& splash, const std::vector<Subject>& subjects, WindowFigures& f);

// The credits at rest in the real Qt host against a bare 5 ms timer, both in
// windows of the virtual display.
void creditsIdle(const Config& c, Pair& cpu, Pair& cpuClock);

// The real screens' timer runs in-process, keyed by screen.
void timers(const Config& c, std::map<std::string, Stats>& out);

// "measured <ms> ..." from a run of one of our bench programs.
double measured(const Config& c, const std::vector<std::string>& argv, const std::vector<std::string>& env);

// The Qt version the reference was built with.
std::string qtVersion(const Config& c);

struct WineFigures {
    Pair painted, mapped, rss, anon;
};

// The Windows program and its reference under Wine, warm.
void underWine(const Config& c, X& x, WineFigures& f);

// Everything one run measures.
struct Figures {
    WindowFigures windows;
    Pair credits, creditsClock;
    WineFigures wine;
    std::map<std::string, Stats> timed;
    Stats sim, randomEvents, randomEventsThread;
    Stats peek, find, road;  // bench_lookup's: a lookup by name beside a road of clicks
};

}  // namespace bench
