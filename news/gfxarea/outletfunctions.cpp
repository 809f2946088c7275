/*
 * Adds, changes and removes outlets in the production's list, and carries a change or removal
 * through to the live quote cards that name the outlet. Each registered function looks up the news
 * area when it is called and fails without one, then passes the call to its handler. A handler
 * finishes its checks before it writes, so a refused call leaves the outlet list as it was. After
 * the list and the cards have been changed, newsDirty is called last.
 */
#include "news/gfxarea/outletfunctions.h"

#include "engine/areacontext.h"
#include "engine/functiontable.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "news/core/newsarea.h"
#include "news/core/newsfunctions.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/quotefunctions.h"
#include "platform/textcut.h"

namespace tolv::news {

namespace {

using OutletHandler = FunctionResult (*)(NewsGfxArea& area, NewsArea& news, const FunctionCall& call);

// A caller from the network without a password opens no local file.
NamedFiles filesFor(const FunctionCall& call)
{
    return call.untrustedPeer ? NamedFiles::Keep : NamedFiles::Read;
}

// Runs edit on every quote card whose article shown names the outlet id,
// then lays each edited card out again.
void forCardsShowing(NewsGfxArea& area, const QString& id, void (*edit)(QuoteSettings&, const Outlet*),
                     const Outlet* outlet)
{
    // The keys are gathered first because the edits go through mutableInput into the same inputs
    // this loop walks, and an edit may clear the very outlet id it tests.
    QList<QUuid> keys;
    for (const InputItem& item : area.context().state().inputs) {
        if (item.type == InputType::Quote && item.quote.outlet == id)
            keys.append(item.key);
    }
    for (const QUuid& key : keys) {
        InputItem& item = *area.context().mutableInput(key);
        edit(item.quote, outlet);
        // Raised before the refresh, so refreshQuote already finds the new revision on the card.
        ++item.quote.contentRevision;
        area.refreshQuote(item, true);
    }
}

FunctionResult addOutlet(NewsGfxArea&, NewsArea& news, const FunctionCall& call)
{
    QJsonObject json;
    QString error;
    Outlet outlet;
    if (!valueJsonObject(call.value, &json, &error) || !outletFromJson(json, &outlet, Outlet(), &error, filesFor(call)))
        return FunctionResult::failure(error);
    // Filled in before the duplicate test, so a generated id is checked against the list like a
    // given one.
    if (outlet.id.isEmpty())
        outlet.id = newOutletId();
    ProductionNews& production = news.mutableProduction();
    if (production.outlet(outlet.id))
        return FunctionResult::failure(QStringLiteral("Outlet %1 already exists (OutletUpdate changes it).").arg(outlet.id));
    if (const QString problem = validateOutlet(outlet); !problem.isEmpty())
        return FunctionResult::failure(problem);
    production.outlets.append(outlet);
    news.newsDirty(false);
    // The id is the result text; a caller that sent none learns the new one here.
    return FunctionResult::success(outlet.id);
}

FunctionResult updateOutlet(NewsGfxArea& area, NewsArea& news, const FunctionCall& call)
{
    QJsonObject json;
    QString error;
    if (!valueJsonObject(call.value, &json, &error))
        return FunctionResult::failure(error);
    // Matched exactly after trimming; unlike OutletRemove, this lookup does not go through
    // findOutlet.
    const QString id = json.value(QLatin1String("id")).toString().trimmed();
    QList<Outlet>& outlets = news.mutableProduction().outlets;
    const auto found = std::find_if(outlets.begin(), outlets.end(), [&id](const Outlet& o) { return o.id == id; });
    if (id.isEmpty() || found == outlets.end())
        return FunctionResult::failure(QStringLiteral("No outlet with id %1.").arg(id));
    // Read into a separate outlet, so a failed read or validation leaves the list entry untouched.
    // The iterator must stay valid until the assignment, so nothing in between may add to or
    // remove from the list.
    Outlet outlet;
    if (!outletFromJson(json, &outlet, *found, &error, filesFor(call)))
        return FunctionResult::failure(error);
    // Puts the trimmed id back over whatever the JSON gave: with " o_1 " in the call the entry
    // keeps "o_1", and the cards naming it still match.
    outlet.id = id;
    if (const QString problem = validateOutlet(outlet); !problem.isEmpty())
        return FunctionResult::failure(problem);
    *found = outlet;
    forCardsShowing(area, id,
                    [](QuoteSettings& quote, const Outlet* o) {
                        // Replaces any source text on the card, cut to the provider length. The
                        // lambda captures nothing because forCardsShowing takes a plain function
                        // pointer; the outlet arrives as an argument.
                        quote.source.provider = platform::cutShownText(o->name, kQuoteProviderLength);
                    },
                    &outlet);
    news.newsDirty(false);
    return FunctionResult::success();
}

FunctionResult removeOutlet(NewsGfxArea& area, NewsArea& news, const FunctionCall& call)
{
    QList<Outlet>& outlets = news.mutableProduction().outlets;
    const Outlet* found = findOutlet(outlets, call.value);
    if (!found)
        return FunctionResult::failure(QStringLiteral("No outlet %1.").arg(call.value.trimmed()));
    // Copied because found points into the list and is no longer valid once the entry is removed,
    // while the id is still needed for the cards.
    const QString id = found->id;
    outlets.removeIf([&id](const Outlet& o) { return o.id == id; });
    // The source text the outlet gave stays on the cards.
    forCardsShowing(area, id, [](QuoteSettings& quote, const Outlet*) { quote.outlet.clear(); }, nullptr);
    news.newsDirty(false);
    return FunctionResult::success();
}

} // namespace

void registerOutletFunctions(NewsGfxArea& area, FunctionTable& table)
{
    const auto add = [&area, &table](const char* name, OutletHandler handler) {
        // The handler is captured by value and the area by reference, so the area must live as
        // long as the table can call these functions.
        return table.add(FunctionGroup::QuoteCards, QLatin1String(name), [&area, handler](const FunctionCall& call) {
            NewsArea* news = newsAreaOf(area.context().engine());
            if (!news)
                return FunctionResult::failure(QStringLiteral("There is no news production."));
            return handler(area, *news, call);
        });
    };
    // A JSON object whose "logoFile" names a picture file (read only for
    // the operator's own calls).
    const QString notRead = QStringLiteral("logoFile cannot be read as a picture: %1");
    add("OutletAdd", addOutlet)
        .carries(Parameter::Value, CarriesText)
        .carriesField(Parameter::Value, QStringLiteral("logoFile"), CarriesPath, notRead);
    add("OutletUpdate", updateOutlet)
        .carries(Parameter::Value, CarriesText)
        .carriesField(Parameter::Value, QStringLiteral("logoFile"), CarriesPath, notRead);
    add("OutletRemove", removeOutlet);
}

} // namespace tolv::news
