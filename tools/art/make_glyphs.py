#!/usr/bin/python3
"""Extracts glyph outlines of the bundled font into glyphs.json for the art generator.

The art generator itself runs on the standard library only, so the one step that needs fontTools
(Debian: python3-fonttools) lives here and its output is kept in the repository. Run it again only
when a sprite needs a character that glyphs.json lacks:

    /usr/bin/python3 tools/art/make_glyphs.py
"""
import json
import pathlib

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.ttLib import TTFont

HERE = pathlib.Path(__file__).resolve().parent
FONTS = HERE.parent.parent / "assets" / "Fonts"

CHARACTERS = (
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    " !?.,:;'-+%$&/()~×"
    "ÁÂÃÀÇÉÊÍÓÔÕÚáâãàçéêíóôõú"
)


def Extract(fontFile):
    font = TTFont(fontFile)
    glyphSet = font.getGlyphSet()
    cmap = font.getBestCmap()
    hmtx = font["hmtx"]
    glyphs = {}
    for ch in CHARACTERS:
        name = cmap.get(ord(ch))
        if name is None:
            raise SystemExit(f"{fontFile.name} has no glyph for {ch!r}")
        pen = SVGPathPen(glyphSet)
        glyphSet[name].draw(pen)
        glyphs[ch] = {"advance": hmtx[name][0], "d": pen.getCommands()}
    return {"unitsPerEm": font["head"].unitsPerEm, "ascender": font["hhea"].ascent, "glyphs": glyphs}


def main():
    data = {"Bold": Extract(FONTS / "NotoSans-Bold.ttf"), "Regular": Extract(FONTS / "NotoSans-Regular.ttf")}
    out = HERE / "glyphs.json"
    out.write_text(json.dumps(data, ensure_ascii=False, separators=(",", ":")), encoding="utf-8")
    print(f"wrote {out} ({len(CHARACTERS)} characters per weight)")


if __name__ == "__main__":
    main()
