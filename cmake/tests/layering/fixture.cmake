# Configures (and with BUILD=ON builds) one of the CMake fixture trees of
# the layering check into its own build folder, with the project's real
# cmake/layers.cmake writing its link graph:
#   cmake -DTREE=<tree> -DBINARY=<build folder> -DLAYERS=<layers.cmake>
#         -DGENERATOR=<generator> -DCXX=<compiler> [-DBUILD=ON] -P fixture.cmake
file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${TREE} -B ${BINARY} -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${CXX} -DZEVO_LAYERS_CMAKE=${LAYERS}
                RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "The fixture ${TREE} does not configure")
endif()
if(BUILD)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} RESULT_VARIABLE built)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "The fixture ${TREE} does not build")
  endif()
endif()
