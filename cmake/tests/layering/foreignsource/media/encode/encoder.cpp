#include "media/encode/encoder.h"
