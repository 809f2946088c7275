#pragma once
// tolv::news::QuoteRenderer: a quote card's laid-out content (QuoteLayout)
// in pixels at the output size. Everything that does not move is baked once
// into layers (gfx::Layer): the backdrop and the static card of each part at
// a rebuild, the body of each page, its highlights, items, pull-out boxes
// and page indicator on first use; each frame only composes those layers
// with fades, slides and wipes (quotereveal.cpp): the card rises in, the
// quote comes line by line, highlights wipe across the marked words, items
// and pull-outs drop in, pages turn. The caches are rebuilt when the layout
// object, the theme, the card transform, the output size or the photo key
// changes; a paging change only picks other cached layers. A "graphic"
// backdrop comes from the shared graphic backdrop cache, an eighth-size
// placeholder showing until it is painted. renderQuoteStill renders one
// motionless picture of any reveal step for editors and pickers.
//
// The painters of the card's elements (role colours, shapes, icons, photos
// and their placeholders) are in quotepictures.h.
//
// Threads: a renderer is used by one thread at a time (the quote source's
// on the GUI thread; a still's on its caller's); the frames it returns are
// shared with the media cache, and the pool reuses only frames nobody holds.

#include "engine/model/graphicsettings.h"
#include "engine/model/news/quotecard.h"
#include "news/backdrops/gfx.h"
#include "news/core/library/outlets.h"
#include "news/core/library/people.h"
#include "news/core/newslook.h"
#include "news/core/newsruntime.h"
#include "news/quotes/quotelayout.h"
#include "video/framepool.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QTransform>

#include <array>
#include <memory>

class QPainter;

namespace tolv::news {

// Everything one render call reads; the pointers are borrowed for the call.
struct QuoteFrameInput {
    std::shared_ptr<const QuoteLayout> layout; // null: nothing to draw
    const QuoteSettings* settings = nullptr; // with its live paging state; null: nothing to draw
    const QList<Person>* people = nullptr;
    const QList<Outlet>* outlets = nullptr;
    Theme theme;
    Placement placement;
    double opacity = 1.0; // clamped to 0..1 when used
    bool showFitWarning = false; // the outline around a card whose text was squeezed
    qint64 nowMs = 0; // engine clock
    qint64 onAirSinceMs = -1; // when the card last came on air; negative: never
    quint64 photoKey = 0; // quotePhotoKey of the settings, people and outlets
    bool graphicNow = false; // paint a graphic backdrop here instead of polling the shared cache
};

// A frame input of one card's layout, settings, libraries and theme at
// opacity 1, never on air; the caller sets the rest (the photo key among it).
QuoteFrameInput quoteFrameInput(std::shared_ptr<const QuoteLayout> layout, const QuoteSettings& settings,
                                const QList<Person>& people, const QList<Outlet>& outlets, const Theme& theme);

class QuoteRenderer {
public:
    QuoteRenderer();
    QuoteRenderer(const QuoteRenderer&) = delete;
    QuoteRenderer& operator=(const QuoteRenderer&) = delete;

    // A frame of the pool of exactly size (premultiplied ARGB32); transparent
    // without a layout or settings or for an empty size. *animating: render
    // again next frame (something moves, or a graphic backdrop is pending).
    const QImage& render(const QuoteFrameInput& input, QSize size, bool* animating);
    // Card canvas to device pixels: a plain scale to the output for a card
    // that is not boxed, else the canvas onto the placement's rectangle
    // (placed and not full-frame) or onto the whole output.
    static QTransform transformFor(const QuoteLayout& layout, const Placement& placement, QSize size);
    // The size a pending graphic backdrop's placeholder is painted at: an
    // eighth of the target, at least 16x9.
    static QSize graphicPlaceholderSize(QSize target);

    int frameAllocations() const { return frames_.allocations(); }
    // How many times the caches were rebuilt.
    int rebuilds() const { return rebuilds_; }
    // How many element layers were baked since the renderer was made.
    int elementBakes() const { return elementBakes_; }

    // The decoded photo of speaker index, or of the poster; null without one.
    QImage photo(int index, bool poster) const;
    // The cached element layers, baked on first use after a rebuild; empty
    // for pages, parts and ids the layout does not know.
    const gfx::Layer& body(int page, int part, bool marks);
    const gfx::Layer& item(int id);
    const gfx::Layer& pullout(int id);
    const gfx::Layer& indicator(int page);
    const gfx::Layer& backdropLayer() const { return backdropLayer_; }
    const gfx::Layer& partLayer(int part) const { return partLayers_.at(std::size_t(part)); }
    QPointF focus(int speaker) const { return focus_.at(std::size_t(speaker)); }

    // One picture of the layout with the decoded pictures and stored theme
    // (quotepictures.cpp).
    void drawPicture(QPainter& painter, const QuotePicture& picture) const;

private:
    void rebuild(const QuoteFrameInput& input, const QTransform& transform);
    void bakeBackdrop(const QuoteFrameInput& input);
    gfx::Layer bakeElements(const QRectF& bounds, int part, int item, int margin);
    const gfx::Layer& cached(QHash<int, gfx::Layer>& cache, int key, const std::function<gfx::Layer()>& bake);
    // The composition of one frame over valid caches (quotereveal.cpp);
    // answers whether anything still moves.
    bool compose(QImage& frame, const QuoteFrameInput& input);
    void drawMarks(QPainter& painter, int page, int part, double markTime, QPointF offset, double opacity);
    void drawItem(QPainter& painter, int id, double progress, QPointF offset, double opacity);
    QColor textColour(const QuoteText& text) const;

    FramePool frames_;
    const QuoteLayout* layoutKey_ = nullptr;
    std::shared_ptr<const QuoteLayout> layout_;
    Theme theme_;
    QTransform transform_;
    QSize size_{-1, -1};
    const QuoteSettings* settings_ = nullptr;
    const QList<Person>* people_ = nullptr;
    gfx::Layer backdropLayer_;
    std::array<gfx::Layer, 2> partLayers_;
    QHash<int, gfx::Layer> bodyCache_;
    QHash<int, gfx::Layer> pulloutCache_;
    QHash<int, gfx::Layer> indicatorCache_;
    QHash<int, gfx::Layer> itemCache_;
    std::array<QImage, 2> speakerPhotos_;
    QImage posterPhoto_;
    std::array<QPointF, 2> focus_{QPointF(0, 0), QPointF(0, 0)};
    QImage cardPicture_;
    QImage outletLogo_;
    const QList<Outlet>* outlets_ = nullptr;
    quint64 photoKey_ = 0;
    graphics::GraphicSettings graphic_;
    QRect graphicRect_;
    bool graphicPending_ = false;
    int rebuilds_ = 0;
    int elementBakes_ = 0;
};

// The box of one highlight (start and end from the line's x) on a line.
QRectF quoteMarkBox(const QuoteLayout& layout, const QuoteLine& line, const QPair<double, double>& mark);

// One complete, motionless picture of the card at reveal step (the
// settings' own position when step is outside the layout's steps), owned by
// the caller; a graphic backdrop is painted at once.
QImage renderQuoteStill(const QuoteLayout& layout, const QuoteSettings& settings, const QList<Person>& people,
                        const Theme& theme, QSize size, const Placement& placement, int step, bool showFitWarning,
                        const QList<Outlet>& outlets);

} // namespace tolv::news
