# The pages a web build makes: the demo with its quick-reference file, and
# an example program.
vyx_web_page(vyx_demo DATA ${PROJECT_SOURCE_DIR}/demo/vyx_qref.txt TITLE "VYX demo")
vyx_web_page(vyx_example TITLE "VYX example")
