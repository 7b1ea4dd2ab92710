/*
 * Turns the collected readings into rows of finished text and prints them as one markdown table
 * with the machine below it. Each group of figures has a function that appends its rows to a
 * shared vector, so the order of the calls in report is the order of the table. Rows whose two
 * sides come from the same Pair go through beside; the others are put together by hand. The Wine
 * rows are always made, the rest only when the run is not limited to Windows.
 */
#include "bench/report.h"

#include <cstdio>
#include <sstream>
#include <vector>

namespace bench {

namespace {

// One line of the table, already formatted. An empty reference, ratio or goal is printed as a dash
// by report; program and runs are printed as they are.
struct Row {
    std::string figure;
    std::string program;
    std::string reference;
    std::string ratio;
    std::string goal;
    std::string runs;
};

std::string num(double x, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    return buf;
}

// The check for no readings comes first because min, median and max need at least one.
std::string triple(const Stats& s, int decimals) {
    if (s.empty()) return "—";
    return num(s.min(), decimals) + " / " + num(s.median(), decimals) + " / " + num(s.max(), decimals);
}

// Divides the medians, so both sides must be in the same unit. A reference of 0, which an idle CPU
// figure can give, is put into words instead of being divided by: 0 against 0 gives "— (both 0)",
// 3 against 0 gives "— (reference 0)".
std::string ratioOf(const Stats& a, const Stats& b, int decimals = 2) {
    if (a.empty() || b.empty()) return "—";
    if (b.median() == 0) return a.median() == 0 ? "— (both 0)" : "— (reference 0)";
    return num(a.median() / b.median(), decimals);
}

// Converts each reading into a new Stats and leaves the KB readings as they were for the ratio.
Stats mb(const Stats& kb) {
    Stats s;
    for (double v : kb.v) s.add(v / 1024.0);
    return s;
}

// The program's runs plus the reference's, as many of each: 4 gives "4 + 4".
std::string pairRuns(int n) { return std::to_string(n) + " + " + std::to_string(n); }

// A figure of the program beside the same of its reference.
Row beside(const std::string& figure, Pair& p, int decimals, const std::string& goal, const std::string& runs,
           bool inMb = false) {
    // These keys must match the subject names given in bench/main.cpp. The ratio is taken from the
    // unconverted readings even when inMb is set, since the factor of 1024 cancels out.
    const Stats &a = p["program"], &b = p["reference"];
    return {figure, triple(inMb ? mb(a) : a, decimals), triple(inMb ? mb(b) : b, decimals), ratioOf(a, b), goal, runs};
}

// The screen is also the key into the timed figures, so it must be spelled as it is there.
struct TimerRun {
    const char* screen;
    const char* what;
    int nominalMs;
};
// Each nominal time is ticks times interval, 37 * 340 = 12580 ms for drvspase, and has to agree
// with kRuns in bench/qt_bench.cpp, which decides the tick at which the measuring stops.
const TimerRun kTimerRuns[] = {
    {"format", "Formatting run, 100 ticks of 300 ms: time to the bar at 100 (ms)", 100 * 300},
    {"drvspase", "Compression run, 37 ticks of 340 ms: time to tick 37 (ms)", 37 * 340},
    {"titri", "Credits roll, 239 ticks of 5 ms: time to the last line at rest (ms)", 239 * 5},
    {"save2", "Backup's wait, 230 ticks of 200 ms: time to the bar at 230 (ms)", 230 * 200},
};

void windowRows(const Config& c, WindowFigures& w, std::vector<Row>& rows) {
    const std::string runs = pairRuns(c.startRounds), idleRuns = pairRuns(c.idleRounds);
    rows.push_back(beside("Start-up: exec to the splash mapped and painted (ms)", w.painted, 1, "≤ 1.10", runs));
    rows.push_back(beside("Start-up: exec to the splash mapped (ms)", w.mapped, 1, "", runs));
    rows.push_back(beside("RSS on the splash (MB)", w.rssSplash, 1, "≤ 1.15", idleRuns, true));
    rows.push_back(beside("Anonymous memory on the splash (MB)", w.anonSplash, 1, "≤ 1.15", idleRuns, true));
    // The main screen is set against the reference's splash, so the two sides come from different
    // Pairs and beside cannot build this row or the next.
    rows.push_back({"RSS on the main screen (MB; reference: its splash)", triple(mb(w.rssMain), 1),
                    triple(mb(w.rssSplash["reference"]), 1), ratioOf(w.rssMain, w.rssSplash["reference"]), "≤ 1.15",
                    idleRuns});
    rows.push_back({"Anonymous memory on the main screen (MB; reference: its splash)", triple(mb(w.anonMain), 1),
                    triple(mb(w.anonSplash["reference"]), 1), ratioOf(w.anonMain, w.anonSplash["reference"]), "≤ 1.15",
                    idleRuns});
    // Growth is averaged over the cycles after firstCycles, which leaves the early ones out. With
    // the quick run's 30 and 10 the span is 20, so 400 KB more prints as 20.00. cycles must be
    // greater than firstCycles.
    const int span = c.cycles - c.firstCycles;
    rows.push_back(
        {"Growth, main screen → about box → main screen, cycles " + std::to_string(c.firstCycles) + " to " +
             std::to_string(c.cycles) + ": RSS / anonymous (KB per cycle)",
         num((w.cycleRssEnd - w.cycleRss100) / span, 2) + " / " + num((w.cycleAnonEnd - w.cycleAnon100) / span, 2), "",
         "", "≈ 0 (noise)",
         "1 (" + num(w.cycleMs, 1) + " ms a cycle, " + std::to_string(w.cycleRetries) + " clicks repeated)"});
}

void wineRows(const Config& c, WineFigures& wine, std::vector<Row>& rows) {
    const std::string wineRuns = pairRuns(c.wineRounds);
    // Counted from the readings themselves, not from wineRounds, so the row tells how many memory
    // readings each side really has.
    const std::string wineMemRuns =
        std::to_string(wine.rss["program"].v.size()) + " + " + std::to_string(wine.rss["reference"].v.size());
    rows.push_back(
        beside("Windows program under Wine, warm: exec to the splash mapped and painted (ms; reference: "
               "a static Win32 program showing the JPEG through OleLoadPicture)",
               wine.painted, 1, "≤ 1.10", wineRuns));
    rows.push_back(
        beside("Windows program under Wine, warm: exec to the splash mapped (ms)", wine.mapped, 1, "", wineRuns));
    rows.push_back(beside("Windows program under Wine: RSS on the splash (MB)", wine.rss, 1, "", wineMemRuns, true));
    rows.push_back(
        beside("Windows program under Wine: anonymous memory on the splash (MB)", wine.anon, 1, "", wineMemRuns, true));
    // Each size becomes a Stats of one reading so that ratioOf can compare them. fileSize throws
    // for a missing file, so both must still be there when the table is built.
    Stats program, reference;
    program.add(fileSize(c.winProgram));
    reference.add(fileSize(c.winReference));
    rows.push_back({"Windows program: file size of the 64-bit zornex.exe (bytes; reference: with its filler)",
                    num(program.median(), 0), num(reference.median(), 0), ratioOf(program, reference),
                    "≤ 524288 (512 KB)", "1"});
}

void idleAndTimerRows(const Config& c, Figures& f, std::vector<Row>& rows) {
    // Names the length of the wait in whole seconds: an idleMs of 2000 reads "over 2 s".
    const std::string per = " over " + num(c.idleMs / 1000.0, 0) + " s (ms of CPU)";
    const std::string idleRuns = pairRuns(c.idleRounds), creditRuns = pairRuns(c.creditsRounds);
    rows.push_back(beside("Idle CPU on the splash" + per + ", utime + stime", f.windows.cpuSplash, 0, "0", idleRuns));
    rows.push_back(
        beside("Idle CPU on the splash" + per + ", process CPU clock", f.windows.cpuClockSplash, 2, "0", idleRuns));
    rows.push_back(
        beside("Idle CPU on the credits at rest (5 ms timer) against a bare 5 ms timer" + per + ", utime + stime",
               f.credits, 0, "≤ 1.10", creditRuns));
    rows.push_back(beside("Idle CPU on the credits at rest against a bare 5 ms timer" + per + ", process CPU clock",
                          f.creditsClock, 1, "≤ 1.10", creditRuns));
    for (const TimerRun& t : kTimerRuns) {
        const Stats& s = f.timed[t.screen];
        // A screen that was not timed gets no row; a quick run times only titri and drvspase.
        if (s.empty()) continue;
        // The nominal time stands in as a reference of one reading. Four decimals keep a small
        // drift visible: a median of 30060 against 30000 prints "1.0020 (+60.0 ms)". The plus is
        // added by hand, as num writes only a minus.
        Stats nominal;
        nominal.add(t.nominalMs);
        const double off = s.median() - t.nominalMs;
        std::string goal = std::string(t.screen) == "format" ? "30000 ± 60 (0.2 %)" : "";
        rows.push_back({t.what, triple(s, 1), "nominal " + std::to_string(t.nominalMs),
                        ratioOf(s, nominal, 4) + " (" + (off >= 0 ? "+" : "") + num(off, 1) + " ms)", goal,
                        std::to_string(s.v.size())});
    }
}

void simulatedRows(const Config& c, Figures& f, std::vector<Row>& rows) {
    rows.push_back({"Simulated host: backup countdown of 5,869 ticks of 10 s (16.3 h virtual), wall time (ms)",
                    triple(f.sim, 1), "", "", "well under 1000", std::to_string(c.simRounds)});
    // The goal is a time for exactly 1000000 events, so any other count, such as the quick run's
    // 20000, shows a dash in its place.
    rows.push_back({"Simulated host: " + c.randomEvents +
                        " random events, every rule checked after each, wall time (ms; reference: the screens on a "
                        "thread of their own)",
                    triple(f.randomEvents, 0), triple(f.randomEventsThread, 0),
                    ratioOf(f.randomEvents, f.randomEventsThread), c.randomEvents == "1000000" ? "< 2000" : "",
                    pairRuns(c.randomRounds)});
    // What finding by name costs beside what it serves: the layer looks
    // controls and screens up with plain scans (runtime/form.cpp).
    rows.push_back(
        {"Simulated host: a control found by name, Form::peek (ns; reference: the welcome road of five "
         "clicks, the program made and started)",
         triple(f.peek, 1), triple(f.road, 0), ratioOf(f.peek, f.road, 5), "", std::to_string(c.simRounds)});
    // Both sides are in ns, but a lookup is tiny beside a road, hence the five decimals: 50
    // against 500000 gives 0.00010, which two decimals would show as 0.00.
    rows.push_back({"Simulated host: a screen found by name, Runtime::find (ns; reference: the same road)",
                    triple(f.find, 1), triple(f.road, 0), ratioOf(f.find, f.road, 5), "", std::to_string(c.simRounds)});
}

}  // namespace

std::string report(const Config& c, Figures& f, const std::string& machine) {
    std::vector<Row> rows;
    if (!c.windowsOnly) windowRows(c, f.windows, rows);
    wineRows(c, f.wine, rows);
    if (!c.windowsOnly) {
        idleAndTimerRows(c, f, rows);
        simulatedRows(c, f, rows);
    }
    std::ostringstream md;
    md << "| Figure | Program: min / median / max | Reference: min / median / max | Ratio of medians | Goal | "
          "Runs |\n|---|---|---|---|---|---|\n";
    // Cells are written without escaping, so their text must not contain a vertical bar or a line
    // break.
    for (const Row& r : rows)
        md << "| " << r.figure << " | " << r.program << " | " << (r.reference.empty() ? "—" : r.reference) << " | "
           << (r.ratio.empty() ? "—" : r.ratio) << " | " << (r.goal.empty() ? "—" : r.goal) << " | " << r.runs
           << " |\n";
    // The leading line break leaves an empty line, without which markdown would take the machine's
    // line for another row of the table.
    md << "\nMachine: " << machine << ".\n";
    return md.str();
}

}  // namespace bench
