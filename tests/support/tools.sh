# Sourced by the test scripts. require_tools <tool>...: returns when every tool is on the PATH.
# Otherwise the test cannot run: in CI (CI set, as CI sets it, to anything but "false" or "0")
# that is a failure that names the tools (status 1),
# elsewhere the test is skipped with the reason (status 77, which ctest counts as skipped).
require_tools() {
  local missing=() tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ -n "${CI:-}" ] && [ "$CI" != false ] && [ "$CI" != 0 ]; then
    echo "FAIL: missing tool: ${missing[*]} (not on the PATH; in CI every test must run)" >&2
    exit 1
  fi
  echo "SKIP: missing tool: ${missing[*]} (not on the PATH; install it to run this test)"
  exit 77
}
