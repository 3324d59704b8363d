#!/bin/sh
# Builds the fuzz targets and runs each for a bounded time: fuzz/run.sh [seconds per target, default 20]
# Prints one line per target and exits non-zero when any target crashed; a crashing input is kept
# in build-fuzz/artifacts/.
set -eu

seconds="${1:-20}"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="$root/build-fuzz"
mkdir -p "$build"

(cd "$root" && cmake --preset fuzz) >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 2; }
(cd "$root" && cmake --build --preset fuzz) >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"

failed=0
for target in asset_key asset_get command_message; do
  case "$target" in
    asset_key) options="-max_len=4096" ;;
    asset_get) options="-max_len=8192 -rss_limit_mb=2048" ;;
    # JavaScriptCore keeps malloc'd blocks reachable only from its own heap, which the leak
    # checker does not scan: every input would look leaky and be re-checked at great cost.
    command_message) options="-max_len=4096 -detect_leaks=0 -handle_usr1=0 -handle_usr2=0" ;;
  esac
  mkdir -p "$work/$target"
  log="$build/artifacts/$target.log"
  start=$(date +%s)
  # New inputs go to the scratch directory; the seed corpus in the repository stays as it is.
  # shellcheck disable=SC2086
  if "$build/fuzz/fuzz_$target" $options -timeout=10 -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" "$work/$target" "$here/corpus/$target" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    elapsed=$(( $(date +%s) - start ))
    echo "fuzz $target: ${runs:-0} executions in $elapsed s, 0 crashes"
  else
    elapsed=$(( $(date +%s) - start ))
    echo "fuzz $target: crashed after $elapsed s; log $log"
    grep -E 'property failed|ERROR|Test unit written' "$log" | sed 's/^/  /' || true
    failed=1
  fi
done
exit "$failed"
