# SPDX-License-Identifier: MIT
# The browser build's toolchain: Debian's emscripten, finding the libraries that
# scripts/setup-web built into BRAINORY_WEB_PREFIX (`scripts/setup-web --prefix`).
find_program(BRAINORY_EM_CONFIG em-config)
if(NOT BRAINORY_EM_CONFIG)
  message(FATAL_ERROR "emscripten is not installed: scripts/setup-web installs it")
endif()
execute_process(COMMAND ${BRAINORY_EM_CONFIG} EMSCRIPTEN_ROOT
  OUTPUT_VARIABLE brainory_em_root OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE brainory_em_rc)
if(NOT brainory_em_rc EQUAL 0 OR NOT EXISTS ${brainory_em_root}/cmake/Modules/Platform/Emscripten.cmake)
  message(FATAL_ERROR "emscripten's CMake toolchain is not where em-config says (${brainory_em_root})")
endif()

# Checks that run a program run it in Node.js; this emscripten's loader would take Node.js's fetch
# for a browser's and fail.
find_program(BRAINORY_NODE NAMES node nodejs)
if(BRAINORY_NODE AND NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${BRAINORY_NODE};--no-experimental-fetch" CACHE STRING "runs the build's programs")
endif()

# emscripten's optimiser needs Debian's acorn, which a Node.js from elsewhere does not look for:
# in the environment for the configure checks, and through the linker launcher for the build.
set(BRAINORY_NODE_PATH /usr/share/nodejs)
set(ENV{NODE_PATH} ${BRAINORY_NODE_PATH})
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${BRAINORY_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${BRAINORY_NODE_PATH})

include(${brainory_em_root}/cmake/Modules/Platform/Emscripten.cmake)

# Configure checks are separate projects: they get the prefix through the platform variables.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRAINORY_WEB_PREFIX)
# First: emscripten's sysroot has package files of its own for SDL2 that ask for its ports.
if(BRAINORY_WEB_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${BRAINORY_WEB_PREFIX})
endif()
