// One X session for all end-to-end tests.
#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/x11_session.h"

namespace {
std::unique_ptr<e2e::Session> session;

class TestLimit : public ::testing::EmptyTestEventListener {
    // Fires before the fixture is constructed, so SetUp already counts against the test's limit.
    void OnTestStart(const ::testing::TestInfo&) override { e2e::startTestLimit(); }
};

class X11Environment : public ::testing::Environment {
public:
    void SetUp() override { session = std::make_unique<e2e::Session>(); }
    // Ends the session while RUN_ALL_TESTS is still running, not during static destruction after
    // main.
    void TearDown() override { session.reset(); }
};
}  // namespace

// GoogleTest takes ownership of the environment and the listener, so neither is deleted here.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new X11Environment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestLimit);
    return RUN_ALL_TESTS();
}
