#!/usr/bin/env bash
# Builds the page (the WebAssembly build, with the pictures from the desktop build's texture
# generator) and serves it on 127.0.0.1 until Ctrl+C; prints the address to open.
# usage: tools/web.sh [PORT]   (default 8027)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8027}
bash tools/install-deps.sh web
cmake --preset release >/dev/null
cmake --build --preset release -j 5 --target textures
cmake --preset web >/dev/null
cmake --build --preset web
echo
echo "Serving build/web/page on 127.0.0.1:$port. Open it with:"
echo "  chromium http://127.0.0.1:$port/ascentor.html"
echo "(?trace after the address prints each frame's line and the session's script to the console.)"
exec python3 -m http.server --bind 127.0.0.1 --directory build/web/page "$port"
