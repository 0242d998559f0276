#!/usr/bin/python3
"""Builds assets/Fonts/WenQuanYiMicroHei-Log.ttf, the on-screen log viewer's face.

The log texts are partly Chinese, which the game's Noto Sans faces do not cover. WenQuanYi Micro Hei
(Debian package fonts-wqy-microhei, Apache-2.0) covers them and Latin too, but it is 5 MB, so it is
cut down to printable ASCII, Latin-1, Latin Extended-A, the CJK punctuation block and every other
character that the sources of engine/, game/ and app/ contain (which is where the log texts live).
Run it again after adding a log text with new characters; the render tests name any that are missing.

Needs python3-fonttools and fonts-wqy-microhei (installed with apt-get when missing); run it with the
system Python, which sees the Debian package: tools/fonts/make_log_font.py
"""
import os
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCE_FONT = pathlib.Path("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
OUTPUT = ROOT / "assets" / "Fonts" / "WenQuanYiMicroHei-Log.ttf"
PACKAGES = {"fontTools": "python3-fonttools", SOURCE_FONT: "fonts-wqy-microhei"}
BASE_RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x3000, 0x303F), (0xFF01, 0xFF5E), (0x2010, 0x2027)]


def ensure_packages():
    missing = []
    try:
        import fontTools  # noqa: F401
    except ImportError:
        missing.append(PACKAGES["fontTools"])
    if not SOURCE_FONT.exists():
        missing.append(PACKAGES[SOURCE_FONT])
    if missing:
        sudo = [] if os.geteuid() == 0 else ["sudo"]
        print("make_log_font: installing " + " ".join(missing))
        subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends"] + missing, check=True)


def source_characters():
    chars = set()
    for folder in ("engine", "game", "app"):
        for path in (ROOT / folder).rglob("*"):
            if path.suffix in (".cpp", ".h"):
                chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7E)
    return chars


def main():
    ensure_packages()
    from fontTools import subset

    codepoints = {c for lo, hi in BASE_RANGES for c in range(lo, hi + 1)}
    codepoints.update(ord(c) for c in source_characters())
    options = subset.Options()
    options.font_number = 0  # Micro Hei proportional; 1 is the monospaced face
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = subset.load_font(str(SOURCE_FONT), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(codepoints))
    subsetter.subset(font)
    subset.save_font(font, str(OUTPUT), options)
    print(f"make_log_font: {OUTPUT.relative_to(ROOT)} ({OUTPUT.stat().st_size // 1024} KB, {len(codepoints)} characters)")


if __name__ == "__main__":
    sys.exit(main())
