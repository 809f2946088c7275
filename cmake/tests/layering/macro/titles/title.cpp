/*
 * Includes news/card.h through a macro, so the directive shows no path.
 */
#include "media/source.h"
#define CARD_HEADER "news/card.h"
#include CARD_HEADER
