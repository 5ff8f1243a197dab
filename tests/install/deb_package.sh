#!/bin/bash
# The Debian package of the build in <build>: cpack makes ascentor_<version>_<arch>.deb with
# its dependencies worked out, lintian finds no error in it, and the program unpacked from it
# into a root of its own starts, writes its picture on F1 and ends with status 0 on Escape.
# Outside CI a machine without Debian's package tools skips it, saying so (status 77).
# usage: deb_package.sh <build>   (on the X server in $DISPLAY)
set -u
build=$1
here=$(dirname "$0")
for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    [ -n "${CI:-}" ] && { echo "FAIL: $tool is missing, and CI builds the package"; exit 1; }
    echo "SKIP: $tool is missing (Debian's dpkg-dev): no package to build here"
    exit 77
  fi
done
source "$here/../desktop.sh"
source "$here/installed_program.sh"
desktop_home

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
deb=$work/ascentor_${version}_$arch.deb
(cd "$build" && cpack -G DEB -B "$work") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
[ -f "$deb" ] || fail "cpack made no $(basename "$deb"): $(ls "$work")"

for field in Package Version Architecture Maintainer Description Depends; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "the package has no $field"
done
depends=$(dpkg-deb -f "$deb" Depends)
# Worked out from the programs' libraries, not written by hand.
for library in libqt6gui6 libqt6widgets6 libc6 libstdc++6; do
  [[ $depends == *"$library "* || $depends == *"$library,"* || $depends == *"$library" ]] ||
    fail "Depends does not name $library: $depends"
done
echo "PASS: $(basename "$deb") depends on $depends"

if command -v lintian >/dev/null; then
  lintian "$deb" >"$work/lintian.log" 2>&1
  status=$?
  grep '^E: ' "$work/lintian.log" && fail "lintian reports errors"
  # 1 is its status for tags found; anything else is lintian failing to check the package.
  [ "$status" -le 1 ] || { cat "$work/lintian.log"; fail "lintian ended with status $status"; }
  echo "PASS: lintian reports no error ($(grep -c '^W: ' "$work/lintian.log") warnings)"
else
  [ -n "${CI:-}" ] && fail "lintian is missing, and CI checks the package with it"
  echo "lintian is missing: the package is not checked with it here"
fi

dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x failed"
[ -x "$work/root/usr/bin/ascentor" ] || fail "the package has no usr/bin/ascentor"
[ -f "$work/root/usr/share/ascentor/brick1.bmp" ] || fail "the package has no pictures"
check_installed_program "$work/root/usr/bin/ascentor"
