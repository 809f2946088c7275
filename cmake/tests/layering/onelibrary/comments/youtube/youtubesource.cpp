#include "comments/commentwindows.h"
