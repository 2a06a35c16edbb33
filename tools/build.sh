#!/usr/bin/env bash
# Configures (the "default" preset) and builds into build/, in parallel on every core.
#   tools/build.sh                  everything: the program, its window, the tests, benchmarks
#   tools/build.sh TARGET...        only those targets (./play builds the program and window)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/CMakeCache.txt ]; then
  cmake --preset default >&2
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build --preset default --parallel "${FD_JOBS:-$(nproc)}" "${targets[@]}" >&2
