/*
 * Ignores its argument and returns a new empty object each time.
 */
#include "news/quotestarters.h"

namespace tolv::news {

QJsonObject quoteTemplateStarter(QuoteTemplate)
{
    return QJsonObject();
}

} // namespace tolv::news
