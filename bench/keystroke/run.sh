#!/usr/bin/env bash
# Cost of one keystroke of the typing test in Chromium and in WebKitGTK, printed beside the frame budget.
# Needs the build (default ./build), chromium, xvfb (xvfb-run), node and npm.
#   bench/keystroke/run.sh [BUILD_DIR]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
page="$(cd "$here/../../frontend" && pwd)/index.html"
measure="$here/measure.js"
build="$(cd "${1:-$here/../../build}" && pwd)/bench/keystroke"

if [[ ! -d "$here/node_modules/playwright-core" ]]; then
  (cd "$here" && npm ci --silent --no-audit --no-fund)
fi

chromium_json="$(timeout 300 node "$here/chromium_keystroke.mjs" "$page" "$measure")"
# A display of its own, so that parallel runs do not collide; the a11y bus warning is noise.
webkit_json="$(timeout 300 xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp' \
  "$build/quorvin_webkit_keystroke" "$page" "$measure" 2> >(grep -v 'a11y bus' >&2))"

printf 'Chromium\t%s\nWebKitGTK\t%s\n' "$chromium_json" "$webkit_json" | node "$here/report.mjs"
