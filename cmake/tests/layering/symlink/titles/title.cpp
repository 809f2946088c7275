#include "media/source.h"
#include "titles/card.h"
