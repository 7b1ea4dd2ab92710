// The program icon: a yellow radiation trefoil on a black disc, as SVG, as
// pictures of any size and as a 16-colour .ico.
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "assets/make_assets/pictures.h"

namespace assets {

// 256 x 256 user units.
QByteArray iconSvg() {
    const double cx = 128, cy = 128, hub = 22, inner = 34, outer = 108;
    auto num = [](double d) { return QByteArray::number(d, 'f', 2); };
    auto pt = [&](double radius, double deg) {
        const double a = deg * std::numbers::pi / 180.0;
        return num(cx + radius * std::cos(a)) + "," + num(cy + radius * std::sin(a));
    };
    QByteArray blades;
    for (double mid : {90.0, 210.0, 330.0}) {  // one blade down, two up
        const double a0 = mid - 30, a1 = mid + 30;
        blades += "M" + pt(inner, a0) + " L" + pt(outer, a0) + " A" + num(outer) + "," + num(outer) + " 0 0 1 " +
                  pt(outer, a1) + " L" + pt(inner, a1) + " A" + num(inner) + "," + num(inner) + " 0 0 0 " +
                  pt(inner, a0) + " Z ";
    }
    QByteArray s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" "
         "width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
         "  <title>Zornex</title>\n"
         "  <circle cx=\"128\" cy=\"128\" r=\"126\" fill=\"#000000\"/>\n"
         "  <g fill=\"#ffdd00\">\n";
    s += "    <circle cx=\"128\" cy=\"128\" r=\"" + num(hub) + "\"/>\n";
    s += "    <path d=\"" + blades.trimmed() + "\"/>\n";
    s += "  </g>\n"
         "</svg>\n";
    return s;
}

QImage iconPicture(const QByteArray& svg, int size) {
    QSvgRenderer r(svg);
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    r.render(&p, QRectF(0, 0, size, size));
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

namespace {

void putLE16(QByteArray& b, uint16_t v) { b.append(char(v & 0xff)).append(char(v >> 8)); }
void putLE32(QByteArray& b, uint32_t v) {
    putLE16(b, v & 0xffff);
    putLE16(b, v >> 16);
}

// BITMAPINFOHEADER (40 bytes)
void putInfoHeader(QByteArray& b, int w, int h, int bpp, uint32_t imageSize, uint32_t colours) {
    putLE32(b, 40);
    putLE32(b, w);
    putLE32(b, h);
    putLE16(b, 1);  // planes
    putLE16(b, bpp);
    putLE32(b, 0);  // BI_RGB
    putLE32(b, imageSize);
    putLE32(b, 2835);  // 72 dpi
    putLE32(b, 2835);
    putLE32(b, colours);
    putLE32(b, 0);
}

// The 16 colours of the classic Windows palette.
constexpr std::array<QRgb, 16> kPalette = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                           0x008080, 0xc0c0c0, 0x808080, 0xff0000, 0x00ff00, 0xffff00,
                                           0x0000ff, 0xff00ff, 0x00ffff, 0xffffff};

// The icon only needs black, dark yellow and yellow out of that palette;
// choosing among just those keeps dark anti-aliased edges from turning red.
int nearestColour(QRgb c) {
    int best = 0, bestD = INT32_MAX;
    for (int i : {0, 3, 11}) {
        const int dr = qRed(c) - qRed(kPalette[i]), dg = qGreen(c) - qGreen(kPalette[i]),
                  db = qBlue(c) - qBlue(kPalette[i]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

// One icon image as stored in a .ico: BITMAPINFOHEADER (height doubled),
// 16-entry palette, 4-bit XOR bitmap, 1-bit AND mask; rows bottom-up, each
// padded to 4 bytes.
QByteArray icoImage4bpp(const QImage& img) {
    const int w = img.width(), h = img.height();
    const int xorStride = ((w * 4 + 31) / 32) * 4, andStride = ((w + 31) / 32) * 4;
    QByteArray b;
    putInfoHeader(b, w, h * 2, 4, (xorStride + andStride) * h, 16);
    for (QRgb c : kPalette) putLE32(b, c & 0xffffff);  // stored as B, G, R, 0
    QByteArray xorBits(xorStride * h, '\0'), andBits(andStride * h, '\0');
    for (int y = 0; y < h; ++y) {
        const int row = h - 1 - y;
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            if (qAlpha(c) < 128) {
                andBits[row * andStride + x / 8] = char(andBits[row * andStride + x / 8] | (0x80 >> (x % 8)));
                continue;  // colour index 0 (black) under a transparent mask bit
            }
            const int idx = nearestColour(c);
            char& byte = xorBits[row * xorStride + x / 2];
            byte = char(byte | (x % 2 ? idx : idx << 4));
        }
    }
    return b + xorBits + andBits;
}

QByteArray icoFile(const QList<QImage>& images) {
    QByteArray dir, data;
    putLE16(dir, 0);  // reserved
    putLE16(dir, 1);  // type: icon
    putLE16(dir, images.size());
    uint32_t offset = 6 + 16 * images.size();
    for (const QImage& img : images) {
        const QByteArray bits = icoImage4bpp(img);
        dir.append(char(img.width() & 0xff)).append(char(img.height() & 0xff));
        dir.append(char(16)).append('\0');  // colours, reserved
        putLE16(dir, 1);                    // planes
        putLE16(dir, 4);                    // bits per pixel
        putLE32(dir, bits.size());
        putLE32(dir, offset);
        offset += bits.size();
        data += bits;
    }
    return dir + data;
}

}  // namespace

QByteArray iconIco(const QByteArray& svg) { return icoFile({iconPicture(svg, 32), iconPicture(svg, 16)}); }

}  // namespace assets
