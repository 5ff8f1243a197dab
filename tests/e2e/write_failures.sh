#!/bin/bash
# A record or a trace that cannot be written ends the run at once, with status 1 and a message
# that names the file and gives the system's reason; a trace that fails leaves a record that
# replays to exactly the trace's whole lines.
# usage: write_failures.sh <case> <ascentor> <ascentor-sim>
#   case: record-full-device trace-full-device record-size-limit trace-size-limit trace-full-disk
# trace-full-disk mounts a file system of 8 KiB, which takes the right to mount (root): without
# it the case is skipped (status 77).
set -u
scenario=$1 program=$2 sim=$3

source "$(dirname "$0")/../desktop.sh"
desktop_home
record=$work/session.txt trace=$work/trace.txt
deadline() { echo $((SECONDS + $1)); }

# case | record | trace | file size limit in KiB ("-": none) | text the message must hold
case $scenario in
  record-full-device) args=(--record /dev/full --trace "$trace") limit=- \
      text='cannot write the record file "/dev/full": No space left on device' ;;
  trace-full-device) args=(--record "$record" --trace /dev/full) limit=- \
      text='cannot write the trace file "/dev/full": No space left on device' ;;
  # A quota, as a full disk would: the record fills with key taps, the trace with frames.
  record-size-limit) args=(--record "$record") limit=1 \
      text="cannot write the record file \"$record\": File too large" ;;
  trace-size-limit) args=(--record "$record" --trace "$trace") limit=4 \
      text="cannot write the trace file \"$trace\": File too large" ;;
  trace-full-disk)
    mkdir "$work/disk"
    mount -t tmpfs -o size=8k tmpfs "$work/disk" 2>/dev/null ||
      { echo "SKIP: $scenario: cannot mount a small file system here"; exit 77; }
    trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; umount -l "$work/disk"; rm -rf "$work"' EXIT
    trace=$work/disk/trace.txt
    args=(--record "$record" --trace "$trace") limit=- \
      text="cannot write the trace file \"$trace\": No space left on device" ;;
  *) fail "unknown case" ;;
esac
(
  [ "$limit" = - ] || ulimit -f "$limit"
  LD_PRELOAD=${ASCENTOR_PRELOAD:-} exec "$program" "${args[@]}"
) >"$work/out" 2>&1 &
pid=$!

# The record fills up with the ranges of keys tapped one after another.
if [ "$scenario" = record-size-limit ]; then
  view=$(window_named "Ascentor") || fail "no window \"Ascentor\""
  by=$(deadline 120)
  while running && [ $SECONDS -lt "$by" ]; do
    xdotool windowfocus --sync "$view" key --delay 40 Left Right Left Right Left Right 2>/dev/null
  done
fi

by=$(deadline 120)
while running; do
  [ $SECONDS -lt "$by" ] || fail "the program did not end"
  sleep 0.05
done
wait "$pid"
status=$?
pid=
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
grep -qF "ascentor: $text" "$work/out" || fail "no message \"ascentor: $text\""

# With the trace failed, the record is whole: it replays to the trace's whole lines and ends
# the run itself.
if [ "$scenario" != record-full-device ] && [ "$scenario" != record-size-limit ]; then
  "$sim" run "$record" >"$work/replayed.txt" || fail "ascentor-sim run failed on the record:
$(cat "$record")"
  whole=$(wc -l <"$work/replayed.txt")
  [ "$scenario" = trace-full-device ] && traced=/dev/null || traced=$trace
  head -n "$whole" "$traced" | cmp - "$work/replayed.txt" ||
    fail "the replay differs from the trace's whole lines"
  # Nothing of the trace is left past those lines but the part of the line that failed.
  [ "$(tail -c +"$(($(head -n "$whole" "$traced" | wc -c) + 1))" "$traced" | wc -l)" -eq 0 ] ||
    fail "the trace holds more whole lines than the record replays"
fi
echo "PASS: $scenario: status 1 and \"$text\""
