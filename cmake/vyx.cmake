# Build habits shared by every target: one warnings function, one sanitizer
# switch, and a library helper that takes a folder's sources.

# GCC 12's -Wrestrict reports overlapping copies inside std::string's own
# operator+ when it is inlined at -O3 (a Release build), where there are
# none; it is left out for GCC so a Release build stands with -Werror.
function(vyx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
    $<$<BOOL:${VYX_WERROR}>:-Werror>)
endfunction()

# The public headers: include/vyx/ in the source tree, the generated version
# header in the build tree; both are reached as "vyx/<name>.h".
configure_file(${PROJECT_SOURCE_DIR}/cmake/version.h.in ${PROJECT_BINARY_DIR}/include/vyx/version.h @ONLY)
add_library(vyx_headers INTERFACE)
target_include_directories(vyx_headers INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>)

# A shared libvyx is made of the layers' objects.
if(BUILD_SHARED_LIBS)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

# The shared library exports only the public API: every symbol is hidden
# unless its declaration says otherwise (VYX_LINK in the public headers gives
# each public operation and variable default visibility; the headers the
# testing API installs hold their declarations in default visibility).
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

if(VYX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# vyx_library(name DIR dir [DEPS ...]): a static library of the .cpp files of
# a folder (not its subfolders); include paths are taken from the top.
function(vyx_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC vyx_headers ${ARG_DEPS})
  vyx_warnings(${name})
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/runtime_libraries.cmake)
