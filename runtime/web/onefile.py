#!/usr/bin/python3
"""Writes the page's HTML from runtime/web/index.html, its styles and
scripts inline (each script named for the browser's tools by a sourceURL),
the icon as a data: URL, and a Content-Security-Policy that allows nothing
but the page's own files and these inline parts, by their hashes.

    onefile.py TEMPLATE SITE OUT --served

the served page: its other files stay beside it in SITE, preloaded;

    onefile.py TEMPLATE SITE OUT [NAME=LICENCE-FILE...]

the one self-contained file that also works opened from disk: every file the
page asks ZLoad.url() for (the program's code, the pictures, the fonts) inside
it as a block of base64 (the program's code gzipped first), Emscripten's
loader inline after the page's scripts, and the licence texts as plain-text
blocks.
"""
import base64
import gzip
import hashlib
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


def source_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode() + "'"


def policy(scripts, styles):
    """The page's Content-Security-Policy, the same for both pages: its own
    files, the one file's data: URLs (which reach no other origin), and its
    inline scripts and styles by the hash of each one's text."""
    directives = [
        ("default-src", "'none'"),
        # WebAssembly compiles, nothing is evaluated from a string.
        ("script-src", "'self'", "'wasm-unsafe-eval'", *map(source_hash, scripts)),
        ("style-src", *map(source_hash, styles)),
        ("img-src", "'self'", "data:"),
        ("font-src", "'self'", "data:"),
        ("connect-src", "'self'", "data:"),
        ("form-action", "'none'"),
        # No frame in the page; who may frame it (frame-ancestors) only a
        # server's header can say.
        ("frame-src", "'none'"),
        ("object-src", "'none'"),
        ("base-uri", "'none'"),
    ]
    return "; ".join(" ".join(d) for d in directives)


def with_policy(html, scripts, styles):
    """The policy in a meta element before anything it governs."""
    meta = f'<meta http-equiv="Content-Security-Policy" content="{policy(scripts, styles)}">\n'
    html, at = take(r'<meta charset="utf-8">\n', html, "charset declarations")
    return html[:at.start()] + at.group(0) + meta + html[at.start():]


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
        # Nothing to preload: everything is here.
        html = re.sub(r'<!--[^>]*-->\n(?=<link rel="preload")', "", html)
        html = re.sub(r'<link rel="preload"[^>]*>\n', "", html)
    css = raw_text((sources / "page.css").read_text(encoding="utf-8"), "page.css")
    html, at = take(r'<link rel="stylesheet" href="page.css">\n', html, "style sheets")
    style = f"\n{css}"
    html = html[:at.start()] + f"<style>{style}</style>\n" + html[at.start():]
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
    inline = [f"\n{raw_text((sources / n).read_text(encoding='utf-8'), n)}//# sourceURL={n}\n" for n in scripts]
    # Emscripten's loader: a file beside the served page, inline in the one
    # file (after the page's scripts, which set up what it looks for). Its
    # hash is in both pages' policy, which are the same.
    loader = f"\n{raw_text((site / 'zornex.js').read_text(encoding='utf-8'), 'zornex.js')}//# sourceURL=zornex.js\n"
    hashed = (inline + [loader], [style])
    code = "".join(f"<script>{text}</script>\n" for text in inline)

    if served:
        # Nothing to fetch before the program can start but the program, its
        # picture and its face: the loader runs as the head is read and the
        # page's script once parsed, neither waits for the network.
        html = html[:first] + code + html[first:]
        out.write_text(with_policy(html, *hashed), encoding="utf-8")
        return
    code += f"<script>{loader}</script>\n"

    # The files, the largest and first needed first.
    files = ["zornex.wasm"] + sorted(str(p.relative_to(site)) for p in (site / "assets").iterdir())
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
    # The scripts after the blocks they read.
    html = html.replace("</body>", "".join(blocks) + code + "</body>", 1)

    names = ", ".join(f'"{ident}"' for ident, _ in licences)
    notice = ("<!--\nZornex as one page: the program, its styles, pictures and fonts are all inside this file.\n"
              "The fonts are converted and cut versions of the fonts-wine faces, free software under the\n"
              "GNU Lesser General Public License 2.1 or later. Their notice, copyright and licence texts, and\n"
              f"the program's own licence, are in this file's source: the plain-text blocks {names} near its end.\n"
              "-->\n")
    html = html.replace("<!DOCTYPE html>\n", "<!DOCTYPE html>\n" + notice, 1)
    out.write_text(with_policy(html, *hashed), encoding="utf-8")


if __name__ == "__main__":
    main()
