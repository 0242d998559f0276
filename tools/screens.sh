#!/usr/bin/env bash
# A gallery of the whole game: one screenshot of every screen and pop-up, in English and in
# Portuguese, each from the same staged player, tiled into one labelled contact sheet per language
# and one for both.   tools/screens.sh [OUT_DIR]   (default build/screens)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screens}
tools/install-deps.sh imagemagick
cmake --preset release >/dev/null
cmake --build --preset release --target tavrin >/dev/null
tavrin=build/release/tavrin

# The screens a player meets, in the order they meet them; "NAME VARIANT" where a screen has views.
screens=(
  GamePanelDice GamePanelScratch GamePanelSlots GamePanelWheel
  PopPanel_Terms PopPanel_ExtraReward "PopPanel_DiceReward gold" "PopPanel_DiceReward cash" PopPanel_DiceSlots
  PopPanel_Double PopPanel_DiceBuyEnergy PopPanel_Cashout PopPanel_Tips PopPanel_Rateus
  PopPanel_Sign PopPanel_Phone LD_Main LD_Pop PopPanel_Setting PopPanel_ExchangeTask
  "PopPanel_Exchange cash" "PopPanel_Exchange token"
)
run() {  # run DATA_DIR LANGUAGE SCRIPT
  "$tavrin" --headless --data-dir "$1" --lang "$2" --fixed-dt 0.0166667 --seed 7 \
    --clock "2025-03-14 10:00:00" --script "$3" >/dev/null
}

rm -rf "$out" && mkdir -p "$out"
for language in en pt; do
  shots="$out/$language"
  mkdir -p "$shots"
  base="$out/data-$language"
  # A returning package-B player, every guide done, so every button of the menu is there and free.
  for key in Tavrin_PackB Tavrin_GuideDice Tavrin_GuideScratch Tavrin_GuideSlots; do
    "$tavrin" prefs set --data-dir "$base" "$key" int 1 >/dev/null
  done
  "$tavrin" prefs set --data-dir "$base" Tavrin_FirstCome int 0 >/dev/null
  "$tavrin" prefs set --data-dir "$base" Tavrin_Cash int 1234 >/dev/null
  printf 'frames 20\nscreenshot %s\nwait-until btn_Setting 30\n' "$shots/00_Loading.png" > "$out/intro.txt"
  run "$base" "$language" "$out/intro.txt"
  index=1
  for screen in "${screens[@]}"; do
    read -r name variant <<<"$screen"
    label=$(printf '%02d_%s%s' "$index" "$name" "${variant:+_$variant}")
    data="$out/data-$language-$index"
    cp -r "$base" "$data"
    printf 'wait-until btn_Setting 30\nshow %s %s\nseconds 1.5\nscreenshot %s\n' \
      "$name" "$variant" "$shots/$label.png" > "$out/show.txt"
    run "$data" "$language" "$out/show.txt" || echo "screens: $label failed (see $data/tavrin.log)" >&2
    rm -rf "$data"
    index=$((index + 1))
  done
  montage -font assets/Fonts/NotoSans-Regular.ttf -label '%t' -pointsize 16 "$shots"/*.png -tile 6x -geometry 270x480+8+8 -background '#e8e0d0' \
    "$out/gallery-$language.png"
  echo "screens: $out/gallery-$language.png"
done
montage "$out/gallery-en.png" "$out/gallery-pt.png" -tile 2x -geometry +16+0 -background '#e8e0d0' "$out/gallery.png"
rm -f "$out/intro.txt" "$out/show.txt"
echo "screens: $out/gallery.png"
