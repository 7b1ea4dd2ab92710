// The strand the simulated host runs the screens on: turns taken strictly
// one after the other, frames that survive a suspension, exceptions thrown
// and caught on the strand's own stack, and deep nesting.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/sim/strand.h"

using rt::sim::Strand;

namespace {

// Nests `depth` frames, each with a buffer on the stack, suspending at the
// bottom; each frame checks its buffer after the suspension.
int nest(Strand& s, int depth, std::vector<int>& seen) {
    volatile char buffer[512];
    for (auto& b : buffer) b = char(depth);
    if (depth == 0) {
        s.suspend();
    } else {
        nest(s, depth - 1, seen);
    }
    for (auto& b : buffer)
        if (b != char(depth)) return -1;
    seen.push_back(depth);
    return 0;
}

}  // namespace

TEST(Strand, TakesTurnsWithItsCaller) {
    std::string log;
    Strand s([&] {
        log += "a";
        s.suspend();
        log += "b";
        s.suspend();
        log += "c";
    });
    EXPECT_EQ(log, "");  // nothing runs before the first turn
    s.resume();
    EXPECT_EQ(log, "a");
    EXPECT_FALSE(s.finished());
    s.resume();
    EXPECT_EQ(log, "ab");
    s.resume();
    EXPECT_EQ(log, "abc");
    EXPECT_TRUE(s.finished());
    s.resume();  // a finished strand stays finished
    EXPECT_EQ(log, "abc");
}

TEST(Strand, KeepsDeepFramesAcrossSuspensions) {
    std::vector<int> seen;
    bool intact = true;
    Strand s([&] {
        // Deeper than the simulated host's bound on stacked boxes.
        intact = nest(s, 2000, seen) == 0;
    });
    s.resume();
    // The caller's own stack is busy meanwhile.
    volatile char mine[4096];
    for (auto& b : mine) b = 7;
    EXPECT_TRUE(seen.empty());
    s.resume();
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(intact);
    ASSERT_EQ(seen.size(), 2001u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 2000);
}

// The simulated host ends a run by throwing through every waiting handler.
TEST(Strand, UnwindsItsOwnFramesWithAnExceptionThrownAfterASuspension) {
    struct Stop {};
    std::vector<std::string> log;
    bool stop = false;
    struct Note {
        std::vector<std::string>& log;
        std::string what;
        ~Note() { log.push_back(what); }
    };
    Strand s([&] {
        try {
            Note outer{log, "outer unwound"};
            auto wait = [&] {
                Note inner{log, "inner unwound"};
                s.suspend();
                if (stop) throw Stop{};
            };
            wait();
            log.push_back("not reached");
        } catch (const Stop&) {
            log.push_back("caught");
        }
    });
    s.resume();
    // An exception on the caller's side meanwhile leaves the strand's alone.
    try {
        throw std::runtime_error("outside");
    } catch (const std::runtime_error&) {
    }
    stop = true;
    s.resume();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(log, (std::vector<std::string>{"inner unwound", "outer unwound", "caught"}));
}

TEST(Strand, ManyLiveAtOnceEachKeepsItsOwnPlace) {
    constexpr int kCount = 8;
    std::vector<int> progress(kCount, 0);
    std::vector<std::unique_ptr<Strand>> strands;
    for (int i = 0; i < kCount; ++i) {
        strands.push_back(std::make_unique<Strand>([&, i] {
            for (int k = 1; k <= 3; ++k) {
                progress[std::size_t(i)] = k * 10 + i;
                strands[std::size_t(i)]->suspend();
            }
        }));
    }
    for (int round = 1; round <= 3; ++round) {
        for (int i = kCount - 1; i >= 0; --i) strands[std::size_t(i)]->resume();
        for (int i = 0; i < kCount; ++i) EXPECT_EQ(progress[std::size_t(i)], round * 10 + i);
    }
    for (auto& s : strands) {
        EXPECT_FALSE(s->finished());
        s->resume();
        EXPECT_TRUE(s->finished());
    }
}
