#include "graphics/catalogue.h"
#include "ui/kit/panelcontext.h"
