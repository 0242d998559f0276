"""Words drawn as glyph outlines of the bundled Noto Sans (from glyphs.json), so captions painted into
sprites need no font at run time and no <text> element."""
import json
import pathlib

from svg import num

_DATA = json.loads((pathlib.Path(__file__).resolve().parent / "glyphs.json").read_text(encoding="utf-8"))
CAP_HEIGHT = 0.714  # of the em, Noto Sans


def _font(weight):
    return _DATA[weight]


def measure(text, size, weight="Bold", spacing=0.0):
    """Width of `text` at font size `size` (design units), with `spacing` extra em between letters."""
    font = _font(weight)
    scale = size / font["unitsPerEm"]
    advances = [font["glyphs"][ch]["advance"] * scale for ch in text]
    return sum(advances) + spacing * size * max(0, len(text) - 1)


def fit_size(text, size, max_width, weight="Bold", spacing=0.0):
    """The largest size not above `size` at which `text` fits `max_width`."""
    width = measure(text, size, weight, spacing)
    return size if width <= max_width else size * max_width / width


def word(s, text, cx, cy, size, fill, outline=None, outline_width=0.0, weight="Bold", spacing=0.0,
         shadow=None, shadow_offset=0.0, anchor="middle"):
    """Draws `text` with its capitals centred vertically on cy; `anchor` places cx (start/middle/end).

    The outline is a wide stroke drawn under the fill, so letters keep their full weight; a shadow
    is the outlined word again, offset downwards in a darker colour.
    """
    font = _font(weight)
    scale = size / font["unitsPerEm"]
    width = measure(text, size, weight, spacing)
    x0 = {"start": cx, "middle": cx - width / 2, "end": cx - width}[anchor]
    baseline = cy + CAP_HEIGHT * size / 2
    stroke = outline_width / scale if outline_width else 0

    def layer(dy, colour, with_stroke):
        with s.group():
            pen = x0
            for ch in text:
                glyph = font["glyphs"][ch]
                if glyph["d"]:
                    t = f"translate({num(float(pen))} {num(float(baseline + dy))}) scale({num(scale)} {num(-scale)})"
                    if with_stroke:
                        s.path(glyph["d"], fill=colour, stroke=colour, stroke_width=stroke,
                               stroke_linejoin="round", transform=t)
                    else:
                        s.path(glyph["d"], fill=colour, transform=t)
                pen += glyph["advance"] * scale + spacing * size

    if shadow:
        layer(shadow_offset, shadow, bool(outline))
    if outline:
        layer(0.0, outline, True)
    layer(0.0, fill, False)
    return width
