/*
 * Turns headline items into drawable text, fits that text into a box, and converts items to and
 * from typed lines and JSON. For drawing, headlineText builds the string and the range to keep
 * together, and the two fit functions choose size tiers and hand over to fitBalanced. The list
 * file functions wrap the single-item JSON pair, so a change to an item's JSON form has to be made
 * in both of those. Nothing is shared between calls: the readers build a local value and move it
 * to the caller only on success.
 */
#include "news/bars/headlines.h"

#include "news/core/newsgrid.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolv::news {

namespace {

// The largest number a typed prefix may have to count as a rank: "999|text" gives rank 999, while
// "1000|text" stays one plain text with its bar. The JSON reader does not apply this limit.
constexpr int kMaxRankPrefix = 999;

const QString kBreakingWord = QStringLiteral("속보");

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// The result points into the caller's list, so it holds only while that list lives and is not
// changed. An empty id finds nobody, even if a person in the list has an empty id.
const Person* personById(const QList<Person>& people, const QString& id)
{
    if (id.isEmpty())
        return nullptr;
    const auto found = std::find_if(people.cbegin(), people.cend(), [&id](const Person& p) { return p.id == id; });
    return found == people.cend() ? nullptr : &*found;
}

// A prefix of ASCII digits only, read as a number; -1 for anything else.
int digitsValue(const QString& text)
{
    // Nine digits give at most 999999999, which fits an int, so the conversion below cannot
    // overflow.
    if (text.isEmpty() || text.size() > 9)
        return -1;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
    }
    return text.toInt();
}

// The fit with the spec's keep-together ranges, balanced into two lines of
// a narrowed box when lines is 2 and the text fitted one line.
FitResult fitBalanced(const HeadlineText& text, FitSpec spec, int lines, const TextMeasurer& measurer)
{
    // The spec is a copy, so the caller's stays as it was. The ranges must be set before the first
    // fit; balanceHeadline copies the same spec and so keeps them too.
    spec.keepTogether = text.keepTogether;
    const FitResult one = fit(text.text, spec, measurer);
    // Both callers leave only the two-line tier when lines is 2, so the line height passed on is
    // the one that fit reported under that tier.
    return lines == 2 ? balanceHeadline(text, spec, one, one.lineHeight, measurer) : one;
}

// The fallback stands in for a missing key or a value that is not a string; an empty string that
// is present is returned as it is.
QString jsonText(const QJsonObject& object, const char* key, const QString& fallback = QString())
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : fallback;
}

} // namespace

HeadlineText headlineText(const HeadlineItem& item, const QList<Person>& people)
{
    HeadlineText result;
    if (item.form != HeadlineForm::Quote) {
        result.text = item.text;
        return result;
    }
    QString speaker;
    // The typed name is used only if the id finds nobody; a person who is found wins even over a
    // different typed name.
    if (const Person* person = people.isEmpty() ? nullptr : personById(people, item.person))
        speaker = person->name;
    else
        speaker = item.name.trimmed();
    const QString trimmed = item.text.trimmed();
    // Only the opening mark is looked for, and on the trimmed copy, so leading blanks do not cause
    // a second pair of marks. The text itself goes in untrimmed.
    const QString quoted = trimmed.startsWith(u'\u201C') || trimmed.startsWith(u'"')
        ? item.text
        : QStringLiteral("\u201C") + item.text + QStringLiteral("\u201D");
    if (speaker.isEmpty()) {
        result.text = quoted;
        return result;
    }
    // With speaker "Kim" and the words Hello, the text is Kim “Hello”, speakerLength is 3 and the
    // kept range covers those three characters. The name has to stay at the very start for both to
    // be right.
    result.text = speaker + u' ' + quoted;
    result.speakerLength = int(speaker.size());
    result.keepTogether = {TextRange(0, result.speakerLength)};
    return result;
}

FitResult balanceHeadline(const HeadlineText& text, const FitSpec& spec, const FitResult& one, int lineHeight,
                          const TextMeasurer& measurer)
{
    if (one.lines.size() != 1 || one.overflow || text.text.trimmed().isEmpty())
        return one;
    FitSpec narrow = spec;
    // Largest and smallest size are both the size already found, so the second fit can only break
    // the line, not shrink it.
    narrow.tiers = {FitTier{2, one.size, one.size, lineHeight}};
    // A little more than half the width leaves room for lines of unequal length: a widest line of
    // 500 gives a box of 310. A widest line of 50 would give 31 and is raised to 40.
    narrow.width = std::max(0.62 * one.widest(), 40.0);
    narrow.maxSqueeze = 0.0;
    FitResult two = fit(text.text, narrow, measurer);
    // Text that cannot be broken in two, or that needs more room than the narrow box has, keeps
    // its one-line result.
    if (two.lines.size() != 2 || two.overflow)
        return one;
    two.scale = 1.0;
    return two;
}

FitResult fitHeadline(const HeadlineText& text, double width, int lines, bool preferTwoLines,
                      const TextMeasurer& measurer)
{
    FitSpec spec = FitSpec::headline(width, lines != 1);
    // Dropping the one-line tier makes the fit start with the two-line one. This is reached only
    // with lines other than 1, when the spec was asked for two lines as well, so a tier remains.
    if (lines == 2 || (lines == 0 && preferTwoLines))
        spec.tiers.removeFirst();
    return fitBalanced(text, spec, lines, measurer);
}

FitResult fitAttachedHeadline(const HeadlineText& text, double width, int lines, const TextMeasurer& measurer)
{
    const TypeStyle style = typeStyle(TextRole::Headline);
    FitSpec spec;
    spec.width = width;
    spec.weight = style.weight;
    spec.tracking = style.tracking;
    const FitTier big{1, 80, 68, 0};
    const FitTier two{2, 54, 46, 62};
    if (lines == 1)
        spec.tiers = {big, FitTier{1, 66, 56, 0}};
    else if (lines == 2)
        spec.tiers = {two};
    else
        spec.tiers = {big, two};
    return fitBalanced(text, spec, lines, measurer);
}

QString newHeadlineId(const QList<HeadlineItem>& items)
{
    // Starting past the length usually hits a free id at once. A list of h1 and h3 tries h3, finds
    // it taken and returns h4; the gap at h2 is not filled. The loop ends because a list of n
    // items can block at most n candidates. Add the new item before asking again, or the same id
    // comes back.
    for (qsizetype n = items.size() + 1;; ++n) {
        const QString candidate = QStringLiteral("h%1").arg(n);
        if (std::none_of(items.cbegin(), items.cend(),
                         [&candidate](const HeadlineItem& item) { return item.id == candidate; }))
            return candidate;
    }
}

bool parseHeadlineLine(const QString& line, const QList<Person>& people, HeadlineItem* out)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return false;
    HeadlineItem item;
    item.text = trimmed;
    const qsizetype bar = trimmed.indexOf(u'|');
    // Only the first bar splits, so "3|a|b" is rank 3 with the text "a|b". A line that starts with
    // a bar, or whose prefix matches no case below, keeps its whole text, bar included.
    if (bar > 0) {
        const QString prefix = trimmed.left(bar).trimmed();
        const QString rest = trimmed.mid(bar + 1).trimmed();
        const int rank = digitsValue(prefix);
        if (rank >= 1 && rank <= kMaxRankPrefix) {
            item.chip = HeadlineChip::Rank;
            item.rank = rank;
            item.text = rest;
        } else if (prefix.startsWith(u'@')) {
            item.form = HeadlineForm::Quote;
            const QString speaker = prefix.mid(1).trimmed();
            // Names must match exactly, and the first of several equal names wins. A match stores
            // the id, so a later change of the person's name shows in the headline; an unknown
            // name is kept as typed.
            const auto person = std::find_if(people.cbegin(), people.cend(),
                                             [&speaker](const Person& p) { return p.name == speaker; });
            if (person != people.cend())
                item.person = person->id;
            else
                item.name = speaker;
            item.text = rest;
        } else if (prefix == QLatin1String("!") || prefix == kBreakingWord) {
            item.chip = HeadlineChip::Breaking;
            item.text = rest;
        }
    }
    *out = std::move(item);
    return true;
}

QString headlineLine(const HeadlineItem& item, const QList<Person>& people)
{
    // The quote is tested first because a line has room for one prefix; a chip on a quote is
    // therefore not written.
    if (item.form == HeadlineForm::Quote) {
        const Person* person = personById(people, item.person);
        return u'@' + (person ? person->name : item.name) + u'|' + item.text;
    }
    if (item.chip == HeadlineChip::Breaking)
        return kBreakingWord + u'|' + item.text;
    if (item.chip == HeadlineChip::Rank)
        return QString::number(item.rank) + u'|' + item.text;
    return item.text;
}

QJsonObject headlineItemToJson(const HeadlineItem& item)
{
    QJsonObject json;
    json.insert(QStringLiteral("id"), item.id);
    const bool quote = item.form == HeadlineForm::Quote;
    json.insert(QStringLiteral("form"), quote ? QStringLiteral("quote") : QStringLiteral("plain"));
    // Any value but 1 or 2 is written as "auto". The reader takes only numbers here, so that word
    // leaves the default in place.
    json.insert(QStringLiteral("lines"), item.lines == 1 || item.lines == 2 ? QJsonValue(item.lines)
                                                                            : QJsonValue(QStringLiteral("auto")));
    json.insert(QStringLiteral("status"), item.approved ? QStringLiteral("approved") : QStringLiteral("draft"));
    json.insert(QStringLiteral("origin"), item.ai ? QStringLiteral("ai") : QStringLiteral("manual"));
    if (quote) {
        json.insert(QStringLiteral("quote"), item.text);
        if (!item.person.isEmpty())
            json.insert(QStringLiteral("person"), item.person);
        if (!item.name.isEmpty())
            json.insert(QStringLiteral("name"), item.name);
    } else {
        json.insert(QStringLiteral("text"), item.text);
    }
    switch (item.chip) {
    case HeadlineChip::Rank:
        json.insert(QStringLiteral("chip"), QJsonObject{{QStringLiteral("rank"), item.rank}});
        break;
    case HeadlineChip::Topic:
        json.insert(QStringLiteral("chip"),
                    QJsonObject{{QStringLiteral("topic"), QJsonArray{item.topic[0], item.topic[1]}}});
        break;
    case HeadlineChip::Breaking:
        json.insert(QStringLiteral("chip"), QJsonObject{{QStringLiteral("breaking"), true}});
        break;
    default:
        break;
    }
    return json;
}

bool headlineItemFromJson(const QJsonObject& object, HeadlineItem* out, QString* error)
{
    HeadlineItem item;
    item.id = jsonText(object, "id");
    const QJsonValue form = object.value(QLatin1String("form"));
    // A missing form means the default, but a form that is present and not a string reads as an
    // empty word and is refused.
    if (!form.isUndefined()) {
        const QString word = form.toString();
        if (word == QLatin1String("quote"))
            item.form = HeadlineForm::Quote;
        else if (word != QLatin1String("plain"))
            return fail(error, QStringLiteral("Headline form must be plain or quote."));
    }
    const QJsonValue lines = object.value(QLatin1String("lines"));
    if (lines.isDouble()) {
        const double n = lines.toDouble();
        // Comparing before the cast refuses 1.5 instead of cutting it to 1.
        if (n != 0.0 && n != 1.0 && n != 2.0)
            return fail(error, QStringLiteral("Headline lines must be auto, 1 or 2."));
        item.lines = int(n);
    }
    // Only the word "draft" makes a draft; a missing or unknown status counts as approved.
    item.approved = jsonText(object, "status") != QLatin1String("draft");
    item.ai = jsonText(object, "origin") == QLatin1String("ai");
    if (item.form == HeadlineForm::Quote) {
        item.text = jsonText(object, "quote", jsonText(object, "text"));
        item.person = jsonText(object, "person");
        item.name = jsonText(object, "name");
    } else {
        item.text = jsonText(object, "text");
    }
    const QJsonObject chip = object.value(QLatin1String("chip")).toObject();
    // If several chip keys are present, rank wins over topic and topic over breaking.
    if (chip.contains(QLatin1String("rank"))) {
        item.chip = HeadlineChip::Rank;
        const QJsonValue rank = chip.value(QLatin1String("rank"));
        const double n = rank.isDouble() ? rank.toDouble() : 1.0;
        // Clamping happens on the double, so the cast stays in int range: 2.9 becomes 2, 0 becomes
        // 1, and a huge number becomes the largest int.
        item.rank = int(std::clamp(std::floor(n), 1.0, double(std::numeric_limits<int>::max())));
    } else if (chip.contains(QLatin1String("topic"))) {
        item.chip = HeadlineChip::Topic;
        const QJsonArray topic = chip.value(QLatin1String("topic")).toArray();
        // Reading past the end of a QJsonArray gives an undefined value, so a topic with one entry
        // gets an empty second word.
        item.topic = {topic.at(0).toString(), topic.at(1).toString()};
    } else if (chip.value(QLatin1String("breaking")).toBool()) {
        item.chip = HeadlineChip::Breaking;
    }
    *out = std::move(item);
    return true;
}

QByteArray headlineListFile(const QList<HeadlineItem>& items)
{
    QJsonArray array;
    for (const HeadlineItem& item : items)
        array.append(headlineItemToJson(item));
    // JSON objects are written with their keys sorted; the version comes
    // first in the file, so it is moved there.
    QByteArray text = QJsonDocument(QJsonObject{{QStringLiteral("items"), array}}).toJson(QJsonDocument::Indented);
    // The first brace is the root's own. The inserted line may end in a comma because the items
    // key follows even for an empty list.
    const qsizetype open = text.indexOf('{');
    text.insert(open + 1, "\n    \"zevoHeadlines\": 1,");
    return text;
}

bool parseHeadlineListFile(const QByteArray& data, QList<HeadlineItem>* out, QString* error)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    const QJsonObject root = document.object();
    const QJsonValue items = root.value(QLatin1String("items"));
    // Malformed JSON gives a null document, which is caught here too. A missing or non-numeric
    // version reads as 0 and is refused; higher versions than 1 are accepted.
    if (!document.isObject() || root.value(QLatin1String("zevoHeadlines")).toInt(0) < 1 || !items.isArray())
        return fail(error, QStringLiteral("Not an ZEVO headline list (.zevoheadlines)."));
    const QJsonArray array = items.toArray();
    if (array.isEmpty() || array.size() > kMaxHeadlineListItems)
        return fail(error, QStringLiteral("A headline list has 1-%1 items.").arg(kMaxHeadlineListItems));
    // Items are gathered aside, so one bad headline refuses the whole file and leaves the caller's
    // list alone.
    QList<HeadlineItem> list;
    list.reserve(array.size());
    for (const QJsonValue& value : array) {
        if (!value.isObject())
            return fail(error, QStringLiteral("A headline must be an object."));
        HeadlineItem item;
        if (!headlineItemFromJson(value.toObject(), &item, error))
            return false;
        list.append(std::move(item));
    }
    *out = std::move(list);
    return true;
}

} // namespace tolv::news
