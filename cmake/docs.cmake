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
add_custom_target(docs ALL DEPENDS ${VYX_DOCS_DIR}/stamp)

if(VYX_INSTALL)
  install(DIRECTORY ${VYX_DOCS_DIR}/html DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Development)
  install(DIRECTORY ${VYX_DOCS_DIR}/man/man3 DESTINATION ${CMAKE_INSTALL_MANDIR} COMPONENT Development)
endif()
