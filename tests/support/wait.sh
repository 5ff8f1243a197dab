# Sourced by the scripts that drive the real program: waiting on what the program writes (its
# trace, its windows, its files) with a deadline, never for a fixed time.
#
# wait_until <seconds> <command> [<argument>...]: runs the command every 50 ms until it
# succeeds (status 0) or the deadline passes (status 1). The deadline is scaled by
# ASCENTOR_WAIT_SCALE (a whole number, 1 by default) for slow builds such as the sanitizers'.
wait_until() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds * ${ASCENTOR_WAIT_SCALE:-1}))
  while :; do
    "$@" && return 0
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# lines_in <file>: how many whole lines the file holds now (0 when it does not exist).
lines_in() {
  local n
  n=$({ wc -l <"$1"; } 2>/dev/null) || n=0
  echo "${n:-0}"
}

# has_lines <file> <count>: true once the file holds at least that many whole lines.
has_lines() { [ "$(lines_in "$1")" -ge "$2" ]; }

# has_size <file> <bytes>: true once the file exists with exactly that size.
has_size() { [ "$(stat -c %s "$1" 2>/dev/null)" = "$2" ]; }

# child_running <pid> [<ancestor>]: true while that process has not ended and descends from
# <ancestor> (by default this script's shell, $$: its child, or the child of a subshell or
# pipeline of it). A PID is used again by the system once its process has ended and been
# reaped (quickly, with many builds beside the tests), so "kill -0" alone may find someone
# else's process under it: a test must never signal that one.
child_running() {
  local stat state parent process=$1 ancestor=${2:-$$} depth
  [ -n "$process" ] || return 1
  for depth in 1 2 3 4; do
    stat=$(cat "/proc/$process/stat" 2>/dev/null) || return 1
    stat=${stat##*) }  # after the command's name: the state, then the parent's PID
    read -r state parent _ <<<"$stat"
    [ "$depth" -eq 1 ] && [ "$state" = Z ] && return 1
    [ "$parent" = "$ancestor" ] && return 0
    [ "$parent" -gt 1 ] 2>/dev/null || return 1
    process=$parent
  done
  return 1
}
