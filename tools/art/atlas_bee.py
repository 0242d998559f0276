"""SpriteAtlas/BeeAtlas: the board's bee. "Bee_idle2" faces the viewer and looks right, "Bee_idle1"
shows its back (heading up the track); the board mirrors either with its x-scale."""
from palette import HONEY, OUTLINE, PINK, WHITE
from shapes import ground_shadow, lit
from svg import icon_sprite

SIZE = 160
STRIPE = "#3b1d08"


def _wings(s, back):
    wing = s.linear([(0, WHITE, 0.95), (1, "#bfe6ff", 0.8)])
    if back:
        s.ellipse(30, 30, 22, 15, fill=wing, stroke=OUTLINE, stroke_width=3.5, transform="rotate(-35 30 30)")
        s.ellipse(70, 30, 22, 15, fill=wing, stroke=OUTLINE, stroke_width=3.5, transform="rotate(35 70 30)")
    else:
        s.ellipse(38, 24, 13, 19, fill=wing, stroke=OUTLINE, stroke_width=3.5, transform="rotate(-25 38 24)")
        s.ellipse(54, 22, 11, 17, fill=wing, stroke=OUTLINE, stroke_width=3.5, transform="rotate(20 54 22)")


def _body(s, cx, cy):
    s.ellipse(cx, cy + 4, 30, 24, fill=HONEY[2], stroke=OUTLINE, stroke_width=4.5)
    s.ellipse(cx, cy, 30, 24, fill=lit(s, HONEY), stroke=OUTLINE, stroke_width=4.5)
    for dx in (-12, 4):
        s.path(f"M{cx + dx},{cy - 22} Q{cx + dx + 6},{cy} {cx + dx},{cy + 22} L{cx + dx + 9},{cy + 21} "
               f"Q{cx + dx + 15},{cy} {cx + dx + 9},{cy - 22} Z", fill=STRIPE)
    s.ellipse(cx - 8, cy - 12, 12, 5, fill=WHITE, fill_opacity=0.4)


def _antennae(s, x, y, spread):
    for dx in (-spread, spread):
        s.path(f"M{x + dx * 0.3},{y} Q{x + dx * 0.6},{y - 14} {x + dx},{y - 18}", fill="none", stroke=OUTLINE,
               stroke_width=3.5, stroke_linecap="round")
        s.circle(x + dx, y - 18, 4, fill=STRIPE)


def front(s):
    ground_shadow(s, 50, 93, 30, 5)
    s.path("M18,62 L8,66 L18,70 Z", fill=STRIPE, stroke=OUTLINE, stroke_width=2.5, stroke_linejoin="round")
    _wings(s, back=False)
    _body(s, 40, 62)
    _antennae(s, 70, 38, 8)
    s.circle(70, 56, 20, fill=HONEY[2], stroke=OUTLINE, stroke_width=4.5, transform="translate(0 3)")
    s.circle(70, 56, 20, fill=lit(s, HONEY), stroke=OUTLINE, stroke_width=4.5)
    for ex in (64, 78):
        s.ellipse(ex, 53, 5, 6.5, fill=STRIPE)
        s.circle(ex + 1.5, 50.5, 2, fill=WHITE)
    s.path("M64,63 Q71,70 78,63", fill="none", stroke=STRIPE, stroke_width=3, stroke_linecap="round")
    s.ellipse(60, 62, 4, 2.5, fill=PINK[1], fill_opacity=0.7)
    s.ellipse(84, 62, 3.5, 2.5, fill=PINK[1], fill_opacity=0.7)
    for lx in (32, 46):
        s.line(lx, 84, lx - 2, 90, stroke=OUTLINE, stroke_width=3.5, stroke_linecap="round")


def back(s):
    ground_shadow(s, 50, 93, 30, 5)
    s.path("M46,88 L50,97 L54,88 Z", fill=STRIPE, stroke=OUTLINE, stroke_width=2.5, stroke_linejoin="round")
    s.ellipse(50, 68, 24, 22, fill=HONEY[2], stroke=OUTLINE, stroke_width=4.5, transform="translate(0 3)")
    s.ellipse(50, 68, 24, 22, fill=lit(s, HONEY), stroke=OUTLINE, stroke_width=4.5)
    for dy in (-6, 8):
        s.path(f"M27,{66 + dy} Q50,{72 + dy} 73,{66 + dy} L72,{74 + dy} Q50,{80 + dy} 28,{74 + dy} Z", fill=STRIPE)
    _wings(s, back=True)
    _antennae(s, 46, 30, 9)
    s.circle(46, 40, 17, fill=HONEY[2], stroke=OUTLINE, stroke_width=4.5, transform="translate(0 3)")
    s.circle(46, 40, 17, fill=lit(s, HONEY), stroke=OUTLINE, stroke_width=4.5)
    s.ellipse(40, 33, 6, 3.5, fill=WHITE, fill_opacity=0.45)


def sprites():
    for name, draw in (("Bee_idle1", back), ("Bee_idle2", front)):
        yield f"SpriteAtlas/BeeAtlas/{name}", icon_sprite(SIZE, draw)
