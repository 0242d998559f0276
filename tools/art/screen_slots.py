"""Sprites/Slots: the slot machine's own art: its background, the cabinet with three reel windows,
the eight-symbol reel strip, the padlock of the lock overlay (the wheel shows it too) and the fruit
counter's icon.

The strip is drawn for texture coordinates u = 0 at the left edge and v = 0 at the bottom edge,
sampled as local * (1, 0.125) + offset with wrapping: the window shows one eighth of the strip, and
the code's offset (the window's bottom edge) centres the symbol drawn half a cell above it."""
import icons
from palette import BLUE, HONEY, OUTLINE, PURPLE, RED, SHADOW, WHITE
from shapes import glossy_rect, lit, sparkle
from scenery import background
from svg import Svg, icon_sprite

# Outcome -> vertical texture offset at which its symbol fills the window.
REEL = {"Gift": 0.04, "Cash": 0.176, "Cherry": 0.29, "Diamond": 0.423, "Orange": 0.55, "Gold": 0.68,
        "Watermalen": 0.8, "SSS": 0.915}
REEL_CELL = 0.125                     # the window's texture scale (y)
REEL_W, REEL_H = 240, 1760            # one cell is 220 high, the window's height
SYMBOLS = {"Gift": icons.gift, "Cash": icons.cash, "Cherry": icons.cherry, "Diamond": icons.diamond,
           "Orange": icons.orange, "Gold": icons.gold, "Watermalen": icons.watermelon, "SSS": icons.seven}
WINDOW_X = (-260, 0, 260)             # reel window centres relative to the cabinet's centre
WINDOW_W, WINDOW_H = 240, 220
CABINET_W, CABINET_H = 960, 860
WINDOW_Y = 330                        # window centre from the cabinet's top edge


def reel():
    s = Svg(REEL_W, REEL_H)
    s.rect(0, 0, REEL_W, REEL_H, fill="#fffaf0")
    for key, offset in REEL.items():
        centre = (1.0 - (offset + REEL_CELL / 2)) * REEL_H
        for cy in {centre, centre + REEL_H, centre - REEL_H}:
            if -120 < cy < REEL_H + 120:
                s.rect(14, cy - 92, REEL_W - 28, 184, 28, fill="#fff1d2", stroke="#f0d9a8", stroke_width=4)
                with s.centred(REEL_W / 2, cy, 168):
                    SYMBOLS[key](s)
    return s


def cabinet():
    s = Svg(CABINET_W, CABINET_H)
    glossy_rect(s, 12, 70, CABINET_W - 24, CABINET_H - 100, 70, PURPLE, ow=8, depth=18)
    glossy_rect(s, 190, 10, CABINET_W - 380, 120, 56, HONEY, ow=8, depth=10)
    with s.centred(CABINET_W / 2, 66, 96):
        icons.seven(s)
    for x in (290, 670):
        with s.centred(x, 66, 70):
            icons.cherry(s)
    s.rect(60, WINDOW_Y - 150, CABINET_W - 120, 300, 40, fill=SHADOW, fill_opacity=0.55, stroke=OUTLINE, stroke_width=6)
    for dx in WINDOW_X:
        x = CABINET_W / 2 + dx - WINDOW_W / 2
        s.rect(x - 12, WINDOW_Y - WINDOW_H / 2 - 12, WINDOW_W + 24, WINDOW_H + 24, 26, fill=OUTLINE)
        s.rect(x - 4, WINDOW_Y - WINDOW_H / 2 - 4, WINDOW_W + 8, WINDOW_H + 8, 20, fill="none", stroke=HONEY[1],
               stroke_width=8)
    # The pay line across the windows.
    for side in (36, CABINET_W - 36):
        s.polygon([(side, WINDOW_Y - 26), (side + (22 if side < 100 else -22), WINDOW_Y), (side, WINDOW_Y + 26)],
                  fill=RED[1], stroke=OUTLINE, stroke_width=4, stroke_linejoin="round")
    for i in range(11):
        s.circle(90 + i * 78, 530, 14, fill=lit(s, HONEY if i % 2 else RED), stroke=OUTLINE, stroke_width=4)
    s.rect(80, 580, CABINET_W - 160, 190, 40, fill="#3a1266", fill_opacity=0.45)
    return s


def glass():
    """A shine laid over each reel window."""
    s = Svg(WINDOW_W, WINDOW_H)
    s.rect(0, 0, WINDOW_W, WINDOW_H, 18, fill=s.linear([(0, "#000000", 0.4), (0.25, "#000000", 0.0),
                                                        (0.75, "#000000", 0.0), (1, "#000000", 0.4)]))
    s.rect(16, 12, WINDOW_W - 32, 28, 14, fill=WHITE, fill_opacity=0.35)
    return s


def padlock(s):
    """A padlock, in the 100 box."""
    s.path("M30,46 V32 A20,20 0 0 1 70,32 V46", fill="none", stroke=OUTLINE, stroke_width=14, stroke_linecap="round")
    s.path("M30,46 V32 A20,20 0 0 1 70,32 V46", fill="none", stroke="#d5dbe2", stroke_width=7, stroke_linecap="round")
    glossy_rect(s, 18, 42, 64, 48, 10, HONEY, ow=4.5, depth=4)
    s.circle(50, 62, 7, fill=OUTLINE)
    s.rect(47, 62, 6, 14, 3, fill=OUTLINE)


def lock_veil():
    """The dark veil over the reel windows while the machine is locked."""
    s = Svg(840, 300)
    s.rect(0, 0, 840, 300, 40, fill="#1a0d05", fill_opacity=0.72)
    return s


def fruits(s):
    """The three fruit tokens in a bunch."""
    with s.centred(30, 58, 60):
        icons.orange(s)
    with s.centred(70, 58, 60):
        icons.watermelon(s)
    with s.centred(50, 40, 64):
        icons.cherry(s)


def fruit_pill():
    s = Svg(300, 110)
    s.rect(4, 12, 292, 86, 43, fill=SHADOW, fill_opacity=0.55, stroke=OUTLINE, stroke_width=5)
    s.rect(24, 20, 250, 18, 9, fill=WHITE, fill_opacity=0.12)
    return s


def slots_background():
    s = background("#d7b8ff", "#f6a8d0", hill_colours=BLUE, comb_opacity=0.14)
    for x, y in ((140, 520), (940, 610), (110, 1250), (960, 1180)):
        sparkle(s, x, y, 22)
    return s


def sprites():
    yield "Sprites/Slots/Background", slots_background()
    yield "Sprites/Slots/Machine", cabinet()
    yield "Sprites/Slots/Reel_Strip", reel()
    yield "Sprites/Slots/Reel_Glass", glass()
    yield "Sprites/Slots/Lock_Veil", lock_veil()
    yield "Sprites/Slots/Padlock", icon_sprite(120, padlock)
    yield "Sprites/Slots/Icon_Fruits", icon_sprite(110, fruits)
    yield "Sprites/Slots/Fruit_Pill", fruit_pill()
