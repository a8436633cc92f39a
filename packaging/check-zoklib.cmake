# docs/ZOKLIB.TXT must be exactly what zoklib makes from the table and texts.
execute_process(COMMAND ${ZOKLIB} ${SRC}/docs/zoklib/intro.txt ${SRC}/docs/zoklib/calls.txt
  OUTPUT_VARIABLE made ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zoklib failed:\n${err}")
endif()
file(READ ${SRC}/docs/ZOKLIB.TXT committed)
if(NOT made STREQUAL committed)
  message(FATAL_ERROR "docs/ZOKLIB.TXT is out of date: cmake --build build --target zoklib-update")
endif()
