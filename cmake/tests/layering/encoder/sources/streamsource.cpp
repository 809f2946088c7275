#include "media/encode/encoder.h"
#include "media/source.h"
