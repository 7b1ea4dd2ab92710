// Where a screen's window goes, the same on every host.
#pragma once

#include "runtime/units.h"

namespace rt {

// What the window manager adds around a client area: the title bar and
// border above, the border on the other sides.
struct FrameMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};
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

}  // namespace rt
