#!/bin/bash
# On a Qt platform that shows no window to anyone, a start-up error is printed and the program
# ends with status 1 at once: there is no box to wait for a click on. These platforms give no
# OpenGL 3.3 context, so the device's start-up fails on each.
# usage: no_dialog.sh <ascentor>
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# case name | environment | arguments
check() {
  local name=$1 environment=$2
  shift 2
  # A box waiting for a click would hold the program until the timeout ends it (status 124).
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" $environment \
    timeout 60 "$program" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -ne 1 ] || ! grep -qF "ascentor: no OpenGL 3.3 core context" "$work/err"; then
    echo "FAIL: $name: status $got (want 1) and the error on stderr"
    echo "--- stderr:"; cat "$work/err"
    failed=1
  fi
}

check offscreen-option "" -platform offscreen
check minimal-option "" -platform minimal
check two-dash-option "" --platform offscreen
check offscreen-environment QT_QPA_PLATFORM=offscreen
check minimal-environment QT_QPA_PLATFORM=minimal
exit $failed
