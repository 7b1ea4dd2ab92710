// The extra options' ways on the simulated host, for their tests: each tool
// opened from the options screen, what it shows, and the way back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/sim/sim_app.h"

namespace test::extras {

constexpr std::int64_t kBackupTick = 10000;
constexpr std::int64_t kWaitTick = 200;
constexpr std::int64_t kCompressTick = 340;
constexpr std::int64_t kCalcTick = 230;

// The options screen, as if reached from the main screen.
inline void toOptions(SimApp& app) {
    app.host.run([&] {
        app["Form3"].Show();
        app["Form4"].Unload();
    });
}

inline const char* optionFor(std::string_view tool) {
    if (tool == "save") return "check1";
    if (tool == "scand") return "check2";
    if (tool == "drvspase") return "check3";
    return "check4";
}

// Opens a tool from the options screen, which must be the one screen up:
// its option, then "Запустить".
inline void launch(SimApp& app, const char* tool) {
    rt::Form& options = app["Form3"];
    app.host.click(options, optionFor(tool));
    app.host.click(options, "Command1");
}

// The tool open, the transcript cleared so that only what follows counts.
inline void open(SimApp& app, const char* tool) {
    toOptions(app);
    launch(app, tool);
    ASSERT_EQ(app.loaded(), Names{tool});
    ASSERT_TRUE(app[tool].shown());
    app.host.clearTranscript();
}

inline std::size_t count(const SimApp& app, const std::string& line) {
    const auto all = app.host.lines();
    return std::size_t(std::count(all.begin(), all.end(), line));
}

inline std::string caption(SimApp& app, const char* screen, const char* control) {
    const rt::Control* c = app[screen].peek(control);
    return c ? c->Caption() : "<no control " + std::string(control) + ">";
}

inline float value(SimApp& app, const char* screen, const char* control) { return app[screen].peek(control)->Value(); }
inline bool enabled(SimApp& app, const char* screen, const char* control) {
    return app[screen].peek(control)->Enabled();
}

// Back on the options screen, shown once, with the tool gone.
inline void expectBackOnOptions(SimApp& app, const char* tool) {
    EXPECT_EQ(app.loaded(), Names{"Form3"});
    EXPECT_TRUE(app["Form3"].shown());
    EXPECT_EQ(count(app, "load Form3"), 1u);
    EXPECT_EQ(count(app, "show Form3"), 1u);
    EXPECT_EQ(count(app, std::string("unload ") + tool), 1u);
    EXPECT_TRUE(app.host.boxes().empty());
    EXPECT_FALSE(app.host.ended());
    // Shown before the tool goes, so that a screen is up at every moment.
    const auto all = app.host.lines();
    const auto shown = std::find(all.begin(), all.end(), "show Form3");
    const auto gone = std::find(all.begin(), all.end(), std::string("unload ") + tool);
    EXPECT_LT(shown - all.begin(), gone - all.begin());
}

// The estimates of a fresh program's first two draws, worked out by hand:
// the generator's first steps from its seed give the 24-bit values 7375427
// and 15783424, so r = 7375427 / 2^24 = 0.4396097..., and
// r * 4870 + 1000 = 3140.899...; the second, 5581.527.... The integer part is
// taken, not the nearest integer.
constexpr std::int16_t kFirstEstimate = 3140;
constexpr std::int16_t kSecondEstimate = 5581;

// The backup counting, as "Продолжить" on the wait screen leaves it.
inline void toCountingBackup(SimApp& app) {
    open(app, "save");
    app.host.click(app["save"], "Command1");
    app.host.advance(230 * kWaitTick);
    ASSERT_TRUE(enabled(app, "save2", "Command2"));
    app.host.click(app["save2"], "Command2");
    ASSERT_EQ(app.loaded(), Names{"save"});
    app.host.clearTranscript();
}

inline const char* const kBox10 = "Системная ошибка: не возможно получть доступ к оптимизированным файлам.";
inline const char* const kBox243 = "Fatal error: can't make new drive with new size from your's drive. Error #243";

}  // namespace test::extras
