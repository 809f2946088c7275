/*
 * Finds the quote card a function call is meant for, and runs the staging functions and the edits
 * shared by the other quote functions. Handlers pass through withQuoteInput, which turns the
 * call's input text into an editable item or a failure before any edit runs. Staged copies sit in
 * the runtime's stagedQuotes under the input's key, and one that has become equal to its live card
 * is dropped. An edit of a live card raises its content revision first, then refreshes the card
 * and reports the change.
 */
#include "news/gfxarea/quotefunctions.h"

#include "engine/areacontext.h"
#include "engine/functiontable.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "news/core/newsfunctions.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/outletfunctions.h"
#include "news/gfxarea/quoteitemfunctions.h"
#include "news/gfxarea/quotelookfunctions.h"
#include "news/quotes/quotejson.h"
#include "news/quotes/quotemodel.h"

namespace tolv::news {

namespace {

// Also false when the key finds no input.
bool isQuoteInput(const AreaContext& context, const QUuid& key)
{
    const InputItem* item = context.input(key);
    return item && item->type == InputType::Quote;
}

// The card a call without Input acts on; null when there is none.
QUuid defaultQuoteInput(const AreaContext& context)
{
    // The order is preview, program, overlays, then the first quote card in the input list.
    // Overlay channels are tried from the highest index down, so with channels 1 and 3 both on, 3
    // wins; a channel in any state but On is passed over.
    const SwitcherState& state = context.state();
    if (isQuoteInput(context, state.preview))
        return state.preview;
    if (isQuoteInput(context, state.program))
        return state.program;
    for (int i = kOverlayChannels - 1; i >= 0; --i) {
        const OverlayChannel& channel = state.overlays[std::size_t(i)];
        if (channel.state == OverlayChannel::On && isQuoteInput(context, channel.key))
            return channel.key;
    }
    for (const InputItem& item : state.inputs) {
        if (item.type == InputType::Quote)
            return item.key;
    }
    return QUuid();
}

// The list made explicit, so that an edit of it sees every article.
void explicitArticles(QuoteSettings& settings)
{
    syncArticle(settings);
    if (settings.articles.isEmpty())
        settings.articles = quoteArticles(settings);
}

// --- the staging functions -------------------------------------------------------

FunctionResult quoteStage(NewsGfxArea& area, const FunctionCall& call)
{
    return withQuoteInput(area, call, [&area, &call](InputItem& item) {
        QJsonObject json;
        QString error;
        if (!valueJsonObject(call.value, &json, &error) || !area.resolveQuoteUnderlay(json, &error))
            return FunctionResult::failure(error);
        GfxRuntime& runtime = area.runtime();
        // The JSON is read over the staged copy when there is one, so successive calls add up: one
        // can stage a new person and the next a new outlet without losing the first.
        const QuoteSettings* staged = area.quoteStaged(item.key);
        const QuoteSettings& base = staged ? *staged : item.quote;
        // A caller from the network without a password opens no local file.
        const NamedFiles files = call.untrustedPeer ? NamedFiles::Keep : NamedFiles::Read;
        QuoteSettings read;
        if (!quoteFromJson(json, &read, base, &error, files))
            return FunctionResult::failure(error);
        // Tested before the runtime is touched, so a refused call keeps the earlier staged copy.
        if (const QString problem = area.checkQuoteUnderlay(item.key, base, read); !problem.isEmpty())
            return FunctionResult::failure(problem);

        // The reveal position and the live fields stay the live card's.
        QuoteSettings next = item.quote;
        takeArticles(next, read);
        // Staging the live content again amounts to a revert: the copy is dropped, and a change is
        // reported only if there was one to drop.
        if (sameQuoteCard(next, item.quote)) {
            if (runtime.stagedQuotes.remove(item.key))
                area.context().changed(true);
            return FunctionResult::success();
        }
        // The copy starts with the live card's revision, which would be the same at every stage.
        // The runtime's serial gives each staged version its own number, say 7 and then 8, even
        // after a revert in between.
        next.contentRevision = qint64(++runtime.stagedQuoteSerial);
        // Replaces any earlier entry, its other two members starting afresh. The staged pointer
        // and base may refer to that entry, so neither may be used after this.
        runtime.stagedQuotes.insert(item.key, StagedQuote{next, 0, nullptr});
        area.context().changed(true);
        return FunctionResult::success();
    });
}

FunctionResult quoteApply(NewsGfxArea& area, const FunctionCall& call)
{
    return withQuoteInput(area, call, [&area](InputItem& item) {
        // Having nothing to apply is a success with a note, so a repeated call does no harm.
        if (!area.quoteStaged(item.key))
            return FunctionResult::success(QStringLiteral("Nothing staged."));
        area.applyStagedQuote(item);
        return FunctionResult::success();
    });
}

FunctionResult quoteRevert(NewsGfxArea& area, const FunctionCall& call)
{
    return withQuoteInput(area, call, [&area](InputItem& item) {
        area.revertStagedQuote(item.key);
        return FunctionResult::success();
    });
}

} // namespace

// --- the shared frame ------------------------------------------------------------

FunctionResult withQuoteInput(NewsGfxArea& area, const FunctionCall& call,
                              const std::function<FunctionResult(InputItem&)>& edit)
{
    // Blank input text selects the default card, which is a Quote input by construction. A named
    // input may be of any type and is checked before the edit gets it.
    const AreaContext& context = area.context();
    const QString text = call.input.trimmed();
    QUuid key;
    if (text.isEmpty()) {
        key = defaultQuoteInput(context);
        if (key.isNull())
            return FunctionResult::failure(QStringLiteral("There is no Quote input."));
    } else {
        QString error;
        key = context.resolveInput(text, &error);
        if (key.isNull())
            return FunctionResult::failure(error.isEmpty() ? QStringLiteral("Input not found: %1").arg(text) : error);
        if (!isQuoteInput(context, key))
            return FunctionResult::failure(QStringLiteral("Input %1 is not a Quote input.").arg(text));
    }
    // The reference is meant for the length of the edit; a handler should not keep it.
    return edit(*context.mutableInput(key));
}

// Works on copies because syncArticle changes its argument and the callers' cards must stay as
// they are. The casts compare the QuoteContent part as a whole; of the remaining fields only the
// articles, the article index, the anchor and the stage count.
bool sameQuoteCard(const QuoteSettings& a, const QuoteSettings& b)
{
    QuoteSettings x = a;
    QuoteSettings y = b;
    syncArticle(x);
    syncArticle(y);
    return static_cast<const QuoteContent&>(x) == static_cast<const QuoteContent&>(y) && x.articles == y.articles
           && x.article == y.article && x.anchor == y.anchor && x.stage == y.stage;
}

// Runs the edit once on the live card and once on the staged copy, if any, so that applying the
// stage later does not undo it. The edit must therefore give a sensible result on each by itself
// and not count on being called once.
void editLiveAndStaged(NewsGfxArea& area, InputItem& quote, const std::function<void(QuoteSettings&)>& edit)
{
    QuoteSettings& live = quote.quote;
    explicitArticles(live);
    edit(live);
    GfxRuntime& runtime = area.runtime();
    const auto found = runtime.stagedQuotes.find(quote.key);
    if (found != runtime.stagedQuotes.end()) {
        QuoteSettings& staged = found->settings;
        explicitArticles(staged);
        edit(staged);
        syncArticle(staged);
        staged.contentRevision = qint64(++runtime.stagedQuoteSerial);
        // The live card is not yet synced at this point, but sameQuoteCard syncs its own copies.
        // If the edit removed the last difference the staged copy goes, and the staged reference
        // with it.
        if (sameQuoteCard(staged, live))
            runtime.stagedQuotes.erase(found);
    }
    // Must follow the edit and precede the refresh, so the card is laid out from synced fields.
    syncArticle(live);
    ++live.contentRevision;
    area.refreshQuote(quote, true);
    area.context().changed(true);
}

// Turns a number counted from 1 into an index from 0. extraPlaces admits positions past the end,
// as an insertion needs: with 3 articles and 1 extra place, "4" gives 3 and "5" is refused. On
// failure out is left alone.
bool parseItemNumber(const InputItem& quote, const QString& text, int defaultIndex, int extraPlaces, int* out)
{
    const QString trimmed = text.trimmed();
    // The default is passed on without a range check; the caller answers for it.
    if (trimmed.isEmpty()) {
        *out = defaultIndex;
        return true;
    }
    // An empty list counts as one article, so "1" is accepted. The comparison below is done in 64
    // bits so that adding the extra places cannot overflow.
    const int count = std::max(1, int(quoteArticles(quote.quote).size()));
    bool ok = false;
    const int number = trimmed.toInt(&ok, 10);
    if (!ok || number < 1 || qint64(number) > qint64(count) + extraPlaces)
        return false;
    *out = number - 1;
    return true;
}

QString personMatchKey(const QString& text)
{
    // Makes spacing and case irrelevant: " City Hall" and "cityhall" give the same key. Inside the
    // text only plain spaces are removed; a tab there stays.
    return text.trimmed().toLower().remove(u' ');
}

// The closing step for a handler that has already changed the live card. The staged copy is not
// touched; editLiveAndStaged is for edits that must reach both.
FunctionResult finishQuoteEdit(NewsGfxArea& area, InputItem& quote)
{
    ++quote.quote.contentRevision;
    area.refreshQuote(quote, true);
    area.context().changed(true);
    return FunctionResult::success();
}

void addQuoteFunctions(NewsGfxArea& area, FunctionTable& table, FunctionGroup group,
                       std::initializer_list<QuoteFunctionRow> rows)
{
    for (const QuoteFunctionRow& row : rows) {
        // Copied out of the row because the initializer list is gone by the time the function is
        // called; capturing the row by reference would dangle.
        const QuoteHandler handler = row.handler;
        FunctionTable::Declaration declared
            = table.add(group, QLatin1String(row.name), [&area, handler](const FunctionCall& call) {
                  return withQuoteInput(area, call,
                                        [&area, &call, handler](InputItem& item) { return handler(area, call, item); });
              });
        // A row with a zero value declares nothing about its Value parameter.
        if (row.value)
            declared.carries(Parameter::Value, row.value);
    }
}

// Looks the function up by name, so it has to be registered before this is called.
void declareQuoteFields(FunctionTable& table, const char* name, bool articles)
{
    const QString notRead = QStringLiteral("imageFile could not be read as a picture: %1");
    FunctionTable::Declaration declared = table.declared(QLatin1String(name));
    // With articles the same three fields are declared twice, once at the top level and once in
    // the list: imageFile and articles[].imageFile.
    for (const QString& prefix : articles ? QStringList{QString(), QStringLiteral("articles[].")} : QStringList{QString()}) {
        declared.carriesField(Parameter::Value, prefix + QStringLiteral("imageFile"), CarriesPath, notRead)
            .carriesField(Parameter::Value, prefix + QStringLiteral("backdrop.imageFile"), CarriesPath, notRead)
            .carriesField(Parameter::Value, prefix + QStringLiteral("source.url"), CarriesAddress);
    }
}

void registerQuoteCardFunctions(NewsGfxArea& area, FunctionTable& table)
{
    area.watchStagedQuotes();
    using Handler = FunctionResult (*)(NewsGfxArea&, const FunctionCall&);
    const auto add = [&area, &table](const char* name, Handler handler) {
        table.add(FunctionGroup::QuoteCards, QLatin1String(name),
                  [&area, handler](const FunctionCall& call) { return handler(area, call); });
    };
    // The look functions come first, the article and outlet functions after
    // the staging ones.
    registerQuoteLookFunctions(area, table);
    add("QuoteStage", quoteStage);
    declareQuoteFields(table, "QuoteStage", true);
    add("QuoteApply", quoteApply);
    add("QuoteRevert", quoteRevert);
    registerQuoteItemFunctions(area, table);
    registerOutletFunctions(area, table);
}

} // namespace tolv::news
