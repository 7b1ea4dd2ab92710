// The beep's spacing.
#include <gtest/gtest.h>

#include <string>

#include "runtime/beep_queue.h"

using namespace rt;

TEST(BeepSpacing, BeepsInARowWaitForTheSpacingOfTheOneBefore) {
    BeepQueue q;
    std::string heard;
    // Three asked for at once, one more after the queue ran dry.
    for (int i = 0; i < 3; ++i) heard += q.ring() ? "R" : "w";
    EXPECT_EQ(q.waiting(), 2);
    while (q.spacingOver()) heard += "S";
    heard += "|";
    heard += q.ring() ? "R" : "w";
    EXPECT_EQ(heard, "RwwSS|R") << "one rings at once, each of the others when a spacing is over";
    EXPECT_EQ(BeepQueue::kSpacingMs, 180);
}
