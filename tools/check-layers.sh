#!/usr/bin/env bash
# The layers run one way: src/ -> context/ -> shell/ <- shell/gtk/. Fails, naming each include,
# when a file reaches against that order, or when the shell's neutral core names the toolkit.
set -uo pipefail
cd "$(dirname "$0")/.."

# check DESCRIPTION PATTERN PATHSPEC...: the includes matching PATTERN in PATHSPEC break the rule.
failed=0
check() {
  local description="$1" pattern="$2"
  shift 2
  local found
  found=$(git grep -n -E "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" -- "$@")
  if [ -n "$found" ]; then
    printf '%s:\n%s\n' "$description" "$found" >&2
    failed=1
  fi
}

check "the shell includes from the application (context/ or src/)" 'context/|src/' shell
check "the application's context includes from src/ or from the shell's backend" 'src/|shell/gtk/' context
check "the shell's neutral core includes its backend or a toolkit header" \
  'shell/gtk/|gtk/|gdk/|gdk-pixbuf/|webkit2/|jsc/|libsoup/' shell ':!shell/gtk'

if [ "$failed" -eq 0 ]; then echo "layers: every include runs src -> context -> shell <- shell/gtk"; fi
exit "$failed"
