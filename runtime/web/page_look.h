// How the page draws what the layer describes, where the browser host and
// the build's first-screen writer (first_screen.cpp) must agree: the faces
// the page has, the frame around a client area, where a control's caption
// goes, the focus rectangle's dots, and the layer's palette for the page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/control.h"
#include "runtime/design.h"
#include "runtime/font_plan.h"
#include "runtime/units.h"
#include "runtime/window_place.h"

namespace rt::web {

// The page's faces: the bitmap strikes as outline fonts of square pixels
// (each of their pixels a block at a whole device scale) and Tahoma, on a
// page of `scale` device pixels a pixel.
FaceSet pageFaces(double scale);

// The page's window around a client area: the classic dialog's frame.
FrameMargins pageFrame(const FormDesign& d);

// Where the layer's look puts a control's caption on the page: the room its
// lines go in, the width they are broken at, their alignment, and whether the
// block is centred in the room's height. None for a kind drawn without lines.
struct CaptionPlan {
    PixelRect room;
    int breakWidth = 0;
    Align align = Align::Left;
    bool middle = false;
};
std::optional<CaptionPlan> captionPlan(const Control& c);

// The dots of a focus rectangle as an SVG path of one-pixel squares.
std::string dotsPath(const PixelRect& ring);

// A colour as CSS, #rrggbb.
std::string hex(std::uint32_t rgb);

// The layer's palette and option mark for the page's drawing, as JSON.
std::string lookJson();
// The palette's colours that the page's style sheet uses, as the CSS
// variables the page sets from lookJson() when the program starts
// (page/run.js): for a screen drawn before that.
std::string paletteCss();

}  // namespace rt::web
