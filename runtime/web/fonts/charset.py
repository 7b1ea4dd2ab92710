#!/usr/bin/python3
"""The characters the page can show, for cutting its fonts down to them:
printable ASCII (numbers, typed digits and Latin text), every character of a
string literal in the program's sources (screens, app and the forms layer),
and every character of the page's own files (its texts and messages).

    charset.py ROOT    prints them on one line, sorted
"""
import re
import sys
from pathlib import Path

# A C++ string literal; the sources use plain "..." with simple escapes.
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'", "0": ""}


def literals(text):
    # Comments go first: a quoted word in a comment is no text of the program.
    for m in LITERAL.finditer(COMMENT.sub("", text)):
        yield re.sub(r"\\(.)", lambda e: ESCAPES.get(e.group(1), e.group(1)), m.group(1))


def charset(root):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in ("screens", "app", "runtime"):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                for s in literals(path.read_text(encoding="utf-8")):
                    chars.update(s)
    for path in sorted((root / "runtime/web").rglob("*")):
        if path.suffix in (".js", ".html"):
            chars.update(path.read_text(encoding="utf-8"))
    # Line breaks and other controls are no glyphs.
    return sorted(c for c in chars if ord(c) >= 0x20 and c != "\x7f")


if __name__ == "__main__":
    sys.stdout.write("".join(charset(Path(sys.argv[1]))) + "\n")
