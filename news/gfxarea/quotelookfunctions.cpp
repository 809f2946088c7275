/*
 * Sets how the article shown looks: its background, size, headline placement, outlet and poster.
 * Handlers read the call into a local value or look up a record of the news area's production,
 * refuse before the card is touched, and finish through finishQuoteEdit, so a staged copy is not
 * edited. The background takes the longest path: most forms of its Value are first turned into one
 * backdrop object, which a single reader then reads, and the result is tested on a copy of the
 * card before it is stored.
 */
#include "news/gfxarea/quotelookfunctions.h"

#include "engine/areacontext.h"
#include "engine/functiontable.h"
#include "engine/model/inputitem.h"
#include "graphics/catalogue.h"
#include "news/backdrops/backdrops.h"
#include "news/core/newsarea.h"
#include "news/core/newsfunctions.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/quotefunctions.h"
#include "news/quotes/quotemodel.h"
#include "platform/textcut.h"

#include <QDir>
#include <QFileInfo>

namespace tolv::news {

namespace {

// --- the one-field looks -------------------------------------------------------------

template <class T, T QuoteContent::*field, bool (*parse)(const QString&, T*)>
FunctionResult setField(NewsGfxArea& area, const FunctionCall& call, InputItem& item, const char* message)
{
    // The member and its parser are template arguments that share the type T, so pairing a field
    // with the parser of another type does not compile. The value has no meaning until parse
    // succeeds.
    T value;
    if (!parse(call.value, &value))
        return FunctionResult::failure(QLatin1String(message));
    // Sending the present value again succeeds without a new revision or layout.
    if (item.quote.*field == value)
        return FunctionResult::success();
    item.quote.*field = value;
    return finishQuoteEdit(area, item);
}

// This wrapper and the two below exist because setField takes a message as well and so does not
// fit QuoteHandler.
FunctionResult setSize(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    return setField<QuoteSize, &QuoteContent::size, parseQuoteSize>(area, call, item,
                                                                    "Value must be auto, basic or full.");
}

FunctionResult setHeadlineWidth(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    return setField<HeadlineWidth, &QuoteContent::headlineWidth, parseHeadlineWidth>(
        area, call, item, "Value must be auto, safe or wide.");
}

FunctionResult setHeadlineVAlign(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    return setField<HeadlineVAlign, &QuoteContent::headlineVAlign, parseHeadlineVAlign>(
        area, call, item, "Value must be top, middle or bottom.");
}

// --- outlet and poster -----------------------------------------------------------

const ProductionNews* production(const NewsGfxArea& area)
{
    // Null when the engine has no news area; the callers then answer as if the outlet or poster
    // were not found. The pointer refers into the news area and is used only within the call.
    const NewsArea* news = newsAreaOf(area.context().engine());
    return news ? &news->production() : nullptr;
}

FunctionResult setOutlet(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    QuoteSettings& quote = item.quote;
    const QString text = call.value.trimmed();
    // An empty Value takes the outlet off the card, and succeeds at once when there is none.
    if (text.isEmpty()) {
        if (quote.outlet.isEmpty())
            return FunctionResult::success();
        // The source text it gave stays on the card.
        quote.outlet.clear();
        return finishQuoteEdit(area, item);
    }
    const ProductionNews* news = production(area);
    const Outlet* outlet = news ? findOutlet(news->outlets, text) : nullptr;
    if (!outlet)
        return FunctionResult::failure(QStringLiteral("No outlet %1 in this production (OutletAdd first).").arg(text));
    // The id is stored and not the text typed, while the name is copied into the source label, cut
    // to kQuoteProviderLength, over whatever stood there. There is no test for the same outlet, so
    // choosing it again after it was renamed brings the new name onto the card.
    quote.outlet = outlet->id;
    quote.source.provider = platform::cutShownText(outlet->name, kQuoteProviderLength);
    return finishQuoteEdit(area, item);
}

const Person* posterFor(const ProductionNews& news, const QString& text)
{
    // The production's own lookup goes first; the looser comparison runs only when it finds
    // nobody. That one ignores case and blanks, so "NEWS desk" meets "News Desk", and tries a
    // person's name and poster name. When several match, the first in the list wins. The pointer
    // refers into that list.
    if (const Person* person = news.person(text))
        return person;
    const QString key = personMatchKey(text);
    for (const Person& person : news.people) {
        if (personMatchKey(person.name) == key || personMatchKey(personPosterName(person)) == key)
            return &person;
    }
    return nullptr;
}

FunctionResult setPoster(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    const QString text = call.value.trimmed();
    const ProductionNews* news = production(area);
    // Empty text is kept away from posterFor, where its empty key would match a person whose name
    // or poster name is blank. Unlike QuoteOutlet, an empty Value is therefore refused.
    const Person* person = news && !text.isEmpty() ? posterFor(*news, text) : nullptr;
    if (!person)
        return FunctionResult::failure(
            QStringLiteral("No poster %1 in this production (PersonAdd with the SNS fields first).").arg(text));
    applyPoster(*person, item.quote, false);
    return finishQuoteEdit(area, item);
}

// --- the background --------------------------------------------------------------

QString backgroundHelp()
{
    // The forms follow the branches of setBackground, so a form added there has to be named here
    // too.
    return QStringLiteral("Value must be a background sample (theme, theme.red, solid.navy, pattern.dots.white "
                          "\u2026, transparent), none, graphic, input:<number | name>, graphic:<style>[|<palette>], "
                          "a JSON object or an image file.");
}

// Whether a Value names a picture file: any absolute path, or a relative one
// whose suffix is a picture format's. Whether the file exists is not asked
// here, so that a missing file and an unreadable one answer alike.
bool looksLikePicturePath(const QString& text)
{
    if (QDir::isAbsolutePath(text))
        return true;
    static const QStringList suffixes{QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("gif"),  QStringLiteral("bmp"), QStringLiteral("webp"),
                                      QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("heic"),
                                      QStringLiteral("heif")};
    // Only the part after the last dot counts, so a misspelt sample such as theme.redd is not
    // taken for a picture and gets the help text.
    return suffixes.contains(QFileInfo(text).suffix().toLower());
}

// Registration also calls this with "%1" as the path, which leaves the placeholder in the text for
// a path to be filled in later.
QString pictureProblem(const QString& path)
{
    return QStringLiteral("imageFile could not be read as a picture: %1").arg(path);
}

// Rewrites an input reference of the backdrop object into the input's key.
bool resolveUnderlay(const NewsGfxArea& area, QJsonObject& backdrop, QString* error)
{
    // resolveQuoteUnderlay expects a card's object with the backdrop inside it, so the backdrop is
    // wrapped for the call and taken out again. On failure the caller's object is unchanged.
    QJsonObject wrapped{{QStringLiteral("backdrop"), backdrop}};
    if (!area.resolveQuoteUnderlay(wrapped, error))
        return false;
    backdrop = wrapped.value(QLatin1String("backdrop")).toObject();
    return true;
}

FunctionResult setBackground(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    QuoteSettings& quote = item.quote;
    const QString text = call.value.trimmed();
    const QString lower = text.toLower();
    // Starting from the present backdrop means that none and graphic switch only the background:
    // after none, graphic brings the same backdrop back.
    Backdrop backdrop = quote.backdrop;
    // This start value also serves the forms that name a backdrop, so giving solid.navy to a card
    // whose background is none switches it on.
    QuoteBackground background = QuoteBackground::Graphic;
    // A caller from the network without a password opens no local file.
    const NamedFiles files = call.untrustedPeer ? NamedFiles::Keep : NamedFiles::Read;
    QString error;

    if (lower == QLatin1String("none") || lower == QLatin1String("off")) {
        background = QuoteBackground::None;
    } else if (lower == QLatin1String("graphic") || lower == QLatin1String("on")) {
        background = QuoteBackground::Graphic;
    } else {
        // The order of the tests counts: prefixes and JSON come first, then sample names, and a
        // path is considered only when no sample matches.
        QJsonObject object;
        bool reference = false;
        // Prefixes are matched in lower case but cut from the original text, 8 characters here and
        // 6 for input:, so that a name after them keeps its case.
        if (lower.startsWith(QLatin1String("graphic:"))) {
            graphics::GraphicSettings look;
            if (!graphics::parseSpec(text.mid(8), look, nullptr, &error, graphics::defaults()))
                return FunctionResult::failure(error);
            // The parsed look is written out as a backdrop object so that it goes through the same
            // reader as the other forms.
            object = {{QStringLiteral("type"), QStringLiteral("graphic")},
                      {QStringLiteral("style"), look.style},
                      {QStringLiteral("primary"), look.primary.name()},
                      {QStringLiteral("secondary"), look.secondary.name()}};
        } else if (lower.startsWith(QLatin1String("input:"))) {
            object = {{QStringLiteral("type"), QStringLiteral("input")},
                      {QStringLiteral("input"), text.mid(6).trimmed()}};
            // Only this form and free JSON can name an input, so only these two are resolved
            // below.
            reference = true;
        } else if (text.startsWith(u'{')) {
            if (!valueJsonObject(text, &object, &error))
                return FunctionResult::failure(error);
            reference = true;
        } else if (Backdrop sample; backdropSample(text, &sample)) {
            object = {{QStringLiteral("sample"), text}};
        } else if (looksLikePicturePath(text)) {
            // Refused here because Keep would otherwise carry the path on as mere text; the answer
            // is worded like the one for a file that cannot be read.
            if (files == NamedFiles::Keep)
                return FunctionResult::failure(pictureProblem(text));
            object = {{QStringLiteral("type"), QStringLiteral("photo")}, {QStringLiteral("imageFile"), text}};
        } else {
            return FunctionResult::failure(backgroundHelp());
        }
        // References become keys before the object is read, so the backdrop that is checked and
        // stored holds a key and not a typed number or name.
        if (reference && !resolveUnderlay(area, object, &error))
            return FunctionResult::failure(error);
        if (!backdropFromJson(object, &backdrop, quote.backdrop, &error, files))
            return FunctionResult::failure(error);
    }

    // The check needs the whole card before and after, with the background switch as well as the
    // backdrop. Working on a copy leaves the live card as it was when the change is refused.
    QuoteSettings candidate = quote;
    candidate.backdrop = backdrop;
    candidate.background = background;
    if (const QString problem = area.checkQuoteUnderlay(item.key, quote, candidate); !problem.isEmpty())
        return FunctionResult::failure(problem);
    // Asked only after the check, so a problem is reported even when the Value would change
    // nothing.
    if (backdrop == quote.backdrop && background == quote.background)
        return FunctionResult::success();
    quote.backdrop = std::move(backdrop);
    quote.background = background;
    return finishQuoteEdit(area, item);
}

} // namespace

void registerQuoteLookFunctions(NewsGfxArea& area, FunctionTable& table)
{
    // A background's Value can be descriptive text or a picture path, so it declares both; the
    // size and headline words declare neither.
    addQuoteFunctions(area, table, FunctionGroup::QuoteCards,
                      {
                          {"QuoteBackground", setBackground, CarriesText | CarriesPath},
                          {"QuoteSize", setSize},
                          {"QuoteHeadlineWidth", setHeadlineWidth},
                          {"QuoteHeadlineVAlign", setHeadlineVAlign},
                          {"QuoteOutlet", setOutlet, CarriesText},
                          {"QuotePoster", setPoster, CarriesText},
                      });
    // A backdrop's JSON names its picture file at its top.
    table.declared(QStringLiteral("QuoteBackground"))
        .carriesField(Parameter::Value, QStringLiteral("imageFile"), CarriesPath, pictureProblem(QStringLiteral("%1")));
}

} // namespace tolv::news
