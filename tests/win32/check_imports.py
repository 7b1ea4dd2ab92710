#!/usr/bin/python3
# Checks a Windows executable of ours from outside: its machine, that it is a
# GUI program, the Windows version it says it needs, and what it imports.
#   check_imports.py EXE --machine i386|amd64 [--console] [--os 5.1] [--exports LIST] [--harmless]
# Every import must come from a system DLL of every Windows (no runtime DLL
# to ship), by name, and with --exports be a function LIST gives for its DLL
# (tests/win32/xp-sp3-exports.txt: what Windows XP SP3 has). With --harmless
# (the program itself) nothing it imports, at load or delayed, may start a
# process, reach the shell, change the registry or the network; nor may the
# file name one of these anywhere (as a program that looks them up at run
# time would).
import argparse
import re
import sys

import pefile

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "ole32.dll", "oleaut32.dll",
               "msvcrt.dll", "advapi32.dll", "version.dll"}
MACHINES = {"i386": 0x14C, "amd64": 0x8664}

# What a harmless program has no business with: the shell, the network.
FORBIDDEN_DLLS = {"shell32.dll", "shlwapi.dll", "ws2_32.dll", "wsock32.dll", "mswsock.dll", "wininet.dll",
                  "winhttp.dll", "urlmon.dll", "iphlpapi.dll", "dnsapi.dll", "netapi32.dll", "mpr.dll",
                  "rasapi32.dll", "httpapi.dll", "webio.dll", "winsock.dll"}
# Functions of any DLL: starting a process (kernel32, advapi32, the C
# runtime's), and the registry's writing ones.
FORBIDDEN_FUNCTIONS = re.compile(
    r"(CreateProcess\w*|WinExec|LoadModule|ShellExecute\w*|NtCreate(User)?Process\w*|RtlCreateUserProcess\w*"
    r"|_w?system|_w?popen|_w?spawn\w*|_w?exec[lv]\w*|system"
    r"|Reg(Set|Create|Delete|Save|Restore|Replace|Load|UnLoad|CopyTree|RenameKey)\w*|SHSetValue\w*|SHDelete\w*)$")
# The same names inside the file, as text (ASCII or UTF-16).
FORBIDDEN_TEXT = re.compile(
    rb"(?i:shell32|shlwapi|ws2_32|wsock32|mswsock|wininet|winhttp|urlmon|iphlpapi|dnsapi|netapi32)"
    rb"|CreateProcess|WinExec|ShellExecute|NtCreateUserProcess|RegSetValue|RegCreateKey|RegDelete")


def forbidden_text(data):
    """The forbidden names in the file, as ASCII or as UTF-16."""
    found = {m.group(0).decode() for m in FORBIDDEN_TEXT.finditer(data)}
    narrow = data[0::2] + b"\0" + data[1::2]  # every UTF-16 character's low byte, from either start
    found |= {m.group(0).decode() for m in FORBIDDEN_TEXT.finditer(narrow)}
    return sorted(found)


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
    ap.add_argument("--harmless", action="store_true",
                    help="no process creation, shell, registry writing or network, imported or named")
    a = ap.parse_args()

    pe = pefile.PE(a.exe, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
                                           pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT"]])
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
    if a.harmless:
        for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []) + getattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT", []):
            dll = entry.dll.decode().lower()
            if dll in FORBIDDEN_DLLS:
                faults.append(f"imports {dll}")
            for imp in entry.imports:
                if imp.name and FORBIDDEN_FUNCTIONS.match(imp.name.decode()):
                    faults.append(f"imports {dll}!{imp.name.decode()}")
        with open(a.exe, "rb") as f:
            for name in forbidden_text(f.read()):
                faults.append(f"names {name} inside")
    dlls = sorted(e.dll.decode() for e in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []))
    held = "; nothing that starts a process, the shell, the registry's writing or the network" \
        if a.harmless and not faults else ""
    print(f"{a.exe}: {a.machine}, {kind}, Windows {os_got[0]}.{os_got[1]:02d}; {count} imports from {' '.join(dlls)}"
          f"{held}")
    for f in faults:
        print(f"  {f}", file=sys.stderr)
    return 1 if faults else 0


sys.exit(main())
