# The strings that zdrhacek.rc.in takes from the cache, escaped for a resource
# script's string literals: a backslash doubled, a quotation mark doubled.
# Sets ZDRHACEK_AUTHOR_RC; ZDRHACEK_COPYRIGHT_YEAR goes in as it is.
function(zdrhacek_rc_strings)
  string(REPLACE "\\" "\\\\" escaped "${ZDRHACEK_AUTHOR}")
  string(REPLACE "\"" "\"\"" escaped "${escaped}")
  set(ZDRHACEK_AUTHOR_RC "${escaped}" PARENT_SCOPE)
endfunction()
