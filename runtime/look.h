// The classic look's geometry, once for every host: where the parts of a
// push button, an option button and a progress bar go, which pixels of a
// focus rectangle are dots and in which colour, and where each line of a
// caption lands. A host draws what these say (or, where the platform's own
// control already draws exactly that, lets it), so that the same screen
// comes out pixel for pixel alike on every host. All in logical pixels of
// the control's own box, from its top-left corner.
//
// The decisions, with the classic desktop as the model:
//   - The push button that holds the focus is the one Enter and Space press:
//     like a dialog's default button it wears a one-pixel black frame, its
//     raised edge one pixel further in, and the dotted focus rectangle 3
//     pixels in from its edge.
//   - An option button: the 12 x 12 mark one pixel from the left edge,
//     centred in the height (rounded up); the caption 17 pixels from the
//     left edge; the focus rectangle round the caption's lines, one pixel
//     out on every side.
//   - The focus rectangle: every other pixel of a one-pixel ring, the
//     top-left corner one of them, each dot the inverse of the colour under
//     it (the classic rectangle is drawn by inverting; on the button face
//     its dots are #3F3F3F).
//   - A progress bar: a thin sunken edge (one pixel, dark above and to the
//     left, light below and to the right), a pixel of the face inside, and
//     blocks of the selection colour two thirds as wide as the inside is
//     high (to the nearest pixel), two pixels apart, from the left; whole blocks, as many as start
//     before the filled part ends (the last may reach past it), cut at the
//     inside's right edge.
//   - A text box: a sunken edge two pixels wide; inside it the text's
//     room, one pixel in from the left, the top and the right, less the
//     vertical scroll bar (16 pixels) where there is one; the text in the
//     layer's lines, one under the other from the room's top. A locked box
//     takes no typing and shows no caret.
//   - Shapes and lines are hard-edged, on whole pixels: a pixel is part of
//     a circle when its centre lies inside it (of its border when it lies
//     within the border's width of the edge), and part of a line when its
//     centre lies nearer the segment than half the pen's width (round
//     ends); a line's ends lie on pixel centres for an odd width and on
//     pixel corners for an even one, so that it covers whole rows.
//   - Lines of a caption start on whole pixels: a centred line's left edge
//     is rounded down, so a line never lands between two pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/types.h"
#include "runtime/units.h"

namespace rt {

class Control;

namespace look {

// ---- focus rectangles ----------------------------------------------------------

// Whether the pixel (x, y) of the ring round `r` is one of its dots (false
// for pixels off the ring).
bool isFocusDot(const PixelRect& r, int x, int y);
// The colour of a dot drawn on `under` (0xRRGGBB).
std::uint32_t focusDotColour(std::uint32_t under);

// ---- push buttons ----------------------------------------------------------------

// Whether a push button wears the default button's black frame: it holds
// its screen's focus.
bool wearsDefaultFrame(const Control& button);

struct PushButtonLook {
    bool defaultFrame = false;  // the one-pixel black frame at the edge
    PixelRect edge;             // the raised (or, pressed, the flat dark) edge
    PixelRect focus;            // the focus rectangle; empty without the focus
    PixelRect caption;          // where the caption's lines are centred
};
PushButtonLook pushButtonLook(int width, int height, bool focused, bool pressed);

// ---- option buttons ----------------------------------------------------------------

struct OptionButtonLook {
    PixelRect mark;     // the 12 x 12 mark
    PixelRect caption;  // the caption's room: lines from its left, centred in its height
};
OptionButtonLook optionButtonLook(int width, int height);
// The focus rectangle round the caption's lines (their box from placeLines),
// inside the control.
PixelRect optionFocus(const PixelRect& lines, int width, int height);

// The mark, row by row: ' ' nothing; 'd' the dark edge, 'k' the darkest
// (shadow), 'w' the light edge, 'l' the inner light edge, 'f' the well
// (the window colour; the face colour when disabled or pressed), '*' the
// dot (only when selected: the text colour, grey when disabled).
inline constexpr const char* kOptionMark[12] = {
    "    dddd    ", "  ddkkkkdd  ", " dkkffffklw ", " dkfffffflw ", "dkfff**ffflw", "dkff****fflw",
    "dkff****fflw", "dkfff**ffflw", " dkfffffflw ", " dllffffllw ", "  wwllllww  ", "    wwww    ",
};

// ---- text boxes ---------------------------------------------------------------------

inline constexpr int kScrollBarWidth = 16;
struct TextBoxLook {
    PixelRect inner;      // inside the edge
    PixelRect text;       // the lines' room
    PixelRect scrollBar;  // the vertical scroll bar; empty without one
};
TextBoxLook textBoxLook(int width, int height, bool verticalScrollBar);

// ---- progress bars -------------------------------------------------------------------

struct ProgressBarLook {
    PixelRect inside;               // within the edge and the gap of face colour
    std::vector<PixelRect> blocks;  // cut at the inside's right edge
};
ProgressBarLook progressBarLook(int width, int height, float min, float max, float value);

// ---- shapes and lines ------------------------------------------------------------------

// A run of pixels of one row: the pen's (the border's, the line's) or the fill's.
struct Run {
    int x = 0, y = 0, length = 0;
    bool pen = true;
    friend bool operator==(const Run&, const Run&) = default;
};
// A shape in its box of width x height: a rectangle, or the largest circle
// centred in it; the border `borderWidth` pixels wide inside the edge, the
// inside filled or not.
std::vector<Run> shapeRuns(ShapeKind kind, int width, int height, int borderWidth, bool filled);
// A line from (x1, y1) to (x2, y2), `width` pixels wide, in pixels of its
// container (the ends as the design gives them, fractions and all).
std::vector<Run> lineRuns(float x1, float y1, float x2, float y2, int width);

// ---- lines of text ---------------------------------------------------------------------

// Where each line's left edge goes, given each line's width in logical
// pixels, `lineHeight` apart: in `room`, from its top or (middle) centred
// in its height, each line aligned in its width. The result has one
// rectangle a line: its place and its whole-pixel width and height.
std::vector<PixelRect> placeLines(const std::vector<float>& widths, int lineHeight, const PixelRect& room, Align align,
                                  bool middle);
// The box round all the lines of placeLines; empty when there are none.
PixelRect linesBox(const std::vector<PixelRect>& lines);

}  // namespace look
}  // namespace rt
