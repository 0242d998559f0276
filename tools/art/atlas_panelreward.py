"""SpriteAtlas/PanelRewardAtlas: the big reward pictures of the double-reward and sign-in pop-ups,
"PanelReward_" + the reward kind. The pop-up scales some kinds (gold 1.3, "777" and wheel tickets
0.6, fruits 2), so each native size is chosen to come out at about 200 units on screen."""
import icons
from palette import GREEN, HONEY, OUTLINE, WHITE
from shapes import rays, sparkle
from svg import Svg

SHOWN = 200


def _gold_pile(s):
    for cx, cy in ((30, 62), (70, 62), (50, 38)):
        with s.centred(cx, cy, 58):
            icons.gold(s)


def _cash_stack(s):
    with s.centred(50, 62, 70, rotate=-8):
        icons.cash(s)
    with s.centred(50, 42, 76, rotate=4):
        icons.cash(s)


def _sign_tickets(s):
    with s.centred(40, 58, 70, rotate=-10):
        icons.scratch_ticket(s)
    with s.centred(60, 44, 70, rotate=6):
        icons.scratch_ticket(s)
    sparkle(s, 84, 20, 8)


# name -> (drawing, the scale the pop-up shows it at)
REWARDS = {
    "Gold": (_gold_pile, 1.3),
    "Diamond": (icons.diamond, 1.0),
    "Cherry": (icons.cherry, 2.0),
    "Orange": (icons.orange, 2.0),
    "Watermalen": (icons.watermelon, 2.0),
    "SSS": (icons.sss, 0.6),
    "ScratchTicket": (icons.scratch_ticket, 1.0),
    "Amazon": (icons.gift_card, 1.0),
    "WheelTicket": (icons.wheel_ticket, 0.6),
    "SignScratchTicket": (_sign_tickets, 1.0),
    "Gold_small": (icons.gold, 1.0),
    "Cash_big": (_cash_stack, 1.0),
}


def sprites():
    for name, (draw, shown_scale) in REWARDS.items():
        size = round(SHOWN / shown_scale)
        s = Svg(size, size)
        rays(s, size / 2, size / 2, size * 0.5, 12, "#fff2a8", opacity=0.45)
        with s.centred(size / 2, size / 2, size * 0.86):
            draw(s)
        yield f"SpriteAtlas/PanelRewardAtlas/PanelReward_{name}", s
