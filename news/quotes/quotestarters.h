#pragma once
// The starter content of a new article of each quote template, as quote
// JSON that newQuoteItem (news/quotes/quotejson.h) reads over the new article:
// empty rows to fill in, preset row labels or chat sides, and the comment
// card's hidden account. Templates without rows start from an empty object.
//
// Threads: pure function, any thread.

#include "engine/model/news/quotecard.h"

#include <QJsonObject>

namespace tolv::news {

QJsonObject quoteTemplateStarter(QuoteTemplate t);

} // namespace tolv::news
