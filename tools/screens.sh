#!/usr/bin/env bash
# A gallery of the whole game and the check of its layout: every screen and pop-up in English and
# Portuguese, package A and package B, on a phone (9:16) and a tall phone (9:20), each from the same
# staged player, screenshotted and checked
# (check-layout: texts outside their panel, controls covered, labels too faint, buttons under a
# finger's size). A line per screen as it is done, then a labelled contact sheet per language,
# package and shape, and one of package B in both languages and shapes.
#   tools/screens.sh [--check] [--jobs N] [OUT_DIR]     (default build/screens)
# --check leaves out the contact sheets. Exits 1 when the check finds anything. TAVRIN names the
# game to run (a ctest passes its build's); otherwise the release build is brought up to date.
set -euo pipefail
cd "$(dirname "$0")/.."
check_only=0
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
out=build/screens
while [[ $# -gt 0 ]]; do
  case "$1" in
    --check) check_only=1 ;;
    --jobs) jobs=$2; shift ;;
    -*) echo "usage: tools/screens.sh [--check] [--jobs N] [OUT_DIR]" >&2; exit 2 ;;
    *) out=$1 ;;
  esac
  shift
done
if [[ -n "${TAVRIN:-}" ]]; then
  tavrin=$TAVRIN
else
  cmake --preset release >/dev/null
  cmake --build --preset release --target tavrin >/dev/null
  tavrin=build/release/tavrin
fi
[[ $check_only == 1 ]] || tools/install-deps.sh imagemagick >/dev/null

# The screens a player meets, in the order they meet them; "NAME VARIANT" where a screen has views.
screens=(
  GamePanelDice GamePanelScratch GamePanelSlots GamePanelWheel
  PopPanel_Terms PopPanel_ExtraReward "PopPanel_DiceReward gold" "PopPanel_DiceReward cash" PopPanel_DiceSlots "PopPanel_DiceSlots miss"
  PopPanel_Double PopPanel_DiceBuyEnergy PopPanel_Cashout PopPanel_Tips PopPanel_Rateus
  PopPanel_Sign PopPanel_Phone LD_Main LD_Pop PopPanel_Setting PopPanel_ExchangeTask
  "PopPanel_Exchange cash" "PopPanel_Exchange token"
  "MenuGuide dice" "MenuGuide dice2" "MenuGuide scratch" "MenuGuide slots"
)
# The first-play guides run in package B only; "dice2" is the dice guide's second step.
declare -A step_to=(["MenuGuide dice2"]="MenuGuide dice")
declare -A step_then=(["MenuGuide dice2"]='seconds 1.2\ntap trans_guideMask\nseconds 1.5\n')
languages=(en pt)
packages=(B A)
shapes=(phone tall)
declare -A window=([phone]=540x960 [tall]=540x1200)

run() {  # run DATA_DIR LANGUAGE SHAPE SCRIPT
  "$tavrin" --headless --data-dir "$1" --lang "$2" --window "${window[$3]}" --fixed-dt 0.0166667 --seed 7 \
    --clock "2025-03-14 10:00:00" --script "$4"
}

rm -rf "$out" && mkdir -p "$out"
# A returning player, every guide done, so every button of the menu is there and free.
for language in "${languages[@]}"; do
  for package in "${packages[@]}"; do
    base="$out/data-$language-$package"
    for key in Tavrin_GuideDice Tavrin_GuideScratch Tavrin_GuideSlots; do
      "$tavrin" prefs set --data-dir "$base" "$key" int 1 >/dev/null
    done
    "$tavrin" prefs set --data-dir "$base" Tavrin_PackB int "$([[ $package == B ]] && echo 1 || echo 0)" >/dev/null
    "$tavrin" prefs set --data-dir "$base" Tavrin_FirstCome int 0 >/dev/null
    "$tavrin" prefs set --data-dir "$base" Tavrin_Cash int 1234 >/dev/null
  done
done

# One screen of one language, package and shape: its screenshot, its findings in a file, a line on stdout.
shoot() {  # shoot LANGUAGE PACKAGE SHAPE INDEX SCREEN
  local language=$1 package=$2 shape=$3 index=$4 name variant label shots data script log
  read -r name variant <<<"$5"
  label=$(printf '%02d_%s%s' "$index" "$name" "${variant:+_$variant}")
  shots="$out/$language-$package-$shape"
  data="$out/run-$language-$package-$shape-$index"
  script="$data.txt"
  log="$data.out"
  cp -r "$out/data-$language-$package" "$data"
  if [[ $index == 0 ]]; then
    printf 'frames 20\nscreenshot %s\ncheck-layout %s\n' "$shots/$label.png" "$label" > "$script"
  else
    local shown="${step_to[$5]:-$5}"
    printf "wait-until btn_Setting 30\nshow %s\nseconds 1.5\n${step_then[$5]:-}screenshot %s\ncheck-layout %s\n" \
      "$shown" "$shots/$label.png" "$label" > "$script"
  fi
  local status=ok
  run "$data" "$language" "$shape" "$script" > "$log" 2>&1 || status=failed
  local findings
  findings=$(grep -c '^layout ' "$log" || true)
  if [[ $findings -gt 0 ]]; then
    status="$findings findings"
  elif [[ $status == failed ]]; then
    status="failed: $(grep -m1 'tavrin:' "$log" || tail -1 "$log")"
  fi
  {
    echo "screens: $language $package $shape $label: $status"
    grep '^layout ' "$log" | sed "s/^layout [^:]*: /  /" || true
  } > "$data.report"
  [[ $status == ok ]] && rm -rf "$data" "$log"
  rm -f "$script"
  cat "$data.report"
}

running=0
for language in "${languages[@]}"; do
  for package in "${packages[@]}"; do
    for shape in "${shapes[@]}"; do
      mkdir -p "$out/$language-$package-$shape"
      index=0
      for screen in Loading "${screens[@]}"; do
        [[ $package == A && $screen == MenuGuide* ]] && continue
        shoot "$language" "$package" "$shape" "$index" "$screen" &
        index=$((index + 1))
        running=$((running + 1))
        if [[ $running -ge $jobs ]]; then
          wait -n || true
          running=$((running - 1))
        fi
      done
    done
  done
done
wait

cat "$out"/run-*.report > "$out/report.txt"
rm -f "$out"/run-*.report
failed=$(grep -c -v '^screens: .*: ok$' <(grep '^screens:' "$out/report.txt") || true)

if [[ $check_only == 0 ]]; then
  for language in "${languages[@]}"; do
    for package in "${packages[@]}"; do
      for shape in "${shapes[@]}"; do
        sheet="$out/gallery-$language-$package-$shape.png"
        montage -font assets/Fonts/NotoSans-Regular.ttf -label '%t' -pointsize 16 "$out/$language-$package-$shape"/*.png \
          -tile 6x -geometry 270x+8+8 -background '#e8e0d0' "$sheet"
        echo "screens: $sheet"
      done
    done
  done
  montage "$out"/gallery-{en,pt}-B-{phone,tall}.png -tile 4x -geometry +16+0 -background '#e8e0d0' "$out/gallery.png"
  echo "screens: $out/gallery.png"
fi
if [[ $failed -gt 0 ]]; then
  echo "screens: $failed screens with findings or failures (all in $out/report.txt)" >&2
  exit 1
fi
echo "screens: every screen checked, nothing found"
