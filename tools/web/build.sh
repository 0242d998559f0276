#!/usr/bin/env bash
# Builds the game for the browser with Debian's own Emscripten, in build/web: index.html, .js, .wasm,
# .data (the packed assets), the app's manifest, icons and service worker, and a gzip copy of each
# file worth compressing. The libraries come from tools/web/build-deps.sh (built once per machine).
#
#   tools/web/build.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
jobs=${TAVRIN_WEB_JOBS:-$(nproc)}
log() { echo "web-build: $*"; }

# Emscripten and what unpacks and prepares the sources (dpkg-source; tclsh generates SQLite's
# single-file source); rsvg-convert draws the app's icons. The desktop packages come along:
# nlohmann-json and CLI11 are headers shared by both builds.
tools/install-deps.sh emscripten dpkg-dev tcl python3 librsvg2-bin
# Emscripten's JavaScript tools use Debian's node modules (acorn); a node that is not Debian's own
# does not look for them there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
prefix=$(tools/web/build-deps.sh)

log "building the page"
emcmake cmake -S "$root" -B "$root/build/web" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DTAVRIN_WEB_DEPS="$prefix" \
  -DTAVRIN_BUILD_TESTS=OFF -DTAVRIN_BUILD_BENCH=OFF ${TAVRIN_WERROR:+-DTAVRIN_WERROR=ON} >/dev/null
cmake --build "$root/build/web" -j "$jobs"
