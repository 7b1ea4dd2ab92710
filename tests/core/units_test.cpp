// Twips and points as whole pixels, and a pixel as the twips of its centre.
#include <gtest/gtest.h>

#include "runtime/units.h"

using namespace rt;

// Checks the unit conversions against worked values: 15 twips make a pixel, so 7 twips round to 0
// and 8 to 1.
TEST(Units, RoundToWholePixelsAndAPixelIsHitAtItsCentre) {
    struct Case {
        float twips;
        int pixels;
    };
    for (const Case& c : {Case{0, 0}, Case{7, 0}, Case{8, 1}, Case{15, 1}, Case{100, 7}, Case{95, 6}, Case{6000, 400}})
        EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips << " twips";
    EXPECT_EQ(pixelToTwips(0), 7.5f);
    EXPECT_EQ(pixelToTwips(6), 97.5f);
    EXPECT_EQ(pixelToTwips(6.75), 97.5f) << "a fraction of a pixel is that pixel";
    struct Points {
        float points;
        int pixels;
    };
    // A point is 4/3 of a pixel, so 8.25 gives 11; size 0 gives 11 too, and 0.1 gives 1, not 0.
    for (const Points& p :
         {Points{8.25f, 11}, Points{9.75f, 13}, Points{12, 16}, Points{18, 24}, Points{0, 11}, Points{0.1f, 1}})
        EXPECT_EQ(pointsToPixels(p.points), p.pixels) << p.points << " pt";
}
