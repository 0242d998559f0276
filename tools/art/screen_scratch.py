"""Sprites/Scratch: the scratch card screen: its backdrop, the card, the silver cover the player
rubs away, the tile under a gold or cash prize, the lock over a resting card and the ticket badge."""
import icons
from palette import BLUE, CREAM, HONEY, OUTLINE, PURPLE, SILVER, WHITE
from scenery import background
from shapes import glossy_circle, glossy_rect, lit, sparkle, star
from svg import Svg

COVER = 640


def screen_background():
    return background("#e9dcff", "#c9a8ff", hill_colours=PURPLE, comb_opacity=0.16)


def card_frame():
    s = Svg(900, 1160)
    glossy_rect(s, 10, 10, 880, 1130, 56, ("#fff6e0", "#ffe2a0", "#d9a24a"), ow=8, depth=12, gloss=False)
    s.rect(40, 40, 820, 1070, 40, fill="none", stroke=HONEY[2], stroke_width=4, stroke_dasharray="14 10")
    # The grid's well, under the cover.
    s.rect(118, 418, 664, 664, 28, fill=CREAM, stroke=OUTLINE, stroke_width=6)
    # The target box beside the "match" caption.
    s.rect(560, 230, 190, 170, 24, fill=WHITE, stroke=OUTLINE, stroke_width=5)
    for x, y, r in ((80, 90, 18), (820, 100, 14), (70, 400, 12), (840, 380, 16)):
        sparkle(s, x, y, r, colour=HONEY[1])
    return s


def cover():
    s = Svg(COVER, COVER)
    s.rect(4, 4, COVER - 8, COVER - 8, 26, fill=s.linear([(0, SILVER[0]), (0.45, SILVER[1]), (1, SILVER[2])], x2=1.0),
           stroke=OUTLINE, stroke_width=6)
    # Diagonal sheen bands and a scatter of stars, so a rubbed hole reads against the foil.
    for i in range(-3, 6):
        x = i * 130
        s.path(f"M{x},{COVER} L{x + 60},{COVER} L{x + 60 + COVER},0 L{x + COVER},0 Z", fill=WHITE, fill_opacity=0.16)
    for cx, cy, r in ((90, 90, 20), (550, 110, 16), (110, 540, 16), (540, 530, 22), (320, 470, 12), (330, 170, 12)):
        sparkle(s, cx, cy, r, colour=WHITE, opacity=0.8)
    # No word on the foil, which the player sees in either language: the ticket and a coin rubbing it say it.
    with s.centred(320, 300, 260):
        icons.scratch_ticket(s)
    return s


def reward_tile():
    s = Svg(170, 170)
    glossy_rect(s, 6, 6, 158, 150, 26, HONEY, ow=5, depth=6)
    star(s, 85, 80, 66, ("#fff6c0", "#ffe27a", "#ffc21a"), ow=0, depth=0, gloss=False)
    return s


def lock():
    s = Svg(220, 240)
    s.path("M60,110 V70 A50,50 0 0 1 160,70 V110", fill="none", stroke=OUTLINE, stroke_width=34, stroke_linecap="round")
    s.path("M60,110 V70 A50,50 0 0 1 160,70 V110", fill="none", stroke=SILVER[1], stroke_width=20,
           stroke_linecap="round")
    glossy_rect(s, 20, 100, 180, 130, 26, HONEY, ow=7, depth=8)
    s.circle(110, 150, 18, fill=OUTLINE)
    s.rect(102, 155, 16, 40, 6, fill=OUTLINE)
    return s


def ticket_badge():
    s = Svg(120, 120)
    glossy_circle(s, 60, 58, 52, BLUE, ow=5, depth=5)
    with s.centred(60, 56, 84):
        icons.scratch_ticket(s)
    return s


def add_badge():
    s = Svg(70, 70)
    s.circle(35, 35, 30, fill=lit(s, ("#a6f07a", "#4cc23a", "#25801e")), stroke=OUTLINE, stroke_width=5)
    s.rect(20, 30, 30, 10, 4, fill=WHITE)
    s.rect(30, 20, 10, 30, 4, fill=WHITE)
    return s


def sprites():
    yield "Sprites/Scratch/Background", screen_background()
    yield "Sprites/Scratch/Card_Frame", card_frame()
    yield "Sprites/Scratch/Cover", cover()
    yield "Sprites/Scratch/Reward_Tile", reward_tile()
    yield "Sprites/Scratch/Lock", lock()
    yield "Sprites/Scratch/Ticket_Badge", ticket_badge()
    yield "Sprites/Scratch/Add_Badge", add_badge()
