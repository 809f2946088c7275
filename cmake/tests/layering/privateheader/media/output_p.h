#pragma once
#include "media/output.h"
