// What drawing needs: the fonts and brushes, made once and kept for the
// whole run, and a caption drawn as the classic controls draw theirs.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "runtime/control.h"

namespace rt::win32 {

class Gdi {
public:
    Gdi() = default;
    ~Gdi();
    Gdi(const Gdi&) = delete;
    Gdi& operator=(const Gdi&) = delete;

    HFONT font(const FontSpec& spec);
    // The control's font, or its screen's when it has none.
    HFONT fontOf(const Control& c);
    HBRUSH brush(COLORREF colour);

private:
    std::map<std::tuple<std::string, int, bool>, HFONT> fonts_;
    std::map<COLORREF, HBRUSH> brushes_;
};

// The control's caption text in `box` with DrawText's `flags`, in its font
// and colour; disabled, grey and engraved.
void drawCaption(HDC dc, const Control& c, const std::wstring& text, RECT box, UINT flags, Gdi& gdi);

}  // namespace rt::win32
