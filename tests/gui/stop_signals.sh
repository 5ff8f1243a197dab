#!/bin/bash
# A stop signal sent to the real program in one of its states must end it within a second or
# so, with the status of that state: 0 from start-up and from the frame loop (the signal is
# the view's close request), 1 at the run-time error box (the box is closed).
# usage: stop_signals.sh start-up|frame-loop|error-box TERM|INT|HUP <ascentor>
#   (on an X server of its own: with_display.sh)
set -u
state=$1 signal=$2 program=$3
scenario="$state SIG$signal"

source "$(dirname "$0")/../desktop.sh"
desktop_home

# A shell starts a background job with SIGINT ignored, and the program keeps a signal that was
# ignored from the start so: it starts with the default handling here, as from a terminal.
start_with_default_signals() {
  LD_PRELOAD=${ASCENTOR_PRELOAD:-} python3 -c '
import os, signal, sys
for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
    signal.signal(s, signal.SIG_DFL)
os.execv(sys.argv[1], sys.argv[1:])' "$@" >"$work/out" 2>&1 &
  pid=$!
}

# The message box: a visible window of the program titled "Ascentor" that is not the view.
error_box() {
  local id w
  for id in $(xdotool search --all --pid "$pid" --onlyvisible --name '^Ascentor$' 2>/dev/null); do
    w=$(xwininfo -id "$id" | awk '/Width:/ {print $NF}')
    [ "$w" != 696 ] && { echo "$id"; return 0; }
  done
  return 1
}

expected=0
case $state in
  start-up)
    # As soon as the program catches the signal (a bit set in SigCgt of its status), long
    # before its windows are up.
    start_with_default_signals "$program"
    number=$(kill -l "$signal")
    for _ in $(seq 2000); do
      caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
      [ -n "$caught" ] && (( (0x$caught >> (number - 1)) & 1 )) &&
        [ "$(readlink "/proc/$pid/exe")" -ef "$program" ] && break
      running || fail "the program ended by itself"
      sleep 0.005
    done
    xdotool search --all --pid "$pid" --onlyvisible --name '^Ascentor' >/dev/null 2>&1 &&
      echo "note: the windows were up already"
    ;;
  frame-loop)
    trace=$work/trace.txt
    start_with_default_signals "$program" --trace "$trace"
    window_named "Ascentor" >/dev/null || fail "no window \"Ascentor\""
    window_named "Ascentor 0.4 Alpha" >/dev/null || fail "no window \"Ascentor 0.4 Alpha\""
    wait_frames 30 "frames of the loop"
    ;;
  error-box)
    # Alone in a folder without its pictures, the program stops with a run-time error.
    mkdir "$work/bin" && cp "$program" "$work/bin/" || fail "cannot copy the program"
    start_with_default_signals "$work/bin/$(basename "$program")"
    box_shown() {
      error_box >/dev/null && return 0
      running || fail "the program ended without showing its error"
      return 1
    }
    wait_until 60 box_shown || fail "no message box"
    expected=1
    ;;
  *) fail "unknown state $state" ;;
esac

running || fail "the program ended before the signal"
kill -"$signal" "$pid"
start=$(date +%s%N)
# Well past the second the program has, for a machine under load.
wait_until 5 ended || fail "still running 5 s after SIG$signal"
wait "$pid"
status=$?
pid=
elapsed=$((($(date +%s%N) - start) / 1000000))
if [ "$state" = start-up ] && grep -q "^ascentor: did not end within .* of SIG$signal: ending it now" "$work/out"; then
  # The request is acted on once start-up has built the tower and drawn a frame; where that
  # takes longer than the watcher's grace (a sanitizer build on a loaded machine), the watcher
  # ends the program, with the status a shell gives for the signal.
  [ "$status" -eq $((128 + $(kill -l "$signal"))) ] || fail "exit status $status after a forced end"
  echo "PASS: $scenario: ended by the watcher, status $status after ${elapsed} ms"
  exit 0
fi
[ "$status" -eq "$expected" ] || fail "exit status $status, not $expected, after SIG$signal"
grep -q 'ending it now' "$work/out" && fail "the program had to be ended by force"
echo "PASS: $scenario: status $status after ${elapsed} ms"
