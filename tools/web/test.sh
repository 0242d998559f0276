#!/usr/bin/env bash
# Plays the web build in Debian's headless Chromium (tools/web/play_test.mjs says what it checks).
# Builds the page first (the libraries only the first time); screenshots go to build/web-test.
#
#   tools/web/test.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

tools/web/build.sh
# Debian's Chromium drives the page through playwright-core, pinned by tools/web/package-lock.json.
tools/install-deps.sh chromium
tools/web/node-deps.sh
echo "web-test: playing build/web in headless Chromium"
node tools/web/play_test.mjs build/web build/web-test
