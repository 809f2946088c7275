/*
 * Adds up engine(), window() and panel(), drawing on engine and ui.
 */
#include "engine/engine.h"
#include "ui/panel.h"
#include "ui/window.h"

int shown() { return engine() + window() + panel(); }
