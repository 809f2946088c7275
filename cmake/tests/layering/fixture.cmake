# Configures (and with BUILD=ON builds) one of the CMake fixture trees of
# the layering check into its own build folder, with the project's real
# cmake/layers.cmake writing its link graph and the check's query to
# CMake's file API written first, as the tree's scripts write it:
#   cmake -DTREE=<tree> -DBINARY=<build folder> -DLAYERS=<layers.cmake>
#         -DGENERATOR=<generator> -DCXX=<compiler> [-DBUILD=ON]
#         [-DOPTIONS=<-D options, ;-list>] [-DAGAIN=<-D options>] -P fixture.cmake
# AGAIN configures the folder a second time with other options (a folder
# reused after a change).
get_filename_component(layers_dir ${LAYERS} DIRECTORY)
include(${layers_dir}/layering_model.cmake)
file(REMOVE_RECURSE ${BINARY})
zevo_layering_query(${BINARY})
foreach(options IN ITEMS "${OPTIONS}" "${AGAIN}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${TREE} -B ${BINARY} -G ${GENERATOR}
                          -DCMAKE_CXX_COMPILER=${CXX} -DZEVO_LAYERS_CMAKE=${LAYERS} ${options}
                  RESULT_VARIABLE configured)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "The fixture ${TREE} does not configure")
  endif()
  if(NOT AGAIN)
    break()
  endif()
endforeach()
if(BUILD)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} RESULT_VARIABLE built)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "The fixture ${TREE} does not build")
  endif()
endif()
