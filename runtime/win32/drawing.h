// What drawing needs: the fonts and brushes, made once and kept for the
// whole run, and a caption drawn as the classic controls draw theirs.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "runtime/control.h"
#include "runtime/font_plan.h"

namespace rt::win32 {

class Gdi {
public:
    Gdi() = default;
    ~Gdi();
    Gdi(const Gdi&) = delete;
    Gdi& operator=(const Gdi&) = delete;

    // The font as the layer's font plan says, at the screen's DPI.
    HFONT font(const FontSpec& spec);
    // The control's font, or its screen's when it has none.
    HFONT fontOf(const Control& c);
    HBRUSH brush(COLORREF colour);
    // The width of `text` on one line in the font, in logical pixels.
    float textWidth(const FontSpec& spec, std::string_view utf8);

private:
    const FaceSet& faces();

    std::map<std::tuple<std::string, int, bool, bool>, HFONT> fonts_;
    std::map<COLORREF, HBRUSH> brushes_;
    HDC measure_ = nullptr;
    // What the machine has: the bitmap face's strikes (em pixels), Tahoma.
    std::set<int> strikes_;
    bool tahoma_ = false;
    bool enumerated_ = false;
    FaceSet faceSet_;
};

// The control's caption text in `box` with DrawText's `flags`, in its font
// and colour; disabled, grey and engraved. One line: the layer breaks them.
void drawCaption(HDC dc, const Control& c, const std::wstring& text, RECT box, UINT flags, Gdi& gdi);

}  // namespace rt::win32
