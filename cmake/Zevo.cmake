# Helpers shared by every folder's CMakeLists.

# zevo_library(<name> SOURCES ... [LIBS ...])
# One static library per folder; the folder's parent is on the include path
# so headers are included as "engine/engine.h". With ZEVO_UNITY (on unless
# turned off) the library compiles its source files in batches of
# ZEVO_UNITY_BATCH, each batch one translation unit that includes them in
# turn (a unity build): the Qt and project headers are parsed once a batch
# instead of once a file, which roughly halves the libraries' compile time.
# The files of a library therefore keep their file-local names (anonymous
# namespaces, statics, macros) apart; a file that cannot is marked with the
# SKIP_UNITY_BUILD_INCLUSION source property in its folder's CMakeLists and
# compiles alone, as does a file with compile options of its own.
# -DZEVO_UNITY=OFF compiles every file alone, for rebuilding one file at a
# time while working on it.
#
# The batches are written by zevo_unity_sources rather than by CMake's own
# UNITY_BUILD, whose batch files include each source by its absolute path:
# those would differ from one clone to the next, so a fresh clone elsewhere
# could not reuse a single batch from the shared compiler cache. These
# include each source by its path below the source root, which is on the
# include path.
option(ZEVO_UNITY "Compile each library in batches of source files (unity build)" ON)
set(ZEVO_UNITY_BATCH 8 CACHE STRING "Source files a unity batch holds")

function(zevo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_property(GLOBAL APPEND PROPERTY ZEVO_LIBRARIES ${name})
  # (the layering check reads the folder's own imported targets)
  zevo_layers_folder()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  # Every target sees the same Qt modules as the shared precompiled header,
  # so the header is used everywhere.
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Network ${ARG_LIBS})
  target_precompile_headers(${name} REUSE_FROM zevo_pch)
  zevo_warnings(${name})
  if(ZEVO_UNITY)
    # A file's own classes may hold its anonymous namespace's types; GCC
    # allows that only in the file it compiles, and a batch's files are
    # included ones (clang has no such warning).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
    # The folder's CMakeLists marks the files that compile alone after this
    # call, so the batches are made once the folder has been read (a
    # deferred call reads its arguments when it runs, hence the EVAL).
    cmake_language(EVAL CODE "cmake_language(DEFER CALL zevo_unity_sources [[${name}]])")
  endif()
  zevo_moc_without_pch(${name})
endfunction()

# zevo_window_services(<name> <headers>...)
# The window services a feature's windows offer the other window folders:
# headers of interfaces only (Qt's widget types declared, not included), as
# a header-only library that a window folder links without linking the
# feature's code.
function(zevo_window_services name)
  add_library(${name} INTERFACE ${ARGN})
  zevo_layers_folder()
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} INTERFACE Qt6::Core Qt6::Gui)
endfunction()

# zevo_unity_sources(<name>)
# Groups the library's source files, in the order they were listed, into
# batches of ZEVO_UNITY_BATCH and compiles each batch as one file under the
# build folder that includes them; the files themselves stay in the target
# (marked HEADER_FILE_ONLY, so that AUTOMOC still reads them and IDEs still
# list them) but are not compiled on their own. Files outside the source
# tree (generated ones), files marked SKIP_UNITY_BUILD_INCLUSION and files
# with compile options, definitions or include folders of their own compile
# alone. A batch file is rewritten only when its list changes.
function(zevo_unity_sources name)
  get_target_property(sources ${name} SOURCES)
  set(batch)
  set(batches 0)
  set(eligible)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${path} NORMALIZE in_tree)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${path} NORMALIZE in_build)
    if(NOT in_tree OR in_build)
      continue()
    endif()
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
    set(alone OFF)
    foreach(property SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY GENERATED COMPILE_OPTIONS
                     COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(value ${source} ${property})
      if(value)
        set(alone ON)
      endif()
    endforeach()
    if(NOT alone)
      list(APPEND eligible ${source})
      list(APPEND batch "#include \"${relative}\"")
      list(LENGTH batch size)
      if(size EQUAL ZEVO_UNITY_BATCH)
        _zevo_unity_batch(${name} ${batches} "${batch}")
        math(EXPR batches "${batches} + 1")
        set(batch)
      endif()
    endif()
  endforeach()
  if(batch)
    _zevo_unity_batch(${name} ${batches} "${batch}")
  endif()
  if(eligible)
    set_source_files_properties(${eligible} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
endfunction()

function(_zevo_unity_batch name index lines)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/zevo_unity/${name}_${index}.cpp)
  list(JOIN lines "\n" content)
  file(CONFIGURE OUTPUT ${file} CONTENT "// Made by zevo_unity_sources: one batch of ${name}.\n${content}\n" @ONLY)
  target_sources(${name} PRIVATE ${file})
  set_source_files_properties(${file} PROPERTIES SKIP_AUTOGEN ON)
endfunction()

# AUTOMOC compiles a file of its own for each target (mocs_compilation.cpp),
# empty where every moc output is included by the source it belongs to, as
# here: loading the shared precompiled header would be nearly all of its
# cost, so it compiles without.
function(zevo_moc_without_pch name)
  get_target_property(dir ${name} BINARY_DIR)
  set_source_files_properties(${dir}/${name}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${name}
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# zevo_test(<name> [WIDGETS] [DISPLAY] [WEBENGINE] [OWN_MAIN | ALONE] SOURCES ... LIBS ...)
# A Qt Test class (its file's QTEST_MAIN, QTEST_GUILESS_MAIN or
# QTEST_APPLESS_MAIN line), registered with CTest as <name>, run offscreen.
# The test files of one folder link into one program, zevo_<folder>_tests
# (zevo_call_tests for call/tests): linking a program for each file was
# costlier than compiling them. <name> is the file's compiled code (an object
# library, so target_compile_definitions and the like still apply to it),
# and the CTest entry runs the folder's program with the name of the file
# that holds the class (its first source) as the first argument, which
# selects the class (cmake/testmain/testmain.h). OWN_MAIN marks a file with a
# main function of its own (one that prepares the web engine, say, or runs
# the program again as a child): it is a program of its own, named <name>.
# ALONE makes a program of its own, named <name>, with the shared main, for
# a test whose resources (stand-ins under the real resource names) the
# folder's other tests must not see.
# WIDGETS marks a test that links Qt Widgets (through the windows): Qt Test's
# headers read differently there, so it has a precompiled header of its own.
# DISPLAY runs it under a display instead, and WEBENGINE marks a test that
# loads pages in Qt WebEngine (see zevo_test_run).
function(zevo_test name)
  cmake_parse_arguments(ARG "WIDGETS;DISPLAY;WEBENGINE;OWN_MAIN;ALONE" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_OWN_MAIN)
    add_executable(${name} ${ARG_SOURCES})
  elseif(ARG_ALONE)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE zevo_testmain)
    set(ARG_OWN_MAIN ON)
  else()
    add_library(${name} OBJECT ${ARG_SOURCES})
  endif()
  target_link_libraries(${name} PRIVATE Qt6::Core Qt6::Gui Qt6::Network Qt6::Test ${ARG_LIBS})
  zevo_layers_folder()
  zevo_warnings(${name})
  if(ARG_WIDGETS)
    target_precompile_headers(${name} REUSE_FROM zevo_pch_widgets_test)
  else()
    target_precompile_headers(${name} REUSE_FROM zevo_pch_test)
  endif()
  zevo_test_options(${name})
  zevo_moc_without_pch(${name})
  if(NOT ARG_OWN_MAIN)
    zevo_test_program(program)
    if(NOT TARGET ${program})
      add_executable(${program})
      target_link_libraries(${program} PRIVATE zevo_testmain)
      zevo_warnings(${program})
    endif()
    target_link_libraries(${program} PRIVATE ${name})
    list(FILTER ARG_SOURCES INCLUDE REGEX "\\.cpp$")
    list(GET ARG_SOURCES 0 main_source)
    get_filename_component(class_name ${main_source} NAME_WE)
    set_target_properties(${name} PROPERTIES ZEVO_TEST_PROGRAM ${program} ZEVO_TEST_CLASS ${class_name})
  endif()
  set(kinds)
  if(ARG_DISPLAY)
    list(APPEND kinds DISPLAY)
  endif()
  if(ARG_WEBENGINE)
    list(APPEND kinds WEBENGINE)
  endif()
  zevo_test_run(${name} ${name} ${kinds})
endfunction()

# zevo_test_program(<variable>)
# The name of the current folder's test program (zevo_call_tests in
# call/tests), for setting its properties.
function(zevo_test_program variable)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/?tests$" "" folder "${folder}")
  string(REPLACE "/" "_" folder "${folder}")
  set(${variable} zevo_${folder}_tests PARENT_SCOPE)
endfunction()

# zevo_test_run(<test> <executable> [DISPLAY] [WEBENGINE] [SCREENS <xvfb screens>] [ARGS ...] [ENV ...])
# Registers one CTest run of a test (a zevo_test name), with arguments (test
# functions, say) and environment variables of its own. Each run gets a home
# with data and config folders of its own in the build tree, so no test
# reads or writes the user's settings, logs, secret store or documents.
# Runs are offscreen without an X display, whatever the machine has;
# DISPLAY runs one under a private X server (xvfb-run) on Qt's xcb platform,
# for GPU tests that need pixels, one such run at a time so that no two
# servers race for a display number. SCREENS gives that server other screens
# than one of 1280x1024 ("-screen 0 1920x1080x24 -screen 1 1280x800x24").
function(zevo_test_run name executable)
  cmake_parse_arguments(ARG "DISPLAY;WEBENGINE" "SCREENS" "ARGS;ENV" ${ARGN})
  get_target_property(program ${executable} ZEVO_TEST_PROGRAM)
  if(program)
    get_target_property(class_name ${executable} ZEVO_TEST_CLASS)
    set(command $<TARGET_FILE:${program}> ${class_name} ${ARG_ARGS})
  else()
    set(command $<TARGET_FILE:${executable}> ${ARG_ARGS})
  endif()
  set(platform QT_QPA_PLATFORM=offscreen DISPLAY=)
  if(ARG_DISPLAY)
    set(screens "-screen 0 1280x1024x24")
    if(ARG_SCREENS)
      set(screens "${ARG_SCREENS}")
    endif()
    set(command xvfb-run -a -s "${screens}" ${command})
    set(platform QT_QPA_PLATFORM=xcb)
  endif()
  add_test(NAME ${name} COMMAND ${command})
  set(home ${CMAKE_CURRENT_BINARY_DIR}/${name}.home)
  # A home exists, as a user's does: file dialogs and folder fall-backs
  # start there instead of in the working folder.
  file(MAKE_DIRECTORY ${home})
  set(environment ${platform} ZEVO_TEST=1 HOME=${home} XDG_DATA_HOME=${home}/data
                  XDG_CONFIG_HOME=${home}/config ${ARG_ENV})
  if(ZEVO_SANITIZE)
    # An undefined-behaviour report carries its stack; leaks inside the
    # libraries listed in cmake/lsan.supp are not the program's. Under a
    # display Mesa's drivers, unloaded before the leak check, leave a few
    # blocks whose stacks name no library and cannot be suppressed: those
    # runs check no leaks (the GPU compositor's own code is leak-checked on
    # QRhi's Null device, offscreen).
    list(APPEND environment "UBSAN_OPTIONS=print_stacktrace=1"
                "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
    # An allocation too large to make answers null, as the system's
    # allocator does, instead of ending the run: the tests ask for such
    # sizes where a caller names them (a page's shared buffer, say) and
    # check that the program refuses them.
    set(asan allocator_may_return_null=1)
    if(ARG_DISPLAY)
      string(APPEND asan :detect_leaks=0)
    endif()
    if(ARG_WEBENGINE)
      # Qt WebEngine's own code deletes some of its objects through a type
      # of another size; that check would stop every run in its library.
      string(APPEND asan :new_delete_type_mismatch=0)
    endif()
    list(APPEND environment "ASAN_OPTIONS=${asan}")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
  if(ARG_DISPLAY)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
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

# Test code is most of what is compiled; it builds with the debugging
# optimisation level (-Og, a fifth quicker to compile than -O1 and quicker
# than -O0, which leaves more code to emit) and without debug information (a
# failing test names its file and line itself), which more than halves its
# compile time and still runs the tests quickly. The libraries the tests
# link keep the build type's options. The widget tests too: they have a
# precompiled header of their own. The fuzz targets' plain replay programs
# build the same way: the parsers they call are in the libraries.
function(zevo_test_options name)
  if(NOT ZEVO_SANITIZE)
    target_compile_options(${name} PRIVATE -Og -g0)
  endif()
endfunction()

# Warnings fail the build of the project's own code where the tree's own
# scripts build it: scripts/build.sh and scripts/test.sh (so .ci/run),
# scripts/otherbuilds.sh and fuzz/run.sh configure with -DZEVO_WERROR=ON. A
# plain configure (a packager's build type, another compiler or a newer one
# than the tree was written for) shows the warnings without failing.
option(ZEVO_WERROR "Treat warnings as errors" OFF)

function(zevo_warnings name)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(ZEVO_WERROR)
    target_compile_options(${name} PRIVATE -Werror)
  endif()
  if(ZEVO_SANITIZE)
    target_compile_options(${name} PRIVATE ${ZEVO_SANITIZE_FLAGS})
    target_link_options(${name} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()
