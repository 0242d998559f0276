"""The reward and game icons, each drawn in a 100 x 100 box (place it with Svg.centred or Svg.box).

One drawing per thing: the fly icons, the pop-up icons, the board's reward icons, the reel symbols
and the menu tokens all draw their picture through these functions at their own size.
"""
import math

from lettering import word
from palette import (BLUE, BROWN, CREAM, GREEN, GREY, HONEY, ORANGE, OUTLINE, PINK, PURPLE, RED, SILVER,
                     WHITE)
from shapes import (bolt_points, glossy_circle, glossy_polygon, glossy_rect, ground_shadow, lit, sparkle, star,
                    star_points, ticket_path)

OW = 4.5  # outline width inside the 100 box


def gold(s):
    """A gold coin with an embossed star."""
    ground_shadow(s, 50, 92, 34, 6)
    s.circle(50, 54, 40, fill=HONEY[2], stroke=OUTLINE, stroke_width=OW)
    s.circle(50, 48, 40, fill=lit(s, HONEY), stroke=OUTLINE, stroke_width=OW)
    s.circle(50, 48, 30, fill="none", stroke=HONEY[2], stroke_width=3.5)
    s.polygon(star_points(50, 50, 20, 9), fill=HONEY[2])
    s.polygon(star_points(50, 48, 20, 9), fill="#fff0a0", stroke=HONEY[2], stroke_width=1.5, stroke_linejoin="round")
    s.ellipse(36, 30, 12, 6, fill=WHITE, fill_opacity=0.5, transform="rotate(-30 36 30)")


def cash(s):
    """Two banknotes fanned out, the front one with a dollar sign."""
    ground_shadow(s, 50, 90, 38, 6)
    with s.group(transform="rotate(-14 50 55)"):
        glossy_rect(s, 12, 30, 76, 46, 7, ("#8fdc7a", "#3f9f38", "#246b20"), ow=OW, depth=4, gloss=False)
    with s.group(transform="rotate(6 50 55)"):
        glossy_rect(s, 12, 32, 76, 46, 7, GREEN, ow=OW, depth=5, gloss=False)
        s.rect(19, 39, 62, 32, 5, fill="none", stroke=GREEN[2], stroke_width=2.5)
        s.circle(50, 55, 13, fill="#d8ffc8", stroke=GREEN[2], stroke_width=2.5)
        word(s, "$", 50, 55, 22, GREEN[2])
        s.circle(26, 55, 3.5, fill=GREEN[2])
        s.circle(74, 55, 3.5, fill=GREEN[2])


def gift_card(s):
    """The gift-card token: an orange card with a ribbon and bow."""
    ground_shadow(s, 50, 90, 38, 6)
    with s.group(transform="rotate(-8 50 55)"):
        glossy_rect(s, 10, 28, 80, 54, 9, ORANGE, ow=OW, depth=5, gloss=True)
        s.rect(32, 28, 10, 54, fill=RED[1], stroke=OUTLINE, stroke_width=2.5)
        s.rect(10, 46, 80, 9, fill=RED[1], stroke=OUTLINE, stroke_width=2.5)
        s.ellipse(30, 44, 10, 7, fill=RED[0], stroke=OUTLINE, stroke_width=3, transform="rotate(-25 30 44)")
        s.ellipse(45, 44, 10, 7, fill=RED[0], stroke=OUTLINE, stroke_width=3, transform="rotate(25 45 44)")
        s.circle(37, 47, 5, fill=RED[1], stroke=OUTLINE, stroke_width=3)
        s.rect(58, 66, 24, 5, 2.5, fill=WHITE, fill_opacity=0.7)


def scratch_ticket(s):
    """A ticket with a silver scratch panel half scratched away to a coin."""
    ground_shadow(s, 50, 90, 38, 6)
    with s.group(transform="rotate(-10 50 52)"):
        s.path(ticket_path(8, 28, 84, 52, 8), fill=PINK[2], stroke=OUTLINE, stroke_width=OW, transform="translate(0 5)")
        s.path(ticket_path(8, 28, 84, 52, 8), fill=lit(s, PINK), stroke=OUTLINE, stroke_width=OW)
        s.rect(24, 38, 52, 32, 6, fill=lit(s, SILVER), stroke=OUTLINE, stroke_width=3)
        s.path("M52,38 L76,38 L76,70 L44,70 Q58,60 52,38 Z", fill=HONEY[1])
        s.circle(64, 54, 8, fill=HONEY[0], stroke=HONEY[2], stroke_width=2)
        s.rect(24, 38, 52, 32, 6, fill="none", stroke=OUTLINE, stroke_width=3)
        sparkle(s, 36, 48, 6)


def sss(s):
    """The "777" token: a red chip with golden sevens."""
    ground_shadow(s, 50, 92, 34, 6)
    glossy_circle(s, 50, 48, 40, RED, ow=OW, depth=6, gloss=False)
    s.circle(50, 48, 31, fill="#c42a22", stroke=HONEY[1], stroke_width=4)
    for i in range(8):
        s.rect(47, 6, 6, 8, 2, fill=WHITE, fill_opacity=0.9, transform=f"rotate({i * 45} 50 48)")
    word(s, "777", 50, 49, 26, HONEY[0], outline=OUTLINE, outline_width=4, spacing=-0.05)
    s.ellipse(34, 26, 11, 5, fill=WHITE, fill_opacity=0.45, transform="rotate(-30 34 26)")


def orange(s):
    ground_shadow(s, 50, 92, 32, 6)
    glossy_circle(s, 50, 54, 36, ORANGE, ow=OW, depth=5)
    for x, y in ((38, 62), (60, 66), (64, 48), (44, 76), (30, 50)):
        s.circle(x, y, 1.8, fill=ORANGE[2], fill_opacity=0.6)
    s.path("M50,20 Q52,12 57,9", fill="none", stroke=BROWN[2], stroke_width=4, stroke_linecap="round")
    s.path("M52,18 Q66,4 80,14 Q66,26 52,18 Z", fill=lit(s, GREEN), stroke=OUTLINE, stroke_width=3.5,
           stroke_linejoin="round")


def cherry(s):
    ground_shadow(s, 50, 92, 36, 6)
    s.path("M32,62 Q38,34 60,14 M70,64 Q66,38 60,14", fill="none", stroke=OUTLINE, stroke_width=8,
           stroke_linecap="round")
    s.path("M32,62 Q38,34 60,14 M70,64 Q66,38 60,14", fill="none", stroke=GREEN[2], stroke_width=4,
           stroke_linecap="round")
    s.path("M60,14 Q76,4 88,16 Q74,26 60,14 Z", fill=lit(s, GREEN), stroke=OUTLINE, stroke_width=3.5,
           stroke_linejoin="round")
    glossy_circle(s, 30, 68, 20, RED, ow=OW, depth=4)
    glossy_circle(s, 70, 70, 20, RED, ow=OW, depth=4)


def watermelon(s):
    """A watermelon slice."""
    ground_shadow(s, 50, 90, 40, 6)
    s.path("M8,40 A42,42 0 0 0 92,40 Z", fill=GREEN[2], stroke=OUTLINE, stroke_width=OW, stroke_linejoin="round",
           transform="translate(0 6)")
    s.path("M8,40 A42,42 0 0 0 92,40 Z", fill=lit(s, GREEN), stroke=OUTLINE, stroke_width=OW, stroke_linejoin="round")
    s.path("M15,40 A35,35 0 0 0 85,40 Z", fill="#f4ffe0")
    s.path("M19,40 A31,31 0 0 0 81,40 Z", fill=s.linear([(0, "#ff7a8a"), (1, "#e8334a")]))
    for x, y in ((34, 50), (50, 56), (66, 50), (42, 62), (58, 62)):
        s.ellipse(x, y, 2.6, 4, fill=OUTLINE)
    s.rect(22, 41, 56, 4, 2, fill=WHITE, fill_opacity=0.4)


def diamond(s, colours=BLUE):
    """A brilliant-cut gem."""
    ground_shadow(s, 50, 92, 34, 6)
    crown = [(10, 38), (28, 16), (72, 16), (90, 38)]
    outline = crown + [(50, 88)]
    glossy_polygon(s, outline, colours, ow=OW, depth=5)
    s.polygon([(10, 38), (90, 38), (50, 88)], fill=colours[1])
    s.polygon([(28, 38), (50, 88), (72, 38)], fill=colours[0], fill_opacity=0.55)
    s.polygon([(28, 16), (40, 38), (50, 16)], fill=colours[0])
    s.polygon([(50, 16), (60, 38), (72, 16)], fill=WHITE, fill_opacity=0.6)
    s.polyline([(10, 38), (90, 38)], stroke=colours[2], stroke_width=2.5)
    s.polyline([(28, 16), (40, 38), (50, 16), (60, 38), (72, 16)], stroke=colours[2], stroke_width=2)
    s.polygon(outline, fill="none", stroke=OUTLINE, stroke_width=OW, stroke_linejoin="round")
    sparkle(s, 76, 22, 9)


def wheel_ticket(s):
    """A purple ticket with a small prize wheel."""
    ground_shadow(s, 50, 90, 38, 6)
    with s.group(transform="rotate(8 50 52)"):
        s.path(ticket_path(6, 28, 88, 50, 8), fill=PURPLE[2], stroke=OUTLINE, stroke_width=OW, transform="translate(0 5)")
        s.path(ticket_path(6, 28, 88, 50, 8), fill=lit(s, PURPLE), stroke=OUTLINE, stroke_width=OW)
        s.line(66, 32, 66, 74, stroke=CREAM, stroke_width=2.5, stroke_dasharray="4 4")
        wheel(s, cx=38, cy=53, r=17, ow=3)
        s.polygon(star_points(80, 53, 8, 3.5), fill=HONEY[0], stroke=OUTLINE, stroke_width=2)


def wheel(s, cx=50, cy=50, r=40, ow=OW):
    colours = (RED[1], HONEY[1], BLUE[1], GREEN[1], PURPLE[1], ORANGE[1])
    s.circle(cx, cy, r, fill=HONEY[2], stroke=OUTLINE, stroke_width=ow)
    inner = r * 0.82
    for i, colour in enumerate(colours + colours[:2]):
        a0 = math.radians(i * 45 - 90)
        a1 = math.radians((i + 1) * 45 - 90)
        s.path(f"M{cx},{cy} L{cx + inner * math.cos(a0):.1f},{cy + inner * math.sin(a0):.1f} "
               f"A{inner:.1f},{inner:.1f} 0 0 1 {cx + inner * math.cos(a1):.1f},{cy + inner * math.sin(a1):.1f} Z",
               fill=colour, stroke=OUTLINE, stroke_width=ow * 0.4)
    s.circle(cx, cy, r * 0.2, fill=HONEY[0], stroke=OUTLINE, stroke_width=ow * 0.7)


def slot_machine(s):
    ground_shadow(s, 50, 93, 36, 5)
    glossy_rect(s, 14, 22, 66, 66, 10, RED, ow=OW, depth=5, gloss=False)
    s.rect(22, 18, 50, 12, 6, fill=lit(s, HONEY), stroke=OUTLINE, stroke_width=3.5)
    s.rect(21, 36, 52, 28, 5, fill=CREAM, stroke=OUTLINE, stroke_width=3.5)
    for x in (38.3, 55.7):
        s.line(x, 36, x, 64, stroke=OUTLINE, stroke_width=2.5)
    for x in (29.7, 47, 64.3):
        word(s, "7", x, 50, 18, RED[1], outline=OUTLINE, outline_width=2)
    s.rect(28, 70, 38, 8, 4, fill=RED[2], stroke=OUTLINE, stroke_width=3)
    s.line(86, 30, 86, 60, stroke=OUTLINE, stroke_width=8, stroke_linecap="round")
    s.line(86, 30, 86, 60, stroke=GREY[1], stroke_width=4, stroke_linecap="round")
    s.rect(80, 54, 10, 16, 3, fill=GREY[2], stroke=OUTLINE, stroke_width=3)
    glossy_circle(s, 86, 26, 8, RED, ow=3.5, depth=2)


def die(s, value=5, colours=(WHITE, "#fff1d2", "#e0b76e")):
    """A die, top-lit, with the pips of `value`."""
    ground_shadow(s, 50, 92, 36, 6)
    glossy_rect(s, 12, 10, 76, 76, 16, colours, ow=OW, depth=7, gloss=False)
    s.rect(18, 14, 64, 18, 9, fill=WHITE, fill_opacity=0.7)
    pips = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
            4: [(-1, -1), (1, -1), (-1, 1), (1, 1)], 5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
            6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}[value]
    radius = 8 if value == 1 else 7
    for px, py in pips:
        x, y = 50 + px * 20, 48 + py * 20
        s.circle(x, y + 1.5, radius, fill=colours[2])
        s.circle(x, y, radius, fill=RED[1] if value == 1 else "#4a2410")


def gift(s, box=RED, ribbon=HONEY):
    """A closed gift box with a bow."""
    ground_shadow(s, 50, 93, 38, 5)
    glossy_rect(s, 16, 42, 68, 48, 6, box, ow=OW, depth=4, gloss=False)
    glossy_rect(s, 10, 30, 80, 18, 6, box, ow=OW, depth=3, gloss=True)
    s.rect(43, 30, 14, 60, fill=lit(s, ribbon), stroke=OUTLINE, stroke_width=3.5)
    s.path("M50,30 C34,8 16,18 28,28 C32,31 40,31 50,30 Z", fill=lit(s, ribbon), stroke=OUTLINE, stroke_width=3.5,
           stroke_linejoin="round")
    s.path("M50,30 C66,8 84,18 72,28 C68,31 60,31 50,30 Z", fill=lit(s, ribbon), stroke=OUTLINE, stroke_width=3.5,
           stroke_linejoin="round")
    s.circle(50, 29, 6, fill=ribbon[1], stroke=OUTLINE, stroke_width=3.5)


def energy(s):
    """A lightning bolt, the dice energy."""
    ground_shadow(s, 50, 93, 26, 5)
    glossy_polygon(s, bolt_points(50, 48, 84), HONEY, ow=OW, depth=5)
    s.polygon(bolt_points(47, 40, 36), fill=WHITE, fill_opacity=0.45)


def phone(s):
    """A phone with a gift ribbon, the lucky-draw prize."""
    ground_shadow(s, 50, 94, 28, 5)
    glossy_rect(s, 26, 8, 48, 82, 10, ("#6a6f80", "#3a3f50", "#1f2230"), ow=OW, depth=4, gloss=False)
    s.rect(31, 16, 38, 60, 4, fill=s.linear([(0, "#9ad8ff"), (1, "#5a8ef0")]))
    s.path("M31,46 L69,26 L69,40 L31,60 Z", fill=WHITE, fill_opacity=0.35)
    s.circle(50, 82, 3.5, fill=GREY[0])
    s.rect(22, 52, 56, 9, fill=lit(s, RED), stroke=OUTLINE, stroke_width=3)
    s.circle(50, 56, 6, fill=RED[1], stroke=OUTLINE, stroke_width=3)


def calendar(s):
    ground_shadow(s, 50, 93, 36, 5)
    glossy_rect(s, 12, 18, 76, 70, 10, (WHITE, CREAM, "#d9c9a0"), ow=OW, depth=4, gloss=False)
    s.path("M12,40 V28 A10,10 0 0 1 22,18 H78 A10,10 0 0 1 88,28 V40 Z", fill=lit(s, RED), stroke=OUTLINE,
           stroke_width=OW)
    for x in (32, 68):
        s.rect(x - 4, 8, 8, 18, 4, fill=GREY[1], stroke=OUTLINE, stroke_width=3)
    s.polyline([(34, 62), (46, 73), (68, 50)], stroke=GREEN[1], stroke_width=8, stroke_linecap="round",
               stroke_linejoin="round")


def gear(s):
    ground_shadow(s, 50, 93, 32, 5)
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5)
        r = 42 if i % 2 == 0 else 33
        for da in (-6, 6):
            pts.append((50 + r * math.cos(a + math.radians(da)), 48 + r * math.sin(a + math.radians(da))))
    glossy_polygon(s, pts, GREY, ow=OW, depth=4)
    s.circle(50, 48, 13, fill=GREY[2], stroke=OUTLINE, stroke_width=OW)


def star_icon(s, colours=HONEY):
    ground_shadow(s, 50, 93, 32, 5)
    star(s, 50, 52, 42, colours, ow=OW, depth=5)


ICONS = {
    "Gold": gold, "Cash": cash, "Amazon": gift_card, "ScratchTicket": scratch_ticket, "SSS": sss,
    "Orange": orange, "Cherry": cherry, "Watermalen": watermelon, "Diamond": diamond, "WheelTicket": wheel_ticket,
}


def heart(s, colours=PINK):
    ground_shadow(s, 50, 93, 30, 5)
    d = "M50,86 C20,64 8,48 12,32 C16,16 38,12 50,30 C62,12 84,16 88,32 C92,48 80,64 50,86 Z"
    s.path(d, fill=colours[2], stroke=OUTLINE, stroke_width=OW, stroke_linejoin="round", transform="translate(0 5)")
    s.path(d, fill=lit(s, colours), stroke=OUTLINE, stroke_width=OW, stroke_linejoin="round")
    s.ellipse(30, 32, 9, 6, fill=WHITE, fill_opacity=0.5, transform="rotate(-30 30 32)")


def clover(s):
    ground_shadow(s, 50, 93, 30, 5)
    s.path("M50,54 Q54,74 66,90", fill="none", stroke=OUTLINE, stroke_width=9, stroke_linecap="round")
    s.path("M50,54 Q54,74 66,90", fill="none", stroke=GREEN[2], stroke_width=4.5, stroke_linecap="round")
    for angle in (0, 90, 180, 270):
        with s.group(transform=f"rotate({angle} 50 50)"):
            s.path("M50,50 C30,44 24,20 38,16 C46,14 50,24 50,28 C50,24 54,14 62,16 C76,20 70,44 50,50 Z",
                   fill=lit(s, GREEN), stroke=OUTLINE, stroke_width=3.5, stroke_linejoin="round",
                   transform="translate(50 50) scale(0.78) translate(-50 -50)")
    s.circle(50, 50, 5, fill=GREEN[0])


def crown(s):
    ground_shadow(s, 50, 92, 36, 5)
    pts = [(12, 34), (32, 56), (50, 22), (68, 56), (88, 34), (80, 80), (20, 80)]
    glossy_polygon(s, pts, HONEY, ow=OW, depth=5)
    s.rect(20, 70, 60, 10, fill=HONEY[2], stroke=OUTLINE, stroke_width=3)
    for x, colours in ((34, RED), (50, BLUE), (66, GREEN)):
        s.circle(x, 62, 5, fill=colours[1], stroke=OUTLINE, stroke_width=2.5)
    for x, y in ((12, 34), (50, 22), (88, 34)):
        s.circle(x, y, 6, fill=HONEY[0], stroke=OUTLINE, stroke_width=3)


def seven(s):
    """The lucky 7 of the reels."""
    ground_shadow(s, 50, 93, 28, 5)
    word(s, "7", 50, 56, 96, RED[1], outline=OUTLINE, outline_width=10, shadow=RED[2], shadow_offset=6)
    sparkle(s, 78, 20, 9)


def play_badge(s):
    """The ad badge: a film-camera tag with a play triangle."""
    glossy_rect(s, 6, 20, 88, 60, 16, ORANGE, ow=OW, depth=4, gloss=True)
    s.polygon([(40, 34), (40, 66), (66, 50)], fill=WHITE, stroke=OUTLINE, stroke_width=3, stroke_linejoin="round")
