#pragma once
// The JSON form of quote cards (engine/model/news/quotecard.h): a Quote input's
// settings with its article list, one article as a list entry, the readers
// that read over a base value (so one reader serves stored documents and the
// partial changes of the quote functions), new articles from a template's
// starter, and the ".zevoquotes" list files that carry prepared articles
// from one production to another.
//
// Readers fail with one English sentence that names the key and leave their
// output untouched. "imageFile" (the card's picture, and the backdrop's) is
// read only with files Read: the Values of functions; stored documents,
// presets and list files read with Keep and take embedded pictures only.
//
// Threads: pure functions, any thread.

#include "engine/model/news/quotecard.h"
#include "news/core/library/pictures.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace tolv::news {

// The most articles of a card and of a list file, and items of an article.
inline constexpr int kMaxQuoteArticles = 50;
inline constexpr int kMaxQuoteJsonItems = 24;
// The largest picture file "imageFile" reads: 64 MiB less one byte.
inline constexpr qint64 kMaxQuoteImageFileBytes = (64LL << 20) - 1;

// The text of a JSON number in a data card's row: a whole number (below
// 2^53 in size) exactly, any other its shortest general form with up to 6
// significant digits (42.5, 1.5e+20).
QString quoteNumberText(double value);
// A row field of a JSON value: a string as it is, a number as its
// quoteNumberText, anything else empty.
QString quoteRowText(const QJsonValue& value);

// A new article for template t with the look of current (its item steps
// back to automatic for another template), filled with the template's
// starter content.
QuoteContent newQuoteItem(QuoteTemplate t, const QuoteContent& current);

QJsonObject quoteToJson(const QuoteSettings& settings);
bool quoteFromJson(const QJsonObject& json, QuoteSettings* out, const QuoteSettings& base, QString* error,
                   NamedFiles files = NamedFiles::Keep);
// One article as a list entry: every entry names its backdrop, headline
// alignment, logo mark and item steps explicitly.
QJsonObject articleToJson(const QuoteContent& article);
bool articleFromJson(const QJsonObject& json, QuoteContent* out, const QuoteContent& base, QString* error,
                     NamedFiles files = NamedFiles::Keep);

// The bytes of a ".zevoquotes" file holding the articles in order.
QByteArray quoteListFile(const QList<QuoteContent>& articles);
// True with *out replaced by the file's 1 to 50 articles; false with the
// reason in *error (when given) and *out untouched.
bool parseQuoteListFile(const QByteArray& bytes, QList<QuoteContent>* out, QString* error);

} // namespace tolv::news
