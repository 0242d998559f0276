"""Sprites/Dice: the dice board's own art: its background, the start platform, the roll button, the
gift line and the shadows under the die and the floating
reward icons."""
import icons
from atlas_dicestep import PLATFORM_H, PLATFORM_W, platform
from palette import GREEN, HONEY, ORANGE, OUTLINE, RED, SHADOW, WHITE
from scenery import background
from shapes import glossy_rect, ground_shadow, star_points
from svg import Svg, icon_sprite


def _flag(s, cx, cy):
    s.line(cx - 10, cy + 14, cx - 10, cy - 46, stroke=OUTLINE, stroke_width=7, stroke_linecap="round")
    s.path(f"M{cx - 10},{cy - 46} Q{cx + 14},{cy - 56} {cx + 36},{cy - 42} Q{cx + 14},{cy - 30} {cx - 10},{cy - 20} Z",
           fill=s.linear([(0, RED[0]), (1, RED[1])]), stroke=OUTLINE, stroke_width=4, stroke_linejoin="round")
    s.polygon(star_points(cx + 10, cy - 38, 7, 3), fill=HONEY[0])


def start_platform():
    s = Svg(PLATFORM_W, PLATFORM_H)
    platform(s, RED, _flag)
    return s


def roll_button():
    s = Svg(420, 190)
    glossy_rect(s, 6, 6, 408, 160, 60, ORANGE, ow=7, depth=16)
    with s.centred(88, 84, 110, rotate=-12):
        icons.die(s, 6)
    return s


def gift_line():
    s = Svg(660, 84)
    s.rect(4, 4, 652, 70, 35, fill=SHADOW, fill_opacity=0.5, stroke=OUTLINE, stroke_width=5)
    with s.centred(42, 38, 70):
        icons.gift(s)
    return s


def shadow(w, h):
    s = Svg(w, h)
    ground_shadow(s, w / 2, h / 2, w / 2 - 2, h / 2 - 2, opacity=0.3)
    return s


def board_background():
    s = background("#ffe9a8", "#ffd36a", hill_colours=GREEN, comb_opacity=0.18)
    return s


def energy_icon():
    return icon_sprite(90, icons.energy)


def sprites():
    yield "Sprites/Dice/Board_Background", board_background()
    yield "Sprites/Dice/Step_Start", start_platform()
    yield "Sprites/Dice/Roll_Button", roll_button()
    yield "Sprites/Dice/Gift_Line", gift_line()
    yield "Sprites/Dice/Icon_Energy", energy_icon()
    yield "Sprites/Dice/Shadow_Icon", shadow(90, 28)
    yield "Sprites/Dice/Shadow_Die", shadow(170, 44)
