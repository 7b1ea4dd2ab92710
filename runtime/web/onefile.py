#!/usr/bin/python3
"""Writes the page's HTML from runtime/web/index.html, its styles and
scripts inline (each script named for the browser's tools by a sourceURL),
the icon as a data: URL.

    onefile.py TEMPLATE SITE OUT --served

the served page: its other files stay beside it in SITE, preloaded;

    onefile.py TEMPLATE SITE OUT [NAME=LICENCE-FILE...]

the one self-contained file that also works opened from disk: every file the
page asks ZLoad.url() for (the program's code, the pictures, the fonts) inside
it as a block of base64 (the program's code gzipped first), and the licence
texts as plain-text blocks.
"""
import base64
import gzip
import re
import sys
from pathlib import Path

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".jpg": "image/jpeg", ".bmp": "image/bmp", ".svg": "image/svg+xml",
         ".png": "image/png", ".woff2": "font/woff2"}


def raw_text(text, what):
    # Inside <script> and <style> only these could end the block early.
    for bad in ("</script", "</style", "<!--"):
        if bad in text.lower():
            sys.exit(f"onefile: {what} holds {bad!r} and cannot go inline")
    return text


def take(pattern, html, what):
    """Removes the one element that pattern matches, returning both."""
    found = list(re.finditer(pattern, html))
    if len(found) != 1:
        sys.exit(f"onefile: index.html has {len(found)} {what}, expected one")
    return html[:found[0].start()] + html[found[0].end():], found[0]


def main():
    template, site, out = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    served = sys.argv[4:] == ["--served"]
    licences = [] if served else [a.split("=", 1) for a in sys.argv[4:]]
    sources = template.parent
    html = template.read_text(encoding="utf-8")

    if not served:
        # Nothing to preload: everything is here; and no manifest: a page
        # opened from disk is not installed.
        html = re.sub(r'<!--[^>]*-->\n(?=<link rel="preload")', "", html)
        html = re.sub(r'<link rel="preload"[^>]*>\n', "", html)
        html, _ = take(r'<link rel="manifest"[^>]*>\n', html, "manifests")
    css = raw_text((sources / "page.css").read_text(encoding="utf-8"), "page.css")
    html, at = take(r'<link rel="stylesheet" href="page.css">\n', html, "style sheets")
    html = html[:at.start()] + f"<style>\n{css}</style>\n" + html[at.start():]
    icon = base64.b64encode((site / "favicon.png").read_bytes()).decode()
    html, at = take(r'<link rel="icon" href="favicon.png">\n', html, "icons")
    html = html[:at.start()] + f'<link rel="icon" href="data:image/png;base64,{icon}">\n' + html[at.start():]

    # The loader first, then the page's rooms (every one of page/), then the
    # page's face to the program, which is made from them.
    scripts = re.findall(r'<script (?:async|defer) src="([^"]+)"></script>\n', html)
    rooms = sorted(f"page/{p.name}" for p in (sources / "page").glob("*.js"))
    if scripts[:1] != ["load.js"] or scripts[-1:] != ["page.js"] or sorted(scripts[1:-1]) != rooms:
        sys.exit(f"onefile: index.html loads {scripts}, expected load.js, each of {rooms}, page.js")
    html = re.sub(r'<!--[^>]*-->\n(?=<script (?:async|defer))', "", html)
    first = html.index("<script ")
    html = re.sub(r'<script (?:async|defer) src="[^"]+"></script>\n', "", html)
    code = "".join(f"<script>\n{raw_text((sources / n).read_text(encoding='utf-8'), n)}//# sourceURL={n}\n</script>\n"
                   for n in scripts)

    if served:
        # Nothing to fetch before the program can start but the program, its
        # picture and its face: the loader runs as the head is read and the
        # page's script once parsed, neither waits for the network.
        html = html[:first] + code + html[first:]
        out.write_text(html, encoding="utf-8")
        return

    # The files, the largest and first needed first; the loader starts
    # Emscripten's (zornex.js) from its block.
    files = ["zornex.wasm", "zornex.js"] + sorted(str(p.relative_to(site)) for p in (site / "assets").iterdir())
    files += sorted(str(p.relative_to(site)) for p in (site / "fonts").glob("*.woff2"))
    blocks = []
    for name in files:
        data, encoding = (site / name).read_bytes(), ""
        if name == "zornex.wasm":
            # A third of the size: less for the page to parse before it can start.
            data, encoding = gzip.compress(data, compresslevel=9, mtime=0), ' data-encoding="gzip"'
        kind = TYPES[Path(name).suffix]
        text = base64.b64encode(data).decode()
        blocks.append(f'<script type="text/plain" data-file="{name}" data-type="{kind}"{encoding}>{text}</script>\n')
    for ident, path in licences:
        text = raw_text(Path(path).read_text(encoding="utf-8"), path)
        blocks.append(f'<script type="text/plain" id="{ident}">\n{text}</script>\n')
    # The loader after the blocks it reads.
    html = html.replace("</body>", "".join(blocks) + code + "</body>", 1)

    names = ", ".join(f'"{ident}"' for ident, _ in licences)
    notice = ("<!--\nZornex as one page: the program, its styles, pictures and fonts are all inside this file.\n"
              "The fonts are converted and cut versions of the fonts-wine faces, free software under the\n"
              "GNU Lesser General Public License 2.1 or later. Their notice, copyright and licence texts, and\n"
              f"the program's own licence, are in this file's source: the plain-text blocks {names} near its end.\n"
              "-->\n")
    html = html.replace("<!DOCTYPE html>\n", "<!DOCTYPE html>\n" + notice, 1)
    out.write_text(html, encoding="utf-8")


if __name__ == "__main__":
    main()
