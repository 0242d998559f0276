#!/usr/bin/env bash
# The browser checks' node modules (playwright-core, pinned by tools/web/package-lock.json), installed
# into tools/web/node_modules once. The checks CTest runs side by side each call this first: they
# wait here for whichever got the lock, so none reads a folder npm is still making.
#
#   tools/web/node-deps.sh
set -euo pipefail
cd "$(dirname "$0")"
if ! command -v npm >/dev/null; then ../install-deps.sh npm; fi
exec 9>.node-deps.lock
flock 9
if [ ! -f node_modules/.complete ]; then
  npm ci --no-audit --no-fund --loglevel=error
  touch node_modules/.complete
fi
