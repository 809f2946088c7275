# Writes the project's link graph for the layering check: every target of
# every folder with its folder, kind, source files and the targets it links,
# every imported target of every folder (with what it links when the root
# sees it: the Qt modules and what they link in turn) and the aliases the
# link lists name. The check (cmake/layering.py) reads it at test time, so
# the rule it enforces is exactly what the CMakeLists declare.
#
#   zevo_write_layers(<file>)    in the root CMakeLists; it writes once the
#                                root's deferred calls have run
#
# A link is read twice. In the text of the link lists and link options, a
# target's own and those it hands to what links it, at any depth of a
# generator expression and in every configuration's branch ($<LINK_ONLY:x>,
# $<$<CONFIG:Debug>:x>, "LINKER:" options): every name of a target, an
# alias as the target it names, a library file of a Qt module
# (-lQt6Widgets, -l:libQt6Widgets.so.6, libQt6Widgets.so,
# QtWidgets.framework) as that module's target, a project library by its
# file (libzevo_x.a). And as CMake itself resolves it when it generates the
# build, in <file>.resolved (one file a configuration, <file>.resolved-<config>,
# with a generator of several), a line a target: whether a library's code
# compiles with Qt Widgets (their QT_WIDGETS_LIB), what its link lists
# evaluate to for it (a name computed by an expression, the shell as
# $<LINK_ONLY:zevo_ui_$<LOWER_CASE:SHELL>>), its link options together with
# those of everything it links (a library of the root handing on
# "LINKER:-lQt6Widgets"), and for a library the folders the compiler
# searches for its includes, in order, which is where the check looks for
# the headers outside the tree that its files include. No spelling hides a
# link from the second reading; the first sees the branches of the
# configurations this build is not.
#
# A source listed through a generator expression ($<...:file>), the
# target's own or one it hands to what links it (INTERFACE_SOURCES), has no
# value until CMake generates the build: each such target's expressions go
# to a file of their own, <file>.generated/<target>.txt, that CMake writes
# at generate time with them evaluated for the target, one list a line, and
# the target's line in <file> names it; the check reads it with the rest.
# The objects of another target listed so ($<TARGET_OBJECTS:other>, the
# name itself an expression or an alias) are that target's code built into
# this one: they count as a link to it, as do the objects the evaluated
# list names.

# What CMake makes of all this when it generates the build, after every
# evaluation, comes from CMake's file API: its code model gives every
# target's final sources (file sets included), compile groups (include
# folders, definitions, the precompiled header and other files forced in
# first), the targets it is built after, and for programs and shared
# libraries the fragments of their link command. The query is written
# here (and by the tree's scripts before a first configure); CMake reads it
# when a configure starts, so the first configure of a fresh build folder
# answers none, and the check's setup test (cmake/layering_model.cmake)
# configures once more there. Each configure
# is a run of its own: its stamp (ZEVO_LAYERS_RUN, in the cache the file
# API answers too) heads layers.txt and layers.txt.resolved, so that the
# check never judges from a graph an earlier configure wrote.
#
# A program receives what the libraries it links hand on as CMake
# evaluates their lists for the program itself ($<TARGET_PROPERTY:TYPE>
# is EXECUTABLE there): for each program and shared library,
# <file>.handed/<target>.txt holds, a line a library whose lists hold an
# expression, what that library hands it.
#
# An imported target only its folder sees is read there when the folder
# has been read (zevo_layers_folder(), which the helpers of cmake/Zevo.cmake
# call): its links and its files (IMPORTED_LOCATION and the like), as the
# root reads its own imported targets.

include(${CMAKE_CURRENT_LIST_DIR}/layering_model.cmake)
zevo_layering_query(${CMAKE_BINARY_DIR})
string(RANDOM LENGTH 12 ALPHABET 0123456789abcdef _zevo_run)
string(TIMESTAMP _zevo_time "%Y%m%dT%H%M%S%f" UTC)
set(ZEVO_LAYERS_RUN "${_zevo_time}-${_zevo_run}" CACHE INTERNAL "The configure run whose link graph layers.txt holds")
unset(_zevo_run)
unset(_zevo_time)

# The files the check holds to a layer: C and C++ sources and headers in
# every spelling CMake compiles or a unit includes.
set(ZEVO_LAYER_SOURCE_SUFFIXES
  "\\.(h|hh|hpp|hxx|h\\+\\+|H|inl|ipp|tpp|tcc|inc|def|cpp|cc|cp|cxx|c\\+\\+|C|CPP|c|mm|m|ixx|cppm)$")

# The properties through which a target links something: its link lists
# and link options, its own and those it hands on.
set(ZEVO_LAYER_LINK_PROPERTIES LINK_LIBRARIES INTERFACE_LINK_LIBRARIES INTERFACE_LINK_LIBRARIES_DIRECT
    LINK_OPTIONS INTERFACE_LINK_OPTIONS LINK_FLAGS STATIC_LIBRARY_OPTIONS STATIC_LIBRARY_FLAGS)
# An imported target's, in every configuration it was imported for.
set(ZEVO_LAYER_IMPORTED_LINK_PROPERTIES INTERFACE_LINK_LIBRARIES INTERFACE_LINK_LIBRARIES_DIRECT
    INTERFACE_LINK_OPTIONS IMPORTED_LINK_INTERFACE_LIBRARIES IMPORTED_LINK_DEPENDENT_LIBRARIES)
# The files an imported target stands for, and its link options, which the
# check reads for what they are (a library file of the tree by its real
# path, Qt's by its name, a linker script or response file by what it names).
set(ZEVO_LAYER_IMPORTED_FILE_PROPERTIES IMPORTED_LOCATION IMPORTED_IMPLIB IMPORTED_OBJECTS IMPORTED_LIBNAME
    INTERFACE_LINK_OPTIONS)

# The text of a target's link properties, each configuration's too.
function(_zevo_link_text target properties out)
  get_target_property(configurations ${target} IMPORTED_CONFIGURATIONS)
  if(NOT configurations)
    set(configurations "")
  endif()
  list(APPEND configurations ${CMAKE_CONFIGURATION_TYPES} ${CMAKE_BUILD_TYPE} Debug Release RelWithDebInfo MinSizeRel)
  list(REMOVE_DUPLICATES configurations)
  set(text "")
  foreach(property IN LISTS properties)
    set(names ${property})
    foreach(configuration IN LISTS configurations)
      string(TOUPPER "${configuration}" configuration)
      list(APPEND names ${property}_${configuration})
    endforeach()
    foreach(name IN LISTS names)
      get_target_property(value ${target} ${name})
      if(value)
        string(APPEND text ";${value}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The targets a link text names, an alias as the target it names: every
# name in it that is a target, whatever expression holds it, a project
# library by its file, a Qt module by its library file. An imported target
# is seen only in the folder that found it and below: one this folder
# cannot see stays as it is spelt (a name with "::" is a target's, CMake
# holds), and the check knows a Qt module so by its name.
function(_zevo_linked_names text out)
  string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" tokens "${text}")
  string(REGEX MATCHALL "zevo_[A-Za-z0-9_]+" own "${text}")
  # -lQt6Widgets, -l:libQt6Widgets.so.6, libQt6Widgets.so, Qt6Widgets,
  # QtWidgets.framework, after a "LINKER:" or a configuration's ":" too
  string(REGEX MATCHALL "(^|[^A-Za-z0-9_])(-l:?)?(lib)?Qt[56]?[A-Z][A-Za-z0-9]*" files "${text}")
  set(modules "")
  foreach(file IN LISTS files)
    string(REGEX REPLACE "^.*Qt[56]?([A-Z][A-Za-z0-9]*)$" "Qt6::\\1" module "${file}")
    list(APPEND modules ${module})
  endforeach()
  set(names "")
  foreach(token IN LISTS tokens own modules)
    if(TARGET "${token}")
      get_target_property(aliased "${token}" ALIASED_TARGET)
      if(aliased)
        # (The check reads what CMake evaluates by the names it gives.)
        set_property(GLOBAL APPEND PROPERTY ZEVO_LAYER_ALIASES "${token}|ALIAS|||${aliased}||")
        set(token "${aliased}")
      endif()
      list(APPEND names "${token}")
    elseif(token MATCHES "::")
      list(APPEND names "${token}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The targets whose objects a source expression builds in: the names inside
# each $<TARGET_OBJECTS:...>, to the ">" that closes it.
function(_zevo_object_names expression out)
  set(names "")
  set(rest "${expression}")
  string(FIND "${rest}" "$<TARGET_OBJECTS:" at)
  while(at GREATER -1)
    math(EXPR at "${at} + 17")
    string(SUBSTRING "${rest}" ${at} -1 rest)
    string(LENGTH "${rest}" length)
    set(depth 1)
    set(end 0)
    while(depth GREATER 0 AND end LESS length)
      string(SUBSTRING "${rest}" ${end} 2 two)
      if(two STREQUAL "$<")
        math(EXPR depth "${depth} + 1")
        math(EXPR end "${end} + 2")
        continue()
      endif()
      if(two MATCHES "^>")
        math(EXPR depth "${depth} - 1")
      endif()
      math(EXPR end "${end} + 1")
    endwhile()
    string(SUBSTRING "${rest}" 0 ${end} inside)
    _zevo_linked_names("${inside}" found)
    list(APPEND names ${found})
    string(FIND "${rest}" "$<TARGET_OBJECTS:" at)
  endwhile()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The line of an imported target a project target reaches, and of those it
# reaches in turn, once each: its links and its files. The root's are
# collected under ZEVO_LAYER_IMPORTED, a folder's own under
# ZEVO_LAYER_FOLDER_IMPORTED (with the folder on its line).
function(_zevo_collect_imported target)
  set(collected ZEVO_LAYER_IMPORTED)
  if(ARGC GREATER 1)
    set(collected ${ARGV1})
  endif()
  get_property(done GLOBAL PROPERTY ${collected})
  if(target IN_LIST done OR NOT TARGET ${target})
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY ${collected} ${target})
  _zevo_link_text(${target} "${ZEVO_LAYER_IMPORTED_LINK_PROPERTIES}" text)
  _zevo_linked_names("${text}" links)
  list(REMOVE_ITEM links ${target})
  list(JOIN links "," linkText)
  _zevo_link_text(${target} "${ZEVO_LAYER_IMPORTED_FILE_PROPERTIES}" files)
  list(REMOVE_ITEM files "")
  list(JOIN files "," fileText)
  if(collected STREQUAL "ZEVO_LAYER_FOLDER_IMPORTED")
    # A folder's own: the names its folder cannot see yet (a library of a
    # later folder) are looked for again when the graph is written.
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    get_property(count GLOBAL PROPERTY ZEVO_LAYER_FOLDER_COUNT)
    if(NOT count)
      set(count 0)
    endif()
    set_property(GLOBAL PROPERTY ZEVO_LAYER_FOLDER_${count} "${target}|IMPORTED|${folder}|${fileText}|")
    set_property(GLOBAL PROPERTY ZEVO_LAYER_FOLDER_${count}_LINKS "${links}")
    set_property(GLOBAL PROPERTY ZEVO_LAYER_FOLDER_${count}_TEXT "${text}")
    math(EXPR count "${count} + 1")
    set_property(GLOBAL PROPERTY ZEVO_LAYER_FOLDER_COUNT ${count})
  else()
    set_property(GLOBAL APPEND_STRING PROPERTY ${collected}_TEXT "${target}|IMPORTED||${fileText}|${linkText}||\n")
  endif()
  _zevo_follow_imported("${links}" ${collected})
endfunction()

function(_zevo_follow_imported links)
  foreach(link IN LISTS links)
    if(TARGET ${link})
      get_target_property(imported ${link} IMPORTED)
      if(imported)
        _zevo_collect_imported(${link} ${ARGN})
      endif()
    endif()
  endforeach()
endfunction()

# zevo_layers_folder()   in a folder's CMakeLists (the helpers of
#                        cmake/Zevo.cmake call it): once the folder has been
#                        read, its imported targets that the root cannot see
#                        are read here, with their links and files
function(zevo_layers_folder)
  get_property(scheduled DIRECTORY PROPERTY ZEVO_LAYERS_FOLDER)
  if(NOT scheduled)
    set_property(DIRECTORY PROPERTY ZEVO_LAYERS_FOLDER ON)
    cmake_language(DEFER CALL _zevo_layers_folder_imported)
  endif()
endfunction()

function(_zevo_layers_folder_imported)
  get_property(imported DIRECTORY PROPERTY IMPORTED_TARGETS)
  foreach(target IN LISTS imported)
    get_target_property(global ${target} IMPORTED_GLOBAL)
    if(NOT global)
      _zevo_collect_imported(${target} ZEVO_LAYER_FOLDER_IMPORTED)
    endif()
  endforeach()
endfunction()

# A target's link list as an expression the target can evaluate outside a
# link step: the expressions CMake accepts only while it links give their
# items ($<LINK_ONLY:items>, $<LINK_LIBRARY:feature,items>,
# $<LINK_GROUP:feature,items>), and every link language's branch is taken.
function(_zevo_evaluable text out)
  string(REPLACE "$<LINK_ONLY:" "$<1:" text "${text}")
  string(REPLACE "$<LINK_LIBRARY:" "$<1:" text "${text}")
  string(REPLACE "$<LINK_GROUP:" "$<1:" text "${text}")
  string(REPLACE "$<LINK_LANGUAGE>" "CXX" text "${text}")
  string(REPLACE "$<LINK_LANGUAGE:" "$<1:1$<0:" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(zevo_collect_directory dir file out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(text "")
  # Every imported target of the folder: with its links when the root sees
  # it, by its name and folder when only the folder does.
  get_property(imported DIRECTORY ${dir} PROPERTY IMPORTED_TARGETS)
  get_property(folderRead GLOBAL PROPERTY ZEVO_LAYER_FOLDER_IMPORTED)
  foreach(target IN LISTS imported)
    if(TARGET ${target})
      _zevo_collect_imported(${target})
    elseif(NOT target IN_LIST folderRead)
      get_property(done GLOBAL PROPERTY ZEVO_LAYER_IMPORTED)
      if(NOT target IN_LIST done)
        set_property(GLOBAL APPEND PROPERTY ZEVO_LAYER_IMPORTED ${target})
        file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
        set_property(GLOBAL APPEND_STRING PROPERTY ZEVO_LAYER_IMPORTED_TEXT "${target}|IMPORTED|${folder}|||unread|\n")
      endif()
    endif()
  endforeach()
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${source_dir})
    set(sources "")
    set(expressions "")
    set(objectLinks "")
    # A header-only library (INTERFACE) owns the headers it lists too.
    foreach(property SOURCES INTERFACE_SOURCES)
      get_target_property(listed ${target} ${property})
      if(NOT listed)
        continue()
      endif()
      foreach(source IN LISTS listed)
        if(source MATCHES "\\$<")
          list(APPEND expressions "${source}")
          # Another target's objects built into this one: as good as a link.
          _zevo_object_names("${source}" objects)
          list(APPEND objectLinks ${objects})
          continue()
        endif()
        if(NOT IS_ABSOLUTE "${source}")
          set(source "${source_dir}/${source}")
        endif()
        # The C++ files of the tree; generated ones (unity batches, moc
        # output, resources) are in the build folder and belong to no layer.
        cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${source}" NORMALIZE generated)
        if(EXISTS "${source}" AND NOT generated AND source MATCHES "${ZEVO_LAYER_SOURCE_SUFFIXES}")
          file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
          list(APPEND sources "${relative}")
        endif()
      endforeach()
    endforeach()
    set(evaluated "")
    if(expressions)
      set(evaluated ${file}.generated/${target}.txt)
      list(JOIN expressions "\n" content)
      file(GENERATE OUTPUT ${evaluated} CONTENT "${content}\n" TARGET ${target})
    endif()
    _zevo_link_text(${target} "${ZEVO_LAYER_LINK_PROPERTIES}" linked)
    _zevo_linked_names("${linked}" links)
    list(APPEND links ${objectLinks})
    list(REMOVE_DUPLICATES links)
    list(REMOVE_ITEM links ${target})
    _zevo_follow_imported("${links}")
    # What CMake itself resolves of the target when it generates the build,
    # whatever spelt it: for a library whether its code compiles with Qt
    # Widgets (each Qt module defines QT_<MODULE>_LIB for what links it),
    # the names its link lists evaluate to (a computed name, $<LINK_ONLY:...>,
    # a configuration's branch as this build takes it), its link options
    # with those of everything it links, and for a library the folders the
    # compiler searches for its includes, in order. (A test file's object
    # library is part of its folder's test program, no library the check
    # judges.)
    set(own "")
    if(type STREQUAL "INTERFACE_LIBRARY")
      set(own INTERFACE_)
    endif()
    set(library OFF)
    if(type MATCHES "LIBRARY$" AND NOT (type STREQUAL "OBJECT_LIBRARY" AND folder MATCHES "(^|/)tests(/|$)"))
      set(library ON)
    endif()
    set(line "${target}|")
    if(library)
      string(APPEND line "$<IN_LIST:QT_WIDGETS_LIB,$<TARGET_PROPERTY:${target},${own}COMPILE_DEFINITIONS>>")
    endif()
    string(APPEND line "|")
    _zevo_link_text(${target} "LINK_LIBRARIES;INTERFACE_LINK_LIBRARIES;INTERFACE_LINK_LIBRARIES_DIRECT" listed)
    if(listed)
      # (Handed over in a property of its own, as the target evaluates it.)
      _zevo_evaluable("${listed}" listed)
      set_property(TARGET ${target} PROPERTY ZEVO_LAYER_LINKED "${listed}")
      string(APPEND line "$<TARGET_GENEX_EVAL:${target},$<TARGET_PROPERTY:${target},ZEVO_LAYER_LINKED>>")
    endif()
    string(APPEND line "|$<TARGET_PROPERTY:${target},LINK_OPTIONS>;$<TARGET_PROPERTY:${target},INTERFACE_LINK_OPTIONS>")
    foreach(property LINK_FLAGS LINK_FLAGS_$<UPPER_CASE:$<CONFIG>> STATIC_LIBRARY_OPTIONS STATIC_LIBRARY_FLAGS
                     STATIC_LIBRARY_FLAGS_$<UPPER_CASE:$<CONFIG>>)
      string(APPEND line ";$<TARGET_GENEX_EVAL:${target},$<TARGET_PROPERTY:${target},${property}>>")
    endforeach()
    # The folders it searches for libraries named by name, as options.
    foreach(property ${own}LINK_DIRECTORIES INTERFACE_LINK_DIRECTORIES)
      if(NOT (property STREQUAL "INTERFACE_LINK_DIRECTORIES" AND own))
        set(value "$<TARGET_PROPERTY:${target},${property}>")
        string(APPEND line ";$<$<BOOL:${value}>:-L$<JOIN:${value},;-L>>")
      endif()
    endforeach()
    string(APPEND line "|")
    if(library)
      set(searched "$<TARGET_PROPERTY:${target},${own}INCLUDE_DIRECTORIES>;${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES}")
      string(APPEND line "$<REMOVE_DUPLICATES:${searched}>")
    endif()
    set_property(GLOBAL APPEND_STRING PROPERTY ZEVO_LAYER_RESOLVED_TEXT "${line}\n")
    # What it hands to what links it, when an expression decides that: what
    # each program and shared library gets of it is evaluated for that one.
    _zevo_link_text(${target} "INTERFACE_LINK_LIBRARIES;INTERFACE_LINK_LIBRARIES_DIRECT;INTERFACE_LINK_OPTIONS" handed)
    string(REGEX REPLACE "\\$<LINK_ONLY:[A-Za-z0-9_.+:-]+>" "" plain "${handed}")
    if(plain MATCHES "\\$<")
      _zevo_evaluable("${handed}" handed)
      set_property(TARGET ${target} PROPERTY ZEVO_LAYER_HANDED "${handed}")
      set_property(GLOBAL APPEND PROPERTY ZEVO_LAYER_HANDING ${target})
    endif()
    set(handedFile "")
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      set(handedFile ${file}.handed/${target}.txt)
      if(ZEVO_LAYER_HANDED_SUFFIXES)
        # (one file a configuration with a generator of several)
        set(handedFile "")
        foreach(suffix IN LISTS ZEVO_LAYER_HANDED_SUFFIXES)
          list(APPEND handedFile ${file}.handed/${target}${suffix}.txt)
        endforeach()
        list(JOIN handedFile "," handedFile)
      endif()
      set_property(GLOBAL APPEND PROPERTY ZEVO_LAYER_RECEIVING ${target})
    endif()
    # The targets it is built after without linking them (add_dependencies).
    get_target_property(after ${target} MANUALLY_ADDED_DEPENDENCIES)
    if(NOT after)
      set(after "")
    endif()
    list(JOIN after "," afterText)
    list(JOIN sources "," sourceText)
    list(JOIN links "," linkText)
    list(JOIN ZEVO_LAYER_RESOLVED_FILES "," resolvedText)
    string(APPEND text
      "${target}|${type}|${folder}|${sourceText}|${linkText}|${evaluated}|${resolvedText}|${handedFile}|${afterText}\n")
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirectories)
    zevo_collect_directory(${sub} ${file} subText)
    string(APPEND text "${subText}")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The graph is read once every target is complete: after the root's own
# deferred calls (cmake_language(DEFER ...), which run when the root's
# CMakeLists has been read, after this call), those they defer in turn
# included. A sub-folder's deferred calls have run by then, at its end.
# (A deferred call reads its arguments when it runs, hence the EVAL.)
function(zevo_write_layers file)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _zevo_write_layers_last [[${file}]])")
endfunction()

function(_zevo_write_layers_last file)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} GET_CALL_IDS pending)
  if(pending)
    zevo_write_layers(${file})
    return()
  endif()
  set_property(GLOBAL PROPERTY ZEVO_LAYER_IMPORTED "")
  set_property(GLOBAL PROPERTY ZEVO_LAYER_IMPORTED_TEXT "")
  set_property(GLOBAL PROPERTY ZEVO_LAYER_RESOLVED_TEXT "")
  set_property(GLOBAL PROPERTY ZEVO_LAYER_ALIASES "")
  set_property(GLOBAL PROPERTY ZEVO_LAYER_HANDING "")
  set_property(GLOBAL PROPERTY ZEVO_LAYER_RECEIVING "")
  # One file of what CMake resolves per configuration it generates.
  get_property(multi GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  if(multi)
    set(ZEVO_LAYER_RESOLVED_FILES "")
    foreach(configuration IN LISTS CMAKE_CONFIGURATION_TYPES)
      list(APPEND ZEVO_LAYER_RESOLVED_FILES ${file}.resolved-${configuration})
    endforeach()
    set(output ${file}.resolved-$<CONFIG>)
    set(ZEVO_LAYER_HANDED_SUFFIXES "")
    foreach(configuration IN LISTS CMAKE_CONFIGURATION_TYPES)
      list(APPEND ZEVO_LAYER_HANDED_SUFFIXES -${configuration})
    endforeach()
    set(handedSuffix -$<CONFIG>)
  else()
    set(ZEVO_LAYER_RESOLVED_FILES ${file}.resolved)
    set(output ${file}.resolved)
    set(ZEVO_LAYER_HANDED_SUFFIXES "")
    set(handedSuffix "")
  endif()
  zevo_collect_directory(${PROJECT_SOURCE_DIR} ${file} text)
  get_property(imported GLOBAL PROPERTY ZEVO_LAYER_IMPORTED_TEXT)
  get_property(count GLOBAL PROPERTY ZEVO_LAYER_FOLDER_COUNT)
  if(count)
    math(EXPR last "${count} - 1")
    foreach(n RANGE ${last})
      get_property(line GLOBAL PROPERTY ZEVO_LAYER_FOLDER_${n})
      get_property(links GLOBAL PROPERTY ZEVO_LAYER_FOLDER_${n}_LINKS)
      get_property(linkText GLOBAL PROPERTY ZEVO_LAYER_FOLDER_${n}_TEXT)
      _zevo_linked_names("${linkText}" later)
      list(APPEND links ${later})
      list(REMOVE_DUPLICATES links)
      list(JOIN links "," links)
      string(APPEND imported "${line}${links}||\n")
    endforeach()
  endif()
  get_property(resolved GLOBAL PROPERTY ZEVO_LAYER_RESOLVED_TEXT)
  file(GENERATE OUTPUT ${output} CONTENT "#run ${ZEVO_LAYERS_RUN}\n${resolved}")
  # What the libraries whose lists hold an expression hand each program and
  # shared library, evaluated for it.
  get_property(handing GLOBAL PROPERTY ZEVO_LAYER_HANDING)
  get_property(receiving GLOBAL PROPERTY ZEVO_LAYER_RECEIVING)
  set(handed "")
  foreach(target IN LISTS handing)
    string(APPEND handed "${target}|$<GENEX_EVAL:$<TARGET_PROPERTY:${target},ZEVO_LAYER_HANDED>>\n")
  endforeach()
  foreach(target IN LISTS receiving)
    file(GENERATE OUTPUT ${file}.handed/${target}${handedSuffix}.txt CONTENT "${handed}" TARGET ${target})
  endforeach()
  get_property(aliases GLOBAL PROPERTY ZEVO_LAYER_ALIASES)
  list(REMOVE_DUPLICATES aliases)
  list(JOIN aliases "\n" aliases)
  if(aliases)
    string(APPEND imported "${aliases}\n")
  endif()
  file(WRITE ${file}.new "#run ${ZEVO_LAYERS_RUN}\n${text}${imported}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()
