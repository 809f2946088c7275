// The staged quote store of the news graphics area, the underlay rules and
// the preview's staged cards (newsgfxarea.h).
#include "news/gfxarea/newsgfxarea.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "news/core/newsarea.h"
#include "news/quotes/quotecards.h"
#include "news/quotes/quotemodel.h"

#include <QSet>

namespace tolv::news {

namespace {

// The inputs an input's picture is built from, directly.
QList<QUuid> builtFrom(const InputItem& item)
{
    // The list is raw: unset references add null keys, and an input used twice is listed twice.
    // inputShows skips both.
    QList<QUuid> keys;
    for (const VideoLayer& layer : item.video.layers)
        keys.append(layer.input);
    keys.append(item.video.virtualSource);
    if (item.type == InputType::Quote) {
        // The current article's backdrop lies in the quote itself and the listed articles keep
        // their own. A listed article that is not current counts too, since it would close a loop
        // once it became current.
        if (item.quote.backdrop.kind == BackdropKind::Input)
            keys.append(item.quote.backdrop.input);
        for (const QuoteContent& article : item.quote.articles) {
            if (article.backdrop.kind == BackdropKind::Input)
                keys.append(article.backdrop.input);
        }
    }
    if (item.type == InputType::Mix) {
        keys.append(item.video.mixActive);
        keys.append(item.video.mixPreview);
    }
    if (item.type == InputType::LivePen)
        keys.append(item.livePen.background);
    const LayoutSettings& layout = item.news.layout;
    if (!layout.preset.isEmpty() && layout.background == LayoutBackground::Studio)
        keys.append(layout.backgroundInput);
    return keys;
}

} // namespace

// The pointer leads into the stored entry. Applying, reverting or pruning the copy, or adding
// another to the store, can invalidate it, so it must not be kept.
const QuoteSettings* NewsGfxArea::quoteStaged(const QUuid& key) const
{
    const auto found = runtime_->stagedQuotes.constFind(key);
    return found == runtime_->stagedQuotes.cend() ? nullptr : &found->settings;
}

// Lays the staged copy out on demand and caches the result in its store entry, which a const
// method can do because the store sits behind runtime_. The geometry comes from the live layout,
// so a card without one gets no staged layout either.
std::shared_ptr<const QuoteLayout> NewsGfxArea::quoteStagedLayout(const QUuid& key) const
{
    const auto found = runtime_->stagedQuotes.find(key);
    const NewsArea* area = news();
    if (found == runtime_->stagedQuotes.end() || !area)
        return nullptr;
    const std::shared_ptr<const QuoteLayout> live = quoteLayout(key);
    if (!live)
        return nullptr;
    StagedQuote& staged = *found;
    const ProductionNews& production = area->production();
    const bool broadcast = production.safeProfile == SafeProfile::Broadcast;
    // safeWidth is set before the key is made, because the key is computed from people too.
    QuotePeople people = resolveQuotePeople(staged.settings, production.people, production.outlets);
    people.safeWidth = broadcast;
    const quint64 key64 = quoteLayoutKey(staged.settings.contentRevision, people, broadcast);
    // The geometry is compared beside the key, so a live card that changes size while its content
    // stays the same still forces a new staged layout.
    if (staged.layout && staged.layoutKey == key64 && staged.layout->geometry == live->geometry)
        return staged.layout;
    staged.layout = std::make_shared<const QuoteLayout>(
        layoutQuote(staged.settings, people, live->geometry, area->runtime().measurer));
    staged.layoutKey = key64;
    return staged.layout;
}

bool NewsGfxArea::quoteOnProgram(const QUuid& key) const
{
    const NewsArea* area = news();
    if (!area)
        return false;
    const Placement placement = area->newsPlacement(key);
    return placement.visible && placement.onProgram;
}

// Walks depth first from outer through the inputs each picture is built from. With a mix M that
// has quote Q as a layer, inputShows(M, Q) takes M, pushes Q, takes Q and answers true. The
// visited set ends the walk when inputs refer to each other in a circle. Equal keys answer true at
// once; a null inner is never found.
bool NewsGfxArea::inputShows(const QUuid& outer, const QUuid& inner) const
{
    QList<QUuid> stack{outer};
    QSet<QUuid> visited;
    while (!stack.isEmpty()) {
        const QUuid key = stack.takeLast();
        if (key.isNull() || visited.contains(key))
            continue;
        if (key == inner)
            return true;
        visited.insert(key);
        if (const InputItem* item = context_.input(key))
            stack.append(builtFrom(*item));
    }
    return false;
}

QString NewsGfxArea::quoteUnderlayProblem(const QUuid& quote, const QUuid& underlay) const
{
    // An empty answer means the underlay is allowed. The quote itself is tested before the walk,
    // because inputShows also answers true for equal keys and would give the less exact message.
    if (underlay.isNull())
        return QStringLiteral("Name the input to draw under the quote (its number, name or key).");
    if (underlay == quote)
        return QStringLiteral("A Quote input cannot be its own background.");
    if (!context_.input(underlay))
        return QStringLiteral("There is no input %1.").arg(underlay.toString(QUuid::WithoutBraces));
    if (inputShows(underlay, quote))
        return QStringLiteral("Input %1 shows this quote (in its layers or its background): it cannot be the "
                              "quote's background.")
            .arg(context_.engine().numberOf(underlay));
    return QString();
}

QUuid NewsGfxArea::quoteUnderlay(const QUuid& quote, const QuoteSettings* settings) const
{
    const InputItem* item = context_.input(quote);
    if (!item || item->type != InputType::Quote)
        return QUuid();
    const QuoteSettings& card = settings ? *settings : item->quote;
    // The rule is tested again on each call, because inputs may have gone or been rewired since
    // the backdrop was set. A backdrop input kept while the background is not Graphic gives a null
    // key.
    if (card.background != QuoteBackground::Graphic || card.backdrop.kind != BackdropKind::Input
        || !quoteUnderlayProblem(quote, card.backdrop.input).isEmpty())
        return QUuid();
    return card.backdrop.input;
}

QUuid NewsGfxArea::underlayOf(const InputItem& item) const
{
    return item.type == InputType::Quote ? quoteUnderlay(item.key) : QUuid();
}

// Replaces an input number or name in the backdrop by the input's key. True also when there is
// nothing to resolve; on failure json is left as it was.
bool NewsGfxArea::resolveQuoteUnderlay(QJsonObject& json, QString* error) const
{
    const QJsonValue backdropValue = json.value(QLatin1String("backdrop"));
    if (!backdropValue.isObject())
        return true;
    QJsonObject backdrop = backdropValue.toObject();
    const QJsonValue inputValue = backdrop.value(QLatin1String("input"));
    // A number stands for its text, as an input number.
    const QString text =
        (inputValue.isDouble() ? inputValue.toVariant().toString() : inputValue.toString()).trimmed();
    // A text that is already a key passes without a look at whether the input exists;
    // checkQuoteUnderlay tests that on the settings read from the JSON.
    if (text.isEmpty() || !QUuid::fromString(text).isNull())
        return true;
    QString reason;
    const QUuid key = context_.resolveInput(text, &reason);
    if (key.isNull()) {
        if (error)
            *error = reason.isEmpty() ? QStringLiteral("There is no input %1.").arg(text) : reason;
        return false;
    }
    // toObject gave a copy, so the changed backdrop has to be put back into json.
    backdrop.insert(QLatin1String("input"), key.toString(QUuid::WithoutBraces));
    json.insert(QLatin1String("backdrop"), backdrop);
    return true;
}

QString NewsGfxArea::checkQuoteUnderlay(const QUuid& quote, const QuoteSettings& before,
                                        const QuoteSettings& after) const
{
    if (after.backdrop.kind != BackdropKind::Input)
        return QString();
    // An underlay that stays the same is not judged again, so other fields can still be edited
    // after that input has been removed.
    if (before.backdrop.kind == BackdropKind::Input && before.backdrop.input == after.backdrop.input)
        return QString();
    return quoteUnderlayProblem(quote, after.backdrop.input);
}

// Puts the staged copy of each quote on programme into the preview scene: first wherever the scene
// already refers to the quote, otherwise as a layer of its own.
void NewsGfxArea::substituteStagedQuotes(Scene& preview) const
{
    const NewsArea* area = news();
    for (auto it = runtime_->stagedQuotes.cbegin(); it != runtime_->stagedQuotes.cend(); ++it) {
        const QUuid& key = it.key();
        const InputItem* item = context_.input(key);
        // A staged copy of a card off the programme is not shown: the tick applies it.
        if (!item || item->type != InputType::Quote || !quoteOnProgram(key))
            continue;
        const QUuid staged = quoteStagedKey(key);
        bool found = false;
        const auto swap = [&](QUuid& reference) {
            if (reference == key) {
                reference = staged;
                found = true;
            }
        };
        swap(preview.base);
        swap(preview.target);
        for (SceneLayer& layer : preview.layers)
            swap(layer.input);
        for (InputLook& look : preview.looks) {
            for (VideoLayer& layer : look.layers)
                swap(layer.input);
        }

        // The look is copied after the swaps and inserted once the loop over the looks has ended,
        // so the hash does not grow while it is being walked.
        InputLook look = preview.lookOf(key);
        look.quoteUnderlay = quoteUnderlay(key, &it->settings);
        if (look.changesPicture())
            preview.looks.insert(staged, look);

        if (found)
            continue;
        SceneLayer layer;
        layer.input = staged;
        layer.progress = 1.0;
        layer.effect = QStringLiteral("Cut");
        const Placement placement = area ? area->newsPlacement(key) : Placement();
        // A placement is in reference pixels and a layer in fractions of the frame: an x of half
        // kReferenceWidth becomes 0.5. A full-frame card keeps the layer's default rectangle and
        // crop.
        if (!placement.fullFrame) {
            const QRectF& r = placement.rect;
            layer.rect = QRectF(r.x() / kReferenceWidth, r.y() / kReferenceHeight, r.width() / kReferenceWidth,
                                r.height() / kReferenceHeight);
            layer.crop = placement.crop;
        }
        preview.layers.append(layer);
    }
}

void NewsGfxArea::applyStagedQuote(InputItem& item)
{
    const auto found = runtime_->stagedQuotes.find(item.key);
    if (found == runtime_->stagedQuotes.end())
        return;
    // The articles are taken before the entry is erased, because found points into it. The
    // revision goes up before the refresh, since layout keys are made from it.
    takeArticles(item.quote, found->settings);
    ++item.quote.contentRevision;
    ++item.quote.applyCount;
    runtime_->stagedQuotes.erase(found);
    refreshQuote(item, true);
    context_.changed(true);
}

bool NewsGfxArea::revertStagedQuote(const QUuid& key)
{
    if (!runtime_->stagedQuotes.remove(key))
        return false;
    context_.changed(true);
    return true;
}

void NewsGfxArea::watchStagedQuotes()
{
    // The former connection is dropped first, so calling this again does not make each
    // inputsChanged prune twice.
    QObject::disconnect(stagedPruning_);
    stagedPruning_ = connect(&context_.engine(), &Engine::inputsChanged, this, [this] { pruneStagedQuotes(); });
}

void NewsGfxArea::pruneStagedQuotes()
{
    // A copy also goes when its key still exists but the input is no longer a quote.
    runtime_->stagedQuotes.removeIf([this](const QHash<QUuid, StagedQuote>::iterator& it) {
        const InputItem* item = context_.input(it.key());
        return !item || item->type != InputType::Quote;
    });
}

// --- reading it from an engine ---------------------------------------------------

std::optional<QuoteSettings> quoteStaged(const Engine& engine, const QUuid& key)
{
    const NewsGfxArea* area = newsGfxAreaOf(engine);
    const QuoteSettings* staged = area ? area->quoteStaged(key) : nullptr;
    if (!staged)
        return std::nullopt;
    // Returns a copy, which stays valid when the store changes, unlike the member function's
    // pointer.
    return *staged;
}

std::shared_ptr<const QuoteLayout> quoteStagedLayout(const Engine& engine, const QUuid& key)
{
    const NewsGfxArea* area = newsGfxAreaOf(engine);
    return area ? area->quoteStagedLayout(key) : nullptr;
}

QUuid quoteStagedKey(const QUuid& key)
{
    // A version 5 UUID depends only on the namespace and the name, so a quote has the same staged
    // key on every call and no table is needed. Changing either changes all staged keys.
    static const QUuid space(QStringLiteral("{3b7f5a10-6c2e-4f8a-9d41-5e2b7c9a0d28}"));
    return QUuid::createUuidV5(space, QByteArrayLiteral("quote-staged/") + key.toString(QUuid::WithoutBraces).toUtf8());
}

} // namespace tolv::news
