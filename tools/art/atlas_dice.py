"""SpriteAtlas/DiceAtlas: the die faces, "Dice" + i showing the value i + 1."""
import icons
from svg import Svg

SIZE = 180


def sprites():
    for i in range(6):
        s = Svg(SIZE, SIZE)
        with s.centred(SIZE / 2, SIZE / 2, SIZE):
            icons.die(s, i + 1)
        yield f"SpriteAtlas/DiceAtlas/Dice{i}", s
