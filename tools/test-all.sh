#!/usr/bin/env bash
# Every test of Quorvin: the C++ suites, the page in Chromium, the same C++ suites under
# AddressSanitizer and UndefinedBehaviorSanitizer, and bounded fuzzing. Expects ./build to be built
# and DISPLAY to name a running X server (./dev test sees to both).
set -euo pipefail
cd "$(dirname "$0")/.."

section() { printf '\n==== %s ====\n' "$*"; }

section "House rules"
tools/check-layers.sh
tools/check-format.sh

section "C++ tests (release build)"
ctest --preset release -j "$(nproc)"
# The engine tests' own figures, from the log of the run above.
grep -h -E '^(hostile paths|malformed messages):' build/Testing/Temporary/LastTest.log | sort -u

section "Page tests in Chromium"
(cd tests/page && node --test)

section "C++ tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
# The look tests compare the engine's pixels; their own helpers trip UBSan's type checks across the
# uninstrumented engine, so they run in the release pass only.
if ctest --preset sanitize -j "$(nproc)" -E '^Look'; then
  echo "sanitizer run: clean ($(ctest --preset sanitize -N -E '^Look' | sed -n 's/^Total Tests: //p') tests)"
else
  echo "sanitizer run: FAILED"
  exit 1
fi

section "Fuzzing"
fuzz/run.sh "${QUORVIN_FUZZ_SECONDS:-20}"

section "Soak"
build/bench/soak/quorvin_soak --seconds "${QUORVIN_SOAK_SECONDS:-60}" --no-reference
