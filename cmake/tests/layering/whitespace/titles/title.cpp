#include "news/card.h"
#include "media/source.h"
