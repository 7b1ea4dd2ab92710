// TrueType files rewritten before Qt loads them.
//
// fonts-wine ships the classic raster face as one TrueType file holding three
// bitmap strikes (8, 10 and 12 pt). Qt registers only the first strike of such
// a file, and it emboldens outlines only. So we derive one small font per
// strike and weight: the strike's ppem set to its em height, which is what a
// pixel size asks for (this face's internal leading equals its descent, so the
// em height is the strike's ascent), and a bold twin made the way Windows makes
// bold raster text: every glyph smeared one pixel to the right and one pixel
// wider.
#pragma once

#include <memory>

#include <QByteArray>
#include <QList>
#include <QString>

namespace rt::qt {

// The monochrome bitmap strikes of a TrueType file, read once.
class BitmapStrikes {
public:
    explicit BitmapStrikes(const QByteArray& file);
    // The em heights in pixels of the strikes, ascending; empty when the file
    // holds none in a form we read.
    QList<int> sizes() const;
    // A TrueType file of the one strike of that em height, named `family`,
    // regular or its bold twin; empty if there is no such strike.
    QByteArray face(int emPixels, bool bold, const QString& family) const;

private:
    struct Data;
    std::shared_ptr<const Data> d_;
};

// The outline face of `file` laid out with its Windows line metrics (not its
// typographic ones) and without its bitmaps; empty if it cannot be read.
QByteArray outlineFaceWithWindowsMetrics(const QByteArray& file);

}  // namespace rt::qt
