#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the whole test suite; the window tests run under Xvfb,
# each on a server of its own.
# With the argument "sanitize" it builds and tests with AddressSanitizer and UBSan instead.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
bash tools/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
bash tests/with_display.sh ctest --preset "$preset" -j "$(nproc)" --timeout 600
