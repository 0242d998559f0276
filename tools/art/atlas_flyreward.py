"""SpriteAtlas/FlyRewardAtlas: the icons that fly into the menu bar, "FlyReward_" + the target name."""
import icons
from svg import icon_sprite

SIZE = 120


def sprites():
    for name, draw in icons.ICONS.items():
        yield f"SpriteAtlas/FlyRewardAtlas/FlyReward_{name}", icon_sprite(SIZE, draw, 0.96)
