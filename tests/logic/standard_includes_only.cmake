# The logic links no toolkit and includes nothing but the C++ standard library
# and its own headers: a toolkit header (Qt, windows.h, X11, emscripten) that
# happens to be on the compiler's path would otherwise build unnoticed.
# Usage: cmake -DLOGIC=<logic dir> -P standard_includes_only.cmake
set(standard
  algorithm array atomic bit bitset cassert cctype cerrno charconv chrono cinttypes climits
  cmath compare concepts cstddef cstdint cstdio cstdlib cstring ctime deque exception functional
  initializer_list iomanip ios iosfwd istream iterator limits list map memory numeric optional
  ostream random ranges ratio set span sstream stdexcept string string_view system_error tuple
  type_traits unordered_map unordered_set utility variant vector)
file(GLOB_RECURSE sources ${LOGIC}/*.h ${LOGIC}/*.cpp ${LOGIC}/*.in)
set(bad "")
foreach(file ${sources})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "<([^>]+)>")
      list(FIND standard "${CMAKE_MATCH_1}" found)
      if(found LESS 0)
        string(APPEND bad "\n  ${file}: <${CMAKE_MATCH_1}>")
      endif()
    elseif(line MATCHES "\"([^\"]+)\"" AND NOT CMAKE_MATCH_1 MATCHES "^logic/")
      string(APPEND bad "\n  ${file}: \"${CMAKE_MATCH_1}\"")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "the logic includes more than the standard library and itself:${bad}")
endif()
list(LENGTH sources n)
message(STATUS "${n} logic files include only the standard library and logic/")
