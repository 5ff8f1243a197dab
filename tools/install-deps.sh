#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, if any are missing:
# help2man writes the man pages; from xvfb on they are the tests' (dpkg-dev, lintian,
# desktop-file-utils and appstream build and check the package and the desktop files).
# With the argument "cross", also what CI's other two builds need: Clang, the MinGW-w64 compiler
# for Windows, the GoogleTest sources to build for it, and Wine to run its programs. With "web",
# what the WebAssembly build and its tests need: Emscripten, the JavaScript parser its
# optimiser loads (found through NODE_PATH, which the web presets set), Node with npm for the
# browser driver, and Chromium to run the page in. Both may be given.
set -euo pipefail

packages=(g++ cmake make qt6-base-dev libqt6opengl6-dev qt6-svg-dev libgl-dev libgl1-mesa-dri
          libjpeg-dev libx11-dev fonts-dejavu-core help2man libgtest-dev libbenchmark-dev
          xvfb xauth xdotool x11-utils imagemagick python3
          dpkg-dev lintian desktop-file-utils appstream)
for kind in "$@"; do
  case $kind in
    cross) packages+=(clang g++-mingw-w64-x86-64-posix googletest wine64) ;;
    web)
      packages+=(emscripten node-acorn nodejs chromium)
      # Some builds of Node bring npm along in the nodejs package (and conflict with Debian's).
      command -v npm >/dev/null || packages+=(npm) ;;
    *) echo "install-deps.sh: unknown kind \"$kind\" (cross or web)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
