// The classic grey look: style, palette, fonts and the program icon.
#pragma once

#include <QFont>
#include <QIcon>

#include "runtime/types.h"

namespace rt::qt {

// The "Windows" style with the classic system colours, and the classic
// fonts where the machine has them (Debian's fonts-wine).
void installClassicLook();

// A font of a design table, sized in pixels at 15 twips a pixel (1 pt is
// 4/3 px). "MS Sans Serif" is the bitmap face at the sizes it was drawn for
// (8.25, 9.75 and 12 pt) and the outline Tahoma at other sizes. On screens of
// more than one device pixel a pixel, where a bitmap face would come out
// tiny, Tahoma stands in for it with the bitmap's line pitch and width.
// Without the classic faces it is the fallback font.
QFont classicFont(const FontSpec& spec);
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
