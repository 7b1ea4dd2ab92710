// How the page draws what the layer describes, where the browser host and
// the build's first-screen writer (first_screen.cpp) must agree: the faces
// the page has, the frame around a client area, the room a caption gets.
#pragma once

#include "runtime/control.h"
#include "runtime/design.h"
#include "runtime/font_plan.h"
#include "runtime/window_place.h"

namespace rt::web {

// The page's faces: the bitmap strikes as outline fonts of square pixels
// (crisp at any device scale, so a strike is always drawn as itself) and
// Tahoma.
const FaceSet& pageFaces();
FontPlan planOf(const FontSpec& f);

// The page's window around a client area: a 3-pixel border, and a title bar
// of 18 pixels and a pixel's gap above it.
FrameMargins pageFrame(const FormDesign& d);

// The room, in pixels, that the page gives a caption's lines: a label's
// inside its border, a push button's inside its edges, an option button's
// beside its mark; 0 for a kind whose caption is not drawn in lines.
int captionRoom(const Control& c);

}  // namespace rt::web
