# The library as programs link it: one libvyx (static by default, shared with
# BUILD_SHARED_LIBS=ON) made of the objects the layers already compiled, so
# nothing is compiled twice. The layers stay separate static targets for the
# project's own tests.

# The targets whose objects make up libvyx: every layer, and the hosts that
# the settings choose from. A layer the library comes to need is added here
# (and its outside dependencies below).
set(VYX_LIBRARY_PARTS vyx_pc vyx_video vyx_input vyx_window vyx_menu
    vyx_settings vyx_host_kit vyx_host_headless vyx_host_terminal vyx_host_default vyx_host_snapshot)
# Screenshots by the settings (VYX_SNAPSHOT) need the renderer when the build
# has it; without it vyx_host_snapshot is a stand-in that says so.
if(VYX_RENDER)
  list(APPEND VYX_LIBRARY_PARTS vyx_render)
endif()
# The window host, when the build has it (VYX_HAS_WINDOW_HOST, set in host/;
# it has the renderer then).
if(VYX_HAS_WINDOW_HOST)
  list(APPEND VYX_LIBRARY_PARTS vyx_host_window_input vyx_host_window)
endif()
# A web build: the layers, the renderer and the web host (host/web/).
if(EMSCRIPTEN)
  set(VYX_LIBRARY_PARTS vyx_pc vyx_video vyx_input vyx_window vyx_menu vyx_settings vyx_render vyx_host_web)
endif()

# The layers that define the public operations keep each operation's own
# frame on the stack (no sibling calls), so that a call a test makes outside
# its session is named by the operation the program called
# (host/outside_session.cpp) and not by one that operation calls in turn.
if(NOT EMSCRIPTEN)
  foreach(layer vyx_video vyx_input vyx_window vyx_menu)
    target_compile_options(${layer} PRIVATE -fno-optimize-sibling-calls)
  endforeach()
endif()

add_library(vyx)
add_library(vyx::vyx ALIAS vyx)
foreach(part ${VYX_LIBRARY_PARTS})
  target_sources(vyx PRIVATE $<TARGET_OBJECTS:${part}>)
endforeach()
set_target_properties(vyx PROPERTIES
  VERSION ${PROJECT_VERSION}
  # Before 1.0 every minor version may change the binary interface.
  SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}
  EXPORT_NAME vyx
  LINKER_LANGUAGE CXX)
# The headers are C++20 to a C++ program: a program that links vyx::vyx is
# compiled so, whatever standard it sets itself.
target_compile_features(vyx PUBLIC cxx_std_20)
target_include_directories(vyx PUBLIC
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
  $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
# The default host's registration with the PC, kept in a static link by
# naming it (see host/CMakeLists.txt); a shared libvyx holds every object.
if(NOT BUILD_SHARED_LIBS)
  target_link_options(vyx INTERFACE "LINKER:--undefined=vyx_default_host_registered")
endif()
# Only the terminal host uses ncursesw (its terminfo); a static libvyx passes
# it on to the program's link. A shared libvyx records only the libraries it
# calls: of ncursesw's two, the terminfo library alone.
if(NOT EMSCRIPTEN)
  target_link_libraries(vyx PRIVATE vyx::ncursesw)
  if(BUILD_SHARED_LIBS AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_link_options(vyx PRIVATE LINKER:--as-needed)
  endif()
endif()
# SDL2 (the window host), FreeType and libpng (the renderer) are loaded at
# run time when a window opens or a picture is made (cmake/runtime_libraries.cmake),
# so libvyx links none of them: only dlopen, and threads for the window host.
target_link_libraries(vyx PRIVATE ${CMAKE_DL_LIBS})
if(VYX_HAS_WINDOW_HOST)
  find_package(Threads REQUIRED)
  target_link_libraries(vyx PRIVATE Threads::Threads)
endif()

# A shared build makes the static library too, from the same objects, for a
# program that links statically (pkg-config --static, vyx::vyx_static).
if(BUILD_SHARED_LIBS)
  add_library(vyx_static STATIC)
  add_library(vyx::vyx_static ALIAS vyx_static)
  foreach(part ${VYX_LIBRARY_PARTS})
    target_sources(vyx_static PRIVATE $<TARGET_OBJECTS:${part}>)
  endforeach()
  set_target_properties(vyx_static PROPERTIES OUTPUT_NAME vyx EXPORT_NAME vyx_static LINKER_LANGUAGE CXX)
  target_compile_features(vyx_static PUBLIC cxx_std_20)
  target_include_directories(vyx_static PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_options(vyx_static INTERFACE "LINKER:--undefined=vyx_default_host_registered")
  target_link_libraries(vyx_static PRIVATE vyx::ncursesw ${CMAKE_DL_LIBS})
  if(VYX_HAS_WINDOW_HOST)
    target_link_libraries(vyx_static PRIVATE Threads::Threads)
  endif()
endif()

# The headless session for applications' tests (vyx/testing.h, implemented
# in libvyx): no test framework, nothing beyond vyx::vyx.
add_library(vyx_testing INTERFACE)
add_library(vyx::testing ALIAS vyx_testing)
set_target_properties(vyx_testing PROPERTIES EXPORT_NAME testing)
target_link_libraries(vyx_testing INTERFACE vyx)
