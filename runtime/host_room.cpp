/*
 * Supplies the arithmetic and small state that hosts share: unit conversion, box icons, window
 * placement, colours, beep spacing and handler depth. The free functions depend only on their
 * arguments and keep nothing between calls. BeepQueue and HandlerDepth do hold state: the first
 * alternates between ringing and waiting, the second keeps deferred work until the outermost call
 * has returned.
 */
#include "runtime/host_room.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace rt {

int twipsToPixels(float twips) { return int(std::lround(twips / kTwipsPerPixel)); }

// Floor, not truncation, keeps negative places in their own pixel: -0.3 becomes -0.5 pixels' worth
// of twips, and 10.7 becomes 10.5.
float pixelToTwips(double pixel) { return float((std::floor(pixel) + 0.5) * kTwipsPerPixel); }

int pointsToPixels(float points) { return std::max(1, int(std::lround((points > 0 ? points : 8.25f) * 4.0f / 3.0f))); }

BoxIcon boxIconOf(int style) {
    // The mask drops the button bits and keeps 48 distinct from 16 and 32, so style 49 still gives
    // Exclamation.
    switch (style & 0x70) {
    case 16: return BoxIcon::Stop;
    case 32: return BoxIcon::Question;
    case 48: return BoxIcon::Exclamation;
    case 64: return BoxIcon::Information;
    default: return BoxIcon::None;
    }
}

PixelPoint centredClientPlace(int width, int height, const FrameMargins& frame, const PixelRect& area) {
    PixelPoint at{area.x + (area.width - width) / 2, area.y + (area.height - height) / 2};
    at.x = std::max(at.x, area.x + frame.left);
    at.y = std::max(at.y, area.y + frame.top);
    return at;
}

PixelPoint keptClientPlace(PixelPoint at, int width, int height, const FrameMargins& frame, const PixelRect& area) {
    at.x = std::min(at.x, area.x + area.width - width - frame.right);
    at.y = std::min(at.y, area.y + area.height - height - frame.bottom);
    // These limits come last so that the left and top win when the window fits neither way.
    at.x = std::max(at.x, area.x + frame.left);
    at.y = std::max(at.y, area.y + frame.top);
    return at;
}

std::uint32_t rgbOf(const Color& c) {
    switch (c.sys) {
    case Color::Sys::ButtonFace: return classic::kFace;
    case Color::Sys::ButtonText: return classic::kText;
    case Color::Sys::Window: return classic::kWindow;
    case Color::Sys::WindowText: return classic::kText;
    case Color::Sys::None: break;
    }
    return c.rgb;
}

bool BeepQueue::ring() {
    if (ringing_) {
        ++waiting_;
        return false;
    }
    ringing_ = true;
    return true;
}

bool BeepQueue::spacingOver() {
    if (waiting_ == 0) {
        // Going idle here lets the next ring() sound at once.
        ringing_ = false;
        return false;
    }
    --waiting_;
    return true;
}

void HandlerDepth::call(const std::function<void()>& fn) {
    struct Leave {
        HandlerDepth& d;
        ~Leave() {
            // A handler unwound by an exception leaves the deferred work to
            // the next call that returns.
            if (--d.depth_ == 0 && std::uncaught_exceptions() == 0) d.runDeferred();
        }
    };
    ++depth_;
    Leave leave{*this};
    fn();
}

void HandlerDepth::defer(std::function<void()> later) {
    deferred_.push_back(std::move(later));
    if (depth_ == 0) runDeferred();
}

void HandlerDepth::runDeferred() {
    while (!deferred_.empty()) {
        // Work run here may defer more, so the batch is moved out first and the loop iterates over
        // a vector nobody else appends to.
        std::vector<std::function<void()>> now;
        now.swap(deferred_);
        for (auto& f : now) f();
    }
}

}  // namespace rt
