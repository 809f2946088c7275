#pragma once
#include "engine/engine.h"
#include "ui/theme/theme.h"
