# The layering check: a folder may include headers of its own and of the
# folders listed before it in ZEVO_FOLDERS (the root CMakeLists), never of a
# folder listed after it. Run as a test:
#   cmake -DROOT=<source root> -DFOLDERS=<folders joined by |> -P layering.cmake
# A file belongs to the longest listed folder its path starts with; so does an
# included path. Includes of paths under no listed folder are not checked.
string(REPLACE "|" ";" folders "${FOLDERS}")

# The listed folder a path lies in, or "" for none.
function(owner path out)
  set(best "")
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}/" len)
    string(SUBSTRING "${path}" 0 ${len} head)
    string(LENGTH "${best}" bestLen)
    if(head STREQUAL "${folder}/" AND len GREATER bestLen)
      set(best "${folder}")
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(faults "")
file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.cpp")
foreach(file IN LISTS files)
  if(file MATCHES "^(build|\\.)")
    continue()
  endif()
  owner("${file}" from)
  if(from STREQUAL "")
    continue()
  endif()
  list(FIND folders "${from}" fromIndex)
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" included "${line}")
    owner("${included}" to)
    if(to STREQUAL "")
      continue()
    endif()
    list(FIND folders "${to}" toIndex)
    if(toIndex GREATER fromIndex)
      string(APPEND faults "  ${file} (${from}) includes ${included} (${to})\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "A lower folder includes an upper one:\n${faults}")
endif()
list(LENGTH files count)
message(STATUS "Layering holds over ${count} files.")
