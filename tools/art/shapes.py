"""Drawing helpers shared by every sprite: the house look is a bold dark outline, a body that is lit
from the top (light-to-base gradient), a darker copy below it for depth and a soft white gloss."""
import math

from palette import OUTLINE, SHADOW, WHITE


def lit(s, colours):
    light, base, _ = colours
    return s.linear([(0, light), (1, base)])


def ground_shadow(s, cx, cy, rx, ry, opacity=0.22):
    s.ellipse(cx, cy, rx, ry, fill=SHADOW, fill_opacity=opacity)


def glossy_rect(s, x, y, w, h, r, colours, ow=4, depth=6, gloss=True, outline=OUTLINE):
    """A rounded slab: the dark copy `depth` below reads as its thickness."""
    _, _, dark = colours
    if depth:
        s.rect(x, y + depth, w, h, r, fill=dark, stroke=outline, stroke_width=ow)
    s.rect(x, y, w, h, r, fill=lit(s, colours), stroke=outline, stroke_width=ow)
    if gloss:
        inset = max(ow * 1.5, r * 0.45)
        s.rect(x + inset, y + ow * 1.3, w - 2 * inset, h * 0.36, min(r, h * 0.18), fill=WHITE, fill_opacity=0.32)


def glossy_circle(s, cx, cy, r, colours, ow=4, depth=5, gloss=True, outline=OUTLINE):
    _, _, dark = colours
    if depth:
        s.circle(cx, cy + depth, r, fill=dark, stroke=outline, stroke_width=ow)
    s.circle(cx, cy, r, fill=lit(s, colours), stroke=outline, stroke_width=ow)
    if gloss:
        s.ellipse(cx - r * 0.25, cy - r * 0.45, r * 0.45, r * 0.25, fill=WHITE, fill_opacity=0.38,
                  transform=f"rotate(-25 {cx - r * 0.25:.1f} {cy - r * 0.45:.1f})")


def glossy_polygon(s, points, colours, ow=4, depth=5, outline=OUTLINE):
    _, _, dark = colours
    if depth:
        s.polygon([(x, y + depth) for x, y in points], fill=dark, stroke=outline, stroke_width=ow,
                  stroke_linejoin="round")
    s.polygon(points, fill=lit(s, colours), stroke=outline, stroke_width=ow, stroke_linejoin="round")


def star_points(cx, cy, outer, inner, n=5, rotation=-90.0):
    pts = []
    for i in range(2 * n):
        radius = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180.0 / n)
        pts.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return pts


def star(s, cx, cy, r, colours, ow=4, depth=4, inner=0.5, gloss=True):
    glossy_polygon(s, star_points(cx, cy, r, r * inner), colours, ow, depth)
    if gloss:
        s.polygon(star_points(cx - r * 0.05, cy - r * 0.08, r * 0.45, r * 0.22), fill=WHITE, fill_opacity=0.35)


def sparkle(s, cx, cy, r, colour=WHITE, opacity=1.0):
    s.polygon(star_points(cx, cy, r, r * 0.22, n=4), fill=colour, fill_opacity=opacity)


def hex_points(cx, cy, rx, ry):
    """A flat-topped hexagon, the honeycomb cell."""
    return [(cx + rx * math.cos(math.radians(a)), cy + ry * math.sin(math.radians(a)))
            for a in (0, 60, 120, 180, 240, 300)]


def rays(s, cx, cy, r, n, colour, opacity=0.35, width=0.5):
    """Sunburst wedges behind a reward; `width` is the share of each sector a ray covers."""
    step = 2 * math.pi / n
    for i in range(n):
        a0 = i * step - step * width / 2
        a1 = i * step + step * width / 2
        s.polygon([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)),
                   (cx + r * math.cos(a1), cy + r * math.sin(a1))], fill=colour, fill_opacity=opacity)


def ticket_path(x, y, w, h, notch, r=8):
    """A ticket: rounded corners and a half-round notch in the middle of each short side."""
    m = y + h / 2
    return (f"M{x + r:.1f},{y:.1f} H{x + w - r:.1f} A{r},{r} 0 0 1 {x + w:.1f},{y + r:.1f} "
            f"V{m - notch:.1f} A{notch},{notch} 0 0 0 {x + w:.1f},{m + notch:.1f} "
            f"V{y + h - r:.1f} A{r},{r} 0 0 1 {x + w - r:.1f},{y + h:.1f} H{x + r:.1f} "
            f"A{r},{r} 0 0 1 {x:.1f},{y + h - r:.1f} V{m + notch:.1f} A{notch},{notch} 0 0 0 {x:.1f},{m - notch:.1f} "
            f"V{y + r:.1f} A{r},{r} 0 0 1 {x + r:.1f},{y:.1f} Z")


def bolt_points(cx, cy, h):
    k = h / 100.0
    return [(cx + 8 * k, cy - 50 * k), (cx - 30 * k, cy + 8 * k), (cx - 4 * k, cy + 8 * k), (cx - 12 * k, cy + 50 * k),
            (cx + 30 * k, cy - 10 * k), (cx + 4 * k, cy - 10 * k)]


def bubble_path(x, y, w, h, r, tip_x, tip_h):
    """A speech bubble whose tail rises from the top edge at tip_x to a point tip_h above it."""
    t0, t1 = tip_x - tip_h * 0.55, tip_x + tip_h * 0.55
    return (f"M{x + r},{y} H{t0:.1f} L{tip_x:.1f},{y - tip_h:.1f} L{t1:.1f},{y} H{x + w - r} "
            f"A{r},{r} 0 0 1 {x + w},{y + r} V{y + h - r} A{r},{r} 0 0 1 {x + w - r},{y + h} H{x + r} "
            f"A{r},{r} 0 0 1 {x},{y + h - r} V{y + r} A{r},{r} 0 0 1 {x + r},{y} Z")


def honeycomb(s, x0, y0, x1, y1, cell, colour, opacity, ow=3):
    """A faint honeycomb texture over a rectangle, for backgrounds."""
    rx = cell
    ry = cell * 0.866
    col = 0
    x = x0 - rx
    while x < x1 + rx:
        y = y0 - ry + (ry if col % 2 else 0)
        while y < y1 + ry:
            s.polygon(hex_points(x, y, rx * 0.94, ry * 0.94), fill="none", stroke=colour, stroke_width=ow,
                      stroke_opacity=opacity)
            y += 2 * ry
        x += 1.5 * rx
        col += 1
