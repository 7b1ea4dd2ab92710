#!/usr/bin/python3
"""Writes gzip and brotli copies beside the page's files that shrink (the
page, the program, the scripts, the vector art), for servers that serve a
precompressed copy of a file where the browser takes it (nginx's gzip_static
and brotli_static, Apache's MultiViews, Caddy's precompressed). Pictures and
faces are compressed already.

    precompress.py SITE
"""
import gzip
import sys
from pathlib import Path

import brotli

SHRINK = {".html", ".js", ".wasm", ".css", ".svg", ".webmanifest", ".json"}


def main():
    site = Path(sys.argv[1])
    for path in sorted(site.rglob("*")):
        if not path.is_file() or path.suffix not in SHRINK:
            continue
        data = path.read_bytes()
        # Fixed: the same bytes on every build.
        Path(f"{path}.gz").write_bytes(gzip.compress(data, compresslevel=9, mtime=0))
        Path(f"{path}.br").write_bytes(brotli.compress(data, quality=11))


if __name__ == "__main__":
    main()
