#!/bin/bash
# The program's command line, with no display at all: help and version on stdout with status 0,
# a bad option or file on stderr with status 2, and no window tried in any case.
# usage: command_line.sh <ascentor>
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '1 go 2\n2 jump\n' >"$work/bad.txt"
failed=0

# case name | expected status | stream that must hold the text | text | arguments...
check() {
  local name=$1 status=$2 stream=$3 text=$4
  shift 4
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -ne "$status" ] || ! grep -qF -- "$text" "$work/$stream"; then
    echo "FAIL: $name: status $got (want $status), $stream should hold \"$text\""
    echo "--- stdout:"; cat "$work/out"; echo "--- stderr:"; cat "$work/err"
    failed=1
  fi
}

check help 0 out "usage: ascentor [--record FILE] [--trace FILE] [--replay FILE]" --help
check version 0 out "ascentor " --version
check unknown-option 2 err 'ascentor: unknown option "--fast"' --fast
check missing-value 2 err "ascentor: --record needs a file name" --record
check replay-missing 2 err "cannot read the script \"$work/none.txt\": No such file" --replay "$work/none.txt"
check replay-folder 2 err "it is a folder" --replay "$work"
check replay-malformed 2 err "$work/bad.txt: line 2: unknown event \"jump\"" --replay "$work/bad.txt"
check record-unwritable 2 err "cannot write the record file \"$work/no/such/folder\"" --record "$work/no/such/folder"
check trace-unwritable 2 err "cannot write the trace file" --trace "$work"

# Help that cannot be written is an error that says so.
env -u DISPLAY "$program" --help >/dev/full 2>"$work/err"
got=$?
if [ "$got" -ne 1 ] || ! grep -qF "ascentor: cannot write to the standard output: No space left on device" "$work/err"; then
  echo "FAIL: help-to-full-device: status $got (want 1), stderr: $(cat "$work/err")"
  failed=1
fi

# One file under two names is refused, whatever the names, before any file is touched; so is a
# file that another program holds the lock on. Each case starts from a record holding "kept"
# and a trace holding "kept too" (comments: each reads as an empty script), and both must hold
# that after the refusal.
#   case name | text in stderr | the trace's name, made by the case (or "-" for none) | arguments
mkdir -p "$work/same"
same_file() {
  local name=$1 text=$2
  shift 2
  rm -rf "$work/same" && mkdir -p "$work/same" && cd "$work/same" || exit 1
  echo "# kept" >record.txt
  echo "# kept too" >trace.txt
  case $name in
    symlink | replay-through-link) ln -s record.txt link.txt ;;
    hard-link) ln record.txt hard.txt ;;
    link-in-folder) mkdir sub && ln -s ../record.txt sub/up.txt ;;
  esac
  check "$name" 2 err "$text" "$@"
  [ "$(cat record.txt)" = "# kept" ] && [ "$(cat trace.txt)" = "# kept too" ] ||
    { echo "FAIL: $name: a file was changed by a refused run"; failed=1; }
  cd "$work" || exit 1
}
same_file same-name 'name the same file' --record record.txt --trace record.txt
same_file dot-slash 'are the same file' --record record.txt --trace ./record.txt
same_file symlink 'are the same file' --record record.txt --trace link.txt
same_file hard-link 'are the same file' --record hard.txt --trace record.txt
same_file link-in-folder 'are the same file' --record sub/up.txt --trace record.txt
same_file replay-through-link 'is the script being replayed' --replay record.txt --trace link.txt
# A run refused later (a trace it cannot write) empties nothing and leaves no file it made.
same_file refused-later 'cannot write the trace file' --record record.txt --trace no/such/folder/t.txt
same_file new-file-removed 'cannot write the trace file' --record new.txt --trace no/such/folder/t.txt
[ -e "$work/same/new.txt" ] && { echo "FAIL: new-file-removed: the record made for a refused run is still there"; failed=1; }

# A file that another program is writing: its lock is held by a process of its own here, which
# the message names.
rm -rf "$work/same" && mkdir -p "$work/same" && echo kept >"$work/same/record.txt"
python3 -c '
import fcntl, sys, time
f = open(sys.argv[1], "r+")
fcntl.lockf(f, fcntl.LOCK_EX)
print("locked", flush=True)
time.sleep(60)' "$work/same/record.txt" >"$work/holder" &
holder=$!
for _ in $(seq 100); do grep -q locked "$work/holder" && break; sleep 0.05; done
check locked-by-another 2 err "cannot write the record file \"$work/same/record.txt\": another program is writing it (process $holder)" --record "$work/same/record.txt"
kill "$holder"
[ "$(cat "$work/same/record.txt")" = kept ] || { echo "FAIL: locked-by-another: the locked file was changed"; failed=1; }

# Refused for want of a display, the files are left as they were, and none is made.
cd "$work/same" && echo kept >record.txt
check no-display 1 err "could not connect to display" --record record.txt --trace made.txt
[ "$(cat record.txt)" = kept ] && [ ! -e made.txt ] ||
  { echo "FAIL: no-display: a file was changed or made by a run that never started"; failed=1; }
cd "$work"
exit $failed
