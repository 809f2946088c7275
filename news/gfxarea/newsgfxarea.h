#pragma once
// tolv::news::NewsGfxArea: the engine's runtime of quote card inputs (type
// Quote) and news bar inputs (type NewsBar). It holds a GfxRuntime
// (newsgfxruntime.h), made afresh when its functions are registered, and on
// every frame (its tick after the fade to black, before the news area's)
// puts staged cards and bars of inputs that left the programme on air, measures every
// bar again when the production's sign window or people change, pages
// headlines and quote steps on the programme by themselves, and keeps every
// card's geometry in step with its place on screen (a new geometry on the
// programme with animations on must hold 150 ms first). It marks the engine
// changed when it moved anything, and takes the engine's render revision
// after its own change so that only outside changes wake the next pass.
//
// Its functions: the quote stepping and text functions
// (quotestepfunctions.h), then the headline functions (headlinefunctions.h),
// which run in the news bar frame (newsbarframe.h). The frame's staged copies of bars on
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
// Quote staging (quotestaging.cpp): at most one staged copy of each card's
// settings, written by QuoteStage and laid out with the live card's
// geometry. While the card is on the programme the preview shows the staged
// copy under its own picture key in the live card's place; QuoteApply puts
// it on air, and a card that leaves the programme takes its copy by itself
// at the next frame. A card may lie over another input (an input backdrop)
// unless that input's picture shows the card, directly or through others.
// The quote card functions are registered after the area's own
// (quotefunctions.h), the quote list functions last (quotelistfunctions.h).
//
// It reads what is on air, the regions and the placements from the news
// area (news/core/newsarea.h), and gives the news area what its inputs add
// there through the news area's InputGraphics (news/core/inputgraphics.h):
// their part of the input's preset element and state document element, and
// the staged cards it puts into the preview after the news layers.
//
// The free functions are how the sources, painters and state document read
// it from an engine; each answers the empty value without the area.
//
// Threads: GUI thread only, like its engine.

#include "engine/area.h"
#include "news/core/inputgraphics.h"
#include "news/gfxarea/newsgfxruntime.h"

#include <QJsonObject>
#include <QObject>

#include <memory>
#include <optional>

namespace tolv {

class Engine;
struct Scene;

namespace news {

class NewsArea;

class NewsGfxArea final : public QObject, public Area, public InputGraphics {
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
    std::optional<FunctionResult> addInputs(const QString& kind, const QString& fields, bool held) override;

    // What the news area asks of its kinds (news/core/inputgraphics.h):
    // their settings in the preset element's JSON (addInputGraphicsJson,
    // readInputGraphicsJson), their state attributes (newsGfxXmlAttributes),
    // and the staged cards in the preview (substituteStagedQuotes).
    void addPresetJson(const InputItem& input, QJsonObject& json) const override;
    void readPresetJson(const QJsonObject& json, InputItem& input) const override;
    QString stateAttributes(const InputItem& input) const override;
    void finishPreview(Scene& preview) const override;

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

    // --- quote staging and underlays (quotestaging.cpp) ---
    const QuoteSettings* quoteStaged(const QUuid& key) const;
    // The staged copy laid out with the live card's geometry; null without a
    // staged copy or a live layout.
    std::shared_ptr<const QuoteLayout> quoteStagedLayout(const QUuid& key) const;
    // Whether the news placement shows the input on the programme.
    bool quoteOnProgram(const QUuid& key) const;
    // Whether outer's picture contains inner: through its layers, the input
    // it copies, a card's input backdrops, a Mix input's two inputs, a live
    // pen's background or a layout's studio background, at any depth.
    bool inputShows(const QUuid& outer, const QUuid& inner) const;
    // Empty when underlay may be drawn under the card, else why not.
    QString quoteUnderlayProblem(const QUuid& quote, const QUuid& underlay) const;
    // The input drawn under the card with these settings (its live ones when
    // null): its input backdrop when the background is on and allowed.
    QUuid quoteUnderlay(const QUuid& quote, const QuoteSettings* settings = nullptr) const;
    QUuid underlayOf(const InputItem& item) const override;
    // Rewrites the "input" of the JSON's "backdrop" object, when it is an
    // input number, name or key text, into the input key; false with the
    // reason when it names no input.
    bool resolveQuoteUnderlay(QJsonObject& json, QString* error) const;
    // Empty when after's input backdrop is none, unchanged from before's, or
    // allowed; else why not.
    QString checkQuoteUnderlay(const QUuid& quote, const QuoteSettings& before, const QuoteSettings& after) const;
    // Puts the staged copies of cards on the programme in place of the live
    // cards of the preview scene, each with the live card's look and its own
    // underlay; a card the scene does not show comes as a layer on top where
    // the live card is placed.
    void substituteStagedQuotes(Scene& preview) const;
    // Puts the staged copy's articles on air (the reveal position stays) and
    // drops it; nothing without one.
    void applyStagedQuote(InputItem& item);
    // Drops the staged copy; true when there was one (the engine is then
    // marked changed).
    bool revertStagedQuote(const QUuid& key);
    // Drops the staged copies of inputs that are gone or no quote cards any
    // more; from now on whenever the input list changes.
    void watchStagedQuotes();

private:
    void pruneQuoteCache();
    void pruneStagedQuotes();
    // The cache entry of a card, made when absent.
    QuoteCacheEntry& cacheEntry(const QUuid& key) const;
    void tickQuote(InputItem& item, qint64 now, bool& noted);
    void tickBar(InputItem& item, qint64 now, bool& noted);
    // Refreshes the bars that pick pass, raising the revision of those for
    // which changedFn says so; marks the engine changed once.
    template <class Pick, class Changed> void refreshBars(Pick pick, Changed changedFn);
    // The engine's news area, looked up until found and then kept: an
    // engine's areas live as long as it does.
    NewsArea* news() const;

    AreaContext& context_;
    std::shared_ptr<GfxRuntime> runtime_;
    mutable NewsArea* news_ = nullptr;
    QMetaObject::Connection pruning_;
    QMetaObject::Connection stagedPruning_;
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
std::optional<QuoteSettings> quoteStaged(const Engine& engine, const QUuid& key);
std::shared_ptr<const QuoteLayout> quoteStagedLayout(const Engine& engine, const QUuid& key);
// The picture key of an input's staged card: a name-based key of its own
// namespace over "quote-staged/" and the input key, so it never changes and
// never meets an input's own key.
QUuid quoteStagedKey(const QUuid& key);
// The fetched ticker data; an empty one without the area.
const TickerData& newsTickerData(const Engine& engine);

// The state document's attributes of a news bar or quote card input, each
// with its leading blank; empty for other inputs.
QString newsGfxXmlAttributes(const Engine& engine, const InputItem& item);

} // namespace news
} // namespace tolv
