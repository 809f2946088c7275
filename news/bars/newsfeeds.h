#pragma once
// Feeds and live news for a news bar's ticker: the item titles of an RSS or
// Atom feed and the word filter over them; the live news service's sections,
// its request address (path "/api/news" under a base address the caller
// gives), the reading of its answer, and the texts an article becomes in the
// ticker ("3위 title (press)", or "HH:mm title" for the latest).
//
// No fetching here: the ticker sources service fetches (http and https only,
// capped bodies) and hands the bytes to these readers.
//
// Threads: pure functions; any thread.

#include "engine/model/news/newsbaritems.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tolv::news {

// The titles of the items (RSS "item", Atom "entry") in document order, each
// with the text of its inline markup, white space simplified. Titles read
// before an XML error stand; without any, *error (when given) is the
// reader's error or "no titles".
QStringList parseFeedTitles(const QByteArray& document, QString* error);
// The titles holding one of the comma-separated words (any case; all without
// words), at most max (at least 1).
QStringList filterFeedTitles(const QStringList& titles, const QString& filter, int max);

// "정치", "경제", "사회", "세계".
QStringList liveNewsSections();
// base + "/api/news" with sort ("comments", else "latest"), section, q
// (plus signs as blanks, simplified, at most 40) and limit (1-60).
QUrl liveNewsUrl(const QUrl& base, const QString& sort, const QString& section, const QString& query, int limit);
// A JSON object with an "items" array; false with "not the news answer" and
// *out untouched otherwise. Articles without a title are skipped.
bool parseLiveNews(const QByteArray& answer, LiveNewsList* out, QString* error);
// "HH:mm" of a time "yyyy-MM-dd HH:mm..."; empty for any other form.
QString liveNewsClock(const LiveArticle& article);
// "latest" or "comments", "|", the section.
QString liveNewsKey(const QString& sort, const QString& section);
// The clock and title for "latest", else "%1위 %2" with the rank; then the
// press in brackets when asked for and known.
QString liveNewsTickerText(const LiveArticle& article, int rank, const QString& sort, bool withPress);

} // namespace tolv::news
