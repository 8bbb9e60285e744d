# Compiles the resource script with an author that would end its strings early
# (quotation marks, a backslash, a comma), and checks that the compiled version
# information holds the author exactly, and the copyright's year.
# Usage: cmake -DRC_IN=... -DRC_STRINGS=... -DWINDRES=... -DBUILD_DIR=<win32 build dir>
#              -DOUT=<dir> -P rc_strings_check.cmake
set(ZDRHACEK_AUTHOR [[Tým "Zdrháčka", \ a spol.]])
set(ZDRHACEK_COPYRIGHT_YEAR 2026)
set(PROJECT_VERSION 1.0.0)
set(PROJECT_VERSION_MAJOR 1)
set(PROJECT_VERSION_MINOR 0)
set(PROJECT_VERSION_PATCH 0)
include(${RC_STRINGS})
zdrhacek_rc_strings()
# The manifest and the icon of the real build, where the script looks for them.
set(CMAKE_CURRENT_BINARY_DIR ${BUILD_DIR})
file(MAKE_DIRECTORY ${OUT})
configure_file(${RC_IN} ${OUT}/hostile.rc @ONLY)
get_filename_component(include_dir ${RC_IN} DIRECTORY)
execute_process(COMMAND ${WINDRES} -I ${include_dir} -O coff -i ${OUT}/hostile.rc -o ${OUT}/hostile.o
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the resource script does not compile with the author ${ZDRHACEK_AUTHOR}: ${err}")
endif()
# The strings are UTF-16LE in the compiled resources: look for both, as hex.
function(utf16_hex text out)
  execute_process(COMMAND iconv -f UTF-8 -t UTF-16LE
                  OUTPUT_FILE ${OUT}/text.bin INPUT_FILE ${OUT}/text.txt)
  file(READ ${OUT}/text.bin hex HEX)
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()
file(READ ${OUT}/hostile.o object HEX)
foreach(want "${ZDRHACEK_AUTHOR}" "© 2026 ${ZDRHACEK_AUTHOR}")
  file(WRITE ${OUT}/text.txt "${want}")
  utf16_hex("${want}" hex)
  string(FIND "${object}" "${hex}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the version information does not hold \"${want}\" exactly")
  endif()
  message(STATUS "holds: ${want}")
endforeach()
