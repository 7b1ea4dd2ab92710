// The splash's title art: the name in dripping blood on a white-to-black
// sweep, the version, "GOLD Edition" and the copyright line.
#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include "assets/make_assets/pictures.h"
#include "assets/make_assets/shared.h"

namespace assets {

namespace {

// Adds blood drips hanging from the lower edges of the glyphs in `letters`.
QPainterPath withDrips(const QPainterPath& letters, Rng& rng, double maxLenAt(double x)) {
    QPainterPath drips;
    const QRectF br = letters.boundingRect();
    for (double x = br.left() + 6; x < br.right() - 4; x += rng.uni(7, 17)) {
        // Lowest point of the glyph ink in this column.
        double y0 = -1;
        for (double y = br.bottom() + 1; y > br.top(); y -= 0.5)
            if (letters.contains(QPointF(x, y))) {
                y0 = y;
                break;
            }
        if (y0 < 0 || y0 < br.top() + br.height() * 0.55) continue;
        const double w = rng.uni(3.0, 6.5);
        if (!letters.contains(QPointF(x - w / 2, y0 - 2)) || !letters.contains(QPointF(x + w / 2, y0 - 2))) continue;
        const double len = rng.uni(4, maxLenAt(x));
        QPainterPath d;
        // meniscus where the drip leaves the letter
        d.moveTo(x - w * 1.3, y0 - 1.5);
        d.quadTo(x - w / 2, y0 - 0.5, x - w / 2, y0 + w);
        // tapering stem ending in a round drop
        d.cubicTo(x - w * 0.42, y0 + len * 0.6, x - w * 0.6, y0 + len - w * 0.6, x - w * 0.62, y0 + len);
        d.cubicTo(x - w * 0.62, y0 + len + w * 0.9, x + w * 0.62, y0 + len + w * 0.9, x + w * 0.62, y0 + len);
        d.cubicTo(x + w * 0.6, y0 + len - w * 0.6, x + w * 0.42, y0 + len * 0.6, x + w / 2, y0 + w);
        d.quadTo(x + w / 2, y0 - 0.5, x + w * 1.3, y0 - 1.5);
        d.lineTo(x + w * 1.3, y0 - 4);
        d.lineTo(x - w * 1.3, y0 - 4);
        d.closeSubpath();
        drips.addPath(d);
        // now and then a drop that has already come loose
        if (len > 18 && rng.uni(0, 1) < 0.45) {
            const double r = w * rng.uni(0.35, 0.5);
            QPainterPath drop;
            const double cy = y0 + len + w + rng.uni(5, 12);
            drop.moveTo(x, cy - r * 2.4);
            drop.cubicTo(x + r * 0.3, cy - r * 1.2, x + r, cy - r * 0.6, x + r, cy);
            drop.cubicTo(x + r, cy + r * 1.35, x - r, cy + r * 1.35, x - r, cy);
            drop.cubicTo(x - r, cy - r * 0.6, x - r * 0.3, cy - r * 1.2, x, cy - r * 2.4);
            drips.addPath(drop);
        }
    }
    drips.setFillRule(Qt::WindingFill);
    return letters.united(drips.simplified());
}

double dripLimit(double x) {
    // Keep the drips under "EX" short so that "Version 2.8e" stays readable.
    return x > 285 ? 10.0 : 44.0;
}

}  // namespace

QImage splash() {
    QImage img(454, 340, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient bg(0, 0, img.width(), 0);
    bg.setColorAt(0, Qt::white);
    bg.setColorAt(1, Qt::black);
    p.fillRect(img.rect(), bg);

    // ZORNEX in dripping blood
    Rng rng{decltype(Rng::lcg)(20010)};
    const QFont serifBold = dejaVu("DejaVuSerif-Bold.ttf", "DejaVu Serif", true);
    QPainterPath name = textIn(serifBold, QStringLiteral("ZORNEX"), QRectF(14, 12, 426, 78));
    QPainterPath blood = withDrips(name, rng, dripLimit);

    p.fillPath(outline(blood, 3.5).translated(3, 3), QColor(0, 0, 0, 90));  // soft shadow
    p.fillPath(outline(blood, 3.0), QColor(45, 0, 0));                      // dark rim
    QLinearGradient red(0, 12, 0, 140);
    red.setColorAt(0.00, QColor(210, 12, 10));
    red.setColorAt(0.45, QColor(170, 0, 0));
    red.setColorAt(1.00, QColor(110, 0, 0));
    p.fillPath(blood, red);
    // wet highlight along the top of the letters
    p.save();
    p.setClipPath(name);
    QLinearGradient shine(0, 12, 0, 40);
    shine.setColorAt(0, QColor(255, 140, 130, 95));
    shine.setColorAt(1, QColor(255, 120, 110, 0));
    p.fillRect(QRectF(0, 12, img.width(), 28), shine);
    p.restore();

    // Version 2.8e, green, under the right end of the name
    const QFont sansBold = dejaVu("DejaVuSans-Bold.ttf", "DejaVu Sans", true);
    QPainterPath ver = textIn(sansBold, QStringLiteral("Version 2.8e"), QRectF(305, 112, 134, 16));
    p.fillPath(outline(ver, 2.5), QColor(0, 30, 0));
    p.fillPath(ver, QColor(60, 235, 60));

    // GOLD Edition, big yellow letters across the middle
    QFont goldFont = dejaVu("DejaVuSans-BoldOblique.ttf", "DejaVu Sans", true);
    goldFont.setItalic(true);
    QPainterPath gold = textIn(goldFont, QStringLiteral("GOLD Edition"), QRectF(30, 162, 396, 52));
    p.fillPath(outline(gold, 5).translated(4, 4), QColor(0, 0, 0, 120));
    p.fillPath(outline(gold, 4.5), QColor(60, 35, 0));
    QLinearGradient yellow(0, 162, 0, 214);
    yellow.setColorAt(0.0, QColor(255, 255, 170));
    yellow.setColorAt(0.45, QColor(255, 230, 30));
    yellow.setColorAt(1.0, QColor(215, 150, 0));
    p.fillPath(gold, yellow);

    // copyright line, bottom left
    const QFont sans = dejaVu("DejaVuSans.ttf", "DejaVu Sans", false);
    QFont small = sans;
    small.setPixelSize(11);
    p.setFont(small);
    p.setPen(QColor(40, 40, 40));
    p.drawText(QPointF(10, 330), QStringLiteral("2001  by Vortel"));
    p.end();
    return img;
}

}  // namespace assets
