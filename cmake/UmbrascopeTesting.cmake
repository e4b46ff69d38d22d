if(WIN32 AND CMAKE_CROSSCOMPILING)
  # No GoogleTest is packaged for MinGW: it is built from Debian's sources,
  # and the tests run under the emulator (Wine). They are listed when CTest
  # runs them, not at build time, so that Wine starts only inside the
  # loopback namespace the tests run in.
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  # One path, not a list: the test listing takes the emulator as one word.
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-emulator.sh.in ${CMAKE_BINARY_DIR}/wine-emulator.sh
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE @ONLY)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-emulator.sh)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# Every test has a time limit, so that one that hangs fails, named by CTest
# ("Test #12: Suite.Name ...***Timeout"), instead of holding the whole run
# for ever. Tests that wait for something give up well within it; a test
# that needs longer says so (TIMEOUT below, umbrascope_test_time_limit).
set(UMBRASCOPE_TEST_TIMEOUT 60 CACHE STRING "Seconds a test may take unless it sets a limit of its own")

# gtest_discover_tests for one GoogleTest executable: each of its tests a
# CTest test with the label and a time limit, TIMEOUT seconds or the default.
#
#   umbrascope_discover_tests(net_tests LABELS core [TIMEOUT 120])
function(umbrascope_discover_tests target)
  cmake_parse_arguments(DISCOVER "" "LABELS;TIMEOUT" "" ${ARGN})
  if(NOT DISCOVER_TIMEOUT)
    set(DISCOVER_TIMEOUT ${UMBRASCOPE_TEST_TIMEOUT})
  endif()
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${DISCOVER_LABELS} TIMEOUT ${DISCOVER_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
  foreach(label IN LISTS DISCOVER_LABELS)
    set_property(GLOBAL APPEND PROPERTY UMBRASCOPE_TESTS_LABELLED_${label} ${target})
  endforeach()
endfunction()

# A target that builds the executables of the tests labelled `label` and
# nothing else: a build folder whose tests run by that label alone (the
# sanitizer build runs "core") need not build the programs and the other
# tests. Called once every test is declared.
#
#   umbrascope_label_target(umbrascope_core_tests core)
function(umbrascope_label_target name label)
  get_property(targets GLOBAL PROPERTY UMBRASCOPE_TESTS_LABELLED_${label})
  add_custom_target(${name})
  if(targets)
    add_dependencies(${name} ${targets})
  endif()
endfunction()

# A longer limit for some of an executable's discovered tests: those whose
# CTest names match one of the regular expressions. Called after the
# executable's umbrascope_discover_tests, in the same CMakeLists; the tests
# are known only when CTest runs (or once the executable is built), so the
# limit is set then, over the list that discovery leaves.
#
#   umbrascope_test_time_limit(net_tests SECONDS 180 TESTS "^BodyLimit" ...)
function(umbrascope_test_time_limit target)
  cmake_parse_arguments(LIMIT "" "SECONDS" "TESTS" ${ARGN})
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_time_limits.cmake)
  set(text "# Written by umbrascope_test_time_limit: ${target}'s longer limits.\n")
  foreach(pattern IN LISTS LIMIT_TESTS)
    string(APPEND text
      "foreach(test IN LISTS ${target}_TESTS)\n"
      "  if(test MATCHES [==[${pattern}]==])\n"
      "    set_tests_properties(\"\${test}\" PROPERTIES TIMEOUT ${LIMIT_SECONDS})\n"
      "  endif()\n"
      "endforeach()\n")
  endforeach()
  file(WRITE ${file} "${text}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# A GoogleTest executable over the layers it names, labelled "core". Tests
# that touch files make a fresh working directory of their own
# (tests/support/temp_working_dir.h), since the program names its files
# relative to the working directory; CTest starts them all in the build
# folder of their CMakeLists.
#
#   umbrascope_core_test(net_tests LINKS net SOURCES a_test.cpp b_test.cpp [TIMEOUT seconds])
function(umbrascope_core_test name)
  cmake_parse_arguments(TEST "" "TIMEOUT" "LINKS;SOURCES" ${ARGN})
  add_executable(${name} ${TEST_SOURCES})
  target_link_libraries(${name} PRIVATE ${TEST_LINKS} umbrascope_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  umbrascope_discover_tests(${name} LABELS core TIMEOUT ${TEST_TIMEOUT})
endfunction()
