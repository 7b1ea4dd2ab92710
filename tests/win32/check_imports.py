#!/usr/bin/python3
# Checks a Windows executable of ours from outside: its machine, that it is a
# GUI program, the Windows version it says it needs, and what it imports.
#   check_imports.py EXE --machine i386|amd64 [--console] [--os 5.1] [--exports LIST]
# Every import must come from a system DLL of every Windows (no runtime DLL
# to ship), by name, and with --exports be a function LIST gives for its DLL
# (tests/win32/xp-sp3-exports.txt: what Windows XP SP3 has).
import argparse
import sys

import pefile

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "ole32.dll", "oleaut32.dll",
               "msvcrt.dll", "advapi32.dll", "version.dll"}
MACHINES = {"i386": 0x14C, "amd64": 0x8664}


def read_exports(path):
    table, dll = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("[") and line.endswith("]"):
                dll = line[1:-1].lower()
                table[dll] = set()
            else:
                table[dll].add(line)
    return table


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("--machine", choices=MACHINES, required=True)
    ap.add_argument("--console", action="store_true", help="a console program (the tests), not a GUI one")
    ap.add_argument("--os", help="the Windows version it must say it runs on, as 5.1")
    ap.add_argument("--exports")
    ap.add_argument("--dlls", default=",".join(sorted(SYSTEM_DLLS)))
    a = ap.parse_args()

    pe = pefile.PE(a.exe, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"]])
    oh = pe.OPTIONAL_HEADER
    faults = []
    if pe.FILE_HEADER.Machine != MACHINES[a.machine]:
        faults.append(f"machine 0x{pe.FILE_HEADER.Machine:x}, not {a.machine}")
    kind = "console" if a.console else "GUI"
    want = pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_" + ("CUI" if a.console else "GUI")]
    if oh.Subsystem != want:
        faults.append(f"subsystem {oh.Subsystem}, not {kind}")
    os_got = (oh.MajorOperatingSystemVersion, oh.MinorOperatingSystemVersion)
    if a.os:
        want_os = tuple(int(x) for x in a.os.split("."))
        for what, got in (("OS", os_got), ("subsystem", (oh.MajorSubsystemVersion, oh.MinorSubsystemVersion))):
            if got != want_os:
                faults.append(f"{what} version {got[0]}.{got[1]:02d}, not {want_os[0]}.{want_os[1]:02d}")

    allowed = set(a.dlls.lower().split(","))
    exports = read_exports(a.exports) if a.exports else None
    count = 0
    for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        dll = entry.dll.decode().lower()
        if dll not in allowed:
            faults.append(f"imports {dll}, which is not a DLL of every Windows")
            continue
        for imp in entry.imports:
            count += 1
            if imp.name is None:
                faults.append(f"{dll}: import by ordinal {imp.ordinal}")
                continue
            name = imp.name.decode()
            if exports is not None and name not in exports.get(dll, ()):
                faults.append(f"{dll}!{name} is not in {a.exports}")
    dlls = sorted(e.dll.decode() for e in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []))
    print(f"{a.exe}: {a.machine}, {kind}, Windows {os_got[0]}.{os_got[1]:02d}; {count} imports from {' '.join(dlls)}")
    for f in faults:
        print(f"  {f}", file=sys.stderr)
    return 1 if faults else 0


sys.exit(main())
