# What `cmake --install` puts under the prefix: the public headers, libvyx,
# the CMake package (vyx::vyx, vyx::testing), vyx.pc, the demonstration
# program with its quick reference, the reference documentation and the
# license.
include(CMakePackageConfigHelpers)

set(VYX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vyx)

# ---------------------------------------------------------------- headers
file(GLOB vyx_public_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/vyx/*.h)
install(FILES ${vyx_public_headers} ${PROJECT_BINARY_DIR}/include/vyx/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vyx)
# The emulated PC and headless host as vyx/testing.h reaches them, each
# under its own folder as in this tree. A header these come to include is
# added here; the install-tree test fails until it is.
set(VYX_TESTING_SUPPORT_HEADERS pc/cp437.h pc/machine.h pc/memory.h pc/regs.h
    host/headless.h host/screen.h)
# The renderer's headers, for screenshots in tests (render/screenshot.h).
if(VYX_RENDER)
  list(APPEND VYX_TESTING_SUPPORT_HEADERS pc/video_bios.h render/render.h render/png.h
       render/text.h render/screenshot.h)
endif()
foreach(header ${VYX_TESTING_SUPPORT_HEADERS})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header}
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vyx/testing/${folder})
endforeach()

# ---------------------------------------------------------------- library and CMake package
install(TARGETS vyx vyx_testing EXPORT vyx_targets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT vyx_targets NAMESPACE vyx:: FILE vyxTargets.cmake DESTINATION ${VYX_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/vyxConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/vyxConfig.cmake
                              INSTALL_DESTINATION ${VYX_CMAKE_DIR})
# Before 1.0 a minor version may change the interface: 0.9 accepts 0.9.x only.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vyxConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/vyxConfig.cmake ${PROJECT_BINARY_DIR}/vyxConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/vyx_ncursesw.cmake
        DESTINATION ${VYX_CMAKE_DIR})

# ---------------------------------------------------------------- pkg-config
# The curses libraries (and the renderer's FreeType and libpng, when built)
# as linker flags (-lncursesw -ltinfo).
set(vyx_curses_flags "")
foreach(lib ${CURSES_LIBRARIES} ${VYX_RENDER_LIBRARIES})
  if(lib MATCHES "^-l")
    list(APPEND vyx_curses_flags ${lib})
  elseif(lib MATCHES "/lib([^/]+)\\.(so|a)[.0-9]*$")
    list(APPEND vyx_curses_flags -l${CMAKE_MATCH_1})
  else()
    list(APPEND vyx_curses_flags ${lib})
  endif()
endforeach()
# The window host's libraries, when this libvyx has it.
if(VYX_HAS_WINDOW_HOST)
  list(APPEND vyx_curses_flags -lSDL2 -lpthread)
endif()
# libvyx is C++: a C program's link needs the C++ runtime when it takes the
# static library.
list(APPEND vyx_curses_flags -lstdc++ -lm)
list(REMOVE_DUPLICATES vyx_curses_flags)
string(REPLACE ";" " " VYX_PC_DEPENDENCIES "${vyx_curses_flags}")
if(BUILD_SHARED_LIBS)
  set(VYX_PC_LIBS "-lvyx")
  set(VYX_PC_LIBS_PRIVATE "${VYX_PC_DEPENDENCIES}")
else()
  # The default host's registration, which nothing calls by name (host/CMakeLists.txt).
  set(VYX_PC_LIBS "-lvyx -Wl,--undefined=vyx_default_host_registered ${VYX_PC_DEPENDENCIES}")
  set(VYX_PC_LIBS_PRIVATE "")
endif()
# The prefix is found from the file's own place, so the installed tree can move.
file(RELATIVE_PATH VYX_PC_PREFIX_FROM_PCDIR ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig
     ${CMAKE_INSTALL_PREFIX})
configure_file(${PROJECT_SOURCE_DIR}/cmake/vyx.pc.in ${PROJECT_BINARY_DIR}/vyx.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vyx.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# ---------------------------------------------------------------- license
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
