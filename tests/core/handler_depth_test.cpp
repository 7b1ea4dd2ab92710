// The handlers' depth and the work deferred until none is on the stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/handler_depth.h"

using namespace rt;

TEST(Handlers, DeferredWorkWaitsForTheOutermostHandlerToReturn) {
    HandlerDepth depth;
    std::vector<std::string> log;
    depth.defer([&] { log.push_back("at once"); });
    depth.call([&] {
        depth.call([&] {
            // Deferred at depth 2. The inner return only brings the depth down to 1, so this entry
            // must still be missing from the log until the outer call ends.
            depth.defer([&] { log.push_back("destroyed"); });
            log.push_back("inner returns");
        });
        log.push_back("outer returns");
        EXPECT_EQ(depth.depth(), 1);
    });
    // "at once" comes first because no handler was running when it was deferred.
    EXPECT_EQ(log, (std::vector<std::string>{"at once", "inner returns", "outer returns", "destroyed"}));
    EXPECT_EQ(depth.depth(), 0);
}
