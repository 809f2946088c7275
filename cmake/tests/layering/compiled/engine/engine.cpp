#include "engine/engine.h"
#include "panel.h"

int engine() { return window() + panel(); }
