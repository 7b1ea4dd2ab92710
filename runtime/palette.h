// The classic desktop's colours, and the layer's colours (system colours
// among them) as RGB, the same on every host.
#pragma once

#include <cstdint>

#include "runtime/types.h"

namespace rt {

// The classic desktop's colours, 0xRRGGBB.
namespace classic {
inline constexpr std::uint32_t kFace = 0xC0C0C0;    // button face, dialog background
inline constexpr std::uint32_t kText = 0x000000;    // button and window text
inline constexpr std::uint32_t kWindow = 0xFFFFFF;  // edit fields
inline constexpr std::uint32_t kLight = 0xFFFFFF;   // the light edge
// The inner light edge of a raised bevel (the outer one of a sunken field):
// the face colour itself. The classic standard scheme is made of the sixteen
// colours every display of its time had, and no lighter grey is among them;
// so a button shows one white line above and to the left, a field one white
// line outside below and to the right.
inline constexpr std::uint32_t kLight3D = kFace;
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

}  // namespace rt
