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

# A benchmark that was not built stops the run: a table with a row left out would read as complete.
for program in quorvin bench/quorvin_bench_assets bench/reference/quorvin_bare_webkit \
    bench/keypress/quorvin_keypress_latency bench/memory/quorvin_memory_pss bench/startup/quorvin_startup_time; do
  if [ ! -x "$BUILD/$program" ]; then
    echo "bench/run-all.sh: $BUILD/$program was not built (the benchmarks build with the release preset," \
      "which needs the Debian package libbenchmark-dev)" >&2
    exit 2
  fi
done

echo "Quorvin benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs, build $BUILD"
printf '\nAsset look-ups\n'
"$BUILD/bench/quorvin_bench_assets"
"$ROOT/bench/keypress/run.sh" "$BUILD"
"$ROOT/bench/memory/run.sh" "$BUILD"
"$ROOT/bench/startup/run.sh" "$BUILD"
