# Writes OUT: for each system-call handler (a function "void LIBname()" at the
# start of a line) the folder of the source file that defines it, as
#     {"LIBname", "folder"},
# so that zdb's trace groups follow the sources and need no list of their own.
set(lines "")
foreach(folder vm options fs streams console lib)
  file(GLOB sources ${ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    # Only the names are taken: the rest of a line may hold ';' or '[',
    # which a CMake list would split at.
    file(READ ${source} text)
    string(REGEX MATCHALL "(^|\n)void LIB[A-Za-z0-9_]+\\(\\)" defs "${text}")
    foreach(def ${defs})
      string(REGEX REPLACE ".*void (LIB[A-Za-z0-9_]+).*" "\\1" name "${def}")
      string(APPEND lines "{\"${name}\", \"${folder}\"},\n")
    endforeach()
  endforeach()
endforeach()
file(WRITE ${OUT}.new "${lines}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
