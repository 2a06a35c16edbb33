#!/usr/bin/env bash
# Configures (the "check" preset) and builds the checked build in its own folder (default
# build-check/), beside the normal one: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, the whole suite and the fuzz targets. Without clang it says so and
# does nothing, so that the normal build and its tests still run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-check}
if ! command -v clang++ >/dev/null; then
  echo "checked build: skipped: clang++ is not installed (tools/deps.sh installs clang)" >&2
  exit 0
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset check -B "$build" >&2
fi
cmake --build "$build" --parallel "${FD_JOBS:-$(nproc)}" >&2
