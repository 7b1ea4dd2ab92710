#include "runtime/window_place.h"

#include <algorithm>

namespace rt {

PixelPoint centredClientPlace(int width, int height, const FrameMargins& frame, const PixelRect& area) {
    PixelPoint at{area.x + (area.width - width) / 2, area.y + (area.height - height) / 2};
    at.x = std::max(at.x, area.x + frame.left);
    at.y = std::max(at.y, area.y + frame.top);
    return at;
}

PixelPoint keptClientPlace(PixelPoint at, int width, int height, const FrameMargins& frame, const PixelRect& area) {
    at.x = std::min(at.x, area.x + area.width - width - frame.right);
    at.y = std::min(at.y, area.y + area.height - height - frame.bottom);
    at.x = std::max(at.x, area.x + frame.left);
    at.y = std::max(at.y, area.y + frame.top);
    return at;
}

}  // namespace rt
