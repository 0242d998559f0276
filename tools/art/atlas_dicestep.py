"""SpriteAtlas/DiceStepAtlas: the board's honeycomb platforms ("Step_<Type>0", "Step_Empty",
"Step_Invalid") and the reward icons that float above them ("Step_<Type>1")."""
import icons
from palette import BLUE, GREEN, GREY, HONEY, ORANGE, OUTLINE, PURPLE, WHITE
from shapes import ground_shadow, hex_points, lit
from svg import Svg, icon_sprite

PLATFORM_W, PLATFORM_H = 170, 130
ICON = 110

# Step type -> (platform colours, icon drawing)
STEPS = {
    "Cash": (GREEN, icons.cash),
    "Gold": (HONEY, icons.gold),
    "Slots": (PURPLE, icons.slot_machine),
    "Scratch": (BLUE, icons.scratch_ticket),
    "Amazon": (ORANGE, icons.gift_card),
}
EMPTY = ("#fff3c4", "#ffe08a", "#d8a640")


def platform(s, colours, mark=None):
    """A honeycomb cell seen from slightly above: a darker side under a lit top face."""
    cx, cy, rx, ry = PLATFORM_W / 2, 52, 78, 44
    ground_shadow(s, cx, 112, 74, 12)
    s.polygon([(x, y + 18) for x, y in hex_points(cx, cy, rx, ry)], fill=colours[2], stroke=OUTLINE, stroke_width=5,
              stroke_linejoin="round")
    s.polygon(hex_points(cx, cy, rx, ry), fill=lit(s, colours), stroke=OUTLINE, stroke_width=5, stroke_linejoin="round")
    s.polygon(hex_points(cx, cy, rx * 0.78, ry * 0.72), fill="none", stroke=WHITE, stroke_width=4, stroke_opacity=0.45,
              stroke_linejoin="round")
    s.ellipse(cx - 22, cy - 22, 26, 7, fill=WHITE, fill_opacity=0.35)
    if mark:
        mark(s, cx, cy)


def _cross(s, cx, cy):
    """A passed step: a faint tick on the grey cell."""
    s.polyline([(cx - 18, cy), (cx - 5, cy + 11), (cx + 20, cy - 12)], stroke=GREY[2], stroke_width=8,
               stroke_linecap="round", stroke_linejoin="round")


def sprites():
    for name, (colours, draw) in STEPS.items():
        s = Svg(PLATFORM_W, PLATFORM_H)
        platform(s, colours)
        yield f"SpriteAtlas/DiceStepAtlas/Step_{name}0", s
        yield f"SpriteAtlas/DiceStepAtlas/Step_{name}1", icon_sprite(ICON, draw)
    s = Svg(PLATFORM_W, PLATFORM_H)
    platform(s, EMPTY)
    yield "SpriteAtlas/DiceStepAtlas/Step_Empty", s
    s = Svg(PLATFORM_W, PLATFORM_H)
    platform(s, GREY, _cross)
    yield "SpriteAtlas/DiceStepAtlas/Step_Invalid", s
