// The kinds drawn on their screen rather than made of native windows:
// label, frame, shape, line, image and picture box. The mouse over them is
// routed with hitTest() (input.cpp).
#include <algorithm>

#include "runtime/form.h"
#include "runtime/hit_test.h"
#include "runtime/runtime.h"
#include "runtime/win32/binding.h"
#include "runtime/win32/drawing.h"
#include "runtime/win32/pictures.h"

namespace rt::win32 {

namespace {

// An opaque label fills its whole rectangle first; any other back style leaves what lies behind
// showing. A border shrinks `box`, so the lines are broken and drawn inside the edge.
void drawLabel(HDC dc, const Control& c, const RECT& r, Gdi& gdi) {
    const auto& d = c.design();
    RECT box = r;
    if (d.backStyle == BackStyle::Opaque) FillRect(dc, &r, gdi.brush(colorRef(c.BackColor())));
    if (d.border == Border::FixedSingle) DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    const UINT align = d.align == Align::Right ? DT_RIGHT : d.align == Align::Center ? DT_CENTER : DT_LEFT;
    // The lines the layer breaks the caption into, one below the other.
    const std::string& caption = c.Caption();
    // Selected before the metrics are read, because tmHeight, the step from one line to the next,
    // is that of the font in the DC.
    SelectObject(dc, gdi.fontOf(c));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // Device pixels back to 96 per inch, the unit the line breaking gets: 150 pixels at 144 DPI
    // become 100.
    const float width = float(box.right - box.left) * 96.0f / float(dpi());
    RECT line = box;
    for (const LineSpan& s : c.form().runtime().captionLines(c, caption, width)) {
        // A line starting at or below the bottom edge ends the loop; one that starts above it is
        // still drawn, in a rectangle that ends at the box's bottom.
        if (line.top >= box.bottom) break;
        // The span counts bytes of the UTF-8 caption, so it is cut out before widening.
        drawCaption(dc, c, wide(std::string_view(caption).substr(s.start, s.length)), line,
                    align | DT_TOP | DT_SINGLELINE | DT_NOPREFIX, gdi);
        line.top += tm.tmHeight;
    }
}

// Painted back to front: background, etched edge, then a strip of background that interrupts the
// edge where the caption goes.
void drawFrame(HDC dc, const Control& c, const RECT& r, Gdi& gdi) {
    FillRect(dc, &r, gdi.brush(colorRef(c.BackColor())));
    SelectObject(dc, gdi.fontOf(c));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // The etched edge runs through the middle of the caption's line.
    RECT edge = r;
    // With a text height of 13 the edge starts 5 pixels down (13 / 2 - 1).
    edge.top += tm.tmHeight / 2 - 1;
    DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
    const std::wstring caption = wide(c.Caption());
    // Without a caption the edge stays unbroken.
    if (caption.empty()) return;
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &size);
    const int inset = scaled(7);
    // The caption gets its own width, but at most the frame's less an inset on both sides: 100
    // wide with an inset of 7 leaves 86. The lower bound of 0 keeps a very narrow frame from
    // giving a reversed rectangle.
    RECT t{r.left + inset, r.top,
           r.left + inset + std::min<LONG>(size.cx, std::max<LONG>(0, r.right - r.left - 2 * inset)),
           r.top + tm.tmHeight};
    RECT back{t.left - 1, t.top, t.right + 1, t.bottom};
    FillRect(dc, &back, gdi.brush(colorRef(c.BackColor())));
    drawCaption(dc, c, caption, t, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX, gdi);
}

void drawShape(HDC dc, const Control& c, const RECT& r, Gdi& gdi) {
    const auto& d = c.design();
    // A width that scales down to 0 still draws one pixel.
    const int bw = std::max(1, scaled(d.borderWidth));
    // The pen inside the box, as the box gives its outer edge.
    HPEN pen = CreatePen(PS_INSIDEFRAME, bw, colorRef(c.BorderColor()));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The null brush leaves the inside of an unfilled shape untouched.
    HGDIOBJ oldBrush =
        SelectObject(dc, d.fillStyle == FillStyle::Solid ? static_cast<HGDIOBJ>(gdi.brush(colorRef(c.FillColor())))
                                                         : GetStockObject(NULL_BRUSH));
    if (d.shape == ShapeKind::Circle) {
        // The largest circle that fits, centred: a box of 100 by 60 gives a side of 60, moved 20
        // to the right.
        const int side = std::min(r.right - r.left, r.bottom - r.top);
        const int x = r.left + (r.right - r.left - side) / 2, y = r.top + (r.bottom - r.top - side) / 2;
        Ellipse(dc, x, y, x + side, y + side);
    } else {
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }
    // The pen is made for this call and must leave the DC before it can be deleted; the brush
    // belongs to Gdi, which keeps it.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// The ends come from the design, not from the rectangle passed in. They are relative to the
// container's client area, whose origin is added before the conversion to pixels; without a
// container it stays 0, 0.
void drawLine(HDC dc, const Control& c, const RECT&, Gdi&) {
    const auto& d = c.design();
    float ox = 0, oy = 0;
    if (c.container()) clientOrigin(*c.container(), ox, oy);
    HPEN pen = CreatePen(PS_SOLID, std::max(1, scaled(d.borderWidth)), colorRef(c.BorderColor()));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, px(ox + d.x1), px(oy + d.y1), nullptr);
    LineTo(dc, px(ox + d.x2), px(oy + d.y2));
    SelectObject(dc, old);
    DeleteObject(pen);
}

void drawImage(HDC dc, const Control& c, const RECT& r, Gdi&) {
    drawPicture(dc, c.design().picture, r, c.design().stretch);
}

void drawPictureBox(HDC dc, const Control& c, const RECT& r, Gdi& gdi) {
    FillRect(dc, &r, gdi.brush(colorRef(c.BackColor())));
    RECT inner = r;
    // Two pixels on each side, the thickness of the sunken edge drawn last.
    InflateRect(&inner, -2, -2);
    drawPicture(dc, c.design().picture, inner, false);
    RECT edge = r;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
}

}  // namespace

// With no `make`, Win32Host::makeChild creates no window for these kinds, so a changed property
// repaints the screen they lie on.
const Binding kLabel{.draw = drawLabel};
const Binding kFrame{.draw = drawFrame};
const Binding kShape{.draw = drawShape};
const Binding kLine{.draw = drawLine};
const Binding kImage{.draw = drawImage};
const Binding kPictureBox{.draw = drawPictureBox};

}  // namespace rt::win32
