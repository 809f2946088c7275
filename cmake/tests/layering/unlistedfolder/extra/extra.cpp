#include "extra/extra.h"
