#!/bin/bash
# The desktop program's picture of the start pose: it replays F1 at the third frame and Escape
# at the fifth, on the X server in $DISPLAY, and its shot.bmp is copied to $2.
# usage: desktop_start_shot.sh <ascentor> <out.bmp>
set -u
program=$1 out=$2
source "$(dirname "$0")/../desktop.sh"
desktop_home
printf '3 keys F1\n5 keys Escape\n' >"$work/start.script"
start_program "$program" --replay "$work/start.script"
for _ in $(seq 600); do running || break; sleep 0.1; done
running && fail "the replay did not end"
wait "$pid" || fail "the program ended with status $?"
pid=
[ -s "$shot" ] || fail "F1 wrote no $shot"
cp "$shot" "$out"
