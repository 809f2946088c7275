/*
 * Handles the operator's calls that step through a quote card, edit its texts, highlights and
 * pull-outs, and switch its automatic stepping. Stepping calls share goToStep, which refreshes the
 * card, asks a small chooser for the target and moves the live position. Edits check the call
 * first, change the current article and end in finishQuoteEdit; those that look up a text field
 * work on a copy, so a refused call leaves the card alone. Steps, pages and pull-outs count from 1
 * in calls and from 0 in the model.
 */
#include "news/gfxarea/quotestepfunctions.h"

#include "engine/areacontext.h"
#include "engine/functiontable.h"
#include "engine/model/inputitem.h"
#include "news/core/newsfunctions.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/quotefunctions.h"
#include "news/quotes/quotejson.h"
#include "news/quotes/quotelayout.h"
#include "news/quotes/quotemodel.h"

#include <optional>

namespace tolv::news {

namespace {

constexpr int kMaxPullouts = 3;
// The failure text in setAuto spells this limit out and has to change with it.
constexpr int kMaxAutoSeconds = 120;
// The characters after a pull-out's anchor that it follows through an edit.
constexpr int kAnchorWindow = 8;

// A whole number in trimmed base-10 text; nullopt for anything else.
std::optional<int> integerOf(const QString& text)
{
    // Surrounding spaces are accepted, so " 12 " gives 12. Empty text, "1.5" and a number too
    // large for int give nullopt.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// --- stepping ----------------------------------------------------------------------

// Which step a stepping function wants of the refreshed card; a failure
// when it wants none.
using StepWanted = std::optional<int> (*)(const FunctionCall&, const QuoteSettings&, const QuoteLayout&,
                                          QString* error);

std::optional<int> nextStep(const FunctionCall&, const QuoteSettings& quote, const QuoteLayout&, QString* error)
{
    // With four steps, index 2 goes on to 3, and index 3 fails as step 4 of 4.
    if (quote.stepIndex + 1 < quote.stepCount)
        return quote.stepIndex + 1;
    *error = QStringLiteral("The quote is at its last step (%1 of %2).").arg(quote.stepIndex + 1).arg(quote.stepCount);
    return std::nullopt;
}

std::optional<int> previousStep(const FunctionCall&, const QuoteSettings& quote, const QuoteLayout&, QString* error)
{
    if (quote.stepIndex > 0)
        return quote.stepIndex - 1;
    *error = QStringLiteral("The quote is at its first step.");
    return std::nullopt;
}

std::optional<int> namedStep(const FunctionCall& call, const QuoteSettings& quote, const QuoteLayout&, QString* error)
{
    const QString word = call.value.trimmed().toLower();
    if (word == QLatin1String("first"))
        return 0;
    // With no steps this gives -1, which goToStep clamps to 0 and then treats as nothing to do.
    if (word == QLatin1String("last"))
        return quote.stepCount - 1;
    const std::optional<int> number = integerOf(word);
    if (number && *number >= 1 && *number <= quote.stepCount)
        return *number - 1;
    *error = QStringLiteral("Value must be a step 1-%1, first or last.").arg(quote.stepCount);
    return std::nullopt;
}

std::optional<int> pageStep(const FunctionCall& call, const QuoteSettings&, const QuoteLayout& layout, QString* error)
{
    const int pages = int(layout.pages.size());
    const std::optional<int> number = integerOf(call.value);
    // Page 2 is index 1 in the layout, and the call lands on the first step of that page. A layout
    // without pages refuses every number; the message then still reads 1-1.
    if (number && *number >= 1 && *number <= pages)
        return layout.firstStepOf(*number - 1);
    *error = QStringLiteral("Value must be a page 1-%1.").arg(std::max(1, pages));
    return std::nullopt;
}

// The chooser is a template argument, so each instance is a plain function that can stand in the
// function table. A chooser sets the error whenever it returns nullopt.
template <StepWanted wanted>
FunctionResult goToStep(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    if (!area.quoteLayout(item.key))
        return FunctionResult::failure(QStringLiteral("The quote has no layout."));
    // The live fields follow the layout and the remembered position first.
    area.refreshQuote(item, false);
    // Fetched again after the refresh, so that the steps and pages used below belong to the
    // refreshed card. The shared pointer keeps them alive while shown refers to one of them.
    const std::shared_ptr<const QuoteLayout> layout = area.quoteLayout(item.key);
    QuoteSettings& quote = item.quote;
    QString error;
    const std::optional<int> target = wanted(call, quote, *layout, &error);
    if (!target)
        return FunctionResult::failure(error);
    const int steps = int(layout->steps.size());
    // With five steps the target is held to 0-4. The inner max keeps the upper bound at 0 for an
    // empty layout, because std::clamp is undefined when the upper bound is below the lower.
    const int step = std::clamp(*target, 0, std::max(0, steps - 1));
    if (steps == 0 || step == quote.stepIndex)
        return FunctionResult::success();
    const QuoteStep& shown = layout->steps.at(step);
    // Saved before stepIndex is overwritten, so the step being left stays known.
    quote.previousStep = quote.stepIndex;
    quote.stepIndex = step;
    // A manual step restarts the automatic interval too, so the next automatic step does not
    // follow at once.
    quote.lastAutoStepMs = area.context().now();
    // The anchor is the text position where the shown page starts: if page index 1 starts at 240,
    // a step on it stores 240. A step whose page is outside the layout stores 0.
    quote.anchor = shown.page >= 0 && shown.page < layout->pages.size() ? layout->pages.at(shown.page).start : 0;
    quote.stage = shown.stage;
    quote.stepPage = shown.page;
    area.context().changed(true);
    return FunctionResult::success();
}

// --- texts -------------------------------------------------------------------------

// One text field of the current article: where it is, the highlights that
// go with it and whether it is the article text the pull-outs lie in.
struct TextField {
    // Both pointers lead into the content given to textField. They are valid only while that
    // content lives and its speaker list does not grow. A null highlights marks a field that
    // cannot carry any.
    QString* text = nullptr;
    QList<TextSpan>* highlights = nullptr;
    bool articleText = false;
};

// In these templates the main text is what the first speaker says, so the general names for the
// text lead to speaker 0 instead of the article text.
bool speaksFirst(QuoteTemplate t)
{
    return t == QuoteTemplate::Speech || t == QuoteTemplate::Speech2 || t == QuoteTemplate::Portrait;
}

QuoteSpeaker& speaker(QuoteContent& content, int index)
{
    // Looking up a speaker can change the content: index 1 in an empty list adds two empty
    // speakers. Callers therefore look fields up in a copy of the card.
    while (content.speakers.size() <= index)
        content.speakers.append(QuoteSpeaker());
    return content.speakers[index];
}

// The field that a SelectedName names; nullopt for a name of no field.
std::optional<TextField> textField(QuoteContent& content, const QString& selectedName)
{
    const QString name = selectedName.trimmed().toLower();
    const auto is = [&name](std::initializer_list<const char*> names) {
        for (const char* candidate : names) {
            if (name == QLatin1String(candidate))
                return true;
        }
        return false;
    };
    const auto ofSpeaker = [&content](int index) {
        QuoteSpeaker& s = speaker(content, index);
        return TextField{&s.text, &s.highlights, false};
    };
    if (is({"", "text", "body", "excerpt"})) {
        if (speaksFirst(content.cardTemplate))
            return ofSpeaker(0);
        return TextField{&content.text, &content.highlights, true};
    }
    if (is({"speaker1", "speech1", "quote1"}))
        return ofSpeaker(0);
    if (is({"speaker2", "speech2", "quote2"}))
        return ofSpeaker(1);
    const auto plain = [](QString& text) { return TextField{&text, nullptr, false}; };
    if (is({"name", "name1"}))
        return plain(speaker(content, 0).name);
    if (is({"name2"}))
        return plain(speaker(content, 1).name);
    if (is({"title1"}))
        return plain(speaker(content, 0).title);
    if (is({"title2"}))
        return plain(speaker(content, 1).title);
    if (is({"context", "context1"}))
        return plain(speaker(content, 0).context);
    if (is({"context2"}))
        return plain(speaker(content, 1).context);
    // Without a number, title is the headline; title1 and title2 are the speakers' titles.
    if (is({"title", "headline"}))
        return plain(content.headline);
    if (is({"section"}))
        return plain(content.section);
    if (is({"time"}))
        return plain(content.time);
    if (is({"platform"}))
        return plain(content.platform);
    if (is({"account"}))
        return plain(content.account);
    if (is({"handle"}))
        return plain(content.handle);
    if (is({"posted"}))
        return plain(content.posted);
    if (is({"outlet", "provider"}))
        return plain(content.source.provider);
    if (is({"author", "reporter"}))
        return plain(content.source.author);
    if (is({"note"}))
        return plain(content.note);
    return std::nullopt;
}

FunctionResult setText(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    // The field is found on a copy, so that a failing or empty call leaves
    // the card exactly as it was.
    QuoteContent edited = item.quote;
    const std::optional<TextField> field = textField(edited, call.selectedName);
    if (!field)
        return FunctionResult::failure(QStringLiteral("Unknown quote field: %1").arg(call.selectedName));
    // Returning here also drops any empty speakers that the lookup added to the copy.
    if (*field->text == call.value)
        return FunctionResult::success();
    // The former text is kept before it is overwritten, because the remapping compares both texts
    // to move positions.
    const QString old = *field->text;
    *field->text = call.value;
    if (field->highlights)
        *field->highlights = remapSpans(*field->highlights, old, call.value);
    // Pull-out anchors are positions in the article text, so an edit of a speaker's text or a
    // plain field must not move them.
    if (field->articleText) {
        for (QuotePullout& pullout : edited.pullouts)
            pullout.anchor = remapPosition(pullout.anchor, old, call.value, kAnchorWindow);
    }
    // Only the QuoteContent part is replaced; what QuoteSettings adds to it stays as it was.
    static_cast<QuoteContent&>(item.quote) = std::move(edited);
    return finishQuoteEdit(area, item);
}

FunctionResult setTemplate(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    QuoteTemplate chosen;
    if (!parseQuoteTemplate(call.value, &chosen))
        return FunctionResult::failure(QStringLiteral("Value must be %1.").arg(quoteTemplateIdList()));
    if (chosen == item.quote.cardTemplate)
        return FunctionResult::success();
    item.quote.cardTemplate = chosen;
    return finishQuoteEdit(area, item);
}

FunctionResult setAll(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    QJsonObject json;
    QString error;
    // Input names and numbers become keys before the JSON is read into settings, so the underlay
    // check below can work with the key.
    if (!valueJsonObject(call.value, &json, &error) || !area.resolveQuoteUnderlay(json, &error))
        return FunctionResult::failure(error);
    // A caller from the network without a password opens no local file.
    const NamedFiles files = call.untrustedPeer ? NamedFiles::Keep : NamedFiles::Read;
    QuoteSettings read;
    if (!quoteFromJson(json, &read, item.quote, &error, files))
        return FunctionResult::failure(error);
    // Everything is read into a separate settings object and judged against the card as it stands,
    // so a refusal up to here has changed nothing.
    if (const QString problem = area.checkQuoteUnderlay(item.key, item.quote, read); !problem.isEmpty())
        return FunctionResult::failure(problem);
    if (sameQuoteCard(read, item.quote))
        return FunctionResult::success();
    // Takes over the articles, then the anchor and stage from the same JSON, before
    // finishQuoteEdit closes the edit.
    takeArticles(item.quote, read);
    item.quote.anchor = read.anchor;
    item.quote.stage = read.stage;
    return finishQuoteEdit(area, item);
}

// --- highlights --------------------------------------------------------------------

template <bool adding>
FunctionResult setHighlight(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    QuoteContent edited = item.quote;
    const std::optional<TextField> field = textField(edited, call.selectedName);
    if (!field || !field->highlights)
        return FunctionResult::failure(QStringLiteral("Highlights belong to text, speaker1 or speaker2."));
    const QString& text = *field->text;
    QList<TextSpan> spans;
    // The value is tried as positions first and as a phrase only if that fails. A phrase marks its
    // first occurrence, matching case: "will" in "We will win" is found at 3 and becomes the span
    // 3 to 7.
    if (!parseSpans(call.value, &spans)) {
        const QString phrase = call.value.trimmed();
        const qsizetype at = phrase.isEmpty() ? -1 : text.indexOf(phrase);
        if (at < 0)
            return FunctionResult::failure(
                QStringLiteral("Value must be start,end;\u2026 (UTF-16 positions) or a phrase of the text."));
        spans = {TextSpan{qint32(at), qint32(at + phrase.size())}};
    }
    // Every span is checked before one is stored, so a single bad span refuses the whole call. The
    // end is exclusive and may equal the text length.
    for (const TextSpan& span : std::as_const(spans)) {
        if (span.start < 0 || span.end > text.size())
            return FunctionResult::failure(
                QStringLiteral("A highlight lies outside the text (length %1).").arg(text.size()));
    }
    // Adding joins the field's present spans with the new ones; setting lets the new ones replace
    // them. Both lists then go through normalisedSpans.
    if (adding)
        spans = *field->highlights + spans;
    *field->highlights = normalisedSpans(spans, int(text.size()));
    static_cast<QuoteContent&>(item.quote) = std::move(edited);
    return finishQuoteEdit(area, item);
}

FunctionResult clearHighlights(NewsGfxArea& area, const FunctionCall&, InputItem& item)
{
    // Clears the article text and all speakers of the current article; the highlights of the
    // listed articles are not touched here.
    item.quote.highlights.clear();
    for (QuoteSpeaker& s : item.quote.speakers)
        s.highlights.clear();
    return finishQuoteEdit(area, item);
}

// --- pull-out boxes ----------------------------------------------------------------

FunctionResult addPullout(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    QuoteSettings& quote = item.quote;
    QuotePullout pullout;
    pullout.text = call.value.trimmed();
    if (pullout.text.isEmpty())
        return FunctionResult::failure(QStringLiteral("Value must be the pull-out's text."));
    if (quote.pullouts.size() >= kMaxPullouts)
        return FunctionResult::failure(QStringLiteral("At most %1 pull-out boxes.").arg(kMaxPullouts));
    const std::optional<int> index = integerOf(call.selectedIndex);
    // A given position is held to the text: 500 in a text of 300 characters becomes 300. Without a
    // usable one, the anchor is where the pull-out's words first occur in the article text, or -1
    // if they do not occur.
    if (index && *index >= 0)
        pullout.anchor = std::min(*index, int(quote.text.size()));
    else
        pullout.anchor = int(quote.text.indexOf(pullout.text));
    quote.pullouts.append(pullout);
    return finishQuoteEdit(area, item);
}

FunctionResult removePullout(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    QuoteSettings& quote = item.quote;
    const std::optional<int> number = integerOf(call.value);
    if (!number || *number < 1 || *number > quote.pullouts.size())
        return FunctionResult::failure(QStringLiteral("Value must be a pull-out 1-%1.").arg(quote.pullouts.size()));
    // The pull-outs behind the removed one move up: after removing 1 of 3, the former 2 is number
    // 1.
    quote.pullouts.removeAt(*number - 1);
    return finishQuoteEdit(area, item);
}

FunctionResult clearPullouts(NewsGfxArea& area, const FunctionCall&, InputItem& item)
{
    item.quote.pullouts.clear();
    return finishQuoteEdit(area, item);
}

// --- automatic stepping ------------------------------------------------------------

FunctionResult setAuto(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    QuoteSettings& quote = item.quote;
    // Nothing is written to the card until the value has been understood, so each early return of
    // this failure leaves the stepping as it was.
    const FunctionResult wrong = FunctionResult::failure(QStringLiteral("Value must be On, Off, toggle or 1-120 seconds."));
    bool on = quote.autoPage;
    int seconds = quote.autoSeconds;
    const std::optional<int> number = integerOf(call.value);
    if (number && *number > kMaxAutoSeconds)
        return wrong;
    // A number from 1 to 120 sets the interval and switches stepping on. Zero falls through to the
    // words and means off; a negative number matches no word and is refused. On, off and toggle
    // keep the interval, so "30", "off", "on" ends at 30 seconds again.
    if (number && *number >= 1) {
        on = true;
        seconds = *number;
    } else {
        const QString word = call.value.trimmed().toLower();
        if (word == QLatin1String("on") || word == QLatin1String("true"))
            on = true;
        else if (word == QLatin1String("off") || word == QLatin1String("false") || word == QLatin1String("0"))
            on = false;
        else if (word.isEmpty() || word == QLatin1String("toggle"))
            on = !quote.autoPage;
        else
            return wrong;
    }
    quote.autoPage = on;
    quote.autoSeconds = seconds;
    // The next automatic step comes a whole interval from now.
    quote.lastAutoStepMs = area.context().now();
    area.context().changed(true);
    return FunctionResult::success();
}

} // namespace

void registerQuoteStepFunctions(NewsGfxArea& area, FunctionTable& table)
{
    // Names that share a handler are aliases with the same behaviour. QuoteSetHighlight and
    // QuoteAddHighlight differ only in the template argument that decides whether the present
    // spans are kept.
    addQuoteFunctions(area, table, FunctionGroup::NewsGraphics,
                      {
                          {"QuoteNext", goToStep<nextStep>},
                          {"QuoteNextStep", goToStep<nextStep>},
                          {"QuotePrev", goToStep<previousStep>},
                          {"QuotePrevious", goToStep<previousStep>},
                          {"QuotePreviousStep", goToStep<previousStep>},
                          {"QuoteStep", goToStep<namedStep>},
                          {"QuoteSelectPage", goToStep<pageStep>},
                          {"QuoteSetText", setText, CarriesText},
                          {"QuoteSetTemplate", setTemplate},
                          {"QuoteSet", setAll, CarriesText},
                          {"QuoteSetHighlight", setHighlight<false>, CarriesText},
                          {"QuoteAddHighlight", setHighlight<true>, CarriesText},
                          {"QuoteClearHighlights", clearHighlights},
                          {"QuoteAddPullout", addPullout, CarriesText},
                          {"QuoteRemovePullout", removePullout},
                          {"QuoteClearPullouts", clearPullouts},
                          {"QuoteAuto", setAuto},
                      });
    declareQuoteFields(table, "QuoteSet", true);
}

} // namespace tolv::news
