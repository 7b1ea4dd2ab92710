#!/usr/bin/python3
"""Checks what scripts/release wrote into a folder:

    check_release.py OUT

SHA256SUMS names every download and each one's sum; the Windows programs'
PE time stamps are SOURCE_DATE_EPOCH (the commit's) and their checksums
right; the page's zip holds one folder, its entries in the order of their
names, each dated the commit's (to the zip's two seconds), folders 755 and
files 644, and the same one-file page as the download beside it."""
import hashlib
import os
import sys
import time
import zipfile
from pathlib import Path

import pefile


def main():
    out = Path(sys.argv[1])
    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    faults = []
    sums = {}
    for line in (out / "SHA256SUMS").read_text().splitlines():
        digest, name = line.split("  ", 1)
        sums[name] = digest
    present = sorted(p.name for p in out.iterdir() if p.name != "SHA256SUMS")
    if sorted(sums) != present:
        faults.append(f"SHA256SUMS names {sorted(sums)}, the folder holds {present}")
    for name, digest in sums.items():
        if (out / name).exists() and hashlib.sha256((out / name).read_bytes()).hexdigest() != digest:
            faults.append(f"{name}: not the sum SHA256SUMS gives")
    kinds = {"deb": [n for n in present if n.endswith(".deb")], "exe": [n for n in present if n.endswith(".exe")],
             "zip": [n for n in present if n.endswith("-web.zip")], "html": [n for n in present if n.endswith(".html")]}
    for kind, want in (("deb", 1), ("exe", 2), ("zip", 1), ("html", 1)):
        if len(kinds[kind]) != want:
            faults.append(f"{len(kinds[kind])} .{kind} downloads, not {want}")

    for name in kinds["exe"]:
        pe = pefile.PE(str(out / name), fast_load=True)
        if pe.FILE_HEADER.TimeDateStamp != epoch:
            faults.append(f"{name}: PE time stamp {pe.FILE_HEADER.TimeDateStamp}, not the commit's {epoch}")
        if pe.OPTIONAL_HEADER.CheckSum != pe.generate_checksum():
            faults.append(f"{name}: PE checksum {pe.OPTIONAL_HEADER.CheckSum:#x}, not {pe.generate_checksum():#x}")

    date = time.gmtime(epoch)[:6]
    date = date[:5] + (date[5] // 2 * 2,)  # a zip keeps even seconds
    for name in kinds["zip"]:
        with zipfile.ZipFile(out / name) as z:
            infos = z.infolist()
            names = [i.filename for i in infos]
            if names != sorted(names):
                faults.append(f"{name}: entries not in the order of their names")
            tops = {n.split("/", 1)[0] for n in names}
            if tops != {name[:-len(".zip")]}:
                faults.append(f"{name}: holds {sorted(tops)}, not the one folder {name[:-len('.zip')]}")
            for i in infos:
                mode = i.external_attr >> 16
                if i.date_time != date:
                    faults.append(f"{name}: {i.filename} dated {i.date_time}, not {date}")
                if mode not in (0o40755, 0o100644) or (mode == 0o40755) != i.filename.endswith("/"):
                    faults.append(f"{name}: {i.filename} has mode {mode:o}")
            inside = [n for n in names if n.endswith("/zornex.html")]
            if not inside or z.read(inside[0]) != (out / kinds["html"][0]).read_bytes():
                faults.append(f"{name}: its zornex.html is not the one-file download")
            if not any(n.endswith("/index.html") for n in names) or not any(n.endswith("/zornex.wasm") for n in names):
                faults.append(f"{name}: no served page (index.html, zornex.wasm)")
    for f in faults:
        print(f"check_release: {f}", file=sys.stderr)
    print(f"{out}: {len(sums)} downloads in SHA256SUMS" + ("" if faults else ", all as they should be"))
    return 1 if faults else 0


sys.exit(main())
