// The Windows program and its reference under Wine, warm: one wineserver
// kept running for the whole set (as on a desktop where Wine already runs),
// each .exe started once before counting.
#include <signal.h>

#include <algorithm>
#include <cstdio>

#include "bench/drivers.h"

namespace bench {

namespace {

std::string baseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Ends what Wine's launcher started: the process that owns the window, then
// the launcher.
void end(pid_t launcher, long owner) {
    if (owner > 0) kill(pid_t(owner), SIGTERM);
    stop(launcher);
    for (int i = 0; owner > 0 && i < 250 && kill(pid_t(owner), 0) == 0; ++i) sleepMs(20);
    if (owner > 0) kill(pid_t(owner), SIGKILL);
}

}  // namespace

void underWine(const Config& c, X& x, WineFigures& f) {
    const std::vector<std::string> env{"WINEPREFIX=" + c.winePrefix, "WINEDEBUG=-all",
                                       "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d"};
    if (run({"wineserver", "-p"}, {.env = env, .stderrFile = log(c)}) != 0) fail("wineserver did not start");
    // The splash as Wine's own decoder gives it (a few levels off Qt's).
    const std::string ppm = c.work + "/splash-wine.ppm";
    if (run({"wine", c.winReference, "--dump", ppm}, {.env = env, .stderrFile = log(c)}) != 0)
        fail("the Win32 reference cannot decode the splash");
    const Picture splash = Picture::readPpm(ppm);
    const SplashArea area = splashArea();
    const std::vector<Subject> subjects{{"program", {"wine", c.winProgram}, true},
                                        {"reference", {"wine", c.winReference}, false}};
    // Wine's launcher (start.exe) starts the program as a process of its
    // own: that one owns the window and is the one measured.
    auto startWine = [&](const Subject& s, pid_t& pid) {
        const auto up = x.startUp([&] { return spawn(s.argv, {.env = env, .stderrFile = log(c)}); }, pid, splash,
                                  area.width, area.height, area.rows, 30000, baseName(s.argv.back()));
        if (!up) {
            stop(pid);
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

}  // namespace bench
