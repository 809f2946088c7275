/*
 * Turns one typed line of the ticker into a TickerItem and back, and formats the clock and date
 * texts. parseTickerLine cuts off a short section label, then looks for a token in braces and
 * passes the arguments of feeds and news to readFeed and readNews. tickerLine goes the other way
 * and leaves out values that equal the defaults, so the numbers it compares with must agree with
 * those the reading side starts from. The formatting functions share one choice of locale, made
 * from the bar's language code.
 */
#include "news/bars/tickeritems.h"

#include "engine/model/news/newsinput.h"
#include "news/bars/newsfeeds.h"

#include <QLocale>

#include <algorithm>

namespace tolv::news {

namespace {

constexpr int kMaxSectionBar = 8; // the last place of a section's "|"

// The locale of a bar's language, Korean for the empty code.
const QLocale& localeOf(const QString& language)
{
    static const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    static const QList<std::pair<QString, QLocale>> others{
        {QStringLiteral("en"), QLocale(QLocale::English, QLocale::UnitedStates)},
        {QStringLiteral("ja"), QLocale(QLocale::Japanese, QLocale::Japan)},
        {QStringLiteral("zh_CN"), QLocale(QLocale::Chinese, QLocale::China)},
        {QStringLiteral("de"), QLocale(QLocale::German, QLocale::Germany)},
        {QStringLiteral("fr"), QLocale(QLocale::French, QLocale::France)},
        {QStringLiteral("es"), QLocale(QLocale::Spanish, QLocale::Spain)}};
    if (!language.isEmpty()) {
        for (const auto& [code, locale] : others) {
            if (code == language)
                return locale;
        }
    }
    // Also reached by a code that is not in the list. The comparison is case-sensitive, so "EN"
    // gives Korean as well.
    return korean;
}

// A decimal number clamped into [low, high]; not a number gives low.
int clampedNumber(const QString& text, int low, int high)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    // Text that is no number counts as 0, which is raised to low because every caller passes a low
    // above 0. So "max=" or "max=abc" gives the low end, not the default, and "refresh=999" for a
    // feed gives 240.
    return std::clamp(ok ? n : 0, low, high);
}

// The part split at its first "=": key trimmed and lower-cased, value trimmed.
std::pair<QString, QString> keyValue(const QString& part)
{
    // Only the first "=" splits, so "filter=a=b" gives the value "a=b". A part without one is all
    // key, with an empty value.
    const qsizetype equals = part.indexOf(u'=');
    if (equals < 0)
        return {part.trimmed().toLower(), QString()};
    return {part.left(equals).trimmed().toLower(), part.mid(equals + 1).trimmed()};
}

bool isLatest(const QString& word)
{
    const QString lower = word.toLower();
    return lower == QLatin1String("latest") || lower == QStringLiteral("최신") || lower == QStringLiteral("최신순");
}

// The address is everything before the first "|"; the rest are options in any order. Unknown keys
// are skipped and a repeated key takes its last value. "max=50|refresh=1" becomes 20 items and 5
// minutes at the clamps' ends.
void readFeed(const QString& argument, TickerItem& item)
{
    const QStringList parts = argument.split(u'|');
    item.url = parts.first().trimmed();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const auto [key, value] = keyValue(parts.at(i).trimmed());
        if (key == QLatin1String("filter") || key == QStringLiteral("필터"))
            item.filter = value;
        else if (key == QLatin1String("max") || key == QStringLiteral("최대"))
            item.max = clampedNumber(value, 1, 20);
        else if (key == QLatin1String("refresh") || key == QStringLiteral("갱신"))
            item.refresh = clampedNumber(value, 5, 240);
    }
}

// Reads options with a key as well as bare words: "latest|정치" sets the sort by its first word and
// the section by its second.
void readNews(const QString& argument, TickerItem& item)
{
    // News starts from its own numbers, set before any option is read. tickerLine leaves out
    // exactly this 10 and this 5.
    item.max = 10;
    item.refresh = 5;
    const QStringList sections = liveNewsSections();
    // Any word that does not mean latest clears the sort, a mistyped one too: "latest|xyz" ends
    // with an empty sort unless xyz is a section.
    auto sortBy = [&item](const QString& word) { item.sort = isLatest(word) ? kLiveNewsLatest : QString(); };
    for (const QString& raw : argument.split(u'|')) {
        const QString part = raw.trimmed();
        // An empty argument still splits into one empty part. Skipping it keeps such a part from
        // reaching sortBy and clearing a sort read earlier.
        if (part.isEmpty())
            continue;
        if (!part.contains(u'=')) {
            if (sections.contains(part))
                item.newsSection = part;
            else
                sortBy(part);
            continue;
        }
        const auto [key, value] = keyValue(part);
        if (key == QLatin1String("sort") || key == QStringLiteral("정렬")) {
            sortBy(value);
        } else if (key == QLatin1String("section") || key == QStringLiteral("분야")) {
            // An unknown section given by key clears the section, whereas an unknown bare word is
            // taken as a sort.
            item.newsSection = sections.contains(value) ? value : QString();
        } else if (key == QLatin1String("max") || key == QStringLiteral("최대")) {
            item.max = clampedNumber(value, 1, 10);
        } else if (key == QLatin1String("press") || key == QStringLiteral("언론사")) {
            const QString lower = value.toLower();
            // Only "0", "off" and "no" switch this off; any other value, even an empty one,
            // switches it on.
            item.press = !(value == QLatin1String("0") || lower == QLatin1String("off") || lower == QLatin1String("no"));
        } else if (key == QLatin1String("refresh") || key == QStringLiteral("갱신")) {
            item.refresh = clampedNumber(value, 2, 60);
        }
    }
}

} // namespace

QString tickerKindId(TickerKind kind)
{
    switch (kind) {
    case TickerKind::Clock:
        return QStringLiteral("clock");
    case TickerKind::Date:
        return QStringLiteral("date");
    case TickerKind::Weather:
        return QStringLiteral("weather");
    case TickerKind::Feed:
        return QStringLiteral("feed");
    case TickerKind::News:
        return QStringLiteral("news");
    default:
        return QStringLiteral("text");
    }
}

// Works in two steps, label first and token second, so a label can stand before a token. The item
// is built aside and moved to out at the end; a blank line returns early and leaves out untouched.
bool parseTickerLine(const QString& line, TickerItem* out)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return false;
    TickerItem item;
    QString body = trimmed;
    const qsizetype bar = trimmed.indexOf(u'|');
    const qsizetype brace = trimmed.indexOf(u'{');
    // A label has 1 to 8 characters before its bar. In "{feed:X|max=3}" the bar stands at index 7,
    // near enough for a label, and only the earlier brace keeps the token whole. A bar in first
    // place or further along stays part of the text.
    if (bar >= 1 && bar <= kMaxSectionBar && (brace < 0 || brace > bar)) {
        item.section = trimmed.left(bar).trimmed();
        body = trimmed.mid(bar + 1).trimmed();
    }
    // Set before the token is looked at, so braces with an unknown keyword remain a text item just
    // as typed.
    item.text = body;
    if (body.size() >= 3 && body.startsWith(u'{') && body.endsWith(u'}')) {
        const QString inside = body.mid(1, body.size() - 2).trimmed();
        // Only the first colon separates the keyword, so "{clock:HH:mm}" keeps "HH:mm" as its
        // format and a feed address keeps its own colons.
        const qsizetype colon = inside.indexOf(u':');
        const QString keyword = (colon < 0 ? inside : inside.left(colon)).trimmed().toLower();
        const QString argument = colon < 0 ? QString() : inside.mid(colon + 1).trimmed();
        auto token = [&item](TickerKind kind) {
            item.kind = kind;
            item.text.clear();
        };
        if (keyword == QLatin1String("clock") || keyword == QStringLiteral("시각") || keyword == QStringLiteral("시계")) {
            token(TickerKind::Clock);
            item.format = argument;
        } else if (keyword == QLatin1String("date") || keyword == QStringLiteral("날짜")) {
            token(TickerKind::Date);
            item.format = argument;
        } else if (keyword == QLatin1String("weather") || keyword == QStringLiteral("날씨")) {
            token(TickerKind::Weather);
        } else if (keyword == QLatin1String("feed") || keyword == QLatin1String("rss")
                   || keyword == QStringLiteral("피드")) {
            token(TickerKind::Feed);
            readFeed(argument, item);
        } else if (keyword == QLatin1String("news") || keyword == QStringLiteral("기사")
                   || keyword == QStringLiteral("실시간기사")) {
            token(TickerKind::News);
            readNews(argument, item);
        }
    }
    *out = std::move(item);
    return true;
}

// Writes the form parseTickerLine reads. A token without an argument is written without the colon,
// and the section goes in front with its bar.
QString tickerLine(const TickerItem& item)
{
    QString line;
    auto token = [](const char* keyword, const QString& argument) {
        return argument.isEmpty() ? QStringLiteral("{%1}").arg(QLatin1String(keyword))
                                  : QStringLiteral("{%1:%2}").arg(QLatin1String(keyword), argument);
    };
    switch (item.kind) {
    case TickerKind::Clock:
        line = token("clock", item.format);
        break;
    case TickerKind::Date:
        line = token("date", item.format);
        break;
    case TickerKind::Weather:
        line = QStringLiteral("{weather}");
        break;
    case TickerKind::Feed:
        line = QStringLiteral("{feed:") + item.url;
        if (!item.filter.isEmpty())
            line += QStringLiteral("|filter=") + item.filter;
        // 5 here and 15 below stand for an option that was not given. They have to match the
        // values a new TickerItem holds, since readFeed leaves those alone when an option is
        // absent.
        if (item.max != 5)
            line += QStringLiteral("|max=%1").arg(item.max);
        if (item.refresh != 15)
            line += QStringLiteral("|refresh=%1").arg(item.refresh);
        line += u'}';
        break;
    case TickerKind::News:
        // The sort is always written out; any value but kLiveNewsLatest, the empty one included,
        // becomes kLiveNewsComments.
        line = QStringLiteral("{news:") + (item.sort == kLiveNewsLatest ? kLiveNewsLatest : kLiveNewsComments);
        if (!item.newsSection.isEmpty())
            line += QStringLiteral("|section=") + item.newsSection;
        if (item.max != 10)
            line += QStringLiteral("|max=%1").arg(item.max);
        if (!item.press)
            line += QStringLiteral("|press=0");
        if (item.refresh != 5)
            line += QStringLiteral("|refresh=%1").arg(item.refresh);
        line += u'}';
        break;
    default:
        line = item.text;
        break;
    }
    return item.section.isEmpty() ? line : item.section + u'|' + line;
}

QStringList clockFormats()
{
    return {kDefaultClockFormat, QStringLiteral("HH:mm:ss"), QStringLiteral("ap h:mm")};
}

QStringList dateFormats()
{
    return {kDefaultDateFormat, QStringLiteral("M월 d일 dddd"), QStringLiteral("yyyy.MM.dd (ddd)"),
            QStringLiteral("yyyy년 M월 d일 (ddd)")};
}

// The codes are those of localeOf, and an unknown code gets the Korean format here as it gets the
// Korean locale there. A language added to one needs adding to the other, or its names and its
// order of day and month will not match.
QString defaultDateFormat(const QString& language)
{
    if (language == QLatin1String("en"))
        return QStringLiteral("ddd, MMM d");
    if (language == QLatin1String("ja") || language == QLatin1String("zh_CN"))
        return QStringLiteral("M月d日 (ddd)");
    if (language == QLatin1String("de"))
        return QStringLiteral("ddd, d. MMM");
    if (language == QLatin1String("fr") || language == QLatin1String("es"))
        return QStringLiteral("ddd d MMM");
    return kDefaultDateFormat;
}

// An empty format means the same default in every language, unlike the date, whose default changes
// with the language.
QString formatTickerClock(const QTime& time, const QString& format, const QString& language)
{
    if (!time.isValid())
        return QString();
    return localeOf(language).toString(time, format.isEmpty() ? kDefaultClockFormat : format);
}

QString formatTickerDate(const QDate& date, const QString& format, const QString& language)
{
    if (!date.isValid())
        return QString();
    return localeOf(language).toString(date, format.isEmpty() ? defaultDateFormat(language) : format);
}

} // namespace tolv::news
