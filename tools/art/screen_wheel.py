"""Sprites/Wheel: the prize wheel's own art: its background, the board with twelve prize plates
round a hub, the highlight ring over one plate, the spin button and the six prize icons (by prize
kind; the gold coin is drawn smaller because the wheel shows it at 1.4 times the size)."""
import math

import icons
from palette import BROWN, GREEN, HONEY, ORANGE, OUTLINE, PINK, PURPLE, RED, SHADOW, TEAL, WHITE
from scenery import background
from shapes import glossy_circle, lit, sparkle
from svg import Svg, icon_sprite

BOARD = 980                      # board sprite size
PLATE_RADIUS = 360               # plate centres from the hub
PLATE_R = 82
SLOTS = 12
PLATE_COLOURS = (RED, HONEY, GREEN, ORANGE, TEAL, PINK)
PRIZES = {"Gold": (icons.gold, 0.66), "Cash": (icons.cash, 0.92), "Scratch": (icons.scratch_ticket, 0.92),
          "Gift": (icons.gift, 0.92), "Amazon": (icons.gift_card, 0.92), "WheelTicket": (icons.wheel_ticket, 0.92)}


def slot_centre(i, cx, cy, radius=PLATE_RADIUS):
    """Slot i's centre, clockwise from the top, in a y-down picture."""
    angle = math.radians(90 - 30 * i)
    return cx + radius * math.cos(angle), cy - radius * math.sin(angle)


def board():
    s = Svg(BOARD, BOARD)
    c = BOARD / 2
    s.circle(c, c + 14, c - 10, fill=BROWN[2], stroke=OUTLINE, stroke_width=8)
    s.circle(c, c, c - 10, fill=s.radial([(0, "#c04ad8"), (1, PURPLE[2])]), stroke=OUTLINE, stroke_width=8)
    s.circle(c, c, c - 44, fill="none", stroke=HONEY[1], stroke_width=10)
    for i in range(24):
        x, y = slot_centre(i / 2, c, c, c - 27)
        s.circle(x, y, 9, fill=lit(s, HONEY if i % 2 else (WHITE, "#fff6c8", HONEY[1])), stroke=OUTLINE, stroke_width=3)
    for i in range(SLOTS):
        x, y = slot_centre(i, c, c)
        glossy_circle(s, x, y, PLATE_R, PLATE_COLOURS[i % len(PLATE_COLOURS)], ow=6, depth=8)
        s.circle(x, y, PLATE_R - 16, fill=WHITE, fill_opacity=0.55)
    glossy_circle(s, c, c, 190, HONEY, ow=8, depth=10)
    s.circle(c, c, 160, fill=SHADOW, fill_opacity=0.25)
    return s


def highlight():
    """The light that chases round the plates and flashes on the prize: a glow spilling past the
    plate, a bright gold rim and sparkles, so each hop reads at a glance and the blink is a flash."""
    size = PLATE_R * 2 + 72
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c, c, fill=s.radial([(0, "#fffbe0", 0.0), (0.76, "#fff3a0", 0.0), (0.83, "#ffe45a", 1.0),
                                     (1, "#ffb000", 0.0)]))
    s.circle(c, c, PLATE_R - 6, fill=s.radial([(0, WHITE, 0.7), (1, "#fff3a0", 0.3)]))
    s.circle(c, c, PLATE_R + 8, fill="none", stroke=OUTLINE, stroke_width=16)
    s.circle(c, c, PLATE_R + 8, fill="none", stroke="#ffd21a", stroke_width=11)
    s.circle(c, c, PLATE_R + 8, fill="none", stroke="#fffbe0", stroke_width=4)
    for i in range(4):
        x, y = slot_centre(i * 3 + 1.5, c, c, PLATE_R + 10)
        sparkle(s, x, y, 16)
    return s


def spin_button():
    s = Svg(320, 320)
    glossy_circle(s, 160, 152, 148, RED, ow=8, depth=12)
    s.circle(160, 152, 122, fill="none", stroke=WHITE, stroke_width=6, stroke_opacity=0.45)
    return s


def ticket_pill():
    s = Svg(340, 110)
    s.rect(4, 12, 332, 86, 43, fill=SHADOW, fill_opacity=0.55, stroke=OUTLINE, stroke_width=5)
    s.rect(24, 20, 290, 18, 9, fill=WHITE, fill_opacity=0.12)
    return s


def lock_banner():
    s = Svg(460, 110)
    s.rect(4, 8, 452, 94, 47, fill="#1a0d05", fill_opacity=0.75, stroke=OUTLINE, stroke_width=5)
    return s


def lock_veil():
    """The dark veil over the board while the wheel is locked."""
    s = Svg(BOARD, BOARD)
    s.circle(BOARD / 2, BOARD / 2, BOARD / 2 - 10, fill="#1a0d05", fill_opacity=0.6)
    return s


def wheel_background():
    return background("#a8e4ff", "#ffd6a0", hill_colours=GREEN, comb_opacity=0.12)


def sprites():
    yield "Sprites/Wheel/Background", wheel_background()
    yield "Sprites/Wheel/Board", board()
    yield "Sprites/Wheel/Highlight", highlight()
    yield "Sprites/Wheel/Spin_Button", spin_button()
    yield "Sprites/Wheel/Ticket_Pill", ticket_pill()
    yield "Sprites/Wheel/Lock_Banner", lock_banner()
    yield "Sprites/Wheel/Lock_Veil", lock_veil()
    for name, (draw, fill) in PRIZES.items():
        yield f"Sprites/Wheel/Prize_{name}", icon_sprite(110, draw, fill)
