#!/usr/bin/env bash
# The web part of ./test: builds the page and runs the browser test against it (headless
# Chromium through puppeteer-core), comparing its screens with the desktop build's window.
# It skips, saying why, only where a tool that tools/deps.sh installs is missing (as when
# there was no root to install it); anything else that goes wrong is a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
skip() {
  echo "web: skipped: $1; tools/deps.sh installs it (as root it does so itself)"
  exit 0
}
command -v emcc >/dev/null || skip "no emscripten (emcc)"
command -v node >/dev/null || skip "no node"
command -v chromium >/dev/null || command -v chromium-browser >/dev/null || skip "no chromium"
[ -f frontends/web/test/node_modules/puppeteer-core/package.json ] ||
  skip "no puppeteer-core in frontends/web/test/node_modules (npm ci there)"
[ -x build/fourdoors ] || { echo "web: no desktop build in build/ to compare with" >&2; exit 1; }

# The painter's planning of moving pictures, in node alone.
node frontends/web/test/painter_test.mjs
start=$(date +%s)
tools/build-web.sh
echo "web: page built in $(($(date +%s) - start)) s"
# A comparison that fails keeps the two pictures it compared in build-logs/web-failures/.
rm -rf build-logs/web-failures
timeout -k 10 300 node frontends/web/test/browser_test.mjs \
  --site build-web/site --native build/fourdoors --content content --failures build-logs/web-failures
# The whole game through the page's accessibility layer alone, as a screen reader plays it, in
# English and in Japanese side by side (each waits mostly on the game's own animations).
access_play() {
  timeout -k 10 600 node frontends/web/test/access_test.mjs \
    --site build-web/site --native build/fourdoors --content content --lang "$1"
}
access_play en & en=$!
access_play ja & ja=$!
failed=0
wait "$en" || failed=1
wait "$ja" || failed=1
exit "$failed"
