"""Full-screen backgrounds: a warm sky over honey hills, with a faint honeycomb and flowers."""
from palette import GREEN, HONEY, OUTLINE, PINK, WHITE
from shapes import honeycomb
from svg import Svg

W, H = 1080, 1920


def flower(s, cx, cy, r, petals=PINK):
    for i in range(5):
        s.ellipse(cx, cy - r * 0.7, r * 0.45, r * 0.7, fill=petals[1], stroke=OUTLINE, stroke_width=3,
                  transform=f"rotate({i * 72} {cx} {cy})")
    s.circle(cx, cy, r * 0.45, fill=HONEY[1], stroke=OUTLINE, stroke_width=3)


def cloud(s, cx, cy, k):
    for dx, dy, r in ((-60, 10, 42), (0, -14, 58), (62, 8, 44), (20, 22, 40), (-28, 24, 36)):
        s.circle(cx + dx * k, cy + dy * k, r * k, fill=WHITE, fill_opacity=0.85)


def background(top, bottom, hill_colours=GREEN, comb_opacity=0.12):
    s = Svg(W, H)
    s.rect(0, 0, W, H, fill=s.linear([(0, top), (0.55, bottom), (1, HONEY[1])]))
    honeycomb(s, 0, 0, W, H, 70, WHITE, comb_opacity, ow=4)
    cloud(s, 220, 260, 1.2)
    cloud(s, 860, 420, 0.9)
    cloud(s, 600, 150, 0.7)
    s.path(f"M0,1500 Q270,1380 540,1470 T1080,1440 V{H} H0 Z", fill=hill_colours[2], stroke=OUTLINE, stroke_width=6)
    s.path(f"M0,1580 Q300,1480 620,1580 T1080,1560 V{H} H0 Z", fill=s.linear([(0, hill_colours[1]), (1, hill_colours[2])]),
           stroke=OUTLINE, stroke_width=6)
    for x, y, r in ((90, 1640, 26), (300, 1760, 22), (820, 1700, 28), (980, 1830, 20), (560, 1860, 24)):
        flower(s, x, y, r)
    return s
