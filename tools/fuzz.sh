#!/usr/bin/env bash
# Builds every fuzz target in tools/fuzz/ with clang (libFuzzer, address and undefined-behaviour
# sanitizers) against the project libraries built by clang in a build folder of their own, then
# runs each target for SECONDS with a seed corpus taken from the shipped assets.
# Usage: tools/fuzz.sh [-s SECONDS] [-b BUILD_DIR] [-r REFERENCE_BUILD] [TARGET...]
#   (default 20 s, build/fuzz, every target). REFERENCE_BUILD is a build of this same tree by the
#   system compiler (ctest passes its own): linking the targets against its libraries tells which
#   library files they use, and only those are built by clang (a fifth of them); without it, or when
#   a target needs more, the whole libraries are.
# A finding leaves its input as BUILD_DIR/<target>-crash-*; replay it with BUILD_DIR/fuzz_<target> FILE.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=20
build="$root/build/fuzz"
reference=""
while getopts s:b:r: option; do
  case $option in
    s) seconds=$OPTARG ;;
    b) build=$OPTARG ;;
    r) reference=$OPTARG ;;
    *) echo "usage: $0 [-s SECONDS] [-b BUILD_DIR] [-r REFERENCE_BUILD] [TARGET...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -eq 0 ]; then
  set -- $(cd "$root/tools/fuzz" && ls *.cpp | sed 's/\.cpp$//')
fi
# clang and its libFuzzer runtime, the one that matches the compiler's version.
"$root/tools/install-deps.sh" clang >/dev/null || { echo "fuzz: cannot install clang" >&2; exit 2; }
cxx=$(command -v clang++ || command -v clang++-14) || { echo "fuzz: clang++ is not installed" >&2; exit 2; }
"$root/tools/install-deps.sh" "libclang-rt-$("$cxx" -dumpversion | cut -d. -f1)-dev" >/dev/null ||
  { echo "fuzz: cannot install the libFuzzer runtime" >&2; exit 2; }
# UBSan's "function" check does not build beside -fsanitize=fuzzer-no-link with clang 14 ("Cannot
# represent a difference across sections"); it checks calls through mistyped function pointers, which
# this code does not make.
sanitize="-fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
system_libs="$(pkg-config --libs sdl2 SDL2_image SDL2_ttf SDL2_mixer sqlite3 libcurl) -lpugixml -lpthread"
for target in "$@"; do
  [ -f "$root/tools/fuzz/$target.cpp" ] || { echo "fuzz: no target $target" >&2; exit 2; }
done

# The libraries get coverage instrumentation but no main: each target brings libFuzzer's.
cmake -S "$root" -B "$build/lib" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitize" -DTAVRIN_BUILD_TESTS=OFF -DTAVRIN_BUILD_BENCH=OFF \
  >/dev/null || { echo "fuzz: configure failed" >&2; exit 2; }
whole_libraries() {
  cmake --build "$build/lib" --target tavrin_game tavrin_engine -j"$jobs" || { echo "fuzz: library build failed" >&2; exit 2; }
  libs="$build/lib/libtavrin_game.a $build/lib/libtavrin_engine.a"
}

# Each target's own code, instrumented like the libraries, built side by side. The automation
# script parser lives in the executable, not in a library.
mkdir -p "$build/obj"
target_objects() {
  echo "$build/obj/$1.o"
  [ "$1" = script ] && echo "$build/obj/app_script.o"
}
compile() {
  "$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer-no-link $sanitize -I"$root" -DTAVRIN_FUZZ_ASSETS="\"$root/assets\"" \
    -c "$1" -o "$2" || touch "$2.failed"
}
rm -f "$build"/obj/*.failed
running=0
for target in "$@"; do
  compile "$root/tools/fuzz/$target.cpp" "$build/obj/$target.o" &
  [ "$target" = script ] && compile "$root/app/script.cpp" "$build/obj/app_script.o" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
done
wait

# The library files the targets use: the archive members the linker takes for them from the
# reference build's libraries, as the fuzz build's own object files.
used_library_files() {
  (cd "$build/lib" && ninja -t targets all) | sed -nE 's#^(CMakeFiles/tavrin_(engine|game)\.dir/[^:]*\.o):.*#\1#p' \
    >"$build/obj/objects.txt"
  members=$(for target in "$@"; do
    # shellcheck disable=SC2046,SC2086
    "$cxx" -fsanitize=fuzzer $sanitize $(target_objects "$target") "$reference/libtavrin_game.a" \
      "$reference/libtavrin_engine.a" $system_libs -o "$build/obj/probe" -Wl,-Map="$build/obj/probe.map" \
      >/dev/null 2>&1 || exit 1
    grep -oE 'libtavrin_(engine|game)\.a\([^)]+\)' "$build/obj/probe.map" || true
  done) || return 1
  sort -u <<<"$members" | while IFS='()' read -r archive member; do
    [ -n "$member" ] || continue
    library=${archive#libtavrin_}
    # A member is named by its file name only: a name two folders share takes both.
    grep -E "^CMakeFiles/tavrin_${library%.a}\.dir/(.*/)?${member//./\\.}\$" "$build/obj/objects.txt"
  done
}
libs=""
if [ -n "$reference" ] && used=$(used_library_files "$@"); then
  echo "== building the $(grep -c . <<<"$used") library files the targets use"
  rm -f "$build/used.a"
  # shellcheck disable=SC2086
  if [ -z "$used" ] || { cmake --build "$build/lib" -j"$jobs" --target $used && (cd "$build/lib" && ar qcs "$build/used.a" $used); }; then
    libs="$build/used.a"
    [ -n "$used" ] || ar qcs "$libs"
  fi
fi
[ -n "$libs" ] || whole_libraries

# Seeds: the shipped files each parser reads, plus a few hand-made inputs where nothing is shipped.
seed() {
  corpus="$build/corpus/$1"
  mkdir -p "$corpus"
  a="$root/assets"
  case $1 in
    audio_info) cp "$a"/AudioClips/*.ogg "$corpus/" 2>/dev/null ;;
    image_header) find "$a/SpriteAtlas" -name '*.svg' | head -n 40 | xargs -r cp -t "$corpus/"
                  find "$a" -name '*.png' | head -n 10 | xargs -r cp -t "$corpus/" ;;
    template) find "$a/Prefabs" -name '*.json' -size -16k | head -n 40 | xargs -r cp -t "$corpus/" ;;
    setting) cp "$a/ConfigAssets/SettingDefaults.json" "$corpus/"
             [ -f "$a/StreamingAssets/setting.json" ] && cp "$a/StreamingAssets/setting.json" "$corpus/" ;;
    rich_text) printf '%s' 'Win <color=#ffcc00>500</color> coins' >"$corpus/tag"
               printf '%s' '<color=#ff000080>a<color=#00ff00>b</color>c</color></color>' >"$corpus/nested" ;;
    date_time) printf '%s' '2024-02-29 23:59:59' >"$corpus/stored"; printf '%s' '2019-01-01' >"$corpus/date"
               printf '%s' '02/29/2024 00:00:01' >"$corpus/month-day-year" ;;
    saver_arrays) printf '%s' '01234567890123456789012345' >"$corpus/board"
                  printf '%s' '3,0,1,4,2,2,0,1,3' >"$corpus/card" ;;
    ld_save) printf '%s' '{"Ticket":3,"PhoneDebris":10,"PlayTime":2,"MoreTimesTask":[{"_TaskHasGetReward":false,"_TaskType":1,"_TaskNeedNum":5,"_TaskHasNotice":true}],"MoreDebrisTask":[],"SignDay":1,"LastSignDate":"02/29/2024 10:00:00","LastPlayDate":"03/01/2024 09:30:00","todayPlayDiceTime":4,"todayPlayDiceCircle":0,"todayWatchVideoTime":1,"scratchCount":2,"wheelCount":0,"slotsCount":1,"signHasNotice":false,"lastOpenAppDate":"03/01/2024 12:00:00"}' >"$corpus/record" ;;
    script) printf 'frames 10\ntap-any btn_Accept btn_Close\ndrag Scratch/cover -100 0 100 0 0.5\nwait-until PopPanel_Tips 5\nclock +86400\nexpect-text text_RollNum "3 / 5"\ndump out.json # end\n' >"$corpus/commands" ;;
  esac
  # libFuzzer needs at least one input to start from.
  [ -n "$(ls -A "$corpus")" ] || printf ' ' >"$corpus/empty"
  echo "$corpus"
}

failed=""
results=""
link() {
  # shellcheck disable=SC2046,SC2086
  "$cxx" -fsanitize=fuzzer $sanitize $(target_objects "$1") $libs $system_libs -o "$build/fuzz_$1"
}
for target in "$@"; do
  if [ -f "$build/obj/$target.o.failed" ] || { [ "$target" = script ] && [ -f "$build/obj/app_script.o.failed" ]; }; then
    failed="$failed $target(build)"
    continue
  fi
  if ! link "$target" 2>/dev/null; then
    if [ "$libs" = "$build/used.a" ]; then
      echo "== $target uses more than it did in the reference build: building the whole libraries"
      whole_libraries
    fi
    link "$target" || { failed="$failed $target(build)"; continue; }
  fi
  binary="$build/fuzz_$target"
  corpus=$(seed "$target")
  echo "== $target: fuzzing for ${seconds}s"
  log="$build/$target.log"
  # Inputs it learns go to a scratch folder: the seed folder stays the small shipped set.
  mkdir -p "$build/learned/$target"
  "$binary" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$build/$target-" "$build/learned/$target" "$corpus" >"$log" 2>&1
  status=$?
  runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
  cover=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    results="$results$target: ok, ${runs:-?} runs in ${seconds}s, ${cover:-cov: ?}\n"
  else
    failed="$failed $target"
    results="$results$target: FINDING (exit $status), see $log\n"
    grep -E 'ERROR: |runtime error: |SUMMARY: |Test unit written' "$log" | head -n 5
  fi
done

echo "---- fuzz summary ----"
printf "$results"
[ -z "$failed" ] || { echo "failed:$failed"; exit 1; }
