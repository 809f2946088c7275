/*
 * Changes which article a quote card shows and what its list of articles holds. A handler checks
 * its call against the live card and answers a failure before it edits; only then does it hand a
 * small edit to editLiveAndStaged, which runs it on the live card and on the staged copy. The two
 * lists can differ in length, so these edits test or clamp their indices against the list they are
 * given. The adding functions meet in insertQuoteItem, the choosing ones in showArticle. Numbers
 * count from 1 in calls and answers and from 0 in between.
 */
#include "news/gfxarea/quoteitemfunctions.h"

#include "engine/areacontext.h"
#include "engine/functiontable.h"
#include "engine/model/inputitem.h"
#include "news/core/newsfunctions.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/quotefunctions.h"
#include "news/quotes/quotejson.h"
#include "news/quotes/quotemodel.h"

namespace tolv::news {

namespace {

// Never below 1, so a range in a message never reads 1-0 and a card with an empty list counts as
// having one article.
int articleCount(const InputItem& quote)
{
    return std::max(1, int(quoteArticles(quote.quote).size()));
}

FunctionResult notAnItem(const InputItem& quote, const char* what)
{
    return FunctionResult::failure(QStringLiteral("%1 must be an item 1-%2.").arg(QLatin1String(what)).arg(articleCount(quote)));
}

FunctionResult tooManyArticles()
{
    return FunctionResult::failure(QStringLiteral("At most %1 items.").arg(kMaxQuoteArticles));
}

// A caller from the network without a password opens no local file.
NamedFiles filesFor(const FunctionCall& call)
{
    return call.untrustedPeer ? NamedFiles::Keep : NamedFiles::Read;
}

// --- choosing the article shown ------------------------------------------------

// Shows article index of the card (a staged copy shows its own entry of
// that index, clamped into its list); the card cross-fades to it.
FunctionResult showArticle(NewsGfxArea& area, InputItem& quote, int index)
{
    // Choosing the article already shown succeeds without a new revision or refresh.
    if (index == quote.quote.article)
        return FunctionResult::success();
    // This and the count below are set outside the edit, so the staged copy keeps its own, and
    // before it, because editLiveAndStaged ends by synchronising and refreshing the live card.
    quote.quote.previousStep = -1;
    ++quote.quote.applyCount;
    editLiveAndStaged(area, quote, [index](QuoteSettings& s) { loadArticle(s, index); });
    return FunctionResult::success();
}

FunctionResult selectArticle(NewsGfxArea& area, const FunctionCall& call, InputItem& quote)
{
    int index = -1;
    // An empty Value parses to the default -1 and is then refused by the second test, so here,
    // unlike in duplicateArticle and removeArticle, it does not mean the article shown.
    if (!parseItemNumber(quote, call.value, -1, 0, &index) || index < 0)
        return notAnItem(quote, "Value");
    return showArticle(area, quote, index);
}

// The direction is a template argument so that each step is a plain function that fits
// QuoteHandler.
template <int direction>
FunctionResult stepArticle(NewsGfxArea& area, const FunctionCall&, InputItem& quote)
{
    const int count = articleCount(quote);
    if (count <= 1)
        return FunctionResult::failure(QStringLiteral("The quote has one item (QuoteItemAdd / QuoteItemNew add more)."));
    // Adding count keeps the left side of % from going negative. With 3 articles, previous from
    // index 0 gives (3 + 0 - 1) % 3 = 2, and next from index 2 gives (3 + 2 + 1) % 3 = 0.
    return showArticle(area, quote, (count + quote.quote.article + direction) % count);
}

// --- adding an article -----------------------------------------------------------

// Inserts article at the place SelectedIndex names (1 to count + 1; right
// after the article shown without one); the article shown stays on screen.
// Answers the new article's number.
FunctionResult insertQuoteItem(NewsGfxArea& area, InputItem& quote, const QuoteContent& article,
                               const QString& placeText)
{
    // Each refusal comes before the edit below. addStagedArticle relies on this: a failure from
    // here means the card is as it was.
    const int count = articleCount(quote);
    if (count >= kMaxQuoteArticles)
        return tooManyArticles();
    // Only a backdrop that shows an input is checked here, against the key of the card that is to
    // carry it.
    if (article.backdrop.kind == BackdropKind::Input) {
        if (const QString problem = area.quoteUnderlayProblem(quote.key, article.backdrop.input); !problem.isEmpty())
            return FunctionResult::failure(problem);
    }
    int place = 0;
    // The one extra place allows appending. With 3 articles and index 1 shown, no text gives place
    // 2, right after the article shown, and the text 4 gives place 3, the end.
    if (!parseItemNumber(quote, placeText, quote.quote.article + 1, 1, &place))
        return FunctionResult::failure(QStringLiteral("SelectedIndex must be a place 1-%1.").arg(count + 1));
    editLiveAndStaged(area, quote, [place, &article](QuoteSettings& s) {
        // place was checked against the live card only. In a staged copy with one article, place 3
        // becomes 1, its end.
        const int at = std::clamp(place, 0, int(s.articles.size()));
        s.articles.insert(at, article);
        // The article at the place itself moves down as well, hence >= and not >. Inserting at 1
        // while index 1 is shown makes the shown index 2, which is the same article.
        if (s.article >= at)
            ++s.article;
    });
    // The number is the place in the live card; the clamped place in a staged copy can be lower.
    return FunctionResult::success(QString::number(place + 1));
}

FunctionResult addArticle(NewsGfxArea& area, const FunctionCall& call, InputItem& quote)
{
    QJsonObject json;
    QString error;
    // An empty Value is no error: json stays empty and the article comes from the base alone.
    if (!call.value.trimmed().isEmpty()
        && (!valueJsonObject(call.value, &json, &error) || !area.resolveQuoteUnderlay(json, &error)))
        return FunctionResult::failure(error);
    QuoteContent base = quoteItemStyle(quote.quote);
    // The template is read here ahead of articleFromJson, because the base has to be adjusted
    // before the article is built on it.
    if (json.contains(QLatin1String("template"))) {
        QuoteTemplate t;
        if (!parseQuoteTemplate(json.value(QLatin1String("template")).toString(), &t))
            return FunctionResult::failure(QStringLiteral("template must be %1.").arg(quoteTemplateIdList()));
        // A row step setting chosen for one template is not carried over to another; -1 is the
        // value QuoteRowSteps stores for auto.
        if (t != base.cardTemplate)
            base.itemSteps = -1;
    }
    QuoteContent article;
    if (!articleFromJson(json, &article, base, &error, filesFor(call)))
        return FunctionResult::failure(error);
    return insertQuoteItem(area, quote, article, call.selectedIndex);
}

FunctionResult newArticle(NewsGfxArea& area, const FunctionCall& call, InputItem& quote)
{
    // The card's present template stands when Value is empty.
    QuoteTemplate t = quote.quote.cardTemplate;
    if (const QString text = call.value.trimmed(); !text.isEmpty() && !parseQuoteTemplate(text, &t))
        return FunctionResult::failure(QStringLiteral("Value must be a template: %1.").arg(quoteTemplateIdList()));
    return insertQuoteItem(area, quote, newQuoteItem(t, quote.quote), call.selectedIndex);
}

FunctionResult addStagedArticle(NewsGfxArea& area, const FunctionCall& call, InputItem& quote)
{
    QHash<QUuid, StagedQuote>& store = area.runtime().stagedQuotes;
    const auto found = store.find(quote.key);
    if (found == store.end())
        return FunctionResult::failure(QStringLiteral("Nothing staged (the editor's edits of the quote on air wait there)."));
    // Taken out whole, so that a refused insertion puts it back as it was.
    const StagedQuote taken = *found;
    // The staged copy must be gone before the insertion, or editLiveAndStaged would put the copy's
    // article into the copy as well. After a success it stays gone. The erase ends the iterator's
    // validity, so the lines below use taken.
    store.erase(found);
    const FunctionResult result = insertQuoteItem(area, quote, currentArticle(taken.settings), call.selectedIndex);
    // A refused insertion has edited nothing, so putting the copy back under the same key undoes
    // the whole call.
    if (!result.ok)
        store.insert(quote.key, taken);
    return result;
}

// --- editing the article list ------------------------------------------------------

FunctionResult duplicateArticle(NewsGfxArea& area, const FunctionCall& call, InputItem& quote)
{
    int index = 0;
    // An empty Value means the article shown.
    if (!parseItemNumber(quote, call.value, quote.quote.article, 0, &index))
        return notAnItem(quote, "Value");
    if (articleCount(quote) >= kMaxQuoteArticles)
        return tooManyArticles();
    editLiveAndStaged(area, quote, [index](QuoteSettings& s) {
        if (index >= s.articles.size())
            return;
        s.articles.insert(index + 1, s.articles.at(index));
        // The copy goes in after its original, so only articles beyond index move. Duplicating the
        // one shown leaves the original on screen, hence < and not <=.
        if (index < s.article)
            ++s.article;
    });
    // The copy sits at index + 1 counted from 0, which is index + 2 counted from 1: duplicating
    // item 2 answers 3.
    return FunctionResult::success(QString::number(index + 2));
}

FunctionResult removeArticle(NewsGfxArea& area, const FunctionCall& call, InputItem& quote)
{
    int index = 0;
    if (!parseItemNumber(quote, call.value, quote.quote.article, 0, &index))
        return notAnItem(quote, "Value");
    if (articleCount(quote) <= 1)
        return FunctionResult::failure(QStringLiteral("The last item stays (the quote shows it)."));
    // Only removing the article shown changes what is on screen. The count is raised ahead of the
    // edit for the same reason as in showArticle.
    if (index == quote.quote.article)
        ++quote.quote.applyCount;
    editLiveAndStaged(area, quote, [index](QuoteSettings& s) {
        // A staged copy keeps its last article, and any it lacks stays lacking.
        if (index >= s.articles.size() || s.articles.size() <= 1)
            return;
        s.articles.removeAt(index);
        // After the removal the same index names the article that followed, and it has to be
        // loaded because the card's own fields still hold the removed one. When the last of 3
        // goes, min(2, 1) shows index 1. Removing an earlier article only lowers the number of the
        // one shown.
        if (index == s.article)
            loadArticle(s, std::min(index, int(s.articles.size()) - 1));
        else if (index < s.article)
            --s.article;
    });
    return FunctionResult::success();
}

FunctionResult moveArticle(NewsGfxArea& area, const FunctionCall& call, InputItem& quote)
{
    const int count = articleCount(quote);
    // Empty parts are kept so that "2,,3" counts as three parts and is refused, not read as 2 and
    // 3.
    const QStringList parts = call.value.split(u',', Qt::KeepEmptyParts);
    int ends[2] = {0, 0};
    bool ok = parts.size() == 2;
    // The loop ends at the first bad number, so a good second one cannot turn ok true again.
    for (int i = 0; ok && i < 2; ++i) {
        ends[i] = parts.at(i).trimmed().toInt(&ok, 10) - 1;
        ok = ok && ends[i] >= 0 && ends[i] < count;
    }
    if (!ok)
        return FunctionResult::failure(QStringLiteral("Value must be \"from,to\" (items 1-%1).").arg(count));
    const int from = ends[0];
    const int to = ends[1];
    editLiveAndStaged(area, quote, [from, to](QuoteSettings& s) {
        // A staged copy that lacks either end is left in its order.
        if (from >= s.articles.size() || to >= s.articles.size() || from == to)
            return;
        s.articles.move(from, to);
        // The index follows the article shown. Moving 0 to 2 shifts indices 1 and 2 down by one,
        // so a shown 1 becomes 0; moving 3 to 1 shifts 1 and 2 up, so a shown 1 becomes 2. Outside
        // the span nothing changes.
        int& c = s.article;
        if (c == from)
            c = to;
        else if (from < c && c <= to)
            --c;
        else if (to <= c && c < from)
            ++c;
    });
    return FunctionResult::success();
}

FunctionResult setArticle(NewsGfxArea& area, const FunctionCall& call, InputItem& quote)
{
    QJsonObject json;
    QString error;
    if (!valueJsonObject(call.value, &json, &error) || !area.resolveQuoteUnderlay(json, &error))
        return FunctionResult::failure(error);
    // One article is replaced here, so a whole card's JSON may be given but its list and its
    // article number are dropped.
    json.remove(QLatin1String("articles"));
    json.remove(QLatin1String("article"));
    int index = 0;
    if (!parseItemNumber(quote, call.selectedIndex, quote.quote.article, 0, &index))
        return notAnItem(quote, "SelectedIndex");
    // The article as it stands serves as the base for reading the JSON and as the before side of
    // the underlay check.
    const QuoteContent present = quoteArticles(quote.quote).at(index);
    QuoteContent article;
    if (!articleFromJson(json, &article, present, &error, filesFor(call)))
        return FunctionResult::failure(error);
    // The check compares two whole quotes, so both articles are wrapped by quoteOfItem first.
    if (const QString problem = area.checkQuoteUnderlay(quote.key, quoteOfItem(present), quoteOfItem(article));
        !problem.isEmpty())
        return FunctionResult::failure(problem);
    // The cast assigns only the QuoteContent part of the card, so what QuoteSettings adds to it,
    // such as the list and the shown index, is untouched.
    if (index == quote.quote.article) {
        // The article shown is the live card's own: its staged copy keeps its edits.
        static_cast<QuoteContent&>(quote.quote) = article;
        return finishQuoteEdit(area, quote);
    }
    editLiveAndStaged(area, quote, [index, &article](QuoteSettings& s) {
        if (index < s.articles.size())
            s.articles[index] = article;
    });
    return FunctionResult::success();
}

} // namespace

void registerQuoteItemFunctions(NewsGfxArea& area, FunctionTable& table)
{
    // QuoteItemPrevious and QuoteItemPrev are two names for one handler.
    addQuoteFunctions(area, table, FunctionGroup::QuoteCards,
                      {
                          {"QuoteItemSelect", selectArticle},
                          {"QuoteItemNext", stepArticle<1>},
                          {"QuoteItemPrevious", stepArticle<-1>},
                          {"QuoteItemPrev", stepArticle<-1>},
                          {"QuoteItemAdd", addArticle},
                          {"QuoteItemNew", newArticle},
                          {"QuoteItemAddStaged", addStagedArticle},
                          {"QuoteItemDuplicate", duplicateArticle},
                          {"QuoteItemRemove", removeArticle},
                          {"QuoteItemMove", moveArticle},
                          {"QuoteItemSet", setArticle},
                      });
    // One article each, without an article list.
    declareQuoteFields(table, "QuoteItemAdd", false);
    declareQuoteFields(table, "QuoteItemSet", false);
}

} // namespace tolv::news
