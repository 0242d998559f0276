#!/usr/bin/env bash
# Builds the web page and its floor (a bare SDL2 page) and measures how soon after the page is ready
# each draws its first frame in headless Chromium (bench/web/first_frame.mjs).
#
#   bench/web/first_frame.sh [ROUNDS] [LINK_MBPS] [LINK_RTT_MS]     (defaults 7, 20, 40; 0 Mbit/s: loopback)
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/web/build.sh >/dev/null
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
prefix=$(tools/web/build-deps.sh 2>/dev/null)
floor=build/web-floor
mkdir -p "$floor"
# The floor links SDL2 alone, at the page's optimisation.
emcc -Os bench/support/bare_sdl_window.cpp -I"$prefix/include" "$prefix/lib/libSDL2.a" -sMAX_WEBGL_VERSION=2 \
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@tools/web/library_functions.txt -o "$floor/index.js"
cp bench/web/floor.html "$floor/index.html"
tools/web/node-deps.sh
node bench/web/first_frame.mjs build/web "$floor" "$@"
