#!/usr/bin/env bash
# Start-up, from the exec to the painted page in the window, for Quorvin beside the bare
# WebKitGTK reference, started in turn RUNS times each in one run.
#   bench/startup/run.sh [BUILD_DIR]     (RUNS=10 by default)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
source "$ROOT/bench/common/programs.sh"
need_display
runs="${RUNS:-10}"

# shellcheck disable=SC2046
output="$("$BUILD/bench/startup/quorvin_startup_time" --runs "$runs" -- quorvin=$(quorvin_command) \
  -- reference=$(reference_command) 2>/dev/null | grep '^name=' || true)"
quorvin="$(grep '^name=quorvin ' <<<"$output" || true)"
reference="$(grep '^name=reference ' <<<"$output" || true)"

printf '\nStart-up to the painted page (ms; %s starts each, in turn)\n' "$runs"
printf '  %-34s %8s %8s\n' program min median
printf '  %-34s %8s %8s\n' quorvin "$(field min_ms "$quorvin")" "$(field median_ms "$quorvin")"
printf '  %-34s %8s %8s\n' "bare WebKitGTK (reference)" "$(field min_ms "$reference")" "$(field median_ms "$reference")"
printf '  %-34s %8s %8s   (target at most 1.00)\n' "quorvin / reference" \
  "$(ratio "$(field min_ms "$quorvin")" "$(field min_ms "$reference")")" \
  "$(ratio "$(field median_ms "$quorvin")" "$(field median_ms "$reference")")"
