#!/bin/bash
# The page's tests in headless Chromium. Outside CI they are skipped (status 77) when Node,
# npm or Chromium is missing; in CI (CI set) that fails them.
# usage: run_page_tests.sh <page folder> <runner> [<desktop program>]
set -u
here=$(cd "$(dirname "$0")" && pwd)
export ASCENTOR_PAGE_DIR=$1 ASCENTOR_RUNNER=$2 ASCENTOR_DESKTOP=${3:-}
missing() {
  if [ -n "${CI:-}" ]; then echo "FAIL: $1"; exit 1; fi
  echo "SKIP: $1"; exit 77
}
command -v node >/dev/null || missing "no node"
command -v chromium >/dev/null || command -v chromium-browser >/dev/null || missing "no chromium"
[ -f "$ASCENTOR_PAGE_DIR/ascentor.wasm" ] || missing "no page in $ASCENTOR_PAGE_DIR (cmake --build --preset web)"
[ -x "$ASCENTOR_RUNNER" ] || missing "no runner at $ASCENTOR_RUNNER (cmake --build --preset release)"
[ -n "$ASCENTOR_DESKTOP" ] && [ ! -x "$ASCENTOR_DESKTOP" ] && ASCENTOR_DESKTOP=
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
  command -v npm >/dev/null || missing "no npm to install puppeteer-core"
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error) || missing "npm ci failed"
fi
exec node --test --test-concurrency=1 "$here/page_test.mjs"
