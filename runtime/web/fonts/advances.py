#!/usr/bin/python3
"""Lists the advance of every character of the page's square-pixel faces
(sans-serif-<px>[-bold].woff2 in FONTS), in pixels at their strike's size,
with each face's ascent and descent: what a browser measures text in them
with (they have no kerning). The build's first-screen writer measures the
first screen's captions in them, as the page will.

    advances.py FONTS > FILE

    face PIXELS WEIGHT ASCENT DESCENT
    CODEPOINT ADVANCE
    ...
"""
import re
import sys
from pathlib import Path

from fontTools.ttLib import TTFont


def main():
    for path in sorted(Path(sys.argv[1]).glob("sans-serif-*.woff2")):
        m = re.fullmatch(r"sans-serif-(\d+)(-bold)?\.woff2", path.name)
        if not m:
            continue
        pixels, weight = int(m.group(1)), 700 if m.group(2) else 400
        font = TTFont(path)
        units = font["head"].unitsPerEm / pixels
        hhea = font["hhea"]
        print(f"face {pixels} {weight} {hhea.ascent / units:g} {-hhea.descent / units:g}")
        hmtx = font["hmtx"]
        for code, glyph in sorted(font.getBestCmap().items()):
            advance = hmtx[glyph][0] / units
            if advance != int(advance):
                sys.exit(f"advances: {path.name} U+{code:04X} is {advance} pixels, not whole ones")
            print(code, int(advance))


if __name__ == "__main__":
    main()
