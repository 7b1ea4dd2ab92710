// Test runner for the Qt host: one QApplication for all tests, headless
// unless a platform was chosen; each test's waits share one limit
// (support.h), started as the test starts.
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/qt/support.h"

namespace {
class TestLimit : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { test::startTestLimit(); }
};
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TestLimit);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
