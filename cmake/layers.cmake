# Writes the project's link graph for the layering check: every target of
# every folder with its folder, kind, source files and the project targets
# and Qt modules it links. The check (cmake/layering.py) reads it at test
# time, so the rule it enforces is exactly what the CMakeLists declare.
#
#   zevo_write_layers(<file>)    at the end of the root CMakeLists
#
# A source listed through a generator expression ($<...:file>), the
# target's own or one it hands to what links it (INTERFACE_SOURCES), has no
# value until CMake generates the build: each such target's expressions go
# to a file of their own, <file>.generated/<target>.txt, that CMake writes
# at generate time with them evaluated for the target, one list a line, and
# the target's line in <file> names it; the check reads it with the rest.
# The objects of another target listed so ($<TARGET_OBJECTS:other>) are
# that target's code built into this one: they count as a link to it.

# The files the check holds to a layer: C and C++ sources and headers in
# every spelling CMake compiles or a unit includes.
set(ZEVO_LAYER_SOURCE_SUFFIXES
  "\\.(h|hh|hpp|hxx|h\\+\\+|H|inl|ipp|tpp|tcc|inc|def|cpp|cc|cp|cxx|c\\+\\+|C|CPP|c|mm|m|ixx|cppm)$")

function(zevo_collect_directory dir file out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(text "")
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
          string(REGEX MATCHALL "\\$<TARGET_OBJECTS:[^>]+>" objects "${source}")
          foreach(object IN LISTS objects)
            string(REGEX REPLACE "^\\$<TARGET_OBJECTS:(.+)>$" "\\1" object "${object}")
            list(APPEND objectLinks "${object}")
          endforeach()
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
    set(links "")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      if(type STREQUAL "INTERFACE_LIBRARY" AND property STREQUAL "LINK_LIBRARIES")
        continue()
      endif()
      get_target_property(linked ${target} ${property})
      if(NOT linked)
        continue()
      endif()
      # Names inside generator expressions ($<LINK_ONLY:x>, $<LINK_LIBRARY:WHOLE_ARCHIVE,x>) count too.
      string(REGEX MATCHALL "(zevo_[A-Za-z0-9_]+|Qt6::[A-Za-z]+)" names "${linked}")
      list(APPEND links ${names})
    endforeach()
    list(APPEND links ${objectLinks})
    list(REMOVE_DUPLICATES links)
    list(JOIN sources "," sourceText)
    list(JOIN links "," linkText)
    string(APPEND text "${target}|${type}|${folder}|${sourceText}|${linkText}|${evaluated}\n")
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirectories)
    zevo_collect_directory(${sub} ${file} subText)
    string(APPEND text "${subText}")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(zevo_write_layers file)
  zevo_collect_directory(${PROJECT_SOURCE_DIR} ${file} text)
  file(WRITE ${file}.new "${text}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()
