"""Sprites/Menu: the menu frame: the currency bar (cash on the left, gold in the middle, the special
token on the right), the four game tabs with their counters, and the round side buttons."""
import icons
from palette import BLUE, BROWN, GREEN, HONEY, OUTLINE, PURPLE, RED, SHADOW, WHITE
from shapes import glossy_circle, glossy_rect, lit
from svg import Svg, icon_sprite

ICON = 96
TABS = {"Scratch": icons.scratch_ticket, "Dice": icons.die, "Slots": icons.slot_machine, "Wheel": icons.wheel}
SIDE_BUTTONS = {"Setting": (icons.gear, BLUE), "Sign": (icons.calendar, GREEN), "Phone": (icons.phone, PURPLE)}


def top_bar():
    s = Svg(1080, 200)
    s.rect(0, 0, 1080, 180, fill=s.linear([(0, "#b86a1e"), (1, BROWN[1])]))
    s.path("M0,170 Q540,210 1080,170 V186 Q540,226 0,186 Z", fill=BROWN[2])
    s.path("M0,176 Q540,216 1080,176", fill="none", stroke=OUTLINE, stroke_width=6)
    s.rect(0, 0, 1080, 30, fill=WHITE, fill_opacity=0.12)
    return s


def currency_pill():
    """The slot behind each amount; the icon sits over its left end."""
    s = Svg(320, 96)
    s.rect(4, 10, 312, 78, 39, fill=SHADOW, fill_opacity=0.55, stroke=OUTLINE, stroke_width=5)
    s.rect(20, 16, 280, 18, 9, fill=WHITE, fill_opacity=0.12)
    glossy_circle(s, 284, 49, 24, GREEN, ow=4, depth=3)
    s.rect(272, 45, 24, 8, 3, fill=WHITE)
    s.rect(280, 37, 8, 24, 3, fill=WHITE)
    return s


def tab_bar():
    s = Svg(1080, 260)
    s.path("M0,40 Q540,0 1080,40 V260 H0 Z", fill=BROWN[2])
    s.path("M0,52 Q540,12 1080,52 V260 H0 Z", fill=s.linear([(0, "#c9822e"), (1, BROWN[1])]), stroke=OUTLINE,
           stroke_width=6)
    s.path("M40,64 Q540,28 1040,64", fill="none", stroke=WHITE, stroke_width=6, stroke_opacity=0.25)
    return s


def tab_background(on):
    s = Svg(240, 220)
    colours = HONEY if on else ("#e8c08a", "#c98a4a", "#8a5220")
    glossy_rect(s, 10, 10, 220, 190, 46, colours, ow=6, depth=10 if on else 6)
    return s


def counter_badge():
    s = Svg(90, 60)
    glossy_rect(s, 4, 4, 82, 48, 24, RED, ow=4, depth=4)
    return s


def icon(draw, size=ICON):
    return icon_sprite(size, draw)


def side_button(draw, colours):
    s = Svg(130, 136)
    glossy_circle(s, 65, 62, 58, colours, ow=6, depth=8)
    with s.centred(65, 60, 84):
        draw(s)
    return s


def guide_mask():
    s = Svg(1080, 1920)
    s.rect(0, 0, 1080, 1920, fill="#120800", fill_opacity=0.72)
    return s


def sprites():
    yield "Sprites/Menu/TopBar", top_bar()
    yield "Sprites/Menu/Currency_Pill", currency_pill()
    yield "Sprites/Menu/Icon_Cash", icon(icons.cash)
    yield "Sprites/Menu/Icon_Gold", icon(icons.gold)
    yield "Sprites/Menu/TabBar", tab_bar()
    yield "Sprites/Menu/Tab_On", tab_background(True)
    yield "Sprites/Menu/Tab_Off", tab_background(False)
    yield "Sprites/Menu/Tab_Counter", counter_badge()
    for name, draw in TABS.items():
        yield f"Sprites/Menu/Tab_{name}", icon(draw, 150)
    for name, (draw, colours) in SIDE_BUTTONS.items():
        yield f"Sprites/Menu/Button_{name}", side_button(draw, colours)
    yield "Sprites/Menu/Guide_Mask", guide_mask()
