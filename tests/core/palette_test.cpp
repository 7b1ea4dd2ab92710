// The layer's colours as RGB.
#include <gtest/gtest.h>

#include "runtime/palette.h"

using namespace rt;

TEST(Palette, SystemColoursComeFromTheClassicPalette) {
    EXPECT_EQ(rgbOf(Color::ButtonFace()), 0xC0C0C0u);
    EXPECT_EQ(rgbOf(Color::ButtonText()), 0x000000u);
    EXPECT_EQ(rgbOf(Color::Window()), 0xFFFFFFu);
    EXPECT_EQ(rgbOf(Color::WindowText()), 0x000000u);
    // The three arguments are red, green and blue; 255 as the last lands in the lowest byte of the
    // result.
    EXPECT_EQ(rgbOf(Color::Rgb(0, 0, 255)), 0x0000FFu);
}
