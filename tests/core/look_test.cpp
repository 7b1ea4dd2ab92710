// The classic look's geometry that every host draws (runtime/look.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/look.h"

using namespace rt;

TEST(Look, TheFocusRectangleIsEveryOtherPixelOfItsRingFromTheCorner) {
    // Counted from the corner, a ring pixel is a dot when its column and row add up to an even
    // number: column 5 of row 1 is one, column 0 of row 1 is not.
    const PixelRect r{3, 3, 6, 4};
    // Rows of the ring from (3, 3): '#' a dot, '.' a pixel left alone.
    const std::vector<std::string> want{"#.#.#.", ".    #", "#    .", ".#.#.#"};
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            EXPECT_EQ(look::isFocusDot(r, r.x + x, r.y + y), want[std::size_t(y)][std::size_t(x)] == '#')
                << x << "," << y;
    EXPECT_FALSE(look::isFocusDot(r, 2, 3)) << "off the ring";
    // An empty rectangle has no ring, so not even its own corner is a dot.
    EXPECT_FALSE(look::isFocusDot({0, 0, 0, 0}, 0, 0));
    // Drawn by inverting: dark grey on the button face, black on white.
    EXPECT_EQ(look::focusDotColour(0xC0C0C0), 0x3F3F3Fu);
    EXPECT_EQ(look::focusDotColour(0xFFFFFF), 0x000000u);
}

TEST(Look, APushButtonWithTheFocusWearsTheDefaultFrame) {
    // The two flags are focus and pressed, in that order.
    const look::PushButtonLook plain = look::pushButtonLook(75, 23, false, false);
    EXPECT_FALSE(plain.defaultFrame);
    EXPECT_EQ(plain.edge, (PixelRect{0, 0, 75, 23}));
    EXPECT_EQ(plain.focus, PixelRect{});
    const look::PushButtonLook focused = look::pushButtonLook(75, 23, true, false);
    EXPECT_TRUE(focused.defaultFrame);
    EXPECT_EQ(focused.edge, (PixelRect{1, 1, 73, 21})) << "the edge one pixel in, inside the frame";
    // Three pixels in from every side of the whole button: 75 - 6 = 69 and 23 - 6 = 17.
    EXPECT_EQ(focused.focus, (PixelRect{3, 3, 69, 17}));
    EXPECT_EQ(focused.caption, (PixelRect{0, 0, 75, 23}));
    // Only the position moves when pressed; the caption keeps the button's full size.
    EXPECT_EQ(look::pushButtonLook(75, 23, true, true).caption, (PixelRect{1, 1, 75, 23})) << "pressed: a pixel on";
}

TEST(Look, AnOptionButtonsMarkCaptionAndFocus) {
    struct Case {
        int height;
        int markTop;
    };
    // The 12 px mark is centred with the odd pixel left below: (17 - 12) / 2 = 2.5 gives 2, and 25
    // high gives 6.
    for (const Case& c : {Case{17, 2}, Case{13, 0}, Case{12, 0}, Case{25, 6}}) {
        const look::OptionButtonLook o = look::optionButtonLook(153, c.height);
        EXPECT_EQ(o.mark, (PixelRect{1, c.markTop, 12, 12})) << c.height;
        EXPECT_EQ(o.caption, (PixelRect{17, 0, 136, c.height})) << c.height;
    }
    // The rectangle is the caption's text box grown by one pixel on every side.
    EXPECT_EQ(look::optionFocus({17, 2, 101, 13}, 153, 17), (PixelRect{16, 1, 103, 15}));
    // Growing would give {16, -1, 142, 15}; cut to the 153 by 13 control, that leaves 153 - 16 =
    // 137 wide and 13 high.
    EXPECT_EQ(look::optionFocus({17, 0, 140, 13}, 153, 13), (PixelRect{16, 0, 137, 13})) << "kept inside";
    EXPECT_EQ(look::optionFocus({}, 153, 17), PixelRect{}) << "no caption, no rectangle";
    // Each row of the pattern must be as wide as the 12 px mark, for it is drawn character by
    // pixel.
    for (const char* row : look::kOptionMark) EXPECT_EQ(std::string(row).size(), 12u);
}

TEST(Look, AProgressBarsBlocks) {
    struct Case {
        int width, height;
        float value;
        int blocks, block, lastRight;  // how many, how wide, where the last ends
    };
    // The formatting run's bar (449 x 25) and the backup's (17 high).
    for (const Case& c : {Case{449, 25, 20, 6, 14, 96}, Case{449, 25, 0, 0, 14, 0}, Case{449, 25, 100, 28, 14, 447},
                          Case{200, 17, 10, 2, 9, 22}, Case{449, 25, 150, 28, 14, 447}}) {
        // For 449 by 25 at 20: the inside is 445 wide, a fifth of it is 89, and blocks of 14 plus
        // a gap of 2 step by 16, so 89 / 16 = 5.6 gives 6 blocks. The last ends at 2 + 5 * 16 + 14
        // = 96. At 100 the 28th would end at 448 and is cut to the inside's edge, 447. A value of
        // 150 draws the same as 100.
        const look::ProgressBarLook p = look::progressBarLook(c.width, c.height, 0, 100, c.value);
        EXPECT_EQ(p.inside, (PixelRect{2, 2, c.width - 4, c.height - 4}));
        ASSERT_EQ(int(p.blocks.size()), c.blocks) << c.value;
        // At value 0 there is no first block to look at. Every other case must have at least two,
        // because the gap is measured between the first pair.
        if (p.blocks.empty()) continue;
        EXPECT_EQ(p.blocks.front(), (PixelRect{2, 2, c.block, c.height - 4})) << c.value;
        EXPECT_EQ(p.blocks[1].x - p.blocks[0].x, c.block + 2) << "two pixels apart";
        EXPECT_EQ(p.blocks.back().x + p.blocks.back().width, c.lastRight) << c.value;
    }
    // With minimum and maximum equal there is no fraction to compute, whatever the value.
    EXPECT_TRUE(look::progressBarLook(449, 25, 5, 5, 5).blocks.empty()) << "no range, no blocks";
}

TEST(Look, LinesLandOnWholePixels) {
    // Widths are rounded up to whole pixels before placing, so 40.2 takes 41 and no line is cut
    // short.
    const std::vector<float> widths{40.2f, 31.0f, 10.999f};
    const auto centred = look::placeLines(widths, 13, {2, 2, 100, 60}, Align::Center, true);
    // 41, 31 and 11 pixels wide; the block of 39 pixels in 60 starts 10 down.
    EXPECT_EQ(centred, (std::vector<PixelRect>{{31, 12, 41, 13}, {36, 25, 31, 13}, {46, 38, 11, 13}}));
    // Without vertical centring the box's height of 0 has no effect and the lines start at its
    // top.
    const auto right = look::placeLines(widths, 13, {0, 0, 100, 0}, Align::Right, false);
    EXPECT_EQ(right.front(), (PixelRect{59, 0, 41, 13}));
    // (101 - 120) / 2 is -9.5 and must become -10; plain integer division would cut it to -9.
    EXPECT_EQ(look::placeLines({120}, 13, {0, 0, 101, 13}, Align::Center, true).front().x, -10)
        << "wider than its room: rounded down too";
    // The box encloses all the lines: the widest one's 41 pixels, and three lines of 13 make 39.
    EXPECT_EQ(look::linesBox(centred), (PixelRect{31, 12, 41, 39}));
}

TEST(Look, ATextBoxsRoomForItsLines) {
    const look::TextBoxLook t = look::textBoxLook(169, 113, true);
    EXPECT_EQ(t.inner, (PixelRect{2, 2, 165, 109}));
    EXPECT_EQ(t.scrollBar, (PixelRect{151, 2, 16, 109}));
    // The text stops one pixel short of the scroll bar, 3 + 147 = 150 against 151, and runs down
    // to the inner bottom at 111.
    EXPECT_EQ(t.text, (PixelRect{3, 3, 147, 108}));
    EXPECT_EQ(look::textBoxLook(281, 25, false).scrollBar, PixelRect{});
    EXPECT_EQ(look::textBoxLook(281, 25, false).text, (PixelRect{3, 3, 275, 20}));
}

namespace {

// The runs as rows of characters: '#' pen, 'o' fill, ' ' nothing.
std::vector<std::string> picture(const std::vector<look::Run>& runs, int width, int height) {
    std::vector<std::string> rows(std::size_t(height), std::string(std::size_t(width), ' '));
    // Runs are painted in order, so a later one covers an earlier one. Each must lie inside width
    // by height, since the indexing is unchecked.
    for (const look::Run& r : runs)
        for (int x = r.x; x < r.x + r.length; ++x) rows[std::size_t(r.y)][std::size_t(x)] = r.pen ? '#' : 'o';
    return rows;
}

}  // namespace

TEST(Look, ShapesAreHardEdgedOnWholePixels) {
    // A circle of 8 in a box 10 high: centred, each pixel in it whose centre is.
    EXPECT_EQ(picture(look::shapeRuns(ShapeKind::Circle, 8, 10, 1, true), 8, 10),
              (std::vector<std::string>{"        ", "  ####  ", " #oooo# ", "#oooooo#", "#oooooo#", "#oooooo#",
                                        "#oooooo#", " #oooo# ", "  ####  ", "        "}));
    // Without a fill the middle must yield no runs at all, which shows as spaces and not as 'o'.
    EXPECT_EQ(picture(look::shapeRuns(ShapeKind::Rectangle, 5, 4, 1, false), 5, 4),
              (std::vector<std::string>{"#####", "#   #", "#   #", "#####"}));
    // The pen's whole width lies inside the box: two pixels from each side of 6 by 5 leave a fill
    // of 2 by 1.
    EXPECT_EQ(picture(look::shapeRuns(ShapeKind::Rectangle, 6, 5, 2, true), 6, 5),
              (std::vector<std::string>{"######", "######", "##oo##", "######", "######"}));
}

// An even width cannot be centred on its row: of four rows, two lie above row 3 and one below.
TEST(Look, LinesCoverWholeRows) {
    // Four pixels wide, level on the corner row 3: rows 1 to 4, the round
    // ends reaching past (2, 3) and (7, 3).
    EXPECT_EQ(
        picture(look::lineRuns(2, 3, 7, 3, 4), 10, 6),
        (std::vector<std::string>{"          ", " #######  ", "######### ", "######### ", " #######  ", "          "}));
    // One pixel wide: the row itself, end to end.
    EXPECT_EQ(picture(look::lineRuns(1, 2, 6, 2, 1), 8, 4),
              (std::vector<std::string>{"        ", "        ", " ###### ", "        "}));
}
