# Stand-ins of the Qt modules, as Qt's own link: Qt Widgets a shared library
# whose file lies in the build folder (its name is all that tells it), its
# headers beside Qt's other stand-in headers (../qtheaders.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/../qtheaders.cmake)
set(ZEVO_QT_LIBRARIES ${CMAKE_BINARY_DIR}/qt/lib)
file(WRITE ${ZEVO_QT_LIBRARIES}/libQt6Widgets.so.6.4.2 "")
add_library(Qt6::Core INTERFACE IMPORTED GLOBAL)
set_target_properties(Qt6::Core PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ZEVO_QT_HEADERS};${ZEVO_QT_HEADERS}/QtCore")
add_library(Qt6::Widgets SHARED IMPORTED GLOBAL)
set_target_properties(Qt6::Widgets PROPERTIES IMPORTED_LOCATION ${ZEVO_QT_LIBRARIES}/libQt6Widgets.so.6.4.2
                      IMPORTED_SONAME libQt6Widgets.so.6 INTERFACE_LINK_LIBRARIES Qt6::Core
                      INTERFACE_COMPILE_DEFINITIONS QT_WIDGETS_LIB INTERFACE_INCLUDE_DIRECTORIES ${ZEVO_QT_HEADERS}/QtWidgets)
