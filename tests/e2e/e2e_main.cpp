// One X session for all end-to-end tests.
#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/x11_session.h"

namespace {
std::unique_ptr<e2e::Session> session;

class X11Environment : public ::testing::Environment {
public:
    void SetUp() override { session = std::make_unique<e2e::Session>(); }
    void TearDown() override { session.reset(); }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new X11Environment);
    return RUN_ALL_TESTS();
}
