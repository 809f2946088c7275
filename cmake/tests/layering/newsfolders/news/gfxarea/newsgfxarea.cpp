#include "news/bars/newsbar.h"
#include "news/core/newsarea.h"
#include "news/quotes/quotemodel.h"
