#pragma once
#include "news/core/newsarea.h"
