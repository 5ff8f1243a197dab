#!/bin/bash
# Runs the ascentor program on the X server in $DISPLAY and checks one way of using it.
# usage: smoke.sh escape|close-view|close-panel|signal|missing-textures <ascentor> <close_request>
set -u
scenario=$1 program=$2 close_request=$3

source "$(dirname "$0")/../desktop.sh"
desktop_home

# Waits up to a minute for the program to end and gives its exit status.
exit_status() {
  wait_until 60 ended || fail "the program is still running"
  local status=0
  wait "$pid" || status=$?
  pid=
  return $status
}

client_geometry() {  # "x y width height" of the window's client area
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                          /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

is_mapped() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }

pid=
if [ "$scenario" = missing-textures ]; then
  # Alone in a folder without its pictures, the program must fail with a message, not a signal.
  mkdir "$work/bin" && cp "$program" "$work/bin/" || fail "cannot copy the program"
  start_program "$work/bin/$(basename "$program")"
  box=
  box_shown() {
    # The message is written out before the box is shown; the box is not the 696-wide view.
    if grep -q '^ascentor: ' "$work/out"; then
      for id in $(xdotool search --onlyvisible --name '^Ascentor$' 2>/dev/null); do
        read -r _ _ w _ < <(client_geometry "$id")
        [ "$w" != 696 ] && box=$id
      done
    fi
    [ -n "$box" ] && return 0
    running || fail "the program ended without showing the error"
    return 1
  }
  wait_until 60 box_shown || fail "no message box"
  xdotool windowfocus --sync "$box" 2>/dev/null || xdotool windowfocus "$box"
  xdotool key Return
  exit_status
  status=$?
  [ "$status" -eq 1 ] || fail "exit status $status"
  grep -q '^ascentor: .*brick1.bmp' "$work/out" || fail "no message on stderr"
  echo "PASS: $scenario"
  exit 0
fi

trace=$work/trace.txt
start_program "$program" --trace "$trace"

view=$(window_named "Ascentor") || fail "no window \"Ascentor\""
panel=$(window_named "Ascentor 0.4 Alpha") || fail "no window \"Ascentor 0.4 Alpha\""

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
read -r vx vy vw vh < <(client_geometry "$view")
[ "$vw x $vh" = "696 x 528" ] || fail "view client area is $vw x $vh"
[ $((vx * 2 + vw)) -le "$screen_w" ] && [ $((vx * 2 + vw + 1)) -ge "$screen_w" ] ||
  fail "view not centred across: left $vx on a screen $screen_w wide"
[ $((vy * 2 + vh)) -le "$screen_h" ] && [ $((vy * 2 + vh + 1)) -ge "$screen_h" ] ||
  fail "view not centred down: top $vy on a screen $screen_h high"
read -r _ _ pw ph < <(client_geometry "$panel")
[ "$pw x $ph" = "312 x 213" ] || fail "panel client area is $pw x $ph"

press_escape() {  # Escape held until the program ends
  xdotool windowfocus --sync "$view" 2>/dev/null || xdotool windowfocus "$view"
  xdotool keydown Escape
  wait_until 30 ended
  xdotool keyup Escape
}

case $scenario in
  escape)
    # F1 goes through the keyboard's own codes into the user's pictures folder.
    xdotool windowfocus --sync "$view" 2>/dev/null || xdotool windowfocus "$view"
    xdotool keydown F1
    wait_frames 3 "F1 held"
    xdotool keyup F1
    # 54 header bytes and 696 x 528 pixels.
    wait_until 30 has_size "$shot" 1102518 || fail "no screenshot written"
    [ "$(head -c 2 "$shot" 2>/dev/null)" = BM ] || fail "the screenshot is not a BMP"
    press_escape
    ;;
  close-view)
    "$close_request" "$view" || fail "could not send the close request"
    ;;
  close-panel)
    "$close_request" "$panel" || fail "could not send the close request"
    unmapped() { ! is_mapped "$panel"; }
    wait_until 10 unmapped || fail "the panel is still on screen"
    # A few seconds of frames after the close.
    wait_frames 150 "frames after the panel's close"
    running || fail "the program ended with the panel"
    is_mapped "$panel" && fail "the panel came back"
    is_mapped "$view" || fail "the view went away with the panel"
    press_escape
    ;;
  signal)
    kill -TERM "$pid"
    ;;
  *) fail "unknown scenario $scenario" ;;
esac

exit_status
status=$?
[ "$status" -eq 0 ] || { cat "$work/out"; fail "exit status $status"; }
echo "PASS: $scenario"
