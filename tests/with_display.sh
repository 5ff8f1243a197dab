#!/bin/bash
# Runs a command on an X server of its own and gives its exit status. Xvfb picks a free display
# number itself and writes it to a file descriptor once it takes connections (-displayfd), so
# any number of these may start at once without two choosing the same display.
# Xvfb and each tool named by --needs must be on the PATH: where one is missing the command does
# not run, and the status says why (support/tools.sh: a failure in CI, a skip elsewhere).
# usage: with_display.sh [--needs <tool>]... <command> [<argument>...]
set -u
needs=(Xvfb)
while [ "${1:-}" = --needs ] && [ $# -ge 2 ]; do
  needs+=("$2")
  shift 2
done
[ $# -ge 1 ] || { echo "usage: with_display.sh [--needs <tool>]... <command> [<argument>...]" >&2; exit 2; }
source "$(dirname "$0")/support/tools.sh"
source "$(dirname "$0")/support/wait.sh"
require_tools "${needs[@]}"

dir=$(mktemp -d)
server=
cleanup() {
  # Only the server that still runs as this shell's child: its PID may be another's by now.
  if child_running "$server"; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

: >"$dir/display"
# -noreset: by default the server resets whenever its last client leaves, and a program that
# connects meanwhile (while xdotool comes and goes, say) is refused.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
server=$!

display=
for _ in $(seq 300); do
  # The number comes with its newline, once the server is ready.
  if [ "$(wc -l <"$dir/display")" -ge 1 ]; then
    display=$(head -n 1 "$dir/display")
    break
  fi
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$display" ]; then
  echo "with_display.sh: Xvfb did not start" >&2
  cat "$dir/log" >&2
  exit 1
fi

export DISPLAY=:$display
unset WAYLAND_DISPLAY
"$@"
