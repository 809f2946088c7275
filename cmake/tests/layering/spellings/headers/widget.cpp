/*
 * Includes QWidget by its module path and returns what qwidget() gives.
 */
#include <QtWidgets/QWidget>

int widget() { return qwidget(); }
