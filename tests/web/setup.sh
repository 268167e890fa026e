#!/usr/bin/env bash
# The browser tests' setup: builds the web pages with emscripten into
# WORK/pages and installs the DevTools driver (puppeteer-core, pinned in
# package.json; it downloads no browser) into WORK/node_modules. Skips
# (status 77, with the reason in WORK/skipped) only when emscripten,
# Chromium or node are not installed, which scripts/deps.sh installs.
#
#   tests/web/setup.sh SOURCE WORK
set -euo pipefail
source_dir=$1
work=$2
mkdir -p "$work"
rm -f "$work/skipped"

missing=()
command -v emcmake >/dev/null 2>&1 || missing+=(emscripten)
[ -x "${VYX_CHROMIUM:-/usr/bin/chromium}" ] || missing+=(chromium)
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
command -v prlimit >/dev/null 2>&1 || missing+=(util-linux)
if [ ${#missing[@]} -gt 0 ]; then
  echo "browser tests skipped: ${missing[*]} not installed (scripts/deps.sh installs them)" | tee "$work/skipped"
  exit 77
fi

# emcc's node must find Debian's acorn.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$source_dir" -B "$work/pages" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/pages" -j 4

# The driver, once per package.json.
if ! cmp -s "$source_dir/tests/web/package.json" "$work/package.json" || [ ! -d "$work/node_modules/puppeteer-core" ]; then
  cp "$source_dir/tests/web/package.json" "$work/package.json"
  (cd "$work" && npm install --no-audit --no-fund --ignore-scripts --no-package-lock --loglevel=error)
fi
