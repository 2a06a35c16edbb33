#!/usr/bin/env bash
# Builds the web page into build-web/site/ (WebAssembly through Debian's emscripten, the "web"
# preset), apart from the desktop build in build/, which draws the page's app icons. Then the
# site is packed: the content's JSON put in one file beside it (read only should the compact form
# not start the game), the build's version written into the page and its service worker, and a
# compressed copy of each file beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v emcc >/dev/null; then
  echo "build-web: no emscripten (emcc); tools/deps.sh installs it" >&2
  exit 1
fi
jobs=${FD_JOBS:-$(nproc)}
if [ ! -f build/CMakeCache.txt ]; then
  cmake --preset default >&2
fi
cmake --build --preset default --parallel "$jobs" --target fd_web_icon fd_compact_content >&2
compact="$(pwd)/build/fourdoors-scenes.bin"
# The page ships the compact form without the JSON beside it: it must be content/'s exact copy.
build/fd_pack_content --check content "$compact" >&2
if [ ! -f build-web/CMakeCache.txt ] || ! grep -q "^FD_WEB_COMPACT:FILEPATH=$compact\$" build-web/CMakeCache.txt; then
  cmake --preset web -DFD_WEB_COMPACT="$compact" >&2
fi
cmake --build --preset web --parallel "$jobs" >&2
build/fd_web_icon content build-web/site >&2
python3 frontends/web/pack_site.py build-web/site frontends/web/page content >&2
