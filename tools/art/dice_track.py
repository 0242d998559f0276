"""The dice board's track: one road that joins the 26 platforms in the order the bee hops them,
with an arrow on every stretch pointing the way and the start marked, so the loop reads as one
path. The platform centres come from the board template, so the road follows wherever the
platforms are placed; the sprite covers TRACK_RECT of the board (the "TrackPath" node)."""
import json
import math
import pathlib

from palette import CREAM, HONEY, ORANGE, OUTLINE, WHITE
from svg import Svg, num

TEMPLATE = pathlib.Path(__file__).resolve().parents[2] / "assets/Prefabs/GamePanels/GamePanelDice.json"
# Centre and size of the "TrackPath" node, in the board's units (y up).
TRACK_RECT = (20, 115, 1040, 1250)
ROAD_W = 34


def platform_centres():
    board = json.loads(TEMPLATE.read_text(encoding="utf-8"))
    platforms = next(c for c in board["children"] if c["name"] == "Img_Platforms")["children"]
    by_step = {int(p["name"][len("Platform"):]): p["rect"]["position"] for p in platforms}
    return [by_step[i] for i in range(len(by_step))]


def to_sprite(point):
    cx, cy, w, h = TRACK_RECT
    return point[0] - (cx - w / 2), (cy + h / 2) - point[1]


def loop_path(points):
    """A closed Catmull-Rom curve through the points, as cubic Bezier segments."""
    n = len(points)
    d = f"M{num(points[0][0])},{num(points[0][1])}"
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{num(c1[0])},{num(c1[1])} {num(c2[0])},{num(c2[1])} {num(p2[0])},{num(p2[1])}"
    return d + " Z"


def bezier_midpoint(points, i):
    """The point halfway along stretch i -> i + 1 of the loop and the direction of travel there."""
    n = len(points)
    p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
    c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
    c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
    mid = tuple(0.125 * a + 0.375 * b + 0.375 * c + 0.125 * e for a, b, c, e in zip(p1, c1, c2, p2))
    tangent = tuple(0.75 * (-a - b + c + e) for a, b, c, e in zip(p1, c1, c2, p2))
    return mid, math.degrees(math.atan2(tangent[1], tangent[0]))


def arrow(s, at, angle):
    x, y = at
    with s.group(transform=f"translate({num(x)} {num(y)}) rotate({num(angle)})"):
        s.polygon([(-9, -11), (11, 0), (-9, 11), (-4, 0)], fill=ORANGE[0], stroke=OUTLINE, stroke_width=3,
                  stroke_linejoin="round")


def track():
    _, _, w, h = TRACK_RECT
    s = Svg(w, h)
    points = [to_sprite(p) for p in platform_centres()]
    road = loop_path(points)
    with s.group(transform="translate(0 7)"):
        s.path(road, fill="none", stroke="#000000", stroke_opacity=0.16, stroke_width=ROAD_W + 14,
               stroke_linejoin="round")
    s.path(road, fill="none", stroke=OUTLINE, stroke_width=ROAD_W + 10, stroke_linejoin="round")
    s.path(road, fill="none", stroke=CREAM, stroke_width=ROAD_W, stroke_linejoin="round")
    s.path(road, fill="none", stroke=HONEY[0], stroke_width=ROAD_W - 14, stroke_linejoin="round")
    s.path(road, fill="none", stroke=WHITE, stroke_opacity=0.8, stroke_width=4, stroke_dasharray="10 16",
           stroke_linecap="round")
    last = len(points) - 1
    for i in range(last):
        arrow(s, *bezier_midpoint(points, i))
    # The start: a chequered line across the stretch that closes the lap, and a banner beside it.
    mid, angle = bezier_midpoint(points, last)
    with s.group(transform=f"translate({num(mid[0])} {num(mid[1])}) rotate({num(angle)})"):
        for k in range(-2, 2):
            for column in (0, 1):
                s.rect(-9 + column * 9, k * 9, 9, 9, fill=OUTLINE if (k + column) % 2 else WHITE)
    # The word "START" beside it is a label of the board's template, so that it speaks the player's language.
    return s


def sprites():
    yield "Sprites/Dice/Track_Path", track()
