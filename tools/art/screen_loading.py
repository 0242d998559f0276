"""Sprites/Loading: the loading screen: background, the game's title art and the progress bar."""
import lettering
import atlas_bee
from palette import HONEY, ORANGE, OUTLINE, RED, WHITE
from scenery import background
from screen_common import bar_fill, bar_frame
from shapes import sparkle
from svg import Svg


def title():
    s = Svg(900, 440)
    s.ellipse(450, 250, 420, 150, fill=HONEY[2], stroke=OUTLINE, stroke_width=8, transform="translate(0 10)")
    s.ellipse(450, 250, 420, 150, fill=s.linear([(0, HONEY[0]), (1, ORANGE[1])]), stroke=OUTLINE, stroke_width=8)
    for x, depth in ((230, 60), (380, 90), (560, 70), (690, 50)):
        s.path(f"M{x - 22},380 Q{x - 20},{380 + depth} {x},{380 + depth} Q{x + 20},{380 + depth} {x + 22},380 Z",
               fill=ORANGE[1], stroke=OUTLINE, stroke_width=6, stroke_linejoin="round")
    s.ellipse(450, 250, 420, 150, fill="none", stroke=OUTLINE, stroke_width=8)
    s.ellipse(370, 150, 230, 30, fill=WHITE, fill_opacity=0.35)
    lettering.word(s, "TAVRIN", 450, 262, 190, WHITE, outline=OUTLINE, outline_width=22, spacing=0.02,
                   shadow=RED[2], shadow_offset=14)
    with s.centred(790, 110, 200, rotate=-12):
        atlas_bee.front(s)
    sparkle(s, 120, 140, 26)
    sparkle(s, 640, 60, 18)
    return s


def sprites():
    yield "Sprites/Loading/Background", background("#8fd4ff", "#ffe9a8")
    yield "Sprites/Loading/Title", title()
    yield "Sprites/Loading/Progress_Frame", bar_frame(820, 80)
    yield "Sprites/Loading/Progress_Fill", bar_fill(800, 58, HONEY)
