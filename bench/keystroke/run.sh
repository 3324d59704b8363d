#!/usr/bin/env bash
# Cost of one keystroke of the typing test in Chromium and in WebKitGTK, printed beside the frame budget.
# Needs: chromium, libwebkit2gtk-4.1-dev, xvfb (xvfb-run), g++, node and npm.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
page="$(cd "$here/../../frontend" && pwd)/index.html"
measure="$here/measure.js"
build="$(mktemp -d)"
trap 'rm -rf "$build"' EXIT

if [[ ! -d "$here/node_modules/playwright-core" ]]; then
  (cd "$here" && npm ci --silent --no-audit --no-fund)
fi
g++ -std=c++20 -O2 -Wall -Wextra -o "$build/webkit_keystroke" "$here/webkit_keystroke.cpp" \
  $(pkg-config --cflags --libs webkit2gtk-4.1)

chromium_json="$(timeout 300 node "$here/chromium_keystroke.mjs" "$page" "$measure")"
# A display of its own, so that parallel runs do not collide; the a11y bus warning is noise.
webkit_json="$(timeout 300 xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp' \
  "$build/webkit_keystroke" "$page" "$measure" 2> >(grep -v 'a11y bus' >&2))"

printf 'Chromium\t%s\nWebKitGTK\t%s\n' "$chromium_json" "$webkit_json" | node "$here/report.mjs"
