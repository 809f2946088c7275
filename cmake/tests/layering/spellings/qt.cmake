# Stand-ins of the Qt modules, linked as Qt's own link, their headers in
# the build folder (../qtheaders.cmake): Widgets defines QT_WIDGETS_LIB for
# what links it.
include(${CMAKE_CURRENT_LIST_DIR}/../qtheaders.cmake)
add_library(Qt6::Core INTERFACE IMPORTED GLOBAL)
set_target_properties(Qt6::Core PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ZEVO_QT_HEADERS};${ZEVO_QT_HEADERS}/QtCore")
add_library(Qt6::Gui INTERFACE IMPORTED GLOBAL)
set_target_properties(Qt6::Gui PROPERTIES INTERFACE_LINK_LIBRARIES Qt6::Core
                      INTERFACE_INCLUDE_DIRECTORIES ${ZEVO_QT_HEADERS}/QtGui)
add_library(Qt6::Widgets INTERFACE IMPORTED GLOBAL)
set_target_properties(Qt6::Widgets PROPERTIES INTERFACE_LINK_LIBRARIES "Qt6::Core;Qt6::Gui"
                      INTERFACE_COMPILE_DEFINITIONS QT_WIDGETS_LIB INTERFACE_INCLUDE_DIRECTORIES ${ZEVO_QT_HEADERS}/QtWidgets)
add_library(Qt6::WidgetsPrivate INTERFACE IMPORTED GLOBAL)
set_target_properties(Qt6::WidgetsPrivate PROPERTIES INTERFACE_LINK_LIBRARIES Qt6::Widgets)
add_library(Qt6::OpenGL INTERFACE IMPORTED GLOBAL)
add_library(Qt6::OpenGLWidgets INTERFACE IMPORTED GLOBAL)
set_target_properties(Qt6::OpenGLWidgets PROPERTIES INTERFACE_LINK_LIBRARIES "Qt6::OpenGL;Qt6::Widgets")
