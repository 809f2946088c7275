#pragma once
// Article import from a web page's metadata: the Open Graph and article
// meta tags of the page's head (at most its first 512 KiB) read into an
// OpenGraph record, and the empty fields of a quote card's current article
// filled from it. Nothing already filled in is overwritten.
//
// Threads: pure functions, any thread; the regular expressions are made
// once under the one-time guard of function-local statics and only read.

#include "engine/model/news/quotecard.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tolv::news {

// The most bytes of a page that are read.
inline constexpr qint64 kOpenGraphPageBytes = 524288;

struct OpenGraph {
    QString siteName; // "og:site_name"
    QString title; // "og:title"
    QString image; // "og:image" or "og:image:url": the picture's address
    QString publishedTime; // "article:published_time"
    QString author; // "article:author", unless it is a web address
    QString section; // "article:section"
    bool operator==(const OpenGraph&) const = default;
};

// Whether the page named any of site name, title, image or published time:
// only such a record is article information that import uses.
bool hasArticleInfo(const OpenGraph& og);
// charset: the one the response's content type names, or empty (then a meta
// tag's charset, else UTF-8). Never fails; a page without metadata gives
// empty texts.
OpenGraph parseOpenGraph(const QByteArray& page, const QString& charset);
// Fills the empty fields of the current article and answers what it filled:
// "outlet", "headline", "section", "reporter", "date", "time" in that order.
QStringList applyOpenGraph(const OpenGraph& og, QuoteSettings& settings);

} // namespace tolv::news
