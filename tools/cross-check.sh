#!/usr/bin/env bash
# The Qt-free libraries, the headless runner and their tests built with Clang and for Windows
# (MinGW-w64, run under Wine), and the runner built for WebAssembly (run by Node), beside the
# GCC build that tools/test.sh makes. All four runners must print the same bytes for every
# scenario script of the tests and for a long random user; the first frame that differs is
# printed and the check fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh cross web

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

step() {
  local name=$1
  shift
  local start=$SECONDS
  "$@"
  echo "== $name: $((SECONDS - start)) s"
}

step "Wine prefix" "$wine" wineboot --init
step "GCC runner" cmake --build --preset release -j 8 --target ascentor-sim
step "Clang build" bash -c 'cmake --preset clang >/dev/null && cmake --build --preset clang'
step "Clang tests" ctest --preset clang
step "Windows build" bash -c 'cmake --preset windows-core >/dev/null && cmake --build --preset windows-core'
# Under Wine a test process now and then fails to start when many start at once (one ended in
# 0.01 s with no output and passed alone); the preset runs a failed test once more. A test that
# fails twice still fails the check.
step "Windows tests" ctest --preset windows-core
# The page takes its pictures from the GCC build's texture generator.
step "WebAssembly build" bash -c 'cmake --preset web >/dev/null && cmake --build --preset web'
step "The page in Chromium" ctest --preset web

gcc=build/release/bin/ascentor-sim
clang=build/clang/bin/ascentor-sim
windows=build/windows-core/bin/ascentor-sim.exe
web=build/web/bin/ascentor-sim.js

# The long random user: more than a hundred thousand frames of walking, direction keys, "Go" and
# "Sync".
long_frames=300000
python3 tools/scripts/random_script.py --seed 20261221 --frames $long_frames >"$work/random-user.script"
sed -i "1i # frames: $long_frames" "$work/random-user.script"

compare() {
  local failed=0 script frames name
  for script in tests/sim/scenarios/*.script "$work/random-user.script"; do
    name=$(basename "$script" .script)
    frames=$(sed -n 's/^# frames: //p' "$script" | head -n 1)
    # The exit status is compared too: it goes after the frames.
    { "$gcc" run "$script" --frames "$frames" && echo "exit 0" || echo "exit $?"; } >"$work/$name.gcc"
    { "$clang" run "$script" --frames "$frames" && echo "exit 0" || echo "exit $?"; } >"$work/$name.clang"
    { "$wine" "$windows" run "$script" --frames "$frames" && echo "exit 0" || echo "exit $?"; } \
      >"$work/$name.windows"
    { node "$web" run "$script" --frames "$frames" && echo "exit 0" || echo "exit $?"; } \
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
