# SPDX-License-Identifier: MIT
# Shared helpers for the project's CMake files.

# Adds a folder only once it has a CMakeLists.txt, so layers can arrive one by one.
function(brainory_optional_subdirectory dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# brainory_library(name SOURCES ... DEPS ...): a static library whose headers are
# included from the repository root ("core/content/question.h").
function(brainory_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# brainory_test(name SOURCES ... DEPS ...): a GoogleTest program whose cases CTest lists one by one.
function(brainory_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(NOT TARGET brainory_test_paths)
    # The tree's folders live in this one file, so no other test file depends on where the
    # clone is (ccache then shares them between clones).
    add_library(brainory_test_paths STATIC ${PROJECT_SOURCE_DIR}/tests/support/paths.cpp)
    target_include_directories(brainory_test_paths PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(brainory_test_paths PRIVATE BRAINORY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                           BRAINORY_BUILD_DIR="${PROJECT_BINARY_DIR}")
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} brainory_test_paths GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "BRAINORY_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
