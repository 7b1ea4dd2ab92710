#!/usr/bin/python3
"""Turns each bitmap strike of fonts-wine's "MS Sans Serif" into an outline
font of square pixels, which browsers draw (they draw no bitmap-only font).

At the CSS pixel size of its strike (its ascent: 11, 13 and 16 px) a font
drawn from these outlines puts ink on exactly the pixels of the bitmap. The
bold twin of each strike is made the way bold raster text is made: every
glyph smeared one pixel to the right and one pixel wider.

    convert.py SOURCE.ttf OUTDIR    writes sans-serif-<px>[-bold].woff
"""
import sys
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

UNIT = 128  # font units per pixel


def rows_of(glyph, metrics):
    """The glyph's ink as rows of booleans."""
    data = glyph.imageData
    # Formats 1 and 6 start each row on a byte; 2, 5 and 7 run on bit by bit.
    byte_aligned = type(glyph).__name__.endswith(("_1", "_6"))
    stride = (metrics.width + 7) // 8 * 8 if byte_aligned else metrics.width
    out = []
    for r in range(metrics.height):
        row = []
        for c in range(metrics.width):
            n = r * stride + c
            byte = data[n // 8] if n // 8 < len(data) else 0
            row.append(bool(byte & (0x80 >> (n % 8))))
        out.append(row)
    return out


def embolden(ink, width):
    return [[(x < width and row[x]) or (x > 0 and row[x - 1]) for x in range(width + 1)] for row in ink]


def outline(ink, bearing_x, bearing_y):
    """One rectangle per run of ink in a row, clockwise as TrueType wants."""
    pen = TTGlyphPen(None)
    for r, row in enumerate(ink):
        top = (bearing_y - r) * UNIT
        bottom = top - UNIT
        c = 0
        while c < len(row):
            if not row[c]:
                c += 1
                continue
            start = c
            while c < len(row) and row[c]:
                c += 1
            x0, x1 = (bearing_x + start) * UNIT, (bearing_x + c) * UNIT
            pen.moveTo((x0, bottom))
            pen.lineTo((x0, top))
            pen.lineTo((x1, top))
            pen.lineTo((x1, bottom))
            pen.closePath()
    return pen.glyph()


def convert(source, outdir):
    src = TTFont(source)
    order = src.getGlyphOrder()
    cmap = src.getBestCmap()
    copyright_ = src["name"].getDebugName(0) or ""
    written = []
    for strike, data in zip(src["EBLC"].strikes, src["EBDT"].strikeData):
        size = strike.bitmapSizeTable
        ascent, descent = size.hori.ascender, -size.hori.descender
        metrics_of = {}
        for sub in strike.indexSubTables:
            for name in sub.names:
                metrics_of[name] = getattr(sub, "metrics", None)
        for bold in (False, True):
            glyphs, hmtx = {}, {}
            for name in order:
                g = data.get(name)
                if g is None:
                    glyphs[name] = TTGlyphPen(None).glyph()
                    hmtx[name] = (0, 0)
                    continue
                m = getattr(g, "metrics", None) or metrics_of.get(name)
                ink = rows_of(g, m)
                bx = getattr(m, "BearingX", None)
                if bx is None:  # big metrics
                    bx, by, advance = m.horiBearingX, m.horiBearingY, m.horiAdvance
                else:
                    by, advance = m.BearingY, m.Advance
                width = m.width
                if bold:
                    ink = embolden(ink, width)
                    width, advance = width + 1, advance + 1
                glyphs[name] = outline(ink, bx, by)
                hmtx[name] = (advance * UNIT, bx * UNIT)
            style = "Bold" if bold else "Regular"
            family = f"MS Sans Serif {ascent}px"
            fb = FontBuilder(ascent * UNIT, isTTF=True)
            fb.setupGlyphOrder(order)
            fb.setupCharacterMap(cmap)
            fb.setupGlyf(glyphs)
            fb.setupHorizontalMetrics(hmtx)
            fb.setupHorizontalHeader(ascent=ascent * UNIT, descent=-descent * UNIT, lineGap=0)
            fb.setupNameTable({
                "copyright": copyright_,
                "familyName": family,
                "styleName": style,
                "uniqueFontIdentifier": f"{family} {style} (outlines)",
                "fullName": f"{family} {style}",
                "psName": f"MSSansSerif{ascent}px-{style}",
                "version": "Version 1.0; converted to square-pixel outlines from fonts-wine's ms_sans_serif.ttf",
                "description": f"Converted: the {ascent} px bitmap strike of fonts-wine's MS Sans Serif as outlines"
                + (", emboldened by a one-pixel smear" if bold else "") + ". LGPL-2.1-or-later.",
                "licenseDescription": "GNU Lesser General Public License, version 2.1 or later",
            })
            fb.setupOS2(version=4, sTypoAscender=ascent * UNIT, sTypoDescender=-descent * UNIT, sTypoLineGap=0,
                        usWinAscent=ascent * UNIT, usWinDescent=descent * UNIT,
                        usWeightClass=700 if bold else 400, fsSelection=(0x20 if bold else 0x40) | 0x80)
            fb.setupPost()
            fb.font["head"].macStyle = 1 if bold else 0
            path = Path(outdir) / f"sans-serif-{ascent}{'-bold' if bold else ''}.woff"
            fb.font.flavor = "woff"  # zlib-compressed, as browsers take it
            fb.save(str(path))
            written.append(path.name)
    return written


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    Path(sys.argv[2]).mkdir(parents=True, exist_ok=True)
    print(" ".join(convert(sys.argv[1], sys.argv[2])))
