/*
 * Reads and writes quotes, single articles and article lists as JSON. Reading lays a document over
 * a base: readOne handles one article's keys, quoteFromJson adds the "articles" list and the
 * chosen "article" around it, and articleFromJson and parseQuoteListFile reuse it for stand-alone
 * entries. Readers build a local copy and assign the result last, so a failed read returns false
 * with a message and leaves the caller's quote as it was. Writing runs through quoteToJson, which
 * articleToJson adapts for list entries and quoteListFile wraps into a file.
 */
#include "news/quotes/quotejson.h"

#include "news/backdrops/backdrops.h"
#include "news/core/sourcelabel.h"
#include "news/quotes/quotemodel.h"
#include "news/quotes/quotestarters.h"
#include "platform/files.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace tolv::news {

namespace {

// Returning false lets a caller set the message and leave in one statement. A null error pointer
// means that the caller does not want the message.
bool failWith(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

QString base64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QJsonArray spansJson(const QList<TextSpan>& spans)
{
    QJsonArray array;
    for (const TextSpan& span : spans)
        array.append(QJsonArray{span.start, span.end});
    return array;
}

// Drops the fraction and clamps before the cast, because casting a double outside int's range is
// undefined. 2.9 becomes 2, and 1e12 becomes 2147483647.
int wholePart(double v)
{
    return int(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

// [[start, end], ...]; false for anything else.
bool readSpans(const QJsonValue& value, QList<TextSpan>* out, QString* error)
{
    const QString message = QStringLiteral("highlights must be a list of [start, end] pairs.");
    if (!value.isArray())
        return failWith(error, message);
    QList<TextSpan> spans;
    for (const QJsonValue& entry : value.toArray()) {
        const QJsonArray pair = entry.toArray();
        if (!entry.isArray() || pair.size() != 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble())
            return failWith(error, message);
        // Order and bounds are not checked here: [9, 4] or an end past the text passes. Both
        // callers hand the list to normalisedSpans with the final text length afterwards.
        spans.append(TextSpan{wholePart(pair.at(0).toDouble()), wholePart(pair.at(1).toDouble())});
    }
    *out = spans;
    return true;
}

// Reduces a row's side to 0 or 1 and never fails; anything unrecognised is 0. As words, "1", "me",
// "나" and "right" give 1 whatever their case or outer spaces, while "2" gives 0. As numbers, each
// whole value except zero gives 1, so 2 gives 1 and 0.5 gives 0.
int rowSide(const QJsonValue& value)
{
    if (value.isString()) {
        const QString word = value.toString().trimmed().toLower();
        return word == QLatin1String("1") || word == QLatin1String("me") || word == QStringLiteral("나")
                       || word == QLatin1String("right")
                   ? 1
                   : 0;
    }
    if (value.isDouble()) {
        const double v = value.toDouble();
        return v != 0 && v == std::trunc(v) ? 1 : 0;
    }
    return 0;
}

// Builds a complete replacement list; nothing is merged with the rows already in out. A bare
// string is short for a row with just text, and numbers in the text columns are turned into
// strings by quoteRowText.
bool readItems(const QJsonValue& value, QList<QuoteItem>* out, QString* error)
{
    const QString message = QStringLiteral("items must be a list of objects (label, value, unit, text, note, side).");
    if (!value.isArray())
        return failWith(error, message);
    const QJsonArray array = value.toArray();
    if (array.size() > kMaxQuoteJsonItems)
        return failWith(error, QStringLiteral("At most %1 items.").arg(kMaxQuoteJsonItems));
    QList<QuoteItem> items;
    for (const QJsonValue& entry : array) {
        QuoteItem item;
        if (entry.isString()) {
            item.text = entry.toString();
        } else if (entry.isObject()) {
            const QJsonObject o = entry.toObject();
            item.label = quoteRowText(o.value(QLatin1String("label")));
            item.value = quoteRowText(o.value(QLatin1String("value")));
            item.unit = quoteRowText(o.value(QLatin1String("unit")));
            item.text = quoteRowText(o.value(QLatin1String("text")));
            item.note = quoteRowText(o.value(QLatin1String("note")));
            item.side = rowSide(o.value(QLatin1String("side")));
        } else {
            return failWith(error, message);
        }
        items.append(item);
    }
    *out = items;
    return true;
}

// Merges the given keys into an existing speaker. An absent key keeps its old value, while a
// present key that is not a string empties the field, since toString() then returns an empty
// string.
bool readSpeaker(const QJsonObject& json, QuoteSpeaker* speaker, QString* error)
{
    QuoteSpeaker s = *speaker;
    const QString oldText = s.text;
    for (auto [key, field] : {std::pair{"person", &s.person}, std::pair{"name", &s.name},
                              std::pair{"title", &s.title}, std::pair{"text", &s.text},
                              std::pair{"context", &s.context}}) {
        if (json.contains(QLatin1String(key)))
            *field = json.value(QLatin1String(key)).toString();
    }
    // Highlights are positions in the text, so they must follow it. Explicit ones are taken as
    // positions in the new text; otherwise the old ones are remapped when the text changed.
    if (json.contains(QLatin1String("highlights"))) {
        if (!readSpans(json.value(QLatin1String("highlights")), &s.highlights, error))
            return false;
    } else if (s.text != oldText) {
        s.highlights = remapSpans(s.highlights, oldText, s.text);
    }
    s.highlights = normalisedSpans(s.highlights, int(s.text.size()));
    *speaker = s;
    return true;
}

// readOne indexes up to two speakers and applySpeaker takes the first, so both call this
// beforehand. Existing entries stay, even beyond two.
void padSpeakers(QuoteContent& c)
{
    while (c.speakers.size() < 2)
        c.speakers.append(QuoteSpeaker());
}

// "speaker": {...} sets the first speaker's person, name and title (a
// fact-check's claimant); its text and highlights stay.
bool applySpeaker(const QJsonObject& json, QuoteContent& c, QString* error)
{
    const QJsonValue value = json.value(QLatin1String("speaker"));
    if (!value.isObject() || value.toObject().isEmpty())
        return true;
    padSpeakers(c);
    // Read into a copy, so that a text or highlights key inside "speaker" is parsed but then
    // dropped with it.
    QuoteSpeaker read = c.speakers.first();
    if (!readSpeaker(value.toObject(), &read, error))
        return false;
    QuoteSpeaker& first = c.speakers.first();
    first.person = read.person;
    first.name = read.name;
    first.title = read.title;
    return true;
}

// Accepts objects or bare strings as entries and replaces the whole list. An object without a
// usable anchor gets -1; readOne later fits the anchors to the text.
bool readPullouts(const QJsonValue& value, QList<QuotePullout>* out, QString* error)
{
    if (!value.isArray())
        return failWith(error, QStringLiteral("pullouts must be a list."));
    QList<QuotePullout> boxes;
    for (const QJsonValue& entry : value.toArray()) {
        QuotePullout box;
        if (entry.isObject()) {
            box.text = entry.toObject().value(QLatin1String("text")).toString();
            box.anchor = entry.toObject().value(QLatin1String("anchor")).toInt(-1);
        } else {
            box.text = entry.toString();
        }
        // Blank boxes are dropped before the limit is checked, so five entries of which two are
        // blank still pass as three.
        if (!box.text.trimmed().isEmpty())
            boxes.append(box);
    }
    if (boxes.size() > 3)
        return failWith(error, QStringLiteral("At most %1 pull-out boxes.").arg(3));
    *out = boxes;
    return true;
}

// The top level of a quote: the current article and the reveal position.
bool readOne(const QJsonObject& json, QuoteSettings* out, const QuoteSettings& base, QString* error,
             NamedFiles files)
{
    auto has = [&json](const char* key) { return json.contains(QLatin1String(key)); };
    auto value = [&json](const char* key) { return json.value(QLatin1String(key)); };
    auto text = [&json](const char* key) { return json.value(QLatin1String(key)).toString(); };
    // A value that is not a boolean is ignored and the field keeps its base value; no error is
    // raised, unlike for the word-valued keys below.
    auto readBool = [&](const char* key, bool* field) {
        if (value(key).isBool())
            *field = value(key).toBool();
    };
    auto fail = [error](const QString& message) { return failWith(error, message); };

    // Starting from the base makes each absent key mean "unchanged". As the base is copied here
    // and out is assigned at the end, both may refer to the same object.
    QuoteSettings s = base;
    padSpeakers(s);
    if (has("template") && !parseQuoteTemplate(text("template"), &s.cardTemplate))
        return fail(QStringLiteral("template must be %1.").arg(quoteTemplateIdList()));
    if (has("size") && !parseQuoteSize(text("size"), &s.size))
        return fail(QStringLiteral("size must be auto, basic or full."));
    if (has("backdrop")) {
        const QJsonValue v = value("backdrop");
        // Null resets the backdrop to its default, a string is short for an object holding just
        // "sample", and an object is read with the current backdrop as its base.
        if (v.isNull()) {
            s.backdrop = Backdrop();
        } else {
            const QJsonObject object = v.isString() ? QJsonObject{{QStringLiteral("sample"), v}} : v.toObject();
            if (!backdropFromJson(object, &s.backdrop, s.backdrop, error, files))
                return false;
        }
    }
    if (has("outlet"))
        s.outlet = text("outlet").trimmed();
    readBool("outletShort", &s.outletShort);
    readBool("outletMark", &s.outletMark);
    readBool("headlineExtras", &s.headlineExtras);
    if (has("headlineWidth") && !parseHeadlineWidth(text("headlineWidth"), &s.headlineWidth))
        return fail(QStringLiteral("headlineWidth must be auto, safe or wide."));
    if (has("headlineVAlign") && !parseHeadlineVAlign(text("headlineVAlign"), &s.headlineVAlign))
        return fail(QStringLiteral("headlineVAlign must be top, middle or bottom."));
    // Kept from before the loop below, because remapping highlights and pull-out anchors needs
    // both the old and the new text.
    const QString oldText = s.text;
    for (auto [key, field] : {std::pair{"text", &s.text}, std::pair{"headline", &s.headline},
                              std::pair{"section", &s.section}, std::pair{"time", &s.time},
                              std::pair{"platform", &s.platform}, std::pair{"account", &s.account},
                              std::pair{"handle", &s.handle}, std::pair{"person", &s.person},
                              std::pair{"posted", &s.posted}}) {
        if (has(key))
            *field = text(key);
    }
    readBool("verified", &s.verified);
    readBool("hideAccount", &s.hideAccount);
    readBool("highlightStep", &s.highlightStep);
    readBool("auto", &s.autoPage);
    readBool("animations", &s.animations);
    readBool("continuation", &s.continuation);
    if (has("autoSeconds")) {
        // toInt(-1) returns -1 for a number with a fraction, so 2.5 is refused just like a string
        // or a negative value.
        const int seconds = value("autoSeconds").isDouble() ? value("autoSeconds").toInt(-1) : -1;
        if (seconds < 0 || seconds > 120)
            return fail(QStringLiteral("autoSeconds must be 0 (by length) to 120."));
        s.autoSeconds = seconds;
    }
    if (has("background")) {
        const QString word = text("background").trimmed().toLower();
        if (word == QLatin1String("graphic"))
            s.background = QuoteBackground::Graphic;
        else if (word == QLatin1String("none") || word == QLatin1String("transparent"))
            s.background = QuoteBackground::None;
        else
            return fail(QStringLiteral("background must be graphic or none."));
    }
    // A present but empty value clears the photo; an absent key leaves it.
    if (has("photoData"))
        s.photo = QByteArray::fromBase64(text("photoData").toLatin1());
    if (has("items") && !readItems(value("items"), &s.items, error))
        return false;
    if (has("verdict") && !parseQuoteVerdict(text("verdict"), &s.verdict))
        return fail(QStringLiteral("verdict must be true, mostlytrue, half, mostlyfalse, false or unproven."));
    if (has("note"))
        s.note = text("note");
    if (has("imageData")) {
        const QByteArray bytes = QByteArray::fromBase64(text("imageData").toLatin1());
        // The bytes must decode as a picture before they are accepted. An empty value skips the
        // test and clears the picture.
        if (!bytes.isEmpty() && decodePicture(bytes, 64).isNull())
            return fail(QStringLiteral("imageData is not a picture."));
        s.imageData = bytes;
    }
    // With NamedFiles::Keep the key is ignored and no file is opened here. It comes after
    // imageData, so a named file wins when both are given, and an empty path clears the picture.
    if (has("imageFile") && files == NamedFiles::Read) {
        const QString path = text("imageFile").trimmed();
        if (path.isEmpty()) {
            s.imageData.clear();
        } else {
            QByteArray bytes;
            // The file's bytes go through normalizeQuoteImage before they are kept, and an empty
            // result is reported as an error with the path.
            if (platform::files::readRegular(path, kMaxQuoteImageFileBytes, &bytes))
                bytes = normalizeQuoteImage(bytes);
            if (bytes.isEmpty())
                return fail(QStringLiteral("imageFile could not be read as a picture: %1").arg(path));
            s.imageData = bytes;
        }
    }
    // Three states in one int: 1 for on, 0 for off and -1 for automatic, the last written as null
    // or "auto".
    if (has("itemSteps")) {
        const QJsonValue v = value("itemSteps");
        if (v.isBool())
            s.itemSteps = v.toBool() ? 1 : 0;
        else if (v.isNull() || (v.isString() && v.toString().trimmed().compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0))
            s.itemSteps = -1;
        else
            return fail(QStringLiteral("itemSteps must be true, false or \"auto\"."));
    }
    if (has("highlights")) {
        if (!readSpans(value("highlights"), &s.highlights, error))
            return false;
    } else if (s.text != oldText) {
        s.highlights = remapSpans(s.highlights, oldText, s.text);
    }
    // Runs even when neither text nor highlights were given, so spans that came with the base are
    // fitted to the text too.
    s.highlights = normalisedSpans(s.highlights, int(s.text.size()));
    if (has("pullouts")) {
        if (!readPullouts(value("pullouts"), &s.pullouts, error))
            return false;
    } else if (s.text != oldText) {
        // Boxes sent along with the new text are taken as they are; just the ones carried over
        // from the base need their anchors moved.
        for (QuotePullout& box : s.pullouts)
            box.anchor = remapPosition(box.anchor, oldText, s.text, 8);
    }
    // Any negative anchor becomes -1, and the rest stop at the end of the text: for 40 characters,
    // -7 gives -1 and 55 gives 40.
    for (QuotePullout& box : s.pullouts)
        box.anchor = box.anchor < 0 ? -1 : std::min(box.anchor, int(s.text.size()));
    if (has("speakers")) {
        const QJsonArray speakers = value("speakers").toArray();
        if (!value("speakers").isArray() || speakers.size() > 2)
            return fail(QStringLiteral("speakers must be a list of at most 2 objects."));
        // Entries are matched by position and merged, so a list with one object changes the first
        // speaker and leaves the second. padSpeakers above makes both indexes valid.
        for (int i = 0; i < speakers.size(); ++i) {
            if (!readSpeaker(speakers.at(i).toObject(), &s.speakers[i], error))
                return false;
        }
    }
    if (has("source") && !sourceFromJson(value("source").toObject(), &s.source, s.source, error))
        return false;
    if (has("step")) {
        const QJsonObject step = value("step").toObject();
        // When "step" is present, a missing or negative anchor or stage becomes 0 instead of
        // keeping the base value. No upper limit is applied here.
        s.anchor = std::max(0, step.value(QLatin1String("anchor")).toInt(0));
        s.stage = std::max(0, step.value(QLatin1String("stage")).toInt(0));
    }
    // Must come after the last field is set, so that it works on the final values.
    syncArticle(s);
    *out = std::move(s);
    return true;
}

// A list entry without "template": the look, speakers and poster of the top
// level's article with the entry's own per-article keys.
bool readInheriting(const QJsonObject& entry, const QuoteContent& top, QuoteContent* out, QString* error)
{
    QuoteContent a = top;
    a.outlet.clear();
    a.outletShort = false;
    a.headline.clear();
    a.section.clear();
    a.time.clear();
    a.source = SourceInfo();
    a.headlineExtras = false;
    a.text.clear();
    a.highlights.clear();
    a.pullouts.clear();
    a.items.clear();
    a.verdict = QuoteVerdict::Unproven;
    a.note.clear();
    // A fact-check's claimant belongs to the single article, so the inherited name is cleared here
    // and applySpeaker fills in the entry's own below. Other templates keep the top level's
    // speakers.
    const bool factCheck = a.cardTemplate == QuoteTemplate::FactCheck;
    if (factCheck && !a.speakers.isEmpty()) {
        a.speakers.first().person.clear();
        a.speakers.first().name.clear();
        a.speakers.first().title.clear();
    }
    // Just these keys are taken from the entry. Others, such as "size" or "backdrop", are ignored,
    // so the look stays that of the top level.
    QJsonObject own;
    for (const char* key : {"outlet", "outletShort", "headline", "section", "time", "source", "headlineExtras", "text",
                            "highlights", "pullouts", "items", "verdict", "note"}) {
        if (entry.contains(QLatin1String(key)))
            own.insert(QLatin1String(key), entry.value(QLatin1String(key)));
    }
    QuoteSettings read;
    if (!readOne(own, &read, quoteOfItem(a), error, NamedFiles::Keep))
        return false;
    a = currentArticle(read);
    if (factCheck && !applySpeaker(entry, a, error))
        return false;
    const QByteArray photo = QByteArray::fromBase64(entry.value(QLatin1String("photoData")).toString().toLatin1());
    // Here photoData is a picture for the backdrop, not the card's own photo. It is used just when
    // the inherited backdrop is a photo marked articlePhoto, and a missing photoUrl then empties
    // the stored address.
    if (!photo.isEmpty() && a.backdrop.kind == BackdropKind::Photo && a.backdrop.articlePhoto) {
        a.backdrop.imageData = photo;
        a.backdrop.imageUrl = entry.value(QLatin1String("photoUrl")).toString();
    }
    *out = std::move(a);
    return true;
}

} // namespace

// Whole numbers below 2^53 in size, where a double still holds every integer exactly, are printed
// in full: 1234567 stays "1234567". Others get six significant digits, so 2.5 stays "2.5" but
// 1234567.5 becomes "1.23457e+06".
QString quoteNumberText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9007199254740992.0)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 6);
}

// Booleans, null, lists, objects and missing keys all give an empty string, so a row with an odd
// cell is still read instead of failing.
QString quoteRowText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return quoteNumberText(value.toDouble());
    return QString();
}

// Takes the style of the current article and lays the template's starter content over it. If the
// starter cannot be read, the styled article is returned without it and no error is reported.
QuoteContent newQuoteItem(QuoteTemplate t, const QuoteContent& current)
{
    QuoteContent article = quoteItemStyle(current);
    // The row-step choice was made for the old template, so changing template puts it back to
    // automatic.
    if (t != current.cardTemplate)
        article.itemSteps = -1;
    article.cardTemplate = t;
    QuoteSettings filled;
    if (quoteFromJson(quoteTemplateStarter(t), &filled, quoteOfItem(article), nullptr))
        article = currentArticle(filled);
    // Set again because the starter read replaces the whole article, template included.
    article.cardTemplate = t;
    return article;
}

// Some keys are written every time, others just when they differ from a default. A reader sees an
// omitted key as "keep the base value", so such output restores the same quote only over a base
// that holds those defaults.
QJsonObject quoteToJson(const QuoteSettings& s)
{
    QJsonObject json;
    auto put = [&json](const char* key, const QJsonValue& value) { json.insert(QLatin1String(key), value); };
    auto putText = [&put](const char* key, const QString& text) {
        if (!text.isEmpty())
            put(key, text);
    };
    put("template", quoteTemplateId(s.cardTemplate));
    put("text", s.text);
    put("highlights", spansJson(s.highlights));
    put("source", sourceToJson(s.source));
    put("highlightStep", s.highlightStep);
    put("auto", s.autoPage);
    put("autoSeconds", s.autoSeconds);
    put("background", s.background == QuoteBackground::None ? QStringLiteral("none") : QStringLiteral("graphic"));
    put("animations", s.animations);
    put("continuation", s.continuation);
    put("step", QJsonObject{{QStringLiteral("anchor"), s.anchor}, {QStringLiteral("stage"), s.stage}});
    QJsonArray pullouts;
    for (const QuotePullout& box : s.pullouts)
        pullouts.append(QJsonObject{{QStringLiteral("text"), box.text}, {QStringLiteral("anchor"), box.anchor}});
    put("pullouts", pullouts);
    QJsonArray speakers;
    for (const QuoteSpeaker& speaker : s.speakers) {
        QJsonObject o{{QStringLiteral("text"), speaker.text}};
        for (auto [key, field] : {std::pair{"person", &speaker.person}, std::pair{"name", &speaker.name},
                                  std::pair{"title", &speaker.title}, std::pair{"context", &speaker.context}}) {
            if (!field->isEmpty())
                o.insert(QLatin1String(key), *field);
        }
        // An absent "highlights" key is not the same as an empty list when read over a speaker
        // that has highlights: absent keeps or remaps them, empty removes them.
        if (!speaker.highlights.isEmpty())
            o.insert(QStringLiteral("highlights"), spansJson(speaker.highlights));
        speakers.append(o);
    }
    put("speakers", speakers);
    for (auto [key, field] : {std::pair{"headline", &s.headline}, std::pair{"section", &s.section},
                              std::pair{"time", &s.time}, std::pair{"platform", &s.platform},
                              std::pair{"account", &s.account}, std::pair{"handle", &s.handle},
                              std::pair{"person", &s.person}, std::pair{"posted", &s.posted},
                              std::pair{"outlet", &s.outlet}, std::pair{"note", &s.note}})
        putText(key, *field);
    if (s.verified)
        put("verified", true);
    if (s.hideAccount)
        put("hideAccount", true);
    if (!s.photo.isEmpty())
        put("photoData", base64(s.photo));
    put("size", quoteSizeId(s.size));
    if (!(s.backdrop == Backdrop()))
        put("backdrop", backdropToJson(s.backdrop, true));
    if (s.outletShort)
        put("outletShort", true);
    if (!s.outletMark)
        put("outletMark", false);
    if (s.headlineExtras)
        put("headlineExtras", true);
    put("headlineWidth", headlineWidthId(s.headlineWidth));
    if (s.headlineVAlign != HeadlineVAlign::Middle)
        put("headlineVAlign", headlineVAlignId(s.headlineVAlign));
    if (!s.items.isEmpty()) {
        QJsonArray items;
        for (const QuoteItem& item : s.items) {
            QJsonObject o;
            for (auto [key, field] : {std::pair{"label", &item.label}, std::pair{"value", &item.value},
                                      std::pair{"unit", &item.unit}, std::pair{"text", &item.text},
                                      std::pair{"note", &item.note}}) {
                if (!field->isEmpty())
                    o.insert(QLatin1String(key), *field);
            }
            if (item.side != 0)
                o.insert(QStringLiteral("side"), item.side);
            items.append(o);
        }
        put("items", items);
    }
    if (s.verdict != QuoteVerdict::Unproven)
        put("verdict", quoteVerdictId(s.verdict));
    if (!s.imageData.isEmpty())
        put("imageData", base64(s.imageData));
    // Automatic (-1) is expressed by leaving the key out; articleToJson adds it back as "auto".
    if (s.itemSteps >= 0)
        put("itemSteps", s.itemSteps > 0);
    if (!s.articles.isEmpty()) {
        QJsonArray articles;
        // Each entry carries a "template" key, so quoteFromJson reads it back through
        // articleFromJson as a complete article and not as one that inherits from the top level.
        for (const QuoteContent& article : quoteArticles(s))
            articles.append(articleToJson(article));
        put("articles", articles);
        put("article", s.article);
    }
    return json;
}

// Without "articles" or "article" the document is a plain quote for readOne. Otherwise the list is
// settled first, then the chosen article is loaded, and last the top-level keys are applied over
// it.
bool quoteFromJson(const QJsonObject& json, QuoteSettings* out, const QuoteSettings& base, QString* error,
                   NamedFiles files)
{
    const bool hasList = json.contains(QLatin1String("articles"));
    if (!hasList && !json.contains(QLatin1String("article")))
        return readOne(json, out, base, error, files);
    QJsonObject top = json;
    top.remove(QLatin1String("articles"));
    top.remove(QLatin1String("article"));
    QuoteSettings s = base;
    syncArticle(s);
    if (hasList) {
        const QJsonValue list = json.value(QLatin1String("articles"));
        if (!list.isArray())
            return failWith(error, QStringLiteral("articles must be a list of quote objects."));
        if (list.toArray().size() > kMaxQuoteArticles)
            return failWith(error, QStringLiteral("At most %1 items.").arg(kMaxQuoteArticles));
        // The top level read over the base, used just as the model for entries without a template.
        // The quote returned in out comes from the second read at the end.
        QuoteSettings scratch;
        if (!readOne(top, &scratch, base, error, files))
            return false;
        QList<QuoteContent> articles;
        for (const QJsonValue& value : list.toArray()) {
            const QJsonObject entry = value.toObject();
            QuoteContent article;
            // An entry with a template starts from a blank QuoteContent; one without takes over
            // the top level's look through readInheriting.
            const bool ok = entry.contains(QLatin1String("template"))
                                ? articleFromJson(entry, &article, QuoteContent(), error, files)
                                : readInheriting(entry, currentArticle(scratch), &article, error);
            if (!ok)
                return false;
            articles.append(article);
        }
        s.articles = articles;
    }
    // A missing or non-integer "article" keeps the current index.
    const int index = json.value(QLatin1String("article")).toInt(s.article);
    if (!s.articles.isEmpty()) {
        if (index != s.article || hasList) {
            loadArticle(s, index);
        } else {
            // The index did not change, so just the QuoteContent part is refreshed from the list;
            // members that QuoteSettings adds itself keep their values. The clamp covers a stored
            // index outside the list.
            static_cast<QuoteContent&>(s) = s.articles.at(std::clamp(index, 0, int(s.articles.size()) - 1));
        }
    }
    // Top-level keys win over the loaded article: {"article": 1, "text": "A"} selects article 1
    // and then sets its text to "A".
    return readOne(top, out, s, error, files);
}

// Writes one article for a list. The reveal position is removed, since it belongs to the running
// quote, and several keys that quoteToJson omits are spelled out so that a reader's base cannot
// show through.
QJsonObject articleToJson(const QuoteContent& article)
{
    QJsonObject json = quoteToJson(quoteOfItem(article));
    json.remove(QLatin1String("step"));
    // Null makes readOne reset the backdrop, where an absent key would keep the base's.
    if (!json.contains(QLatin1String("backdrop")))
        json.insert(QStringLiteral("backdrop"), QJsonValue::Null);
    json.insert(QStringLiteral("headlineVAlign"), headlineVAlignId(article.headlineVAlign));
    json.insert(QStringLiteral("outletMark"), article.outletMark);
    if (article.itemSteps < 0)
        json.insert(QStringLiteral("itemSteps"), QStringLiteral("auto"));
    return json;
}

// Reads one article without touching any list or reveal position: those keys are removed first.
// "speaker" is applied after the main read, so its person, name and title win over the first entry
// of "speakers".
bool articleFromJson(const QJsonObject& json, QuoteContent* out, const QuoteContent& base, QString* error,
                     NamedFiles files)
{
    QJsonObject own = json;
    for (const char* key : {"articles", "article", "step", "speaker"})
        own.remove(QLatin1String(key));
    QuoteSettings read;
    if (!readOne(own, &read, quoteOfItem(base), error, files))
        return false;
    QuoteContent article = currentArticle(read);
    if (!applySpeaker(json, article, error))
        return false;
    *out = std::move(article);
    return true;
}

// Pretty-prints the articles in order under the marker key that parseQuoteListFile looks for. It
// sets no limit on the count, whereas the parser refuses an empty list or one above
// kMaxQuoteArticles.
QByteArray quoteListFile(const QList<QuoteContent>& articles)
{
    QJsonArray items;
    for (const QuoteContent& article : articles)
        items.append(articleToJson(article));
    const QJsonObject file{{QStringLiteral("zevoQuotes"), 1}, {QStringLiteral("items"), items}};
    return QJsonDocument(file).toJson(QJsonDocument::Indented);
}

bool parseQuoteListFile(const QByteArray& bytes, QList<QuoteContent>* out, QString* error)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonObject file = document.object();
    // Bytes that are not JSON give a null document and end up here as well. A marker of 1 or any
    // larger integer is accepted.
    if (!document.isObject() || file.value(QLatin1String("zevoQuotes")).toInt(0) < 1
        || !file.value(QLatin1String("items")).isArray())
        return failWith(error, QStringLiteral("Not an ZEVO quote list (.zevoquotes)."));
    const QJsonArray items = file.value(QLatin1String("items")).toArray();
    if (items.isEmpty() || items.size() > kMaxQuoteArticles)
        return failWith(error, QStringLiteral("A quote list has 1-%1 items.").arg(kMaxQuoteArticles));
    QList<QuoteContent> articles;
    for (int i = 0; i < items.size(); ++i) {
        if (!items.at(i).isObject())
            return failWith(error, QStringLiteral("items[%1] must be an object.").arg(i));
        QuoteContent article;
        // The base is blank, so an entry without a template gets defaults and inherits nothing
        // from its neighbours. NamedFiles::Keep leaves imageFile keys in a list unread. One bad
        // entry rejects the whole list.
        if (!articleFromJson(items.at(i).toObject(), &article, QuoteContent(), error, NamedFiles::Keep))
            return false;
        articles.append(article);
    }
    *out = articles;
    return true;
}

} // namespace tolv::news
