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
