# Helpers shared by every folder's CMakeLists.

# zevo_library(<name> SOURCES ... [LIBS ...])
# One static library per folder; the folder's parent is on the include path
# so headers are included as "engine/engine.h".
function(zevo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  # Every target sees the same Qt modules as the shared precompiled header,
  # so the header is used everywhere.
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Network ${ARG_LIBS})
  target_precompile_headers(${name} REUSE_FROM zevo_pch)
  zevo_warnings(${name})
endfunction()

# zevo_test(<name> SOURCES ... LIBS ...)
# One Qt Test executable per area, registered with CTest, run offscreen.
function(zevo_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Core Qt6::Gui Qt6::Network Qt6::Test ${ARG_LIBS})
  target_precompile_headers(${name} REUSE_FROM zevo_pch)
  zevo_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZEVO_TEST=1"
    TIMEOUT 300)
endfunction()

function(zevo_warnings name)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(ZEVO_SANITIZE)
    target_compile_options(${name} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${name} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()
