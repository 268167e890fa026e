# vyx::ncursesw: the wide-character curses library the terminal host draws
# with, and its terminfo library, found by CMake's own module. Used by the
# build and by the installed package alike, so the installed package finds
# them where the program's system keeps them. CMake's module also finds the
# forms library, which nothing here uses: it is left out.
if(NOT TARGET vyx::ncursesw)
  set(CURSES_NEED_WIDE TRUE)
  if(VYX_PACKAGE_FIND)
    include(CMakeFindDependencyMacro)
    find_dependency(Curses)
  else()
    find_package(Curses REQUIRED)
  endif()
  set(vyx_curses_libraries ${CURSES_LIBRARIES})
  if(CURSES_FORM_LIBRARY)
    list(REMOVE_ITEM vyx_curses_libraries ${CURSES_FORM_LIBRARY})
  endif()
  add_library(vyx::ncursesw INTERFACE IMPORTED GLOBAL)
  set_target_properties(vyx::ncursesw PROPERTIES
    INTERFACE_LINK_LIBRARIES "${vyx_curses_libraries}"
    INTERFACE_INCLUDE_DIRECTORIES "${CURSES_INCLUDE_DIRS}")
  unset(vyx_curses_libraries)
endif()
