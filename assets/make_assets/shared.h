// What the pictures share: the folder they are written to, the fixed-seed
// random numbers, the fonts and text outlines.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <random>

namespace assets {

// The output folder. Every writer reports what it wrote and says whether it
// could.
class Output {
public:
    explicit Output(const QString& folder) : dir_(folder) {}
    bool bytes(const QString& name, const QByteArray& bytes) const;
    // Encoded by Qt's image writer for `format`; quality -1: the writer's own.
    bool image(const QString& name, const QImage& image, const char* format, int quality = -1) const;
    // A 24-bit BMP at 72 dpi: Qt writes a 32-bit image in 24 bits.
    bool bmp(const QString& name, const QImage& image) const;

private:
    QDir dir_;
};

// Small deterministic generator (an LCG modulo 2^32); same sequence everywhere.
struct Rng {
    std::linear_congruential_engine<uint32_t, 1664525u, 1013904223u, 0u> lcg;
    double uni(double a, double b) { return a + (b - a) * ((lcg() >> 8) / double(1u << 24)); }
};

// A DejaVu face at 100 px, unhinted outlines. Loaded from the DejaVu files
// when present, so that the result does not depend on what fontconfig would
// pick; otherwise the family.
QFont dejaVu(const char* file, const char* family, bool bold);

// Outline of a text, scaled to fill the rectangle `box` exactly.
QPainterPath textIn(const QFont& font, const QString& text, const QRectF& box);

// The path grown by a round stroke of `width`.
QPainterPath outline(const QPainterPath& path, double width);

}  // namespace assets
