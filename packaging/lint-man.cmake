# Runs mandoc -Tlint on each page; any message (warning or worse) fails.
foreach(page ${PAGES})
  execute_process(COMMAND ${MANDOC} -Tlint -W warning ${page}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "mandoc -Tlint ${page}:\n${out}${err}")
  endif()
endforeach()
