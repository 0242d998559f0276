"""Sprites/Popups: pictures of the smaller pop-ups: the extra reward's gift box, the buy-energy
offer, the rate-us bee and the terms scroll."""
import atlas_bee
import icons
import lettering
from palette import CREAM, HONEY, OUTLINE, RED, WHITE
from shapes import lit, rays, sparkle
from svg import Svg


def gift_box():
    s = Svg(340, 340)
    rays(s, 170, 170, 170, 14, "#fff2a0", opacity=0.45)
    with s.centred(170, 180, 290):
        icons.gift(s)
    sparkle(s, 60, 70, 20)
    sparkle(s, 290, 110, 14)
    return s


def energy_offer():
    s = Svg(300, 300)
    rays(s, 150, 150, 150, 12, "#fff2a0", opacity=0.45)
    with s.centred(130, 160, 200, rotate=-10):
        icons.die(s, 6)
    with s.centred(210, 120, 150, rotate=12):
        icons.energy(s)
    lettering.word(s, "+10", 214, 250, 70, WHITE, outline=OUTLINE, outline_width=12)
    return s


def rate_bee():
    s = Svg(360, 300)
    for i, x in enumerate((60, 120, 180, 240, 300)):
        with s.centred(x, 60 if i in (0, 4) else 40, 70):
            icons.star_icon(s)
    with s.centred(180, 190, 220):
        atlas_bee.front(s)
    return s


def terms_scroll():
    s = Svg(240, 240)
    s.rect(50, 30, 140, 180, 12, fill=lit(s, (WHITE, CREAM, "#d9c9a0")), stroke=OUTLINE, stroke_width=7)
    for y in (70, 100, 130, 160):
        s.rect(76, y, 88 if y != 160 else 54, 10, 5, fill="#c9b48a")
    for y in (30, 210):
        s.rect(34, y - 16, 172, 32, 16, fill=lit(s, HONEY), stroke=OUTLINE, stroke_width=7)
    s.circle(190, 186, 32, fill=lit(s, RED), stroke=OUTLINE, stroke_width=6)
    s.polyline([(176, 186), (186, 198), (206, 174)], stroke=WHITE, stroke_width=8, stroke_linecap="round",
               stroke_linejoin="round")
    return s


def sprites():
    yield "Sprites/Popups/Gift_Box", gift_box()
    yield "Sprites/Popups/Energy_Offer", energy_offer()
    yield "Sprites/Popups/Rate_Bee", rate_bee()
    yield "Sprites/Popups/Terms_Scroll", terms_scroll()
