"""SpriteAtlas/MenuAtlas: the special-token icons of the menu's currency bar."""
import icons
from svg import icon_sprite

SIZE = 96
TOKENS = {"Amazon": icons.gift_card, "777": icons.sss, "Diamond": icons.diamond}


def sprites():
    for name, draw in TOKENS.items():
        yield f"SpriteAtlas/MenuAtlas/SpecialToken_{name}", icon_sprite(SIZE, draw)
