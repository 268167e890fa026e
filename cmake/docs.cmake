# The API reference (target `docs`, part of the build when Doxygen is
# there): HTML and section-3 manual pages from the public headers, installed
# with the library. A public declaration without a comment fails the build,
# with its file, line and name.
find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
  message(STATUS "API reference left out: install the Debian package doxygen")
  return()
endif()

set(VYX_DOCS_DIR ${PROJECT_BINARY_DIR}/docs)
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${VYX_DOCS_DIR}/Doxyfile @ONLY)
file(GLOB vyx_documented_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/vyx/*.h)
add_custom_command(
  OUTPUT ${VYX_DOCS_DIR}/stamp
  COMMAND ${CMAKE_COMMAND} -DDOXYGEN=${DOXYGEN_EXECUTABLE} -DDOCS_DIR=${VYX_DOCS_DIR}
          -P ${PROJECT_SOURCE_DIR}/cmake/run_doxygen.cmake
  DEPENDS ${vyx_documented_headers} ${PROJECT_BINARY_DIR}/include/vyx/version.h
          ${VYX_DOCS_DIR}/Doxyfile ${PROJECT_SOURCE_DIR}/cmake/run_doxygen.cmake
  COMMENT "API reference (Doxygen)")
# The manual pages (docs/man/make_pages.py): one per public operation,
# variable and record under both of its names, vyx(3), vyx_settings(7) and
# the tools' pages, in ${VYX_DOCS_DIR}/man.
find_package(Python3 COMPONENTS Interpreter QUIET)
set(vyx_doc_outputs ${VYX_DOCS_DIR}/stamp)
if(Python3_Interpreter_FOUND)
  file(GLOB vyx_man_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/*)
  add_custom_command(
    OUTPUT ${VYX_DOCS_DIR}/man/stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${VYX_DOCS_DIR}/man
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/docs/man/make_pages.py ${PROJECT_SOURCE_DIR}
            ${PROJECT_BINARY_DIR}/include/vyx/version.h ${VYX_DOCS_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E touch ${VYX_DOCS_DIR}/man/stamp
    DEPENDS ${vyx_documented_headers} ${PROJECT_BINARY_DIR}/include/vyx/version.h ${vyx_man_sources}
    COMMENT "Manual pages")
  list(APPEND vyx_doc_outputs ${VYX_DOCS_DIR}/man/stamp)
  set(VYX_MAN_PAGES ON)
else()
  message(STATUS "Manual pages left out: install the Debian package python3")
endif()
add_custom_target(docs ALL DEPENDS ${vyx_doc_outputs})

if(VYX_INSTALL)
  install(DIRECTORY ${VYX_DOCS_DIR}/html DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Development)
  if(VYX_MAN_PAGES)
    install(DIRECTORY ${VYX_DOCS_DIR}/man/man3 ${VYX_DOCS_DIR}/man/man7 DESTINATION ${CMAKE_INSTALL_MANDIR}
            COMPONENT Development)
    install(DIRECTORY ${VYX_DOCS_DIR}/man/man1 DESTINATION ${CMAKE_INSTALL_MANDIR} COMPONENT Tools)
  endif()
endif()

# The check: every public operation and record has its page under both
# names, every synopsis compiles as C and every C++ name resolves, every
# page's example and every program of README compiles warning-free under
# -Wall -Wextra in its language.
if(VYX_TESTS AND Python3_Interpreter_FOUND)
  add_test(NAME ManualPages.EveryOperationAndRecordHasItsPageAndEveryExampleCompiles
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/docs/man/make_pages.py --check
                   ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/include/vyx/version.h
                   ${PROJECT_BINARY_DIR}/docs/man-check)
endif()
