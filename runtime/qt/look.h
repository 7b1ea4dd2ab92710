// The classic grey look: style, palette, fonts and the program icon.
#pragma once

#include <QFont>
#include <QIcon>

#include "runtime/types.h"

namespace rt::qt {

// The "Windows" style with the classic system colours, and the classic
// fonts where the machine has them.
void installClassicLook();
// A font of a design table, sized in pixels at 15 twips a pixel.
QFont classicFont(const FontSpec& spec);
QIcon programIcon();

}  // namespace rt::qt
