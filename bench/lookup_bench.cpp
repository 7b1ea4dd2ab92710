// The layer's lookups by name, beside a plain scan of the same tables in the
// same run, and beside what one event costs the program on the simulated
// host: whether the way a control or a screen is found matters at all.
//   bench_lookup            prints one line each, "<what> <ns> ns"
//   bench_lookup <what>     prints "measured <ns>" of that one (zornex_bench)
// where <what> is
//   peek           Form::peek, every control of every screen and a miss each
//   peek-scan      a scan of the screen's controls comparing with ==
//   find           Runtime::find, every screen's name and a miss
//   find-scan      a scan of the screens comparing with ==
//   road           the welcome road on the simulated host, handlers and all:
//                  the program made and started, "Начать", an "OK", EXIT
//                  three times with its warnings dismissed
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "app/registry.h"
#include "runtime/sim/sim_host.h"

namespace {

using Clock = std::chrono::steady_clock;

// Nanoseconds a call, the best of a few rounds of `calls` calls of fn.
template <typename Fn>
double nsPerCall(std::size_t calls, Fn&& fn) {
    double best = 1e300;
    for (int round = 0; round < 7; ++round) {
        const auto t0 = Clock::now();
        for (std::size_t i = 0; i < calls; ++i) fn(i);
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / double(calls);
        best = std::min(best, ns);
    }
    return best;
}

// Keeps the compiler from dropping a result.
volatile std::uintptr_t sink;

}  // namespace

int main(int argc, char** argv) {
    rt::sim::SimHost host;
    app::Program program(host);

    struct Name {
        const rt::Form* form;
        std::string name;
        int index;
    };
    std::vector<Name> names;
    for (const char* screen : app::kScreens) {
        const rt::Form& f = program.screen(screen);
        for (const auto& c : f.controls()) names.push_back({&f, c->name(), c->index()});
        names.push_back({&f, "NoSuchControl", -1});
    }
    std::vector<std::string> screenNames(std::begin(app::kScreens), std::end(app::kScreens));
    screenNames.push_back("nosuch");

    constexpr std::size_t kCalls = 2'000'000;
    rt::Runtime& runtime = program.runtime();
    const std::pair<const char*, std::function<double()>> figures[] = {
        {"peek",
         [&] {
             return nsPerCall(kCalls, [&](std::size_t i) {
                 const Name& n = names[i % names.size()];
                 sink = sink + std::uintptr_t(n.form->peek(n.name, n.index));
             });
         }},
        {"peek-scan",
         [&] {
             return nsPerCall(kCalls, [&](std::size_t i) {
                 const Name& n = names[i % names.size()];
                 const rt::Control* found = nullptr;
                 for (const auto& c : n.form->controls())
                     if (c->index() == n.index && c->name() == n.name) {
                         found = c.get();
                         break;
                     }
                 sink = sink + std::uintptr_t(found);
             });
         }},
        {"find",
         [&] {
             return nsPerCall(kCalls, [&](std::size_t i) {
                 sink = sink + std::uintptr_t(runtime.find(screenNames[i % screenNames.size()]));
             });
         }},
        {"find-scan",
         [&] {
             return nsPerCall(kCalls, [&](std::size_t i) {
                 const std::string& name = screenNames[i % screenNames.size()];
                 const rt::Form* found = nullptr;
                 for (const rt::Form* f : runtime.forms())
                     if (f->name() == name) {
                         found = f;
                         break;
                     }
                 sink = sink + std::uintptr_t(found);
             });
         }},
        {"road",
         [] {
             constexpr std::size_t kRoads = 2000;
             const auto t0 = Clock::now();
             for (std::size_t r = 0; r < kRoads; ++r) {
                 rt::sim::SimHost h;
                 app::Program p(h);
                 h.start([&] { p.start(); });
                 h.click(p.screen("Form4"), "Command1");
                 h.click(p.screen("Form1"), "Command1");
                 for (int warning = 0; warning < 3; ++warning) {
                     h.click(p.screen("Form2"), "Command1");
                     h.dismiss();
                 }
                 h.shutdown();
             }
             return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / double(kRoads);
         }},
    };

    int status = 0;
    if (argc > 1) {
        status = 2;
        for (const auto& [what, measure] : figures)
            if (std::strcmp(argv[1], what) == 0) {
                std::printf("measured %.1f\n", measure());
                status = 0;
            }
        if (status != 0) std::fprintf(stderr, "bench_lookup: no figure %s\n", argv[1]);
    } else {
        for (const auto& [what, measure] : figures) std::printf("%s %.1f ns\n", what, measure());
        std::printf("(%zu control names over %d screens)\n", names.size(), app::kScreenCount);
    }
    std::fflush(stdout);
    host.shutdown();
    return status;
}
