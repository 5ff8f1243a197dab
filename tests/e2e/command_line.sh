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
exit $failed
