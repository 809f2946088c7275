#include "media/source.h"
# /* a directive */ include <news/card.h>
