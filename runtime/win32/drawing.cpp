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
    if (measure_) DeleteDC(measure_);
}

namespace {

int CALLBACK collectStrike(const LOGFONTW*, const TEXTMETRICW* tm, DWORD type, LPARAM out) {
    // A bitmap face lists each of its sizes: its em is the cell less the
    // leading inside it.
    if (!(type & TRUETYPE_FONTTYPE) && !(type & DEVICE_FONTTYPE))
        reinterpret_cast<std::set<int>*>(out)->insert(int(tm->tmHeight - tm->tmInternalLeading));
    return 1;
}

int CALLBACK noteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM out) {
    *reinterpret_cast<bool*>(out) = true;
    return 0;
}

}  // namespace

const FaceSet& Gdi::faces() {
    if (!enumerated_) {
        enumerated_ = true;
        HDC screen = GetDC(nullptr);
        LOGFONTW lf{};
        lf.lfCharSet = DEFAULT_CHARSET;
        wcsncpy(lf.lfFaceName, wide(kSansSerifFace).c_str(), LF_FACESIZE - 1);
        EnumFontFamiliesExW(screen, &lf, collectStrike, LPARAM(&strikes_), 0);
        wcsncpy(lf.lfFaceName, wide(kTahomaFace).c_str(), LF_FACESIZE - 1);
        EnumFontFamiliesExW(screen, &lf, noteFace, LPARAM(&tahoma_), 0);
        ReleaseDC(nullptr, screen);
        faceSet_.hasStrike = [this](int pixels, bool) { return strikes_.count(pixels) != 0; };
        faceSet_.hasTahoma = [this] { return tahoma_; };
        // At 192 dots an inch a strike is drawn twice its size (the font
        // mapper grows a raster face by whole multiples); in between, Tahoma.
        faceSet_.scale = double(dpi()) / 96.0;
    }
    return faceSet_;
}

HFONT Gdi::font(const FontSpec& spec) {
    const FontPlan plan = planFont(spec, faces());
    // Drawn at the screen's size, never stretched.
    const int height = scaled(plan.pixelSize);
    // The face's own bold, or the regular face made heavier: the system's
    // bold (under Wine the prefix makes Tahoma's bold from its regular face).
    const bool bold = plan.boldFace || plan.embolden;
    // A face standing in for a bitmap strike is as sharp as the strike.
    const bool sharp = plan.face == Face::SansSerifStrike || plan.face == Face::TahomaAsStrike;
    auto key = std::make_tuple(plan.family, height, bold, sharp);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // The Cyrillic character set: where a face is missing, the font mapper
    // takes the nearest one that has it.
    HFONT f = CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, sharp ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY,
                          VARIABLE_PITCH | FF_SWISS, wide(plan.family).c_str());
    fonts_.emplace(key, f);
    return f;
}

float Gdi::textWidth(const FontSpec& spec, std::string_view utf8) {
    if (!measure_) measure_ = CreateCompatibleDC(nullptr);
    const std::wstring text = wide(utf8);
    SelectObject(measure_, font(spec));
    SIZE size{};
    GetTextExtentPoint32W(measure_, text.c_str(), int(text.size()), &size);
    return float(size.cx) * 96.0f / float(dpi());
}

HFONT Gdi::fontOf(const Control& c) { return font(c.design().font.empty() ? c.form().design().font : c.design().font); }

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

float Win32Host::textWidth(const FontSpec& font, std::string_view text) { return gdi_.textWidth(font, text); }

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
