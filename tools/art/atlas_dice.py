"""SpriteAtlas/DiceAtlas: the die faces, "Dice" + i showing the value i + 1."""
import icons
from svg import icon_sprite

SIZE = 180


def sprites():
    for i in range(6):
        yield f"SpriteAtlas/DiceAtlas/Dice{i}", icon_sprite(SIZE, lambda s, face=i + 1: icons.die(s, face))
