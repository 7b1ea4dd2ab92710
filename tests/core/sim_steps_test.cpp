// How the simulated host hands steps to the screens' strand: errors come
// back to the test, boxes nest on the strand, and shutting down unwinds every
// handler still waiting in one.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/sim/sim_host.h"

using namespace rt;

namespace {

// A screen whose button asks three boxes in turn, each handler noting when it
// resumes and when its frame goes.
class Asker : public Form {
public:
    explicit Asker(Runtime& rt, std::vector<std::string>& log) : Form(rt, design()), log_(log) {
        on("Ask", Event::Click, [this] { ask(); });
    }
    static const FormDesign& design() {
        static const FormDesign d{
            .name = "asker",
            .caption = "Asker",
            .clientWidth = 3000,
            .clientHeight = 3000,
            .controls = {{.kind = Kind::PushButton, .name = "Ask", .width = 1500, .height = 500, .caption = "?"}},
        };
        return d;
    }

private:
    struct Frame {
        std::vector<std::string>& log;
        std::string name;
        ~Frame() { log.push_back(name + " gone"); }
    };
    void ask() {
        const int n = ++asked_;
        Frame frame{log_, "ask " + std::to_string(n)};
        MsgBox("question " + std::to_string(n), 32, "Q");
        log_.push_back("ask " + std::to_string(n) + " resumed");
    }
    std::vector<std::string>& log_;
    int asked_ = 0;
};

struct Fixture {
    std::vector<std::string> log;
    sim::SimHost host;
    Runtime rt{host};
    Asker asker{rt, log};
    Fixture() {
        host.start([this] { asker.Show(); });
    }
    ~Fixture() { host.shutdown(); }
};

}  // namespace

TEST(SimSteps, AnErrorInAStepReachesTheTestAndTheHostGoesOn) {
    Fixture f;
    EXPECT_THROW(f.host.run([] { throw std::runtime_error("from the screens"); }), std::runtime_error);
    EXPECT_THROW(f.host.dismiss(), std::logic_error) << "no box is open";
    f.host.click(f.asker, "Ask");
    EXPECT_EQ(f.host.boxes().size(), 1u) << "the strand still takes steps";
}

TEST(SimSteps, BoxesNestAndEachResumesWhenItsBoxGoes) {
    Fixture f;
    // The next clicks land behind the first box: the layer drops them, so
    // the second and third handlers come from steps run inside its loop.
    f.host.click(f.asker, "Ask");
    f.host.run([&] { f.asker.dispatch(f.asker.peek("Ask"), Event::Click); });
    f.host.run([&] { f.asker.dispatch(f.asker.peek("Ask"), Event::Click); });
    ASSERT_EQ(f.host.boxes().size(), 3u);
    f.host.dismiss(1);  // the middle one: its handler waits under the third's
    EXPECT_EQ(f.log, std::vector<std::string>{});
    f.host.dismiss();  // the third, then the second resumes under it
    EXPECT_EQ(f.log, (std::vector<std::string>{"ask 3 resumed", "ask 3 gone", "ask 2 resumed", "ask 2 gone"}));
    EXPECT_EQ(f.host.boxes().size(), 1u);
}

TEST(SimSteps, ShuttingDownUnwindsEveryWaitingHandlerInnermostFirst) {
    std::vector<std::string> log;
    {
        Fixture f;
        f.host.click(f.asker, "Ask");
        f.host.run([&] { f.asker.dispatch(f.asker.peek("Ask"), Event::Click); });
        ASSERT_EQ(f.host.boxes().size(), 2u);
        f.host.shutdown();
        log = f.log;
        EXPECT_THROW(f.host.click(f.asker, "Ask"), std::logic_error) << "no strand to run it";
    }
    EXPECT_EQ(log, (std::vector<std::string>{"ask 2 gone", "ask 1 gone"})) << "no handler resumed";
}

TEST(SimSteps, EachStartGetsAStrandOfItsOwn) {
    for (int round = 0; round < 3; ++round) {
        Fixture f;
        f.host.click(f.asker, "Ask");
        f.host.dismiss();
        EXPECT_EQ(f.log, (std::vector<std::string>{"ask 1 resumed", "ask 1 gone"})) << "round " << round;
    }
}
