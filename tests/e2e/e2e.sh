#!/bin/bash
# Drives the real ascentor program on the X server in $DISPLAY, with xdotool as the user.
# usage: e2e.sh screenshots|trip|pictures-unwritable <ascentor>
set -u
scenario=$1 program=$2

source "$(dirname "$0")/../desktop.sh"
desktop_home

hold() {  # hold key $1 on the 3D view for $2 seconds
  xdotool windowfocus --sync "$view" keydown "$1" sleep "$2" keyup "$1" || fail "xdotool"
}

click() {  # a click at ($1, $2) pixels from the panel's client top-left
  xdotool mousemove --sync --window "$panel" "$1" "$2" click 1 || fail "xdotool"
}

# F1 and a wait for a new shot.bmp; its copy goes to $1.
screenshot() {
  rm -f "$shot"
  hold F1 0.1
  # Held keys act in every frame: let the frames that saw F1 finish their writes.
  sleep 0.3
  for _ in $(seq 100); do
    # The file is complete once it has its full size: 54 header bytes and 696 x 528 pixels.
    [ "$(stat -c %s "$shot" 2>/dev/null)" = 1102518 ] && break
    sleep 0.1
  done
  [ -s "$shot" ] || fail "F1 wrote no $shot"
  cp "$shot" "$1"
}

# The shot is a 24-bit, 696 x 528 BMP of more than a few colours.
check_picture() {
  local magic width height bits colours
  magic=$(head -c 2 "$1")
  read -r width height < <(od -An -t d4 -j 18 -N 8 "$1")
  bits=$(od -An -t u2 -j 28 -N 2 "$1" | tr -d ' ')
  [ "$magic" = BM ] || fail "$1 is not a BMP"
  [ "$width x $height x $bits" = "696 x 528 x 24" ] ||
    fail "$1 is $width x $height with $bits bits a pixel"
  colours=$(convert "$1" -format %k info:)
  [ "$colours" -gt 16 ] || fail "$1 has $colours colours: not a picture of the tower"
}

differ() { ! cmp -s "$1" "$2"; }

start_program "$program"
view=$(window_named "Ascentor") || fail "no window \"Ascentor\""
panel=$(window_named "Ascentor 0.4 Alpha") || fail "no window \"Ascentor 0.4 Alpha\""
# The tower is built once the frame loop answers: F1 then writes a shot.
sleep 2

case $scenario in
  screenshots)
    screenshot "$work/lobby.bmp"
    check_picture "$work/lobby.bmp"
    hold Up 1
    screenshot "$work/walked.bmp"
    check_picture "$work/walked.bmp"
    differ "$work/lobby.bmp" "$work/walked.bmp" || fail "walking forward left the picture as it was"
    ;;
  trip)
    screenshot "$work/lobby.bmp"
    check_picture "$work/lobby.bmp"
    # Slider to 10: a click on its handle, at the left end for position 1, then the keys.
    click 14 153
    xdotool key --delay 60 Home Right Right Right Right Right Right Right Right Right || fail "xdotool"
    click 156 188   # "Go"; "Sync" is ticked from the start
    # The trip takes about 180 frames. It is over when two shots a second apart agree.
    screenshot "$work/previous.bmp"
    arrived=
    for _ in $(seq 30); do
      sleep 1
      screenshot "$work/now.bmp"
      if ! differ "$work/previous.bmp" "$work/now.bmp" && differ "$work/lobby.bmp" "$work/now.bmp"
      then arrived=yes; break; fi
      cp "$work/now.bmp" "$work/previous.bmp"
    done
    [ -n "$arrived" ] || fail "the view did not come to rest away from the lobby within 30 s"
    check_picture "$work/now.bmp"
    ;;
  pictures-unwritable)
    # A file where the pictures folder should be: nobody, root included, can write into it.
    echo "not a folder" >"$XDG_PICTURES_DIR"
    hold F1 0.2
    for _ in $(seq 100); do grep -q "shot.bmp" "$work/out" && break; sleep 0.1; done
    grep -q "^ascentor: .*shot.bmp" "$work/out" || fail "no report on stderr"
    sleep 1
    running || fail "the program ended"
    # It still answers: with the folder back, F1 writes the shot.
    rm -f "$XDG_PICTURES_DIR" && mkdir "$XDG_PICTURES_DIR"
    screenshot "$work/after.bmp"
    check_picture "$work/after.bmp"
    ;;
  *) fail "unknown scenario" ;;
esac

end_with_escape
echo "PASS: $scenario"
