#!/usr/bin/env python3
"""Writes the browser build's fonts: the default font files cut down to the characters the game
can show, so the package carries no unused glyphs (the CJK face alone is 5 MB whole).

    subset-fonts.py OUT_DIR --text-from FILE... [--pyftsubset PATH]

The Latin face keeps the printable Latin range (any number, name or message the game formats);
both faces keep every character that appears in the text files given (content JSON, the game's
sources). A face that lacks a character simply does not get it; the interface falls back from
one face to the next as on the desktop, and the CJK face is only reached for what the Latin face
lacks. Hinting is dropped: the interface rasterises without it.
"""
import argparse
import os
import subprocess
import sys
import tempfile

FACES = [
    # (output name, source file, font number inside a collection, ranges it always keeps)
    ("DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, "LATIN"),
    # CJK punctuation: what CJK text needs around its characters, and a face that keeps at least
    # some characters has a character map (a face without one does not load).
    ("wqy-microhei.ttf", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0, "U+3000-303F"),
]

# Printable ASCII and Latin-1, Latin Extended-A, dashes, quotes, ellipsis, per mille, euro, trade
# mark, arrows, multiplication and minus signs.
LATIN = "U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+2212"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out_dir")
    parser.add_argument("--text-from", nargs="*", default=[])
    parser.add_argument("--pyftsubset", default="pyftsubset")
    args = parser.parse_args()

    chars = set()
    for path in args.text_from:
        try:
            with open(path, encoding="utf-8") as f:
                chars.update(c for c in f.read() if ord(c) >= 0x80)
        except (OSError, UnicodeDecodeError) as e:
            print(f"subset-fonts: skipping {path}: {e}", file=sys.stderr)

    os.makedirs(args.out_dir, exist_ok=True)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as text:
        text.write("".join(sorted(chars)))
    try:
        for name, source, number, ranges in FACES:
            out = os.path.join(args.out_dir, name)
            command = [args.pyftsubset, source, f"--font-number={number}",
                       f"--unicodes={LATIN if ranges == 'LATIN' else ranges}", f"--text-file={text.name}", "--no-hinting", "--notdef-outline",
                       "--layout-features=kern,liga", f"--output-file={out}"]
            result = subprocess.run(command, capture_output=True, text=True)
            if result.returncode != 0:
                print(f"subset-fonts: {' '.join(command)} failed:\n{result.stderr}", file=sys.stderr)
                return 1
    finally:
        os.unlink(text.name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
