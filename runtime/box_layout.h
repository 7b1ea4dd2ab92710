// Where the parts of a message box go, once for every host that draws its
// own boxes: the text broken into lines no wider than the box allows, the
// icon at the top left, the text beside it, the OK button centred below.
// (A host that shows the system's own box, as the Win32 one does, keeps
// the system's layout.)
#pragma once

#include <string_view>
#include <vector>

#include <cstdint>

#include "runtime/box_icon.h"
#include "runtime/text_layout.h"
#include "runtime/types.h"
#include "runtime/units.h"

namespace rt {

// The classic message font, and its bold in a title bar.
inline FontSpec boxFont() { return {"MS Sans Serif", 8.25f, false}; }
inline FontSpec titleFont() { return {"MS Sans Serif", 8.25f, true}; }

// A key on the top box, whose OK holds the focus, as its button takes keys:
// Enter and Escape dismiss the box at once, Space shows OK pressed going
// down and dismisses the box coming up (if it went down on this box); a
// repeat does nothing, nor does any other key.
enum class BoxKey : std::uint8_t { Nothing, PressOk, Dismiss };
BoxKey boxKey(Key key, bool down, bool repeat, bool okPressed);

struct BoxLayout {
    int width = 0, height = 0;  // the client area, logical pixels
    PixelRect icon;             // empty without an icon
    PixelRect text;             // the lines' box
    PixelRect button;           // the OK button
    std::vector<LineSpan> lines;
};

struct BoxMetrics {
    static constexpr int kMargin = 12;     // around the contents
    static constexpr int kIcon = 32;       // the icon's side
    static constexpr int kIconGap = 8;     // between the icon and the text
    static constexpr int kButtonGap = 12;  // between the contents and the button
    static constexpr int kButtonWidth = 75, kButtonHeight = 23;
    static constexpr int kMaxWidth = 500;  // however wide the work area
    static constexpr int kTitleRoom = 44;  // beside the title: the title bar's icon and close box
};

// The box for `text` with `icon`: lines `lineHeight` pixels apart, measured
// by `measure` in the box's font; `titleWidth`, the width of the title in
// the title bar's font; the box is at most half the work area wide (and
// kMaxWidth), wider only for its title.
BoxLayout layoutMessageBox(std::string_view text, BoxIcon icon, const MeasureText& measure, int lineHeight,
                           int titleWidth, int workAreaWidth);

}  // namespace rt
