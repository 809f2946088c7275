#pragma once
// The window tests' dialog driver lives with the kit's test helpers.
#include "ui/theme/tests/dialogdriver.h"
