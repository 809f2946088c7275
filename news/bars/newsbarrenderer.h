#pragma once
// The news bar renderer: one full output frame of a news bar, transparent
// wherever the bar does not draw, composed every frame from pre-rendered
// layers (gfx::Layer) kept in a cache keyed by small integers. A layer is
// made only when its key is missing; the whole cache goes when the settings
// revision, the theme, the output size or the settled screen regions change,
// and a new clock or date value drops only the layers that show it. The
// renderer pages the ticker and the weather column by the engine clock,
// slides and cross-fades their pages, dissolves the previous look into a new
// one, and answers whether anything still moves so that its caller can stop
// asking for frames.
//
// Cache keys (the contract with every layer maker):
//   1 programme bug, 2 and 3 topic tag (current, previous), 4 live chip,
//   5 draft chip, 6 stale value chip, 100 + item headline text,
//   300 + item folded headline, 499 / 500 + item headline panel,
//   599 breaking ticker tag, 600 + line ticker tag, 700 + line ticker text,
//   900 ticker strip, 1000 + city weather city, 1900 ticker plate,
//   1910 to 1913 headline plates, 1920 and 1921 kicker plates.
// A frame draws the ticker band (its plate or fill, clock cell and clock,
// weather column and flipping or scrolling lines), then the headline block
// (plate revealed from the right, kicker, headline panel, sliding headline
// text), the folded headline, and the top band (programme bug, topic tag
// with its dot, channel bug and live chip) on top. Off air it adds what
// only the operator sees: draft and stale value chips and the warning
// frames around texts that overflowed; on air never.
//
// Positions are in the 1920x1080 reference frame, mapped to device pixels
// by the renderer's transform.
//
// Threads: a renderer is used by one thread at a time (the thread running
// the sources, or an editor's for stills); the frames it returns are shared
// with other threads by implicit sharing.

#include "engine/model/news/newsbarsettings.h"
#include "news/backdrops/gfx.h"
#include "news/bars/barcolours.h"
#include "news/core/coordinator.h"
#include "news/core/library/people.h"
#include "news/core/newslook.h"
#include "news/core/text/textmeasure.h"
#include "video/framepool.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QTime>
#include <QTransform>

#include <functional>
#include <limits>

class QPainter;

namespace tolv::news {

// What the caller hands the renderer for one frame. The settings and people
// are only pointed to; they must live until render returns.
struct NewsBarFrameInput {
    const NewsBarSettings* settings = nullptr;
    const QList<Person>* people = nullptr;
    Theme theme;
    RegionMap regions; // the current, animated regions
    RegionMap settledRegions; // where the animation is heading
    bool onAir = false; // off air the frame also shows overflow warnings
    qint64 now = 0; // engine clock, ms
    QString clockText; // empty when the clock is off
    QTime time; // what clock lines of the ticker show
    QDate date; // what date lines of the ticker show
};

class NewsBarRenderer {
public:
    NewsBarRenderer();
    ~NewsBarRenderer();
    NewsBarRenderer(const NewsBarRenderer&) = delete;
    NewsBarRenderer& operator=(const NewsBarRenderer&) = delete;

    // The frame at size (premultiplied ARGB32, one of four pooled images):
    // transparent without settings, without people or at an empty size.
    // *changed is true when animations are on and something still moves.
    // The caller copies or hands on the image before the next call.
    const QImage& render(const NewsBarFrameInput& input, QSize size, bool* changed);
    // The cached layer of key, made by make (and counted) when missing.
    // Valid until the cache changes.
    const gfx::Layer& layer(int key, const std::function<gfx::Layer()>& make);
    // Rebuilds the state for new settings, theme, size or settled regions:
    // an empty cache, the palette, the resolved ticker, invalid clock values.
    void invalidate(const NewsBarFrameInput& input, QSize size);
    // The display text of a ticker line: a clock or date line formatted with
    // the renderer's time or date, else the line's text.
    QString lineText(int line) const;

    // The ticker line shown at now (-1 without lines): pages of the ticker
    // seconds (at least one second) from the ticker epoch, standing still on
    // the line shown when breaking news began.
    static int tickerIndex(const NewsBarSettings& settings, qint64 now);
    // The weather city shown at now (-1 without cities): pages of the
    // weather seconds (at least one second) from the ticker epoch.
    static int weatherIndex(const NewsBarSettings& settings, qint64 now);

    // Statistics and inspection: layers made so far, the frames the pool
    // allocated, the cached layer of a key (null when missing), whether the
    // last frame drew a text overflow warning.
    int builds() const { return builds_; }
    int frameAllocations() const { return frames_.allocations(); }
    const gfx::Layer* cachedLayer(int key) const;
    bool overflowShown() const { return overflowShown_; }

    // Cache keys of the ticker band.
    static constexpr int kBreakingTagKey = 599;
    static constexpr int kTickerTagKey = 600;
    static constexpr int kTickerTextKey = 700;
    static constexpr int kTickerStripKey = 900;
    static constexpr int kWeatherCityKey = 1000;
    static constexpr int kTickerPlateKey = 1900;
    static constexpr int kHeadlineTextKey = 100;
    static constexpr int kProgramBugKey = 1;
    static constexpr int kTopicKey = 2;
    static constexpr int kPreviousTopicKey = 3;
    static constexpr int kLiveChipKey = 4;
    static constexpr int kDraftChipKey = 5;
    static constexpr int kStaleChipKey = 6;
    static constexpr int kFoldedHeadlineKey = 300;
    static constexpr int kBreakingPanelKey = 499;
    static constexpr int kHeadlinePanelKey = 500;
    static constexpr int kHeadlinePlateKey = 1910; // + 2 with the ticker, + 1 with a kicker
    static constexpr int kKickerPlateKey = 1920; // + 1 for the breaking colour

private:
    // The values of the frame being composed.
    struct Compose {
        const NewsBarFrameInput* input = nullptr;
        QPainter* painter = nullptr;
        double sx = 1.0;
        double sy = 1.0;
        int fw = 3; // warning frame width, device pixels
        bool attached = false;
        BarStyle style = BarStyle::Classic;
        bool styled = false;
        bool changed = false;
        // Handed on by the ticker band to the headline block.
        bool staleChip = false;
        double bandDy = 0.0;
    };
    // The band geometry the ticker layers are baked for.
    struct Band {
        QRectF settled; // S
        double cy = 0.0; // the band centre y
        double textLeft = 0.0; // L
        double textRight = 0.0; // Rt
    };

    Band band(const Compose& frame) const;
    void drawTickerBand(Compose& frame);
    void drawFlip(Compose& frame, const Band& geometry, const QRectF& drawn, double t, double dy);
    void drawScroll(Compose& frame, const Band& geometry, const QRectF& window, double t, double dy);
    void drawWarningFrame(QPainter& painter, const QRect& device, int fw) const;
    double measureWeatherLeft();

    // Layer makers of the ticker band.
    gfx::Layer makeTickerTag(int line, const Compose& frame, const Band& geometry);
    gfx::Layer makeTickerText(int line, const Compose& frame, const Band& geometry);
    gfx::Layer makeWeatherCity(int city, const Band& geometry) const;
    gfx::Layer makeTickerStrip(const Compose& frame, const Band& geometry) const;
    gfx::Layer makeClock(double cx, double maxWidth, const Band& geometry) const;
    gfx::Layer makeTickerPlate(const Compose& frame, const Band& geometry) const;

    // The headline block, the folded headline, the stale value chip and the
    // top band, after the ticker band.
    void drawHeadlineBlock(Compose& frame);
    void drawFoldedHeadline(Compose& frame, int idx);
    void drawStaleChip(Compose& frame);
    void drawTopBand(Compose& frame);
    // Layer makers of the headline block and the top band.
    gfx::Layer headlineText(int item, const QRectF& rect, const QList<QRectF>& parts, bool folded);
    gfx::Layer makeHeadlinePanel(int item, const Compose& frame, const QRectF& settled) const;
    gfx::Layer makeHeadlinePlate(const Compose& frame, const QRectF& settled, bool kicker, bool ticker) const;
    gfx::Layer makeKickerPlate(const Compose& frame, const QRectF& settled, const QColor& kicker) const;
    gfx::Layer makeTopicTag(const QString& text, int key, const QRectF& rect);
    gfx::Layer makeDraftChip(const Compose& frame, const QRectF& rect, bool kicker, const QList<QRectF>& parts) const;
    gfx::Layer makeStaleChip(const QRectF& ticker) const;
    // A warning chip: the text centred on the chip at baseline below its top.
    gfx::Layer makeWarningChip(const QString& text, int size, const QRectF& chip, double baseline) const;
    gfx::Layer makeProgramBug(const QRectF& rect) const;
    gfx::Layer makeLiveChip(const QRectF& rect) const;

    FramePool frames_;
    BarPalette palette_;
    QList<ResolvedTickerLine> lines_;
    QList<WeatherCity> weather_;
    bool weatherStale_ = false;
    QString language_; // the bar's language (NewsBarSettings::language)
    QList<QString> lineTexts_;
    QTime time_;
    QDate date_;
    qint64 contentChangedAt_ = std::numeric_limits<qint64>::min();
    gfx::Layer previousHeadlineText_;
    gfx::Layer previousTickerText_;
    gfx::Layer previousTickerTag_;
    int headlineIndex_ = 0;
    int tickerIndex_ = 0;
    qint64 lookChangedAt_ = std::numeric_limits<qint64>::min();
    QImage lookFade_;
    QImage* lastFrame_ = nullptr;
    QHash<int, gfx::Layer> layers_;
    quint64 revision_ = 0;
    Theme theme_;
    QSize size_{-1, -1};
    RegionMap regions_;
    QString clockText_;
    gfx::Layer clockLayer_;
    QTransform transform_;
    const NewsBarSettings* settings_ = nullptr;
    const QList<Person>* people_ = nullptr;
    int builds_ = 0;
    bool overflowShown_ = false;
    QHash<int, bool> overflow_;
    FontMeasurer measurer_;
    double weatherLeft_ = -1.0;
    QImage empty_; // the frame of an empty size
};

} // namespace tolv::news
