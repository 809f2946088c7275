#include "graphics/graphicpickers.h"
#include "ui/kit/serviceregistry.h"
