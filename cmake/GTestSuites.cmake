# One ctest entry per GoogleTest suite: each runs its suite's cases in one
# process (one toolkit start-up, one sanitizer start-up), and its result file
# goes to <build>/test-results/. Suites are read from the program when ctest
# runs, so a new test needs no new configure.
#
#   pelorin_add_gtest_suites(TARGET LABEL [DISPLAY] [TIMEOUT seconds]
#                            [EACH_CASE suite...] [FIRST suite...])
#
# DISPLAY: each entry gets an X server of its own (scripts/xserver.sh), so
# entries with windows run side by side without sharing focus or clipboard.
# EACH_CASE: suites whose cases are long enough to get an entry each, so
# that they too run side by side.
# FIRST: the longest suites, longest first, started in that order before
# every other entry (until ctest has times of its own): one started last
# keeps a two-core run waiting for it alone.
function(pelorin_add_gtest_suites target label)
  cmake_parse_arguments(arg "DISPLAY" "TIMEOUT" "EACH_CASE;FIRST" ${ARGN})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 900)
  endif()
  set(launcher "")
  if(arg_DISPLAY)
    set(launcher "${PROJECT_SOURCE_DIR}/scripts/xserver.sh")
  endif()
  set(results "${CMAKE_BINARY_DIR}/test-results")
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  file(GENERATE OUTPUT "${script}" CONTENT "
set(program [==[$<TARGET_FILE:${target}>]==])
set(launcher [==[${launcher}]==])
if(NOT EXISTS \"\${program}\")
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
  return()
endif()
execute_process(COMMAND \"\${program}\" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  add_test(${target}_CANNOT_LIST ${target}_CANNOT_LIST)
  return()
endif()
set(each_case [==[${arg_EACH_CASE}]==])
set(first [==[${arg_FIRST}]==])
macro(add_entry name filter cost)
  string(REPLACE \"/\" \"_\" file \"\${name}\")
  if(launcher)
    add_test(\"\${name}\" bash \"\${launcher}\" \"\${program}\" \"--gtest_filter=\${filter}\"
             \"--gtest_output=xml:${results}/${label}-\${file}.xml\")
  else()
    add_test(\"\${name}\" \"\${program}\" \"--gtest_filter=\${filter}\"
             \"--gtest_output=xml:${results}/${label}-\${file}.xml\")
  endif()
  set_tests_properties(\"\${name}\" PROPERTIES LABELS ${label} TIMEOUT ${arg_TIMEOUT}
                       COST \${cost} WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
endmacro()
string(REPLACE \"\\n\" \";\" lines \"\${listing}\")
set(split -1)
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a full stop; their
  # cases follow, indented.
  if(line MATCHES \"^([^ #][^ ]*)\\\\.( |$)\")
    set(suite \"\${CMAKE_MATCH_1}\")
    list(FIND each_case \"\${suite}\" split)
    list(FIND first \"\${suite}\" long)
    if(split EQUAL -1 AND long EQUAL -1)
      add_entry(\"\${suite}\" \"\${suite}.*\" 0)
    elseif(split EQUAL -1)
      math(EXPR cost \"2000 - \${long}\")
      add_entry(\"\${suite}\" \"\${suite}.*\" \${cost})
    endif()
  elseif(NOT split EQUAL -1 AND line MATCHES \"^  ([^ ]+)\")
    # The long cases start first (until ctest has times of its own).
    add_entry(\"\${suite}.\${CMAKE_MATCH_1}\" \"\${suite}.\${CMAKE_MATCH_1}\" 1000)
  endif()
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
