// Where a screen's window goes: centred, or at its design place kept on the work area.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/window_place.h"

using namespace rt;

// Tables of sizes and work areas fix the corner where a window's client area lands. Frame margins
// count against the work area, and where a window is too large its top-left corner wins over its
// far edges. Boxes take no frame: their owner's rectangle and their depth in the stack place them.
TEST(WindowPlace, ACentredWindowKeepsItsTitleBarAndTopLeftOnTheWorkArea) {
    const FrameMargins frame{4, 23, 4, 4};
    struct Case {
        const char* what;
        int width, height;
        PixelRect area;
        PixelPoint at;
    };
    // The client area is centred, not the frame, then held inside the left and top margins: height
    // 760 of 768 gives y 4, raised to 23 though the bottom runs over.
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

// The far edge gives way to the near one: x 252 moves to 390 - 3 - 264 = 123, but width 400 on 320
// would give -83, so 3 stands.
TEST(WindowPlace, AWindowAtItsDesignPlaceIsKeptWholeOnTheWorkArea) {
    const FrameMargins frame{3, 22, 3, 3};
    struct Case {
        const char* what;
        PixelPoint design;
        int width, height;
        PixelRect area;
        PixelPoint at;
    };
    // The about box's place and size, on a desktop and on phones.
    const std::vector<Case> cases{
        {"on the work area: where designed", {252, 208}, 264, 159, {0, 0, 1024, 768}, {252, 208}},
        {"off the right: moved left until whole", {252, 208}, 264, 159, {0, 0, 390, 844}, {123, 208}},
        {"off the bottom: moved up until whole", {252, 208}, 264, 159, {0, 0, 844, 300}, {252, 138}},
        {"off both", {252, 208}, 264, 159, {0, 0, 320, 300}, {53, 138}},
        {"wider than the work area: its frame's corner on it", {252, 208}, 400, 159, {0, 0, 320, 568}, {3, 208}},
        {"a work area off the corner", {0, 0}, 264, 159, {10, 40, 800, 600}, {13, 62}},
    };
    for (const Case& c : cases) EXPECT_EQ(keptClientPlace(c.design, c.width, c.height, frame, c.area), c.at) << c.what;
}

// Each level of depth adds 20 pixels both ways, starting over at 12: x is 365.5 rounded to 366,
// then 586 at depth 11.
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
    // Centring gives y -200, raised to 0 before the step of 20 is added; the other order would end
    // at 0.
    EXPECT_EQ(boxPlace(300, 600, PixelRect{0, 0, 400, 200}, 1, area), (PixelPoint{70, 20}))
        << "never above the work area's top, stepped from there";
    // On a phone's narrow room: moved back onto it, right and bottom.
    EXPECT_EQ(boxPlace(300, 120, PixelRect{200, 0, 190, 100}, 0, PixelRect{0, 0, 390, 844}), (PixelPoint{90, 0}));
    // Centred and stepped, this is (265, 932); the room leaves 390 - 300 = 90 and 844 - 120 = 724.
    EXPECT_EQ(boxPlace(300, 120, PixelRect{0, 700, 390, 144}, 11, PixelRect{0, 0, 390, 844}), (PixelPoint{90, 724}));
}
