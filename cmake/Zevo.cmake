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
  # Each test gets data and config folders of its own in the build tree, so
  # no test reads or writes the user's settings, logs or secret store.
  set(home ${CMAKE_CURRENT_BINARY_DIR}/${name}.home)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZEVO_TEST=1;XDG_DATA_HOME=${home}/data;XDG_CONFIG_HOME=${home}/config"
    TIMEOUT 300)
  if(ZEVO_SANITIZE)
    # An undefined-behaviour report carries its stack.
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1")
  endif()
endfunction()

# ZEVO_SANITIZE builds every library and test with AddressSanitizer and
# UndefinedBehaviorSanitizer; undefined behaviour stops the program like an
# address error does. ZEVO_FUZZ (clang only) adds libFuzzer's coverage
# instrumentation on top, for the targets in fuzz/.
option(ZEVO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ZEVO_FUZZ "Build the libFuzzer targets in fuzz/ (clang only)" OFF)
if(ZEVO_FUZZ)
  set(ZEVO_SANITIZE ON)
endif()
set(ZEVO_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
if(ZEVO_FUZZ)
  list(APPEND ZEVO_SANITIZE_FLAGS -fsanitize=fuzzer-no-link)
endif()

function(zevo_warnings name)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(ZEVO_SANITIZE)
    target_compile_options(${name} PRIVATE ${ZEVO_SANITIZE_FLAGS})
    target_link_options(${name} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()
