# Building VYX programs as web pages, with emscripten's toolchain
# (emcmake cmake ...). Every file of such a build is compiled with
# host/web/platform.h first; every program links the web host.
#
# vyx_web_page(<target> [DATA file...] [TITLE text])
#   Makes the program <target> (an executable of C or C++ sources that links
#   vyx) a page: <build>/web/<target>/ holds index.html, <target>.js and
#   <target>.wasm, with the DATA files in the page's in-memory file system,
#   in its current folder, under their own names. Serve the folder as plain
#   static files (python3 -m http.server, say) and open index.html.
if(NOT EMSCRIPTEN)
  return()
endif()

add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/host/web/platform.h")
# Asyncify lets the host's idle() give the page its thread back and resume.
set(VYX_WEB_LINK_OPTIONS -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sEXIT_RUNTIME=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=[ENV,ccall] -sEXPORTED_FUNCTIONS=[_main,_exit] -sMODULARIZE=0 -sINCOMING_MODULE_JS_API=[preRun,stdout,stderr,print,printErr,onExit,onAbort,noInitialRun,onRuntimeInitialized,locateFile,arguments]
    CACHE INTERNAL "")

function(vyx_web_page target)
  cmake_parse_arguments(ARG "" "TITLE" "DATA" ${ARGN})
  if(NOT ARG_TITLE)
    set(ARG_TITLE ${target})
  endif()
  set(out ${PROJECT_BINARY_DIR}/web/${target})
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${out})
  target_link_options(${target} PRIVATE ${VYX_WEB_LINK_OPTIONS})
  foreach(file ${ARG_DATA})
    get_filename_component(name ${file} NAME)
    get_filename_component(path ${file} ABSOLUTE)
    target_link_options(${target} PRIVATE "SHELL:--embed-file ${path}@/${name}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${path})
  endforeach()
  set(page_sources ${PROJECT_SOURCE_DIR}/host/web/page/index.html.in
      ${PROJECT_SOURCE_DIR}/host/web/page/vyx_page.js ${PROJECT_SOURCE_DIR}/cmake/web_page.cmake)
  add_custom_command(
    OUTPUT ${out}/index.html
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${PROJECT_SOURCE_DIR}/host/web/page/index.html.in
            -DSCRIPT=${PROJECT_SOURCE_DIR}/host/web/page/vyx_page.js -DCREDIT=${VYX_WEB_FONT_CREDIT}
            -DOUT=${out}/index.html -DPROGRAM=${target} -DTITLE=${ARG_TITLE}
            -P ${PROJECT_SOURCE_DIR}/cmake/web_page.cmake
    DEPENDS ${page_sources} vyx_web_font_credit ${VYX_WEB_FONT_CREDIT}
    COMMENT "The page of ${target}"
    VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS ${out}/index.html)
  add_dependencies(${target}_page ${target})
endfunction()
