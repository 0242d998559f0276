"""Sprites/Exchange and Sprites/Setting: the gift-card exchange, its tasks and the side settings menu."""
import icons
from palette import BLUE, CREAM, GREEN, GREY, HONEY, OUTLINE, SHADOW, WHITE
from shapes import glossy_circle, glossy_rect, lit, sparkle
from svg import Svg, icon_sprite


def gift_card_tile(colours):
    """A redeem button: a coloured gift card on a cream tile; its value is a text widget below the card."""
    s = Svg(360, 300)
    s.rect(8, 14, 344, 280, 36, fill=SHADOW, fill_opacity=0.2)
    s.rect(6, 6, 348, 276, 36, fill=s.linear([(0, WHITE), (1, CREAM)]), stroke=OUTLINE, stroke_width=6)
    glossy_rect(s, 46, 34, 268, 160, 22, colours, ow=6, depth=8)
    s.rect(46, 84, 268, 26, fill=WHITE, fill_opacity=0.55)
    with s.centred(256, 150, 92):
        icons.gift(s)
    sparkle(s, 84, 60, 14)
    return s


def token_row():
    """A row of the token view: a pale band the token icon, its count and its button sit on."""
    s = Svg(820, 190)
    s.rect(6, 10, 808, 176, 40, fill=SHADOW, fill_opacity=0.18)
    s.rect(4, 4, 812, 172, 40, fill=s.linear([(0, WHITE), (1, "#ffe9b8")]), stroke=HONEY[2], stroke_width=5)
    return s


def side_menu():
    """The sliding settings menu: a tall honeycomb-edged board the full height of the screen."""
    s = Svg(640, 1920)
    s.rect(0, 0, 628, 1920, fill=lit(s, HONEY))
    s.rect(0, 0, 606, 1920, fill=s.linear([(0, WHITE), (1, CREAM)], x2=1.0, y2=0.0))
    s.rect(606, 0, 10, 1920, fill=OUTLINE, fill_opacity=0.6)
    s.rect(0, 0, 606, 260, fill=lit(s, HONEY))
    s.rect(0, 250, 606, 10, fill=OUTLINE, fill_opacity=0.5)
    return s


def menu_item():
    """A shortcut row of the settings menu; its icon and caption are widgets laid over it."""
    s = Svg(540, 150)
    glossy_rect(s, 6, 6, 528, 132, 40, (WHITE, "#fff0c8", "#e0b76e"), ow=5, depth=8)
    return s


def switch(on):
    """A sliding switch: green with the knob right when on, grey with the knob left when off."""
    s = Svg(200, 104)
    glossy_rect(s, 4, 6, 192, 90, 45, GREEN if on else GREY, ow=5, depth=6, gloss=False)
    glossy_circle(s, 150 if on else 50, 48, 36, (WHITE, "#f2ecdf", "#bdb3a2"), ow=5, depth=4)
    return s


def speaker(s):
    glossy_rect(s, 14, 36, 22, 30, 4, BLUE, ow=4, depth=3, gloss=False)
    s.polygon([(34, 36), (58, 16), (58, 86), (34, 66)], fill=lit(s, BLUE), stroke=OUTLINE, stroke_width=4,
              stroke_linejoin="round")
    for r in (16, 28):
        s.path(f"M{66},{51 - r} A{r},{r} 0 0 1 {66},{51 + r}", fill="none", stroke=OUTLINE, stroke_width=6,
               stroke_linecap="round")


def note(s):
    s.path("M36,74 V22 L82,12 V64", fill="none", stroke=OUTLINE, stroke_width=7, stroke_linejoin="round")
    glossy_circle(s, 28, 76, 13, BLUE, ow=4, depth=3)
    glossy_circle(s, 74, 66, 13, BLUE, ow=4, depth=3)


def shop(s):
    """A little shop front: a striped awning over a counter with a gift card."""
    glossy_rect(s, 16, 40, 68, 50, 6, (WHITE, CREAM, "#d9c9a0"), ow=4, depth=3, gloss=False)
    for i in range(4):
        colours = ("#ff8a7a", "#ee3f33", "#a81c18") if i % 2 == 0 else (WHITE, CREAM, "#d9c9a0")
        glossy_rect(s, 10 + i * 20, 18, 20, 26, 6, colours, ow=3, depth=2, gloss=False)
    with s.centred(50, 66, 44):
        icons.gift_card(s)


def sprites():
    yield "Sprites/Exchange/Card_Green", gift_card_tile(GREEN)
    yield "Sprites/Exchange/Card_Blue", gift_card_tile(BLUE)
    yield "Sprites/Exchange/Card_Honey", gift_card_tile(HONEY)
    yield "Sprites/Exchange/Token_Row", token_row()
    yield "Sprites/Exchange/Task_Ads", icon_sprite(120, icons.play_badge)
    yield "Sprites/Exchange/Task_Days", icon_sprite(120, icons.calendar)
    yield "Sprites/Setting/Side_Menu", side_menu()
    yield "Sprites/Setting/Menu_Item", menu_item()
    yield "Sprites/Setting/Switch_On", switch(True)
    yield "Sprites/Setting/Switch_Off", switch(False)
    yield "Sprites/Setting/Icon_Sound", icon_sprite(110, speaker)
    yield "Sprites/Setting/Icon_Music", icon_sprite(110, note)
    yield "Sprites/Setting/Icon_Shop", icon_sprite(110, shop)
