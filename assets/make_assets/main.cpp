// make_assets: draws the artwork of Zornex 2.8e procedurally and writes it
// into the folder given as the only argument:
//   splash.jpg, logo.bmp, computer.svg, computer.bmp, icon.svg, icon-<N>.png, icon.ico
// Everything is drawn with QPainter and written by Qt's image writers (the
// 16-colour icon file by hand), so the output is the same bytes on every run
// (fixed-seed pseudo random numbers, no timestamps).

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QSvgRenderer>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

namespace {

QString g_outDir;

bool writeBytes(const QString &name, const QByteArray &bytes)
{
    QFile f(QDir(g_outDir).filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        return false;
    }
    std::printf("wrote %s (%lld bytes)\n", qPrintable(name), static_cast<long long>(bytes.size()));
    return true;
}

bool writeImage(const QString &name, const QImage &img, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, format);
    if (quality >= 0)
        w.setQuality(quality);
    if (!w.write(img)) {
        std::fprintf(stderr, "cannot encode %s: %s\n", qPrintable(name), qPrintable(w.errorString()));
        return false;
    }
    return writeBytes(name, bytes);
}

// A 24-bit BMP at 72 dpi: Qt writes a 32-bit image in 24 bits.
bool writeBmp(const QString &name, const QImage &src)
{
    QImage img = src.convertToFormat(QImage::Format_RGB32);
    img.setDotsPerMeterX(2835);
    img.setDotsPerMeterY(2835);
    return writeImage(name, img, "bmp");
}

// Small deterministic generator (an LCG modulo 2^32); same sequence everywhere.
struct Rng {
    std::linear_congruential_engine<uint32_t, 1664525u, 1013904223u, 0u> lcg;
    double uni(double a, double b) { return a + (b - a) * ((lcg() >> 8) / double(1u << 24)); }
};

// Fonts are loaded from the DejaVu files when present so that the result does
// not depend on what fontconfig would pick; otherwise fall back to the family.
QFont dejaVu(const char *file, const char *family, bool bold)
{
    static QHash<QString, QString> loaded;
    QString path = QStringLiteral("/usr/share/fonts/truetype/dejavu/") + file;
    QString fam = loaded.value(path);
    if (fam.isEmpty()) {
        int id = QFontDatabase::addApplicationFont(path);
        QStringList fams = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        fam = fams.isEmpty() ? QString::fromLatin1(family) : fams.first();
        loaded.insert(path, fam);
    }
    QFont f(fam);
    f.setBold(bold);
    f.setPixelSize(100);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

// Outline of a text, scaled to fill the rectangle `box` exactly.
QPainterPath textIn(const QFont &font, const QString &text, const QRectF &box)
{
    QPainterPath p;
    p.addText(0, 0, font, text);
    QRectF r = p.boundingRect();
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width() / r.width(), box.height() / r.height());
    t.translate(-r.left(), -r.top());
    return t.map(p);
}

QPainterPath outline(const QPainterPath &p, double width)
{
    QPainterPathStroker s;
    s.setWidth(width);
    s.setJoinStyle(Qt::RoundJoin);
    s.setCapStyle(Qt::RoundCap);
    return s.createStroke(p).united(p);
}

// ---------------------------------------------------------------- splash.jpg

// Adds blood drips hanging from the lower edges of the glyphs in `letters`.
QPainterPath withDrips(const QPainterPath &letters, Rng &rng, double maxLenAt(double x))
{
    QPainterPath drips;
    const QRectF br = letters.boundingRect();
    for (double x = br.left() + 6; x < br.right() - 4; x += rng.uni(7, 17)) {
        // Lowest point of the glyph ink in this column.
        double y0 = -1;
        for (double y = br.bottom() + 1; y > br.top(); y -= 0.5)
            if (letters.contains(QPointF(x, y))) { y0 = y; break; }
        if (y0 < 0 || y0 < br.top() + br.height() * 0.55)
            continue;
        const double w = rng.uni(3.0, 6.5);
        if (!letters.contains(QPointF(x - w / 2, y0 - 2)) || !letters.contains(QPointF(x + w / 2, y0 - 2)))
            continue;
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

double dripLimit(double x)
{
    // Keep the drips under "EX" short so that "Version 2.8e" stays readable.
    return x > 285 ? 10.0 : 44.0;
}

QImage makeSplash()
{
    QImage img(454, 340, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient bg(0, 0, img.width(), 0);
    bg.setColorAt(0, Qt::white);
    bg.setColorAt(1, Qt::black);
    p.fillRect(img.rect(), bg);

    // ZORNEX in dripping blood
    Rng rng{std::linear_congruential_engine<uint32_t, 1664525u, 1013904223u, 0u>(20010)};
    const QFont serifBold = dejaVu("DejaVuSerif-Bold.ttf", "DejaVu Serif", true);
    QPainterPath name = textIn(serifBold, QStringLiteral("ZORNEX"), QRectF(14, 12, 426, 78));
    QPainterPath blood = withDrips(name, rng, dripLimit);

    p.fillPath(outline(blood, 3.5).translated(3, 3), QColor(0, 0, 0, 90)); // soft shadow
    p.fillPath(outline(blood, 3.0), QColor(45, 0, 0));                    // dark rim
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

// ------------------------------------------------------------------ logo.bmp

// Blurs the alpha channel of an ARGB32 image (three box passes each way).
QImage blurred(const QImage &src, int r)
{
    QImage a = src.convertToFormat(QImage::Format_ARGB32);
    const int w = a.width(), h = a.height();
    std::vector<int> v(w * h), t(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v[y * w + x] = qAlpha(a.pixel(x, y));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int s = 0;
                for (int k = -r; k <= r; ++k)
                    s += v[y * w + std::clamp(x + k, 0, w - 1)];
                t[y * w + x] = s / (2 * r + 1);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int s = 0;
                for (int k = -r; k <= r; ++k)
                    s += t[std::clamp(y + k, 0, h - 1) * w + x];
                v[y * w + x] = s / (2 * r + 1);
            }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            a.setPixel(x, y, qRgba(255, 255, 255, v[y * w + x]));
    return a;
}

QImage makeLogo()
{
    QImage img(91, 68, QImage::Format_RGB32);
    img.fill(Qt::black);
    const QFont sansBold = dejaVu("DejaVuSans-Bold.ttf", "DejaVu Sans", true);
    QPainterPath word = textIn(sansBold, QStringLiteral("Vortel"), QRectF(5, 14, 81, 26));

    QImage mask(img.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter m(&mask);
        m.setRenderHint(QPainter::Antialiasing);
        m.fillPath(word, Qt::white);
        m.fillRect(QRectF(5, 45, 81, 2), Qt::white);
    }
    QImage glow = blurred(mask, 2);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    {   // green glow behind everything
        QImage tinted(img.size(), QImage::Format_ARGB32_Premultiplied);
        tinted.fill(QColor(0, 255, 60));
        QPainter t(&tinted);
        t.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        t.drawImage(0, 0, glow);
        t.end();
        p.setOpacity(0.8);
        p.drawImage(0, 0, tinted);
        p.setOpacity(1);
    }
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

void putLE16(QByteArray &b, uint16_t v) { b.append(char(v & 0xff)).append(char(v >> 8)); }
void putLE32(QByteArray &b, uint32_t v) { putLE16(b, v & 0xffff); putLE16(b, v >> 16); }

// BITMAPINFOHEADER (40 bytes)
void putInfoHeader(QByteArray &b, int w, int h, int bpp, uint32_t imageSize, uint32_t colours)
{
    putLE32(b, 40);
    putLE32(b, w);
    putLE32(b, h);
    putLE16(b, 1);   // planes
    putLE16(b, bpp);
    putLE32(b, 0);   // BI_RGB
    putLE32(b, imageSize);
    putLE32(b, 2835); // 72 dpi
    putLE32(b, 2835);
    putLE32(b, colours);
    putLE32(b, 0);
}

// -------------------------------------------------------------- computer.svg

// A 1990s desktop computer as clip art.  Mostly literal SVG; only the key
// caps of the keyboard are laid out by a loop (they follow its slanted outline).
QByteArray computerSvg()
{
    QByteArray s = R"SVG(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="151" height="145" viewBox="0 0 151 145">
  <title>Desktop computer</title>
  <!-- flat colours only (no gradients, no opacity): renders the same everywhere -->
  <!-- mouse cable, runs behind the system unit -->
  <path d="M138.5,114 C138,106 146.5,106 143.5,99.5 C141.5,95 136,96 134,92" fill="none" stroke="#3a3a3a" stroke-width="1.1" stroke-linecap="round"/>
  <!-- system unit -->
  <path d="M15,59.5 L136,59.5 L141.5,65 L9.5,65 Z" fill="#eceae3" stroke="#4a4a46" stroke-width="0.8" stroke-linejoin="round"/>
  <rect x="9.5" y="65" width="132" height="31" rx="1.5" fill="#d6d5cd" stroke="#4a4a46" stroke-width="0.8"/>
  <rect x="10.5" y="66" width="130" height="1.2" fill="#e9e8e1" stroke="none"/>
  <rect x="10.5" y="91.5" width="130" height="3.6" fill="#aeada4" stroke="none"/>
  <!-- 5.25" bay -->
  <rect x="17" y="69" width="46" height="9" rx="0.8" fill="#c9c8c0" stroke="#6d6c66" stroke-width="0.5"/>
  <rect x="20" y="72.7" width="40" height="1.6" rx="0.6" fill="#2a2a2a" stroke="none"/>
  <rect x="55" y="75.3" width="5" height="1.6" rx="0.5" fill="#9a9990" stroke="none"/>
  <!-- 3.5" floppy drive -->
  <rect x="17" y="81" width="36" height="9" rx="0.8" fill="#c9c8c0" stroke="#6d6c66" stroke-width="0.5"/>
  <rect x="20.5" y="84.3" width="25" height="1.8" rx="0.5" fill="#1e1e1e" stroke="none"/>
  <rect x="47" y="86.5" width="4" height="1.6" rx="0.5" fill="#8c8b83" stroke="#6d6c66" stroke-width="0.3"/>
  <rect x="47.5" y="83" width="2.5" height="1.2" fill="#5fd35f" stroke="none"/>
  <!-- vents -->
  <g stroke="#8e8d85" stroke-width="0.9" stroke-linecap="round">
    <line x1="72" y1="71" x2="102" y2="71"/><line x1="72" y1="74" x2="102" y2="74"/>
    <line x1="72" y1="77" x2="102" y2="77"/><line x1="72" y1="80" x2="102" y2="80"/>
    <line x1="72" y1="83" x2="102" y2="83"/><line x1="72" y1="86" x2="102" y2="86"/>
  </g>
  <!-- power switch and lights -->
  <rect x="117" y="70" width="16" height="11" rx="1.5" fill="#bebdb4" stroke="#5b5a55" stroke-width="0.6"/>
  <rect x="119.5" y="72.5" width="11" height="6" rx="1" fill="#e9e8e1" stroke="#8a8981" stroke-width="0.4"/>
  <circle cx="120" cy="87" r="1.6" fill="#3cf03c" stroke="#1c6a1c" stroke-width="0.4"/>
  <circle cx="119.6" cy="86.6" r="0.6" fill="#d8ffd8" stroke="none"/>
  <circle cx="127" cy="87" r="1.6" fill="#e89a20" stroke="#7a4a08" stroke-width="0.4"/>
  <!-- monitor stand -->
  <ellipse cx="75.5" cy="61.5" rx="25" ry="2.6" fill="#a3a29a" stroke="#4a4a46" stroke-width="0.7"/>
  <path d="M63,55 L88,55 L93,61 L58,61 Z" fill="#bdbcb4" stroke="#4a4a46" stroke-width="0.7" stroke-linejoin="round"/>
  <!-- monitor: bevelled case, dark recess, blue screen -->
  <rect x="27" y="1.5" width="97" height="56" rx="4" fill="#b3b2aa" stroke="#4a4a46" stroke-width="0.9"/>
  <rect x="27.5" y="2" width="94.5" height="53.5" rx="3.6" fill="#dddcd4" stroke="none"/>
  <path d="M31,2.6 L120,2.6" stroke="#f4f3ed" stroke-width="1" stroke-linecap="round"/>
  <rect x="33.5" y="6" width="84" height="42" rx="3" fill="#8c8b84" stroke="none"/>
  <rect x="36" y="8" width="79" height="38" rx="2.5" fill="#1d48c0" stroke="#0a1a55" stroke-width="0.6"/>
  <path d="M37.5,9.4 L72,9.4 L50,44.6 L37.5,44.6 Z" fill="#2a5ad2" stroke="none"/>
  <g fill="#dfe8ff" stroke="none">
    <rect x="40" y="12" width="22" height="1.6"/><rect x="40" y="15.5" width="34" height="1.6"/>
    <rect x="40" y="19" width="15" height="1.6"/><rect x="40" y="22.5" width="6" height="1.6"/>
    <rect x="47" y="22.5" width="3" height="1.6" fill="#ffffff"/>
  </g>
  <circle cx="112" cy="52.5" r="1.3" fill="#3cf03c" stroke="#1c6a1c" stroke-width="0.3"/>
  <rect x="103" y="51.2" width="5.5" height="2.6" rx="0.8" fill="#cfcec6" stroke="#6d6c66" stroke-width="0.4"/>
  <rect x="40" y="51.3" width="16" height="2.2" rx="0.5" fill="#cfcec6" stroke="#8a8981" stroke-width="0.3"/>
  <!-- keyboard -->
  <path d="M21,103 L117,103 L125,129 Q125.5,132 122.5,132 L10.5,132 Q7.5,132 8.5,129 Z" fill="#cfcec6" stroke="#4a4a46" stroke-width="0.8" stroke-linejoin="round"/>
  <path d="M8.3,129.6 L124.9,129.6 Q125.5,132 122.5,132 L10.5,132 Q7.5,132 8.3,129.6 Z" fill="#9a9991" stroke="none"/>
  <path d="M23,105 L115,105 L121.5,127.5 L12,127.5 Z" fill="#7b7a73" stroke="none"/>
)SVG";

    // Key caps: five rows on the trapezoid (23,105)-(115,105)-(121.5,127.5)-(12,127.5).
    auto at = [](double u, double v) {   // u across, v down, both 0..1
        const double y = 105 + v * 22.5;
        const double left = 23 + (12 - 23) * v, right = 115 + (121.5 - 115) * v;
        return QPointF(left + u * (right - left), y);
    };
    auto num = [](double d) { return QByteArray::number(d, 'f', 2); };
    s += "  <g fill=\"#ecebe4\" stroke=\"#5b5a55\" stroke-width=\"0.3\" stroke-linejoin=\"round\">\n";
    const int rows = 5;
    for (int r = 0; r < rows; ++r) {
        // widths in key units; the last row has the space bar
        std::vector<double> keys = r == rows - 1 ? std::vector<double>{1.5, 1.5, 1.5, 7, 1.5, 1.5, 1.5}
                                                 : std::vector<double>(15, 1.0);
        if (r == 1) keys = {1.5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1.5};
        if (r == 2) keys = {1.8, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2.2};
        if (r == 3) keys = {2.3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2.7};
        double total = 0;
        for (double k : keys) total += k;
        const double gap = 0.012, v0 = (r + 0.12) / rows, v1 = (r + 0.88) / rows;
        double u = 0.01;
        for (double k : keys) {
            const double u1 = u + 0.98 * k / total;
            const QPointF a = at(u + gap / 2, v0), b = at(u1 - gap / 2, v0);
            const QPointF c = at(u1 - gap / 2, v1), d = at(u + gap / 2, v1);
            s += "    <path d=\"M" + num(a.x()) + "," + num(a.y()) + " L" + num(b.x()) + "," + num(b.y()) +
                 " L" + num(c.x()) + "," + num(c.y()) + " L" + num(d.x()) + "," + num(d.y()) + " Z\"/>\n";
            u = u1;
        }
    }
    s += "  </g>\n";

    s += R"SVG(  <!-- mouse -->
  <path d="M138.5,113.5 C144.5,113.5 146.5,119 146.5,124.5 C146.5,131 142.5,134.5 138.5,134.5 C134.5,134.5 130.5,131 130.5,124.5 C130.5,119 132.5,113.5 138.5,113.5 Z" fill="#b9b8b0" stroke="#4a4a46" stroke-width="0.8"/>
  <path d="M138.5,114 C133.3,114 131,119 131,124.5 C131,129.5 133.8,133 137.5,133.4 C134.8,131 133.8,127.5 134,123 C134.2,118.5 136,115.2 141.5,114.6 C140.6,114.2 139.6,114 138.5,114 Z" fill="#eeede7" stroke="none"/>
  <path d="M131,121 Q138.5,122.8 146,121 M138.5,113.7 L138.5,121.9" fill="none" stroke="#6d6c66" stroke-width="0.6"/>
</svg>
)SVG";
    return s;
}

// ------------------------------------------------------------------ the icon

// Yellow radiation trefoil on a black disc, 256 x 256 user units.
QByteArray iconSvg()
{
    const double cx = 128, cy = 128, hub = 22, inner = 34, outer = 108;
    auto num = [](double d) { return QByteArray::number(d, 'f', 2); };
    auto pt = [&](double radius, double deg) {
        const double a = deg * std::numbers::pi / 180.0;
        return num(cx + radius * std::cos(a)) + "," + num(cy + radius * std::sin(a));
    };
    QByteArray blades;
    for (double mid : {90.0, 210.0, 330.0}) {   // one blade down, two up
        const double a0 = mid - 30, a1 = mid + 30;
        blades += "M" + pt(inner, a0) + " L" + pt(outer, a0) + " A" + num(outer) + "," + num(outer) +
                  " 0 0 1 " + pt(outer, a1) + " L" + pt(inner, a1) + " A" + num(inner) + "," + num(inner) +
                  " 0 0 0 " + pt(inner, a0) + " Z ";
    }
    QByteArray s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" "
         "width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
         "  <title>Zornex</title>\n"
         "  <circle cx=\"128\" cy=\"128\" r=\"126\" fill=\"#000000\"/>\n"
         "  <g fill=\"#ffdd00\">\n"
         "    <circle cx=\"128\" cy=\"128\" r=\"" + num(hub) + "\"/>\n"
         "    <path d=\"" + blades.trimmed() + "\"/>\n"
         "  </g>\n"
         "</svg>\n";
    return s;
}

QImage renderSvg(const QByteArray &svg, int size)
{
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

// The 16 colours of the classic Windows palette.
constexpr std::array<QRgb, 16> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xc0c0c0,
    0x808080, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff};

// The icon only needs black, dark yellow and yellow out of that palette;
// choosing among just those keeps dark anti-aliased edges from turning red.
int nearestColour(QRgb c)
{
    int best = 0, bestD = INT32_MAX;
    for (int i : {0, 3, 11}) {
        const int dr = qRed(c) - qRed(kPalette[i]), dg = qGreen(c) - qGreen(kPalette[i]),
                  db = qBlue(c) - qBlue(kPalette[i]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestD) { bestD = d; best = i; }
    }
    return best;
}

// One icon image as stored in a .ico: BITMAPINFOHEADER (height doubled),
// 16-entry palette, 4-bit XOR bitmap, 1-bit AND mask; rows bottom-up, each
// padded to 4 bytes.
QByteArray icoImage4bpp(const QImage &img)
{
    const int w = img.width(), h = img.height();
    const int xorStride = ((w * 4 + 31) / 32) * 4, andStride = ((w + 31) / 32) * 4;
    QByteArray b;
    putInfoHeader(b, w, h * 2, 4, (xorStride + andStride) * h, 16);
    for (QRgb c : kPalette)
        putLE32(b, c & 0xffffff);   // stored as B, G, R, 0
    QByteArray xorBits(xorStride * h, '\0'), andBits(andStride * h, '\0');
    for (int y = 0; y < h; ++y) {
        const int row = h - 1 - y;
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            if (qAlpha(c) < 128) {
                andBits[row * andStride + x / 8] = char(andBits[row * andStride + x / 8] | (0x80 >> (x % 8)));
                continue;   // colour index 0 (black) under a transparent mask bit
            }
            const int idx = nearestColour(c);
            char &byte = xorBits[row * xorStride + x / 2];
            byte = char(byte | (x % 2 ? idx : idx << 4));
        }
    }
    return b + xorBits + andBits;
}

QByteArray icoFile(const QList<QImage> &images)
{
    QByteArray dir, data;
    putLE16(dir, 0);   // reserved
    putLE16(dir, 1);   // type: icon
    putLE16(dir, images.size());
    uint32_t offset = 6 + 16 * images.size();
    for (const QImage &img : images) {
        const QByteArray bits = icoImage4bpp(img);
        dir.append(char(img.width() & 0xff)).append(char(img.height() & 0xff));
        dir.append(char(16)).append('\0');   // colours, reserved
        putLE16(dir, 1);                      // planes
        putLE16(dir, 4);                      // bits per pixel
        putLE32(dir, bits.size());
        putLE32(dir, offset);
        offset += bits.size();
        data += bits;
    }
    return dir + data;
}

// The clip-art for a desktop that draws no SVG: rendered at the size the
// main screen shows it (151 x 145), on the classic button face it lies on.
QImage computerPicture()
{
    QSvgRenderer svg(computerSvg());
    QImage img(151, 145, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(0, 0, img.width(), img.height()));
    p.end();
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    g_outDir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(g_outDir)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    bool ok = writeImage("splash.jpg", makeSplash(), "jpeg", 92);
    ok &= writeBmp("logo.bmp", makeLogo());
    ok &= writeBytes("computer.svg", computerSvg());
    ok &= writeBmp("computer.bmp", computerPicture());
    const QByteArray icon = iconSvg();
    ok &= writeBytes("icon.svg", icon);
    for (int size : {16, 24, 32, 48, 64, 128, 192, 256, 512})
        ok &= writeImage(QStringLiteral("icon-%1.png").arg(size), renderSvg(icon, size), "png");
    ok &= writeBytes("icon.ico", icoFile({renderSvg(icon, 32), renderSvg(icon, 16)}));
    return ok ? 0 : 1;
}
