#include "news/card.h"
