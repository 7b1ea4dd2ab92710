// The bound on stacked boxes on the real case: the compression run left
// alone stacks a fatal box every tick once its bar stands at 37.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "runtime/runtime.h"
#include "tests/sim/sim_app.h"

using test::Names;
using test::SimApp;

namespace {

constexpr std::int64_t kTick = 340;
const char* const kFatal = "System error #243.";

std::size_t count(const SimApp& app, const std::string& line) {
    const auto all = app.host.lines();
    return std::size_t(std::count(all.begin(), all.end(), line));
}

// What the user sees of the compression screen.
struct Look {
    float bar;
    std::string verdict;
    rt::Color colour;
    bool startEnabled;
    std::string exitCaption, startCaption;
    bool operator==(const Look&) const = default;
};

Look look(SimApp& app) {
    rt::Form& f = app["drvspase"];
    return {f.peek("PrB")->Value(),        f.peek("Label7")->Caption(),   f.peek("Label7")->ForeColor(),
            f.peek("Command1")->Enabled(), f.peek("Command2")->Caption(), f.peek("Command1")->Caption()};
}

// The compression run started from the options screen, its first fatal box
// open.
void toFirstFatalBox(SimApp& app) {
    app.host.run([&] {
        app["Form3"].Show();
        app["Form4"].Unload();
    });
    app.host.click(app["Form3"], "check3");
    app.host.click(app["Form3"], "Command1");
    ASSERT_EQ(app.loaded(), Names{"drvspase"});
    app.host.click(app["drvspase"], "Command1");
    app.host.advance(37 * kTick);
    ASSERT_EQ(app.host.boxes().size(), 1u);
}

}  // namespace

TEST(BoxBound, TheCompressionRunLeftAloneStopsAtTheBoundAndChangesNothingElse) {
    const int bound = int(rt::Runtime::kMaxOpenBoxes);
    SimApp app;
    ASSERT_NO_FATAL_FAILURE(toFirstFatalBox(app));
    const Look atFirstBox = look(app);
    EXPECT_EQ(atFirstBox.bar, 37.0f);
    EXPECT_EQ(atFirstBox.verdict, "#$@дь, пи@#^ц");
    app.host.clearTranscript();

    // One more box a tick up to the bound, then an hour of nothing.
    app.host.advance(std::int64_t(bound - 1) * kTick);
    ASSERT_EQ(int(app.host.boxes().size()), bound);
    EXPECT_EQ(int(app.host.lines("box ").size()), bound - 1);
    EXPECT_EQ(app.host.lines("box ").size(), app.host.lines().size()) << "each of those ticks only opened its box";
    app.host.clearTranscript();
    app.host.advance(3600 * 1000);
    EXPECT_EQ(int(app.host.boxes().size()), bound);
    EXPECT_EQ(app.host.lines(), Names{}) << "no tick at the bound: no box, no change, no sound";
    for (const rt::MessageBox& b : app.host.boxes()) ASSERT_EQ(b.title, kFatal);
    EXPECT_EQ(look(app), atFirstBox);
    EXPECT_EQ(app.loaded(), Names{"drvspase"});
    EXPECT_TRUE(app.host.timerRunning(*app["drvspase"].peek("Timer1"))) << "the timer goes on; its ticks are held";
    EXPECT_EQ(app.host.beeps(), 0);

    // The first box closes under the others. Its loop stays on the stack
    // until every box above it has returned, so the bound still holds.
    app.host.dismiss(0);
    EXPECT_EQ(int(app.host.boxes().size()), bound - 1);
    EXPECT_EQ(app.loaded(), Names{"drvspase"}) << "its handler resumes only after the boxes above it";
    app.host.clearTranscript();
    app.host.advance(10 * kTick);
    EXPECT_EQ(app.host.lines(), Names{});
    EXPECT_EQ(look(app), atFirstBox);

    // The top box's handler moves on; every other box closes with the
    // screen and the handlers below unwind without a second move.
    app.host.clearTranscript();
    app.host.dismiss();
    EXPECT_EQ(app.loaded(), Names{"Form3"});
    EXPECT_TRUE(app["Form3"].shown());
    EXPECT_TRUE(app.host.boxes().empty());
    EXPECT_EQ(count(app, "load Form3"), 1u);
    EXPECT_EQ(count(app, "show Form3"), 1u);
    EXPECT_EQ(count(app, "unload drvspase"), 1u);
    EXPECT_EQ(int(count(app, std::string("close ") + kFatal)), bound - 2) << "all but the dismissed two";
    EXPECT_FALSE(app.host.ended());
    EXPECT_EQ(app.host.active(), &app["Form3"]);

    // The options screen works as ever: the compression opens ready.
    app.host.clearTranscript();
    app.host.advance(3600 * 1000);
    EXPECT_EQ(app.host.lines(), Names{}) << "no tick of the unloaded screen";
    app.host.click(app["Form3"], "check3");
    app.host.click(app["Form3"], "Command1");
    ASSERT_EQ(app.loaded(), Names{"drvspase"});
    EXPECT_EQ(look(app), (Look{0.0f, "нет", rt::Color::Rgb(0, 0, 0), true, "Выйти", "Запустить"}));
}

TEST(BoxBound, DismissingFromTheBottomChangesNothingUntilTheTopHandlerMovesOn) {
    const int bound = int(rt::Runtime::kMaxOpenBoxes);
    SimApp app;
    ASSERT_NO_FATAL_FAILURE(toFirstFatalBox(app));
    app.host.advance(std::int64_t(bound) * kTick);
    ASSERT_EQ(int(app.host.boxes().size()), bound);
    const Look before = look(app);
    app.host.clearTranscript();
    for (int i = 0; i < 10; ++i) app.host.dismiss(0);
    app.host.advance(20 * kTick);
    EXPECT_EQ(int(app.host.boxes().size()), bound - 10);
    EXPECT_EQ(app.host.lines("box ").size(), 0u) << "the loops of the dismissed boxes are still nested";
    EXPECT_EQ(app.host.lines("load ").size(), 0u);
    EXPECT_EQ(look(app), before);
    // A box in the middle: the same.
    app.host.dismiss(200);
    EXPECT_EQ(app.loaded(), Names{"drvspase"});
    app.host.dismiss();
    EXPECT_EQ(app.loaded(), Names{"Form3"});
    EXPECT_TRUE(app.host.boxes().empty());
    EXPECT_EQ(count(app, "load Form3"), 1u);
    EXPECT_EQ(count(app, "unload drvspase"), 1u);
    EXPECT_EQ(int(count(app, std::string("close ") + kFatal)), bound - 12);
}
