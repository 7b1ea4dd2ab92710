// What every host computes alike: units, box icons, centring, the palette,
// the beep's spacing and the handlers' depth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/host_room.h"

using namespace rt;

TEST(HostRoom, UnitsRoundToWholePixelsAndAPixelIsHitAtItsCentre) {
    struct Case {
        float twips;
        int pixels;
    };
    // A pixel is 15 twips and the nearest one wins: 7 / 15 = 0.47 gives 0, 8 / 15 = 0.53 gives 1,
    // 95 / 15 = 6.33 gives 6.
    for (const Case& c : {Case{0, 0}, Case{7, 0}, Case{8, 1}, Case{15, 1}, Case{100, 7}, Case{95, 6}, Case{6000, 400}})
        EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips << " twips";
    // The centre of pixel p is (p + 0.5) * 15 twips, so pixel 6 gives 97.5.
    EXPECT_EQ(pixelToTwips(0), 7.5f);
    EXPECT_EQ(pixelToTwips(6), 97.5f);
    // The fraction is dropped before the half is added; otherwise 6.75 would give 108.75.
    EXPECT_EQ(pixelToTwips(6.75), 97.5f) << "a fraction of a pixel is that pixel";
    struct Points {
        float points;
        int pixels;
    };
    // A size of 0 gives the 11 px of the 8.25 point font, while 0.1 points, about 0.13 px, is held
    // at one pixel.
    for (const Points& p :
         {Points{8.25f, 11}, Points{9.75f, 13}, Points{12, 16}, Points{18, 24}, Points{0, 11}, Points{0.1f, 1}})
        EXPECT_EQ(pointsToPixels(p.points), p.pixels) << p.points << " pt";
}

TEST(HostRoom, TheBoxStyleNamesItsIcon) {
    struct Case {
        int style;
        BoxIcon icon;
    };
    // The icon part of the style is compared as one value, not bit by bit: 16 + 1 is still Stop,
    // but 80, which is 16 + 64, names no icon.
    for (const Case& c :
         {Case{0, BoxIcon::None}, Case{16, BoxIcon::Stop}, Case{32, BoxIcon::Question}, Case{48, BoxIcon::Exclamation},
          Case{64, BoxIcon::Information}, Case{16 + 1, BoxIcon::Stop}, Case{80, BoxIcon::None}})
        EXPECT_EQ(boxIconOf(c.style), c.icon) << "style " << c.style;
}

TEST(HostRoom, ACentredWindowKeepsItsTitleBarAndTopLeftOnTheWorkArea) {
    // The margins are left, top, right and bottom, the top one holding the title bar.
    const FrameMargins frame{4, 23, 4, 4};
    struct Case {
        const char* what;
        int width, height;
        PixelRect area;
        PixelPoint at;
    };
    // The client area is centred, not the whole frame: (1024 - 400) / 2 = 312. The result is then
    // held at or beyond the left and top margins, so a height of 760 moves from 4 down to 23 even
    // though its bottom leaves the work area.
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

TEST(HostRoom, AWindowAtItsDesignPlaceIsKeptWholeOnTheWorkArea) {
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
    for (const Case& c : cases)
        EXPECT_EQ(keptClientPlace(c.design, c.width, c.height, frame, c.area), c.at) << c.what;
}

TEST(HostRoom, SystemColoursComeFromTheClassicPalette) {
    EXPECT_EQ(rgbOf(Color::ButtonFace()), 0xC0C0C0u);
    EXPECT_EQ(rgbOf(Color::ButtonText()), 0x000000u);
    EXPECT_EQ(rgbOf(Color::Window()), 0xFFFFFFu);
    EXPECT_EQ(rgbOf(Color::WindowText()), 0x000000u);
    // Blue ends up in the lowest byte, so the result reads as 0xRRGGBB.
    EXPECT_EQ(rgbOf(Color::Rgb(0, 0, 255)), 0x0000FFu);
}

TEST(HostRoom, BeepsInARowWaitForTheSpacingOfTheOneBefore) {
    BeepQueue q;
    std::string heard;
    // Three asked for at once, one more after the queue ran dry.
    for (int i = 0; i < 3; ++i) heard += q.ring() ? "R" : "w";
    // The first of the three sounded immediately and is not counted as waiting.
    EXPECT_EQ(q.waiting(), 2);
    while (q.spacingOver()) heard += "S";
    // The loop's last spacingOver() returned false, which also leaves the queue idle. The next
    // ring therefore sounds at once and does not wait.
    heard += "|";
    heard += q.ring() ? "R" : "w";
    EXPECT_EQ(heard, "RwwSS|R") << "one rings at once, each of the others when a spacing is over";
    EXPECT_EQ(BeepQueue::kSpacingMs, 180);
}

TEST(HostRoom, DeferredWorkWaitsForTheOutermostHandlerToReturn) {
    HandlerDepth depth;
    std::vector<std::string> log;
    depth.defer([&] { log.push_back("at once"); });
    depth.call([&] {
        depth.call([&] {
            // Deferred at depth 2, so it must outlast the inner return and also the outer body,
            // which still runs at depth 1.
            depth.defer([&] { log.push_back("destroyed"); });
            log.push_back("inner returns");
        });
        log.push_back("outer returns");
        EXPECT_EQ(depth.depth(), 1);
    });
    EXPECT_EQ(log, (std::vector<std::string>{"at once", "inner returns", "outer returns", "destroyed"}));
    EXPECT_EQ(depth.depth(), 0);
}
