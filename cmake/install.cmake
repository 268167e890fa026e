# What `cmake --install` puts under the prefix: the public headers, libvyx,
# the CMake package (vyx::vyx, vyx::testing), vyx.pc and vyx-testing.pc, the demonstration
# program with its quick reference and the tools, the reference
# documentation, the manual pages, the examples and the license.
#
# In three components, as the Debian packages split them (cmake/package.cmake):
#   Runtime      the shared library                               (libvyx0)
#   Development  headers, static library, CMake package, vyx.pc, vyx-testing.pc,
#                manual pages of section 3 and 7, HTML reference,
#                examples                                         (libvyx-dev)
#   Tools        vyx_demo and its quick reference, vyx-shot,
#                vyx-export, their manual pages                  (vyx-tools)
include(CMakePackageConfigHelpers)

set(VYX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vyx)

# ---------------------------------------------------------------- headers
file(GLOB vyx_public_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/vyx/*.h)
# Pictures of the screen need the renderer.
if(NOT VYX_RENDER)
  list(REMOVE_ITEM vyx_public_headers ${PROJECT_SOURCE_DIR}/include/vyx/screenshot.h)
endif()
install(FILES ${vyx_public_headers} ${PROJECT_BINARY_DIR}/include/vyx/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vyx COMPONENT Development)

# ---------------------------------------------------------------- library and CMake package
# A shared build installs the static library beside it too (vyx::vyx_static).
set(vyx_installed_targets vyx vyx_testing)
if(TARGET vyx_static)
  list(APPEND vyx_installed_targets vyx_static)
endif()
install(TARGETS ${vyx_installed_targets} EXPORT vyx_targets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
install(EXPORT vyx_targets NAMESPACE vyx:: FILE vyxTargets.cmake DESTINATION ${VYX_CMAKE_DIR}
        COMPONENT Development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/vyxConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/vyxConfig.cmake
                              INSTALL_DESTINATION ${VYX_CMAKE_DIR})
# Before 1.0 a minor version may change the interface: 0.9 accepts 0.9.x only.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vyxConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vyxConfig.cmake ${PROJECT_BINARY_DIR}/vyxConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/vyx_ncursesw.cmake
        DESTINATION ${VYX_CMAKE_DIR} COMPONENT Development)

# ---------------------------------------------------------------- pkg-config
# What a program's link needs besides libvyx: the curses and terminfo
# libraries of the terminal host, by name (-lncursesw -ltinfo: never a path
# of this machine), the C++ runtime (libvyx is C++; a C program's link needs
# it with the static library), the maths library, dlopen (SDL2, FreeType and
# libpng are loaded at run time, never linked) and threads when the window
# host is in. The curses package is not named in Requires.private, since
# pkg-config would then put its Cflags (feature-test macros) on every
# program's compile line.
get_target_property(vyx_curses_link vyx::ncursesw INTERFACE_LINK_LIBRARIES)
set(vyx_link_flags "")
foreach(lib ${vyx_curses_link})
  if(lib MATCHES "^-l")
    list(APPEND vyx_link_flags ${lib})
  elseif(lib MATCHES "/lib([^/]+)\\.(so|a)[.0-9]*$")
    list(APPEND vyx_link_flags -l${CMAKE_MATCH_1})
  elseif(lib MATCHES "^[A-Za-z0-9_+-]+$")
    list(APPEND vyx_link_flags -l${lib})
  else()
    message(FATAL_ERROR "vyx.pc: cannot name the library ${lib} for the program's link")
  endif()
endforeach()
list(APPEND vyx_link_flags -lstdc++ -lm)
foreach(lib ${CMAKE_DL_LIBS})
  list(APPEND vyx_link_flags -l${lib})
endforeach()
if(VYX_HAS_WINDOW_HOST)
  list(APPEND vyx_link_flags -pthread)
endif()
list(REMOVE_DUPLICATES vyx_link_flags)
string(REPLACE ";" " " VYX_PC_DEPENDENCIES "${vyx_link_flags}")
# With the shared library these are only for a static link (pkg-config
# --static); when the static library is the only one installed, every link
# needs them.
if(BUILD_SHARED_LIBS)
  set(VYX_PC_LIBS "-lvyx")
  # With the static library beside it: the default host's registration too.
  set(VYX_PC_LIBS_PRIVATE "-Wl,--undefined=vyx_default_host_registered ${VYX_PC_DEPENDENCIES}")
else()
  # The default host's registration, which nothing calls by name (host/CMakeLists.txt).
  set(VYX_PC_LIBS "-lvyx -Wl,--undefined=vyx_default_host_registered ${VYX_PC_DEPENDENCIES}")
  set(VYX_PC_LIBS_PRIVATE "")
endif()
# The prefix is found from the file's own place, so the installed tree can move.
file(RELATIVE_PATH VYX_PC_PREFIX_FROM_PCDIR ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig
     ${CMAKE_INSTALL_PREFIX})
configure_file(${PROJECT_SOURCE_DIR}/cmake/vyx.pc.in ${PROJECT_BINARY_DIR}/vyx.pc @ONLY)
# The testing API (vyx/testing.h) is in libvyx and its headers beside the
# others: vyx-testing.pc is vyx.pc by another name, for a test's build line.
configure_file(${PROJECT_SOURCE_DIR}/cmake/vyx-testing.pc.in ${PROJECT_BINARY_DIR}/vyx-testing.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vyx.pc ${PROJECT_BINARY_DIR}/vyx-testing.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)

# ---------------------------------------------------------------- license
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT Development)

# ---------------------------------------------------------------- examples
# The example programs as documentation, with a build file that builds them
# against the installed library.
file(GLOB vyx_example_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.c
     ${PROJECT_SOURCE_DIR}/examples/*.cpp)
install(FILES ${vyx_example_sources} ${PROJECT_SOURCE_DIR}/examples/installed/CMakeLists.txt
              ${PROJECT_SOURCE_DIR}/examples/installed/Makefile
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples COMPONENT Development)

# ---------------------------------------------------------------- Debian packages
# From a shared build (make deb): cmake/package.cmake.
if(BUILD_SHARED_LIBS)
  include(${PROJECT_SOURCE_DIR}/cmake/package.cmake)
endif()
