# Libraries VYX loads at run time rather than links (host/runtime_library.h):
# SDL2 for the window host, FreeType and libpng for the renderer. The build
# compiles against their headers and records the name to load (the
# library's SONAME); libvyx, its CMake package and vyx.pc name none of them,
# so a program that never opens a window or makes a picture maps none.

find_program(VYX_READELF NAMES readelf ${CMAKE_READELF} DOC "readelf, to read a library's SONAME")
mark_as_advanced(VYX_READELF)

# vyx_soname(VAR LIBRARY_FILE DEFAULT): the SONAME of the library file, or
# DEFAULT when it cannot be read.
function(vyx_soname var file default)
  set(soname "${default}")
  if(VYX_READELF AND EXISTS "${file}")
    execute_process(COMMAND ${VYX_READELF} -d "${file}" OUTPUT_VARIABLE dynamic
                    ERROR_QUIET RESULT_VARIABLE status)
    if(status EQUAL 0 AND dynamic MATCHES "\\(SONAME\\)[^[]*\\[([^]]+)\\]")
      set(soname "${CMAKE_MATCH_1}")
    endif()
  endif()
  set(${var} "${soname}" PARENT_SCOPE)
endfunction()

# vyx_headers_of(NAME IMPORTED_TARGET): an interface target with the include
# folders and definitions of IMPORTED_TARGET and without its libraries.
function(vyx_headers_of name target)
  # Read here: an imported target is seen only in the folder that found it.
  get_target_property(include_dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  get_target_property(definitions ${target} INTERFACE_COMPILE_DEFINITIONS)
  add_library(${name} INTERFACE)
  if(include_dirs)
    target_include_directories(${name} SYSTEM INTERFACE ${include_dirs})
  endif()
  if(definitions)
    target_compile_definitions(${name} INTERFACE ${definitions})
  endif()
  target_link_libraries(${name} INTERFACE ${CMAKE_DL_LIBS})
endfunction()
