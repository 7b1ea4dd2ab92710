// What the benchmarks read: a process's memory and CPU time from /proc and
// the kernel's clocks, a file's size, the machine; and the statistics of a
// figure's runs.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

// A reading that cannot be made ends the run with this message.
[[noreturn]] void fail(const std::string& what);

struct Memory {
    double rssKb = 0, anonKb = 0;
};
Memory memoryOf(pid_t pid);

// utime + stime, in ms.
double cpuMsOf(pid_t pid);
// The same, summed over the process's threads by the kernel's CPU-time clock
// of the process, to the nanosecond.
double cpuClockMsOf(pid_t pid);

struct Cpu {
    double statMs = 0, clockMs = 0;
};
// The CPU time a process takes while we wait `ms`, both ways.
Cpu idleCpu(pid_t pid, int ms);

double fileSize(const std::string& path);

// The CPU, the cores online, the kernel, the system, the Qt version given,
// and the load at the start.
std::string machine(const std::string& qtVersion);

// The readings of one figure, one a run.
struct Stats {
    std::vector<double> v;
    void add(double x) { v.push_back(x); }
    bool empty() const { return v.empty(); }
    double min() const;
    double max() const;
    double median() const;
};

}  // namespace bench
