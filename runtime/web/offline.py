#!/usr/bin/python3
"""Writes the served page's service worker (SITE/sw.js) from its template:
the files it keeps for offline starts (every file the served page asks for)
and a cache named from a hash of their contents, so that changed files make a
new worker that replaces the old cache.

    offline.py TEMPLATE SITE
"""
import hashlib
import json
import re
import sys
from pathlib import Path

# What the served page loads: the page itself, what its loader fetches later
# (the list in the page), the program, its pictures, faces and icons. Not the
# one-file page, the licence texts or the precompressed copies (a server
# picks those for the names below).
KEPT = ["index.html", "zornex.js", "zornex.wasm", "favicon.png", "manifest.webmanifest"]
KEPT_FOLDERS = [("assets", "*"), ("fonts", "*.woff2"), ("icons", "*.png")]


def main():
    template, site = Path(sys.argv[1]), Path(sys.argv[2])
    later = re.search(r'<script type="application/json" id="later">(.*?)</script>', (site / "index.html").read_text("utf-8"))
    if not later:
        sys.exit(f"offline: {site}/index.html lists nothing for later")
    listed = json.loads(later.group(1))
    kept = KEPT + listed["styles"] + listed["scripts"]
    names = [n for n in kept if (site / n).exists()]
    missing = [n for n in kept if n not in names]
    if missing:
        sys.exit(f"offline: {site} lacks {missing}")
    for folder, pattern in KEPT_FOLDERS:
        names += sorted(str(p.relative_to(site)) for p in (site / folder).glob(pattern) if p.is_file())
    digest = hashlib.sha256()
    for n in names:
        digest.update(n.encode() + b"\0" + (site / n).read_bytes() + b"\0")
    files = ["./"] + names
    text = template.read_text(encoding="utf-8")
    for key, value in (("@CACHE@", f"zornex-{digest.hexdigest()[:16]}"), ("@FILES@", json.dumps(files))):
        if text.count(key) != 1:
            sys.exit(f"offline: {template} holds {key} {text.count(key)} times, expected once")
        text = text.replace(key, value)
    (site / "sw.js").write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
