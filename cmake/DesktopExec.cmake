# The program path as the Exec key of a desktop entry writes it. freedesktop.org's
# desktop-entry format quotes an argument that holds a reserved character in
# double quotes, with a backslash before each ", `, $ and \ inside them;
# Exec is also a string value, whose own escaping then doubles every
# backslash (and writes a newline, tab or carriage return as \n, \t, \r);
# a % that is not a field code is written %%.
function(pelorin_desktop_exec out path)
  string(REPLACE "%" "%%" value "${path}")
  set(reserved " " "\t" "\n" [["]] "'" [[\]] ">" "<" "~" "|" "&" "$" "*" "?" "#" "(" ")" "`")
  set(quote FALSE)
  string(FIND "${value}" ";" at)
  if(NOT at EQUAL -1)
    set(quote TRUE)
  endif()
  foreach(c IN LISTS reserved)
    string(FIND "${value}" "${c}" at)
    if(NOT at EQUAL -1)
      set(quote TRUE)
    endif()
  endforeach()
  if(quote)
    string(REPLACE [[\]] [[\\]] value "${value}")
    string(REPLACE [["]] [[\"]] value "${value}")
    string(REPLACE "`" [[\`]] value "${value}")
    string(REPLACE "$" [[\$]] value "${value}")
    set(value "\"${value}\"")
  endif()
  string(REPLACE [[\]] [[\\]] value "${value}")
  string(REPLACE "\n" [[\n]] value "${value}")
  string(REPLACE "\t" [[\t]] value "${value}")
  string(REPLACE "\r" [[\r]] value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
