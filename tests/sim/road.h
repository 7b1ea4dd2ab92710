// The main road's way on the simulated host, for the tests that walk it:
// from the splash to each screen of the road, and the lines a step writes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tests/sim/sim_app.h"

namespace test::road {

constexpr std::int64_t kRunTick = 300;  // ms, formatting run
constexpr std::int64_t kRollTick = 5;   // ms, credits roll

// Transcript lines written while `steps` run.
inline Names linesDuring(SimApp& app, const std::function<void()>& steps) {
    const std::size_t before = app.host.transcript().size();
    steps();
    Names out;
    for (std::size_t i = before; i < app.host.transcript().size(); ++i) out.push_back(app.host.transcript()[i].what);
    return out;
}

inline std::string boxLine(int style, const std::string& title, const std::string& text) {
    return "box " + std::to_string(style) + " " + title + " | " + text;
}

// Splash "Начать", then the welcome box's "OK".
inline void toMainScreen(SimApp& app) {
    app.host.click(app["Form4"], "Command1");
    app.host.click(app["Form1"], "Command1");
}

inline void toOptions(SimApp& app) {
    toMainScreen(app);
    app.host.click(app["Form2"], "Command2");
}

inline void toRun(SimApp& app) {
    toOptions(app);
    app.host.click(app["Form3"], "Command2");
}

inline void toCredits(SimApp& app) {
    toRun(app);
    app.host.advance(100 * kRunTick);
    app.host.click(app["format"], "Command2");
}

inline void toFarewell(SimApp& app) {
    toCredits(app);
    app.host.advance(221 * kRollTick);
    app.host.click(app["titri"], "Command1");
}

}  // namespace test::road
