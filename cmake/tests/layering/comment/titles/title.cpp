#include "media/source.h"
#include /* the card's look */ "news/card.h"
