#!/usr/bin/env bash
# The development server's page in Debian's headless Chromium (tools/devserver/page_test.mjs says
# what it checks), driven through the web test's pinned playwright-core.
#   tools/devserver/test.sh TAVRIN_BINARY [OUT_DIR]   (default OUT_DIR: build/devserver-test)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
binary=$(realpath "$1")
out=$(realpath -m "${2:-$root/build/devserver-test}")
cd "$root"
tools/install-deps.sh >/dev/null
tools/web/node-deps.sh
node tools/devserver/page_test.mjs "$binary" "$out"
