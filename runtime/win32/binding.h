// One binding per control kind: the native child window a kind is made of
// (push and option buttons, text boxes, progress bars), or how it is drawn
// on its screen (labels, frames, shapes, lines, images, picture boxes); how
// each property of the model is shown; and whether the keyboard presses it.
// The mouse is the same for every kind (input.cpp); what every kind shows
// alike (place, visibility, enabled state) is the host's.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>

#include "runtime/control.h"

namespace rt::win32 {

class Gdi;

struct Binding {
    // The kind's native window inside `parent` at `r` (client pixels of the
    // screen), in the design's font; nullptr for a kind drawn on its screen.
    HWND (*make)(Control& c, HWND parent, const RECT& r, Gdi& gdi) = nullptr;
    // Shows one property of the control on its native window.
    void (*show)(Control& c, HWND h, Prop p) = nullptr;
    // Draws a drawn kind in `r` (client pixels of the screen).
    void (*draw)(HDC dc, const Control& c, const RECT& r, Gdi& gdi) = nullptr;
    // Space and Enter press it while it holds the focus.
    bool pressable = false;
    // The arrow keys move through its option group.
    bool arrows = false;
};

const Binding& bindingOf(Kind kind);

// Each kind's binding: the native ones (native_controls.cpp), the drawn ones
// (drawn_controls.cpp).
extern const Binding kPushButton, kOptionButton, kTextBox, kProgressBar;
extern const Binding kLabel, kFrame, kShape, kLine, kImage, kPictureBox;

// ---- shared by the bindings ------------------------------------------------------

// UTF-8 of the model to UTF-16 of the API, and back.
std::wstring wide(std::string_view utf8);
std::string narrow(std::wstring_view utf16);
// The screen's dots per inch. The program lays itself out at it (it tells
// Windows so, and is not stretched as a bitmap): 1440 twips an inch, 72
// points an inch, and the design's own pixels (pictures, pens, margins)
// counted at 96 dots an inch.
int dpi();
// Twips to device pixels.
int px(float twips);
// A length of the design's pixels in device pixels.
int scaled(int pixels);
// A device pixel of a client area as twips for the forms layer: its centre.
float twipsAt(int pixel);
// A colour of the forms layer against the classic system colours.
COLORREF colorRef(const Color& c);

}  // namespace rt::win32
