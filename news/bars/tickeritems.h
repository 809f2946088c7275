#pragma once
// The ticker items of a news bar (tolv::news::TickerItem,
// engine/model/news/newsbaritems.h): their one-line syntax, an optional section
// label and "|", then fixed text or a token in braces ("{clock:HH:mm}",
// "{date}", "{weather}", "{feed:https://...|max=5}", "{news:latest|정치}"),
// the clock and date formats the editors offer, and the clock and date texts,
// formatted in the bar's language whatever the interface language: Korean
// as spoken in South Korea unless the bar names another ("ap" gives
// 오전/오후, "ddd" the short weekday).
//
// Threads: pure functions; any thread (the locales are made once, under the
// one-time guard of a function-local static).

#include "engine/model/news/newsbaritems.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

namespace tolv::news {

// "text", "clock", "date", "weather", "feed", "news"; "text" outside 1-5.
QString tickerKindId(TickerKind kind);

// One item from a line; false only for a blank line. Unreadable tokens are
// text items, numbers out of range are clamped.
bool parseTickerLine(const QString& line, TickerItem* out);
// The line parseTickerLine reads back; defaults are left out.
QString tickerLine(const TickerItem& item);

// kDefaultClockFormat, "HH:mm:ss", "ap h:mm".
QStringList clockFormats();
// kDefaultDateFormat, "M월 d일 dddd", "yyyy.MM.dd (ddd)", "yyyy년 M월 d일 (ddd)".
QStringList dateFormats();

// The format of a date line that has none: kDefaultDateFormat for a Korean
// bar, else the usual short date of the bar's language ("ddd, MMM d" ...).
QString defaultDateFormat(const QString& language);

// The time or date in the format (empty: the default one) and in the bar's
// language (NewsBarSettings::language, empty = Korean); empty for an
// invalid time or date.
QString formatTickerClock(const QTime& time, const QString& format, const QString& language = QString());
QString formatTickerDate(const QDate& date, const QString& format, const QString& language = QString());

} // namespace tolv::news
