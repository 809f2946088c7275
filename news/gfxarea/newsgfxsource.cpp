#include "news/gfxarea/newsgfxsource.h"

#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "news/bars/newsbarrenderer.h"
#include "news/bars/tickeritems.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/newsgfxinputs.h"
#include "news/quotes/quoteink.h"
#include "news/quotes/quoterenderer.h"
#include "render/mediacache.h"
#include "video/framepool.h"

#include <algorithm>
#include <optional>

namespace tolv::media {

namespace {

// The length of a quote card's cross-fade between contents, engine ms.
constexpr double kQuoteFadeMs = 360.0;

class NewsGfxSource : public ExtraSource {
public:
    NewsGfxSource(const InputItem& item, const QUuid& stagedKey, const MediaContext& context, QObject* parent)
        : ExtraSource(item.key, context, parent)
        , stagedKey_(stagedKey)
    {
    }
    // The staged graphic frame goes with the source: left behind, an old
    // picture would stay in the editor.
    ~NewsGfxSource() override { dropStaged(); }

    virtual int frameAllocations() const = 0;
    int renderCount() const { return renderCount_; }
    void setWallClock(std::function<QTime()> clock) { wallClock_ = std::move(clock); }

    // Every frame tick (and once when made): the kind's work, with the engine
    // and its time; nothing without an engine.
    void update(const InputItem& item) final
    {
        if (Engine* engine = context().engine)
            updateAt(*engine, item, now());
    }

protected:
    virtual void updateAt(Engine& engine, const InputItem& item, qint64 time) = 0;
    qint64 now() const { return context().engine ? context().engine->clock()->now() : 0; }
    // The programme's map glides and fades between state changes: the news
    // area moves it at every frame tick, and sets its target only at the
    // first tick after a change. A picture on the programme that shows as
    // its regions do takes the map of the moment at every frame, so that it
    // fades with the map and ends where the map ends. True when the map of
    // the moment differs from shown, which then holds it.
    static bool followProgramme(const Engine& engine, news::RegionMap& shown)
    {
        const news::NewsArea* area = news::newsAreaOf(engine);
        if (!area || area->newsRegions() == shown)
            return false;
        shown = area->newsRegions();
        return true;
    }
    QTime localTime() const { return wallClock_ ? wallClock_() : QTime::currentTime(); }
    // The staged picture into the media cache under the staged key.
    void showStaged(const QImage& picture)
    {
        if (context().cache)
            context().cache->setGraphicFrame(stagedKey_, picture);
        stagedShown_ = true;
    }
    // Removes the staged picture when one is shown.
    void dropStaged()
    {
        if (stagedShown_ && context().cache)
            context().cache->removeGraphicFrame(stagedKey_);
        stagedShown_ = false;
    }
    // The on-air picture into the media cache under the input key.
    void setLive(const QImage& picture)
    {
        if (context().cache)
            context().cache->setLiveFrame(key(), picture);
        ++renderCount_;
    }

private:
    const QUuid stagedKey_;
    bool stagedShown_ = false;
    int renderCount_ = 0;
    std::function<QTime()> wallClock_;
};

// A news graphic source drawn by its kind's renderer, whose picture buffers
// it counts.
template <class Renderer>
class RenderedSource : public NewsGfxSource {
public:
    using NewsGfxSource::NewsGfxSource;

    int frameAllocations() const override { return renderer_.frameAllocations(); }

protected:
    Renderer renderer_;
};

class QuoteSource final : public RenderedSource<news::QuoteRenderer> {
public:
    QuoteSource(const InputItem& item, const MediaContext& context, QObject* parent)
        : RenderedSource(item, news::quoteStagedKey(item.key), context, parent)
    {
        update(item);
    }

private:
    void updateAt(Engine& engine, const InputItem& item, qint64 time) override
    {
        refresh(engine, item.quote, time);
        followQuoteRegion(engine);
        renderStaged(time);
        renderOnAir(item.quote, time);
    }

    void refresh(const Engine& engine, const news::QuoteSettings& settings, qint64 time)
    {
        const quint64 revision = engine.stateRevision();
        if (revision == lastRevision_ && layout_)
            return;
        // Without a layout the state is looked at every tick, but the card
        // renders again only when something it is drawn from changed.
        std::shared_ptr<const news::QuoteLayout> layout = news::quoteLayout(engine, key());
        const bool changed = revision != lastRevision_ || layout != layout_;
        lastRevision_ = revision;
        layout_ = std::move(layout);
        if (!changed)
            return;
        const news::Placement before = placement_;
        placement_ = news::newsPlacement(engine, key());
        // A full-frame card over the programme shares the screen through the
        // on-air coordinator: it shows as its quote region does.
        regions_ = news::newsRegionsFor(engine, key());
        opacity_ = regionOpacity();
        if (settings.animations
            && ((placement_.onProgram && !before.onProgram) || (placement_.visible && !before.visible)))
            onAirSince_ = time;
        theme_ = news::newsTheme(engine);
        people_ = news::newsPeople(engine);
        outlets_ = news::newsOutlets(engine);
        photoKey_ = news::quotePhotoKey(settings, people_, outlets_);
        if (settings.applyCount != lastApplyCount_) {
            if (hadFrame_ && !lastFrame_.isNull() && settings.animations) {
                fadeFrom_ = lastFrame_;
                fadeStart_ = time;
            }
            lastApplyCount_ = settings.applyCount;
        }
        hadFrame_ = true;
        stagedSettings_.reset();
        stagedLayout_.reset();
        if (placement_.onProgram) {
            stagedSettings_ = news::quoteStaged(engine, key());
            if (stagedSettings_)
                stagedLayout_ = news::quoteStagedLayout(engine, key());
        }
        stagedDirty_ = true;
        dirty_ = true;
    }

    // How much the card shows: a full-frame overlay as its quote region,
    // anything else in full.
    double regionOpacity() const
    {
        if (!placement_.overlay || !placement_.fullFrame)
            return 1.0;
        return regions_.quote.visible ? regions_.quote.opacity : 0.0;
    }

    // A full-frame overlay on the programme fades with the programme's quote
    // region at every frame, not only when the state changed; the card
    // renders again only when its opacity moved.
    void followQuoteRegion(const Engine& engine)
    {
        if (!placement_.onProgram || !placement_.overlay || !placement_.fullFrame
            || !followProgramme(engine, regions_))
            return;
        const double opacity = regionOpacity();
        if (opacity == opacity_)
            return;
        opacity_ = opacity;
        dirty_ = true;
    }

    void renderStaged(qint64 time)
    {
        if (!stagedSettings_) {
            dropStaged();
            return;
        }
        if (!stagedDirty_ || !stagedLayout_)
            return;
        // The staged card is drawn full-frame, motionless, with its warnings.
        news::QuoteFrameInput input = news::quoteFrameInput(stagedLayout_, *stagedSettings_, people_, outlets_, theme_);
        input.showFitWarning = true;
        input.nowMs = time;
        input.photoKey = news::quotePhotoKey(*stagedSettings_, people_, outlets_);
        bool animating = false;
        showStaged(stagedRenderer_.render(input, context().outputSize, &animating));
        stagedDirty_ = animating;
    }

    void renderOnAir(const news::QuoteSettings& settings, qint64 time)
    {
        if (!dirty_ && !animating_ && fadeStart_ < 0)
            return;
        news::QuoteFrameInput input = news::quoteFrameInput(layout_, settings, people_, outlets_, theme_);
        input.placement = placement_;
        input.opacity = opacity_;
        input.showFitWarning = !placement_.onProgram;
        input.nowMs = time;
        input.onAirSinceMs = onAirSince_;
        input.photoKey = photoKey_;
        // A card that neither changed nor moves since its last picture is
        // that picture again (a cross-fade asks for a frame every tick).
        // Whatever the card is drawn from sets dirty_ when it changes; what
        // changes with time (a reveal, a graphic backdrop still painting)
        // the renderer answers as moving.
        const QSize size = context().outputSize;
        const bool still = !dirty_ && !cardMoving_ && !lastFrame_.isNull() && lastFrame_.size() == size;
        bool animating = false;
        const QImage picture = still ? lastFrame_ : renderer_.render(input, size, &animating);
        QImage delivered = picture;
        bool fading = false;
        if (fadeStart_ >= 0) {
            const double p = std::clamp(double(time - fadeStart_) / kQuoteFadeMs, 0.0, 1.0);
            const double e = news::ease(news::Ease::InOut, p);
            if (p < 1.0 && fadeFrom_.size() == picture.size()) {
                QImage& frame = fadePool_.next(picture.size());
                news::gfx::crossFade(frame, fadeFrom_, picture, e);
                delivered = frame;
                fading = true;
            } else {
                fadeStart_ = -1;
                fadeFrom_ = QImage();
            }
        }
        setLive(delivered);
        lastFrame_ = picture;
        cardMoving_ = animating;
        animating_ = fading || animating;
        dirty_ = false;
    }

    news::QuoteRenderer stagedRenderer_;
    FramePool fadePool_;
    std::optional<news::QuoteSettings> stagedSettings_;
    std::shared_ptr<const news::QuoteLayout> stagedLayout_;
    bool stagedDirty_ = false;
    QImage lastFrame_;
    bool cardMoving_ = false; // the last picture's card still moves
    QImage fadeFrom_;
    qint64 fadeStart_ = -1;
    quint64 lastApplyCount_ = 0;
    bool hadFrame_ = false;
    std::shared_ptr<const news::QuoteLayout> layout_;
    news::Placement placement_;
    news::RegionMap regions_; // the map the card's opacity was taken from
    news::Theme theme_;
    QList<news::Person> people_;
    QList<news::Outlet> outlets_;
    quint64 lastRevision_ = 0;
    quint64 photoKey_ = 0;
    double opacity_ = 1.0;
    qint64 onAirSince_ = -1; // when the card last came on air with its animations on
    bool dirty_ = true;
    bool animating_ = false;
};

class NewsBarSource final : public RenderedSource<news::NewsBarRenderer> {
public:
    NewsBarSource(const InputItem& item, const MediaContext& context, QObject* parent)
        : RenderedSource(item, news::newsStagedKey(item.key), context, parent)
    {
        update(item);
    }

private:
    void updateAt(Engine& engine, const InputItem& item, qint64 time) override
    {
        const news::NewsBarSettings& settings = item.newsBar;
        refresh(engine, item);
        if (onAir_ && followProgramme(engine, regions_)) {
            settledRegions_ = news::newsRegionsSettledFor(engine, key());
            dirty_ = true;
        }
        updateClock(engine, settings);
        const int ticker = news::NewsBarRenderer::tickerIndex(settings, time);
        const int weather = news::NewsBarRenderer::weatherIndex(settings, time);
        if (ticker != lastTickerIndex_ || weather != lastWeatherIndex_) {
            lastTickerIndex_ = ticker;
            lastWeatherIndex_ = weather;
            dirty_ = true;
        }
        renderStaged(engine, time);
        if (!dirty_ && !animating_)
            return;
        bool animating = false;
        setLive(renderer_.render(frameInput(settings, regions_, settledRegions_, onAir_, time),
                                 context().outputSize, &animating));
        animating_ = animating;
        dirty_ = false;
    }

    void refresh(const Engine& engine, const InputItem& item)
    {
        const quint64 revision = engine.stateRevision();
        if (revision == lastRevision_ && !forceRefresh_)
            return;
        forceRefresh_ = false;
        lastRevision_ = revision;
        const news::Placement placement = news::newsPlacement(engine, key());
        onAir_ = placement.onProgram;
        if (placement.visible) {
            regions_ = news::newsRegionsFor(engine, key());
            settledRegions_ = news::newsRegionsSettledFor(engine, key());
        } else {
            // Not in a scene, so the on-air coordinator does not know it: lay it out alone.
            news::OnAirState state;
            state.safeProfile = news::newsSafeProfile(engine);
            news::addNewsBarClaims(item, news::ClaimContext{1.0, true, QRectF(), false}, state);
            regions_ = news::coordinate(state);
            settledRegions_ = regions_;
        }
        theme_ = news::newsTheme(engine);
        people_ = news::newsPeople(engine);
        dirty_ = true;
    }

    void updateClock(const Engine& engine, const news::NewsBarSettings& settings)
    {
        const QTime time = settings.clockTime.isEmpty()
            ? localTime()
            : QTime::fromString(settings.clockTime, QStringLiteral("H:mm"));
        // Also on the first tick, whatever revision the bar starts with.
        if (!contentChecked_ || settings.revision != lastContentRevision_) {
            contentChecked_ = true;
            lastContentRevision_ = settings.revision;
            const auto secondsClock = [](const news::TickerItem& entry) {
                return entry.kind == news::TickerKind::Clock && entry.format.contains(QLatin1Char('s'));
            };
            showsSeconds_ = settings.clockFormat.contains(QLatin1Char('s'))
                || std::any_of(settings.tickerItems.cbegin(), settings.tickerItems.cend(), secondsClock);
            lastClockValue_ = -1;
        }
        int value = -1;
        if (time.isValid())
            value = showsSeconds_ ? time.msecsSinceStartOfDay() / 1000 : time.hour() * 60 + time.minute();
        if (value == lastClockValue_)
            return;
        lastClockValue_ = value;
        if (!time.isValid())
            clockTime_ = QTime(0, 0);
        else
            clockTime_
                = showsSeconds_ ? QTime(time.hour(), time.minute(), time.second()) : QTime(time.hour(), time.minute());
        broadcastDay_ = news::newsBroadcastDay(engine);
        clockText_
            = settings.clock ? news::formatTickerClock(clockTime_, settings.clockFormat, settings.language) : QString();
        dirty_ = true;
    }

    void renderStaged(const Engine& engine, qint64 time)
    {
        const news::NewsBarSettings* staged = news::newsBarStaged(engine, key());
        if (!staged) {
            stagedAnimating_ = false;
            dropStaged();
            return;
        }
        const quint64 revision = engine.stateRevision();
        if (revision == stagedRevision_ && !stagedAnimating_ && !dirty_)
            return;
        stagedRevision_ = revision;
        const news::RegionMap regions = news::newsRegionsStaged(engine, key());
        bool animating = false;
        showStaged(
            stagedRenderer_.render(frameInput(*staged, regions, regions, false, time), context().outputSize, &animating));
        stagedAnimating_ = animating;
    }

    // What the renderers draw a bar from; the settings are pointed to and
    // must outlive the render.
    news::NewsBarFrameInput frameInput(const news::NewsBarSettings& settings, const news::RegionMap& regions,
                                       const news::RegionMap& settled, bool onAir, qint64 time) const
    {
        news::NewsBarFrameInput input;
        input.settings = &settings;
        input.people = &people_;
        input.theme = theme_;
        input.regions = regions;
        input.settledRegions = settled;
        input.onAir = onAir;
        input.now = time;
        input.clockText = clockText_;
        input.time = clockTime_;
        input.date = broadcastDay_;
        return input;
    }

    news::NewsBarRenderer stagedRenderer_;
    quint64 stagedRevision_ = 0;
    bool stagedAnimating_ = false;
    news::RegionMap regions_;
    news::RegionMap settledRegions_;
    news::Theme theme_;
    QList<news::Person> people_;
    QString clockText_;
    QTime clockTime_;
    QDate broadcastDay_;
    quint64 lastRevision_ = 0;
    quint64 lastContentRevision_ = 0;
    bool contentChecked_ = false;
    bool showsSeconds_ = false;
    int lastClockValue_ = -1;
    int lastTickerIndex_ = -2;
    int lastWeatherIndex_ = -2;
    bool onAir_ = false;
    bool forceRefresh_ = true;
    bool dirty_ = true;
    bool animating_ = false;
};

} // namespace

ExtraSource* createNewsGfxSource(const InputItem& item, const MediaContext& context, QObject* parent)
{
    switch (item.type) {
    case InputType::Quote:
        return new QuoteSource(item, context, parent);
    case InputType::NewsBar:
        return new NewsBarSource(item, context, parent);
    default:
        return nullptr;
    }
}

int newsGfxRenderCount(const ExtraSource* source)
{
    const auto* news = dynamic_cast<const NewsGfxSource*>(source);
    return news ? news->renderCount() : 0;
}

int newsGfxFrameAllocations(const ExtraSource* source)
{
    const auto* news = dynamic_cast<const NewsGfxSource*>(source);
    return news ? news->frameAllocations() : 0;
}

void setNewsGfxWallClock(ExtraSource* source, std::function<QTime()> clock)
{
    if (auto* news = dynamic_cast<NewsGfxSource*>(source))
        news->setWallClock(std::move(clock));
}

} // namespace tolv::media

namespace tolv::news {

QList<media::SourceKind> newsGfxSourceKinds()
{
    auto make = [](const InputItem& item, const media::MediaContext& context, QObject* parent) -> media::MediaSource* {
        return media::createNewsGfxSource(item, context, parent);
    };
    return {media::SourceKind{InputType::Quote, media::SourceKind::Keeper::InputSources, make, {}},
            media::SourceKind{InputType::NewsBar, media::SourceKind::Keeper::InputSources, make, {}}};
}

} // namespace tolv::news
