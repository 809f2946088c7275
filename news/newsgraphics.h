#pragma once
// What the quote card and news bar pictures are drawn with, as stand-ins
// until the news bar and news rendering subsystems land (the theme, people,
// placement, regions and the quote card layout are the real ones of
// news/newslook.h, news/people.h, news/newsruntime.h and news/quotelayout.h):
// - quotePhotoKey hashes the pictures a card may show;
// - QuoteRenderer paints the layout's text area in the theme's accent with
//   the first page's lines, NewsBarRenderer a plain rectangle with the bar's
//   text, each into a picture of its own gfx::FramePool (a bar in its
//   headline region, else its ticker region, else along the bottom) and
//   report an animation for kStandInAnimationMs after the card came on
//   screen or the bar's content changed.
//
// Threads: plain values and pure functions on any thread; a renderer or a
// pool belongs to one thread at a time.

#include "engine/model/newsinput.h"
#include "engine/model/quotecard.h"
#include "news/gfx.h"
#include "news/newslook.h"
#include "news/newsruntime.h"
#include "news/outlets.h"
#include "news/people.h"
#include "news/quotelayout.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QTime>
#include <QUuid>

#include <memory>
#include <optional>

namespace tolv {
namespace news {

// A hash over the card's poster photo, picture and backdrop picture and the
// pictures of every person (the speakers' among them) and outlet.
quint64 quotePhotoKey(const QuoteSettings& settings, const QList<Person>& people, const QList<Outlet>& outlets);

// How long the stand-in renderers report an animation.
inline constexpr qint64 kStandInAnimationMs = 400;

struct QuoteFrameInput {
    std::shared_ptr<const QuoteLayout> layout;
    QuoteSettings settings;
    QList<Person> people;
    QList<Outlet> outlets;
    Theme theme;
    Placement placement;
    double opacity = 1.0;
    bool offAir = false;
    qint64 nowMs = 0;
    qint64 regionChangeMs = -1; // when the card came on screen; -1 = not known
    quint64 photoKey = 0;
    QSize reference{1920, 1080};
    double scale = 1.0;
};

struct NewsBarFrameInput {
    NewsBarSettings settings;
    QList<Person> people;
    Theme theme;
    RegionMap regions;
    RegionMap settledRegions;
    bool onAir = false;
    qint64 nowMs = 0;
    QString clockText;
    QTime clockTime;
    QDate broadcastDay;
};

class QuoteRenderer {
public:
    // The card at size: the layout's text area in the theme's accent with
    // the first page's lines (without a layout, a box with the quote's
    // text) at the card's opacity. *animating while animations are on and the card came on
    // screen less than kStandInAnimationMs ago.
    QImage render(const QuoteFrameInput& input, QSize size, bool* animating);
    int frameAllocations() const { return pool_.allocations(); }

private:
    gfx::FramePool pool_;
};

class NewsBarRenderer {
public:
    // The bar at size: a strip in the bar's region with the headline, the
    // ticker page and the clock text. *animating for kStandInAnimationMs
    // after the bar's revision changed since the first picture.
    QImage render(const NewsBarFrameInput& input, QSize size, bool* animating);
    int frameAllocations() const { return pool_.allocations(); }

    // The ticker text entry shown at nowMs, each for kPageMs; -1 without one.
    static int tickerIndex(const NewsBarSettings& settings, qint64 nowMs);
    // The weather entry shown at nowMs, each for kPageMs; -1 without one.
    static int weatherIndex(const NewsBarSettings& settings, qint64 nowMs);
    static constexpr qint64 kPageMs = 8000;

private:
    gfx::FramePool pool_;
    std::optional<quint64> revision_; // of the last picture
    std::optional<qint64> contentChangedMs_; // when it last changed
};

} // namespace news
} // namespace tolv
