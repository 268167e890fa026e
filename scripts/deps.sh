#!/usr/bin/env bash
# Makes sure the build and test dependencies are installed. As root it
# installs the missing Debian packages; otherwise it prints the command that
# would and fails. Without dpkg-query (not Debian) it cannot check: it says
# so and lets the build find out.
set -euo pipefail

packages=(build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libncurses-dev libx11-dev tmux locales valgrind doxygen
          libpng-dev libfreetype-dev fonts-pc
          clang dash
          libsdl2-dev xvfb xdotool imagemagick
          emscripten nodejs chromium
          python3 lintian)

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "deps: no dpkg-query here, so the packages cannot be checked; building anyway." >&2
  echo "deps: needed: a C++20 compiler, CMake, pkg-config, ncursesw, GoogleTest, Google Benchmark, tmux" >&2
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# The browser tests' driver comes from npm; a node that brings its own npm
# needs no Debian npm (and would conflict with it).
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
