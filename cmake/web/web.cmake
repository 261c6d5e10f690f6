# SPDX-License-Identifier: MIT
# The browser build: the host with its SDL backend, and the pages in page/ (the showcase, and
# the tests' own).
# C++ exceptions are caught in the browser too (the frame loop logs a hook that throws).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# emscripten's own SDL 1 headers and scripts stay out: the SDL2 built by scripts/setup-web serves.
add_compile_options(-sUSE_SDL=0)
add_link_options(-sUSE_SDL=0)
# What this emscripten's libc++ lacks of C++20.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)

if(NOT BRAINORY_WEB_PREFIX)
  message(FATAL_ERROR "BRAINORY_WEB_PREFIX is not set: configure with `make web` (scripts/setup-web --prefix names it)")
endif()
# A new set of libraries (another key of the cache): what was found in the old one is forgotten.
set(old_prefix "${BRAINORY_WEB_PREFIX_FOUND}")
if(old_prefix AND NOT old_prefix STREQUAL BRAINORY_WEB_PREFIX)
  message(STATUS "The libraries moved to ${BRAINORY_WEB_PREFIX}: finding them again")
  get_cmake_property(cached CACHE_VARIABLES)
  foreach(var ${cached})
    string(FIND "${${var}}" "${old_prefix}" at)
    if(at EQUAL 0 AND NOT var STREQUAL "BRAINORY_WEB_PREFIX_FOUND")
      unset(${var} CACHE)
    endif()
  endforeach()
endif()
set(BRAINORY_WEB_PREFIX_FOUND ${BRAINORY_WEB_PREFIX} CACHE INTERNAL "the libraries' prefix last configured")

# SDL2_image reads PNG and JPEG through its own stb_image here, yet its package file still looks
# for libpng and libjpeg unless their targets exist.
add_library(PNG::PNG INTERFACE IMPORTED GLOBAL)
add_library(JPEG::JPEG INTERFACE IMPORTED GLOBAL)
# The static packages name their targets NAME::NAME-static; the host links NAME::NAME.
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  find_package(${lib} REQUIRED)
  if(NOT TARGET ${lib}::${lib})
    set_target_properties(${lib}::${lib}-static PROPERTIES IMPORTED_GLOBAL TRUE)
    add_library(${lib}::${lib} INTERFACE IMPORTED GLOBAL)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
# SDL2's browser code calls these script functions of emscripten's, which are left out unless
# asked for (emscripten's own SDL2 asks the same). From a file: the names start with "$".
set_property(TARGET SDL2::SDL2-static APPEND PROPERTY INTERFACE_LINK_OPTIONS
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/sdl2_script_functions.json")

set(BRAINORY_PAGE_DIR ${PROJECT_BINARY_DIR}/page)
file(MAKE_DIRECTORY ${BRAINORY_PAGE_DIR})

add_subdirectory(host)
add_subdirectory(web)
add_subdirectory(tests/web)
