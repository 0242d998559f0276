#!/bin/sh
# A bot script for the game: one tap-any line repeated, LINES times (10,000 unless given). Each line
# answers whatever the game shows next as soon as it can be tapped.
#   examples/bot.sh [LINES] > bot.txt
lines=${1:-10000}
line="tap-any BtnRoll btn_Accept btn_Buy btn_Open btn_Get btn_Spin btn_Claim btn_Close btn_GiveUp btn_Nothanks btn_no btn_Go btn_SkipAd btn_CloseAd trans_guideMask"
yes "$line" | head -n "$lines"
