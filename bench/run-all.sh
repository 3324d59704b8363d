#!/usr/bin/env bash
# Every benchmark of Quorvin, each figure beside its reference measured in the same run, with the
# ratio. Expects the build directory (default ./build) to be built and DISPLAY to name a running X
# server (./dev bench sees to both).
#   bench/run-all.sh [BUILD_DIR]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
source "$ROOT/bench/common/programs.sh"
need_display

echo "Quorvin benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs, build $BUILD"
if [ -x "$BUILD/bench/quorvin_bench_assets" ]; then
  printf '\nAsset look-ups\n'
  "$BUILD/bench/quorvin_bench_assets"
fi
"$ROOT/bench/keypress/run.sh" "$BUILD"
"$ROOT/bench/memory/run.sh" "$BUILD"
"$ROOT/bench/startup/run.sh" "$BUILD"
