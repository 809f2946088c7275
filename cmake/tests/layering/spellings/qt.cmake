# Stand-ins of the Qt modules, linked as Qt's own link: Widgets defines
# QT_WIDGETS_LIB for what links it.
add_library(Qt6::Core INTERFACE IMPORTED GLOBAL)
add_library(Qt6::Gui INTERFACE IMPORTED GLOBAL)
set_target_properties(Qt6::Gui PROPERTIES INTERFACE_LINK_LIBRARIES Qt6::Core)
add_library(Qt6::Widgets INTERFACE IMPORTED GLOBAL)
set_target_properties(Qt6::Widgets PROPERTIES INTERFACE_LINK_LIBRARIES "Qt6::Core;Qt6::Gui"
                      INTERFACE_COMPILE_DEFINITIONS QT_WIDGETS_LIB)
add_library(Qt6::WidgetsPrivate INTERFACE IMPORTED GLOBAL)
set_target_properties(Qt6::WidgetsPrivate PROPERTIES INTERFACE_LINK_LIBRARIES Qt6::Widgets)
add_library(Qt6::OpenGL INTERFACE IMPORTED GLOBAL)
add_library(Qt6::OpenGLWidgets INTERFACE IMPORTED GLOBAL)
set_target_properties(Qt6::OpenGLWidgets PROPERTIES INTERFACE_LINK_LIBRARIES "Qt6::OpenGL;Qt6::Widgets")
