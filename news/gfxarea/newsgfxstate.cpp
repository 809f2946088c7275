// The state document's attributes of news bar and quote card inputs, part of
// the input's "newsGraphics" child that the news area writes.

#include "engine/engine.h"
#include "engine/xmltext.h"
#include "news/backdrops/backdrops.h"
#include "news/bars/barcolours.h"
#include "news/bars/barstyles.h"
#include "news/bars/headlines.h"
#include "news/bars/newsbar.h"
#include "news/bars/tickerlines.h"
#include "news/bars/weather.h"
#include "news/core/newsarea.h"
#include "news/core/signwindow.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/quotes/quotemodel.h"

namespace tolv::news {

namespace {

// The news escape, then each line feed as a character reference.
QString gfxEscape(const QString& text)
{
    // Escaping must come first: done the other way round, the ampersand of the reference would
    // itself be escaped. The reference is needed because an XML reader turns a raw line feed in an
    // attribute into a space. "A", line feed, "B" comes out as A&#10;B.
    return newsXmlEscape(text).replace(u'\n', QLatin1String("&#10;"));
}

// Writes its own leading space, so calls can follow one another without a separator. The name goes
// in unescaped and must be a plain attribute name.
void truth(QString& out, QLatin1StringView name, bool value)
{
    out += u' ';
    out += name;
    out += QLatin1String("=\"");
    appendTruth(out, value);
    out += u'"';
}

// Takes 64 bits so that list sizes and plain ints both fit without a cast at the call.
void number(QString& out, QLatin1StringView name, qint64 value)
{
    appendAttribute(out, name, QString::number(value));
}

// Describes the live bar. The staged copy is consulted for nothing but the "staged" flag, so
// staged edits to texts or colours do not show in the other attributes.
QString barAttributes(const Engine& engine, const InputItem& item)
{
    const NewsBarSettings& bar = item.newsBar;
    const QList<Person> people = newsPeople(engine);
    const HeadlineItem* current = bar.currentItem();
    QString out;
    // Counted from 1, with 0 for no current headline. A stored index past the end is pulled back:
    // current 7 with 3 items clamps to 2 and is written as 3. The clamp runs only when there is a
    // current item, since std::clamp is undefined when its upper bound is below its lower one.
    number(out, QLatin1String("headline"), current ? std::clamp(bar.current, 0, int(bar.items.size()) - 1) + 1 : 0);
    number(out, QLatin1String("headlines"), bar.items.size());
    // True only when the headline part is switched on as well; a bar without that part reports
    // false even if headlineIn is still set.
    truth(out, QLatin1String("headlineIn"), bar.partHeadline && bar.headlineIn);
    appendAttribute(out, QLatin1String("headlineText"), current ? gfxEscape(headlineText(*current, people).text) : QString());
    // With no current headline the form reads "plain" and the text is empty, so a reader must look
    // at "headline" being 0 to tell that case apart.
    appendAttribute(out, QLatin1String("headlineForm"),
                    current && current->form == HeadlineForm::Quote ? QStringLiteral("quote") : QStringLiteral("plain"));
    truth(out, QLatin1String("breaking"), bar.breaking);

    appendAttribute(out, QLatin1String("placement"), placementId(bar.placement));
    appendAttribute(out, QLatin1String("topic"), gfxEscape(bar.topic));
    truth(out, QLatin1String("ticker"), bar.partTicker);
    number(out, QLatin1String("tickerItems"), bar.tickerItems.size());
    // Every mode number other than 1 is written as "flip".
    appendAttribute(out, QLatin1String("tickerMode"), bar.tickerMode == 1 ? QStringLiteral("scroll") : QStringLiteral("flip"));
    // A count of cities, not an on/off flag.
    number(out, QLatin1String("weather"), bar.cities.size());

    truth(out, QLatin1String("overflow"), bar.textOverflow);
    // False when there is no current headline, not only when it is approved.
    truth(out, QLatin1String("draft"), current && !current->approved);

    appendAttribute(out, QLatin1String("row"), attachRowId(bar.row));
    appendAttribute(out, QLatin1String("composition"), compositionId(bar.composition()));
    number(out, QLatin1String("tickerLines"), tickerLineCount(bar));
    appendAttribute(out, QLatin1String("weatherSource"), weatherSourceId(bar.weatherSource));
    truth(out, QLatin1String("weatherStale"), bar.resolvedStale);
    appendAttribute(out, QLatin1String("colours"), bar.colours.isDefault() ? QStringLiteral("theme") : QStringLiteral("custom"));

    // Presence of a staged copy is enough here; its contents are not compared with the live bar.
    truth(out, QLatin1String("staged"), newsBarStaged(engine, item.key) != nullptr);

    appendAttribute(out, QLatin1String("template"), barStyleId(bar.style));
    // The style that effectiveStyle settles on for this bar, which may differ from the chosen one
    // written just before.
    appendAttribute(out, QLatin1String("templateDrawn"), barStyleId(effectiveStyle(bar)));
    const QString palette = barPaletteOf(bar.colours);
    // An empty palette name is written as "custom". This is decided apart from "colours", which
    // only asks whether the colours are the defaults.
    appendAttribute(out, QLatin1String("palette"), palette.isEmpty() ? QStringLiteral("custom") : palette);
    return out;
}

// Starts from the values stored on the card and replaces them with those of the laid-out card when
// a layout exists, so the attributes are filled in even before the first layout.
QString quoteAttributes(const Engine& engine, const InputItem& item)
{
    const QuoteSettings& card = item.quote;
    // The total covers the card's own highlights and those of its speakers: 2 on the card and
    // speakers with 1 and 3 give 6.
    int highlights = int(card.highlights.size());
    for (const QuoteSpeaker& speaker : card.speakers)
        highlights += int(speaker.highlights.size());

    int step = card.stepIndex;
    int steps = card.stepCount;
    int page = card.stepPage;
    int pages = card.pageCount;
    bool overflow = card.layoutOverflow;
    QuoteSize used = int(card.size) >= 2 ? card.size : QuoteSize::Basic;
    int itemsShown = 0;
    const std::shared_ptr<const QuoteLayout> layout = quoteLayout(engine, item.key);
    if (layout) {
        // The position is worked out again from the anchor and stage against the present steps, as
        // the stored index may belong to an earlier layout.
        step = layout->stepIndexFor(card.anchor, card.stage);
        steps = int(layout->steps.size());
        // A step outside the list must not index it; the page then falls back to the first.
        page = step >= 0 && step < steps ? layout->steps.at(step).page : 0;
        pages = int(layout->pages.size());
        used = layout->size;
        overflow = layout->squeezed;
        // The guard keeps the clamp's range valid. A step of -1 among 4 steps is clamped to 0
        // here, so the first step's items are counted although the "step" attribute says 0.
        if (steps > 0)
            itemsShown = layout->steps.at(std::clamp(step, 0, steps - 1)).items;
    }
    const NewsArea* area = newsAreaOf(engine);
    // Stays null without a news area, without an outlet id on the card, or when the production
    // does not know the id.
    const Outlet* outlet = area && !card.outlet.isEmpty() ? area->production().outlet(card.outlet) : nullptr;
    const QuoteTemplate t = card.cardTemplate;

    QString out;
    appendAttribute(out, QLatin1String("quoteTemplate"), quoteTemplateId(t));
    // Steps and pages are stored from 0 and written from 1, so an index of -1 becomes 0.
    number(out, QLatin1String("step"), step + 1);
    number(out, QLatin1String("steps"), steps);
    number(out, QLatin1String("page"), page + 1);
    number(out, QLatin1String("pages"), pages);
    number(out, QLatin1String("highlights"), highlights);
    number(out, QLatin1String("pullouts"), card.pullouts.size());

    truth(out, QLatin1String("auto"), card.autoPage);
    truth(out, QLatin1String("overflow"), overflow);
    QStringList warnings;
    for (QuoteWarning warning : quoteWarnings(card))
        warnings.append(quoteWarningName(warning));
    appendAttribute(out, QLatin1String("warnings"), warnings.join(u','));

    appendAttribute(out, QLatin1String("size"), quoteSizeId(card.size));
    appendAttribute(out, QLatin1String("sizeUsed"), quoteSizeId(used));
    // A background of None wins over whatever kind the backdrop still holds.
    appendAttribute(out, QLatin1String("background"), card.background == QuoteBackground::None
                                                          ? QStringLiteral("none")
                                                          : backdropKindId(card.backdrop.kind));
    // A known outlet's name comes first. Only the Headline template falls back on the typed
    // provider; other templates leave the attribute empty.
    QString outletText;
    if (outlet)
        outletText = gfxEscape(outlet->name);
    else if (t == QuoteTemplate::Headline)
        outletText = gfxEscape(card.source.provider);
    appendAttribute(out, QLatin1String("outlet"), outletText);
    // The person is written as the poster for these templates only; elsewhere the attribute is
    // present but empty.
    const bool social = t == QuoteTemplate::Sns || t == QuoteTemplate::Tablet || t == QuoteTemplate::Phone
                        || t == QuoteTemplate::Post || t == QuoteTemplate::PhotoPost;
    appendAttribute(out, QLatin1String("poster"), social ? gfxEscape(card.person) : QString());
    truth(out, QLatin1String("staged"), quoteStaged(engine, item.key).has_value());

    appendAttribute(out, QLatin1String("headlineVAlign"), headlineVAlignId(card.headlineVAlign));
    const QList<QuoteContent> articles = quoteArticles(card);
    number(out, QLatin1String("articles"), articles.size());
    number(out, QLatin1String("article"), card.article + 1);
    QStringList templates;
    for (const QuoteContent& article : articles)
        templates.append(quoteTemplateId(article.cardTemplate));
    appendAttribute(out, QLatin1String("articleTemplates"), templates.join(u','));

    // Auto is resolved by the safe profile: Broadcast gives Safe, any other gives Wide. Both the
    // setting and the result are written, so a reader can tell a chosen width from a derived one.
    HeadlineWidth width = card.headlineWidth;
    if (width == HeadlineWidth::Auto)
        width = newsSafeProfile(engine) == SafeProfile::Broadcast ? HeadlineWidth::Safe : HeadlineWidth::Wide;
    appendAttribute(out, QLatin1String("headlineWidth"), headlineWidthId(card.headlineWidth));
    appendAttribute(out, QLatin1String("headlineWidthUsed"), headlineWidthId(width));

    const Backdrop& backdrop = card.backdrop;
    // From here on attributes are left out, not written empty, when they do not apply.
    if (backdrop.kind == BackdropKind::Input)
        number(out, QLatin1String("backgroundInput"), engine.numberOf(engine.underlayOf(item)));
    if (backdrop.kind == BackdropKind::Graphic)
        appendAttribute(out, QLatin1String("backgroundStyle"), gfxEscape(backdrop.style));
    if (!backdrop.palette.isEmpty()) {
        appendAttribute(out, QLatin1String("backgroundPalette"), gfxEscape(backdrop.palette));
        appendAttribute(out, QLatin1String("backgroundPrimary"), backdrop.primary.name());
        appendAttribute(out, QLatin1String("backgroundSecondary"), backdrop.secondary.name());
    }
    // The verdict and image tests sit inside this one, so they are reached only for templates that
    // isDataCard accepts. itemsShown remains 0 while there is no layout.
    if (isDataCard(t)) {
        number(out, QLatin1String("items"), card.items.size());
        number(out, QLatin1String("itemsShown"), itemsShown);
        truth(out, QLatin1String("itemSteps"), quoteItemSteps(card));
        if (t == QuoteTemplate::FactCheck)
            appendAttribute(out, QLatin1String("verdict"), quoteVerdictId(card.verdict));
        if (t == QuoteTemplate::PhotoPost)
            truth(out, QLatin1String("image"), !card.imageData.isEmpty());
    }
    return out;
}

} // namespace

// Gives an empty string for other input types, so the caller need not test the type first.
QString newsGfxXmlAttributes(const Engine& engine, const InputItem& item)
{
    if (item.type == InputType::NewsBar)
        return barAttributes(engine, item);
    if (item.type == InputType::Quote)
        return quoteAttributes(engine, item);
    return QString();
}

} // namespace tolv::news
