"""SpriteAtlas/MenuAtlas: the special-token icons of the menu's currency bar."""
import icons
from svg import Svg

SIZE = 96
TOKENS = {"Amazon": icons.gift_card, "777": icons.sss, "Diamond": icons.diamond}


def sprites():
    for name, draw in TOKENS.items():
        s = Svg(SIZE, SIZE)
        with s.centred(SIZE / 2, SIZE / 2, SIZE):
            draw(s)
        yield f"SpriteAtlas/MenuAtlas/SpecialToken_{name}", s
