# Fails when a test's name carries a parameter's bytes or a bare case number
# instead of a name of its own: such names change between builds and say
# nothing in a failure list.
#   cmake -DCTEST=<ctest> -DBUILD_DIR=<build dir> -P CheckTestNames.cmake
execute_process(COMMAND "${CTEST}" -N WORKING_DIRECTORY "${BUILD_DIR}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed (${status})")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(bad "")
foreach(line IN LISTS lines)
  if(line MATCHES "Test +#[0-9]+: (.*)$")
    set(name "${CMAKE_MATCH_1}")
    if(name MATCHES "GetParam|TypeParam|-byte object|/[0-9]+$")
      string(APPEND bad "\n  ${name}")
    endif()
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "Test names without a readable case name:${bad}")
endif()
