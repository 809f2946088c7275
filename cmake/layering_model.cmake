# The layering check's query to CMake's file API (its code model and
# cache), and the answer to it in a build folder.
#
#   include(layering_model.cmake)     defines zevo_layering_query(<build>),
#                                     which writes the query there
#   cmake -DBUILD=<build> -DQUERY=ON -P layering_model.cmake
#                                     writes the query into a build folder
#                                     before its first configure
#   cmake -DBUILD=<build> -P layering_model.cmake
#                                     makes sure the answer is there
#
# CMake reads the query when a configure starts, so the first configure of
# a fresh build folder whose query was written during that configure
# (cmake/layers.cmake writes it at every configure) leaves no answer: the
# last form configures the folder once more then, as CMake would at the
# next build, and does nothing where the answer is there.

function(zevo_layering_query build)
  set(query ${build}/.cmake/api/v1/query/client-zevo-layering)
  foreach(kind codemodel-v2 cache-v2)
    if(NOT EXISTS ${query}/${kind})
      file(WRITE ${query}/${kind} "")
    endif()
  endforeach()
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  return()
endif()
if(QUERY)
  zevo_layering_query(${BUILD})
  return()
endif()
set(answered OFF)
file(GLOB indexes ${BUILD}/.cmake/api/v1/reply/index-*.json)
if(indexes)
  list(SORT indexes)
  list(GET indexes -1 index)
  file(READ ${index} text)
  string(JSON codemodel ERROR_VARIABLE missing GET "${text}" reply client-zevo-layering codemodel-v2 jsonFile)
  if(NOT missing)
    set(answered ON)
  endif()
endif()
if(NOT answered)
  message(STATUS "No code model in ${BUILD} yet: configuring it again")
  execute_process(COMMAND ${CMAKE_COMMAND} ${BUILD} RESULT_VARIABLE configured OUTPUT_QUIET)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "Configuring ${BUILD} again failed")
  endif()
endif()
