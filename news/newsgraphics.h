#pragma once
// What the quote card pictures are drawn with, as a stand-in until the
// quote renderer lands (the theme, people, placement and the quote card
// layout are the real ones of news/newslook.h, news/people.h,
// news/newsruntime.h and news/quotelayout.h):
// - quotePhotoKey hashes the pictures a card may show;
// - QuoteRenderer paints the layout's text area in the theme's accent with
//   the first page's lines into a picture of its own gfx::FramePool and
//   reports an animation for kStandInAnimationMs after the card came on
//   screen.
// News bars are drawn by news/newsbarrenderer.h.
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
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QUuid>

#include <memory>

namespace tolv {
namespace news {

// A hash over the card's poster photo, picture and backdrop picture and the
// pictures of every person (the speakers' among them) and outlet.
quint64 quotePhotoKey(const QuoteSettings& settings, const QList<Person>& people, const QList<Outlet>& outlets);

// How long the stand-in renderer reports an animation.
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

} // namespace news
} // namespace tolv
