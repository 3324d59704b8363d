#!/usr/bin/env bash
# Key press to changed pixels for Quorvin, the bare WebKitGTK reference and Chromium's app mode,
# in one run: each program is started ROUNDS times in turn (so that a change in the machine's
# load touches all three), and each start times KEYS key presses. Prints the median over the
# rounds of each start's median, 95th percentile and maximum, and Quorvin's ratios.
#   bench/keypress/run.sh [BUILD_DIR]     (ROUNDS=3 KEYS=60 by default)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
source "$ROOT/bench/common/programs.sh"
need_display
rounds="${ROUNDS:-3}"
keys="${KEYS:-60}"
tool="$BUILD/bench/keypress/quorvin_keypress_latency"

declare -A medians p95s maxima
for _ in $(seq "$rounds"); do
  for name in quorvin reference chromium; do
    profile=""
    case $name in
      quorvin) command="$(quorvin_command)" ;;
      reference) command="$(reference_command)" ;;
      chromium) profile="$(mktemp -d)"; command="$(chromium_command "$profile")" ;;
    esac
    # shellcheck disable=SC2086
    line="$("$tool" --keys "$keys" -- $command 2>/dev/null | grep '^keys=' || true)"
    [ -n "$profile" ] && rm -rf "$profile"
    if [ -z "$line" ]; then echo "keypress: $name gave no figures" >&2; continue; fi
    medians[$name]+=" $(field median_ms "$line")"
    p95s[$name]+=" $(field p95_ms "$line")"
    maxima[$name]+=" $(field max_ms "$line")"
  done
done

declare -A median
printf '\nKey press to changed pixels (ms; %s keys, median of %s starts)\n' "$keys" "$rounds"
printf '  %-34s %8s %8s %8s\n' program median p95 max
for name in quorvin reference chromium; do
  label=$name
  [ $name = reference ] && label="bare WebKitGTK (reference)"
  [ $name = chromium ] && label="Chromium --app"
  if [ -z "${medians[$name]:-}" ]; then printf '  %-34s %8s\n' "$label" "n/a"; continue; fi
  # shellcheck disable=SC2086
  median[$name]="$(median ${medians[$name]})"
  # shellcheck disable=SC2086
  printf '  %-34s %8s %8s %8s\n' "$label" "${median[$name]}" "$(median ${p95s[$name]})" "$(median ${maxima[$name]})"
done
printf '  %-34s %8s   (target at most 0.60)\n' "quorvin / reference" "$(ratio "${median[quorvin]:-}" "${median[reference]:-}")"
printf '  %-34s %8s   (target at most 0.30)\n' "quorvin / Chromium" "$(ratio "${median[quorvin]:-}" "${median[chromium]:-}")"
