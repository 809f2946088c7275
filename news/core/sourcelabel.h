#pragma once
// Source labels: the small box in the upper right of an input's picture that
// tells viewers where the pictures come from (a kind word such as "자료화면",
// the provider and a date), and the masks that hide parts of the picture.
// The record (tolv::news::SourceInfo) lives in the input item
// (engine/model/news/newsinput.h); here are its ids and words, the partial date's
// storage form, the Korean absolute and relative date wording, the label's
// texts and measured layout, its JSON form and the warnings of the news
// source tab. The label's words are never translated: the programme always
// reads in Korean; only the kinds' display names are ("NewsSource").
//
// Threads: pure functions; the system calls them on the GUI thread.

#include "engine/model/news/newsinput.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace tolv::news {

class TextMeasurer;

// The kinds in table order: 1 to 8, then None.
QList<SourceKind> sourceKinds();
// "자료화면", "화면제공", "출처", "재연", "연출", "AI 생성", "CCTV", "시청자 제공";
// empty for None and values outside the table.
QString sourceKindWord(SourceKind kind);
// "footage" ... "viewer"; "none" otherwise.
QString sourceKindId(SourceKind kind);
QString sourceKindDisplayName(SourceKind kind);
// An id (any case), a word (exactly), or "없음" and the empty text for None
// (trimmed); *out is written only on success.
bool parseSourceKind(const QString& text, SourceKind* out);

QString dateStyleId(DateStyle style);
bool parseDateStyle(const QString& text, DateStyle* out);

// The storage form: "2024", "2024-03", "2024-03-05"; empty without a year.
QString sourceDateText(const SourceDate& date);
// A four-digit year, optionally a month and a day, each after "-", "." or
// "/", optionally a trailing full stop; blank clears. *out only on success.
bool parseSourceDate(const QString& text, SourceDate* out);
// "2024년", "2024. 3.", "2024. 3. 5."; empty without a year.
QString formatAbsoluteDate(const SourceDate& date);
// "오늘", "어제", "이달", "지난달", "올해", "지난해" ... as seen from today; the
// absolute form for dates after today or without a valid today.
QString formatRelativeDate(const SourceDate& date, const QDate& today);

// The mask's amount, or its style's default (24 blur, 28 mosaic and fill).
double effectiveAmount(const SourceMask& mask);
// Whether the label shows; an Ai label unless hiding it was confirmed.
bool labelVisible(const SourceInfo& info);
// The date as the date style shows it on the broadcast day today.
QString dateWord(const SourceInfo& info, const QDate& today);

// The two parts of a label; both empty when none shows.
struct SourceLabelText {
    QString kind; // the kind word
    QString text; // provider and date

    // Both parts with a blank between, or the one that is not empty.
    QString joined() const;
    bool operator==(const SourceLabelText&) const = default;
};

SourceLabelText sourceLabelText(const SourceInfo& info, const QDate& today);

// The measured label box, in reference pixels. The painter draws the kind
// word from padLeft and the text (kindWidth + gap) x scale further right,
// both squeezed horizontally by scale.
struct SourceLabelLayout {
    QString kind;
    QString text;
    double width = 0.0;
    double height = 40.0;
    double padLeft = 20.0;
    double gap = 12.0; // only when both parts are present
    double padRight = 20.0;
    double kindWidth = 0.0;
    double textWidth = 0.0;
    int pixelSize = 22;
    double scale = 1.0; // when even the smallest size is too wide; never below 0.92
    bool overflow = false; // the squeezed label still does not fit

    bool operator==(const SourceLabelLayout&) const = default;
};

// The label at 22, 20 or 18 pixels, the first that fits maxWidth, else
// squeezed (the news runtime passes 1728, the width between the margins).
SourceLabelLayout layoutSourceLabel(const SourceLabelText& label, const TextMeasurer& measurer, double maxWidth);

QJsonObject sourceToJson(const SourceInfo& info);
// Reads a label over base ("clear": true starts from the defaults); false
// with the first problem in *error (when given) and *out untouched.
bool sourceFromJson(const QJsonObject& json, SourceInfo* out, const SourceInfo& base, QString* error);

enum class SourceWarning : qint32 { NoProvider = 0, NoSource = 1, AiLabelHidden = 2 };
// At most one of each, in value order.
QList<SourceWarning> sourceWarnings(const SourceInfo& info, bool warnNoProvider, bool warnNoSource);

} // namespace tolv::news
