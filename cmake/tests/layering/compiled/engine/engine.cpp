/*
 * Defines engine() from three calls, reaching into ui and Qt Widgets.
 */
#include "engine/engine.h"
#include "panel.h"

#include <QtWidgets/QWidget>

int engine() { return window() + panel() + qwidget(); }
