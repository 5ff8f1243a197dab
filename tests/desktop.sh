# Sourced by the scripts that drive the real program on an X server as a user would.
# desktop_home gives the run a home of its own in $work, whose pictures folder is named the way
# a user names it (in user-dirs.dirs, which is where Qt looks) and in the environment as well;
# $shot is where F1 writes. start_program runs the program in the background as $pid, its
# output in $work/out. The caller sets $scenario, if it has one, for the failure messages.

desktop_home() {
  work=$(mktemp -d)
  pid=
  trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
  export XDG_PICTURES_DIR=$work/pictures
  mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
  echo "XDG_PICTURES_DIR=\"$XDG_PICTURES_DIR\"" >"$XDG_CONFIG_HOME/user-dirs.dirs"
  shot=$XDG_PICTURES_DIR/shot.bmp
}

fail() {
  echo "FAIL: ${scenario:+$scenario: }$*"
  echo "--- the program's output:"; cat "$work/out" 2>/dev/null
  exit 1
}

running() { kill -0 "$pid" 2>/dev/null; }

# What the tests preloaded for the program (the sanitizers' runtime, say) goes to it alone.
start_program() {
  LD_PRELOAD=${ASCENTOR_PRELOAD:-} "$@" >"$work/out" 2>&1 &
  pid=$!
}

window_named() {  # the program's visible window titled exactly $1, waiting up to a minute
  local id
  for _ in $(seq 600); do
    id=$(xdotool search --all --pid "$pid" --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    running || return 1
    sleep 0.1
  done
  return 1
}

# Escape held on the 3D view $view must end the program, with status 0.
end_with_escape() {
  running || fail "the program ended before Escape"
  xdotool windowfocus --sync "$view" keydown Escape sleep 0.3 keyup Escape
  for _ in $(seq 300); do running || break; sleep 0.1; done
  running && fail "Escape did not end the program"
  wait "$pid"
  local status=$?
  pid=
  [ "$status" -eq 0 ] || fail "exit status $status"
}
