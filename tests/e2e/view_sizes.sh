#!/bin/bash
# The real program's 3D view at a size a window manager or a user can give it, or at an odd
# scale factor: where there is a picture, the window's pixels on the screen are those of the
# screenshot F1 writes; where the driver cannot draw it, nothing is drawn, F1 says why, and the
# view is drawn again once it is back to a size that can be; nothing crashes, and Escape ends
# the program with status 0.
# usage: view_sizes.sh 1x1|300x200-after-F1|driver-max+1|24000x24000|32767x32767|scale-2|scale-0|scale--1 <ascentor>
#   (on an X server of its own: with_display.sh)
set -u
scenario=$1 program=$2

source "$(dirname "$0")/../desktop.sh"
desktop_home

f1() { xdotool windowfocus --sync "$view" keydown F1 sleep 0.1 keyup F1 || fail "xdotool"; sleep 0.4; }

# F1, and a wait for the shot of the view's present size (54 header bytes and rows of whole
# 4-byte words of 3-byte pixels).
fresh_shot() {
  local w=$1 h=$2 size
  size=$((54 + (w * 3 + 3) / 4 * 4 * h))
  rm -f "$shot"
  f1
  for _ in $(seq 100); do
    [ "$(stat -c %s "$shot" 2>/dev/null)" = "$size" ] && return 0
    sleep 0.1
  done
  fail "no $w x $h screenshot at $shot"
}

client_size() { xwininfo -id "$view" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}'; }

# The view's pixels as the X server holds them, against the screenshot of the same moment;
# only what lies on the screen has pixels to compare.
window_matches_shot() {
  local w h x y sw sh cw ch differing
  read -r w h < <(client_size)
  read -r x y < <(xwininfo -id "$view" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
  read -r sw sh < <(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
  cw=$(( w < sw - x ? w : sw - x )) ch=$(( h < sh - y ? h : sh - y ))
  fresh_shot "$w" "$h"
  import -window "$view" -crop "${cw}x${ch}+0+0" +repage "$work/window.png" ||
    fail "cannot read the window's pixels"
  convert "$shot" -crop "${cw}x${ch}+0+0" +repage "$work/shot.png" || fail "cannot read $shot"
  differing=$(compare -metric AE "$work/window.png" "$work/shot.png" null: 2>&1)
  [ "$differing" = 0 ] || fail "$w x $h: $differing pixels of the window differ from the screenshot"
  [ "$w" -lt 2 ] || [ "$(convert "$shot" -format %k info:)" -gt 16 ] ||
    fail "$w x $h: the screenshot is not a picture of the tower"
}

resize_view() {
  xdotool windowsize "$view" "$1" "$2" || fail "xdotool windowsize"
  for _ in $(seq 50); do [ "$(client_size)" = "$1 $2" ] && break; sleep 0.1; done
  [ "$(client_size)" = "$1 $2" ] || fail "the view is $(client_size), not $1 $2"
  sleep 0.5
}

case $scenario in
  scale-*) export QT_SCALE_FACTOR=${scenario#scale-} ;;
esac
start_program "$program"

case $scenario in
  scale-0|scale--1)
    # No sensible window: nothing to draw, nothing to crash. The program runs until asked.
    sleep 4
    running || fail "the program ended by itself"
    kill -TERM "$pid"
    for _ in $(seq 50); do running || break; sleep 0.1; done
    running && fail "still running after SIGTERM"
    wait "$pid"; status=$?; pid=
    [ "$status" -eq 0 ] || fail "exit status $status"
    grep -q '^ascentor: ' "$work/out" && fail "a failure was reported"
    echo "PASS: $scenario"
    exit 0
    ;;
esac

view=$(window_named "Ascentor") || fail "no window \"Ascentor\""
sleep 2

case $scenario in
  scale-2)
    # 1392 x 1056 device pixels on a 1280 x 1024 screen: the title bar (here, with no window
    # manager, the client area's top-left) stays on the screen.
    read -r x y < <(xwininfo -id "$view" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] || fail "the view is placed at $x, $y"
    window_matches_shot
    ;;
  1x1) resize_view 1 1; window_matches_shot ;;
  300x200-after-F1)
    # The frame after F1 and a resize shows on the screen at the new size, not only the sky.
    f1
    resize_view 300 200
    window_matches_shot
    ;;
  driver-max+1|24000x24000|32767x32767)
    if [ "$scenario" = driver-max+1 ]; then
      # The program sets the view's largest size from the driver's limits.
      max=$(xprop -id "$view" WM_NORMAL_HINTS | awk '/maximum size/ {print $(NF-2)}')
      [ -n "$max" ] && [ "$max" -ge 1024 ] || fail "no maximum size from the driver: \"$max\""
      resize_view $((max + 1)) 200
    else
      resize_view "${scenario%x*}" "${scenario#*x}"
    fi
    f1
    running || fail "the program ended at $(client_size)"
    grep -q '^ascentor: cannot save a screenshot of a .* view: OpenGL draws at most' "$work/out" ||
      fail "F1 did not say why there is no screenshot"
    resize_view 696 528
    window_matches_shot
    ;;
  *) fail "unknown scenario $scenario" ;;
esac
running || fail "the program ended"
end_with_escape
echo "PASS: $scenario"
