"""Sprites/Common: art shared by every screen: buttons, pop-up frames, bars, badges and effects."""
from palette import BLUE, CREAM, GREEN, GREY, HONEY, ORANGE, OUTLINE, RED, SHADOW, WHITE
import icons
from shapes import glossy_circle, glossy_rect, lit, rays, sparkle, star
from svg import Svg, icon_sprite

BUTTON_W, BUTTON_H, BUTTON_DEPTH = 420, 136, 14
BUTTONS = {"Green": GREEN, "Orange": ORANGE, "Blue": BLUE, "Red": RED, "Gray": GREY, "Honey": HONEY}


def button(colours, w=BUTTON_W, h=BUTTON_H, depth=BUTTON_DEPTH):
    """A caption-free button; its label is a text widget laid over it."""
    s = Svg(w, h + depth)
    glossy_rect(s, 4, 4, w - 8, h - 8, (h - 8) / 2.4, colours, ow=6, depth=depth - 4)
    return s


def frame(w, h):
    """A pop-up frame: a honey border round a cream page, with a soft drop shadow."""
    s = Svg(w, h)
    s.rect(12, 26, w - 24, h - 30, 56, fill=SHADOW, fill_opacity=0.25)
    s.rect(8, 8, w - 16, h - 24, 54, fill=lit(s, HONEY), stroke=OUTLINE, stroke_width=8)
    s.rect(34, 34, w - 68, h - 76, 36, fill=s.linear([(0, WHITE), (1, CREAM)]), stroke=HONEY[2], stroke_width=5)
    s.rect(60, 16, w - 120, 14, 7, fill=WHITE, fill_opacity=0.45)
    return s


def ribbon(w=720, h=150):
    """The title ribbon across the top of a pop-up (its caption is a text widget)."""
    s = Svg(w, h)
    tail = [(0, 50), (90, 50), (90, 130), (0, 130), (30, 90)]
    for pts in (tail, [(w - x, y) for x, y in tail]):
        s.polygon(pts, fill=RED[2], stroke=OUTLINE, stroke_width=6, stroke_linejoin="round")
    glossy_rect(s, 60, 14, w - 120, 100, 30, ORANGE, ow=6, depth=10)
    return s


def bar_frame(w, h):
    s = Svg(w, h)
    s.rect(3, 3, w - 6, h - 6, (h - 6) / 2, fill="#4a2410", fill_opacity=0.75, stroke=OUTLINE, stroke_width=5)
    s.rect(10, 8, w - 20, (h - 16) * 0.35, (h - 16) * 0.17, fill=SHADOW, fill_opacity=0.35)
    return s


def bar_fill(w, h, colours):
    s = Svg(w, h)
    s.rect(0, 0, w, h, h / 2, fill=lit(s, colours))
    s.rect(h * 0.4, h * 0.14, w - h * 0.8, h * 0.3, h * 0.15, fill=WHITE, fill_opacity=0.45)
    return s


def close_button():
    s = Svg(110, 116)
    glossy_circle(s, 55, 52, 48, RED, ow=6, depth=8)
    for angle in (45, -45):
        s.rect(51 - 4, 22, 16, 60, 8, fill=WHITE, stroke=OUTLINE, stroke_width=4, transform=f"rotate({angle} 55 52)")
    return s


def red_dot():
    s = Svg(44, 44)
    glossy_circle(s, 22, 21, 17, RED, ow=4, depth=3)
    return s


def backdrop():
    s = Svg(1080, 1920)
    s.rect(0, 0, 1080, 1920, fill="#1a0d03", fill_opacity=0.68)
    return s


def light_rays(size=720):
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c, c * 0.62, fill=s.radial([(0, "#fff6b0", 0.9), (1, "#ffd84a", 0.0)]))
    rays(s, c, c, c, 16, "#fff2a0", opacity=0.5, width=0.45)
    return s


def sparkle_sprite():
    s = Svg(64, 64)
    sparkle(s, 32, 32, 30, "#fff6b0")
    sparkle(s, 32, 32, 16, WHITE)
    return s


def hand():
    """The guide's pointing hand, fingertip at the top left."""
    s = Svg(130, 150)
    skin = ("#fff0e0", "#ffd2b0", "#d99a70")
    s.path("M30,18 C30,6 48,6 48,18 L48,60 C56,52 70,56 70,64 C78,58 92,62 92,72 C100,68 112,74 112,86 "
           "L112,112 C112,132 96,146 74,146 L62,146 C44,146 34,136 26,122 L10,92 C4,80 18,72 28,82 L30,86 Z",
           fill=lit(s, skin), stroke=OUTLINE, stroke_width=6, stroke_linejoin="round")
    for x, y0 in ((48, 60), (70, 64), (92, 72)):
        s.line(x, y0, x, y0 + 22, stroke=skin[2], stroke_width=4, stroke_linecap="round")
    s.rect(60, 128, 52, 20, 8, fill=lit(s, BLUE), stroke=OUTLINE, stroke_width=5)
    return s


def tips_bg():
    s = Svg(860, 170)
    s.rect(6, 6, 848, 150, 75, fill="#3a1d08", fill_opacity=0.85, stroke=HONEY[1], stroke_width=6)
    return s


def star_sprite(on):
    s = Svg(120, 124)
    star(s, 60, 64, 54, HONEY if on else GREY, ow=6, depth=6, inner=0.52, gloss=on)
    return s


def ad_badge():
    return icon_sprite(90, icons.play_badge)


def sprites():
    for name, colours in BUTTONS.items():
        yield f"Sprites/Common/Button_{name}", button(colours)
    yield "Sprites/Common/Button_Small_Green", button(GREEN, 300, 110, 12)
    yield "Sprites/Common/Button_Close", close_button()
    yield "Sprites/Common/Panel_Frame", frame(900, 1120)
    yield "Sprites/Common/Panel_Frame_Small", frame(860, 640)
    yield "Sprites/Common/Panel_Ribbon", ribbon()
    yield "Sprites/Common/Bar_Frame", bar_frame(620, 64)
    yield "Sprites/Common/Bar_Fill_Green", bar_fill(600, 44, GREEN)
    yield "Sprites/Common/Bar_Fill_Honey", bar_fill(600, 44, HONEY)
    yield "Sprites/Common/RedDot", red_dot()
    yield "Sprites/Common/Icon_Ad", ad_badge()
    yield "Sprites/Common/Backdrop", backdrop()
    yield "Sprites/Common/Light_Rays", light_rays()
    yield "Sprites/Common/Sparkle", sparkle_sprite()
    yield "Sprites/Common/Hand", hand()
    yield "Sprites/Common/Tips_Bg", tips_bg()
    yield "Sprites/Common/Star_On", star_sprite(True)
    yield "Sprites/Common/Star_Off", star_sprite(False)
