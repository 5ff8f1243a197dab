#!/bin/bash
# A session in the real program, recorded and traced, then replayed: headless by the runner and
# in the windows by the program itself. Both replays must print exactly the traced lines.
# xdotool plays the user: walking, a "Go" with "Sync" ticked, "Sync" unticked and ticked on the
# way, a "Go" with "Sync" unticked, the direction keys, the panel closed; the session ends as
# $1 says.
# usage: record_replay.sh escape|close-view|signal <ascentor> <ascentor-sim> <close_request>
set -u
scenario=$1 program=$2 sim=$3 close_request=$4

source "$(dirname "$0")/../desktop.sh"
desktop_home

hold() {  # hold key $1 on the 3D view for $2 seconds
  xdotool windowfocus --sync "$view" keydown "$1" sleep "$2" keyup "$1" || fail "xdotool"
}
click() {  # a click at ($1, $2) pixels from the panel's client top-left
  # No --sync: it would wait for a move that never comes when the pointer is there already.
  xdotool mousemove --window "$panel" "$1" "$2" sleep 0.1 click 1 || fail "xdotool"
}
slider_to() {  # the slider's handle stands at the left end for position 1; then the keys
  click 14 153
  xdotool key --delay 40 Home $(for _ in $(seq 2 "$1"); do printf 'Right '; done) || fail "xdotool"
}
go() { click 156 188; }
sync_box() { click 238 188; }

# Waits until the trace's last line matches the extended regular expression $1 (the trace is
# written a frame at a time), so that the session goes by frames, not by the clock.
wait_for_trace() {
  for _ in $(seq 600); do
    tail -n 1 "$trace" 2>/dev/null | grep -qE "$1" && return 0
    running || fail "the program ended while waiting for $2"
    sleep 0.1
  done
  fail "the trace never showed $2"
}
tab=$'\t'
at_rest_on() { echo "^[0-9]+$tab 0$tab 0$tab$1$tab"; }  # $1 as the report shows the floor

# Waits for the program to end by itself, then for its status to be 0.
wait_for_end() {
  for _ in $(seq 600); do running || break; sleep 0.1; done
  running && fail "the program did not end"
  wait "$pid"
  local status=$?
  pid=
  [ "$status" -eq 0 ] || fail "exit status $status"
}

record=$work/session.txt trace=$work/trace.txt
rm -f "$trace"
start_program "$program" --record "$record" --trace "$trace"
view=$(window_named "Ascentor") || fail "no window \"Ascentor\""
panel=$(window_named "Ascentor 0.4 Alpha") || fail "no window \"Ascentor 0.4 Alpha\""
sleep 2

hold Up 0.4                      # walk forward
slider_to 4
go                               # to storey 4, the view riding along
sleep 0.6
sync_box                         # unticked: the view stays behind
sleep 0.5
sync_box                         # ticked again
wait_for_trace "$(at_rest_on " 4")" "the car at rest on storey 4"
sync_box                         # unticked
slider_to 1
go                               # back to the lobby, the view left where it is
wait_for_trace "^[0-9]+$tab[^$tab]+$tab-1$tab" "the car on its way down"
wait_for_trace "$(at_rest_on -1)" "the car at rest in the lobby"
hold 1 0.3                       # the car up by hand
sleep 0.3
hold 2 0.1                       # and braked
sleep 1.2
"$close_request" "$panel" || fail "could not close the panel"
sleep 0.3
hold Home 0.3                    # the view rises

case $scenario in
  escape) end_with_escape ;;
  close-view) "$close_request" "$view" || fail "could not close the view"; wait_for_end ;;
  signal) kill -TERM "$pid"; wait_for_end ;;
  *) fail "unknown scenario" ;;
esac

# What was done is in the record, in its own words.
for line in ' keys Up$' ' go 4$' ' sync 0$' ' sync 1$' ' go 1$' ' keys Digit1$' ' keys Digit2$' \
            ' close-panel$' ' keys Home$'; do
  grep -q -- "$line" "$record" || fail "the record has no line matching \"$line\":
$(cat "$record")"
done
case $scenario in
  escape) grep -q ' keys Escape$' "$record" || fail "the record does not end with Escape" ;;
  # The loop's last frame, whose exit test sees the close, still polls the keys: a key whose
  # release had not reached the program yet is recorded after the close, as the runner plays it.
  *) grep -q ' close-view$' "$record" &&
       ! sed -n '/ close-view$/,$p' "$record" | tail -n +2 | grep -qv ' keys ' ||
       fail "the record does not end with close-view:
$(tail -n 5 "$record")" ;;
esac

"$sim" run "$record" >"$work/replayed.txt" || fail "ascentor-sim run failed on the record"
cmp "$trace" "$work/replayed.txt" ||
  fail "the runner's replay differs from the trace: $(diff "$trace" "$work/replayed.txt" | head -5)"
[ -n "${ASCENTOR_KEEP_RECORD:-}" ] && cp "$record" "$trace" "$ASCENTOR_KEEP_RECORD"/

# The same record played in the windows, traced again; it ends the program by itself.
start_program "$program" --replay "$record" --trace "$work/trace2.txt"
wait_for_end
cmp "$trace" "$work/trace2.txt" ||
  fail "the replay in the windows differs from the trace: $(diff "$trace" "$work/trace2.txt" | head -5)"

echo "PASS: $scenario: $(wc -l <"$trace") frames replayed exactly, headless and in the windows"
