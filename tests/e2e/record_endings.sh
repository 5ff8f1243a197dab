#!/bin/bash
# The record survives every way the program can end, with a key held at the moment it ends: the
# runner plays the record back to exactly the lines the trace holds, and the record ends the run
# by itself. Killed outright (SIGKILL), the record is a prefix: played for as many frames as the
# trace holds, it gives the trace's lines at least up to a frame that ended more than a second
# before the kill.
# The case runs on an X server of its own, which the "x-server-lost" case kills.
# usage: record_endings.sh <ending> <ascentor> <ascentor-sim> <close_request>
#   ending: escape close-view SIGTERM SIGINT SIGHUP double-signal x-server-lost sigpipe SIGKILL
#           second-instance (Escape, after a second program was refused the same record)
set -u
scenario=$1 program=$2 sim=$3 close_request=$4

source "$(dirname "$0")/../desktop.sh"
desktop_home
server=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; [ -n "$server" ] && kill "$server" 2>/dev/null;
      rm -rf "$work"' EXIT

# An X server of its own; it writes its display number once it takes connections.
: >"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
  2>"$work/xvfb.log" &
server=$!
deadline() { echo $((SECONDS + $1)); }
until_by=$(deadline 30)
until [ -s "$work/display" ] && [ "$(wc -l <"$work/display")" -ge 1 ]; do
  [ $SECONDS -lt "$until_by" ] && kill -0 "$server" 2>/dev/null || fail "Xvfb did not start"
  sleep 0.05
done
export DISPLAY=:$(head -n 1 "$work/display")
unset WAYLAND_DISPLAY

record=$work/session.txt trace=$work/trace.txt
lines() { if [ -f "$1" ]; then wc -l <"$1"; else echo 0; fi; }

# Waits until the trace holds at least $1 lines, the program still running.
wait_for_lines() {
  local by
  by=$(deadline 120)
  while [ "$(lines "$trace")" -lt "$1" ]; do
    running || fail "the program ended at $(lines "$trace") of $1 frames"
    [ $SECONDS -lt "$by" ] || fail "the trace never reached $1 frames"
    sleep 0.05
  done
}

# Waits for the program to end by itself and sets $status.
wait_for_end() {
  local by
  by=$(deadline 30)
  while running; do
    [ $SECONDS -lt "$by" ] || fail "the program did not end"
    sleep 0.05
  done
  if [ "$scenario" = sigpipe ]; then
    wait "$pipeline"
    status=$(cat "$work/status")
  else
    wait "$pid"
    status=$?
  fi
  pid=
}

# A job that a script starts in the background ignores SIGINT unless told otherwise, and the
# program leaves a signal ignored from the start ignored, as nohup asks.
if [ "$scenario" = sigpipe ]; then
  # The trace goes into a pipe whose reader leaves after 300 lines.
  trace=$work/trace-read.txt
  ( LD_PRELOAD=${ASCENTOR_PRELOAD:-} env --default-signal=INT "$program" --record "$record" \
      --trace /dev/stdout 2>"$work/out" &
    echo $! >"$work/pid"
    wait $!
    echo $? >"$work/status" ) | head -n 300 >"$trace" &
  pipeline=$!
  by=$(deadline 30)
  until [ -s "$work/pid" ]; do
    [ $SECONDS -lt "$by" ] || fail "the program did not start"
    sleep 0.05
  done
  pid=$(cat "$work/pid")
else
  start_program env --default-signal=INT "$program" --record "$record" --trace "$trace"
fi
view=$(window_named "Ascentor") || fail "no window \"Ascentor\""

# Walking from frame 20 on, and still walking when the run ends.
[ "$scenario" = sigpipe ] || wait_for_lines 20
xdotool windowfocus --sync "$view" keydown Up || fail "xdotool"

case $scenario in
  escape)
    wait_for_lines 90
    xdotool windowfocus --sync "$view" keydown Escape || fail "xdotool" ;;
  second-instance)
    wait_for_lines 60
    # Refused before it shows a window, and the first one's record goes on untouched.
    LD_PRELOAD=${ASCENTOR_PRELOAD:-} "$program" --record "$work/./session.txt" \
      --trace "$work/trace2.txt" >"$work/out2" 2>&1
    second=$?
    [ "$second" -eq 2 ] || fail "the second program's status was $second, not 2: $(cat "$work/out2")"
    grep -qF "another program is writing it (process $pid)" "$work/out2" ||
      fail "the second program did not name the first: $(cat "$work/out2")"
    [ ! -e "$work/trace2.txt" ] || fail "the refused program left its trace file behind"
    wait_for_lines 90
    xdotool windowfocus --sync "$view" keydown Escape || fail "xdotool" ;;
  close-view)
    wait_for_lines 90
    "$close_request" "$view" || fail "could not close the view" ;;
  SIGTERM | SIGINT | SIGHUP)
    wait_for_lines 90
    kill -s "$scenario" "$pid" ;;
  double-signal)
    wait_for_lines 90
    # Two signals of one kind may merge into one: a SIGINT right behind the SIGTERM.
    kill -TERM "$pid"; kill -INT "$pid" ;;
  x-server-lost)
    wait_for_lines 90
    kill -KILL "$server"; wait "$server" 2>/dev/null; server= ;;
  sigpipe) ;;  # the reader leaves by itself
  SIGKILL)
    wait_for_lines 90
    # Every frame up to here ended more than a second before the kill.
    flushed=$(lines "$trace")
    sleep 1.2
    wait_for_lines $((flushed + 60))
    kill -KILL "$pid" ;;
  *) fail "unknown ending" ;;
esac
wait_for_end
xdotool keyup Up keyup Escape 2>/dev/null

# Each ending's status, and what it says.
case $scenario in
  escape | second-instance | close-view | SIGTERM | SIGINT | SIGHUP) want=0 ;;
  # Both pending at once, the lower-numbered SIGINT may be taken first.
  double-signal) [ "$status" -eq 130 ] && want=130 || want=143 ;;
  x-server-lost | sigpipe) want=1 ;;
  SIGKILL) want=137 ;;
esac
[ "$status" -eq "$want" ] || fail "exit status $status, not $want"
case $scenario in
  sigpipe) grep -q 'cannot write the trace file "/dev/stdout": Broken pipe' "$work/out" ||
             fail "no message about the broken pipe" ;;
  double-signal) grep -q 'was asked to stop a second time' "$work/out" ||
                   fail "no message about the second signal" ;;
esac

grep -qE '^[0-9]+(-[0-9]+)? keys [^ ]+$' "$record" || fail "the walk is not in the record:
$(cat "$record")"
traced=$(lines "$trace")
[ -n "${ASCENTOR_KEEP_RECORD:-}" ] && cp "$record" "$trace" "$ASCENTOR_KEEP_RECORD"/
if [ "$scenario" = SIGKILL ]; then
  "$sim" run "$record" --frames "$traced" >"$work/replayed.txt" ||
    fail "ascentor-sim run failed on the record: $(cat "$record")"
  cmp "$trace" "$work/replayed.txt" >"$work/cmp.txt" 2>&1
  # cmp names the first line that differs; none differs when the whole trace came back.
  first=$(sed -n 's/.* line \([0-9]*\).*/\1/p' "$work/cmp.txt")
  first=${first:-$((traced + 1))}
  [ "$first" -gt "$flushed" ] ||
    fail "the record replays only $((first - 1)) of the $flushed frames flushed a second before the kill"
  echo "PASS: $scenario: the record replays $((first - 1)) of $traced traced frames ($flushed were due)"
  exit 0
fi

# The record ends the run by itself, where the program ended.
"$sim" run "$record" >"$work/replayed.txt" 2>"$work/sim-err.txt" ||
  fail "ascentor-sim run failed on the record: $(cat "$work/sim-err.txt")
$(tail -n 5 "$record")"
if [ "$scenario" = sigpipe ]; then
  # The reader saw the first 300 lines; the program traced more into the pipe before it broke.
  [ "$(lines "$work/replayed.txt")" -ge 300 ] || fail "the record replays fewer frames than were read"
  head -n 300 "$work/replayed.txt" | cmp - "$trace" || fail "the replay differs from the lines read"
else
  cmp "$trace" "$work/replayed.txt" ||
    fail "the replay differs from the trace: $(diff "$trace" "$work/replayed.txt" | head -5)
$(tail -n 5 "$record")"
fi
echo "PASS: $scenario: the record replays to the $(lines "$work/replayed.txt") frames the program ran"
