"""Sprites/Redeem: pictures of the redemption pop-ups: the phone prize of the reminder."""
import icons
from shapes import rays, sparkle
from svg import Svg


def phone_prize():
    s = Svg(360, 420)
    rays(s, 180, 210, 200, 16, "#fff2a0", opacity=0.4)
    with s.centred(180, 215, 330):
        icons.phone(s)
    with s.centred(290, 330, 110, rotate=14):
        icons.gift(s)
    sparkle(s, 70, 80, 22)
    sparkle(s, 300, 70, 16)
    sparkle(s, 60, 330, 14)
    return s


def sprites():
    yield "Sprites/Redeem/Phone_Prize", phone_prize()
