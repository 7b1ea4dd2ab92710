// The classic grey look: style, palette, fonts and the program icon.
#pragma once

#include <QFont>
#include <QIcon>

#include "runtime/font_plan.h"
#include "runtime/types.h"

namespace rt::qt {

// The "Windows" style with the classic system colours, and the classic
// fonts where the machine has them (Debian's fonts-wine).
void installClassicLook();

// A font of a design table as the forms layer's font plan says
// (font_plan.h: face, pixel size or strike, bold face or emboldened), with
// the faces this machine has.
QFont classicFont(const FontSpec& spec);
// The plan itself, with the faces this machine has.
FontPlan fontPlan(const FontSpec& spec);
// The sans font of the machine that stands in when the classic faces are
// absent.
QFont fallbackFont(const FontSpec& spec);
// The em heights in pixels at which the bitmap "MS Sans Serif" loads, in
// both weights (loading them); empty when it cannot.
QList<int> bitmapSansSerifSizes();
// Whether the outline Tahoma loads (loading it).
bool haveTahoma();

QIcon programIcon();

}  // namespace rt::qt
