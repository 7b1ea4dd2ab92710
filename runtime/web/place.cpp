// The layer's rule for where a screen's window goes (window_place.h), on its
// own, for the page to place its first screen before the program has
// arrived (desktop.js); the program places every window by the same code.
#include "runtime/window_place.h"

// The client area's top-left corner on a work area of areaWidth x
// areaHeight from the page's corner: centred, or (manual) at its design
// place kept on the work area. x in the high 16 bits, y in the low ones.
extern "C" __attribute__((export_name("place"))) int place(int manual, int left, int top, int width, int height,
                                                           int frameLeft, int frameTop, int frameRight, int frameBottom,
                                                           int areaWidth, int areaHeight) {
    const rt::FrameMargins frame{frameLeft, frameTop, frameRight, frameBottom};
    const rt::PixelRect area{0, 0, areaWidth, areaHeight};
    const rt::PixelPoint at = manual != 0 ? rt::keptClientPlace({left, top}, width, height, frame, area)
                                          : rt::centredClientPlace(width, height, frame, area);
    return int((unsigned(at.x) << 16) | (unsigned(at.y) & 0xFFFFu));
}
