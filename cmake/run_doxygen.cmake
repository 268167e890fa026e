# Runs Doxygen on the Doxyfile in DOCS_DIR and fails, naming each one, when a
# public declaration has no comment or a comment is malformed.
file(REMOVE_RECURSE ${DOCS_DIR}/html ${DOCS_DIR}/man ${DOCS_DIR}/stamp)
execute_process(COMMAND ${DOXYGEN} ${DOCS_DIR}/Doxyfile WORKING_DIRECTORY ${DOCS_DIR}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "doxygen failed (${status})")
endif()
file(STRINGS ${DOCS_DIR}/warnings.txt warnings)
set(problems "")
foreach(line IN LISTS warnings)
  # "<file>:<line>: warning: Member <declaration> (<kind>) of <scope> is not documented."
  # Doxygen reports a declaration once for its file and once for its
  # namespace; the scope is dropped so that each is named once.
  if(line MATCHES "^(.*):([0-9]+): warning: (Member|Compound) (.*) \\(([a-z ]+)\\) of .* is not documented\\.?$")
    list(APPEND problems "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}: ${CMAKE_MATCH_5} ${CMAKE_MATCH_4} has no comment")
  elseif(line MATCHES "warning:")
    list(APPEND problems "${line}")
  endif()
endforeach()
list(REMOVE_DUPLICATES problems)
list(JOIN problems "\n  " report)
if(report)
  message(FATAL_ERROR "Every public declaration needs a comment that gives its contract "
                      "(/** ... */ before it, or /**< ... */ after it):\n  ${report}")
endif()
file(TOUCH ${DOCS_DIR}/stamp)
