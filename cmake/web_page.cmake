# Writes a program's index.html from the page template (cmake -P): the
# page's script inlined, the program's name and title, the fonts' credit.
file(READ ${TEMPLATE} page)
file(READ ${SCRIPT} VYX_PAGE_SCRIPT)
file(READ ${CREDIT} VYX_FONT_CREDIT)
string(STRIP "${VYX_FONT_CREDIT}" VYX_FONT_CREDIT)
set(VYX_PROGRAM ${PROGRAM})
set(VYX_TITLE ${TITLE})
string(CONFIGURE "${page}" page @ONLY)
file(WRITE ${OUT} "${page}")
