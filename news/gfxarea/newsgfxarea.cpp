/*
 * Runs the news bars and quote cards inside the engine: it registers their functions, creates them
 * as inputs, saves and loads them, and moves them on in a pass per tick. The shared GfxRuntime
 * holds staged copies, cached quote layouts, ticker data and the render revision last seen. The
 * pass skips its work when nothing changed, and otherwise remeasures bars, puts staged edits live
 * once their input leaves the programme, and steps automatic pages. Fresh weather, feeds and live
 * news are stored, then measured into the bars they concern. Staged bars appear in preview scenes
 * under a derived key.
 */
#include "news/gfxarea/newsgfxarea.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/xmltext.h"
#include "news/backdrops/backdrops.h"
#include "news/bars/barcolours.h"
#include "news/bars/barstyles.h"
#include "news/bars/headlines.h"
#include "news/bars/newsbar.h"
#include "news/bars/newsbarjson.h"
#include "news/bars/newsfeeds.h"
#include "news/bars/weather.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/headlinefunctions.h"
#include "news/gfxarea/newsbarfunctions.h"
#include "news/gfxarea/newsgfxinputs.h"
#include "news/gfxarea/quotefunctions.h"
#include "news/gfxarea/quotelistfunctions.h"
#include "news/gfxarea/quotestepfunctions.h"
#include "news/quotes/quotecards.h"
#include "news/quotes/quotejson.h"
#include "news/quotes/quotemodel.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QJsonDocument>
#include <QSet>

#include <optional>

namespace tolv::news {

namespace {

bool isQuoteKind(const QString& kind)
{
    return kind.compare(QLatin1String("Quote"), Qt::CaseInsensitive) == 0
           || kind.compare(QLatin1String("Quotes"), Qt::CaseInsensitive) == 0
           || QString(kind).remove(QRegularExpression(QStringLiteral("\\s"))) == QStringLiteral("인용");
}

// Accepts the listed English names in any case, and the Korean one with or without spaces.
bool isNewsBarKind(const QString& kind)
{
    for (const char* word : {"NewsBar", "News Bar", "Headline", "Headlines"}) {
        if (kind.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    }
    return QString(kind).remove(QRegularExpression(QStringLiteral("\\s"))) == QStringLiteral("뉴스바");
}

// The object a Json option's Base64 text holds; characters outside the
// Base64 alphabet are skipped.
std::optional<QJsonObject> jsonOption(const QString& value, QString* error)
{
    // Bad Base64 raises no error here; it shows up as a JSON parse error in the next step.
    const QByteArray bytes = QByteArray::fromBase64(value.toUtf8());
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    QString reason;
    if (parse.error != QJsonParseError::NoError)
        reason = parse.errorString();
    else if (!document.isObject())
        reason = QStringLiteral("not an object");
    else
        return document.object();
    *error = QStringLiteral("Json must be a base64 JSON object: Value must be a JSON object (%1).").arg(reason);
    return std::nullopt;
}

// The pictures of both buses, taken once per pass and only when asked.
class Buses {
public:
    // An object serves one pass: the picture lists are kept once taken, so a longer-lived one
    // would answer from an outdated scene.
    explicit Buses(const Engine& engine) : engine_(engine) {}
    Placement placement(const QUuid& key)
    {
        if (!programme_)
            programme_ = visiblePictures(engine_, busSceneForNews(engine_, true));
        // While the inputs asked about are visible on the programme, the preview scene is never
        // built. Once it has been built, later calls go straight to the lookup over both lists.
        if (!preview_) {
            // The preview's pictures matter only for inputs the programme lacks.
            const Placement onProgramme = placementIn(*programme_, {}, key);
            if (onProgramme.visible)
                return onProgramme;
            preview_ = visiblePictures(engine_, busSceneForNews(engine_, false));
        }
        return placementIn(*programme_, *preview_, key);
    }

private:
    const Engine& engine_;
    std::optional<QList<VisiblePicture>> programme_;
    std::optional<QList<VisiblePicture>> preview_;
};

} // namespace

// The runtime exists from construction on, so the methods use it without a null test.
NewsGfxArea::NewsGfxArea(AreaContext& context)
    : context_(context)
    , runtime_(std::make_shared<GfxRuntime>())
{
}

NewsGfxArea::~NewsGfxArea() = default;

void NewsGfxArea::registerFunctions(FunctionTable& table)
{
    // Registering starts from an empty runtime: staged edits, cached layouts and ticker data are
    // dropped.
    runtime_ = std::make_shared<GfxRuntime>();
    // Without this, registering again would leave the old connection in place and prune twice for
    // one inputsChanged.
    QObject::disconnect(pruning_);
    pruning_ = connect(&context_.engine(), &Engine::inputsChanged, this, [this] { pruneQuoteCache(); });
    // The news graphics names in table order: the quote stepping names
    // come before the headline names, the news bar look, ticker and
    // staging names after them.
    registerQuoteStepFunctions(*this, table);
    registerHeadlineFunctions(*this, table);
    registerNewsBarFunctions(*this, table);
    registerQuoteCardFunctions(*this, table);
    registerQuoteListFunctions(*this, table);
}

NewsArea* NewsGfxArea::news() const
{
    // Looked up on first use and kept. While the news area is not found the pointer stays null and
    // the lookup is repeated, so callers have to test the result.
    if (!news_)
        news_ = newsAreaOf(context_.engine());
    return news_;
}

void NewsGfxArea::pruneQuoteCache()
{
    for (auto it = runtime_->quoteCache.begin(); it != runtime_->quoteCache.end();) {
        const InputItem* item = context_.input(it.key());
        // Covers inputs that are gone as well as keys that now belong to another type. erase
        // returns the next entry, so the iterator advances in one branch or the other, not in
        // both.
        if (!item || item->type != InputType::Quote)
            it = runtime_->quoteCache.erase(it);
        else
            ++it;
    }
}

QuoteCacheEntry& NewsGfxArea::cacheEntry(const QUuid& key) const
{
    // Creates an empty entry for a key it does not have, so the result is always usable, but its
    // geometryValid has to be tested before its geometry is read.
    return runtime_->quoteCache[key];
}

void NewsGfxArea::tick(TickStep step, qint64 nowMs, bool& moved)
{
    // moved is raised here and never cleared, so a true set by an earlier step survives.
    if (step == TickStep::AfterFade && tickNewsGfx(nowMs))
        moved = true;
}

void NewsGfxArea::loadPreset(const PresetData&)
{
    // Staged edits belong to the production that was open: kept, they would
    // go on air over the opened bars of the same keys.
    runtime_->stagedBars.clear();
    // The bars of an opened production come without their measurements.
    // Only news bars are written to: a production without one is not copied
    // where its list is still shared with what was read.
    QList<InputItem>& inputs = context_.mutableState().inputs;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        // at() reads without detaching the shared list; it is the non-const operator[] below that
        // makes the copy.
        if (inputs.at(i).type == InputType::NewsBar)
            refreshNewsBar(inputs[i]);
    }
}

void NewsGfxArea::addToScene(SceneStep step, Scene& scene, bool programme) const
{
    // Staged bars are added for the preview alone; the programme scene keeps the live ones.
    if (step == SceneStep::Graphics && !programme)
        addNewsStagedToScene(scene);
}

void NewsGfxArea::addPresetJson(const InputItem& input, QJsonObject& json) const
{
    addInputGraphicsJson(input, json);
}

void NewsGfxArea::readPresetJson(const QJsonObject& json, InputItem& input) const
{
    readInputGraphicsJson(json, input);
}

QString NewsGfxArea::stateAttributes(const InputItem& input) const
{
    return newsGfxXmlAttributes(context_.engine(), input);
}

void NewsGfxArea::finishPreview(Scene& preview) const
{
    substituteStagedQuotes(preview);
}

// --- the per-frame pass ----------------------------------------------------------

bool NewsGfxArea::tickNewsGfx(qint64 now)
{
    NewsArea* area = news();
    if (!area)
        return false;
    GfxRuntime& r = *runtime_;
    Engine& engine = context_.engine();
    // Read through a view first: the list is shared with whoever took a
    // copy of the state (a render, a preset being written), and a write
    // access copies every input. Only news bars and quote cards are written.
    const QList<InputItem>& view = context_.state().inputs;
    // Indexes are kept, not pointers: the first write access may copy the list and leave earlier
    // element addresses pointing into the old one.
    QList<qsizetype> news;
    bool wantsWork = false;
    for (qsizetype i = 0; i < view.size(); ++i) {
        const InputItem& item = view.at(i);
        if (item.type != InputType::NewsBar && item.type != InputType::Quote)
            continue;
        // Collects both types, whether they page or not, since placement, staged copies and quote
        // geometry need looking at too.
        news.append(i);
        if ((item.type == InputType::NewsBar && item.newsBar.autoPaging)
            || (item.type == InputType::Quote && item.quote.autoPage))
            wantsWork = true;
    }
    // A call may copy the whole input list, so it is made just for items about to be handled.
    const auto itemAt = [this](qsizetype i) -> InputItem& { return context_.mutableState().inputs[i]; };

    bool noted = false;
    if (r.seenRevision == engine.renderRevision()) {
        // The cheap way out: same render revision, nothing paging and no quote geometry waiting to
        // settle. The flag is cleared below and raised again by a quote that still waits.
        if (!r.keepTicking && !wantsWork)
            return false;
        r.keepTicking = false;
    } else {
        r.seenRevision = engine.renderRevision();
        const ProductionNews& production = area->production();
        // The signature is built from the production's news settings and whether its sign input
        // exists. The bars are measured again when it differs, not on every new revision.
        const QString signature = newsBarSignature(production, context_.input(production.sign.input) != nullptr);
        if (signature != r.signature) {
            r.signature = signature;
            for (const qsizetype at : std::as_const(news)) {
                if (view.at(at).type != InputType::NewsBar)
                    continue;
                InputItem& item = itemAt(at);
                const int lines = item.newsBar.headlineLines;
                const bool overflow = item.newsBar.textOverflow;
                refreshNewsBar(item);
                // Measuring alone does not raise the revision; it takes a different line count or
                // overflow state.
                if (lines != item.newsBar.headlineLines || overflow != item.newsBar.textOverflow) {
                    ++item.newsBar.revision;
                    noted = true;
                }
            }
        }
        r.keepTicking = false;
        // Drops staged copies whose input no longer exists.
        for (auto it = r.stagedBars.begin(); it != r.stagedBars.end();)
            it = context_.input(it.key()) ? std::next(it) : r.stagedBars.erase(it);
    }

    Buses buses(engine);
    // Filled by the first quote found off the programme and then reused for the rest of the pass.
    std::optional<RegionMap> previewRegions;
    for (const qsizetype at : std::as_const(news)) {
        // A bar with nothing to do is left alone, unwritten.
        const InputItem& seen = view.at(at);
        const bool staged = seen.type == InputType::NewsBar && r.stagedBars.contains(seen.key);
        // autoOnAir is tested as well, so that a bar whose paging was just turned off gets one
        // more visit to have the flag cleared.
        if (seen.type == InputType::NewsBar && !staged && !seen.newsBar.autoPaging && !seen.newsBar.autoOnAir)
            continue;
        InputItem& item = itemAt(at);
        if (item.type == InputType::NewsBar) {
            NewsBarSettings& bar = item.newsBar;
            const bool onProgram = buses.placement(item.key).onProgram;
            // An edit held back while the bar was on the programme goes live as soon as the bar
            // has left it, when the change cannot be seen on air.
            if (staged && !onProgram) {
                applyStagedNewsBar(item);
                noted = true;
            }
            const bool paging = bar.autoPaging && onProgram;
            // Acts on the change of state, not the state. The interval starts when paging begins:
            // a bar that goes on the programme at 10000 with autoSeconds 5 makes its first step at
            // 15000, not at once.
            if (paging != bar.autoOnAir) {
                bar.autoOnAir = paging;
                bar.autoAdvanceMs = now;
            }
            // A single headline has nothing to page to. The product is taken in qint64, so a large
            // autoSeconds does not overflow int.
            if (paging && bar.items.size() >= 2 && now - bar.autoAdvanceMs >= qint64(bar.autoSeconds) * 1000) {
                bar.autoAdvanceMs = now;
                bar.previousItem = bar.current;
                bar.itemDirection = 1;
                // Wraps to the first headline, so index 2 of 3 is followed by 0; the direction
                // stays 1 even then.
                bar.current = (bar.current + 1) % int(bar.items.size());
                bar.itemChangedMs = now;
                refreshNewsBar(item);
                ++bar.revision;
                noted = true;
            }
        } else if (item.type == InputType::Quote) {
            QuoteSettings& quote = item.quote;
            QuoteCacheEntry& entry = cacheEntry(item.key);
            const Placement placement = buses.placement(item.key);
            const bool onProgram = placement.onProgram;
            // The same rule as for bars: a staged quote goes live once its input is off the
            // programme.
            if (!onProgram && r.stagedQuotes.contains(item.key)) {
                applyStagedQuote(item);
                noted = true;
            }
            // Has to precede the next statement, which dereferences previewRegions for a quote
            // that is not on the programme.
            if (!onProgram && !previewRegions)
                previewRegions = area->newsPreviewRegions();
            const QuoteGeometry geometry =
                quoteGeometryFor(placement, onProgram ? area->runtime().director.target() : *previewRegions);
            // The first geometry seen is taken at once, with no refresh, as there is no earlier
            // one to move from.
            if (!entry.geometryValid) {
                entry.geometry = geometry;
                entry.pendingSince = -1;
                entry.geometryValid = true;
            } else if (geometry == entry.geometry) {
                // The regions went back before the wait was over, so the pending move is
                // cancelled.
                entry.pendingSince = -1;
            } else if (onProgram && quote.animations) {
                // A visible, animated quote takes a new geometry only after it has held for
                // kQuoteGeometrySettleMs, so passing layouts do not make it jump. A different one
                // restarts the wait: B seen at 1000 and C at 1100 means the time counts from 1100.
                if (!(entry.pendingGeometry == geometry) || entry.pendingSince < 0) {
                    entry.pendingGeometry = geometry;
                    entry.pendingSince = now;
                    // Nothing else may change while the wait runs, so without this flag the next
                    // pass would leave early and the geometry would never be taken.
                    r.keepTicking = true;
                } else if (now - entry.pendingSince < kQuoteGeometrySettleMs) {
                    r.keepTicking = true;
                } else {
                    // Set before refreshQuote, because quoteLayout lays the card out with the
                    // geometry in the cache entry.
                    entry.geometry = geometry;
                    entry.pendingSince = -1;
                    refreshQuote(item, true);
                    noted = true;
                }
            } else {
                // Off the programme, or without animations, there is no movement to protect, so
                // the new geometry applies immediately.
                entry.geometry = geometry;
                entry.pendingSince = -1;
                refreshQuote(item, true);
                noted = true;
            }

            // Going on the programme starts a fresh interval, so the first step is not cut short
            // by time spent off it.
            if (onProgram != quote.onProgram) {
                quote.onProgram = onProgram;
                if (!onProgram)
                    continue;
                quote.lastAutoStepMs = now;
            }
            if (!quote.autoPage || !onProgram)
                continue;
            const std::shared_ptr<const QuoteLayout> layout = quoteLayout(item.key);
            if (!layout || layout->steps.size() < 2)
                continue;
            const int steps = int(layout->steps.size());
            // The stored step may lie beyond a layout that has since become shorter.
            const int current = std::clamp(quote.stepIndex, 0, steps - 1);
            if (now - quote.lastAutoStepMs < quoteStepInterval(*layout, current, quote.autoSeconds))
                continue;
            // After the last step comes the first: with 4 steps, 3 is followed by 0.
            const int next = current + 1 >= steps ? 0 : current + 1;
            const QuoteStep& step = layout->steps.at(next);
            quote.previousStep = current;
            quote.stepIndex = next;
            quote.lastAutoStepMs = now;
            // Anchor and stage record the place in the text, not just the step number, so
            // refreshQuote can find the step again after a new layout. A step without a valid page
            // anchors at 0.
            quote.anchor = step.page >= 0 && step.page < layout->pages.size() ? layout->pages.at(step.page).start : 0;
            quote.stage = step.stage;
            quote.stepPage = step.page;
            noted = true;
        }
    }

    if (noted) {
        context_.changed(true);
        // Read after changed(), so the next pass does not mistake this pass's own change for
        // someone else's.
        r.seenRevision = engine.renderRevision();
    }
    return noted;
}

// --- quote cards -----------------------------------------------------------------

std::shared_ptr<const QuoteLayout> NewsGfxArea::quoteLayout(const QUuid& key) const
{
    const InputItem* item = context_.input(key);
    const NewsArea* area = news();
    if (!item || item->type != InputType::Quote || !area)
        return nullptr;
    QuoteCacheEntry& entry = cacheEntry(key);
    // A layout asked for before the first pass works its geometry out here. Once valid, it is left
    // for tickNewsGfx to change, which keeps the settling wait in force.
    if (!entry.geometryValid) {
        entry.geometry = quoteGeometryFor(area->newsPlacement(key), area->newsRegionsFor(key));
        entry.geometryValid = true;
    }
    const ProductionNews& production = area->production();
    const bool broadcast = production.safeProfile == SafeProfile::Broadcast;
    QuotePeople people = resolveQuotePeople(item->quote, production.people, production.outlets);
    people.safeWidth = broadcast;
    const quint64 key64 = quoteLayoutKey(item->quote.contentRevision, people, broadcast);
    // Reused while content revision, people, profile and geometry all match. The geometry is
    // compared separately because it is not part of the key.
    if (entry.layout && entry.layoutKey == key64 && entry.layout->geometry == entry.geometry)
        return entry.layout;
    // A new object replaces the old one instead of changing it, so a caller still holding the
    // earlier layout can go on reading it.
    entry.layout =
        std::make_shared<const QuoteLayout>(layoutQuote(item->quote, people, entry.geometry, area->runtime().measurer));
    entry.layoutKey = key64;
    return entry.layout;
}

void NewsGfxArea::refreshQuote(InputItem& item, bool force) const
{
    QuoteSettings& quote = item.quote;
    // Comes before the layout, which is made from the quote's contents.
    syncArticle(quote);
    const std::shared_ptr<const QuoteLayout> layout = quoteLayout(item.key);
    if (!layout)
        return;
    // Found from anchor and stage, not from the old index, so the card stays at the same place in
    // the text when pages are split differently.
    const int step = layout->stepIndexFor(quote.anchor, quote.stage);
    const int steps = int(layout->steps.size());
    const int pages = int(layout->pages.size());
    const int page = step >= 0 && step < steps ? layout->steps.at(step).page : 0;
    // Compares with the old values, so it has to be evaluated before the assignments below.
    const bool changed = step != quote.stepIndex || steps != quote.stepCount || pages != quote.pageCount
                         || page != quote.stepPage || layout->squeezed != quote.layoutOverflow;
    quote.stepIndex = step;
    quote.stepCount = steps;
    quote.pageCount = pages;
    quote.stepPage = page;
    quote.layoutOverflow = layout->squeezed;
    // force is for changes that these counts do not show, such as a new geometry with the same
    // number of steps.
    if (force || changed)
        ++quote.stepRevision;
}

// --- news bars -------------------------------------------------------------------

void NewsGfxArea::refreshNewsBar(InputItem& item) const
{
    const NewsArea* area = news();
    if (!area)
        return;
    const ProductionNews& production = area->production();
    // Results are written into the bar itself. The revision is left alone, so callers decide
    // whether the outcome counts as a change.
    measureNewsBar(item.newsBar, production, context_.input(production.sign.input) != nullptr,
                   area->runtime().measurer, &runtime_->tickerData);
}

const NewsBarSettings* NewsGfxArea::newsBarStaged(const QUuid& key) const
{
    const auto found = runtime_->stagedBars.constFind(key);
    // Points into the hash, so the result must not be kept across a change to the staged copies.
    // Null means the bar has no staged copy.
    return found == runtime_->stagedBars.cend() ? nullptr : &*found;
}

void NewsGfxArea::applyStagedNewsBar(InputItem& item)
{
    const auto found = runtime_->stagedBars.find(item.key);
    if (found == runtime_->stagedBars.end())
        return;
    // The settings are moved out and the entry erased before they are applied, so the emptied
    // entry is never found and the bar no longer counts as staged when the change is announced.
    NewsBarSettings copy = std::move(*found);
    runtime_->stagedBars.erase(found);
    const NewsArea* area = news();
    applyStagedCopy(item.newsBar, std::move(copy), area ? area->production().people : QList<Person>(),
                    context_.now());
    refreshNewsBar(item);
    context_.changed(true);
}

RegionMap NewsGfxArea::newsRegionsStaged(const QUuid& key) const
{
    const NewsArea* area = news();
    const NewsBarSettings* staged = newsBarStaged(key);
    const InputItem* item = context_.input(key);
    if (!area)
        return RegionMap();
    // Without a staged copy the regions are simply those of the live bar.
    if (!staged || !item)
        return area->newsRegionsFor(key);
    OnAirState state = area->newsOnAir(true);
    // The staged settings go into a copy of the input, so working out the regions leaves the live
    // bar untouched.
    InputItem copy = *item;
    copy.newsBar = *staged;
    // Claimed as the preview would, so that a draft headline claims its place.
    addNewsBarClaims(copy, ClaimContext{1.0, true, QRectF(), false}, state);
    return coordinate(state);
}

void NewsGfxArea::addNewsStagedToScene(Scene& scene) const
{
    if (runtime_->stagedBars.isEmpty())
        return;
    for (const InputItem& item : context_.state().inputs) {
        if (!runtime_->stagedBars.contains(item.key))
            continue;
        const QUuid live = item.key;
        const QUuid staged = newsStagedKey(live);
        bool shown = false;
        // Replaces the live key wherever the scene refers to it, and records that at least one
        // place did. The live bar itself is not changed.
        const auto swap = [&](QUuid& key) {
            if (key == live) {
                key = staged;
                shown = true;
            }
        };
        swap(scene.base);
        swap(scene.target);
        for (SceneLayer& layer : scene.layers)
            swap(layer.input);
        for (InputLook& look : scene.looks) {
            for (VideoLayer& layer : look.layers)
                swap(layer.input);
        }
        // A look filed under the live key is copied to the staged one, otherwise the staged
        // picture would lose its layers. It comes after the loop because inserting while looping
        // over the looks could invalidate the loop.
        if (const auto look = scene.looks.constFind(live); shown && look != scene.looks.cend())
            scene.looks.insert(staged, *look);
        if (shown)
            continue;
        // The preview did not contain the bar, so its draft is laid on top of the other layers,
        // fully in and without a transition, for the operator to see.
        SceneLayer layer;
        layer.input = staged;
        layer.progress = 1.0;
        layer.effect = QStringLiteral("Cut");
        scene.layers.append(layer);
    }
}

// Measures the bars that pick accepts and raises the revision of those changedFn finds different.
// The engine is marked changed once at the end, and not at all when no bar differs.
template <class Pick, class Changed> void NewsGfxArea::refreshBars(Pick pick, Changed changedFn)
{
    bool any = false;
    for (InputItem& item : context_.mutableState().inputs) {
        if (item.type != InputType::NewsBar || !pick(item.newsBar))
            continue;
        // Copied beforehand because the measuring overwrites the bar in place.
        const NewsBarSettings before = item.newsBar;
        refreshNewsBar(item);
        if (changedFn(before, item.newsBar)) {
            ++item.newsBar.revision;
            any = true;
        }
    }
    if (any)
        context_.changed(true);
}

void NewsGfxArea::setNewsWeather(const QString& key, const WeatherNow& now)
{
    WeatherNow& stored = runtime_->tickerData.weather[key];
    // The same report again ends here, so repeated fetches cost no measuring. A key not seen
    // before starts from a default entry, so a first report equal to the default also ends here.
    if (stored == now)
        return;
    stored = now;
    // Bars with manual weather are passed over.
    refreshBars([](const NewsBarSettings& bar) { return bar.weatherSource != WeatherSource::Manual; },
                [](const NewsBarSettings& a, const NewsBarSettings& b) {
                    // Compares what the measuring resolved, not the report: new data that alters
                    // nothing in the bar leaves its revision alone.
                    return a.resolvedLines != b.resolvedLines || a.resolvedCities != b.resolvedCities
                           || a.resolvedStale != b.resolvedStale;
                });
}

namespace {

bool linesChanged(const NewsBarSettings& a, const NewsBarSettings& b)
{
    return a.resolvedLines != b.resolvedLines;
}

bool showsItem(const NewsBarSettings& bar, const std::function<bool(const TickerItem&)>& matches)
{
    return std::any_of(bar.tickerItems.cbegin(), bar.tickerItems.cend(), matches);
}

} // namespace

void NewsGfxArea::setNewsFeed(const QString& url, const FeedNow& now)
{
    FeedNow& stored = runtime_->tickerData.feeds[url];
    if (stored == now)
        return;
    stored = now;
    refreshBars(
        [&url](const NewsBarSettings& bar) {
            // Only a bar with a feed line of exactly this address is measured again.
            return showsItem(bar, [&url](const TickerItem& t) { return t.kind == TickerKind::Feed && t.url == url; });
        },
        linesChanged);
}

void NewsGfxArea::setNewsLive(const QString& key, const LiveNewsNow& now)
{
    LiveNewsNow& stored = runtime_->tickerData.live[key];
    if (stored == now)
        return;
    stored = now;
    refreshBars(
        [&key](const NewsBarSettings& bar) {
            return showsItem(bar, [&key](const TickerItem& t) {
                // Ticker lines do not store the key; it is derived from their sort and section,
                // the same way for each line compared.
                return t.kind == TickerKind::News && liveNewsKey(t.sort, t.newsSection) == key;
            });
        },
        linesChanged);
}

// --- AddInput --------------------------------------------------------------------

std::optional<FunctionResult> NewsGfxArea::addInputs(const QString& kind, const QString& fields, bool)
{
    const bool quote = isQuoteKind(kind);
    // An empty optional means the kind is not one handled here, which is different from a failure.
    if (!quote && !isNewsBarKind(kind))
        return std::nullopt;
    const QString kindName = quote ? QStringLiteral("Quote") : QStringLiteral("NewsBar");

    InputItem item;
    // Made before the options are read, because checkQuoteUnderlay needs the key.
    item.key = QUuid::createUuid();
    item.type = quote ? InputType::Quote : InputType::NewsBar;
    item.title = quote ? QCoreApplication::translate("NewsQuote", "인용")
                       : QCoreApplication::translate("NewsBar", "뉴스 바");
    QString title;
    // Options are separated by "|", a character the Base64 alphabet does not contain, so a Json
    // value is not cut apart.
    const QStringList parts = fields.split(QLatin1Char('|'));
    for (const QString& raw : parts) {
        const QString part = raw.trimmed();
        if (part.isEmpty())
            continue;
        // Splits at the first "=", so the "=" padding at the end of a Base64 value stays in the
        // value. An option without "=" has an empty value.
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        const QString name = (equals < 0 ? part : part.left(equals)).trimmed();
        const QString value = equals < 0 ? QString() : part.mid(equals + 1).trimmed();
        if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("Title"), Qt::CaseInsensitive) == 0) {
            title = value;
        } else if (quote && name.compare(QLatin1String("Template"), Qt::CaseInsensitive) == 0) {
            if (!parseQuoteTemplate(value, &item.quote.cardTemplate))
                return FunctionResult::failure(QStringLiteral("Template must be %1.").arg(quoteTemplateIdList()));
        } else if (name.compare(QLatin1String("Json"), Qt::CaseInsensitive) == 0) {
            QString error;
            const std::optional<QJsonObject> object = jsonOption(value, &error);
            if (!object)
                return FunctionResult::failure(error);
            QJsonObject json = *object;
            if (quote && !resolveQuoteUnderlay(json, &error))
                return FunctionResult::failure(error);
            // Reads over what the item holds already, so options apply in order: a Json after
            // Template starts from that template.
            const bool read = quote ? quoteFromJson(json, &item.quote, item.quote, &error)
                                    : newsBarFromJson(json, &item.newsBar, item.newsBar, &error);
            if (!read)
                return FunctionResult::failure(error);
            if (quote) {
                // Checked against default settings, since a new input has no earlier ones to
                // compare with.
                if (const QString problem = checkQuoteUnderlay(item.key, QuoteSettings(), item.quote);
                    !problem.isEmpty())
                    return FunctionResult::failure(problem);
            }
        } else {
            return FunctionResult::failure(QStringLiteral("Unknown %1 option: %2").arg(kindName, name));
        }
    }
    if (!title.isEmpty())
        item.title = title;

    if (!quote) {
        // A quote headline whose typed speaker is a person of the production
        // names that person, so a later rename follows.
        const NewsArea* area = news();
        const QList<Person> people = area ? area->production().people : QList<Person>();
        for (HeadlineItem& headline : item.newsBar.items) {
            // Headlines that already name a person, or have no typed speaker, are left as they
            // are.
            if (headline.form != HeadlineForm::Quote || !headline.person.isEmpty() || headline.name.isEmpty())
                continue;
            for (const Person& person : people) {
                if (person.name == headline.name) {
                    // The id replaces the typed name, which is cleared so that the two cannot
                    // disagree. If two people share a name, the first in the list is taken; a name
                    // that matches nobody stays as typed.
                    headline.person = person.id;
                    headline.name.clear();
                    break;
                }
            }
        }
        item.newsBar.tickerStartMs = context_.now();
    }

    // Saved because item is moved from in the next statement.
    const QUuid key = item.key;
    const FunctionResult added = context_.appendNewInput(std::move(item));
    // The refresh waits until the input is stored: quoteLayout looks it up by key and would return
    // null before that. When it is not found, the refresh is skipped and the append's result is
    // still returned.
    if (InputItem* stored = context_.mutableInput(key)) {
        if (quote)
            refreshQuote(*stored, true);
        else
            refreshNewsBar(*stored);
    }
    return added;
}

// --- reading it from an engine ---------------------------------------------------

NewsGfxArea* newsGfxAreaOf(const Engine& engine)
{
    return engine.area<NewsGfxArea>();
}

std::shared_ptr<const QuoteLayout> quoteLayout(const Engine& engine, const QUuid& key)
{
    const NewsGfxArea* area = newsGfxAreaOf(engine);
    return area ? area->quoteLayout(key) : nullptr;
}

const NewsBarSettings* newsBarStaged(const Engine& engine, const QUuid& key)
{
    const NewsGfxArea* area = newsGfxAreaOf(engine);
    return area ? area->newsBarStaged(key) : nullptr;
}

RegionMap newsRegionsStaged(const Engine& engine, const QUuid& key)
{
    // Without this area there can be no staged copies, so the live regions answer.
    if (const NewsGfxArea* area = newsGfxAreaOf(engine))
        return area->newsRegionsStaged(key);
    return newsRegionsFor(engine, key);
}

QUuid newsStagedKey(const QUuid& key)
{
    static const QUuid space(QStringLiteral("{8d2c4b6e-1f3a-4e7d-9b50-2a6c8e1f4d39}"));
    // A version 5 UUID is computed from its name, so one input key gives the same staged key each
    // time and no table of pairs is needed.
    return QUuid::createUuidV5(space, QStringLiteral("staged/") + key.toString(QUuid::WithoutBraces));
}

QUuid stagedOwner(const Engine& engine, const QUuid& pictureKey)
{
    if (pictureKey.isNull())
        return QUuid();
    // The derived key cannot be turned back, so the staged key of each bar and quote is computed
    // and compared. A key that belongs to no staged picture gives a null one.
    for (const InputItem& item : engine.state().inputs) {
        if ((item.type == InputType::Quote && quoteStagedKey(item.key) == pictureKey)
            || (item.type == InputType::NewsBar && newsStagedKey(item.key) == pictureKey))
            return item.key;
    }
    return QUuid();
}

const TickerData& newsTickerData(const Engine& engine)
{
    // Lets the function return a reference even when the engine has no such area; being static, it
    // outlives the call.
    static const TickerData empty;
    const NewsGfxArea* area = newsGfxAreaOf(engine);
    return area ? area->tickerData() : empty;
}

} // namespace tolv::news

#include "moc_newsgfxarea.cpp"
