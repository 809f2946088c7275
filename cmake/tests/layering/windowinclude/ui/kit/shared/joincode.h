#pragma once
#include "ui/kit/panelcontext.h"
