// The pictures, one source file each.
#pragma once

#include <QByteArray>
#include <QImage>

namespace assets {

// splash.cpp: the title art of the splash, 454 x 340.
QImage splash();

// logo.cpp: the maker's logo on the about box and the main screen, 91 x 68.
QImage logo();

// computer.cpp: the clip art of the main screen, as SVG (151 x 145 user
// units) and drawn at that size on the classic button face, for a desktop
// that draws no SVG.
QByteArray computerSvg();
QImage computerPicture();

// icon.cpp: the program icon as SVG (256 x 256 user units), drawn at one
// size, and as a 16-colour .ico of 32 x 32 and 16 x 16.
QByteArray iconSvg();
QImage iconPicture(const QByteArray& svg, int size);
QByteArray iconIco(const QByteArray& svg);

}  // namespace assets
