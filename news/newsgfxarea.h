#pragma once
// tolv::news::NewsGfxArea: the engine's runtime of quote card inputs (type
// Quote) and news bar inputs (type NewsBar). It holds a GfxRuntime
// (newsgfxruntime.h), made afresh when its functions are registered, and on
// every frame (its tick after the fade to black, before the news area's)
// puts staged bars of inputs that left the programme on air, measures every
// bar again when the production's sign window or people change, pages
// headlines and quote steps on the programme by themselves, and keeps every
// card's geometry in step with its place on screen (a new geometry on the
// programme with animations on must hold 150 ms first). It marks the engine
// changed when it moved anything, and takes the engine's render revision
// after its own change so that only outside changes wake the next pass.
//
// Its functions: the headline functions (headlinefunctions.h), which run in
// the news bar frame (newsbarframe.h). The frame's staged copies of bars on
// the programme are shown in the preview in place of the live bars.
//
// AddInput of "Quote" and "NewsBar" (with their other words) comes through
// the area's input hook: options Name or Title, Template (quote cards) and
// Json (Base64 of the JSON form); a failing option adds nothing.
//
// The cached layout of a card is built when its key (content revision,
// people, safe profile) or its geometry changed; a layout handed out is
// never changed. Ticker data fetched from outside (weather, feeds, live
// news) is stored here and refreshes only the bars that show it.
//
// The free functions are how the sources, painters and state document read
// it from an engine; each answers the empty value without the area.
//
// Threads: GUI thread only, like its engine.

#include "engine/area.h"
#include "news/newsgfxruntime.h"

#include <QObject>

#include <memory>

namespace tolv {

class Engine;

namespace news {

class NewsArea;

class NewsGfxArea final : public QObject, public Area {
    Q_OBJECT

public:
    explicit NewsGfxArea(AreaContext& context);
    ~NewsGfxArea() override;

    QString name() const override { return QStringLiteral("newsgfx"); }
    // A fresh runtime; its quote cache is pruned whenever the inputs change.
    void registerFunctions(FunctionTable& table) override;
    void tick(TickStep step, qint64 nowMs, bool& moved) override;
    // Drops the staged bars of the production that was open and measures
    // the bars of the opened one, which presets store without their
    // measurements.
    void loadPreset(const PresetData& data) override;
    // At the graphics step of the preview: the staged bars (addNewsStagedToScene).
    void addToScene(SceneStep step, Scene& scene, bool programme) const override;
    std::optional<FunctionResult> addInputs(const QString& kind, const QString& fields) override;

    AreaContext& context() const { return context_; }

    // The per-frame pass; true when it moved anything (the engine is then
    // marked changed).
    bool tickNewsGfx(qint64 now);

    // The card's layout, from the cache or laid out now; null when the key
    // names no quote input or the news area is missing.
    std::shared_ptr<const QuoteLayout> quoteLayout(const QUuid& key) const;
    // The card's step, page and overflow from its layout; its render
    // revision rises when one changed or force is set.
    void refreshQuote(InputItem& item, bool force) const;
    // The bar's widths, headline lines, overflow and resolved ticker. Its
    // revision is the caller's to raise.
    void refreshNewsBar(InputItem& item) const;

    const NewsBarSettings* newsBarStaged(const QUuid& key) const;
    // Puts the bar's staged copy on air and drops it; nothing without one.
    void applyStagedNewsBar(InputItem& item);
    // The regions the programme would have with the staged bar on air (its
    // draft headline claiming too); without a staged copy the input's own.
    RegionMap newsRegionsStaged(const QUuid& key) const;
    // The staged bars in the preview, in input order: the staged picture
    // takes the live bar's place wherever the preview shows it (the base
    // picture, both sides of a running transition, overlay layers, layers
    // of the looks, with the live bar's look); a bar shown nowhere gets one
    // whole-frame layer of its own, cut in.
    void addNewsStagedToScene(Scene& scene) const;

    // One fetched result each; the bars that show it are resolved again and
    // redrawn when their ticker changed. An equal result changes nothing.
    void setNewsWeather(const QString& key, const WeatherNow& now);
    void setNewsFeed(const QString& url, const FeedNow& now);
    void setNewsLive(const QString& key, const LiveNewsNow& now);
    const TickerData& tickerData() const { return runtime_->tickerData; }

    GfxRuntime& runtime() const { return *runtime_; }

private:
    void pruneQuoteCache();
    // The cache entry of a card, made when absent.
    QuoteCacheEntry& cacheEntry(const QUuid& key) const;
    void tickQuote(InputItem& item, qint64 now, bool& noted);
    void tickBar(InputItem& item, qint64 now, bool& noted);
    // Refreshes the bars that pick pass, raising the revision of those for
    // which changedFn says so; marks the engine changed once.
    template <class Pick, class Changed> void refreshBars(Pick pick, Changed changedFn);
    NewsArea* news() const;

    AreaContext& context_;
    std::shared_ptr<GfxRuntime> runtime_;
    QMetaObject::Connection pruning_;
};

// The engine's news graphics area; null when it is not built.
NewsGfxArea* newsGfxAreaOf(const Engine& engine);

std::shared_ptr<const QuoteLayout> quoteLayout(const Engine& engine, const QUuid& key);
const NewsBarSettings* newsBarStaged(const Engine& engine, const QUuid& key);
// The live bar's regions without the area.
RegionMap newsRegionsStaged(const Engine& engine, const QUuid& key);

// The picture key of an input's staged bar: the name-based key of "staged/"
// and the input key in a fixed namespace, so it never meets an input's key.
QUuid newsStagedKey(const QUuid& key);
// The quote card or news bar input whose staged picture has this key, in
// input order; null when none has (a null key included).
QUuid stagedOwner(const Engine& engine, const QUuid& pictureKey);
// The fetched ticker data; an empty one without the area.
const TickerData& newsTickerData(const Engine& engine);

// The state document's attributes of a news bar or quote card input, each
// with its leading blank; empty for other inputs.
QString newsGfxXmlAttributes(const Engine& engine, const InputItem& item);

} // namespace news
} // namespace tolv
