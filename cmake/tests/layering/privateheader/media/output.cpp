#include "media/output.h"
#include "media/output_p.h"
