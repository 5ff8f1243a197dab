#!/bin/bash
# The install tree of the build in <build>: installed into a fresh prefix it has the shape of
# any Linux program's (programs in bin/, the pictures in share/ascentor/, the desktop's files
# where desktops look), its desktop entry and metainfo pass the standard validators, and a
# moved copy runs from any folder. A picture missing from the tree is an error that names each
# folder the program looked in.
# usage: installed_tree.sh <build>   (on the X server in $DISPLAY)
set -u
build=$1
here=$(dirname "$0")
source "$here/../desktop.sh"
source "$here/installed_program.sh"
desktop_home
id=org.ascentor.Ascentor

cmake --install "$build" --prefix "$work/installed" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }

expected="bin/ascentor
bin/ascentor-sim
share/applications/$id.desktop
share/metainfo/$id.metainfo.xml
share/icons/hicolor/scalable/apps/$id.svg
share/man/man1/ascentor.1.gz
share/man/man1/ascentor-sim.1.gz
share/bash-completion/completions/ascentor
share/bash-completion/completions/ascentor-sim
share/doc/ascentor/README.md
share/doc/ascentor/LICENSE
share/doc/ascentor/CHANGELOG.md
share/doc/ascentor/copyright
share/doc/ascentor/changelog.gz"
for picture in brick1.bmp LobbyFront.jpg windows11c.jpg granite.bmp marbl3.bmp marbl4.bmp \
               elev1.bmp textur15.bmp text16.bmp text12.bmp; do
  expected+=$'\n'"share/ascentor/$picture"
done
for size in 16 22 24 32 48 64 128 256; do
  expected+=$'\n'"share/icons/hicolor/${size}x$size/apps/$id.png"
done
actual=$(cd "$work/installed" && find . -type f | sed 's|^\./||' | sort)
missing=$(comm -23 <(sort <<<"$expected") <(echo "$actual"))
extra=$(comm -13 <(sort <<<"$expected") <(echo "$actual"))
[ -z "$missing" ] || fail "not installed: $missing"
[ -z "$extra" ] || fail "installed beyond the expected tree: $extra"
echo "PASS: the tree has the $(wc -l <<<"$actual") files expected, and no others"

# Each PNG is the size its folder names.
for size in 16 22 24 32 48 64 128 256; do
  got=$(identify -format '%w x %h' "$work/installed/share/icons/hicolor/${size}x$size/apps/$id.png")
  [ "$got" = "$size x $size" ] || fail "the ${size}x$size icon is $got"
done

for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh installs it)"
done
desktop-file-validate "$work/installed/share/applications/$id.desktop" ||
  fail "desktop-file-validate refuses the desktop entry"
appstreamcli validate --no-net "$work/installed/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli refuses the metainfo"
echo "PASS: the desktop entry and the metainfo validate"

# The man pages are the programs' own --help.
for page in ascentor ascentor-sim; do
  zcat "$work/installed/share/man/man1/$page.1.gz" | grep -q '^\.SH OPTIONS' ||
    fail "$page(1) has no OPTIONS section"
done
zcat "$work/installed/share/man/man1/ascentor.1.gz" | grep -q 'record' ||
  fail "ascentor(1) does not name --record"

# Moved elsewhere as a whole, the tree still runs: nothing in it names the place it was put.
mv "$work/installed" "$work/moved"
"$work/moved/bin/ascentor-sim" run --frames 3 --quiet >"$work/sim.out" 2>&1 ||
  { cat "$work/sim.out"; fail "the moved ascentor-sim did not run"; }
check_installed_program "$work/moved/bin/ascentor"

# Without one of its pictures it says which one, and every folder it looked in.
rm "$work/moved/share/ascentor/granite.bmp"
(cd "$work/elsewhere" && exec "$work/moved/bin/ascentor" >"$work/out" 2>&1) &
pid=$!
for _ in $(seq 300); do
  grep -q "granite.bmp" "$work/out" && break
  running || break
  sleep 0.1
done
message=$(grep "granite.bmp" "$work/out")
kill -TERM "$pid" 2>/dev/null
for _ in $(seq 50); do running || break; sleep 0.1; done
running && fail "the program did not end on SIGTERM at its error"
pid=
expected_message="ascentor: cannot read texture file \"granite.bmp\": no such file in \"$work/moved/share/ascentor\" or \"$work/moved/bin\""
[ "$message" = "$expected_message" ] || fail "the message for a missing picture is: $message"
echo "PASS: a missing picture is named with both folders looked in"
