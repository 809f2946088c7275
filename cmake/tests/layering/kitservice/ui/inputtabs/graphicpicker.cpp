#include "graphics/graphicpickers.h"
#include "ui/theme/theme.h"
