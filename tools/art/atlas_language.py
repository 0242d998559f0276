"""SpriteAtlas/Pack_EN and Pack_PT: the sprites that carry words, one set per language with the same
names. The guide hints are bubbles pointing up at the currency bar (cash on its left, the special
token on its right); "Sign_GET" is the stamp over a signed day."""
import lettering
from palette import BLUE, GREEN, ORANGE, OUTLINE, RED, WHITE
from shapes import bubble_path
from svg import Svg

HINT_W, HINT_H = 900, 260
# The bar's side displays (cash, the special token) sit this far either side of the hint's centre,
# where the tail must point.
TIP_REACH = 340
STAMP = 170

# sprite -> (colours, tail side, {language: lines})
HINTS = {
    "Guide_Blue1": (BLUE, "left", {"EN": ("Your cash is here!", "Tap to cash out"),
                                   "PT": ("Seu dinheiro está aqui!", "Toque para sacar")}),
    "Guide_Blue2": (BLUE, "right", {"EN": ("Collect 777 tokens", "and exchange them!"),
                                    "PT": ("Junte fichas 777", "e troque por prêmios!")}),
    "Guide_Green": (GREEN, "right", {"EN": ("Collect diamonds", "and exchange them!"),
                                     "PT": ("Junte diamantes", "e troque por prêmios!")}),
    "Guide_Orange": (ORANGE, "right", {"EN": ("Gift cards go here!", "Tap to exchange"),
                                       "PT": ("Seus cartões-presente!", "Toque para trocar")}),
}
STAMP_WORD = {"EN": "CLAIMED", "PT": "RECEBIDO"}


def hint(colours, side, lines):
    s = Svg(HINT_W, HINT_H)
    x, y, w, h = 14, 64, HINT_W - 28, HINT_H - 84
    tip = HINT_W / 2 - TIP_REACH if side == "left" else HINT_W / 2 + TIP_REACH
    d = bubble_path(x, y, w, h, 40, tip, 52)
    s.path(d, fill=colours[2], stroke=OUTLINE, stroke_width=6, stroke_linejoin="round", transform="translate(0 8)")
    s.path(d, fill=s.linear([(0, colours[0]), (0.5, colours[1])]), stroke=OUTLINE, stroke_width=6,
           stroke_linejoin="round")
    s.rect(x + 30, y + 10, w - 60, 40, 20, fill=WHITE, fill_opacity=0.25)
    for i, text in enumerate(lines):
        size = lettering.fit_size(text, 58 if i == 0 else 46, w - 70)
        lettering.word(s, text, HINT_W / 2, y + 58 + i * 66, size, WHITE, outline=OUTLINE, outline_width=8)
    return s


def stamp(text):
    s = Svg(STAMP, STAMP)
    c = STAMP / 2
    with s.group(transform=f"rotate(-18 {c} {c})"):
        s.circle(c, c, 74, fill="none", stroke=RED[1], stroke_width=8)
        s.circle(c, c, 62, fill=WHITE, fill_opacity=0.55, stroke=RED[1], stroke_width=3)
        s.rect(c - 80, c - 24, 160, 48, 8, fill=RED[1], stroke=RED[2], stroke_width=4)
        size = lettering.fit_size(text, 36, 140)
        lettering.word(s, text, c, c, size, WHITE)
        for dx in (-34, 0, 34):
            s.polygon([(c + dx, c - 50), (c + dx + 5, c - 38), (c + dx - 5, c - 38)], fill=RED[1])
            s.polygon([(c + dx, c + 50), (c + dx + 5, c + 38), (c + dx - 5, c + 38)], fill=RED[1])
    return s


def sprites():
    for language in ("EN", "PT"):
        for name, (colours, side, texts) in HINTS.items():
            yield f"SpriteAtlas/Pack_{language}/{name}", hint(colours, side, texts[language])
        yield f"SpriteAtlas/Pack_{language}/Sign_GET", stamp(STAMP_WORD[language])
