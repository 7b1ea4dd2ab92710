/*
 * Paints the parts of controls pixel by pixel from the geometry that look computes and the colours
 * of the widget's palette. drawInBlocks wraps a whole paint routine, so the helpers work in
 * unscaled pixels and need not know the screen's scale. Captions take two steps: placeCaption
 * breaks and measures the text, then drawLines paints the result, and drawPushButton shifts the
 * lines in between.
 */
#include "runtime/qt/paint.h"

#include <cmath>

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QWidget>

#include "runtime/control.h"
#include "runtime/form.h"
#include "runtime/runtime.h"

namespace rt::qt {

// A ratio of 2.0 gives 2, while 1.5 rounds to 2, misses it by 0.5 and so gives 1. The small
// tolerance absorbs floating-point noise in the ratio.
int blockScale(const QPaintDevice* device) {
    if (!device) return 1;
    const qreal dpr = device->devicePixelRatioF();
    const qreal whole = std::round(dpr);
    return whole > 1 && std::abs(dpr - whole) < 1e-6 ? int(whole) : 1;
}

void drawInBlocks(QPainter* p, const QRect& r, const std::function<void(QPainter*)>& draw) {
    const int scale = blockScale(p->device());
    if (scale == 1 || r.isEmpty()) {
        draw(p);
        return;
    }
    // The picture keeps a device pixel ratio of 1, so one pixel drawn is one pixel stored. It
    // starts transparent so that whatever `draw` leaves out still shows what was on the device
    // before.
    QImage picture(r.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // This painter must end before the picture is drawn, hence the inner scope. It starts with
        // default settings, so the outer painter's font, pen, brush, background and hints are
        // copied over.
        QPainter one(&picture);
        // Lets `draw` keep the widget's coordinates: with `r` starting at (5, 7), a pixel drawn at
        // (5, 7) lands at (0, 0) of the picture.
        one.translate(-r.topLeft());
        one.setFont(p->font());
        one.setPen(p->pen());
        one.setBrush(p->brush());
        one.setBackground(p->background());
        one.setRenderHints(p->renderHints());
        draw(&one);
    }
    p->save();
    // Smoothing would blur the enlarged pixels into each other; without it each becomes a solid
    // block, 2 by 2 at scale 2.
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(r, picture);
    p->restore();
}

QRect toQRect(const PixelRect& r) { return QRect(r.x, r.y, r.width, r.height); }

void drawRing(QPainter& p, const QRect& r, const QColor& c) {
    if (r.width() <= 0 || r.height() <= 0) return;
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
}

namespace {

// One ring of an edge: `topLeft` along the top and left, `bottomRight`
// along the bottom and right (which own the corners they share).
void edgeRing(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    // Also covers the inner ring of a small edge: a 2 by 2 rectangle shrunk by one on every side
    // is empty and draws nothing.
    if (r.width() <= 0 || r.height() <= 0) return;
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

}  // namespace

void drawRaisedEdge(QPainter& p, const QRect& r, const QPalette& pal) {
    edgeRing(p, r, pal.color(QPalette::Light), pal.color(QPalette::Shadow));
    edgeRing(p, r.adjusted(1, 1, -1, -1), pal.color(QPalette::Midlight), pal.color(QPalette::Dark));
}

void drawSunkenEdge(QPainter& p, const QRect& r, const QPalette& pal) {
    edgeRing(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
    edgeRing(p, r.adjusted(1, 1, -1, -1), pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
}

// The inner ring swaps the outer one's two colours, which makes the line look cut in rather than
// the area raised or sunken.
void drawEtchedEdge(QPainter& p, const QRect& r, const QPalette& pal) {
    edgeRing(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
    edgeRing(p, r.adjusted(1, 1, -1, -1), pal.color(QPalette::Light), pal.color(QPalette::Dark));
}

void drawThinSunkenEdge(QPainter& p, const QRect& r, const QPalette& pal) {
    edgeRing(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
}

void drawFocusRing(QPainter& p, const PixelRect& r, const QColor& under) {
    // The mask drops the alpha byte, leaving plain 0xRRGGBB for the look; fromRgb then makes the
    // result opaque.
    const QColor dot = QColor::fromRgb(QRgb(look::focusDotColour(under.rgb() & 0xFFFFFFu)));
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (look::isFocusDot(r, x, y)) p.fillRect(QRect(x, y, 1, 1), dot);
}

void drawOptionMark(QPainter& p, const QPoint& at, const QPalette& pal, bool selected, bool enabled, bool pressed) {
    // The inside turns to the button colour while pressed or disabled, whether or not the option
    // is selected.
    const QColor well = enabled && !pressed ? pal.color(QPalette::Base) : pal.color(QPalette::Button);
    const QColor dot = enabled ? pal.color(QPalette::Text) : pal.color(QPalette::Dark);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            QColor c;
            switch (look::kOptionMark[y][x]) {
            case 'd': c = pal.color(QPalette::Dark); break;
            case 'w': c = pal.color(QPalette::Light); break;
            case 'k': c = pal.color(QPalette::Shadow); break;
            case 'l': c = pal.color(QPalette::Midlight); break;
            case 'f': c = well; break;
            case '*': c = selected ? dot : well; break;
            // Continues the pixel loop, not just the switch: other characters in the bitmap leave
            // the background untouched.
            default: continue;
            }
            p.fillRect(QRect(at + QPoint(x, y), QSize(1, 1)), c);
        }
}

PlacedLines placeCaption(const QWidget& w, const Control& c, const QString& caption, int breakWidth, const QRect& room,
                         Align align, bool middle) {
    PlacedLines out;
    const std::string utf8 = caption.toStdString();
    const QFontMetricsF fm(w.font());
    std::vector<float> widths;
    // The spans count bytes of the UTF-8 text, so lines are cut from `utf8` and not from
    // `caption`: an "é" is two bytes there but one QChar.
    for (const LineSpan& s : c.form().runtime().captionLines(c, utf8, float(breakWidth))) {
        const QString line = QString::fromUtf8(utf8.data() + s.start, qsizetype(s.length));
        out.texts << line;
        widths.push_back(float(fm.horizontalAdvance(line)));
    }
    // Rounds up to whole pixels, but forgives a tiny excess: 13.004 gives 13, not 14, while 13.2
    // still gives 14.
    const int lineHeight = int(std::ceil(fm.ascent() + fm.descent() - 0.01));
    out.places = look::placeLines(widths, lineHeight, {room.x(), room.y(), room.width(), room.height()}, align, middle);
    return out;
}

void drawLines(QPainter& p, const QWidget& w, const PlacedLines& lines, bool enabled, int role) {
    for (int i = 0; i < lines.texts.size(); ++i) {
        // `places` is read at the index of each text, so it must hold at least as many entries as
        // `texts`.
        const PixelRect& at = lines.places[std::size_t(i)];
        // Room to the right: a line's last glyph may reach past its advance.
        const QRect box(at.x, at.y, at.width + at.height, at.height);
        w.style()->drawItemText(&p, box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, w.palette(), enabled,
                                lines.texts[i], QPalette::ColorRole(role));
    }
}

// `lines` is taken by value because its places are shifted below; the caller's copy stays
// unpressed and can be used again.
void drawPushButton(QPainter& p, const QWidget& w, PlacedLines lines, bool focused, bool down) {
    const QPalette& pal = w.palette();
    const look::PushButtonLook b = look::pushButtonLook(w.width(), w.height(), focused, down);
    p.fillRect(w.rect(), pal.color(QPalette::Button));
    if (b.defaultFrame) drawRing(p, w.rect(), pal.color(QPalette::Shadow));
    if (down) {
        // Pressed: a flat dark edge inside the frame.
        drawRing(p, toQRect(b.edge), pal.color(QPalette::Dark));
    } else {
        drawRaisedEdge(p, toQRect(b.edge), pal);
    }
    // Pressed, the caption moves with its room.
    for (PixelRect& at : lines.places) {
        at.x += b.caption.x;
        at.y += b.caption.y;
    }
    drawLines(p, w, lines, w.isEnabled(), QPalette::ButtonText);
    // A focus rectangle of zero width means there is no ring to draw.
    if (b.focus.width > 0) drawFocusRing(p, b.focus, pal.color(QPalette::Button));
}

}  // namespace rt::qt
