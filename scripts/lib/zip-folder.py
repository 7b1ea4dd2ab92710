#!/usr/bin/python3
"""Packs a folder into a zip archive that is the same bytes every time:

    zip-folder.py FOLDER TOP ARCHIVE

every file of FOLDER under the folder TOP/ inside the archive, in the order
of their names, each dated SOURCE_DATE_EPOCH (or 1980-01-01, the first date
a zip can hold), readable by all and written by its owner, deflated at one
level. Folders get entries of their own, so that unpacking makes them with
the same mode."""
import os
import sys
import time
import zipfile
from pathlib import Path


def main():
    folder, top, archive = Path(sys.argv[1]), sys.argv[2].strip("/"), Path(sys.argv[3])
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    # A zip holds local dates from 1980 on, to the even second.
    date = time.gmtime(max(epoch, 315532800))[:6]
    def entry(path):
        name = "/".join([top] + list(path.relative_to(folder).parts))
        return name + "/" if path.is_dir() else name

    # In the order of the entries' own names ("a.css" before "a/"), not of
    # the paths' parts.
    paths = [folder] + [p for p in folder.rglob("*") if p.is_file() or p.is_dir()]
    with zipfile.ZipFile(archive, "w") as z:
        for name, path in sorted((entry(p), p) for p in paths):
            info = zipfile.ZipInfo(name, date_time=date)
            info.create_system = 3  # Unix, whatever system packs it: the modes below hold
            if path.is_dir():
                info.external_attr = (0o40755 << 16) | 0x10  # a folder, to DOS too
                z.writestr(info, b"")
            else:
                info.external_attr = 0o100644 << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                z.writestr(info, path.read_bytes(), compresslevel=9)


if __name__ == "__main__":
    main()
