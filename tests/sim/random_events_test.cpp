// Random events for the whole program on the simulated host, checked after
// every event. ZORNEX_RANDOM_EVENTS and ZORNEX_RANDOM_SEED choose another
// run (bench/sim_random_events.cpp runs a million).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/sim/sim_random_events.h"

using test::SimApp;

namespace {

constexpr std::uint64_t kSeed = fuzz::kDefaultSeed;

std::string summary(const fuzz::Run& run) { return fuzz::summary("sim", run); }

}  // namespace

TEST(RandomEvents, EveryRuleHoldsAfterEveryEvent) {
    const std::uint64_t seed = fuzz::envOr("ZORNEX_RANDOM_SEED", kSeed);
    const std::size_t count = fuzz::envOr("ZORNEX_RANDOM_EVENTS", 20000);
    const fuzz::Run run = fuzz::runRandomEvents(seed, count);
    std::printf("%s\n", summary(run).c_str());
    RecordProperty("events_per_second", int(double(run.events) / run.seconds));
    ASSERT_FALSE(run.failure) << run.failure->report();
    EXPECT_EQ(run.events, count);
    if (count < 20000) return;
    // The run went everywhere: every screen, every way out, boxes up to the
    // bound.
    EXPECT_EQ(run.seen.size(), 13u) << summary(run);
    for (const char* way : {"Form4.Command2", "save2.Command1", "Formlast.Command1", "Form5"})
        EXPECT_GT(run.endings.count(way), 0u) << way << " never ended the program; " << summary(run);
    EXPECT_EQ(run.maxBoxes, rt::Runtime::kMaxOpenBoxes);
}

TEST(RandomEvents, AFaultIsFoundAndShrunkToAShortListThatStillShowsIt) {
    // A rule the program does break: the compression run's fatal box.
    const fuzz::SimRunner::Rule noFatalBox = [](SimApp& a) -> std::string {
        for (const rt::MessageBox& b : a.host.boxes())
            if (b.title == "System error #243.") return "planted: the fatal box of the compression run";
        // Empty text means the rule holds; otherwise the word before the colon is its name, here
        // "planted".
        return "";
    };
    const fuzz::Run run = fuzz::runRandomEvents(kSeed, 200000, noFatalBox);
    ASSERT_TRUE(run.failure) << "not found in " << run.events << " events";
    const fuzz::Failure& f = *run.failure;
    EXPECT_EQ(fuzz::ruleOf(f.what), "planted");
    const fuzz::Replay again = fuzz::replay(f.shortest, noFatalBox);
    ASSERT_TRUE(again.failedAt);
    // failedAt counts from zero: a list of 9 events that fails on its last gives 8, and 8 + 1 is
    // 9.
    EXPECT_EQ(*again.failedAt + 1, f.shortest.size()) << "the list ends where it fails";
    // To the options screen, the compression option, its start, its own
    // start, 12.58 s: a handful of events, not hundreds.
    EXPECT_LE(f.shortest.size(), 16u) << f.report();
    EXPECT_NE(std::find(f.met.begin(), f.met.end(), "drvspase.Command1"), f.met.end()) << f.report();
    const std::string report = f.report();
    EXPECT_NE(report.find("seed " + std::to_string(kSeed)), std::string::npos);
    std::printf("%s", report.c_str());
}

namespace {

struct Broken {
    const char* rule;
    const char* screen;  // shown from the start
    std::function<void(SimApp&)> spoil;
};

}  // namespace

TEST(RandomEvents, TheRulesCatchWhatBreaksThem) {
    const Broken cases[] = {
        {"counter", "Form2", [](SimApp& a) { a.m().Counter = 5; }},
        {"counter", "Form2", [](SimApp& a) { a.m().Counter = 0; }},
        {"counter", "Form5", [](SimApp& a) { a.m().Counter = -1; }},
        {"counter", "titri", [](SimApp& a) { a.m().Counter = 6; }},
        {"counter", "format", [](SimApp& a) { a.m().Counter = -32768; }},
        {"minutes", "save", [](SimApp& a) { a.m().MinutesLeft = -1; }},
        {"minutes", "Form3", [](SimApp& a) { a.m().MinutesLeft = 5870; }},
        {"bar", "format", [](SimApp& a) { a["format"].loadedControl("pbr").setValue(100.5f); }},
        {"bar", "save2", [](SimApp& a) { a["save2"].loadedControl("Pbr1").setValue(-1); }},
        {"loaded", "scand", [](SimApp& a) { a["Form3"].loadedControl("Command1"); }},  // Form3 loaded hidden...
    };
    for (const Broken& c : cases) {
        SimApp a;
        a.host.run([&] {
            a[c.screen].Show();
            if (std::string(c.screen) != "Form4") a["Form4"].Unload();
            a.m().Counter = std::string(c.screen) == "Form2" || std::string(c.screen) == "Form5" ? 1 : 0;
        });
        fuzz::Observed o;
        o.active = a.host.active();
        ASSERT_EQ(fuzz::check(a.program, o), "") << c.screen << " as it opens";
        a.host.run([&] { c.spoil(a); });
        if (std::string(c.rule) == "loaded") a.host.run([&] { a[c.screen].Unload(); });  // ...and nothing shown
        o.active = a.host.active();
        EXPECT_EQ(fuzz::ruleOf(fuzz::check(a.program, o)), c.rule) << c.screen << ": " << fuzz::check(a.program, o);
    }

    // The end, on an event that is no way out.
    SimApp a;
    a.host.closeWindow(a["Form4"]);
    ASSERT_TRUE(a.host.ended());
    fuzz::Observed o;
    o.ended = true;
    o.last = fuzz::Act::Close;
    EXPECT_EQ(fuzz::check(a.program, o), "");
    o.last = fuzz::Act::Move;
    o.lastTarget = "Form4.Command2";
    EXPECT_EQ(fuzz::ruleOf(fuzz::check(a.program, o)), "end");
    o.last = fuzz::Act::Click;
    o.lastTarget = "Form4.Command1";
    EXPECT_EQ(fuzz::ruleOf(fuzz::check(a.program, o)), "end");
    o.lastTarget = "Form4.Command2";
    EXPECT_EQ(fuzz::check(a.program, o), "");
}
