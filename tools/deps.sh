#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
# As root it runs apt-get itself; otherwise it prints the one line to run and fails.
#   tools/deps.sh --no-browser-test   leaves out the browser test's npm packages (./play)
set -euo pipefail
browser_test=1
[ "${1:-}" = "--no-browser-test" ] && browser_test=0

packages=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  fonts-dejavu-core fonts-ipafont-gothic nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang-format clang libclang-rt-14-dev python3)

# The web page and its browser test. Without them (and no root to install them) ./test says
# so and skips the web part; the rest does not need them.
web_packages=(emscripten chromium)
command -v node >/dev/null || web_packages+=(nodejs)
command -v npm >/dev/null || web_packages+=(npm)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=() missing_web=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
for p in "${web_packages[@]}"; do installed "$p" || missing_web+=("$p"); done

if [ $((${#missing[@]} + ${#missing_web[@]})) -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]} ${missing_web[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" "${missing_web[@]}" >&2
  else
    echo "Missing packages. Run:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]} ${missing_web[*]}" >&2
    [ ${#missing[@]} -eq 0 ] || exit 1
  fi
fi

# The browser test's npm packages, at the versions its package-lock.json pins.
web_test="$(dirname "$0")/../frontends/web/test"
if [ "$browser_test" = 1 ] && command -v npm >/dev/null &&
  ! [ "$web_test/node_modules/.package-lock.json" -nt "$web_test/package-lock.json" ]; then
  echo "Installing the browser test's npm packages" >&2
  # npm keeps its cache under $HOME, which a bare environment may not have.
  (cd "$web_test" && HOME="${HOME:-$(mktemp -d)}" npm ci --no-audit --no-fund --loglevel=error >&2) ||
    echo "deps: could not install the browser test's npm packages; ./test skips the web part" >&2
fi
