#include "media/output_p.h"
