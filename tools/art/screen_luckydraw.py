"""LuckyDraw/LD_SpriteAtlas/LD_Main and LD_Pop: the lucky-draw screen (the prize dial, section
cards, task buttons, sign days) and the icons of its reward pop-up; Sprites/Sign: the day cards of
the daily sign-in pop-up.

The wheel is drawn with cell i centred i x 45 degrees clockwise from the top, so a z rotation of
i x 45 degrees (counter-clockwise) brings it under the pointer at the top. The cells carry no
icons: the screen lays an icon and a caption over each."""
import math

import icons
from palette import BLUE, CREAM, GREEN, GREY, HONEY, ORANGE, OUTLINE, PINK, PURPLE, RED, SHADOW, WHITE
from shapes import glossy_circle, glossy_polygon, glossy_rect, lit, rays, sparkle, star_points, ticket_path
from svg import Svg

MAIN = "LuckyDraw/LD_SpriteAtlas/LD_Main"
POP = "LuckyDraw/LD_SpriteAtlas/LD_Pop"
WHEEL = 860
CELL_COLOURS = (RED, HONEY, PURPLE, GREEN, BLUE, ORANGE, PINK, HONEY)


def ld_ticket(s):
    """A golden draw ticket with a star."""
    with s.group(transform="rotate(-12 50 52)"):
        s.path(ticket_path(8, 28, 84, 50, 9), fill=HONEY[2], stroke=OUTLINE, stroke_width=4.5, transform="translate(0 5)")
        s.path(ticket_path(8, 28, 84, 50, 9), fill=lit(s, HONEY), stroke=OUTLINE, stroke_width=4.5)
        s.line(64, 32, 64, 74, stroke=OUTLINE, stroke_width=2.5, stroke_dasharray="4 4")
        s.polygon(star_points(36, 53, 15, 6.5), fill=RED[1], stroke=OUTLINE, stroke_width=3, stroke_linejoin="round")
        s.circle(78, 53, 6, fill=WHITE, stroke=OUTLINE, stroke_width=2.5)


def phone_piece(s):
    """A puzzle piece with the phone on it: one tenth of the prize."""
    d = ("M20,30 H40 C40,18 60,18 60,30 H80 V50 C92,50 92,70 80,70 V90 H20 V70 C32,70 32,50 20,50 Z")
    s.path(d, fill=BLUE[2], stroke=OUTLINE, stroke_width=4.5, transform="translate(0 4)")
    s.path(d, fill=lit(s, BLUE), stroke=OUTLINE, stroke_width=4.5, stroke_linejoin="round")
    with s.centred(50, 60, 52):
        icons.phone(s)


def icon_sprite(size, draw, glow=False):
    s = Svg(size, size)
    if glow:
        rays(s, size / 2, size / 2, size * 0.5, 12, "#fff2a8", opacity=0.45)
    with s.centred(size / 2, size / 2, size * (0.86 if glow else 1.0)):
        draw(s)
    return s


def wheel():
    s = Svg(WHEEL, WHEEL)
    c, r = WHEEL / 2, WHEEL / 2 - 14
    s.circle(c, c + 10, r, fill=SHADOW, fill_opacity=0.3)
    s.circle(c, c, r, fill=lit(s, HONEY), stroke=OUTLINE, stroke_width=10)
    inner = r - 46
    for i in range(8):
        a0 = math.radians(i * 45 - 22.5 - 90)
        a1 = math.radians(i * 45 + 22.5 - 90)
        colours = CELL_COLOURS[i]
        s.path(f"M{c},{c} L{c + inner * math.cos(a0):.1f},{c + inner * math.sin(a0):.1f} "
               f"A{inner:.1f},{inner:.1f} 0 0 1 {c + inner * math.cos(a1):.1f},{c + inner * math.sin(a1):.1f} Z",
               fill=s.radial([(0, colours[0]), (1, colours[1])], r=0.9), stroke=OUTLINE, stroke_width=5)
    for i in range(16):
        a = math.radians(i * 22.5 - 90)
        x, y = c + (r - 23) * math.cos(a), c + (r - 23) * math.sin(a)
        s.circle(x, y, 9, fill=WHITE if i % 2 else "#fff0a0", stroke=OUTLINE, stroke_width=3)
    return s


def pointer():
    s = Svg(120, 150)
    glossy_polygon(s, [(20, 20), (100, 20), (60, 138)], RED, ow=7, depth=6)
    glossy_circle(s, 60, 36, 20, HONEY, ow=5, depth=3)
    return s


def start_button():
    s = Svg(260, 260)
    glossy_circle(s, 130, 124, 116, RED, ow=9, depth=12)
    s.circle(130, 124, 92, fill="none", stroke=WHITE, stroke_width=5, stroke_opacity=0.5)
    return s


def section(w, h, colours=HONEY):
    s = Svg(w, h)
    s.rect(10, 20, w - 20, h - 24, 44, fill=SHADOW, fill_opacity=0.25)
    s.rect(6, 6, w - 12, h - 20, 42, fill=lit(s, colours), stroke=OUTLINE, stroke_width=7)
    s.rect(26, 26, w - 52, h - 60, 28, fill=s.linear([(0, WHITE), (1, CREAM)]), stroke=colours[2], stroke_width=4)
    return s


def title_tab(w=520, h=96):
    s = Svg(w, h)
    glossy_rect(s, 6, 6, w - 12, h - 20, (h - 20) / 2, ORANGE, ow=6, depth=8)
    return s


def task_button(colours, done):
    s = Svg(230, 100)
    glossy_rect(s, 4, 4, 222, 82, 38, colours, ow=5, depth=8)
    if done:
        s.polyline([(88, 46), (108, 64), (144, 28)], stroke=WHITE, stroke_width=13, stroke_linecap="round",
                   stroke_linejoin="round")
    return s


def sign_day(colours, signed):
    s = Svg(128, 176)
    glossy_rect(s, 5, 5, 118, 156, 22, colours, ow=5, depth=8)
    s.rect(16, 14, 96, 34, 14, fill=WHITE, fill_opacity=0.35)
    if signed:
        s.circle(64, 98, 34, fill=GREEN[1], stroke=OUTLINE, stroke_width=5)
        s.polyline([(48, 98), (60, 110), (82, 86)], stroke=WHITE, stroke_width=9, stroke_linecap="round",
                   stroke_linejoin="round")
    return s


def back_button():
    s = Svg(120, 120)
    glossy_circle(s, 60, 56, 50, BLUE, ow=6, depth=8)
    s.polyline([(70, 30), (42, 56), (70, 82)], stroke=WHITE, stroke_width=14, stroke_linecap="round",
               stroke_linejoin="round")
    return s


def page_background():
    s = Svg(540, 960)
    s.rect(0, 0, 540, 960, fill=s.linear([(0, "#7a3bd0"), (0.55, "#c0459a"), (1, "#ff9a52")]))
    for i, (x, y, r) in enumerate(((60, 90, 10), (470, 150, 14), (90, 420, 8), (480, 520, 11), (70, 800, 13),
                                   (430, 880, 9), (260, 40, 7))):
        sparkle(s, x, y, r, opacity=0.7 if i % 2 else 0.5)
    return s


def progress_frame():
    s = Svg(560, 56)
    s.rect(3, 3, 554, 50, 25, fill="#4a2410", fill_opacity=0.75, stroke=OUTLINE, stroke_width=5)
    return s


def progress_fill():
    s = Svg(540, 40)
    s.rect(0, 0, 540, 40, 20, fill=lit(s, GREEN))
    s.rect(16, 6, 508, 12, 6, fill=WHITE, fill_opacity=0.45)
    return s


def day_card(colours):
    s = Svg(232, 300)
    glossy_rect(s, 6, 6, 220, 274, 30, colours, ow=6, depth=12)
    s.rect(22, 56, 188, 170, 20, fill=WHITE, fill_opacity=0.55)
    return s


def day_mask():
    s = Svg(232, 300)
    s.rect(6, 6, 220, 274, 30, fill="#3a1a05", fill_opacity=0.38)
    return s


def sprites():
    yield f"{MAIN}/LD_Sprite_Main_Phone_SAMSUNGDebris", icon_sprite(120, phone_piece)
    yield f"{MAIN}/LD_Sprite_Main_Cash", icon_sprite(120, icons.cash)
    yield f"{MAIN}/LD_Sprite_Main_Gold", icon_sprite(120, icons.gold)
    yield f"{MAIN}/LD_Sprite_Main_Ticket", icon_sprite(120, ld_ticket)
    yield f"{MAIN}/LD_Sprite_Main_Exchange", task_button(GREEN, False)
    yield f"{MAIN}/LD_Sprite_Main_TaskOver", task_button(GREY, True)
    yield f"{MAIN}/LD_Sprite_Main_SignDayBG", sign_day(HONEY, True)
    yield f"{MAIN}/LD_Sprite_Main_UnSignDayBG", sign_day((WHITE, CREAM, "#d9c9a0"), False)
    yield f"{MAIN}/LD_Sprite_Main_Wheel", wheel()
    yield f"{MAIN}/LD_Sprite_Main_Pointer", pointer()
    yield f"{MAIN}/LD_Sprite_Main_Start", start_button()
    yield f"{MAIN}/LD_Sprite_Main_Section", section(1000, 400)
    yield f"{MAIN}/LD_Sprite_Main_TitleTab", title_tab()
    yield f"{MAIN}/LD_Sprite_Main_Back", back_button()
    yield f"{MAIN}/LD_Sprite_Main_Background", page_background()
    yield f"{MAIN}/LD_Sprite_Main_BarFrame", progress_frame()
    yield f"{MAIN}/LD_Sprite_Main_BarFill", progress_fill()
    yield f"{MAIN}/LD_Sprite_Main_Prize", icon_sprite(220, icons.phone, glow=True)
    # The pop-up shows the cash icon at 0.4, so it is drawn at 2.5 times the others' size.
    yield f"{POP}/LD_Sprite_Pop_Phone_SAMSUNG", icon_sprite(240, phone_piece, glow=True)
    yield f"{POP}/LD_Sprite_Pop_Cash", icon_sprite(600, icons.cash, glow=True)
    yield f"{POP}/LD_Sprite_Pop_Gold", icon_sprite(240, icons.gold, glow=True)
    yield f"{POP}/LD_Sprite_Pop_Ticket", icon_sprite(240, ld_ticket, glow=True)
    yield "Sprites/Sign/Day_Card", day_card(HONEY)
    yield "Sprites/Sign/Day_Card_Today", day_card(GREEN)
    yield "Sprites/Sign/Day_Mask", day_mask()
