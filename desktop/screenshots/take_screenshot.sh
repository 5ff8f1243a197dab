#!/bin/bash
# Takes the metainfo's screenshot from the program itself: replays a script in its windows on
# an X server of its own, grabs the 3D view once the script is done and ends the program.
# usage: take_screenshot.sh <ascentor> <script> <out.png>   (on the X server in $DISPLAY)
set -eu
program=$1 script=$2 out=$3
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work XDG_RUNTIME_DIR=$work
"$program" --replay "$script" >"$work/out" 2>&1 &
pid=$!
# The script's last frame, at about 50 frames a second, and a margin.
last=$(grep -o '^[0-9-]*' "$script" | tr - '\n' | sort -n | tail -n 1)
sleep $((last / 40 + 5))
view=$(xdotool search --all --pid "$pid" --onlyvisible --name '^Ascentor$' | head -n 1)
import -window "$view" "$work/view.png"
mv "$work/view.png" "$out"
