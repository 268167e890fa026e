#!/usr/bin/env bash
# VYX as a program outside this tree gets it: each build given is installed
# into a temporary prefix, and from that prefix alone
#   - a C program (compiled as C99 by cc, flags from pkg-config) and
#   - a C++ program (CMake, find_package(vyx))
# open windows, run menus from the keys on their standard input under the
# headless host and check the screen, catch the command interpreter's `type`
# of a file in a window (vyx_crt_system in C, vyx::crt::system in C++), and
# their printf and std::cout land on the emulated screen in a terminal and in
# the file when redirected;
#   - an application's GoogleTest test uses vyx::testing;
#   - every public header compiles on its own, as C and as C++;
#   - C's wprintf is VYX's, and the prefixed-only mode puts VYX beside curses
#     and X11 in one C file and one C++ file, with no name left unprefixed;
#   - the installed vyx_demo, started in an empty folder of a real terminal,
#     types its quick reference;
#   - the package files (vyx.pc, the CMake package) name no path of this
#     machine, no library libvyx does not use (SDL2, FreeType, libpng and the
#     curses forms library are not linked: SDL2, FreeType and libpng are
#     loaded at run time), and the programs need none of them;
#   - the prefix has a blank in its name, and once everything passed it is
#     moved elsewhere and the C and C++ programs are built and run again
#     from its new place (the installed tree is relocatable).
# Usage: tests/install/run.sh BUILD_DIR...   (each already built)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/limits.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/vyx-install.XXXXXX")
socket="vyx-install-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
jobs=${JOBS:-2}
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run NAME KEYS COMMAND...: the command with the keys as its standard input,
# headless, in the scratch folder; its output is shown, a failure counted.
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

check_headers() {
  local prefix=$1 header
  for header in "$prefix"/include/vyx/*.h; do
    local name
    name=$(basename "$header")
    echo "#include <vyx/$name>" >"$work/one.cpp"
    c++ -std=c++20 -Wall -Wextra -Wpedantic -Werror -I"$prefix/include" \
      -fsyntax-only "$work/one.cpp" || fail "vyx/$name does not compile on its own as C++"
    printf '#include <vyx/%s>\nint vyx_header_alone;\n' "$name" >"$work/one.c"
    cc -std=c99 -Wall -Wextra -Wpedantic -Werror -I"$prefix/include" -fsyntax-only "$work/one.c" ||
      fail "vyx/$name does not compile on its own as C"
  done
}

# The names a C program calls cannot trap: wprintf is VYX's, and a file that
# has <wchar.h>'s too does not compile; in the prefixed-only mode no name of
# VYX is left without its prefix, and VYX sits beside curses and X11 in one
# C file and in one C++ file.
check_names() {
  local prefix=$1 kind=$2 order
  local -a cflags libs
  # As arrays, read as a shell reads pkg-config's output (a blank in a path
  # comes as "\ ").
  eval "cflags=($(pkg-config --cflags vyx))"
  eval "libs=($(pkg-config --libs vyx))"
  if cc -std=c99 -Wall -Wextra -Wpedantic -Werror "$here/c_program/names_check.c" -o "$work/names-$kind" \
       "${cflags[@]}" "${libs[@]}"; then
    run_with_keys "C wprintf into a window" '' "$work/names-$kind"
  else
    fail "the C program that calls wprintf does not build"
  fi
  for order in '<wchar.h>\n#include <vyx/vyx.h>' '<vyx/vyx.h>\n#include <wchar.h>'; do
    printf "#include $order\nint main(void) { return 0; }\n" >"$work/wchar.c"
      if cc -std=c99 -fsyntax-only "${cflags[@]}" "$work/wchar.c" 2>/dev/null; then
      fail "<wchar.h> and <vyx/vyx.h> compile together in C: a wprintf call could be either"
    fi
  done
  printf '#include <vyx/vyx.h>\nint main(void) { return wprinft(0, 1, 1, "x"); }\n' >"$work/misspelt.c"
  if cc -std=c99 -c "${cflags[@]}" "$work/misspelt.c" -o "$work/misspelt.o" 2>/dev/null; then
    fail "a misspelt call compiles in C: it would link to whatever has that name"
  fi
  echo "  C wprintf is VYX's; beside <wchar.h>, and a misspelt call, are compile errors"

  if cc -std=c99 -Wall -Wextra -Werror "$here/c_program/prefixed_check.c" -o "$work/prefixed-c-$kind" \
       "${cflags[@]}" "${libs[@]}"; then
    run_with_keys "C, prefixed-only, beside curses and X11" '\0P' "$work/prefixed-c-$kind"
  else
    fail "the prefixed-only C program beside curses and X11 does not build"
  fi
  if c++ -std=c++20 -Wall -Wextra -Werror "$here/cxx_program/prefixed_check.cpp" \
       -o "$work/prefixed-cxx-$kind" "${cflags[@]}" "${libs[@]}"; then
    run_with_keys "C++, prefixed-only, beside curses and X11" '\0P' "$work/prefixed-cxx-$kind"
  else
    fail "the prefixed-only C++ program beside curses and X11 does not build"
  fi

  # Every name the headers declare (operations, variables, types) and every
  # constant, as the default mode spells them...
  grep -ohE 'VYX_(LINK|NAME)\([A-Za-z_0-9]+\)' "$prefix"/include/vyx/*.h | sed 's/.*(\(.*\))/\1/' |
    sort -u >"$work/names"
  grep -ohE 'VYX_CONST\([A-Za-z_0-9]+\)' "$prefix"/include/vyx/*.h | sed 's/.*(\(.*\))/\1/' |
    sort -u >"$work/constants"
  [ -s "$work/names" ] && [ -s "$work/constants" ] || fail "no names found in the installed headers"
  # ...is not a word of what the prefixed-only mode declares: none in C, no
  # constant in C++ (whose operations and types are in namespace vyx).
  local lang
  for lang in c c++; do
      printf '#define VYX_PREFIXED 1\n#include <vyx/vyx.h>\n' |
      cc -E -P -x "$lang" $([ "$lang" = c++ ] && echo -std=c++20) "${cflags[@]}" - |
      sed 's/"[^"]*"//g' | grep -oE '\b[A-Za-z_][A-Za-z_0-9]*\b' | sort -u >"$work/words-$lang"
  done
  local left
  left=$(sort -u "$work/names" "$work/constants" | comm -12 - "$work/words-c" | tr '\n' ' ')
  [ -z "$left" ] || fail "the prefixed-only mode of C still declares: $left"
  left=$(comm -12 "$work/constants" "$work/words-c++" | tr '\n' ' ')
  [ -z "$left" ] || fail "the prefixed-only mode of C++ still declares the constants: $left"
  echo "  prefixed-only mode: no name without its prefix ($(wc -l <"$work/names") names, $(wc -l <"$work/constants") constants)"
}

# check_stdout NAME PROGRAM EXPECTED: the program's standard output, once in a
# terminal (the program checks its own screen and reports to a file) and
# once redirected to a file, which must hold EXPECTED byte for byte.
# The shared library exports the public API and nothing else: every
# VYX_LINK(name) of the installed headers as vyx_<name>, and no other vyx_
# symbol; C++ symbols only of namespace vyx and only of names the installed
# headers declare (the testing API), or the standard library's templates
# those instantiate (weak), and the linker's own marks; nothing of the
# library's own insides.
check_exports() {
  local prefix=$1 lib exported declared stray
  lib=$(readlink -f "$prefix/$libdir/libvyx.so")
  exported=$(nm -D --defined-only "$lib" | awk '{print $2, $3}')
  declared=$(grep -rhE 'VYX_LINK\([a-z_0-9]+\)' "$prefix/include/vyx" --include='*.h' | grep -v '^#define' |
             grep -oE 'VYX_LINK\([a-z_0-9]+\)' |
             sed 's/VYX_LINK(\(.*\))/vyx_\1/' | sort -u)
  if [ "$(echo "$exported" | awk '$2 ~ /^vyx_/ && $2 != "vyx_default_host_registered" {print $2}' | sort -u)" != "$declared" ]; then
    diff <(echo "$exported" | awk '$2 ~ /^vyx_/ {print $2}' | sort -u) <(echo "$declared") >&2
    fail "the shared library's vyx_ symbols are not the VYX_LINK names of the headers"
  fi
  stray=$(echo "$exported" | awk '$2 !~ /^vyx_/ && $2 !~ /^_Z(N|NK|T[IVS]N)3vyx/ && $1 !~ /^[VWu]$/ && $2 !~ /^(_edata|_end|__bss_start)$/ {print $2}')
  [ -z "$stray" ] || { echo "$stray" | c++filt >&2; fail "the shared library exports symbols outside the API"; }
  stray=$(echo "$exported" | awk '$2 ~ /^_Z(N|NK|T[IVS]N)3vyx/ {print $2}' | c++filt |
          sed -e 's/^\(typeinfo name for\|typeinfo for\|vtable for\) //' -e 's/(.*//' -e 's/\[abi:[^]]*\]//g' |
          awk -F'::' '{print $NF}' | sed 's/^~//' | sort -u |
          while read -r name; do grep -rqw -- "$name" "$prefix/include" || echo "$name"; done)
  [ -z "$stray" ] || { echo "$stray" >&2; fail "the shared library exports C++ names no installed header declares"; }
  echo "  exports: $(echo "$declared" | wc -l) vyx_ operations and variables, $(echo "$exported" | grep -c ' _Z.*3vyx') C++ symbols of the testing API"
}

check_stdout() {
  local name=$1 program=$2 expected=$3 report="$work/report-$(basename "$2")"
  rm -f "$report"
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "env TERM=xterm-256color $program $report; sleep 30"
  for _ in $(seq 100); do
    [ -s "$report" ] && break
    sleep 0.1
  done
  tmux -L "$socket" kill-server 2>/dev/null || true
  if [ "$(cat "$report" 2>/dev/null)" = ok ]; then
    echo "  $name on the emulated screen: at the cursor, in order, caught by con_hook"
  else
    cat "$report" >&2 2>/dev/null || true
    fail "$name: standard output on the emulated screen"
  fi
  printf "$expected" >"$work/expected"
  if limited env VYX_HOST=headless "$program" "$work/report-redirected" >"$work/stdout" &&
     cmp -s "$work/expected" "$work/stdout"; then
    echo "  $name redirected: the file holds the bytes as written"
  else
    od -c "$work/stdout" | head >&2
    fail "$name: redirected standard output"
  fi
}

check_demo() {
  local prefix=$1 empty="$work/empty" screen=""
  mkdir -p "$empty"
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$empty" \
    "ulimit -v 4000000; env TERM=xterm-256color '$prefix/bin/vyx_demo'; sleep 30"
  # The two introduction pages, then quickRef.
  local keys
  for keys in Space Space r; do
    sleep 0.5
    tmux -L "$socket" send-keys "$keys"
  done
  for _ in $(seq 50); do
    screen=$(tmux -L "$socket" capture-pane -p)
    grep -q "wow! any key to return" <<<"$screen" && break
    sleep 0.2
  done
  if grep -q "picklist_click(row, col" <<<"$screen" && ! grep -q "File not found" <<<"$screen"; then
    echo "  vyx_demo in an empty folder: the quick reference is typed"
  else
    echo "$screen" >&2
    fail "the installed vyx_demo did not find its quick reference"
  fi
  tmux -L "$socket" kill-server 2>/dev/null || true
}

# build_c SOURCE OUTPUT: compiles a C program as C99 with the flags
# pkg-config gives. pkg-config writes a blank in a path as "\ ", which a
# shell reads back as part of the word (as make's shell does), hence eval.
build_c() {
  local flags
  flags=$(pkg-config --cflags --libs vyx) || return 1
  eval "cc -std=c99 -Wall -Wextra -Wpedantic -Werror \"\$1\" -o \"\$2\" $flags"
}

# check_testing_pc PREFIX: a test of an application builds from plain
# compiler flags (vyx-testing.pc) and runs: the GoogleTest app's test, and a
# test program whose cases forget their session, each of which must fail
# naming its call while the later cases pass. The testing header includes
# only installed headers.
check_testing_pc() {
  local prefix=$1 flags
  if ! flags=$(pkg-config --cflags --libs vyx-testing); then
    fail "pkg-config finds no vyx-testing"
    return
  fi
  grep -h '#include "' "$prefix/include/vyx/testing.h" "$prefix/include/vyx/headless.h" |
    grep -v -e '"vyx.h"' -e '"headless.h"' -e '"machine.h"' >"$work/includes" &&
    { cat "$work/includes" >&2; fail "vyx/testing.h includes headers that are not public"; }
  if eval "c++ -std=c++20 -Wall -Wextra -Wpedantic -Werror \"$here/gtest_app/colour.cpp\" \
        \"$here/gtest_app/colour_test.cpp\" -o \"$work/colour-pc\" $flags -lgtest_main -lgtest -pthread"; then
    gtest_passes "GoogleTest, plain flags (pkg-config vyx-testing)" "$work/colour-pc" ||
      fail "the application's GoogleTest test built from pkg-config's flags"
  else
    fail "the GoogleTest test does not build from pkg-config --cflags --libs vyx-testing"
  fi
  # A C application's function under a C++ test: the C file from vyx.pc's
  # flags, the test from vyx-testing.pc's.
  if eval "cc -std=c99 -Wall -Wextra -Wpedantic -Werror -c \"$here/gtest_app/ask.c\" -o \"$work/ask.o\" \
        $(pkg-config --cflags vyx)" &&
     eval "c++ -std=c++20 -Wall -Wextra -Wpedantic -Werror \"$here/gtest_app/ask_test.cpp\" \"$work/ask.o\" \
        -o \"$work/ask-pc\" $flags -lgtest_main -lgtest -pthread"; then
    gtest_passes "a C application's function under a C++ GoogleTest test" "$work/ask-pc" ||
      fail "the C application's C++ test"
  else
    fail "the C application's C++ test does not build from pkg-config's flags"
  fi
  if eval "c++ -std=c++20 -Wall -Wextra -Werror \"$here/../host/outside_session/cases.cpp\" \
        -o \"$work/outside-pc\" $flags -lgtest -pthread"; then
    limited setsid -w "$work/outside-pc" --gtest_color=no </dev/null >"$work/out" 2>&1 || true  # five cases fail
    local call missing=""
    for call in wopen qputs keyhit crt_puts getkey; do
      grep -q "^vyx: $call() was made outside a vyx::testing::Session" "$work/out" || missing="$missing $call"
    done
    grep -q '^\[       OK \] Later.ACaseWithASessionRuns' "$work/out" || missing="$missing (the later case)"
    grep -q '^\[  FAILED  \] 5 tests, listed below' "$work/out" || missing="$missing (five failures)"
    if [ -z "$missing" ]; then
      echo "  a call outside a session fails that test, named; the later cases pass"
    else
      cat "$work/out" >&2
      fail "calls outside a session: not as expected:$missing"
    fi
  else
    fail "the test program with calls outside a session does not build from pkg-config's flags"
  fi
}

# check_package_files PREFIX: what the installed package files tell a
# program's build. No path of this machine outside the prefix (the package
# finds what it needs where the program's system keeps it; CMake's own check
# for a package made for /usr, whose /usr/lib may be a link, is no such
# path), nothing libvyx
# does not use, and the static-only flags in Libs.private when the shared
# library is there.
check_package_files() {
  local prefix=$1 file libs static
  for file in "$prefix/$libdir/pkgconfig/vyx.pc" "$prefix/$libdir"/cmake/vyx/*.cmake; do
    if grep -n -E '(^|["'"'"' ;=:(])/(usr|lib|lib64|opt|home|work|tmp)/' "$file" | grep -v '^[0-9]*: *#' |
       grep -v -e '_realOrig' -e '_IMPORT_PREFIX "/usr/lib' -e 'PACKAGE_PREFIX_DIR "/usr' >"$work/paths"; then
      cat "$work/paths" >&2
      fail "$(basename "$file") names a path of the machine that built it"
    fi
    if grep -n -i -E 'sdl2|freetype|libpng|png::|formw|ZLIB' "$file" | grep -v '^[0-9]*: *#' >"$work/names"; then
      cat "$work/names" >&2
      fail "$(basename "$file") names a library libvyx does not link"
    fi
  done
  libs=$(pkg-config --libs vyx)
  static=$(pkg-config --libs --static vyx)
  case " $static " in
    *" -lncursesw "*) ;;
    *) fail "pkg-config --static --libs vyx lacks the curses library: $static" ;;
  esac
  if [ "$kind" = shared ]; then
    case " $libs " in
      *" -lncursesw "* | *" -lstdc++ "*) fail "with the shared library, Libs holds what only a static link needs: $libs" ;;
    esac
  fi
  echo "  package files: no machine paths, no unused libraries (Libs: $libs)"
}

# check_needed NAME PROGRAM: the program needs none of the desktop or
# picture libraries to start.
check_needed() {
  local needed
  needed=$(readelf -d "$2" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
  case "$needed" in
    *SDL* | *X11* | *freetype* | *png* | *formw*) fail "$1 needs $needed" ;;
    *) echo "  $1 needs only: $needed" ;;
  esac
}

# check_examples PREFIX KIND: the examples installed as documentation build
# with their own Makefile (pkg-config) and CMake file, warning-free, and the
# C ones run: the menu program from its keys, the captured command on a file.
# check_dos_program PROGRAM: the DOS program, built with only its includes
# changed, run headless through a key file that takes pictures as text:
# what it read from the BIOS and the data area in its window, "dir" caught
# inside the directory window's frame, the star its kbhit loop moved by
# writing straight into video memory, and its report on standard output.
check_dos_program() {
  local program=$1 shots="$work/dos-shots" folder="$work/dos-folder" row
  rm -rf "$shots" "$folder" && mkdir -p "$shots" "$folder/sub"
  # It lists the folder it runs in: the key file, a note and a sub-folder.
  printf 'key D\nshot dir\nkey x\nkey A\nwait 2s\nshot star\nkey x\nkey Q\n' >"$folder/dos.keys"
  echo "a note" >"$folder/note.txt"
  if ! (cd "$folder" && ulimit -v 4000000 && VYX_HOST=headless VYX_SNAPSHOT="$shots" VYX_SNAPSHOT_FORMATS=txt \
          VYX_SNAPSHOT_SCRIPT="$folder/dos.keys" "$program" </dev/null >"$work/out" 2>&1); then
    cat "$work/out" >&2
    fail "the DOS program"
    return
  fi
  grep -q '^dos_program: mode 3, 80 columns, 25 rows, page 0; dir 0; [1-9][0-9]* frames$' "$work/out" ||
    fail "the DOS program's report: $(cat "$work/out")"
  grep -q '║ int 10h: mode 3, 80 columns, page 0 ' "$shots/dir.txt" &&
    grep -q '║ data area: mode 3, 80 columns, 25 rows ' "$shots/dir.txt" &&
    grep -q '║ mode byte at 0040:0049 ' "$shots/dir.txt" || fail "the DOS program's BIOS window: $(cat "$shots/dir.txt")"
  # The listing of its folder, each line inside the window's left frame.
  for row in ' Directory of ' 'dos\.keys +[0-9]+ ' 'note +txt +7 ' 'sub +<DIR> ' ' 2 file\(s\) ' ' bytes free'; do
    grep -qE "^  ║.*$row.*║$" "$shots/dir.txt" || fail "the DOS program's dir window lacks $row: $(cat "$shots/dir.txt")"
  done
  sed -n 12p "$shots/star.txt" | grep -qE '^         ║ *\* *║$' || fail "the DOS program's star: $(cat "$shots/star.txt")"
  echo "  installed example dos_program (C, vyx/dos.h): $(tail -n 1 "$work/out")"
}

# check_dos_prefixed: in the prefixed-only mode vyx/dos.h gives no DOS name
# (in C or C++) and defines none of its macros.
check_dos_prefixed() {
  local -a cflags
  local lang left
  eval "cflags=($(pkg-config --cflags vyx))"
  local dos_names='int86|int86x|intdos|intdosx|segread|REGS|SREGS|WORDREGS|BYTEREGS|inp|outp|inpw|outpw|inportb|outportb|inport|outport|disable|enable|peek|peekb|poke|pokeb|getvect|setvect|kbhit|getch|delay|farmalloc|farfree'
  local dos_macros='MK_FP|FP_SEG|FP_OFF|far|near|huge|_far|_near|_huge|_disable|_enable|system|puts|putchar|getchar|time|exit|atexit|rand|srand'
  printf '#define VYX_PREFIXED 1\n#include <vyx/dos.h>\n' >"$work/dos-prefixed.h"
  # C: no DOS name is declared (C++ has them inside namespace vyx::dos).
  left=$(cc -E -P -x c "${cflags[@]}" "$work/dos-prefixed.h" | sed 's/"[^"]*"//g' |
         grep -oE '\b[A-Za-z_][A-Za-z_0-9]*\b' | sort -u | { grep -xE "$dos_names" || true; } | tr '\n' ' ')
  [ -z "$left" ] || fail "vyx/dos.h in the prefixed-only mode of C declares: $left"
  for lang in c c++; do
    left=$(cc -E -dM -x "$lang" $([ "$lang" = c++ ] && echo -std=c++20) "${cflags[@]}" "$work/dos-prefixed.h" |
           awk '$1 == "#define" {print $2}' | sed 's/(.*//' | { grep -xE "$dos_macros" || true; } | tr '\n' ' ')
    [ -z "$left" ] || fail "vyx/dos.h in the prefixed-only mode of $lang defines the macros: $left"
  done
  echo "  vyx/dos.h, prefixed-only: no DOS name in C, no DOS macro in C or C++"
}

check_examples() {
  local prefix=$1 kind=$2 copy="$work/examples-$2"
  cp -r "$prefix/share/doc/vyx/examples" "$copy"
  if make -s -C "$copy" CFLAGS="-O2 -Wall -Wextra -Werror" CXXFLAGS="-O2 -Wall -Wextra -Werror" >"$work/out" 2>&1; then
    run_with_keys "installed example menu_program (C)" 'c\0P\nn\nn\n\033q' "$copy/menu_program"
    grep -q "2 notes opened, 2 still open" "$work/out" || fail "menu_program: $(cat "$work/out")"
    echo "one line of text" >"$work/sample.txt"
    run_with_keys "installed example captured_command (C)" 'x' "$copy/captured_command" "type sample.txt"
    grep -q 'ended with status 0' "$work/out" || fail "captured_command: $(cat "$work/out")"
    check_dos_program "$copy/dos_program"
    check_dos_prefixed
  else
    cat "$work/out" >&2
    fail "the installed examples do not build with their Makefile"
  fi
  if cmake -S "$copy" -B "$copy/build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_FLAGS="-Wall -Wextra -Werror" \
       -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" >"$work/out" 2>&1 &&
     cmake --build "$copy/build" -j "$jobs" >>"$work/out" 2>&1; then
    echo "  installed examples: build with their CMake file too"
  else
    cat "$work/out" >&2
    fail "the installed examples do not build with their CMake file"
  fi
}

# check_moved PREFIX KIND: the whole installed tree moved to another
# place; the C program (pkg-config) and the C++ program (CMake) built and
# run from there.
check_moved() {
  local prefix=$1 kind=$2 moved="$work/moved $2/elsewhere"
  mkdir -p "$(dirname "$moved")"
  mv "$prefix" "$moved"
  export PKG_CONFIG_PATH="$moved/$libdir/pkgconfig"
  [ "$kind" = shared ] && export LD_LIBRARY_PATH="$moved/$libdir"
  if build_c "$here/c_program/menu_check.c" "$work/c-moved-$kind"; then
    run_with_keys "C program, prefix moved" '\0P\0P\n' "$work/c-moved-$kind"
  else
    fail "the C program does not build from the moved prefix"
  fi
  if cmake -S "$here/cxx_program" -B "$work/cxx-moved-$kind" -DCMAKE_PREFIX_PATH="$moved" >/dev/null &&
     cmake --build "$work/cxx-moved-$kind" -j "$jobs" --target menu_check >/dev/null; then
    run_with_keys "C++ program, prefix moved" '\0M\n\0P\0P\n' "$work/cxx-moved-$kind/menu_check"
  else
    fail "the C++ program does not build from the moved prefix"
  fi
}

for build in "$@"; do
  build=$(cd "$build" && pwd)
  kind=static
  grep -q '^BUILD_SHARED_LIBS:BOOL=ON' "$build/CMakeCache.txt" && kind=shared
  # A blank in the prefix: every path the package files give must be quoted
  # as it travels.
  prefix="$work/prefix $kind/with blank"
  echo "== $kind library from $build, installed in a temporary prefix"
  cmake --install "$build" --prefix "$prefix" >/dev/null

  # The library folder as the build names it (lib, or lib/<multiarch> for a
  # build made for /usr).
  libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
  export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
  [ "$kind" = shared ] && export LD_LIBRARY_PATH="$prefix/$libdir"
  if [ "$kind" = shared ]; then
    soname=$(readelf -d "$prefix/$libdir/libvyx.so" | sed -n 's/.*SONAME.*\[\(.*\)\]/\1/p')
    [ "$soname" = "libvyx.so.0.9" ] || fail "the shared library's SONAME is '$soname'"
    check_exports "$prefix"
  fi
  [ "$(pkg-config --modversion vyx)" = "$(sed -n 's/.*VYX_VERSION "\(.*\)".*/\1/p' "$prefix/include/vyx/version.h")" ] ||
    fail "vyx.pc and vyx/version.h give different versions"
  [ -f "$prefix/share/doc/vyx/LICENSE" ] || fail "the license is not installed"
  [ -f "$prefix/share/doc/vyx/html/index.html" ] || fail "the HTML reference is not installed"
  for page in man3/wframe.3.gz man3/vyx_wframe.3.gz man3/vyx.3.gz man3/Window.3.gz man7/vyx_settings.7.gz; do
    [ -f "$prefix/share/man/$page" ] || fail "the manual page $page is not installed"
  done
  # Both names reach the same page.
  if [ -f "$prefix/share/man/man3/vyx_wframe.3.gz" ] &&
     ! MANPATH="$prefix/share/man" man 3 vyx_wframe 2>/dev/null | grep -q "Window\* wframe(int top"; then
    fail "man 3 vyx_wframe does not show wframe's page"
  fi

  check_headers "$prefix"
  check_names "$prefix" "$kind"

  check_package_files "$prefix"

  build_c "$here/c_program/menu_check.c" "$work/c-$kind" || fail "the C program does not build with pkg-config"
  [ -x "$work/c-$kind" ] && run_with_keys "C program" '\0P\0P\n' "$work/c-$kind"
  [ -x "$work/c-$kind" ] && check_needed "the C program" "$work/c-$kind"
  if build_c "$here/c_program/stdout_check.c" "$work/c-stdout-$kind"; then
    check_stdout "C printf, puts, putchar, fputs" "$work/c-stdout-$kind" \
      'AAAABB\nline\ncfputs\ncaught 42after\n'
  else
    fail "the C standard output program does not build"
  fi

  if cmake -S "$here/cxx_program" -B "$work/cxx-$kind" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null &&
     cmake --build "$work/cxx-$kind" -j "$jobs" >/dev/null; then
    run_with_keys "C++ program" '\0M\n\0P\0P\n' "$work/cxx-$kind/menu_check"
    check_needed "the C++ program" "$work/cxx-$kind/menu_check"
    check_stdout "C++ std::cout" "$work/cxx-$kind/stdout_check" 'AAAABB\nmixed 7\ncaught 42after\n'
  else
    fail "the C++ program does not build with find_package(vyx)"
  fi

  if cmake -S "$here/gtest_app" -B "$work/gtest-$kind" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null &&
     cmake --build "$work/gtest-$kind" -j "$jobs" >/dev/null; then
    gtest_passes "GoogleTest with vyx::testing" "$work/gtest-$kind/colour_test" ||
      fail "the application's GoogleTest test"
  else
    fail "the GoogleTest test does not build with vyx::testing"
  fi

  check_testing_pc "$prefix"

  [ -x "$prefix/bin/vyx_demo" ] && check_demo "$prefix"
  check_examples "$prefix" "$kind"
  check_moved "$prefix" "$kind"
  unset LD_LIBRARY_PATH
done

if [ "$failures" -ne 0 ]; then
  echo "$failures install check(s) failed" >&2
  exit 1
fi
echo "install checks passed"
