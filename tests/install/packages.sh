#!/usr/bin/env bash
# The Debian packages as a user gets them: built by CPack from the shared
# build (make deb), checked by lintian (no error), installed on this machine,
# and then, against /usr with no flags but the library's name,
#   - the C examples (a menu-driven program, a captured command) and the
#     installed C and C++ programs of the install checks build and run
#     headless from their keys,
#   - the tools answer from /usr/bin and the manual pages open by both names;
# then the packages are removed again, whatever happened, so that no other
# build of this machine finds an installed VYX.
# Usage: tests/install/packages.sh SHARED_BUILD_DIR    (as root, with dpkg)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/limits.sh"
source_dir=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
packages=(vyx-tools libvyx-dev libvyx0)

if [ "$(id -u)" -ne 0 ] || ! command -v dpkg >/dev/null 2>&1; then
  echo "packages: not root or no dpkg here; the Debian packages are built but not installed"
  (cd "$build" && cpack >/dev/null)
  exit 0
fi
for p in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    echo "packages: $p is installed on this machine already; not touching it" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vyx-packages.XXXXXX")
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
cleanup() {
  dpkg --purge "${packages[@]}" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

rm -rf "$build/packages"
(cd "$build" && cpack >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
debs=("$build"/packages/*.deb)
echo "== the Debian packages: $(cd "$build/packages" && echo *.deb)"

if command -v lintian >/dev/null 2>&1; then
  lintian "${debs[@]}" >"$work/lintian" 2>&1 || true
  if grep -q '^E:' "$work/lintian"; then
    grep '^E:' "$work/lintian" >&2
    fail "lintian reports errors"
  else
    echo "  lintian: no error ($(grep -c '^W:' "$work/lintian" || true) warnings)"
  fi
else
  fail "lintian is not installed (scripts/deps.sh installs it)"
fi

# A terminal program needs no desktop library: libvyx0 does not depend on
# SDL2, FreeType or libpng.
depends=$(dpkg-deb -f "$build"/packages/libvyx0_*.deb Depends)
case "$depends" in
  *sdl* | *freetype* | *png*) fail "libvyx0 depends on $depends" ;;
  *) echo "  libvyx0 depends on: $depends" ;;
esac

if ! dpkg -i "${debs[@]}" >"$work/dpkg.log" 2>&1; then
  cat "$work/dpkg.log" >&2
  fail "the packages do not install"
  exit 1
fi
echo "  installed: ${packages[*]}"

run_with_keys() {
  local name=$1 keys=$2
  shift 2
  printf "$keys" >"$work/keys"
  if (cd "$work" && ulimit -v 4000000 && VYX_HOST=headless "$@" <"$work/keys" >"$work/out" 2>&1); then
    echo "  $name: $(tail -n 1 "$work/out")"
  else
    cat "$work/out" >&2
    fail "$name"
  fi
}

examples=/usr/share/doc/vyx/examples
cp -r "$examples" "$work/examples" || fail "the examples are not installed in $examples"
if cc -std=c99 -Wall -Wextra -Werror "$work/examples/menu_program.c" -o "$work/menu_program" -lvyx; then
  run_with_keys "menu_program (C, cc ... -lvyx)" 'c\0P\nn\nn\n\033q' "$work/menu_program"
  grep -q "2 notes opened" "$work/out" || fail "menu_program: $(cat "$work/out")"
else
  fail "the C example does not build against /usr"
fi
if cc -std=c99 -Wall -Wextra -Werror "$work/examples/captured_command.c" -o "$work/captured_command" -lvyx; then
  echo "a line of text" >"$work/sample.txt"
  run_with_keys "captured_command (C)" 'x' "$work/captured_command" "type sample.txt"
else
  fail "the captured-command example does not build against /usr"
fi
c++ -std=c++20 -Wall -Wextra -Werror "$work/examples/vyx_example.cpp" -o "$work/vyx_example" -lvyx ||
  fail "the C++ example does not build against /usr"
if c++ -std=c++20 -Wall -Wextra -Werror "$here/cxx_program/menu_check.cpp" -o "$work/cxx_menu" -lvyx; then
  run_with_keys "the C++ program (c++ ... -lvyx)" '\0M\n\0P\0P\n' "$work/cxx_menu"
else
  fail "the C++ program does not build against /usr"
fi
# The testing API from plain flags: vyx-testing.pc comes with vyx.pc.
dev_files=$(dpkg -L libvyx-dev)
if grep -q '/pkgconfig/vyx\.pc$' <<<"$dev_files" && ! grep -q '/pkgconfig/vyx-testing\.pc$' <<<"$dev_files"; then
  fail "libvyx-dev carries vyx.pc but no vyx-testing.pc"
fi
if c++ -std=c++20 -Wall -Wextra -Werror "$here/gtest_app/colour.cpp" "$here/gtest_app/colour_test.cpp" \
     -o "$work/colour_test" $(pkg-config --cflags --libs vyx-testing) -lgtest_main -lgtest -pthread; then
  gtest_passes "the GoogleTest test (pkg-config vyx-testing)" "$work/colour_test" ||
    fail "the GoogleTest test built against /usr"
else
  fail "the GoogleTest test does not build against /usr from pkg-config vyx-testing"
fi
if cmake -S "$work/examples" -B "$work/examples-build" >"$work/out" 2>&1 &&
   cmake --build "$work/examples-build" -j 2 >>"$work/out" 2>&1; then
  echo "  the examples build with find_package(vyx) from /usr"
else
  cat "$work/out" >&2
  fail "the examples do not build with CMake from /usr"
fi

for tool in vyx-shot vyx-export; do
  [ "$(limited /usr/bin/$tool --version)" = "$tool $(sed -n 's/.*VYX_VERSION "\(.*\)".*/\1/p' /usr/include/vyx/version.h)" ] ||
    fail "/usr/bin/$tool --version"
done
for page in wframe vyx_wframe vyx; do
  man -w 3 "$page" >/dev/null 2>&1 || fail "man 3 $page finds no page"
done
man -w 7 vyx_settings >/dev/null 2>&1 || fail "man 7 vyx_settings finds no page"
echo "  the tools answer from /usr/bin; the manual pages open by both names"

if [ "$failures" -ne 0 ]; then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "package checks passed (the packages are removed again)"
