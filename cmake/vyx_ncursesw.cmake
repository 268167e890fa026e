# vyx::ncursesw: the wide-character curses library the terminal host draws
# with, found by CMake's own module. Used by the build and by the installed
# package alike.
if(NOT TARGET vyx::ncursesw)
  set(CURSES_NEED_WIDE TRUE)
  if(VYX_PACKAGE_FIND)
    include(CMakeFindDependencyMacro)
    find_dependency(Curses)
  else()
    find_package(Curses REQUIRED)
  endif()
  add_library(vyx::ncursesw INTERFACE IMPORTED GLOBAL)
  set_target_properties(vyx::ncursesw PROPERTIES
    INTERFACE_LINK_LIBRARIES "${CURSES_LIBRARIES}"
    INTERFACE_INCLUDE_DIRECTORIES "${CURSES_INCLUDE_DIRS}")
endif()
