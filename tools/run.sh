#!/usr/bin/env bash
# Sets up what is missing, builds the program and what it loads (not the tests and benchmarks,
# which tools/test.sh builds), and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target ascentor
exec ./build/release/bin/ascentor
