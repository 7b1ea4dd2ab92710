// The native controls whose picture the host draws itself, as the forms
// layer's look says (runtime/look.h): the push button (the default frame and
// the focus rectangle where the layer has its screen's focus, whether or not
// the window is active), the option button (the classic mark, its caption in
// the layer's lines, the layer's focus rectangle) and the progress bar (the
// layer's blocks). The native windows stay for what they
// are to the system and to assistive technology (a radio button and its
// check, a progress bar and its position); their own drawing, which differs
// between Windows versions and under Wine, never reaches the screen.
#include <algorithm>

#include "runtime/form.h"
#include "runtime/look.h"
#include "runtime/runtime.h"
#include "runtime/win32/host_internal.h"

namespace rt::win32 {

namespace {

// A rectangle of the design's pixels in device pixels.
RECT device(const PixelRect& r) {
    return RECT{scaled(r.x), scaled(r.y), scaled(r.x + r.width), scaled(r.y + r.height)};
}

void fill(HDC dc, const PixelRect& r, COLORREF c, Gdi& gdi) {
    const RECT d = device(r);
    FillRect(dc, &d, gdi.brush(c));
}

void dots(HDC dc, const PixelRect& ring, COLORREF under, Gdi& gdi) {
    const std::uint32_t rgb =
        look::focusDotColour((GetRValue(under) << 16) | (GetGValue(under) << 8) | GetBValue(under));
    const COLORREF dot = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    for (int y = ring.y; y < ring.y + ring.height; ++y)
        for (int x = ring.x; x < ring.x + ring.width; ++x)
            if (look::isFocusDot(ring, x, y)) fill(dc, {x, y, 1, 1}, dot, gdi);
}

// The caption in the layer's lines, placed in `room` (design pixels).
PixelRect drawLines(HDC dc, const Control& c, const PixelRect& room, Align align, bool middle, Gdi& gdi,
                    int breakWidth = -1) {
    const std::string& caption = c.Caption();
    const FontSpec& font = c.design().font.empty() ? c.form().design().font : c.design().font;
    SelectObject(dc, gdi.fontOf(c));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    const int lineHeight = MulDiv(tm.tmHeight, 96, dpi());
    std::vector<std::wstring> texts;
    std::vector<float> widths;
    for (const LineSpan& s :
         c.form().runtime().captionLines(c, caption, float(breakWidth < 0 ? room.width : breakWidth))) {
        const std::string_view line = std::string_view(caption).substr(s.start, s.length);
        texts.push_back(wide(line));
        widths.push_back(gdi.textWidth(font, line));
    }
    const std::vector<PixelRect> at = look::placeLines(widths, lineHeight, room, align, middle);
    for (std::size_t i = 0; i < at.size(); ++i) {
        RECT box = device(at[i]);
        box.right += scaled(at[i].height);  // a last glyph may reach past its advance
        drawCaption(dc, c, texts[i], box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP, gdi);
    }
    return look::linesBox(at);
}

void paintOption(HDC dc, HWND h, const Control& c, int width, int height, Gdi& gdi) {
    const COLORREF back = colorRef(c.BackColor());
    fill(dc, {0, 0, width, height}, back, gdi);
    const look::OptionButtonLook o = look::optionButtonLook(width, height);
    const LRESULT state = SendMessageW(h, BM_GETSTATE, 0, 0);
    const bool enabled = c.effectivelyEnabled(), pressed = (state & BST_PUSHED) != 0;
    const bool selected = SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const COLORREF well = GetSysColor(enabled && !pressed ? COLOR_WINDOW : COLOR_BTNFACE);
    const COLORREF dot = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            COLORREF col;
            switch (look::kOptionMark[y][x]) {
            case 'd': col = GetSysColor(COLOR_BTNSHADOW); break;
            case 'k': col = GetSysColor(COLOR_3DDKSHADOW); break;
            case 'w': col = GetSysColor(COLOR_BTNHIGHLIGHT); break;
            case 'l': col = GetSysColor(COLOR_3DLIGHT); break;
            case 'f': col = well; break;
            case '*': col = selected ? dot : well; break;
            default: continue;
            }
            fill(dc, {o.mark.x + x, o.mark.y + y, 1, 1}, col, gdi);
        }
    SetBkMode(dc, TRANSPARENT);
    const PixelRect lines = drawLines(dc, c, o.caption, Align::Left, true, gdi);
    // The layer's focus, whether or not the window has the keyboard.
    if (c.form().focused() == &c) dots(dc, look::optionFocus(lines, width, height), back, gdi);
}

// Edges of one-pixel rings, the lower right owning the corners they share.
void edgeRing(HDC dc, const PixelRect& r, COLORREF topLeft, COLORREF bottomRight, Gdi& gdi) {
    if (r.width <= 0 || r.height <= 0) return;
    fill(dc, {r.x, r.y, r.width - 1, 1}, topLeft, gdi);
    fill(dc, {r.x, r.y, 1, r.height - 1}, topLeft, gdi);
    fill(dc, {r.x, r.y + r.height - 1, r.width, 1}, bottomRight, gdi);
    fill(dc, {r.x + r.width - 1, r.y, 1, r.height}, bottomRight, gdi);
}

void paintPush(HDC dc, HWND h, const Control& c, int width, int height, Gdi& gdi) {
    const bool pressed = (SendMessageW(h, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    const look::PushButtonLook b = look::pushButtonLook(width, height, look::wearsDefaultFrame(c), pressed);
    const COLORREF face = colorRef(c.BackColor());
    fill(dc, {0, 0, width, height}, face, gdi);
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW), black = GetSysColor(COLOR_3DDKSHADOW);
    if (b.defaultFrame) edgeRing(dc, {0, 0, width, height}, black, black, gdi);
    if (pressed) {
        edgeRing(dc, b.edge, dark, dark, gdi);
    } else {
        edgeRing(dc, b.edge, GetSysColor(COLOR_BTNHIGHLIGHT), black, gdi);
        edgeRing(dc, {b.edge.x + 1, b.edge.y + 1, b.edge.width - 2, b.edge.height - 2}, GetSysColor(COLOR_3DLIGHT),
                 dark, gdi);
    }
    SetBkMode(dc, TRANSPARENT);
    drawLines(dc, c, b.caption, Align::Center, true, gdi, width - 4);
    if (b.focus.width > 0) dots(dc, b.focus, face, gdi);
}

void paintBar(HDC dc, const Control& c, int width, int height, Gdi& gdi) {
    fill(dc, {0, 0, width, height}, GetSysColor(COLOR_BTNFACE), gdi);
    // The thin sunken edge: dark above and to the left, light below and to the right.
    fill(dc, {0, 0, width - 1, 1}, GetSysColor(COLOR_BTNSHADOW), gdi);
    fill(dc, {0, 0, 1, height - 1}, GetSysColor(COLOR_BTNSHADOW), gdi);
    fill(dc, {0, height - 1, width, 1}, GetSysColor(COLOR_BTNHIGHLIGHT), gdi);
    fill(dc, {width - 1, 0, 1, height}, GetSysColor(COLOR_BTNHIGHLIGHT), gdi);
    for (const PixelRect& b : look::progressBarLook(width, height, c.Min(), c.Max(), c.Value()).blocks)
        fill(dc, b, GetSysColor(COLOR_HIGHLIGHT), gdi);
}

}  // namespace

bool paintsItself(Kind kind) {
    return kind == Kind::PushButton || kind == Kind::OptionButton || kind == Kind::ProgressBar;
}

bool Win32Host::paintChild(const Control& c, HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (!paintsItself(c.kind())) return false;
    switch (msg) {
    case WM_ERASEBKGND: result = 1; return true;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC target = BeginPaint(h, &ps);
        RECT r;
        GetClientRect(h, &r);
        // In design pixels: the layer's geometry is in them.
        const int width = MulDiv(r.right, 96, dpi()), height = MulDiv(r.bottom, 96, dpi());
        HDC dc = CreateCompatibleDC(target);
        HBITMAP bmp = CreateCompatibleBitmap(target, std::max<LONG>(1, r.right), std::max<LONG>(1, r.bottom));
        HGDIOBJ old = SelectObject(dc, bmp);
        if (c.kind() == Kind::PushButton) {
            paintPush(dc, h, c, width, height, gdi_);
        } else if (c.kind() == Kind::OptionButton) {
            paintOption(dc, h, c, width, height, gdi_);
        } else {
            paintBar(dc, c, width, height, gdi_);
        }
        BitBlt(target, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
        EndPaint(h, &ps);
        result = 0;
        return true;
    }
    default: break;
    }
    // A button draws itself at once when its state changes, outside
    // WM_PAINT: it is kept from drawing while it handles the change (no
    // redrawing is a hidden window to it), and asked to paint instead.
    switch (msg) {
    case BM_SETCHECK:
    case BM_SETSTATE:
    case BM_SETSTYLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_UPDATEUISTATE:
    case WM_CHANGEUISTATE: {
        if (!(GetWindowLongPtrW(h, GWL_STYLE) & WS_VISIBLE)) return false;
        auto own = reinterpret_cast<WNDPROC>(GetPropW(h, kOldProc));
        DefWindowProcW(h, WM_SETREDRAW, FALSE, 0);
        result = CallWindowProcW(own, h, msg, wp, lp);
        DefWindowProcW(h, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(h, nullptr, FALSE);
        return true;
    }
    default: return false;
    }
}

}  // namespace rt::win32
