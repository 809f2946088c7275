#include "media/source.h"
#include SHELF_HEADER
