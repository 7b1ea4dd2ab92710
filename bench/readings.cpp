/*
 * Takes single readings from procfs, the kernel's clocks and the file system, and reduces a
 * figure's readings to min, median and max. A process or file that cannot be read throws through
 * fail, so no false zero enters a figure, while the machine's description falls back to "?" for a
 * processor or system it cannot find. CPU time is read as a running total, which idleCpu turns
 * into a span by subtracting.
 */
#include "bench/readings.h"

#include <sys/stat.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "bench/x_probe.h"

namespace bench {

void fail(const std::string& what) { throw std::runtime_error(what); }

Memory memoryOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    Memory m;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) m.rssKb = std::atof(line.c_str() + 6);
        if (line.rfind("RssAnon:", 0) == 0) m.anonKb = std::atof(line.c_str() + 8);
    }
    // A process that has gone leaves nothing to read, and a zombie has no VmRSS line; either way
    // rssKb is still 0 here.
    if (m.rssKb <= 0) fail("no memory reading for " + std::to_string(pid));
    return m;
}

double cpuMsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name in parentheses may itself hold spaces and parentheses, so the split starts after
    // the last ')'. Skipping that and one space makes f[0] field 3, hence f[11] for utime and
    // f[12] for stime.
    const auto close = all.rfind(')');
    if (close == std::string::npos) fail("no CPU reading for " + std::to_string(pid));
    std::istringstream fields(all.substr(close + 2));
    std::vector<std::string> f;
    for (std::string s; fields >> s;) f.push_back(s);
    // After the name: state is field 3, utime 14, stime 15.
    if (f.size() < 13) fail("short stat for " + std::to_string(pid));
    const double ticks = std::atof(f[11].c_str()) + std::atof(f[12].c_str());
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double cpuClockMsOf(pid_t pid) {
    clockid_t clock;
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0)
        fail("no CPU clock for " + std::to_string(pid));
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Both ends read stat first and the clock second, so the two differences cover nearly the same
// wait.
Cpu idleCpu(pid_t pid, int ms) {
    const double stat0 = cpuMsOf(pid), clock0 = cpuClockMsOf(pid);
    sleepMs(ms);
    return {cpuMsOf(pid) - stat0, cpuClockMsOf(pid) - clock0};
}

double fileSize(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) fail("no file " + path);
    return double(st.st_size);
}

std::string machine(const std::string& qtVersion) {
    std::string model = "?";
    std::ifstream cpu("/proc/cpuinfo");
    for (std::string line; std::getline(cpu, line);)
        if (line.rfind("model name", 0) == 0) {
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
    double load1 = 0;
    std::ifstream("/proc/loadavg") >> load1;
    char load[32];
    std::snprintf(load, sizeof load, "%.2f", load1);
    return "CPU " + model + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores online; kernel " +
           u.release + "; " + os + "; Qt " + qtVersion + "; load average " + load + " at the start";
}

double Stats::min() const { return *std::min_element(v.begin(), v.end()); }

double Stats::max() const { return *std::max_element(v.begin(), v.end()); }

// Sorts a copy, so v keeps the order of the runs. An even count averages the middle two: 1, 2, 4,
// 9 gives 3. v must not be empty.
double Stats::median() const {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    const std::size_t n = s.size();
    return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
}

}  // namespace bench
