// The simulated host at its longest run: the backup's countdown from the
// largest estimate, 5,869 ticks of 10 s on the virtual clock, down to its
// error box. Prints "measured <ms> virtual <ms> ticks <n>".
#include <chrono>
#include <cstdio>

#include "app/program.h"
#include "runtime/sim/sim_host.h"

int main() {
    constexpr int kLargest = 5869;  // 1000 + 4870 - 1
    constexpr std::int64_t kTick = 10000, kWaitTicks = 230, kWaitTick = 200;
    rt::sim::SimHost host;
    app::Program program(host);
    host.start([&] { program.screen("save2").Show(); });
    host.advance(kWaitTicks * kWaitTick);
    host.run([&] { program.module1.MinutesLeft = kLargest; });
    host.click(program.screen("save2"), "Command2");  // "Продолжить": the backup, counting
    host.clearTranscript();

    const auto t0 = std::chrono::steady_clock::now();
    host.advance(kLargest * kTick);
    const auto t1 = std::chrono::steady_clock::now();

    const bool ended = program.module1.MinutesLeft == 0 && host.boxes().size() == 1;
    host.dismiss();
    host.shutdown();
    if (!ended) {
        std::fprintf(stderr, "the countdown did not end in its box\n");
        return 1;
    }
    std::printf("measured %.3f virtual %lld ticks %d\n", std::chrono::duration<double, std::milli>(t1 - t0).count(),
                static_cast<long long>(kLargest * kTick), kLargest);
    return 0;
}
