#include "engine/engine.h"
#include "ui/window.h"
