#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the whole test suite; the window tests run under Xvfb,
# each on a server of its own. Each step's time is printed, and so is every skipped test with
# its reason.
# With the argument "sanitize" it builds and tests with AddressSanitizer and UBSan instead.
# ASCENTOR_SKIP_DEPS=1 leaves out the package check (CI has made it once for all its builds).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
jobs=${ASCENTOR_JOBS:-$(nproc)}

step() {  # step <name> <command>...: runs it, prints its time, and gives its status
  local name=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  if [ $status -eq 0 ]; then
    echo "== $preset: $name: $((SECONDS - start)) s"
  else
    echo "== $preset: $name: FAILED (status $status) after $((SECONDS - start)) s"
  fi
  return $status
}

[ -n "${ASCENTOR_SKIP_DEPS:-}" ] || step "packages" bash tools/install-deps.sh
step "configure" bash -c 'cmake --preset "$0" >/dev/null' "$preset"
# CI builds at the lowest priority (ASCENTOR_BUILD_NICE=19), so that the window tests of a
# lane that has built already are not starved by the builds of the others.
step "build" nice -n "${ASCENTOR_BUILD_NICE:-0}" cmake --build --preset "$preset" -j "$jobs"
[ -z "${ASCENTOR_BUILT_MARK:-}" ] || touch "$ASCENTOR_BUILT_MARK"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
step "tests" bash tests/with_display.sh ctest --preset "$preset" -j "$jobs" --timeout 600 || status=$?

# What was skipped and why: each skipping test says so on a line that starts with "SKIP:".
log=build/$preset/Testing/Temporary/LastTest.log
if [ -f "$log" ]; then
  awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 } /^SKIP: / { print "skipped: " name ": " substr($0, 7) }' "$log"
fi
exit $status
