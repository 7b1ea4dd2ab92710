// What every host computes alike, kept once: units, the box styles, where a
// centred window goes, the classic palette, the spacing of beeps, and the
// depth of handlers with what waits for it to reach zero.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/types.h"

namespace rt {

// ---- units ---------------------------------------------------------------------

// Twips to whole logical pixels, to the nearest one.
int twipsToPixels(float twips);
// A place in logical pixels (a whole number names the pixel there) as twips
// for the layer's input: the centre of the pixel it falls in, so that a
// control drawn at twipsToPixels of its edges is hit exactly on its pixels.
float pixelToTwips(double pixel);
// A font's point size as a whole pixel size at 96 dots an inch (a point is
// 4/3 px); no size is the classic 8.25 pt.
int pointsToPixels(float points);

// ---- message boxes --------------------------------------------------------------

// The icon a box's style asks for.
enum class BoxIcon : std::uint8_t { None, Stop, Question, Exclamation, Information };
BoxIcon boxIconOf(int style);

// ---- where a window goes ---------------------------------------------------------

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
// What the window manager adds around a client area: the title bar and
// border above, the border on the other sides.
struct FrameMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};
struct PixelPoint {
    int x = 0, y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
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

// ---- colours -----------------------------------------------------------------------

// The classic desktop's colours, 0xRRGGBB.
namespace classic {
inline constexpr std::uint32_t kFace = 0xC0C0C0;    // button face, dialog background
inline constexpr std::uint32_t kText = 0x000000;    // button and window text
inline constexpr std::uint32_t kWindow = 0xFFFFFF;  // edit fields
inline constexpr std::uint32_t kLight = 0xFFFFFF;   // the light edge
inline constexpr std::uint32_t kMid = 0xA0A0A0;
inline constexpr std::uint32_t kDark = 0x808080;       // the dark edge
inline constexpr std::uint32_t kShadow = 0x000000;     // the outer dark edge
inline constexpr std::uint32_t kHighlight = 0x000080;  // selections, the progress bar's blocks
inline constexpr std::uint32_t kHighlightText = 0xFFFFFF;
inline constexpr std::uint32_t kGrayText = 0x808080;  // disabled text
inline constexpr std::uint32_t kToolTip = 0xFFFFE1;
}  // namespace classic
// A colour of the layer as RGB, system colours from the classic palette.
std::uint32_t rgbOf(const Color& c);

// ---- the beep ------------------------------------------------------------------------

// Beeps asked for one after another are heard one after another, kSpacingMs
// apart. A host with a one-shot timer: on a request, ring when ring() says
// so and arm the timer; when it fires, ring and re-arm while spacingOver()
// says so.
class BeepQueue {
public:
    static constexpr int kSpacingMs = 180;
    // A beep is asked for: true when it rings now (arm kSpacingMs), false
    // when it waits for the spacing of the one before.
    bool ring();
    // The spacing after a beep is over: true when a waiting beep rings now
    // (arm kSpacingMs again).
    bool spacingOver();
    int waiting() const { return waiting_; }

private:
    bool ringing_ = false;
    int waiting_ = 0;
};

// ---- handlers on the stack -----------------------------------------------------------

// How many calls into the layer are on the stack (a handler waiting in a box
// is one), and what must wait until none is: a window of an unloaded screen
// is destroyed only once no handler can still be using it.
class HandlerDepth {
public:
    // Runs fn as one call into the layer; when the outermost call returns,
    // what was deferred meanwhile runs.
    void call(const std::function<void()>& fn);
    // Runs `later` once no call is on the stack: at once if none is.
    void defer(std::function<void()> later);
    int depth() const { return depth_; }

private:
    void runDeferred();
    int depth_ = 0;
    std::vector<std::function<void()>> deferred_;
};

}  // namespace rt
