/*
 * Turns a layer colour into 0xRRGGBB: system colours come from the classic palette, others give
 * their own rgb value.
 */
#include "runtime/palette.h"

namespace rt {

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

}  // namespace rt
