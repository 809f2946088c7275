#include "news/card.h"
#include "titles/title.h"
