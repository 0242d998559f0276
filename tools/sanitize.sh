#!/bin/sh
# Builds the `sanitize` preset (address + undefined-behaviour sanitizers) and runs every test under it.
# Any sanitizer report fails the run: UBSan is made fatal, ASan/LSan abort on the first report, and the
# test logs are scanned afterwards so a report from a child process (the game run by a play-through
# test) is not lost when its parent test happens to pass.
# Usage: tools/sanitize.sh [BUILD_DIR] [ctest args...]   (default build/sanitize)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/sanitize"}
[ $# -gt 0 ] && shift

export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Blocks a system library keeps by design, and only those (see the file); the count of suppressed
# blocks is not printed, so a game's output reads as it does outside this run.
export LSAN_OPTIONS="suppressions=$root/tools/sanitize/lsan.supp:print_suppressions=0"
# No real audio device is opened. The video driver is left to each test: the offscreen ones ask for
# SDL's offscreen driver themselves, and the ones that play in a window bring a display (xvfb-run).
export SDL_AUDIODRIVER=dummy

cmake --preset sanitize -S "$root" -B "$build" >/dev/null || { echo "sanitize: configure failed"; exit 2; }
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" || { echo "sanitize: build failed"; exit 2; }

# SDL's accelerated renderer would load the GL stack (glvnd's libEGL, Mesa) and unload it before the
# leak check, so every block Mesa still points at would look lost, with unnamed frames. The software
# renderer draws through the same SDL calls and loads no GL at all: nothing to preload, and the
# programs the tests start that are not ours (Chromium, node) run as they always do.
export SDL_RENDER_DRIVER=software

log="$build/sanitize-ctest.log"
# The fuzz targets build with sanitizers of their own (tools/fuzz.sh): not again here.
ctest --test-dir "$build" -j"$(nproc)" --output-on-failure -LE fuzz "$@" >"$log" 2>&1
status=$?
# Reports that end a test show up as failures; this also catches the ones a passing test swallowed.
reports=$(grep -cE '^(==[0-9]+==ERROR: (Address|Leak)Sanitizer|.*runtime error: )' "$log")
summary=$(grep -E 'tests passed|tests failed' "$log" | tail -n 1)

echo "---- sanitize summary ($build) ----"
echo "${summary:-ctest printed no summary}"
grep -E '^[[:space:]]*[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception)\)' "$log"
if [ "$reports" -gt 0 ]; then
  echo "$reports sanitizer report(s):"
  grep -E '^(==[0-9]+==ERROR: |SUMMARY: |.*runtime error: )' "$log" | sort | uniq -c | sort -rn | head -n 40
fi
echo "full log: $log"
[ "$status" -eq 0 ] && [ "$reports" -eq 0 ]
