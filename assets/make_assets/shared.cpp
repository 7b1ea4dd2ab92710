/*
 * Encodes pictures in memory, writes them to the output folder, and turns text into outlines that
 * can be filled. The writers form a chain: bmp() fixes pixel format and resolution and hands on to
 * image(), which encodes into a byte array and hands on to bytes(), where the file is opened. A
 * picture that cannot be encoded therefore leaves the folder untouched. For lettering, dejaVu()
 * supplies the font, textIn() fits its glyphs to a rectangle and outline() thickens the result for
 * rims and shadows.
 */
#include "assets/make_assets/shared.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QImageWriter>
#include <QPainterPathStroker>
#include <QStringList>
#include <QTransform>

#include <cstdio>

namespace assets {

bool Output::bytes(const QString& name, const QByteArray& bytes) const {
    QFile f(dir_.filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        return false;
    }
    std::printf("wrote %s (%lld bytes)\n", qPrintable(name), static_cast<long long>(bytes.size()));
    return true;
}

bool Output::image(const QString& name, const QImage& image, const char* format, int quality) const {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, format);
    if (quality >= 0) w.setQuality(quality);
    if (!w.write(image)) {
        std::fprintf(stderr, "cannot encode %s: %s\n", qPrintable(name), qPrintable(w.errorString()));
        return false;
    }
    return this->bytes(name, bytes);
}

bool Output::bmp(const QString& name, const QImage& image) const {
    QImage img = image.convertToFormat(QImage::Format_RGB32);
    // Qt stores resolution per metre: 72 / 0.0254 = 2834.6, rounded to 2835.
    img.setDotsPerMeterX(2835);
    img.setDotsPerMeterY(2835);
    return this->image(name, img, "bmp");
}

QFont dejaVu(const char* file, const char* family, bool bold) {
    // Keyed by path, so a file is registered with Qt once per run; the fallback family is
    // remembered the same way.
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

QPainterPath textIn(const QFont& font, const QString& text, const QRectF& box) {
    QPainterPath p;
    p.addText(0, 0, font, text);
    QRectF r = p.boundingRect();
    QTransform t;
    // The last call acts on the points first: the ink's corner moves to the origin, is scaled,
    // then moves to the box. The text needs visible ink, as its width and height are divisors.
    t.translate(box.left(), box.top());
    t.scale(box.width() / r.width(), box.height() / r.height());
    t.translate(-r.left(), -r.top());
    return t.map(p);
}

QPainterPath outline(const QPainterPath& path, double width) {
    QPainterPathStroker s;
    s.setWidth(width);
    s.setJoinStyle(Qt::RoundJoin);
    s.setCapStyle(Qt::RoundCap);
    // The stroke is centred on the path, so a width of 3 adds 1.5 on each side; uniting with the
    // path fills the inside.
    return s.createStroke(path).united(path);
}

}  // namespace assets
