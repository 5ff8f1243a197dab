# Sourced by the scripts that drive the real program on an X server as a user would.
# desktop_home gives the run a home of its own in $work, whose pictures folder is named the way
# a user names it (in user-dirs.dirs, which is where Qt looks) and in the environment as well;
# $shot is where F1 writes. start_program runs the program in the background as $pid, its
# output in $work/out. The caller sets $scenario, if it has one, for the failure messages.
# Nothing here waits for a fixed time: each wait is on what the program writes (its windows,
# its trace, its files), with a deadline (support/wait.sh).

source "$(dirname "${BASH_SOURCE[0]}")/support/wait.sh"

desktop_home() {
  work=$(mktemp -d)
  pid=
  trap 'running && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
  export XDG_PICTURES_DIR=$work/pictures
  mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
  echo "XDG_PICTURES_DIR=\"$XDG_PICTURES_DIR\"" >"$XDG_CONFIG_HOME/user-dirs.dirs"
  shot=$XDG_PICTURES_DIR/shot.bmp
}

fail() {
  echo "FAIL: ${scenario:+$scenario: }$*"
  echo "--- the program's output:"; cat "$work/out" 2>/dev/null
  exit 1
}

running() { child_running "$pid"; }

# What the tests preloaded for the program (the sanitizers' runtime, say) goes to it alone.
start_program() {
  LD_PRELOAD=${ASCENTOR_PRELOAD:-} "$@" >"$work/out" 2>&1 &
  pid=$!
}

window_id=
window_shown() {  # true once the window titled exactly $1 is shown (its id in $window_id) or the program has ended
  window_id=$(xdotool search --all --pid "$pid" --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
  [ -n "$window_id" ] || ! running
}

window_named() {  # the program's visible window titled exactly $1, waiting up to a minute
  wait_until 60 window_shown "$1" && [ -n "$window_id" ] && echo "$window_id"
}

ended() { ! running; }

# Waits up to $1 seconds for the program to end by itself; then its exit status must be $2
# (0 by default).
wait_for_exit() {
  wait_until "$1" ended || fail "the program did not end within $1 s"
  wait "$pid"
  local status=$?
  pid=
  [ "$status" -eq "${2:-0}" ] || fail "exit status $status, not ${2:-0}"
}

# The program started with --trace "$trace" writes one line at the end of every frame of its
# loop: the frame number and the status values (the runner's lines).
frames_traced() { lines_in "$trace"; }

traced_up_to() {  # true once the trace holds frame $1; the program's end fails the wait
  has_lines "$trace" "$1" && return 0
  running || fail "the program ended at frame $(frames_traced) while waiting for frame $1"
  return 1
}

# wait_frames <n> <what>: waits until the program has traced n frames more than now (the first
# frame, with n 1 before any: the tower is built and the loop runs).
wait_frames() {
  local target=$(($(frames_traced) + $1))
  wait_until 60 traced_up_to "$target" ||
    fail "waiting for $2: the trace stopped at frame $(frames_traced), not $target"
}

trace_ends_with() { tail -n 1 "$trace" 2>/dev/null | grep -qE "$1"; }

# wait_for_trace <regex> <what>: waits until the trace's last line matches the extended regular
# expression, so that a session goes by frames, not by the clock.
wait_for_trace() {
  local regex=$1
  wait_until 60 traced_matching "$regex" || fail "the trace never showed $2"
}
traced_matching() {
  trace_ends_with "$1" && return 0
  running || fail "the program ended while waiting for a frame matching \"$1\""
  return 1
}
tab=$'\t'
at_rest_on() { echo "^[0-9]+$tab 0$tab 0$tab$1$tab"; }  # $1 as the report shows the floor

# True once the trace's last two frames, both whole, show the car standing at one height (the
# leveling creep over: it moves the car with no speed value).
car_settled() {
  tail -n 2 "$trace" 2>/dev/null | awk -F'\t' 'NF == 12 { n++; y[n] = $9; rest[n] = $2 == " 0" && $3 == " 0" }
    END { exit !(n == 2 && y[1] == y[2] && rest[1] && rest[2]) }'
}

# hold <key> <frames>: the key held on the 3D view $view while the program runs that many
# frames (it needs --trace "$trace").
hold() {
  xdotool windowfocus --sync "$view" keydown "$1" || fail "xdotool keydown $1"
  wait_frames "$2" "$1 held for $2 frames"
  xdotool keyup "$1" || fail "xdotool keyup $1"
}

# Escape held on the 3D view $view must end the program, with status 0.
end_with_escape() {
  running || fail "the program ended before Escape"
  xdotool windowfocus --sync "$view" keydown Escape || fail "xdotool keydown Escape"
  wait_until 30 ended
  xdotool keyup Escape
  running && fail "Escape did not end the program"
  wait_for_exit 1 0
}
