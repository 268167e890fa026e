# The Debian packages (make deb), by CPack's Debian generator from a shared
# build installed under /usr, one package per install component:
#   libvyx0      Runtime      the shared library
#   libvyx-dev   Development  headers, static library, CMake package, vyx.pc,
#                             manual pages (3, 7), HTML reference, examples
#   vyx-tools    Tools        vyx_demo, vyx-shot, vyx-export, their pages (1)
# SDL2, FreeType and libpng are loaded at run time, never linked, so
# dpkg-shlibdeps does not see them: a terminal program needs none of them,
# and libvyx0 only suggests them (the window host, screenshots); vyx-tools
# depends on FreeType, libpng and the PC fonts (its tools make pictures) and
# recommends SDL2 (the demo in a window).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vyx)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "VYX maintainers")
set(CPACK_PACKAGE_CONTACT "VYX maintainers <maintainers@vyx.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode windows, menus and key input for C and C++")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_FILE_NAME vyx-${PROJECT_VERSION})
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Development Tools)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vyx.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(vyx_deb_version "${PROJECT_VERSION}-1")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libvyx0)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SUGGESTS "libsdl2-2.0-0, libfreetype6, libpng16-16, fonts-pc")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
    "text-mode windows, menus and key input for C and C++ (shared library)
VYX is a library of text-mode windows, menus and key input for C and C++
programs, written for an IBM PC under DOS and running on a small emulated PC
of its own, shown in the terminal, in a desktop window or headless.
.
This package holds the shared library. The window host loads SDL2 when a
window opens, and screenshots load FreeType and libpng, so a terminal
program needs none of them.")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/triggers)

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvyx-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libvyx0 (= ${vyx_deb_version}), libncurses-dev")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "text-mode windows, menus and key input for C and C++ (development files)
VYX is a library of text-mode windows, menus and key input for C and C++
programs, written for an IBM PC under DOS and running on a small emulated PC
of its own, shown in the terminal, in a desktop window or headless.
.
This package holds the headers, the static library, the CMake package
(vyx::vyx, vyx::vyx_static, vyx::testing), vyx.pc for pkg-config, the
manual pages, the HTML reference and example programs in C and C++.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME vyx-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
# dpkg-shlibdeps cannot see libvyx0 from inside the same CPack run, so the
# tools' dependencies are named here: the library, the runtimes and curses
# they link, and what their pictures load.
set(CPACK_DEBIAN_TOOLS_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS
    "libvyx0 (= ${vyx_deb_version}), libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1, libncursesw6, libtinfo6, libfreetype6, libpng16-16, fonts-pc")
set(CPACK_DEBIAN_TOOLS_PACKAGE_RECOMMENDS "libsdl2-2.0-0")
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
    "text-mode windows, menus and key input for C and C++ (demo and tools)
VYX is a library of text-mode windows, menus and key input for C and C++
programs, written for an IBM PC under DOS and running on a small emulated PC
of its own, shown in the terminal, in a desktop window or headless.
.
This package holds the demonstration program vyx_demo, vyx-shot
(screenshots of a program driven by a key file) and vyx-export (a recorded
session as an asciicast or an animated GIF).")

# What every Debian package carries: its copyright file and changelog in
# /usr/share/doc/<package>, and the library package's ldconfig trigger.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/debian)
file(WRITE ${PROJECT_BINARY_DIR}/debian/triggers "activate-noawait ldconfig\n")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE vyx_license)
string(REGEX REPLACE "\n" "\n " vyx_license_indented "${vyx_license}")
string(REGEX REPLACE "\n $" "" vyx_license_indented "${vyx_license_indented}")
string(REPLACE "\n \n" "\n .\n" vyx_license_indented "${vyx_license_indented}")
file(WRITE ${PROJECT_BINARY_DIR}/debian/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: vyx

Files: *
Copyright: VYX maintainers
License: MIT
 ${vyx_license_indented}
")
string(TIMESTAMP vyx_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${PROJECT_BINARY_DIR}/debian/changelog.Debian
"vyx (${vyx_deb_version}) unstable; urgency=medium

  * Version ${PROJECT_VERSION}; what it brings is in CHANGELOG.md.

 -- VYX maintainers <maintainers@vyx.example.org>  ${vyx_changelog_date}
")
find_program(VYX_GZIP gzip)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
  COMMAND ${VYX_GZIP} -9nkf ${PROJECT_BINARY_DIR}/debian/changelog.Debian
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian)
add_custom_target(vyx_debian_files ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)
foreach(pair "Runtime;libvyx0" "Development;libvyx-dev" "Tools;vyx-tools")
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

include(CPack)
