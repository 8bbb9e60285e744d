# Writes the Debian package's addresses from the project's: debian/watch (where
# releases are published), debian/upstream/metadata and the Homepage field of
# debian/control, from the same cache variables as the AppStream metainfo. An
# empty address is said so in a comment, never replaced by a made-up one.
#
# Usage: cmake -DWEB=<ZDRHACEK_WEB> -DBUGS=<ZDRHACEK_BUG_TRACKER> -DDEBIAN=<dir>
#              [-DCHECK=ON] -P debian_addresses.cmake
# With CHECK on it writes nothing and fails if the files differ from what it would write.
cmake_minimum_required(VERSION 3.25)

set(regenerate "cmake --build <build dir> --target debian-addresses")
if(WEB)
  # scripts/release names the tarballs zdrhacek-<version>.tar.gz; the web
  # pages are expected to link to them.
  set(watch "# Where zdrhacek's releases are published: the project's web pages (ZDRHACEK_WEB),
# which link to the tarballs that scripts/release makes. Written by
# ${regenerate}.
version=4
${WEB} zdrhacek-@ANY_VERSION@@ARCHIVE_EXT@
")
else()
  set(watch "# Where zdrhacek's releases are published. This tree names no web address
# (ZDRHACEK_WEB is empty), so there is nothing to watch: set it and run
# ${regenerate}.
version=4
")
endif()

set(metadata "# The upstream project, from its own addresses (ZDRHACEK_WEB, ZDRHACEK_BUG_TRACKER).
# Written by ${regenerate}.
Name: zdrhacek
")
if(BUGS)
  string(APPEND metadata "Bug-Database: ${BUGS}\nBug-Submit: ${BUGS}\n")
else()
  string(APPEND metadata "# No bug tracker is named (ZDRHACEK_BUG_TRACKER is empty).\n")
endif()
if(NOT WEB)
  string(APPEND metadata "# No web address is named (ZDRHACEK_WEB is empty).\n")
endif()

file(READ ${DEBIAN}/control control)
string(REGEX REPLACE "\nHomepage: [^\n]*" "" control "${control}")
if(WEB)
  string(REGEX REPLACE "\n(Standards-Version: [^\n]*)" "\n\\1\nHomepage: ${WEB}" control "${control}")
endif()

set(stale "")
foreach(pair "watch;watch" "upstream/metadata;metadata" "control;control")
  list(GET pair 0 name)
  list(GET pair 1 var)
  set(path ${DEBIAN}/${name})
  set(old "")
  if(EXISTS ${path})
    file(READ ${path} old)
  endif()
  if(NOT old STREQUAL "${${var}}")
    if(CHECK)
      string(APPEND stale " debian/${name}")
    else()
      file(WRITE ${path} "${${var}}")
      message(STATUS "Wrote debian/${name}")
    endif()
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "Not written from this build's addresses:${stale}. Run ${regenerate}.")
endif()
