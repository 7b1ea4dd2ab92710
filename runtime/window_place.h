// Where a screen's window goes, the same on every host.
#pragma once

#include "runtime/units.h"

namespace rt {

// What the window manager adds around a client area: the title bar and
// border above, the border on the other sides.
struct FrameMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// The classic dialog window around a client area, where a host draws the
// window itself (the page): a border of 3 pixels, and above the client area
// a title bar of 18 pixels and a pixel's gap.
inline constexpr FrameMargins kDialogFrame{3, 3 + 18 + 1, 3, 3};

// The top-left corner of a client area of width x height centred on the
// work area. A window larger than the work area keeps its frame's top-left
// (its title bar and close box) on it: what does not fit goes off to the
// right and the bottom, never off the top or the left.
PixelPoint centredClientPlace(int width, int height, const FrameMargins& frame, const PixelRect& workArea);
// The top-left corner of a client area of width x height whose design puts
// it at `at` (StartPosition::Manual): there, or moved onto the work area as
// far as it must be for the whole window to lie on it; one larger than the
// work area keeps its frame's top-left on it, as a centred one does.
PixelPoint keptClientPlace(PixelPoint at, int width, int height, const FrameMargins& frame, const PixelRect& workArea);

// Where a message box's window (width x height, its frame included) goes:
// centred on its screen's window (`owner`, the work area when it has none),
// and a box opened above `depth` others steps down and right by kBoxStep,
// round again after kBoxSteps, so that each one can be reached; kept whole
// on the work area where it fits, and never above its top.
inline constexpr int kBoxStep = 20, kBoxSteps = 12;
PixelPoint boxPlace(int width, int height, const PixelRect& owner, int depth, const PixelRect& workArea);

}  // namespace rt
