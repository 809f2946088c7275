#pragma once
// The starter content of a new article of each quote template, as quote
// JSON that newQuoteItem (news/quotejson.h) reads over the new article.
//
// A stand-in until the template samples and starters land: every template
// starts empty (an empty object).
//
// Threads: pure function, any thread.

#include "engine/model/quotecard.h"

#include <QJsonObject>

namespace tolv::news {

QJsonObject quoteTemplateStarter(QuoteTemplate t);

} // namespace tolv::news
