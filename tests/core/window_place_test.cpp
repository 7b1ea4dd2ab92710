// Where a centred window goes.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/window_place.h"

using namespace rt;

TEST(WindowPlace, ACentredWindowKeepsItsTitleBarAndTopLeftOnTheWorkArea) {
    const FrameMargins frame{4, 23, 4, 4};
    struct Case {
        const char* what;
        int width, height;
        PixelRect area;
        PixelPoint at;
    };
    const std::vector<Case> cases{
        {"fits: centred", 400, 300, {0, 0, 1024, 768}, {312, 234}},
        {"fits, work area off the corner", 400, 300, {100, 30, 1024, 738}, {412, 249}},
        {"too wide", 1200, 300, {0, 0, 1024, 768}, {4, 234}},
        {"too tall", 400, 900, {0, 0, 1024, 768}, {312, 23}},
        {"larger both ways, work area below a panel", 2000, 1500, {0, 28, 1024, 740}, {4, 51}},
        {"just fits but for the title bar", 400, 760, {0, 0, 1024, 768}, {312, 23}},
    };
    for (const Case& c : cases) EXPECT_EQ(centredClientPlace(c.width, c.height, frame, c.area), c.at) << c.what;
    EXPECT_EQ(centredClientPlace(2000, 1500, FrameMargins{}, PixelRect{0, 0, 1024, 768}), (PixelPoint{0, 0}))
        << "no frame: the client area's corner on the work area's";
}

TEST(WindowPlace, ABoxIsCentredOnItsScreenAndEachAboveAnotherStepsDownAndRight) {
    const PixelRect area{0, 0, 1024, 768}, owner{300, 200, 431, 445};
    struct Case {
        int depth;
        PixelPoint at;
    };
    // A box 300 x 120 on the main screen's window: centred, the half rounded up.
    for (const Case& c : {Case{0, {366, 363}}, Case{1, {386, 383}}, Case{11, {586, 583}}, Case{12, {366, 363}}})
        EXPECT_EQ(boxPlace(300, 120, owner, c.depth, area), c.at) << c.depth << " below it";
    EXPECT_EQ(boxPlace(301, 121, owner, 0, area), (PixelPoint{365, 362}));
    EXPECT_EQ(boxPlace(300, 120, PixelRect{}, 0, area), (PixelPoint{362, 324})) << "no screen: the work area";
    EXPECT_EQ(boxPlace(300, 600, PixelRect{0, 0, 400, 200}, 1, area), (PixelPoint{70, 20}))
        << "never above the work area's top, stepped from there";
}
