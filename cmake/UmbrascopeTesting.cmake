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

# A GoogleTest executable over the layers it names, labelled "core". Tests
# that touch files make a fresh working directory of their own
# (tests/support/temp_working_dir.h), since the program names its files
# relative to the working directory; CTest starts them all in the build
# folder of their CMakeLists.
#
#   umbrascope_core_test(net_tests LINKS net SOURCES a_test.cpp b_test.cpp)
function(umbrascope_core_test name)
  cmake_parse_arguments(TEST "" "" "LINKS;SOURCES" ${ARGN})
  add_executable(${name} ${TEST_SOURCES})
  target_link_libraries(${name} PRIVATE ${TEST_LINKS} umbrascope_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    PROPERTIES LABELS core
    DISCOVERY_TIMEOUT 60)
endfunction()
