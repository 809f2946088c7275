#pragma once
// What the quote card and news bar pictures are drawn from and with, as
// stand-ins until the news layout, quote card and news bar subsystems land
// (the theme and the people are the news look's and the people library's,
// news/newslook.h and news/people.h):
// - the values: an input's placement, its screen regions, the production's
//   outlets, the quote card layout, the on-air state that the coordinator
//   lays out;
// - coordinate lays out the claims of an on-air state inside its safe area,
//   addNewsBarClaims adds a bar's claim (its strip along the bottom),
//   formatTickerClock formats a clock, quotePhotoKey hashes the pictures a
//   card may show;
// - QuoteRenderer and NewsBarRenderer paint a plain rectangle with the card's
//   or bar's text into a picture of their own FramePool and report an
//   animation for kStandInAnimationMs after the card came on screen or the
//   bar's content changed;
// - gfx::FramePool hands out pictures from a ring of four, allocating only
//   when none of the right size is free.
//
// Threads: plain values and pure functions on any thread; a renderer or a
// pool belongs to one thread at a time.

#include "engine/model/newsinput.h"
#include "news/newslook.h"
#include "news/people.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QUuid>

#include <array>
#include <memory>
#include <optional>

namespace tolv {

struct InputItem;

namespace news {

// Where an input stands in the programme and preview scenes.
struct Placement {
    bool shown = false; // a layer of the programme or preview scene
    bool onAir = false; // in the programme scene
    bool wholeFrame = true; // no geometry of its own
    bool overlay = false; // drawn over another picture
    QRectF geometry; // 1920x1080 reference pixels; empty for the whole frame
    double layerWeight = 0.0;

    bool operator==(const Placement&) const = default;
};

// One screen region of a graphic.
struct Region {
    QRectF rect; // 1920x1080 reference pixels
    bool visible = false;
    double opacity = 1.0;

    bool operator==(const Region&) const = default;
};

// The screen regions of the production's graphics as one input sees them.
struct RegionMap {
    Region quoteCard;
    Region newsBar;

    bool operator==(const RegionMap&) const = default;
};

struct Outlet {
    QString id;
    QString name;
    QString logo; // picture file; empty = none

    bool operator==(const Outlet&) const = default;
};

// The laid-out quote card: its box and text lines, in reference pixels.
struct QuoteLayout {
    QRectF box;
    QStringList lines;
};

// A screen claim of one graphic.
struct Claim {
    QString region; // "newsBar", "quoteCard"
    QRectF rect; // reference pixels
};

// What the coordinator lays out: the safe-area profile and the claims.
struct OnAirState {
    QString safeArea = QStringLiteral("Standard"); // "Standard" (5% margins) or "None"
    QList<Claim> claims;
};

struct ClaimContext {
    double scale = 1.0;
};

// The regions of the claims, each kept inside the safe area; claimed regions are visible.
RegionMap coordinate(const OnAirState& state);
// The news bar's strip along the bottom of the frame.
void addNewsBarClaims(const InputItem& item, const ClaimContext& context, OnAirState* state);
// The clock text of a ticker; empty for an invalid time.
QString formatTickerClock(const QTime& time, const QString& format);
// A hash over the card's own photo and the pictures of every person and outlet.
quint64 quotePhotoKey(const QuoteSettings& settings, const QList<Person>& people, const QList<Outlet>& outlets);

namespace gfx {

// A ring of four reusable pictures (premultiplied ARGB32). next hands out the
// pool's own picture, to be painted in place and then shared with others; a
// picture that someone still shares is not handed out again.
class FramePool {
public:
    // A free picture of size (its old pixels left in place), allocating one
    // in the ring's next place when none of that size is free.
    QImage& next(QSize size);
    // How many pictures the pool has allocated.
    int allocations() const { return allocations_; }

private:
    std::array<QImage, 4> slots_;
    std::size_t cursor_ = 0;
    int allocations_ = 0;
};

} // namespace gfx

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
    // The card at size: the theme's box with the quote's text at the card's
    // opacity. *animating while animations are on and the card came on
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
    // after the bar's content revision changed since the first picture.
    QImage render(const NewsBarFrameInput& input, QSize size, bool* animating);
    int frameAllocations() const { return pool_.allocations(); }

    // The ticker text entry shown at nowMs, each for kPageMs; -1 without one.
    static int tickerIndex(const NewsBarSettings& settings, qint64 nowMs);
    // The weather entry shown at nowMs, each for kPageMs; -1 without one.
    static int weatherIndex(const NewsBarSettings& settings, qint64 nowMs);
    static constexpr qint64 kPageMs = 8000;

private:
    gfx::FramePool pool_;
    std::optional<qint64> contentRevision_; // of the last picture
    std::optional<qint64> contentChangedMs_; // when it last changed
};

} // namespace news
} // namespace tolv
