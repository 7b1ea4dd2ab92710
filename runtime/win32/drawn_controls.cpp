// The kinds drawn on their screen rather than made of native windows:
// label, frame, shape, line, image and picture box. The mouse over them is
// routed with hitTest() (input.cpp).
#include <algorithm>

#include "runtime/form.h"
#include "runtime/hit_test.h"
#include "runtime/look.h"
#include "runtime/runtime.h"
#include "runtime/units.h"
#include "runtime/win32/binding.h"
#include "runtime/win32/drawing.h"
#include "runtime/win32/pictures.h"

namespace rt::win32 {

namespace {

void drawLabel(HDC dc, const Control& c, const RECT& r, Gdi& gdi) {
    const auto& d = c.design();
    RECT box = r;
    // The background fills the whole of r, while DrawEdge with BF_ADJUST shrinks box to the inside
    // of the border, so the caption below is measured and placed clear of it.
    if (d.backStyle == BackStyle::Opaque) FillRect(dc, &r, gdi.brush(colorRef(c.BackColor())));
    if (d.border == Border::FixedSingle) DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    const UINT align = d.align == Align::Right ? DT_RIGHT : d.align == Align::Center ? DT_CENTER : DT_LEFT;
    // The lines the layer breaks the caption into, one below the other.
    const std::string& caption = c.Caption();
    // The font has to be in the DC before GetTextMetricsW, which reports on the selected font;
    // tmHeight is the step from line to line.
    SelectObject(dc, gdi.fontOf(c));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // Device pixels back to pixels at 96 an inch, the unit Gdi::textWidth reports: at 144 dpi a
    // box 150 wide gives 100.
    const float width = float(box.right - box.left) * 96.0f / float(dpi());
    RECT line = box;
    for (const LineSpan& s : c.form().runtime().captionLines(c, caption, width)) {
        // A line starting at or below the bottom ends the loop; one that starts inside is still
        // drawn, and DrawText cuts it at the box's bottom.
        if (line.top >= box.bottom) break;
        // A span counts bytes of the UTF-8 caption, so it is cut out before the text is widened.
        drawCaption(dc, c, wide(std::string_view(caption).substr(s.start, s.length)), line,
                    align | DT_TOP | DT_SINGLELINE | DT_NOPREFIX, gdi);
        line.top += tm.tmHeight;
    }
}

void drawFrame(HDC dc, const Control& c, const RECT& r, Gdi& gdi) {
    // Covers the frame's whole area, which is harmless because paintContainer draws the controls
    // inside only after this returns.
    FillRect(dc, &r, gdi.brush(colorRef(c.BackColor())));
    SelectObject(dc, gdi.fontOf(c));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // The etched edge runs through the middle of the caption's line.
    RECT edge = r;
    // With a tmHeight of 16 the edge starts 7 pixels down.
    edge.top += tm.tmHeight / 2 - 1;
    DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
    const std::wstring caption = wide(c.Caption());
    if (caption.empty()) return;
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &size);
    const int inset = scaled(7);
    // The caption gets at most the width left between the two insets: with an inset of 7, a frame
    // 100 wide gives a 120 wide text 86. The inner max keeps a very narrow frame from giving a
    // negative width.
    RECT t{r.left + inset, r.top,
           r.left + inset + std::min<LONG>(size.cx, std::max<LONG>(0, r.right - r.left - 2 * inset)),
           r.top + tm.tmHeight};
    // Wipes the edge behind the caption, one pixel wider on each side, so it must come after
    // DrawEdge and before the text.
    RECT back{t.left - 1, t.top, t.right + 1, t.bottom};
    FillRect(dc, &back, gdi.brush(colorRef(c.BackColor())));
    drawCaption(dc, c, caption, t, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX, gdi);
}

// A run of the layer's pixels (design pixels from `origin`, device pixels).
void fillRun(HDC dc, const look::Run& run, POINT origin, HBRUSH brush) {
    // Both ends are scaled as positions, not the length by itself: a run ending at 3 and the next
    // starting at 3 share scaled(3), so rounding leaves no gap or overlap.
    const RECT r{origin.x + scaled(run.x), origin.y + scaled(run.y), origin.x + scaled(run.x + run.length),
                 origin.y + scaled(run.y + 1)};
    FillRect(dc, &r, brush);
}

// Hard-edged, on whole pixels, as the layer rasterises shapes and lines.
void drawShape(HDC dc, const Control& c, const RECT& r, Gdi& gdi) {
    const auto& d = c.design();
    HBRUSH pen = gdi.brush(colorRef(c.BorderColor())), fill = gdi.brush(colorRef(c.FillColor()));
    // The runs are made at the design's size, not from r, since fillRun does the scaling to the
    // screen.
    for (const look::Run& run : look::shapeRuns(d.shape, twipsToPixels(c.Width()), twipsToPixels(c.Height()),
                                                d.borderWidth, d.fillStyle == FillStyle::Solid))
        fillRun(dc, run, POINT{r.left, r.top}, run.pen ? pen : fill);
}

void drawLine(HDC dc, const Control& c, const RECT&, Gdi& gdi) {
    const auto& d = c.design();
    float ox = 0, oy = 0;
    // The ends are relative to the container, whose client origin is added in twips; directly on
    // the screen it stays 0, 0.
    if (c.container()) clientOrigin(*c.container(), ox, oy);
    const auto k = float(kTwipsPerPixel);
    HBRUSH pen = gdi.brush(colorRef(c.BorderColor()));
    for (const look::Run& run : look::lineRuns(d.x1 / k, d.y1 / k, d.x2 / k, d.y2 / k, d.borderWidth))
        fillRun(dc, run, POINT{px(ox), px(oy)}, pen);
}

void drawImage(HDC dc, const Control& c, const RECT& r, Gdi&) {
    drawPicture(dc, c.design().picture, r, c.design().stretch);
}

void drawPictureBox(HDC dc, const Control& c, const RECT& r, Gdi& gdi) {
    FillRect(dc, &r, gdi.brush(colorRef(c.BackColor())));
    RECT inner = r;
    // Keeps the picture's rectangle inside the two-pixel sunken edge, which is drawn last so that
    // the picture cannot cover it.
    InflateRect(&inner, -2, -2);
    drawPicture(dc, c.design().picture, inner, false);
    RECT edge = r;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
}

}  // namespace

// Only draw is set, so make and show stay null and the keyboard flags false. The extern
// declarations in binding.h give these constants the external linkage that const alone would deny
// them.
const Binding kLabel{.draw = drawLabel};
const Binding kFrame{.draw = drawFrame};
const Binding kShape{.draw = drawShape};
const Binding kLine{.draw = drawLine};
const Binding kImage{.draw = drawImage};
const Binding kPictureBox{.draw = drawPictureBox};

}  // namespace rt::win32
