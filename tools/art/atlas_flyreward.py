"""SpriteAtlas/FlyRewardAtlas: the icons that fly into the menu bar, "FlyReward_" + the target name."""
import icons
from svg import Svg

SIZE = 120


def sprites():
    for name, draw in icons.ICONS.items():
        s = Svg(SIZE, SIZE)
        with s.centred(SIZE / 2, SIZE / 2, SIZE * 0.96):
            draw(s)
        yield f"SpriteAtlas/FlyRewardAtlas/FlyReward_{name}", s
