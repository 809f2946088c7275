#pragma once
// The headlines of a news bar (tolv::news::HeadlineItem,
// engine/model/news/newsbaritems.h): the text a headline shows (a quote with its
// speaker in front and in quotation marks), its fitting into the bar's
// headline box, the one-line syntax operators, API calls and paste dialogs
// enter headlines in ("3|text" ranks, "@name|words" quotes, "!|text" or
// "속보|text" breaking), the JSON form of one headline and the headline list
// file (".zevoheadlines") the news bar editor exports and imports.
//
// A headline list holds no file names, so a shared list never makes the
// program read another file.
//
// Threads: pure functions; any thread (the measurer given decides where a
// fit may run).

#include "engine/model/news/newsbaritems.h"
#include "news/core/text/breakunits.h"
#include "news/core/library/people.h"
#include "news/core/text/textfit.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace tolv::news {

class TextMeasurer;

// What a headline draws.
struct HeadlineText {
    QString text;
    int speakerLength = 0; // the speaker's name at the start of text
    QList<TextRange> keepTogether; // (0, speakerLength) with a speaker

    bool operator==(const HeadlineText&) const = default;
};

// A quote: the speaker (the person's current name, else the typed name),
// a blank and the words in quotation marks (unless they bring their own).
HeadlineText headlineText(const HeadlineItem& item, const QList<Person>& people);

// The news bar headline: one line of 58 down to 50 pixels, then two lines of
// 50 down to 44 (line height 64) unless lines is 1; two lines only when
// lines is 2, or 0 with preferTwoLines. With lines 2 a text that fits one
// line is balanced into two when a box of 0.62 of its width holds them.
FitResult fitHeadline(const HeadlineText& text, double width, int lines, bool preferTwoLines,
                      const TextMeasurer& measurer);
// The headline of a bar row attached to the ticker: one line of 80 down to
// 68 (then 66 down to 56 with lines 1), or two lines of 54 down to 46 (line
// height 62); balanced as above with lines 2.
FitResult fitAttachedHeadline(const HeadlineText& text, double width, int lines, const TextMeasurer& measurer);

// A fit of spec that gave one line, balanced: the text in two lines at
// one's size (line height lineHeight) in a box of 0.62 of one's widest line
// (at least 40), unsqueezed; one itself when that is not two lines, or one
// overflowed or the text is blank.
FitResult balanceHeadline(const HeadlineText& text, const FitSpec& spec, const FitResult& one, int lineHeight,
                          const TextMeasurer& measurer);

// "h" and the first free number from the list's length plus one.
QString newHeadlineId(const QList<HeadlineItem>& items);

// One headline from a line of text; false only for a blank line. The id
// stays empty.
bool parseHeadlineLine(const QString& line, const QList<Person>& people, HeadlineItem* out);
// The line that parseHeadlineLine reads back (topic chips, status and origin
// are not carried).
QString headlineLine(const HeadlineItem& item, const QList<Person>& people);

QJsonObject headlineItemToJson(const HeadlineItem& item);
// A headline from defaults; false with the first problem in *error (when
// given) and *out untouched.
bool headlineItemFromJson(const QJsonObject& object, HeadlineItem* out, QString* error);

// The most headlines a headline list file holds: more are refused when it
// is read, so a writer keeps to it as well.
inline constexpr int kMaxHeadlineListItems = 500;

// {"zevoHeadlines": 1, "items": [...]}, indented.
QByteArray headlineListFile(const QList<HeadlineItem>& items);
// 1 to kMaxHeadlineListItems headlines; false with the reason and *out as
// it was.
bool parseHeadlineListFile(const QByteArray& data, QList<HeadlineItem>* out, QString* error);

} // namespace tolv::news
