#include "news/bars/newsbar.h"
#include "news/quotes/quotemodel.h"
