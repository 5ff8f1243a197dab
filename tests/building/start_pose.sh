#!/bin/bash
# Starts the program on the X server in $DISPLAY, saves the start pose with F1 and checks that
# the picture shows the lobby: the marble floor fills the lower part of the view, and the car
# shows through its door opening in the -X core. Colours are compared by their averages with the
# pictures of the texture files themselves, so the test holds whatever the pictures are.
# usage: start_pose.sh <ascentor>
set -u
program=$1
folder=$(dirname "$program")
source "$(dirname "$0")/../desktop.sh"
desktop_home

# Average colour "r g b" (0 to 1) of a picture, or of the rectangle WxH+X+Y of it.
mean() {
  local crop=()
  [ $# -gt 1 ] && crop=(-crop "$2" +repage)
  convert "$1" "${crop[@]}" -resize '1x1!' -format '%[fx:r] %[fx:g] %[fx:b]' info:
}
# Which of the given textures has the average colour nearest to "r g b".
nearest() {
  local colour=$1 best= bestd=
  shift
  for texture in "$@"; do
    d=$(awk -v a="$colour" -v b="$(mean "$folder/$texture")" 'BEGIN {
          split(a, x, " "); split(b, y, " ");
          print (x[1]-y[1])^2 + (x[2]-y[2])^2 + (x[3]-y[3])^2 }')
    if [ -z "$bestd" ] || awk -v d="$d" -v e="$bestd" 'BEGIN { exit !(d < e) }'; then
      best=$texture bestd=$d
    fi
  done
  echo "$best"
}

trace=$work/trace.txt
start_program "$program" --trace "$trace"
view=$(window_named "Ascentor") || fail "no 3D view"
wait_frames 1 "the first frame"  # the tower is built and frames are running
hold F1 3
wait_frames 2 "the frames after F1"
# 54 header bytes and 696 x 528 pixels.
wait_until 10 has_size "$shot" 1102518 || fail "F1 wrote no screenshot"
end_with_escape

read -r width height < <(identify -format '%w %h\n' "$shot")
[ "$width" = 696 ] && [ "$height" = 528 ] || fail "screenshot is ${width}x${height}"
spread=$(convert "$shot" -format '%[fx:standard_deviation]' info:)
awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }' || fail "the picture is one flat colour ($spread)"

textures=(brick1.bmp LobbyFront.jpg windows11c.jpg granite.bmp marbl3.bmp marbl4.bmp elev1.bmp
          textur15.bmp text16.bmp text12.bmp)
floor=$(nearest "$(mean "$shot" 696x160+0+368)" "${textures[@]}")
[ "$floor" = marbl4.bmp ] || fail "the lower part of the view looks like $floor, not the marble floor"
ceiling=$(nearest "$(mean "$shot" 140x60+0+0)" "${textures[@]}")
[ "$ceiling" = marbl3.bmp ] || fail "the top of the view looks like $ceiling, not the ceiling marble"
# The door opening is a narrow strip on the inner face of the -X core, left of the centre,
# with the nearer part of that brick face to its left.
door=$(nearest "$(mean "$shot" 2x36+318+248)" brick1.bmp textur15.bmp)
[ "$door" = textur15.bmp ] || fail "no car wall shows through the door opening"
wall=$(nearest "$(mean "$shot" 6x36+304+248)" brick1.bmp textur15.bmp)
[ "$wall" = brick1.bmp ] || fail "the core's inner wall beside the opening is not brick"
echo "start pose: floor $floor, ceiling $ceiling, door $door, wall beside it $wall"
