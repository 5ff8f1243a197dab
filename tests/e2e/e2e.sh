#!/bin/bash
# Drives the real ascentor program on the X server in $DISPLAY, with xdotool as the user.
# usage: e2e.sh screenshots|trip|pictures-unwritable <ascentor>
set -u
scenario=$1 program=$2

source "$(dirname "$0")/../desktop.sh"
desktop_home

click() {  # a click at ($1, $2) pixels from the panel's client top-left
  xdotool mousemove --sync --window "$panel" "$1" "$2" click 1 || fail "xdotool"
}

# F1 and a wait for a new shot.bmp; its copy goes to $1.
screenshot() {
  rm -f "$shot"
  hold F1 3
  # Held keys act in every frame: once a frame after the release is traced, every frame that
  # saw F1 has finished its write.
  wait_frames 2 "the frames after F1"
  # The file is complete at its full size: 54 header bytes and 696 x 528 pixels.
  wait_until 10 has_size "$shot" 1102518 || fail "F1 wrote no complete $shot"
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

trace=$work/trace.txt
start_program "$program" --trace "$trace"
view=$(window_named "Ascentor") || fail "no window \"Ascentor\""
panel=$(window_named "Ascentor 0.4 Alpha") || fail "no window \"Ascentor 0.4 Alpha\""
# The tower is built once the loop has traced its first frame: F1 then writes a shot.
wait_frames 1 "the first frame"

case $scenario in
  screenshots)
    screenshot "$work/lobby.bmp"
    check_picture "$work/lobby.bmp"
    hold Up 50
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
    # The trip takes about 180 frames; the trace shows the car at rest on storey 10.
    wait_for_trace "^[0-9]+$tab[^$tab]+$tab 1$tab" "the car on its way up"
    wait_for_trace "$(at_rest_on " 10")" "the car at rest on storey 10"
    wait_until 30 car_settled || fail "the car did not come to a stand at storey 10"
    # The view rode along and stays there: two shots agree, and differ from the lobby's.
    screenshot "$work/arrived.bmp"
    wait_frames 10 "ten frames at rest"
    screenshot "$work/now.bmp"
    differ "$work/arrived.bmp" "$work/now.bmp" && fail "the view moved after the car's arrival"
    differ "$work/lobby.bmp" "$work/now.bmp" || fail "the view at storey 10 is the lobby's"
    check_picture "$work/now.bmp"
    ;;
  pictures-unwritable)
    # A file where the pictures folder should be: nobody, root included, can write into it.
    echo "not a folder" >"$XDG_PICTURES_DIR"
    hold F1 10
    reported() { grep -q "^ascentor: .*shot.bmp" "$work/out"; }
    wait_until 10 reported || fail "no report on stderr"
    # Frames go on after the failed write.
    wait_frames 50 "frames after the failed screenshot"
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
