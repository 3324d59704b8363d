#!/usr/bin/env bash
# Memory of Quorvin, the bare WebKitGTK reference and Chromium's app mode with the page loaded and
# a language chosen, each process tree summed, in one run (ROUNDS starts of each, in turn; the
# median is printed). PSS is from /proc/<pid>/smaps_rollup; "unique" counts every physical page
# of the tree once, which is the PSS the tree would have if no other program on the machine
# shared its libraries (on a busy machine the PSS moves by tens of MB with what else runs).
#   bench/memory/run.sh [BUILD_DIR]     (ROUNDS=3 by default)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
source "$ROOT/bench/common/programs.sh"
need_display
rounds="${ROUNDS:-3}"
tool="$BUILD/bench/memory/quorvin_memory_pss"

declare -A pss unique
for _ in $(seq "$rounds"); do
  for name in quorvin reference chromium; do
    profile=""
    case $name in
      quorvin) command="$(quorvin_command)" ;;
      reference) command="$(reference_command)" ;;
      chromium) profile="$(mktemp -d)"; command="$(chromium_command "$profile")" ;;
    esac
    # shellcheck disable=SC2086
    line="$("$tool" -- $command 2>/dev/null | grep '^processes=' || true)"
    [ -n "$profile" ] && rm -rf "$profile"
    if [ -z "$line" ]; then echo "memory: $name gave no figures" >&2; continue; fi
    pss[$name]+=" $(field pss_kib "$line")"
    unique[$name]+=" $(field unique_kib "$line")"
  done
done

declare -A pssMB uniqueMB
printf '\nMemory of the process tree, game screen shown (MB; median of %s starts)\n' "$rounds"
printf '  %-34s %8s %8s\n' program PSS unique
for name in quorvin reference chromium; do
  label=$name
  [ $name = reference ] && label="bare WebKitGTK (reference)"
  [ $name = chromium ] && label="Chromium --app"
  if [ -z "${pss[$name]:-}" ]; then printf '  %-34s %8s\n' "$label" "n/a"; continue; fi
  # shellcheck disable=SC2086
  pssMB[$name]="$(awk -v k="$(median ${pss[$name]})" 'BEGIN { printf "%.1f", k / 1024 }')"
  # shellcheck disable=SC2086
  uniqueMB[$name]="$(awk -v k="$(median ${unique[$name]})" 'BEGIN { printf "%.1f", k / 1024 }')"
  printf '  %-34s %8s %8s\n' "$label" "${pssMB[$name]}" "${uniqueMB[$name]}"
done
printf '  %-34s %8s %8s   (target at most 0.75)\n' "quorvin / reference" \
  "$(ratio "${pssMB[quorvin]:-}" "${pssMB[reference]:-}")" "$(ratio "${uniqueMB[quorvin]:-}" "${uniqueMB[reference]:-}")"
printf '  %-34s %8s %8s\n' "quorvin / Chromium" \
  "$(ratio "${pssMB[quorvin]:-}" "${pssMB[chromium]:-}")" "$(ratio "${uniqueMB[quorvin]:-}" "${uniqueMB[chromium]:-}")"
