# One ctest entry per GoogleTest suite: each runs its suite's cases in one
# process (one toolkit start-up, one sanitizer start-up), and its result file
# goes to <build>/test-results/. Suites are read from the program when ctest
# runs, so a new test needs no new configure.
#
#   pelorin_add_gtest_suites(TARGET LABEL [DISPLAY] [TIMEOUT seconds])
#
# DISPLAY: each entry gets an X server of its own (scripts/xserver.sh), so
# entries with windows run side by side without sharing focus or clipboard.
function(pelorin_add_gtest_suites target label)
  cmake_parse_arguments(arg "DISPLAY" "TIMEOUT" "" ${ARGN})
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
string(REPLACE \"\\n\" \";\" lines \"\${listing}\")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a full stop.
  if(line MATCHES \"^([^ #][^ ]*)\\\\.( |$)\")
    set(suite \"\${CMAKE_MATCH_1}\")
    string(REPLACE \"/\" \"_\" file \"\${suite}\")
    if(launcher)
      add_test(\"\${suite}\" bash \"\${launcher}\" \"\${program}\" \"--gtest_filter=\${suite}.*\"
               \"--gtest_output=xml:${results}/${label}-\${file}.xml\")
    else()
      add_test(\"\${suite}\" \"\${program}\" \"--gtest_filter=\${suite}.*\"
               \"--gtest_output=xml:${results}/${label}-\${file}.xml\")
    endif()
    set_tests_properties(\"\${suite}\" PROPERTIES LABELS ${label} TIMEOUT ${arg_TIMEOUT}
                         WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
  endif()
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
