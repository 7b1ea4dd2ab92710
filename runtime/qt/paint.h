// Drawing as the forms layer's look says (runtime/look.h), with the classic
// palette: edges, focus rectangles, the option mark and lines of text. On a
// screen of two (three...) device pixels a pixel everything is drawn at one
// device pixel a pixel and shown in blocks, as the classic desktop shows a
// program of its time at 200 %: the bitmap face stays itself, a one-pixel
// edge is two device pixels wide, and the same screen comes out as the
// page's at that scale.
#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QRect>
#include <QString>

#include "runtime/look.h"

class QPainter;
class QPaintDevice;
class QPalette;
class QWidget;

namespace rt {
class Control;
}

namespace rt::qt {

// The whole number of device pixels a pixel of `device` is drawn as; 1
// where there is one, or a fraction.
int blockScale(const QPaintDevice* device);
// Runs `draw` on the part `r` of the painter's device: directly where
// blockScale is 1, else on a picture at one device pixel a pixel, shown in
// blocks.
void drawInBlocks(QPainter* p, const QRect& r, const std::function<void(QPainter*)>& draw);

QRect toQRect(const PixelRect& r);

// A one-pixel ring inside `r`.
void drawRing(QPainter& p, const QRect& r, const QColor& c);
// Edges two pixels wide inside `r`: raised (a push button's, the light edge
// outside), sunken (a field's: dark outside, the darkest inside), or
// thin and sunken (one pixel: dark above and left, light below and right).
void drawRaisedEdge(QPainter& p, const QRect& r, const QPalette& pal);
void drawSunkenEdge(QPainter& p, const QRect& r, const QPalette& pal);
void drawThinSunkenEdge(QPainter& p, const QRect& r, const QPalette& pal);
// A frame's etched edge: a dark line with a light one inside and below it.
void drawEtchedEdge(QPainter& p, const QRect& r, const QPalette& pal);
// The layer's focus rectangle on `under`.
void drawFocusRing(QPainter& p, const PixelRect& r, const QColor& under);
// The option mark (look::kOptionMark) with its top-left corner at `at`.
void drawOptionMark(QPainter& p, const QPoint& at, const QPalette& pal, bool selected, bool enabled, bool pressed);

// A caption in the layer's lines (Runtime::captionLines in `breakWidth`),
// each placed by look::placeLines in `room`: the lines' rectangles, in the
// widget's font.
struct PlacedLines {
    QStringList texts;
    std::vector<PixelRect> places;
    PixelRect box() const { return look::linesBox(places); }
};
PlacedLines placeCaption(const QWidget& w, const Control& c, const QString& caption, int breakWidth, const QRect& room,
                         Align align, bool middle);
// Draws them with the style (grey and etched when disabled).
void drawLines(QPainter& p, const QWidget& w, const PlacedLines& lines, bool enabled, int role);

// A push button as the layer's look says (look::pushButtonLook), its caption
// in `lines` (placed in its unpressed caption room), on `w`.
void drawPushButton(QPainter& p, const QWidget& w, PlacedLines lines, bool focused, bool down);

}  // namespace rt::qt
