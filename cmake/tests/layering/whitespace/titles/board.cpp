#include "media/source.h"
#include	"news/card.h"
