# Stand-ins of Qt's headers for the fixtures, laid out as Qt lays out its
# own and written into the fixture's build folder, outside its tree, where
# Qt's own lie: a folder per module with its <folder>Depends header naming
# the modules it builds on (print support builds on the widgets), and in
# the widgets' folder a header Qt Gui has too (qaction.h), as Qt's does.
set(ZEVO_QT_HEADERS ${CMAKE_BINARY_DIR}/qt)
function(_zevo_qt_header path content)
  file(WRITE ${ZEVO_QT_HEADERS}/${path} "${content}\n")
endfunction()
_zevo_qt_header(QtCore/QtCoreDepends "")
_zevo_qt_header(QtGui/QtGuiDepends "#include <QtCore/QtCore>")
_zevo_qt_header(QtGui/qaction.h "inline int qaction() { return 1; }")
_zevo_qt_header(QtWidgets/QtWidgetsDepends "#include <QtCore/QtCore>\n#include <QtGui/QtGui>")
_zevo_qt_header(QtWidgets/QWidget "#include \"qwidget.h\"")
_zevo_qt_header(QtWidgets/qwidget.h "inline int qwidget() { return 1; }")
_zevo_qt_header(QtWidgets/qaction.h "#include <QtGui/qaction.h>")
_zevo_qt_header(QtPrintSupport/QtPrintSupportDepends
                "#include <QtCore/QtCore>\n#include <QtGui/QtGui>\n#include <QtWidgets/QtWidgets>")
_zevo_qt_header(QtPrintSupport/QPrinter "inline int qprinter() { return 1; }")
