/*
 * Turns control sizes and states into whole-pixel geometry: rectangles for the parts of buttons,
 * text boxes and progress bars, and horizontal runs of pen or fill for shapes and lines. Nothing
 * is painted here; the results are plain values for a caller to draw. shapeRuns and lineRuns share
 * one scanner, collectRuns, and each gives it a test for a single pixel centre. placeLines sets
 * out lines of text from their measured widths, and linesBox bounds its result in the form
 * optionFocus takes.
 */
#include "runtime/look.h"

#include <algorithm>
#include <cmath>

#include "runtime/form.h"

namespace rt::look {

namespace {

// Rounds down for negative a too, where plain division would round towards zero: -3 over 2 gives
// -2, not -1. Content larger than its room is thus centred by the same rule as content that fits.
// b must be positive.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

bool isFocusDot(const PixelRect& r, int x, int y) {
    if (r.width <= 0 || r.height <= 0) return false;
    const int dx = x - r.x, dy = y - r.y;
    if (dx < 0 || dy < 0 || dx >= r.width || dy >= r.height) return false;
    const bool onRing = dx == 0 || dy == 0 || dx == r.width - 1 || dy == r.height - 1;
    // Parity is counted from the rectangle's own corner, so the pattern moves with it and the
    // top-left pixel is always a dot. A 3 x 3 rectangle has dots at its four corners only.
    return onRing && (dx + dy) % 2 == 0;
}

// Inverts the colour beneath, so 0xC0C0C0 gives 0x3F3F3F; the final mask keeps the top byte clear.
std::uint32_t focusDotColour(std::uint32_t under) { return (under ^ 0xFFFFFFu) & 0xFFFFFFu; }

bool wearsDefaultFrame(const Control& button) {
    return button.kind() == Kind::PushButton && button.form().focused() == &button;
}

PushButtonLook pushButtonLook(int width, int height, bool focused, bool pressed) {
    PushButtonLook b;
    b.defaultFrame = focused;
    const int in = focused ? 1 : 0;
    // The default frame takes one pixel on each side, so a focused 75 x 25 button has its edge at
    // 1, 1 with size 73 x 23.
    b.edge = {in, in, std::max(0, width - 2 * in), std::max(0, height - 2 * in)};
    if (focused) b.focus = {3, 3, std::max(0, width - 6), std::max(0, height - 6)};
    // Pressed, the caption goes one pixel down and to the right.
    const int shift = pressed ? 1 : 0;
    b.caption = {shift, shift, width, height};
    return b;
}

OptionButtonLook optionButtonLook(int width, int height) {
    constexpr int kMark = 12, kCaption = 17;
    // A control lower than the mark gets a negative y: height 9 puts the mark at -2, overhanging
    // top and bottom.
    return {{1, floorDiv(height - kMark, 2), kMark, kMark}, {kCaption, 0, std::max(0, width - kCaption), height}};
}

PixelRect optionFocus(const PixelRect& lines, int width, int height) {
    if (lines.width <= 0 || lines.height <= 0) return {};
    // One pixel of air around the text, cut to the control. Lines at 17, 4 sized 50 x 13 in a 60 x
    // 20 control give 16, 3 sized 44 x 15.
    const int x0 = std::max(0, lines.x - 1), y0 = std::max(0, lines.y - 1);
    const int x1 = std::min(width, lines.x + lines.width + 1), y1 = std::min(height, lines.y + lines.height + 1);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

TextBoxLook textBoxLook(int width, int height, bool verticalScrollBar) {
    TextBoxLook t;
    t.inner = {2, 2, std::max(0, width - 4), std::max(0, height - 4)};
    const int bar = verticalScrollBar ? std::min(kScrollBarWidth, t.inner.width) : 0;
    if (bar) t.scrollBar = {t.inner.x + t.inner.width - bar, t.inner.y, bar, t.inner.height};
    t.text = {t.inner.x + 1, t.inner.y + 1, std::max(0, t.inner.width - bar - 2), std::max(0, t.inner.height - 1)};
    return t;
}

ProgressBarLook progressBarLook(int width, int height, float min, float max, float value) {
    ProgressBarLook p;
    p.inside = {2, 2, std::max(0, width - 4), std::max(0, height - 4)};
    const double span = double(max) - double(min);
    // Written as a negation so that a NaN span also leaves the bar without blocks, as an empty or
    // reversed range does.
    if (p.inside.width <= 0 || p.inside.height <= 0 || !(span > 0)) return p;
    const double part = std::clamp((double(value) - double(min)) / span, 0.0, 1.0);
    const int filled = int(std::floor(part * p.inside.width));
    // Two thirds of the height, to the nearest pixel.
    const int block = std::max(1, (p.inside.height * 2 + 1) / 3), gap = 2;
    const int right = p.inside.x + p.inside.width;
    // A block is drawn whole once its left edge lies in the filled part, and is cut only at the
    // inside's right edge. A 204 x 20 bar at half has 100 filled pixels and blocks of 11 every 13,
    // so eight blocks start at 2 to 93 and the last ends at 104, past the fill's end at 102.
    for (int x = p.inside.x; x < p.inside.x + filled; x += block + gap)
        p.blocks.push_back({x, p.inside.y, std::min(block, right - x), p.inside.height});
    return p;
}

namespace {

// Runs of the pixels of rows [y0, y1) and columns [x0, x1) for which
// `inside(cx, cy)` (at the pixel's centre) says pen, fill or nothing.
template <class Inside>
void collectRuns(std::vector<Run>& out, int x0, int y0, int x1, int y1, Inside inside) {
    for (int y = y0; y < y1; ++y) {
        int start = x0, kind = 0;  // 0 nothing, 1 pen, 2 fill
        for (int x = x0; x <= x1; ++x) {
            // The extra step at x1 counts as nothing, which closes a run still open at the row's
            // end without calling the test outside the range.
            const int k = x < x1 ? inside(x + 0.5, y + 0.5) : 0;
            if (k == kind) continue;
            if (kind) out.push_back({start, y, x - start, kind == 1});
            start = x;
            kind = k;
        }
    }
}

}  // namespace

std::vector<Run> shapeRuns(ShapeKind kind, int width, int height, int borderWidth, bool filled) {
    std::vector<Run> out;
    const int bw = std::max(1, borderWidth);
    if (width <= 0 || height <= 0) return out;
    if (kind == ShapeKind::Rectangle) {
        collectRuns(out, 0, 0, width, height, [&](double x, double y) {
            // Pixel centres make both sides equally thick: with width 10 and border 1, only 0.5
            // and 9.5 are edge.
            const bool edge = x < bw || y < bw || x > width - bw || y > height - bw;
            return edge ? 1 : filled ? 2 : 0;
        });
        return out;
    }
    // Every kind other than Rectangle is drawn as a circle on the largest centred square: 20 x 11
    // gives side 11 at x 4.
    const int side = std::min(width, height);
    const int x0 = (width - side) / 2, y0 = (height - side) / 2;
    // A border as thick as the radius brings inner to 0, and the whole disc becomes pen.
    const double r = side / 2.0, cx = x0 + r, cy = y0 + r, inner = std::max(0.0, r - bw);
    collectRuns(out, x0, y0, x0 + side, y0 + side, [&](double x, double y) {
        const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d2 >= r * r) return 0;
        return d2 >= inner * inner ? 1 : filled ? 2 : 0;
    });
    return out;
}

std::vector<Run> lineRuns(float x1f, float y1f, float x2f, float y2f, int width) {
    std::vector<Run> out;
    const int w = std::max(1, width);
    // Whole pixels, then the pixel's centre (odd widths) or corner (even).
    const double o = w % 2 ? 0.5 : 0.0;
    const double ax = std::round(x1f) + o, ay = std::round(y1f) + o, bx = std::round(x2f) + o, by = std::round(y2f) + o;
    const double half = w / 2.0, dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    const int left = int(std::floor(std::min(ax, bx) - half)), right = int(std::ceil(std::max(ax, bx) + half));
    const int top = int(std::floor(std::min(ay, by) - half)), bottom = int(std::ceil(std::max(ay, by) + half));
    collectRuns(out, left, top, right, bottom, [&](double x, double y) {
        // t is the nearest point along the segment, held between its ends. A line of no length
        // keeps t at 0 and becomes a dot instead of dividing by zero.
        double t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double px = ax + t * dx - x, py = ay + t * dy - y;
        return px * px + py * py < half * half ? 1 : 0;
    });
    return out;
}

std::vector<PixelRect> placeLines(const std::vector<float>& widths, int lineHeight, const PixelRect& room, Align align,
                                  bool middle) {
    std::vector<PixelRect> out;
    const int count = int(widths.size());
    // Too many lines spill evenly over top and bottom: two of 13 in a room of 20 start 3 above it.
    int y = room.y + (middle ? floorDiv(room.height - count * lineHeight, 2) : 0);
    for (float width : widths) {
        // Measured widths carry rounding noise: 10.999 is 11 pixels.
        const int w = std::max(0, int(std::ceil(width - 0.01f)));
        int x = room.x;
        if (align == Align::Right) x = room.x + room.width - w;
        if (align == Align::Center) x = room.x + floorDiv(room.width - w, 2);
        out.push_back({x, y, w, lineHeight});
        y += lineHeight;
    }
    return out;
}

PixelRect linesBox(const std::vector<PixelRect>& lines) {
    if (lines.empty()) return {};
    // Starts from a real corner, not from 0, 0, which would stretch the box to the origin.
    int x0 = lines.front().x, y0 = lines.front().y, x1 = x0, y1 = y0;
    for (const PixelRect& l : lines) {
        x0 = std::min(x0, l.x);
        y0 = std::min(y0, l.y);
        x1 = std::max(x1, l.x + l.width);
        y1 = std::max(y1, l.y + l.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace rt::look
