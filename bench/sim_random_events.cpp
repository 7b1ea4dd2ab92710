// The long run of random events on the simulated host: a million by default.
// Usage: bench_random_events [events] [seed]. Prints
// "measured <ms> events <n> per_second <n> programs <n> most_boxes <n>", or
// the broken rule with its seed and the shortest list of events found, and
// then exits 1.
#include <cstdio>
#include <cstdlib>

#include "tests/sim/sim_random_events.h"

int main(int argc, char** argv) {
    const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : fuzz::kDefaultSeed;
    const fuzz::Run run = fuzz::runRandomEvents(seed, count);
    if (run.failure) {
        std::fprintf(stderr, "%s", run.failure->report().c_str());
        return 1;
    }
    std::printf("measured %.1f events %zu per_second %.0f programs %zu most_boxes %zu screens %zu\n",
                run.seconds * 1000.0, run.events, double(run.events) / run.seconds, run.programs, run.maxBoxes,
                run.seen.size());
    return run.events == count ? 0 : 1;
}
