// The maker's logo: its name in green on black with a glow.
#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

#include "assets/make_assets/pictures.h"
#include "assets/make_assets/shared.h"

namespace assets {

namespace {

// Blurs the alpha channel of an ARGB32 image (three box passes each way).
QImage blurred(const QImage& src, int r) {
    QImage a = src.convertToFormat(QImage::Format_ARGB32);
    const int w = a.width(), h = a.height();
    // v holds the alpha values row by row, t the half-finished pass: each sum must read values
    // that its own direction has not changed yet.
    std::vector<int> v(w * h), t(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) v[y * w + x] = qAlpha(a.pixel(x, y));
    // Repeated box blurs come close to a Gaussian. Each pass reaches r pixels further, so r = 2
    // spreads 6 pixels each way.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int s = 0;
                // Beyond the border the edge pixel counts again, so the divisor stays 2r + 1: with
                // r = 2, x = 0 reads columns 0, 0, 0, 1, 2.
                for (int k = -r; k <= r; ++k) s += v[y * w + std::clamp(x + k, 0, w - 1)];
                t[y * w + x] = s / (2 * r + 1);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int s = 0;
                for (int k = -r; k <= r; ++k) s += t[std::clamp(y + k, 0, h - 1) * w + x];
                v[y * w + x] = s / (2 * r + 1);
            }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) a.setPixel(x, y, qRgba(255, 255, 255, v[y * w + x]));
    return a;
}

}  // namespace

QImage logo() {
    QImage img(91, 68, QImage::Format_RGB32);
    img.fill(Qt::black);
    const QFont sansBold = dejaVu("DejaVuSans-Bold.ttf", "DejaVu Sans", true);
    QPainterPath word = textIn(sansBold, QStringLiteral("Vortel"), QRectF(5, 14, 81, 26));

    QImage mask(img.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        // The block ends this painter before the mask is read.
        QPainter m(&mask);
        m.setRenderHint(QPainter::Antialiasing);
        m.fillPath(word, Qt::white);
        // The bar goes into the mask too, so that it glows like the word.
        m.fillRect(QRectF(5, 45, 81, 2), Qt::white);
    }
    QImage glow = blurred(mask, 2);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    {  // green glow behind everything
        QImage tinted(img.size(), QImage::Format_ARGB32_Premultiplied);
        tinted.fill(QColor(0, 255, 60));
        QPainter t(&tinted);
        // Keeps the green only as far as the glow is opaque: glow alpha 51 leaves a fifth of it,
        // and the opacity below makes that 16 %.
        t.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        t.drawImage(0, 0, glow);
        t.end();
        p.setOpacity(0.8);
        p.drawImage(0, 0, tinted);
        // Without this the sharp word and bar would be drawn faint too.
        p.setOpacity(1);
    }
    // Runs over the height of the word's rectangle, y 14 to 40.
    QLinearGradient green(0, 14, 0, 40);
    green.setColorAt(0, QColor(170, 255, 150));
    green.setColorAt(0.5, QColor(40, 220, 40));
    green.setColorAt(1, QColor(0, 150, 20));
    p.fillPath(word, green);
    p.fillRect(QRectF(5, 45, 81, 2), QColor(40, 220, 40));

    QFont small = dejaVu("DejaVuSans-Bold.ttf", "DejaVu Sans", true);
    small.setPixelSize(8);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(small);
    p.setPen(QColor(30, 170, 30));
    p.drawText(QRectF(0, 49, 91, 12), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("SOFTWARE"));
    p.end();
    return img;
}

}  // namespace assets
