#include "runtime/win32/drawing.h"

#include <cmath>

#include "runtime/form.h"
#include "runtime/win32/binding.h"
#include "runtime/win32/pictures.h"
#include "runtime/win32/win32_host.h"

namespace rt::win32 {

Gdi::~Gdi() {
    for (auto& [k, f] : fonts_) DeleteObject(f);
    for (auto& [k, b] : brushes_) DeleteObject(b);
}

HFONT Gdi::font(const FontSpec& spec) {
    // Drawn at the screen's size, never stretched: 72 points an inch.
    const int height = int(std::lround(double(spec.size) * dpi() / 72.0));
    auto key = std::make_tuple(spec.name, height, spec.bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // The Cyrillic character set: where a face is missing, the font mapper
    // takes the nearest one that has it.
    HFONT f = CreateFontW(-height, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                          wide(spec.name).c_str());
    fonts_.emplace(key, f);
    return f;
}

HFONT Gdi::fontOf(const Control& c) {
    return font(c.design().font.empty() ? c.form().design().font : c.design().font);
}

HBRUSH Gdi::brush(COLORREF colour) {
    auto it = brushes_.find(colour);
    if (it != brushes_.end()) return it->second;
    HBRUSH b = CreateSolidBrush(colour);
    brushes_.emplace(colour, b);
    return b;
}

void drawCaption(HDC dc, const Control& c, const std::wstring& text, RECT box, UINT flags, Gdi& gdi) {
    SelectObject(dc, gdi.fontOf(c));
    if (c.effectivelyEnabled()) {
        SetTextColor(dc, colorRef(c.ForeColor()));
        DrawTextW(dc, text.c_str(), int(text.size()), &box, flags);
        return;
    }
    // Grey, engraved: the classic disabled caption.
    RECT lit = box;
    OffsetRect(&lit, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextW(dc, text.c_str(), int(text.size()), &lit, flags);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, text.c_str(), int(text.size()), &box, flags);
}

// ---- a screen's picture -------------------------------------------------------------

void Win32Host::paint(View& v, HDC target) {
    RECT client;
    GetClientRect(v.hwnd, &client);
    // Drawn off screen first: labels changing every few milliseconds do not flicker.
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bmp = CreateCompatibleBitmap(target, client.right, client.bottom);
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    FillRect(dc, &client, gdi_.brush(GetSysColor(COLOR_BTNFACE)));
    drawPicture(dc, v.form->design().picture, client, false);
    SetBkMode(dc, TRANSPARENT);
    paintContainer(v, dc, nullptr);
    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldBmp);
    DeleteObject(bmp);
    DeleteDC(dc);
}

void Win32Host::paintContainer(View& v, HDC dc, const Control* container) {
    const auto& all = v.form->controls();
    // Back to front: the first of the table is drawn last, on top.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const Control& c = **it;
        const Binding& b = bindingOf(c.kind());
        if (c.container() != container || !c.Visible() || !b.draw) continue;
        const RECT r = controlRect(c);
        const int saved = SaveDC(dc);
        if (c.kind() != Kind::Line) IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        b.draw(dc, c, r, gdi_);
        if (c.kind() == Kind::Frame) paintContainer(v, dc, &c);
        RestoreDC(dc, saved);
    }
}

}  // namespace rt::win32
