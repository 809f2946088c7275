#include "media/source.h"
#include "news/card.h"
#include <news/card.h>
#include"title.inl"
