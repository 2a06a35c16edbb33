#!/usr/bin/env bash
# Builds the web page into build-web/site/ (WebAssembly through Debian's emscripten, the "web"
# preset), apart from the desktop build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v emcc >/dev/null; then
  echo "build-web: no emscripten (emcc); tools/deps.sh installs it" >&2
  exit 1
fi
if [ ! -f build-web/CMakeCache.txt ]; then
  cmake --preset web >&2
fi
cmake --build --preset web --parallel "${FD_JOBS:-$(nproc)}" >&2
