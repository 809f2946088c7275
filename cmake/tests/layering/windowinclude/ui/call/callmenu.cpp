#include "ui/kit/panelcontext.h"
#include "ui/kit/shared/joincode.h"
#include "ui/remote/remotemenu.h"
