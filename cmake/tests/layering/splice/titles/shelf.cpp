#include "media/source.h"
#inc\
lude <news/card.h>
