# Sourced by the install tests, after desktop.sh and desktop_home. check_installed_program runs
# an installed ascentor from a folder that has nothing to do with it, as a user who found it in
# the menu or on the PATH would: both windows must appear with the program's icon, F1 must write
# the picture and say so once on standard output, and Escape must end it with status 0.

window_icon_of() {  # the size of the first icon a window carries, as "W x H", or nothing
  xprop -id "$1" -notype 32c _NET_WM_ICON 2>/dev/null |
    sed -n 's/^_NET_WM_ICON = \([0-9]*\), \([0-9]*\),.*/\1 x \2/p'
}

check_installed_program() {  # check_installed_program <ascentor>
  local program=$1 elsewhere=$work/elsewhere icon saved
  mkdir -p "$elsewhere"
  (cd "$elsewhere" && LD_PRELOAD=${ASCENTOR_PRELOAD:-} exec "$program" >"$work/out" 2>&1) &
  pid=$!
  view=$(window_named "Ascentor") || fail "no window \"Ascentor\" from $program"
  panel=$(window_named "Ascentor 0.4 Alpha") || fail "no window \"Ascentor 0.4 Alpha\""
  for window in "$view" "$panel"; do
    icon=$(window_icon_of "$window")
    [ -n "$icon" ] || fail "window $window carries no icon"
  done
  # The tower is built once the frame loop answers.
  sleep 2
  rm -f "$shot"
  # Held for several frames: the picture is written in each, the place told once.
  xdotool windowfocus --sync "$view" keydown F1 sleep 0.3 keyup F1 || fail "xdotool"
  for _ in $(seq 100); do
    [ "$(stat -c %s "$shot" 2>/dev/null)" = 1102518 ] && break
    sleep 0.1
  done
  [ -s "$shot" ] || fail "F1 wrote no $shot"
  sleep 0.5
  saved=$(grep -c "^ascentor: screenshot saved to $shot\$" "$work/out")
  [ "$saved" -eq 1 ] || fail "F1 held was told $saved times on standard output, not once"
  end_with_escape
  echo "PASS: $program started from $elsewhere, its windows carry the icon, F1 wrote $shot"
}
