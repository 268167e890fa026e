#!/usr/bin/env bash
# The web page's benchmark: builds the pages (make web) and the browser
# tests' driver if needed, then measures the demo's page in headless
# Chromium (scripts/web_bench.mjs): load to first frame, key to frame, idle
# CPU at the bar, and the page's size raw and gzipped.
#
#   scripts/web_bench.sh [WEB-BUILD-DIR]      (default: build-web)
set -euo pipefail
cd "$(dirname "$0")/.."
web=${1:-build-web}
make --no-print-directory web WEB_BUILD="$web" JOBS="${JOBS:-4}" >/dev/null
work=$web/bench-driver
if [ ! -d "$work/node_modules/puppeteer-core" ]; then
  mkdir -p "$work"
  cp tests/web/package.json "$work/"
  (cd "$work" && npm install --no-audit --no-fund --ignore-scripts --no-package-lock --loglevel=error)
fi
VYX_NODE_MODULES=$PWD/$work/node_modules node scripts/web_bench.mjs "$web/web/vyx_demo"
