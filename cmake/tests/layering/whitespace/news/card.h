#pragma once
#include "media/source.h"
