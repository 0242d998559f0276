"""SpriteAtlas/ScratchAtlas: the scratch card's symbols ("Sprite_Scratch_T" + n on a golden target
tile, "Sprite_Scratch_N" + n on a plain tile, n = 0 to 9) and its three prize pictures."""
import icons
from palette import CREAM, HONEY
from shapes import glossy_rect
from svg import Svg

SIZE = 150
SYMBOLS = [icons.cherry, icons.orange, icons.watermelon, icons.diamond, icons.gold, icons.star_icon, icons.heart,
           icons.clover, icons.crown, icons.gift]
PRIZES = {"777": icons.sss, "Gold": icons.gold, "Cash": icons.cash}
PLAIN = ("#ffffff", CREAM, "#dccaa0")


def tile(draw, colours):
    s = Svg(SIZE, SIZE)
    glossy_rect(s, 6, 6, SIZE - 12, SIZE - 18, 24, colours, ow=5, depth=6, gloss=False)
    with s.centred(SIZE / 2, SIZE / 2 - 4, SIZE * 0.72):
        draw(s)
    return s


def sprites():
    for n, draw in enumerate(SYMBOLS):
        yield f"SpriteAtlas/ScratchAtlas/Sprite_Scratch_T{n}", tile(draw, HONEY)
        yield f"SpriteAtlas/ScratchAtlas/Sprite_Scratch_N{n}", tile(draw, PLAIN)
    for name, draw in PRIZES.items():
        s = Svg(SIZE, SIZE)
        with s.centred(SIZE / 2, SIZE / 2, SIZE):
            draw(s)
        yield f"SpriteAtlas/ScratchAtlas/Sprite_Scratch_{name}", s
