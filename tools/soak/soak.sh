#!/bin/bash
# Soak: the real program for a long while under random keys and panel clicks, with the panel
# closed half-way. At the end it must still answer (F1 writes a new shot) and its resident
# memory must not have grown by more than a few megabytes since the first seconds.
# usage: soak.sh <ascentor> <close_request> [seconds] [seed]   (on the X server in $DISPLAY)
# With ASCENTOR_SOAK unset it only says how to run it, and ends with 77 (skipped).
set -u
program=$1 close_request=$2 seconds=${3:-120} seed=${4:-1}
if [ -z "${ASCENTOR_SOAK:-}" ]; then
  echo "SKIP: opt-in soak: run it with ASCENTOR_SOAK=1 ctest --preset release -L soak (about $((seconds + 20)) s)"
  exit 77
fi
source "$(dirname "$0")/../../tests/support/tools.sh"
require_tools xdotool
allowed_growth_kb=${ASCENTOR_SOAK_GROWTH_KB:-8192}

scenario=soak
source "$(dirname "$0")/../../tests/desktop.sh"
desktop_home
RANDOM=$seed

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }

start_program "$program"
view=$(window_named "Ascentor") || fail "no window \"Ascentor\""
panel=$(window_named "Ascentor 0.4 Alpha") || fail "no window \"Ascentor 0.4 Alpha\""
sleep 5
baseline=$(rss_kb)
echo "resident after start-up: $baseline kB"

keys=(Up Down Left Right Prior Next Home End 1 2)
# Panel spots: the slider's groove, "Go", "Sync", the text box.
spots=("20 153" "150 153" "280 153" "156 188" "244 188" "100 50")
end=$((SECONDS + seconds))
closed=
while [ $SECONDS -lt $end ]; do
  running || fail "the program ended"
  if [ -z "$closed" ] && [ $SECONDS -ge $((end - seconds / 2)) ]; then
    # Half-way the user closes the panel; the keys go on.
    "$close_request" "$panel" || fail "could not send the close request"
    closed=yes
    continue
  fi
  if [ -z "$closed" ] && [ $((RANDOM % 3)) -eq 0 ]; then
    read -r x y <<<"${spots[RANDOM % ${#spots[@]}]}"
    xdotool mousemove --sync --window "$panel" "$x" "$y" click 1 >/dev/null 2>&1
    [ $((RANDOM % 2)) -eq 0 ] && xdotool key Right Right Right >/dev/null 2>&1
  else
    key=${keys[RANDOM % ${#keys[@]}]}
    xdotool windowfocus --sync "$view" keydown "$key" sleep "0.$((RANDOM % 9 + 1))" keyup "$key" \
      >/dev/null 2>&1
  fi
done

running || fail "the program ended"
after=$(rss_kb)
echo "resident after $seconds s: $after kB (grown by $((after - baseline)) kB)"
[ $((after - baseline)) -le "$allowed_growth_kb" ] ||
  fail "resident memory grew by $((after - baseline)) kB, more than $allowed_growth_kb kB"

# Still answering: F1 writes a fresh screenshot, and Escape ends the program with status 0.
rm -f "$XDG_PICTURES_DIR/shot.bmp"
xdotool windowfocus --sync "$view" keydown F1 sleep 0.2 keyup F1
for _ in $(seq 100); do [ -s "$XDG_PICTURES_DIR/shot.bmp" ] && break; sleep 0.1; done
[ "$(head -c 2 "$XDG_PICTURES_DIR/shot.bmp" 2>/dev/null)" = BM ] || fail "F1 wrote no screenshot"
end_with_escape
echo "PASS: soak"
