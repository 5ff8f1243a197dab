#!/usr/bin/env bash
# The Qt-free libraries, the headless runner and their tests built with Clang and for Windows
# (MinGW-w64, run under Wine), and the runner built for WebAssembly (run by Node), beside the
# GCC build that tools/test.sh makes. All four runners must print the same bytes for every
# scenario script of the tests and for a long random user; the first frame that differs is
# printed and the check fails. Each step's time is printed.
# CI builds the GCC tree once, in a lane of its own beside this check: there it sets
# ASCENTOR_GCC_BUILT to a file that appears once that build is done, and to the lane's process
# id in ASCENTOR_GCC_LANE, and this check waits for it before the comparison instead of
# building the runner itself. ASCENTOR_SKIP_DEPS=1 leaves out the package check.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -n "${ASCENTOR_SKIP_DEPS:-}" ] || bash tools/install-deps.sh cross web

work=$(mktemp -d)
# One Wine prefix for the whole check: Wine's first start in a new prefix takes some 20 s.
export WINEPREFIX=$work/wine WINEDEBUG=-all
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

step() {  # step <name> <command>...: runs it and prints its time; a failure ends the check
  local name=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  if [ $status -ne 0 ]; then
    echo "== $name: FAILED (status $status) after $((SECONDS - start)) s"
    exit $status
  fi
  echo "== $name: $((SECONDS - start)) s"
}

step "Wine prefix" "$wine" wineboot --init
# One Wine server for the whole check, kept running (-p): each Windows program otherwise starts
# a server of its own when none runs, and of several test programs starting at once as the last
# server was going away, one now and then found none and failed to start (it ended in 0.01 s
# with no output, and passed alone). The server that wineboot started is stopped first (-p does
# not change a running one); then wineboot runs again under the lasting server, so that Wine's
# own services start now, with no output of ours to hold open, and not from the first test
# program (whose output pipe they would keep, so that the program never seemed to end).
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
"$wineserver" -p
step "Wine services" bash -c '"$0" wineboot </dev/null >/dev/null 2>&1' "$wine"
# The two builds side by side, each with its own log, printed when it fails.
build() {  # build <preset>
  local start=$SECONDS
  if cmake --preset "$1" >/dev/null &&
     nice -n "${ASCENTOR_BUILD_NICE:-0}" cmake --build --preset "$1" -j "$(nproc)"; then
    echo "== $1 build: $((SECONDS - start)) s"
  else
    echo "== $1 build: FAILED after $((SECONDS - start)) s"
    return 1
  fi
}
builds() {
  build clang >"$work/clang-build.log" 2>&1 &
  local clang_build=$!
  build windows-core >"$work/windows-build.log" 2>&1 &
  local windows_build=$!
  local failed=0
  wait "$clang_build" || { cat "$work/clang-build.log"; failed=1; }
  wait "$windows_build" || { cat "$work/windows-build.log"; failed=1; }
  tail -n 1 "$work/clang-build.log" "$work/windows-build.log" | grep '^=='
  return $failed
}
step "Clang and Windows builds" builds
step "Clang tests" ctest --preset clang
# Known flaky (the README lists it): now and then Wine fails to start a test program, with the
# lasting server too: the test ends within a hundredth of a second having printed nothing, not
# even GoogleTest's first line. Such tests alone are run once more, and said so here; a test
# that printed anything and failed, or one that fails to start twice, fails the check.
silent_failures() {  # the failed tests of the last run whose output was empty, one a line
  awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
       /^Output:$/ { getline; output = 1; text = ""; next }
       output && /^<end of output>$/ { output = 0; if (text == "") print name; next }
       output { text = text $0 }' build/windows-core/Testing/Temporary/LastTest.log | sort -u
}
windows_tests() {
  ctest --preset windows-core && return 0
  local failed silent
  failed=$(sed 's/^[0-9]*://' build/windows-core/Testing/Temporary/LastTestsFailed.log | sort -u)
  silent=$(silent_failures)
  if [ -n "$failed" ] && [ -z "$(comm -23 <(echo "$failed") <(echo "$silent"))" ]; then
    echo "KNOWN FLAKY: Wine did not start these test programs (no output at all); once more:"
    echo "$failed" | sed 's/^/  /'
    ctest --preset windows-core --rerun-failed
  else
    return 1
  fi
}
step "Windows tests" windows_tests

gcc_built() {
  [ -e "$ASCENTOR_GCC_BUILT" ] && return 0
  kill -0 "$ASCENTOR_GCC_LANE" 2>/dev/null || { echo "the GCC build failed: nothing to compare with"; exit 1; }
  sleep 1
  return 1
}
if [ -n "${ASCENTOR_GCC_BUILT:-}" ]; then
  step "GCC build (waiting for CI's)" bash -c "$(declare -f gcc_built); until gcc_built; do :; done"
else
  step "GCC runner, program and pictures" cmake --build --preset release -j 8 --target ascentor-sim ascentor textures
fi
# The page takes its pictures from the GCC build's texture generator.
step "WebAssembly build" bash -c 'cmake --preset web >/dev/null &&
  nice -n "${ASCENTOR_BUILD_NICE:-0}" cmake --build --preset web'
step "The page in Chromium" ctest --preset web

gcc=build/release/bin/ascentor-sim
clang=build/clang/bin/ascentor-sim
windows=build/windows-core/bin/ascentor-sim.exe
web=build/web/bin/ascentor-sim.js

# The long random user: more than a hundred thousand frames of walking, direction keys, "Go" and
# "Sync". Each runner writes it from the same seed, and the four scripts must be the same bytes.
long_frames=300000
random_user() {
  local runner=$1
  shift
  "$@" random-user --seed 20261221 --frames $long_frames >"$work/random-user.$runner" ||
    { echo "the $runner runner could not write the random user"; return 1; }
}
same_random_user() {
  random_user gcc "$gcc" && random_user clang "$clang" && random_user windows "$wine" "$windows" &&
    random_user web node "$web" &&
    cmp "$work/random-user.gcc" "$work/random-user.clang" &&
    cmp "$work/random-user.gcc" "$work/random-user.windows" &&
    cmp "$work/random-user.gcc" "$work/random-user.web" &&
    cp "$work/random-user.gcc" "$work/random-user.script"
}
step "Random user written alike by each runner" same_random_user

compare() {
  local failed=0 script name options
  for script in tests/sim/scenarios/*.script "$work/random-user.script"; do
    name=$(basename "$script" .script)
    # The header lines that the scenario tests read too: the frames, and the car's start height.
    options=(--frames "$(sed -n 's/^# frames: //p' "$script" | head -n 1)")
    if grep -q '^# car at: ' "$script"; then
      options+=(--car-at "$(sed -n 's/^# car at: //p' "$script" | head -n 1)")
    fi
    # The exit status is compared too: it goes after the frames.
    { "$gcc" run "$script" "${options[@]}" && echo "exit 0" || echo "exit $?"; } >"$work/$name.gcc"
    { "$clang" run "$script" "${options[@]}" && echo "exit 0" || echo "exit $?"; } >"$work/$name.clang"
    { "$wine" "$windows" run "$script" "${options[@]}" && echo "exit 0" || echo "exit $?"; } \
      >"$work/$name.windows"
    { node "$web" run "$script" "${options[@]}" && echo "exit 0" || echo "exit $?"; } \
      >"$work/$name.web"
    [ "$(wc -l <"$work/$name.gcc")" -gt 1 ] || { echo "$name: the GCC runner printed no frame"; failed=1; }
    for other in clang windows web; do
      if ! python3 tools/scripts/first_difference.py gcc "$work/$name.gcc" "$other" "$work/$name.$other"; then
        echo "$name: the $other runner differs from the GCC runner"
        failed=1
      fi
    done
    echo "$name: $(($(wc -l <"$work/$name.gcc") - 1)) frames compared"
  done
  return $failed
}
step "Runner outputs compared" compare
