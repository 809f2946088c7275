/*
 * Holds the rules for a picture's source label: what it says, when it shows, how it is fitted into
 * a width, and how it is stored as JSON together with the picture's masks. sourceFromJson merges
 * keys over a base value and checks the result; sourceLabelText then builds the kind word and the
 * provider and date text, and layoutSourceLabel measures them. The kind table near the top feeds
 * the words, ids, display names and parsing. An AI source is treated apart throughout: its label
 * disappears only when hiding was chosen and also confirmed. Relative dates depend on the day
 * passed in, so such a text has to be built again when the day changes.
 */
#include "news/core/sourcelabel.h"

#include "news/core/newsgrid.h"
#include "news/core/newslook.h"
#include "news/core/text/textmeasure.h"
#include "platform/textcut.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace tolv::news {

namespace {

// These lengths are handed to cutShownText when JSON is read; longer input is shortened, not
// refused.
constexpr int kMaxProvider = 16;
constexpr int kMaxDateText = 24;
constexpr int kMaxAuthor = 20;
constexpr int kMaxMaskName = 24;
// Unlike the text lengths, going over this one refuses the whole JSON. The error message in
// sourceFromJson spells out 16, so change both together.
constexpr int kMaxMasks = 16;

// One row per kind. The id and the word are both accepted by parseSourceKind, and the word is also
// what sourceToJson stores, so changing either affects whether saved settings can be read.
struct KindEntry {
    SourceKind kind;
    const char* id;
    // UTF-8 text printed on the label as it is, never translated, unlike the name below.
    const char* word;
    const char* name; // translated in "NewsSource"
};

// The table in its stored order: 1 to 8, then None.
const std::array<KindEntry, 9> kKinds{{
    {SourceKind::Footage, "footage", "자료화면", QT_TRANSLATE_NOOP("NewsSource", "자료화면")},
    {SourceKind::Courtesy, "courtesy", "화면제공", QT_TRANSLATE_NOOP("NewsSource", "화면제공")},
    {SourceKind::Source, "source", "출처", QT_TRANSLATE_NOOP("NewsSource", "출처")},
    {SourceKind::Reenactment, "reenactment", "재연", QT_TRANSLATE_NOOP("NewsSource", "재연")},
    {SourceKind::Staged, "staged", "연출", QT_TRANSLATE_NOOP("NewsSource", "연출")},
    {SourceKind::Ai, "ai", "AI 생성", QT_TRANSLATE_NOOP("NewsSource", "AI 생성")},
    {SourceKind::Cctv, "cctv", "CCTV", QT_TRANSLATE_NOOP("NewsSource", "CCTV")},
    {SourceKind::Viewer, "viewer", "시청자 제공", QT_TRANSLATE_NOOP("NewsSource", "시청자 제공")},
    {SourceKind::None, "none", "", QT_TRANSLATE_NOOP("NewsSource", "없음")},
}};

// None answers null although it has a row, as does a value outside the table; callers take null to
// mean no word, the id "none" and the name of the last row.
const KindEntry* entryOf(SourceKind kind)
{
    if (kind == SourceKind::None)
        return nullptr;
    const auto found = std::find_if(kKinds.cbegin(), kKinds.cend(), [kind](const KindEntry& e) { return e.kind == kind; });
    return found == kKinds.cend() ? nullptr : &*found;
}

// All three conditions are needed. Hide without the confirmation leaves the label visible, and a
// confirmation without Hide has no effect.
bool isAiHidden(const SourceInfo& info)
{
    return info.kind == SourceKind::Ai && info.label == LabelMode::Hide && info.aiHideConfirmed;
}

QString labelModeId(LabelMode mode)
{
    switch (mode) {
    case LabelMode::Show:
        return QStringLiteral("show");
    case LabelMode::Hide:
        return QStringLiteral("hide");
    default:
        return QStringLiteral("auto");
    }
}

// A value that is not a string reads as empty text. A length of 0 means no cut, which the url
// uses.
QString trimmedCut(const QJsonValue& value, int length)
{
    const QString text = value.toString().trimmed();
    return length > 0 ? platform::cutShownText(text, length) : text;
}

// One mask object over the mask defaults; false with the message.
bool readMask(const QJsonObject& json, SourceMask* out, QString* message)
{
    // Filled locally and copied to *out at the very end, so a refused mask leaves *out alone.
    SourceMask mask;
    // A missing or non-string value takes the default "rect"; a string that is not one of the
    // listed names is an error.
    const QString shape = json.value(QLatin1String("shape")).toString(QStringLiteral("rect")).toLower();
    if (shape == QLatin1String("rect") || shape == QLatin1String("rectangle"))
        mask.shape = MaskShape::Rect;
    else if (shape == QLatin1String("ellipse") || shape == QLatin1String("oval") || shape == QLatin1String("circle"))
        mask.shape = MaskShape::Ellipse;
    else
        return *message = QStringLiteral("Mask shape must be rect or ellipse."), false;
    const QString style = json.value(QLatin1String("style")).toString(QStringLiteral("mosaic")).toLower();
    if (style == QLatin1String("gaussian") || style == QLatin1String("blur"))
        mask.style = MaskStyle::Gaussian;
    else if (style == QLatin1String("mosaic") || style == QLatin1String("pixelate"))
        mask.style = MaskStyle::Mosaic;
    else if (style == QLatin1String("solid") || style == QLatin1String("fill"))
        mask.style = MaskStyle::Solid;
    else
        return *message = QStringLiteral("Mask style must be gaussian, mosaic or solid."), false;
    const double x = json.value(QLatin1String("x")).toDouble(0.4);
    const double y = json.value(QLatin1String("y")).toDouble(0.4);
    const double w = json.value(QLatin1String("w")).toDouble(0.2);
    const double h = json.value(QLatin1String("h")).toDouble(0.2);
    // The start may lie outside the picture and the size may exceed it, because the mask is
    // clipped afterwards. The test is written as a negated "all in range" so that a value that
    // fails to compare is refused as well.
    if (!(w > 0.0 && h > 0.0 && x >= -1.0 && x <= 2.0 && y >= -1.0 && y <= 2.0 && w <= 2.0 && h <= 2.0))
        return *message = QStringLiteral("Mask x, y, w, h are fractions of the picture (w and h above 0)."), false;
    // Clipped to the picture; a side that needs no clipping keeps its value
    // exactly, so a stored mask reads back the same.
    auto clip = [](double* start, double* length) {
        // A start left of or above the picture moves to 0 and the part outside is taken off the
        // length: start -0.1 with length 0.3 becomes 0 with 0.2.
        if (*start < 0.0) {
            *length += *start;
            *start = 0.0;
        }
        // Start 0.9 with length 0.3 is shortened to about 0.1. A start of 1.2 gives a negative
        // length, so the mask is refused as lying outside.
        if (*start + *length > 1.0)
            *length = 1.0 - *start;
        return *length > 0.0;
    };
    mask.x = x;
    mask.y = y;
    mask.w = w;
    mask.h = h;
    if (!clip(&mask.x, &mask.w) || !clip(&mask.y, &mask.h))
        return *message = QStringLiteral("Mask lies outside the picture."), false;
    // 0 stands for "use the style's own amount", which effectiveAmount fills in later; it is also
    // what a missing key gives.
    mask.amount = std::clamp(json.value(QLatin1String("amount")).toDouble(0.0), 0.0, 200.0);
    // Both spellings are read; "colour" wins when it holds a string.
    const QJsonValue colour = json.value(QLatin1String("colour")).isString() ? json.value(QLatin1String("colour"))
                                                                             : json.value(QLatin1String("color"));
    // Text that is no colour is not an error: the mask keeps its default colour.
    const QColor parsed = QColor::fromString(colour.toString());
    if (parsed.isValid())
        mask.colour = parsed;
    mask.enabled = json.value(QLatin1String("enabled")).toBool(true);
    mask.name = platform::cutShownText(json.value(QLatin1String("name")).toString(), kMaxMaskName);
    *out = mask;
    return true;
}

// Leaves out what readMask would fill in by itself: an amount of 0, an enabled mask and an empty
// name. Every shape and style id written here is one that readMask accepts.
QJsonObject maskToJson(const SourceMask& mask)
{
    QJsonObject json;
    json.insert(QStringLiteral("shape"), mask.shape == MaskShape::Ellipse ? QStringLiteral("ellipse")
                                                                         : QStringLiteral("rect"));
    json.insert(QStringLiteral("style"), mask.style == MaskStyle::Gaussian ? QStringLiteral("gaussian")
                                         : mask.style == MaskStyle::Solid  ? QStringLiteral("solid")
                                                                           : QStringLiteral("mosaic"));
    json.insert(QStringLiteral("x"), mask.x);
    json.insert(QStringLiteral("y"), mask.y);
    json.insert(QStringLiteral("w"), mask.w);
    json.insert(QStringLiteral("h"), mask.h);
    if (mask.amount > 0.0)
        json.insert(QStringLiteral("amount"), mask.amount);
    // Only a solid mask stores its colour, so a colour set on a mosaic or gaussian mask is gone
    // after saving and loading.
    if (mask.style == MaskStyle::Solid)
        json.insert(QStringLiteral("colour"), colourText(mask.colour));
    if (!mask.enabled)
        json.insert(QStringLiteral("enabled"), false);
    if (!mask.name.isEmpty())
        json.insert(QStringLiteral("name"), mask.name);
    return json;
}

} // namespace

// Follows the table's order, so None comes last.
QList<SourceKind> sourceKinds()
{
    QList<SourceKind> kinds;
    for (const KindEntry& entry : kKinds)
        kinds.append(entry.kind);
    return kinds;
}

QString sourceKindWord(SourceKind kind)
{
    const KindEntry* entry = entryOf(kind);
    return entry ? QString::fromUtf8(entry->word) : QString();
}

QString sourceKindId(SourceKind kind)
{
    const KindEntry* entry = entryOf(kind);
    return entry ? QString::fromLatin1(entry->id) : QStringLiteral("none");
}

QString sourceKindDisplayName(SourceKind kind)
{
    const KindEntry* entry = entryOf(kind);
    // The fallback takes the last row, so None has to stay at the end of the table.
    return QCoreApplication::translate("NewsSource", entry ? entry->name : kKinds.back().name);
}

// Ids match in any case, while the Korean words must match exactly. Empty or blank text means
// None, which is how a null "kind" in JSON clears the kind.
bool parseSourceKind(const QString& text, SourceKind* out)
{
    const QString word = text.trimmed();
    for (const KindEntry& entry : kKinds) {
        const bool none = entry.kind == SourceKind::None;
        // None's own word is empty, so the word comparison is skipped for empty input and the last
        // condition deals with it.
        if (word.compare(QLatin1String(entry.id), Qt::CaseInsensitive) == 0
            || (!word.isEmpty() && word == QString::fromUtf8(entry.word))
            || (none && (word == QStringLiteral("없음") || word.isEmpty()))) {
            *out = entry.kind;
            return true;
        }
    }
    return false;
}

QString dateStyleId(DateStyle style)
{
    switch (style) {
    case DateStyle::Relative:
        return QStringLiteral("relative");
    case DateStyle::Hidden:
        return QStringLiteral("hidden");
    case DateStyle::Custom:
        return QStringLiteral("custom");
    default:
        return QStringLiteral("absolute");
    }
}

bool parseDateStyle(const QString& text, DateStyle* out)
{
    const QString word = text.trimmed().toLower();
    // Compares with the very ids dateStyleId writes, so the two cannot drift apart; a new style
    // has to be added to this list to be readable.
    for (DateStyle style : {DateStyle::Absolute, DateStyle::Relative, DateStyle::Hidden, DateStyle::Custom}) {
        if (word == dateStyleId(style)) {
            *out = style;
            return true;
        }
    }
    return false;
}

// Writes only as much as is known: 2024 alone gives "2024", with month 3 "2024-03", with day 5
// "2024-03-05". A day without a month is dropped.
QString sourceDateText(const SourceDate& date)
{
    if (date.year <= 0)
        return QString();
    QString text = QStringLiteral("%1").arg(date.year, 4, 10, QLatin1Char('0'));
    if (date.month > 0) {
        text += QStringLiteral("-%1").arg(date.month, 2, 10, QLatin1Char('0'));
        if (date.day > 0)
            text += QStringLiteral("-%1").arg(date.day, 2, 10, QLatin1Char('0'));
    }
    return text;
}

bool parseSourceDate(const QString& text, SourceDate* out)
{
    // Year, then optionally month, then optionally day, separated by "-", "." or "/", with an
    // optional closing dot. "2024. 3. 5." with blanks inside does not match, but "2024.3.5." does.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{4})(?:[-./]([0-9]{1,2})(?:[-./]([0-9]{1,2}))?)?\\.?$"));
    const QString trimmed = text.trimmed();
    // Empty text is a valid answer and clears the date.
    if (trimmed.isEmpty()) {
        *out = SourceDate();
        return true;
    }
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (!match.hasMatch())
        return false;
    // A part that was not typed is captured as empty text, which toInt turns into 0, the mark for
    // "not known".
    const SourceDate date{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
    if (date.year < 1900 || date.year > 2999 || date.month < 0 || date.month > 12)
        return false;
    // The calendar check runs only when there is a day, which is why the month needed its own
    // range check above. 2024-02-30 is refused here, and so is a day with month 0.
    if (date.day > 0 && !QDate(date.year, date.month, date.day).isValid())
        return false;
    *out = date;
    return true;
}

// The form follows how much is known: "2024년", "2024. 3." or "2024. 3. 5."
QString formatAbsoluteDate(const SourceDate& date)
{
    if (date.year <= 0)
        return QString();
    if (date.month <= 0)
        return QStringLiteral("%1년").arg(date.year);
    if (date.day <= 0)
        return QStringLiteral("%1. %2.").arg(date.year).arg(date.month);
    return QStringLiteral("%1. %2. %3.").arg(date.year).arg(date.month).arg(date.day);
}

// Words a date as seen from today, in three branches: only a year, year and month, or a full date.
// Dates in the future and days that do not exist fall back to the absolute form. Within each
// branch the nearest match is tested first, so the order of the tests decides the wording.
QString formatRelativeDate(const SourceDate& date, const QDate& today)
{
    if (date.year <= 0 || !today.isValid())
        return formatAbsoluteDate(date);
    // Qt shortens the day when the month before is shorter (31 March gives 28 or 29 February), so
    // this always falls in the previous calendar month.
    const QDate lastMonth = today.addMonths(-1);
    const int year = today.year();
    auto yearMonth = [](int y, int m) { return QStringLiteral("%1년 %2월").arg(y).arg(m); };
    if (date.month <= 0) {
        if (date.year > year)
            return formatAbsoluteDate(date);
        if (date.year == year)
            return QStringLiteral("올해");
        if (date.year == year - 1)
            return QStringLiteral("지난해");
        return QStringLiteral("%1년").arg(date.year);
    }
    const bool thisYear = date.year == year;
    // Compares year and month together, so it also holds across New Year: in January 2025 the last
    // month is December 2024.
    const bool inLastMonth = date.year == lastMonth.year() && date.month == lastMonth.month();
    if (date.day <= 0) {
        if (date.year > year || (thisYear && date.month > today.month()))
            return formatAbsoluteDate(date);
        if (thisYear && date.month == today.month())
            return QStringLiteral("이달");
        // Must come before the tests on the year. Seen from January 2025, December 2024 reads
        // "지난달" here; further down it would become "지난해 12월".
        if (inLastMonth)
            return QStringLiteral("지난달");
        if (thisYear)
            return QStringLiteral("지난 %1월").arg(date.month);
        if (date.year == year - 1)
            return QStringLiteral("지난해 %1월").arg(date.month);
        return yearMonth(date.year, date.month);
    }
    const QDate day(date.year, date.month, date.day);
    if (!day.isValid() || day > today)
        return formatAbsoluteDate(date);
    // Today and yesterday are settled before the month is looked at, so on 1 March the last day of
    // February is still "어제".
    const qint64 back = day.daysTo(today);
    if (back == 0)
        return QStringLiteral("오늘");
    if (back == 1)
        return QStringLiteral("어제");
    // From 15 March 2025, 3 March reads "지난 3일" and 20 February "지난달 20일". Anything older loses
    // its day: 9 January becomes "지난 1월".
    if (thisYear && date.month == today.month())
        return QStringLiteral("지난 %1일").arg(date.day);
    if (inLastMonth)
        return QStringLiteral("지난달 %1일").arg(date.day);
    if (thisYear)
        return QStringLiteral("지난 %1월").arg(date.month);
    if (date.year == year - 1)
        return QStringLiteral("지난해 %1월").arg(date.month);
    return yearMonth(date.year, date.month);
}

// Any amount above 0 counts as set by the user; otherwise the gaussian style gets 24 and the other
// styles 28.
double effectiveAmount(const SourceMask& mask)
{
    if (mask.amount > 0.0)
        return mask.amount;
    return mask.style == MaskStyle::Gaussian ? 24.0 : 28.0;
}

// For an AI source the label mode alone decides nothing, since only a confirmed Hide takes the
// label away. The conditions for the other kinds match the early returns in sourceLabelText;
// change them together.
bool labelVisible(const SourceInfo& info)
{
    if (info.kind == SourceKind::Ai)
        return !isAiHidden(info);
    switch (info.label) {
    case LabelMode::Auto:
        return info.kind != SourceKind::None;
    // Show can put up a label without a kind, as long as there is a provider, a date or a date
    // text to print.
    case LabelMode::Show:
        return info.kind != SourceKind::None || !info.provider.isEmpty() || info.date.year > 0
            || !info.dateText.isEmpty();
    default:
        return false;
    }
}

// The hidden style gives empty text, which sourceLabelText treats as having no date.
QString dateWord(const SourceInfo& info, const QDate& today)
{
    switch (info.dateStyle) {
    case DateStyle::Absolute:
        return formatAbsoluteDate(info.date);
    case DateStyle::Relative:
        return formatRelativeDate(info.date, today);
    case DateStyle::Custom:
        return info.dateText.trimmed();
    default:
        return QString();
    }
}

QString SourceLabelText::joined() const
{
    if (!kind.isEmpty() && !text.isEmpty())
        return kind + QLatin1Char(' ') + text;
    return kind.isEmpty() ? text : kind;
}

// Returns the kind word and the rest separately, because the layout measures them with different
// weights. A provider "KBC" with the date 2024-03-05 in absolute style gives "KBC · 2024. 3. 5."
// as the text.
SourceLabelText sourceLabelText(const SourceInfo& info, const QDate& today)
{
    QString word;
    if (info.kind == SourceKind::Ai) {
        if (isAiHidden(info))
            return {};
        word = sourceKindWord(SourceKind::Ai);
    } else if (info.label == LabelMode::Auto) {
        // In automatic mode a source without a kind shows nothing, even when a provider or a date
        // is filled in.
        if (info.kind == SourceKind::None)
            return {};
        word = sourceKindWord(info.kind);
    } else if (info.label == LabelMode::Show) {
        if (info.kind != SourceKind::None)
            word = sourceKindWord(info.kind);
        else if (info.provider.isEmpty() && info.date.year < 1 && info.dateText.isEmpty())
            return {};
    } else {
        return {};
    }
    const QString date = dateWord(info, today);
    const QString provider = info.provider.trimmed();
    QString text = provider;
    // Without a provider the date keeps a leading dot, which separates it from the kind word in
    // front.
    if (!date.isEmpty())
        text = provider.isEmpty() ? QStringLiteral("· ") + date : provider + QStringLiteral(" · ") + date;
    // With no kind word either, there is nothing to separate, so the dot and its blank (two
    // characters) are removed.
    if (word.isEmpty() && text.startsWith(QStringLiteral("· ")))
        text = text.mid(2);
    return {word, text};
}

// Fits the label in two stages: first smaller type, then horizontal squeezing down to 92 percent.
// What still does not fit is reported through overflow, and the text itself is never shortened
// here.
SourceLabelLayout layoutSourceLabel(const SourceLabelText& label, const TextMeasurer& measurer, double maxWidth)
{
    SourceLabelLayout layout;
    layout.kind = label.kind;
    layout.text = label.text;
    if (label.kind.isEmpty() && label.text.isEmpty())
        return layout;
    const TypeStyle name = typeStyle(TextRole::SourceName);
    const TypeStyle detail = typeStyle(TextRole::SourceDetail);
    const double pad = layout.padLeft + layout.padRight;
    // The gap counts only when both parts are there; a lone part sits directly between the
    // paddings.
    const double gap = !label.kind.isEmpty() && !label.text.isEmpty() ? layout.gap : 0.0;
    double total = 0.0;
    // Goes down in steps of 2 pixels and stops at the first size that fits. When none does, the
    // widths and the size of the last step remain and the squeezing below starts from them.
    for (int size = detail.size; size >= detail.minSize; size -= 2) {
        layout.kindWidth = label.kind.isEmpty() ? 0.0 : measurer.advance(label.kind, size, name.weight, 0.0);
        layout.textWidth = label.text.isEmpty() ? 0.0 : measurer.advance(label.text, size, detail.weight, 0.0);
        total = pad + layout.kindWidth + layout.textWidth + gap;
        layout.pixelSize = size;
        if (total <= maxWidth)
            break;
    }
    layout.width = total;
    if (total > maxWidth) {
        // The paddings are not squeezed, so they are taken off first. The floor of 1 keeps the
        // value positive when maxWidth is smaller than the paddings.
        const double available = std::max(maxWidth - pad, 1.0);
        // With 480 pixels available, content of 500 gets the scale 0.96 and fits. Content of 600
        // would need 0.8, is held at 0.92, still takes 552 and is marked as overflow.
        layout.scale = std::max(available / (total - pad), 0.92);
        // Half a pixel of tolerance keeps rounding in the division from reporting an overflow.
        layout.overflow = (total - pad) * layout.scale > available + 0.5;
        layout.width = (total - pad) * layout.scale + pad;
    }
    return layout;
}

// The first five keys are always written, even when empty, so reading them over another base also
// resets those values. The later keys appear only when set, and a missing one leaves the base's
// value in place.
QJsonObject sourceToJson(const SourceInfo& info)
{
    QJsonObject json;
    json.insert(QStringLiteral("kind"),
                info.kind == SourceKind::None ? QStringLiteral("없음") : sourceKindWord(info.kind));
    json.insert(QStringLiteral("provider"), info.provider);
    json.insert(QStringLiteral("date"), sourceDateText(info.date));
    json.insert(QStringLiteral("dateStyle"), dateStyleId(info.dateStyle));
    json.insert(QStringLiteral("label"), labelModeId(info.label));
    if (!info.dateText.isEmpty())
        json.insert(QStringLiteral("dateText"), info.dateText);
    if (!info.author.isEmpty())
        json.insert(QStringLiteral("author"), info.author);
    if (!info.url.isEmpty())
        json.insert(QStringLiteral("url"), info.url);
    if (info.aiHideConfirmed)
        json.insert(QStringLiteral("aiHideConfirmed"), true);
    if (!info.masks.isEmpty()) {
        QJsonArray masks;
        for (const SourceMask& mask : info.masks)
            masks.append(maskToJson(mask));
        json.insert(QStringLiteral("masks"), masks);
    }
    return json;
}

// Builds the result in a copy and assigns it to *out as the last step, so any failure leaves *out
// as it was. Keys that are missing keep the value from base.
bool sourceFromJson(const QJsonObject& json, SourceInfo* out, const SourceInfo& base, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    auto has = [&json](const char* key) { return json.contains(QLatin1String(key)); };
    auto value = [&json](const char* key) { return json.value(QLatin1String(key)); };
    // "clear" drops the base first; the other keys in the same object are then applied to an empty
    // source.
    SourceInfo info = value("clear").toBool() ? SourceInfo() : base;
    if (has("kind")) {
        const QJsonValue kind = value("kind");
        // Null is let through and reads as empty text, which means None. Numbers, booleans, arrays
        // and objects are refused.
        if (!kind.isString() && !kind.isNull())
            return fail(QStringLiteral("Unknown source kind: %1").arg(kind.toVariant().toString()));
        if (!parseSourceKind(kind.toString(), &info.kind))
            return fail(QStringLiteral("Unknown source kind: %1").arg(kind.toString()));
    }
    if (has("provider"))
        info.provider = trimmedCut(value("provider"), kMaxProvider);
    if (has("date") && !parseSourceDate(value("date").toString(), &info.date))
        return fail(QStringLiteral("Date must be YYYY-MM-DD, YYYY-MM or YYYY."));
    if (has("dateStyle") && !parseDateStyle(value("dateStyle").toString(), &info.dateStyle))
        return fail(QStringLiteral("dateStyle must be absolute, relative, hidden or custom."));
    if (has("dateText"))
        info.dateText = trimmedCut(value("dateText"), kMaxDateText);
    if (has("author"))
        info.author = trimmedCut(value("author"), kMaxAuthor);
    if (has("url"))
        info.url = trimmedCut(value("url"), 0);
    if (has("label")) {
        const QString label = value("label").toString().trimmed().toLower();
        if (label == QLatin1String("auto"))
            info.label = LabelMode::Auto;
        else if (label == QLatin1String("show") || label == QLatin1String("on"))
            info.label = LabelMode::Show;
        else if (label == QLatin1String("hide") || label == QLatin1String("off"))
            info.label = LabelMode::Hide;
        else
            return fail(QStringLiteral("label must be auto, show or hide."));
    }
    if (has("masks")) {
        if (!value("masks").isArray())
            return fail(QStringLiteral("masks must be an array."));
        // The list given replaces the earlier masks as a whole, and one bad mask refuses
        // everything. An empty array removes all masks.
        QList<SourceMask> masks;
        for (const QJsonValue& entry : value("masks").toArray()) {
            SourceMask mask;
            QString message;
            if (!readMask(entry.toObject(), &mask, &message))
                return fail(message);
            masks.append(mask);
        }
        if (masks.size() > kMaxMasks)
            return fail(QStringLiteral("At most 16 masks per input."));
        info.masks = masks;
    }
    // Has to be read before the check below, so that a stored source whose hiding was already
    // confirmed loads again without "confirmHideAi".
    if (has("aiHideConfirmed"))
        info.aiHideConfirmed = value("aiHideConfirmed").toBool();
    // Looks at the merged kind and label, so it also catches a change to only one of them, such as
    // setting the kind to AI on a source whose label was already hidden.
    if (info.kind == SourceKind::Ai && info.label == LabelMode::Hide) {
        if (value("confirmHideAi").toBool())
            info.aiHideConfirmed = true;
        else if (!info.aiHideConfirmed)
            return fail(QStringLiteral(
                "An AI-generated source keeps its label; hiding it needs \"confirmHideAi\": true."));
    } else {
        // The confirmation holds only while the source is AI and hidden. Once the label is shown
        // again or the kind changes, hiding it later needs a new confirmation.
        info.aiHideConfirmed = false;
    }
    *out = info;
    return true;
}

// The two switches turn off only their own warnings; a hidden AI label is reported regardless of
// them. Several warnings can apply at once and come in a fixed order.
QList<SourceWarning> sourceWarnings(const SourceInfo& info, bool warnNoProvider, bool warnNoSource)
{
    QList<SourceWarning> warnings;
    // Does not look at the kind, so a source with neither kind nor provider gives both warnings
    // when both switches are on.
    if (warnNoProvider && info.provider.trimmed().isEmpty())
        warnings.append(SourceWarning::NoProvider);
    if (warnNoSource && info.kind == SourceKind::None)
        warnings.append(SourceWarning::NoSource);
    if (isAiHidden(info))
        warnings.append(SourceWarning::AiLabelHidden);
    return warnings;
}

} // namespace tolv::news
