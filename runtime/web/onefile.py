#!/usr/bin/python3
"""Writes the page's HTML from runtime/web/index.html: the first screen
(written by the build's first_screen tool: FIRST.html and its style sheet
FIRST.css) inside the desktop, the styles it needs in the head, and what
shows it before anything else comes (the program's rule for placing it,
place.wasm, as a block; desktop.js and load.js) inline after it; and a
Content-Security-Policy, the same in both pages, that allows nothing but the
page's own files and both pages' inline parts, by their hashes. Inline
scripts and styles lose their comments and indentation; each script is
named for the browser's tools by a sourceURL.

    onefile.py TEMPLATE SITE FIRST OUT --served

the served page: the rest of the styles (page-more.css) and the page's
scripts are written into SITE, slimmed the same way, and listed in the page
for the loader, which fetches them, and Emscripten's loader, after the first
screen's picture is shown;

    onefile.py TEMPLATE SITE FIRST OUT [NAME=LICENCE-FILE...]

the one self-contained file that also works opened from disk: every file the
page asks ZLoad.url() for (the program's code, the pictures, the fonts)
inside it as a block of base64 (the program's code gzipped first, the
bitmaps as PNGs of the same pixels), what the first screen needs before the
rest; the rest of its styles as a block that the loader puts in; the page's
scripts and Emscripten's loader inline at its end, each waiting to run until
the loader runs it; and the licence texts as plain-text blocks.

page.css holds the first screen's styles above the line
"/* ---- beyond the first screen ---- */", the rest below it.
"""
import base64
import gzip
import hashlib
import json
import re
import struct
import sys
import zlib
from pathlib import Path

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".jpg": "image/jpeg", ".bmp": "image/bmp", ".svg": "image/svg+xml",
         ".png": "image/png", ".woff2": "font/woff2"}
MORE = "/* ---- beyond the first screen ---- */"
# How Emscripten's loader (built with MODULARIZE=0) begins: taking the
# page's Module, or making one.
EMSCRIPTEN_MODULE = 'var Module=typeof Module!="undefined"?Module:{};'


def raw_text(text, what):
    # Inside <script> and <style> only these could end the block early.
    for bad in ("</script", "</style", "<!--"):
        if bad in text.lower():
            sys.exit(f"onefile: {what} holds {bad!r} and cannot go inline")
    return text


def slim_js(text, name):
    """Without whole-line comments and indentation (a line's code is kept as
    it is, strings and all), named by a sourceURL."""
    lines = [line.strip() for line in text.splitlines()]
    lines = [line for line in lines if line and not line.startswith("//")]
    return "\n".join(lines) + f"\n//# sourceURL={name}\n"


def slim_css(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return "\n".join(line.strip() for line in text.splitlines() if line.strip()) + "\n"




def source_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode() + "'"


def policy(scripts, styles):
    """The page's Content-Security-Policy, the same for both pages: its own
    files, the one file's data: URLs (which reach no other origin), and both
    pages' inline scripts and styles by the hash of each one's text."""
    directives = [
        ("default-src", "'none'"),
        # WebAssembly compiles, nothing is evaluated from a string.
        ("script-src", "'self'", "'wasm-unsafe-eval'", *map(source_hash, scripts)),
        # The served page's styles beyond the first screen come as a file.
        ("style-src", "'self'", *map(source_hash, styles)),
        ("img-src", "'self'", "data:"),
        ("font-src", "'self'", "data:"),
        ("connect-src", "'self'", "data:"),
        # The served page's manifest and its worker, which keeps its files.
        ("manifest-src", "'self'"),
        ("worker-src", "'self'"),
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


def png_of_bmp(bmp):
    """A 24-bit BMP's pixels as a PNG, a fifth of the size and the same
    pixels: for the one file, whose blocks carry their own type."""
    if bmp[:2] != b"BM":
        sys.exit("onefile: not a BMP")
    start = struct.unpack_from("<I", bmp, 10)[0]
    width, height, _, bits, packing = struct.unpack_from("<iiHHI", bmp, 18)
    if bits != 24 or packing != 0:
        sys.exit("onefile: only uncompressed 24-bit BMPs become PNGs")
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(abs(height)):
        r = height - 1 - y if height > 0 else y
        row = bmp[start + r * stride:start + r * stride + width * 3]
        rows.append(b"\0" + bytes(c for i in range(0, len(row), 3) for c in (row[i + 2], row[i + 1], row[i])))
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, abs(height), 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def block(site, name, gzipped=False):
    data, encoding = (site / name).read_bytes(), ""
    kind = TYPES[Path(name).suffix]
    if name.endswith(".bmp"):
        data, kind = png_of_bmp(data), "image/png"
    if gzipped:
        # A third of the size: less for the page to parse before it can start.
        data, encoding = gzip.compress(data, compresslevel=9, mtime=0), ' data-encoding="gzip"'
    text = base64.b64encode(data).decode()
    return f'<script type="text/plain" data-file="{name}" data-type="{kind}"{encoding}>{text}</script>\n'


def deferred(name, text):
    """A room of the page as a script that runs only when the loader says
    (ZLoad.define): the one file's scripts are read as the page is, and run
    once the first screen's picture is shown. Its one global, assigned to
    the global object instead of declared."""
    found = re.findall(r"^var (Z[A-Za-z]+) = ", text, flags=re.M)
    if len(found) != 1:
        sys.exit(f"onefile: {name} declares {found}, expected one global of the page's")
    body = re.sub(r"^var (Z[A-Za-z]+) = ", r"globalThis.\1 = ", text, count=1, flags=re.M)
    return f"ZLoad.define({json.dumps(name)}, function () {{\n{body}}});\n"


def main():
    template, site, first, out = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3]), Path(sys.argv[4])
    served = sys.argv[5:] == ["--served"]
    licences = [] if served else [a.split("=", 1) for a in sys.argv[5:]]
    sources = template.parent
    html = template.read_text(encoding="utf-8")

    # The first screen in the desktop, its places and fonts beside the styles
    # it needs; the rest of the styles later (the served page's as a file) or
    # with them (the one file's).
    page_css = raw_text((sources / "page.css").read_text(encoding="utf-8"), "page.css")
    if page_css.count(MORE) != 1:
        sys.exit(f"onefile: page.css holds {page_css.count(MORE)} lines {MORE!r}, expected one")
    first_css, more_css = (slim_css(part) for part in page_css.split(MORE))
    first_css += raw_text(first.with_suffix(".css").read_text(encoding="utf-8"), "the first screen's styles")
    styles = {"page": f"\n{first_css}", "more": more_css}
    screen = first.with_suffix(".html").read_text(encoding="utf-8").strip()
    html, at = take(r"<!-- the first screen -->", html, "places for the first screen")
    html = html[:at.start()] + screen + html[at.start():]
    html, at = take(r'<link rel="stylesheet" href="page.css">\n', html, "style sheets")
    html = html[:at.start()] + f"<style>{styles['page']}</style>\n" + html[at.start():]

    if not served:
        # Nothing to preload: everything is here; no manifest: a page opened
        # from disk is not installed.
        html = re.sub(r'<!--[^>]*-->\n(?=<link rel="preload")', "", html)
        html = re.sub(r'<link rel="preload"[^>]*>\n', "", html)
        html, _ = take(r'<link rel="manifest"[^>]*>\n', html, "manifests")
        icon = base64.b64encode((site / "favicon.png").read_bytes()).decode()
        html, at = take(r'<link rel="icon" href="favicon.png">\n', html, "icons")
        html = html[:at.start()] + f'<link rel="icon" href="data:image/png;base64,{icon}">\n' + html[at.start():]
        html = html.replace('<html lang="ru">', '<html lang="ru" data-page="one-file">', 1)

    # The scripts: the desktop and the loader at once, then the page's rooms
    # (every one of page/) and the page's face to the program, made of them.
    scripts = re.findall(r'<script(?: defer)? src="([^"]+)"></script>\n', html)
    rooms = sorted(f"page/{p.name}" for p in (sources / "page").glob("*.js"))
    if scripts[:2] != ["desktop.js", "load.js"] or scripts[-1:] != ["page.js"] or sorted(scripts[2:-1]) != rooms:
        sys.exit(f"onefile: index.html loads {scripts}, expected desktop.js, load.js, each of {rooms}, page.js")
    html = re.sub(r'<!--[^>]*-->\n(?=<script)', "", html)
    html = re.sub(r'<script(?: defer)? src="[^"]+"></script>\n', "", html)
    slim = {n: slim_js(raw_text((sources / n).read_text(encoding="utf-8"), n), n) for n in scripts}
    # Emscripten's loader: a file beside the served page, inline in the one
    # file, waiting like the rooms (its Module is the page's own).
    loader = raw_text((site / "zornex.js").read_text(encoding="utf-8"), "zornex.js")
    if not loader.startswith(EMSCRIPTEN_MODULE):
        sys.exit(f"onefile: zornex.js does not start with {EMSCRIPTEN_MODULE!r}")
    loader = "ZLoad.define(\"zornex.js\", function () {\nvar Module = globalThis.Module;" + loader[len(EMSCRIPTEN_MODULE):]
    loader += "\n});\n//# sourceURL=zornex.js\n"
    # Every inline script and style of both pages, which carry one policy
    # (the one file's later styles go in by the loader, as a style element).
    inline = {"served": [f"\n{slim[n]}" for n in scripts[:2]]}
    inline["one"] = inline["served"] + [f"\n{deferred(n, slim[n])}" for n in scripts[2:]] + [f"\n{loader}"]
    policy_parts = (inline["served"] + inline["one"][2:], list(styles.values()))
    code = lambda texts: "".join(f"<script>{t}</script>\n" for t in texts)
    # What the first screen needs before it shows: its picture and face (the
    # served page has preloaded them) and the rule that places it.
    now = [block(site, "place.wasm")]
    if not served:
        now += [block(site, "assets/splash.jpg"), block(site, "fonts/sans-serif-11.woff2")]
    at = html.index("</body>")
    start = "".join(now) + code(inline["served"])

    # The rest is listed for the loader, which runs it once the first
    # screen's picture is shown: files beside the served page, scripts of the
    # one file that wait for it.
    listed = {"styles": ["page-more.css"], "scripts": scripts[2:]}
    later = f'<script type="application/json" id="later">{json.dumps(listed)}</script>\n'
    if served:
        (site / "page-more.css").write_text(more_css, encoding="utf-8")
        for n in scripts[2:]:
            (site / n).parent.mkdir(parents=True, exist_ok=True)
            (site / n).write_text(slim[n], encoding="utf-8")
        html = html[:at] + later + start + html[at:]
        out.write_text(with_policy(html, *policy_parts), encoding="utf-8")
        return

    # The rest of the files, the largest first.
    files = sorted(str(p.relative_to(site)) for p in (site / "assets").iterdir())
    files += sorted(str(p.relative_to(site)) for p in (site / "fonts").glob("*.woff2"))
    files = [f for f in files if f not in ("assets/splash.jpg", "fonts/sans-serif-11.woff2")]
    blocks = [block(site, "zornex.wasm", gzipped=True)] + [block(site, name) for name in files]
    blocks.append(f'<script type="text/plain" data-file="page-more.css" data-type="text/css">{styles["more"]}</script>\n')
    for ident, path in licences:
        text = raw_text(Path(path).read_text(encoding="utf-8"), path)
        blocks.append(f'<script type="text/plain" id="{ident}">\n{text}</script>\n')
    html = html[:at] + later + start + "".join(blocks) + code(inline["one"][2:]) + html[at:]

    names = ", ".join(f'"{ident}"' for ident, _ in licences)
    notice = ("<!--\nZornex as one page: the program, its styles, pictures and fonts are all inside this file.\n"
              "The fonts are converted and cut versions of the fonts-wine faces, free software under the\n"
              "GNU Lesser General Public License 2.1 or later. Their notice, copyright and licence texts, and\n"
              f"the program's own licence, are in this file's source: the plain-text blocks {names} near its end.\n"
              "-->\n")
    html = html.replace("<!DOCTYPE html>\n", "<!DOCTYPE html>\n" + notice, 1)
    out.write_text(with_policy(html, *policy_parts), encoding="utf-8")


if __name__ == "__main__":
    main()
