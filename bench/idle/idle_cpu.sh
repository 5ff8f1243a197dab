#!/usr/bin/env bash
# The real program standing still in the lobby, both windows open, then with the panel closed:
# its CPU time over each stretch of wall time, read from /proc the way ps reads it (utime plus
# stime, in clock ticks). To show that the figures are ps's own, the share over the process's
# whole life is worked out the same way and printed beside ps's %CPU for it.
# usage: bench/idle/idle_cpu.sh <ascentor> <close_request> [seconds]
#   (close_request is built beside the program: build/release/bin/close_request)
# Starts an X server of its own (tests/with_display.sh); prints a table, then RESULT lines.
set -euo pipefail
if [ -z "${ASCENTOR_IDLE_INNER:-}" ]; then
  export ASCENTOR_IDLE_INNER=1
  exec bash "$(dirname "$0")/../../tests/with_display.sh" --needs xdotool bash "$0" "$@"
fi
program=$1 close_request=$2 seconds=${3:-10}
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
ticks=$(getconf CLK_TCK)

"$program" >"$work/out" 2>&1 &
pid=$!
window() {
  for _ in $(seq 600); do
    id=$(xdotool search --all --pid "$pid" --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "no window \"$1\"" >&2; cat "$work/out" >&2; exit 1
}
view=$(window Ascentor)
panel=$(window "Ascentor 0.4 Alpha")
sleep 2  # start-up done, the first frames drawn

cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# CPU time over the whole life, as ps's %CPU column gives it: from the process's start time
# (field 22, in ticks since boot) and the system's uptime.
life_share() {
  awk -v t="$ticks" -v up="$(cut -d' ' -f1 /proc/uptime)" \
    '{printf "%.1f", 100 * ($14 + $15) / t / (up - $22 / t)}' "/proc/$pid/stat"
}
share() {  # share <label>: the CPU share over the next $seconds seconds
  local c0 c1 w0 w1
  c0=$(cpu_ticks); w0=$(date +%s.%N)
  sleep "$seconds"
  c1=$(cpu_ticks); w1=$(date +%s.%N)
  local life ps_life
  life=$(life_share); ps_life=$(ps -o %cpu= -p "$pid" | tr -d ' ')
  awk -v c="$((c1 - c0))" -v t="$ticks" -v w0="$w0" -v w1="$w1" -v l="$1" -v life="$life" \
    -v ps="$ps_life" 'BEGIN {
      wall = w1 - w0
      printf "%-14s %6.1f %% of one core over %.1f s; over its life %s %% (ps: %s %%)\n",
             l, 100 * c / t / wall, wall, life, ps
      printf "RESULT idle=%s cpu_share=%.4f wall_s=%.2f lifetime_pcpu=%s ps_pcpu=%s\n",
             l, c / t / wall, wall, life, ps
    }'
}
share both_windows
"$close_request" "$panel"
sleep 1
share panel_closed
kill "$pid"
wait "$pid" || true
pid=
