/*
 * Integer arithmetic on pixel rectangles: each function works out a wanted corner, then clamps it,
 * with the near edges last so that they win when the window is too large.
 */
#include "runtime/window_place.h"

#include <algorithm>
#include <cmath>

#include <algorithm>

namespace rt {

PixelPoint centredClientPlace(int width, int height, const FrameMargins& frame, const PixelRect& area) {
    PixelPoint at{area.x + (area.width - width) / 2, area.y + (area.height - height) / 2};
    at.x = std::max(at.x, area.x + frame.left);
    // Centring ignores the frame: 590 high in 600 gives 5, which a 22-pixel top margin raises to
    // 22.
    at.y = std::max(at.y, area.y + frame.top);
    return at;
}

PixelPoint keptClientPlace(PixelPoint at, int width, int height, const FrameMargins& frame, const PixelRect& area) {
    // Width 900 in an area 0 to 800 with 3-pixel borders gives -103 here, then 3 below.
    at.x = std::min(at.x, area.x + area.width - width - frame.right);
    at.y = std::min(at.y, area.y + area.height - height - frame.bottom);
    at.x = std::max(at.x, area.x + frame.left);
    at.y = std::max(at.y, area.y + frame.top);
    return at;
}

PixelPoint boxPlace(int width, int height, const PixelRect& owner, int depth, const PixelRect& area) {
    const PixelRect& on = owner.width > 0 && owner.height > 0 ? owner : area;
    const int step = (depth % kBoxSteps) * kBoxStep;
    // Centred to the nearest pixel, the half rounded up.
    const auto centre = [](int from, int room, int size) { return from + int(std::lround((room - size) / 2.0)); };
    // Raised to the area's top before stepping, or the last clamp would swallow a tall box's
    // steps.
    PixelPoint at{centre(on.x, on.width, width) + step, std::max(area.y, centre(on.y, on.height, height)) + step};
    // Whole on the work area where it fits (a narrow one, a phone's).
    at.x = std::max(area.x, std::min(at.x, area.x + area.width - width));
    at.y = std::max(area.y, std::min(at.y, area.y + area.height - height));
    return at;
}

}  // namespace rt
