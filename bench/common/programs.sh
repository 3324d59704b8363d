# shellcheck shell=bash
# Sourced by the benchmark scripts: the programs that are measured side by side, and helpers to
# print figures beside their references. Expects BUILD and ROOT to be set.

# Quorvin as built.
quorvin_command() { echo "$BUILD/quorvin"; }

# The plainest WebKitGTK window on the same page files, with the engine's default settings.
reference_command() { echo "$BUILD/bench/reference/quorvin_bare_webkit $ROOT/frontend"; }

# Debian's Chromium showing the page as an app window, with a profile of its own that the caller
# makes and removes: chromium_command PROFILE_DIR
chromium_command() {
  echo "chromium --no-sandbox --disable-gpu --no-first-run --disable-background-networking" \
    "--disable-component-update --disable-sync --user-data-dir=$1 --window-size=900,700" \
    "--window-position=0,0 --app=file://$ROOT/frontend/index.html"
}

# field NAME LINE: the value of NAME=value in a tool's output line.
field() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2"; }

# median VALUES...: the middle value (the mean of the two middle ones for an even count).
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {if (NR%2) print v[(NR+1)/2]; else printf "%.1f\n", (v[NR/2]+v[NR/2+1])/2}'; }

# ratio A B: A / B to two places, or "n/a".
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "n/a"; else printf "%.2f\n", a / b }'; }

need_display() {
  if [ -z "${DISPLAY:-}" ]; then
    echo "DISPLAY is not set: run under an X server (./dev bench starts Xvfb)" >&2
    exit 2
  fi
}
