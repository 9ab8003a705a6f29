# GoogleTest: the native build uses Debian's packaged one; the 32-bit builds build
# the same version from the source Debian installs, so all three run the same tests.
enable_testing()

if(QUORREL_NATIVE)
  find_package(GTest REQUIRED)
else()
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # GoogleTest's own build defines GTest::gtest and GTest::gtest_main, the names the
  # packaged one exports, so test programs link the same names in every build.
  if(NOT TARGET GTest::gtest_main)
    message(FATAL_ERROR "/usr/src/googletest defines no GTest::gtest_main")
  endif()
  # Our warnings are errors; GoogleTest's are not ours to mend.
  set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
endif()

# quorrel_add_test(NAME SOURCES ... [LIBS ...]): one test program, registered as one
# test so that the win32 build starts wine once per program rather than per case.
function(quorrel_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  # Each program's scratch files in a folder of its own (testFolder).
  set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                                          ENVIRONMENT QUORREL_TEST_PROGRAM=${name})
endfunction()

# Adds every subfolder of the calling folder that has a CMakeLists.txt, in name order, so a
# new group of tests, benchmarks or fuzz harnesses needs no line elsewhere.
function(quorrel_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
