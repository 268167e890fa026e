# The pages a web build makes: the demo with its quick-reference file, and
# an example program.
vyx_web_page(vyx_demo DATA ${PROJECT_SOURCE_DIR}/demo/vyx_qref.txt TITLE "VYX demo")
vyx_web_page(vyx_example TITLE "VYX example")

# The browser tests' own programs: a C program that checks its standard
# output on its screen, one that stops on a fault, one that shows the screen
# modes.
foreach(program stdout_page fault modes)
  add_executable(vyx_web_${program} ${PROJECT_SOURCE_DIR}/tests/web/programs/${program}.c)
  target_link_libraries(vyx_web_${program} PRIVATE vyx)
  vyx_web_page(vyx_web_${program})
endforeach()
