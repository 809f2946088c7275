#pragma once
#include "ui/theme/theme.h"
