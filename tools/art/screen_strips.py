"""The scrolling strips: the multiplier marquee of the dice-step reward pop-up and the reel of the
dice slots pop-up, with the frames drawn over them.

Both are drawn for texture coordinates u = 0 at the strip's left edge and v = 0 at its bottom edge
(y up, as on the canvas), sampled as local * uvScale + uvOffset with wrapping. The code's offsets are
the left edge (marquee) or bottom edge (reel) of a window one cell wide, so every picture is
centred half a cell past its offset, and a picture that crosses the seam is drawn at both ends.
"""
import icons
import lettering
from palette import CREAM, GREEN, HONEY, ORANGE, OUTLINE, PURPLE, RED, WHITE
from shapes import glossy_rect, lit
from svg import Svg

# Marquee: multiplier -> texture offset (x) at which it shows under the frame.
MULTIPLIERS = {"2": 0.082, "3": 0.28, "5": 0.48, "1": 0.685, "1.5": 0.885}
MARQUEE_CELL = 0.2                       # uvScale.x that shows one multiplier
MARQUEE_W, MARQUEE_H = 1000, 170

# Reel: symbol key -> texture offset (y), in the order the code keeps them.
REEL = {"Cash250": 0.045, "Gold500": 0.145, "Cash100": 0.252, "Gold1000": 0.347, "Cash500": 0.445,
        "Gold10000": 0.54, "Cash1000": 0.645, "Gold5000": 0.74, "Cash50": 0.84, "7": 0.94}
REEL_CELL = 0.1                          # uvScale.y that shows one symbol
REEL_W, REEL_H = 220, 2000


def cash_text(hundredths):
    """The amount as the game shows cash: hundredths with two decimals."""
    return f"{hundredths // 100}.{hundredths % 100:02d}"


def _multiplier_tile(s, cx, label):
    colours = {"1": GREEN, "1.5": ORANGE, "2": HONEY, "3": PURPLE, "5": RED}[label]
    glossy_rect(s, cx - 88, 14, 176, 134, 30, colours, ow=6, depth=8)
    text = "×" + label
    lettering.word(s, text, cx, 80, lettering.fit_size(text, 92, 150), WHITE, outline=OUTLINE, outline_width=12)


def marquee():
    s = Svg(MARQUEE_W, MARQUEE_H)
    s.rect(0, 0, MARQUEE_W, MARQUEE_H, fill=s.linear([(0, "#6a3410"), (1, "#4a2208")]))
    for label, offset in MULTIPLIERS.items():
        centre = (offset + MARQUEE_CELL / 2) % 1.0 * MARQUEE_W
        for cx in {centre, centre - MARQUEE_W, centre + MARQUEE_W}:
            if -100 < cx < MARQUEE_W + 100:
                _multiplier_tile(s, cx, label)
    return s


def select_frame():
    """The flashing frame over the marquee's current multiplier, sized to one marquee cell."""
    w, h = 220, 190
    s = Svg(w, h)
    s.rect(8, 8, w - 16, h - 16, 34, fill="none", stroke=OUTLINE, stroke_width=16)
    s.rect(8, 8, w - 16, h - 16, 34, fill="none", stroke=HONEY[0], stroke_width=9)
    for x in (8, w - 8):
        for y in (8, h - 8):
            s.circle(x, y, 9, fill=WHITE, stroke=OUTLINE, stroke_width=3)
    return s


def _reel_symbol(s, cy, key):
    cx = REEL_W / 2
    s.rect(10, cy - 88, REEL_W - 20, 176, 26, fill=CREAM, stroke="#e8cf9a", stroke_width=4)
    if key == "7":
        with s.centred(cx, cy, 170):
            icons.seven(s)
        return
    kind, amount = key[:4], int(key[4:])
    with s.centred(cx, cy - 28, 104):
        (icons.gold if kind == "Gold" else icons.cash)(s)
    text = f"{amount}" if kind == "Gold" else cash_text(amount)
    colour = HONEY[2] if kind == "Gold" else GREEN[2]
    lettering.word(s, text, cx, cy + 52, lettering.fit_size(text, 50, REEL_W - 40), colour, outline=WHITE,
                   outline_width=6)


def reel():
    s = Svg(REEL_W, REEL_H)
    s.rect(0, 0, REEL_W, REEL_H, fill=WHITE)
    for key, offset in REEL.items():
        v = offset + REEL_CELL / 2
        centre = (1.0 - v) * REEL_H
        for cy in {centre, centre + REEL_H, centre - REEL_H}:
            if -120 < cy < REEL_H + 120:
                _reel_symbol(s, cy, key)
    return s


def slot_machine_frame():
    """The dice slots cabinet; the three reels show through its windows (each 220 x 200)."""
    w, h = 940, 720
    s = Svg(w, h)
    glossy_rect(s, 10, 60, w - 20, h - 90, 60, RED, ow=8, depth=16)
    glossy_rect(s, 150, 12, w - 300, 110, 50, HONEY, ow=8, depth=10)
    for i in range(3):
        x = 110 + i * 250
        s.rect(x - 14, 186, 248, 228, 26, fill=OUTLINE)
        s.rect(x - 6, 194, 232, 212, 20, fill="none", stroke=HONEY[1], stroke_width=8)
    for i in range(9):
        s.circle(80 + i * 97.5, 470, 13, fill=lit(s, HONEY), stroke=OUTLINE, stroke_width=4)
    s.rect(60, 520, w - 120, 120, 30, fill="#7a1410", fill_opacity=0.5)
    return s


def reel_glass():
    """A shine laid over each reel window."""
    w, h = 220, 200
    s = Svg(w, h)
    s.rect(0, 0, w, h, 18, fill=s.linear([(0, "#000000", 0.35), (0.22, "#000000", 0.0), (0.78, "#000000", 0.0),
                                          (1, "#000000", 0.35)]))
    s.rect(14, 12, w - 28, 30, 15, fill=WHITE, fill_opacity=0.35)
    return s


def sprites():
    yield "Sprites/DiceReward/Multiples", marquee()
    yield "Sprites/DiceReward/Select_Frame", select_frame()
    yield "Sprites/DiceSlots/Reel_Strip", reel()
    yield "Sprites/DiceSlots/Machine", slot_machine_frame()
    yield "Sprites/DiceSlots/Reel_Glass", reel_glass()
