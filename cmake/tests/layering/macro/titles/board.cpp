/*
 * Includes twice through one macro, redefined in between to another header.
 */
#include "media/source.h"
#define BOARD_HEADER "news/card.h"
#include BOARD_HEADER
#undef BOARD_HEADER
#define BOARD_HEADER "media/source.h"
#include BOARD_HEADER
