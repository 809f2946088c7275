// The ticker band of NewsBarRenderer: the bottom strip of a news bar with
// its fill, the clock cell and clock, the weather column paging through its
// cities, and the ticker lines flipping from page to page or scrolling as
// one strip. Every piece is a cached layer baked for the settled band and
// drawn at the band's current offset, so a slide-in moves the whole band.
#include "news/bars/newsbarrenderer.h"

#include "news/bars/tickerlayers.h"
#include "news/core/newslook.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tolv::news {

namespace {

// How long a page change slides the ticker lines and cross-fades the weather.
constexpr double kSlideMs = 300.0;
constexpr double kWeatherFadeMs = 200.0;
constexpr double kContentFadeMs = 300.0;

// The length of one page in milliseconds. The product is taken in 64 bits, and the floor of 1000
// keeps the divisions and remainders by it away from zero: 6 seconds give 6000, while 0 or a
// negative setting gives 1000.
qint64 pagePeriod(int seconds)
{
    return std::max<qint64>(qint64(seconds) * 1000, 1000);
}

// The clock cell geometry of a style: the text left edge with the clock on,
// the clock's centre and its widest text.
struct ClockGeometry {
    double textLeft = 232.0;
    double cx = 156.0;
    double maxWidth = 116.0;
};

// A style without a case of its own gets the default numbers of the struct through the empty
// braces. band() takes textLeft from here, drawTickerBand passes the other two on to makeClock.
ClockGeometry clockGeometry(BarStyle style)
{
    switch (style) {
    case BarStyle::Slant:
        return {224.0, 138.0, 108.0};
    case BarStyle::Block:
    case BarStyle::Flag:
        return {246.0, 156.0, 116.0};
    case BarStyle::Pill:
        return {232.0, 156.0, 104.0};
    case BarStyle::Ribbon:
    case BarStyle::Wedge:
        return {252.0, 156.0, 116.0};
    default:
        return {};
    }
}

// The gap between the ticker text and the weather column.
double weatherGap(BarStyle style, bool styled, bool hasWeather)
{
    // With no weather the column edge stays at 1824, so this gap ends the ticker text at 1800.
    if (!styled || !hasWeather)
        return 24.0;
    switch (style) {
    case BarStyle::Slant:
        return 34.0;
    case BarStyle::Block:
        return 40.0;
    case BarStyle::Pill:
        return 36.0;
    default:
        return 24.0;
    }
}

} // namespace

// The measures the layers are baked with. weatherLeft_ is negative until measureWeatherLeft() has
// run, so that call must come first or textRight lands left of the screen.
NewsBarRenderer::Band NewsBarRenderer::band(const Compose& frame) const
{
    const Region& ticker = frame.input->regions.ticker;
    const Region& settled = frame.input->settledRegions.ticker;
    Band geometry;
    // Layers are baked for the place where the band comes to rest. A settled rect without area
    // falls back to the live one, and the offset in drawTickerBand then holds the slide alone.
    geometry.settled = settled.rect.width() > 0 && settled.rect.height() > 0 ? settled.rect : ticker.rect;
    geometry.cy = geometry.settled.y() + geometry.settled.height() / 2.0;
    geometry.textLeft = settings_->clock ? clockGeometry(frame.style).textLeft : 96.0;
    geometry.textRight = weatherLeft_ - weatherGap(frame.style, frame.styled, !weather_.isEmpty());
    return geometry;
}

// Paints back to front: plate or fill, floor, clock, weather, then the lines. A hidden band
// returns before anything is measured or baked, and frame.bandDy then keeps its old value.
void NewsBarRenderer::drawTickerBand(Compose& frame)
{
    const NewsBarFrameInput& input = *frame.input;
    const NewsBarSettings& settings = *settings_;
    const Region& ticker = input.regions.ticker;
    const double t = ticker.opacity;
    if (settings.composition() == BarComposition::Headline || !ticker.visible || t <= 0.0)
        return;
    QPainter& painter = *frame.painter;
    const bool animations = settings.animations;
    const QRectF r = ticker.rect;

    // Slide-in: the band moves up into place as its region fades in.
    double slide = 0.0;
    // The slide shrinks from at most 12 units to nothing as t nears 1. At full opacity, or with
    // animations off, the branch is skipped and the band sits exactly at its region.
    if (t < 1.0 && animations)
        slide = (1.0 - ease(Ease::Out, std::min(t, 1.0))) * 12.0;
    // Fills weatherLeft_, which band() reads on the next line.
    measureWeatherLeft();
    const Band geometry = band(frame);
    const QRectF drawn(r.x(), r.y() + slide, r.width(), r.height());
    // The way from the baked place to the current one, in the painter's pixels. With the region at
    // 1000, settled at 980, a slide of 6 and frame.sy at 0.5 this is 0.5 * 26 = 13.
    const double dy = frame.sy * (slide + r.y() - geometry.settled.y());
    frame.bandDy = dy;

    painter.setOpacity(t);
    if (frame.styled) {
        const gfx::Layer& plate = layer(kTickerPlateKey, [&] { return makeTickerPlate(frame, geometry); });
        gfx::drawLayer(painter, plate, QPointF(0.0, dy), t, 1.0);
        // The floor below is filled directly with the painter, so the opacity is set once more
        // after the layer is drawn.
        painter.setOpacity(t);
    } else {
        painter.fillRect(transform_.mapRect(drawn), palette_.tickerFill);
    }
    const Region& floor = input.regions.floor;
    if (floor.visible)
        painter.fillRect(transform_.mapRect(floor.rect), palette_.tickerFill);

    // The clock cell and clock.
    if (settings.clock) {
        const ClockGeometry clock = clockGeometry(frame.style);
        if (!frame.styled)
            painter.fillRect(transform_.mapRect(QRectF(0.0, drawn.y(), 216.0, drawn.height())), palette_.clockFill);
        // There is one clock layer, baked again when the text differs from the last one, so a
        // format with seconds bakes every second. clockText_ must be stored before makeClock(),
        // which reads it from there.
        if (input.clockText != clockText_ || clockLayer_.image.isNull()) {
            clockText_ = input.clockText;
            clockLayer_ = makeClock(clock.cx, clock.maxWidth, geometry);
            ++builds_;
        }
        gfx::drawLayer(painter, clockLayer_, QPointF(0.0, dy), t, 1.0);
    }

    // The weather column, one city a page, cross-fading into the next.
    if (!weather_.isEmpty()) {
        // With 3 cities, 5 seconds a page and 15100 ms elapsed, page is 3, k is 0 and into is 100:
        // city 0 is half faded in over city 2. A start time still ahead counts as 0 elapsed and
        // shows the first city.
        const qint64 n = weather_.size();
        const qint64 period = pagePeriod(settings.weatherSeconds);
        const qint64 elapsed = std::max<qint64>(0, input.now - settings.tickerStartMs);
        const qint64 page = elapsed / period;
        const int k = int(page % n);
        const qint64 into = elapsed - page * period;
        const auto city = [&](int index) -> const gfx::Layer& {
            return layer(kWeatherCityKey + index, [&] { return makeWeatherCity(index, geometry); });
        };
        // The test against a whole period keeps the first page from fading in out of the last
        // city, since into is small there too.
        if (n >= 2 && animations && input.now - settings.tickerStartMs >= period && into < kWeatherFadeMs) {
            const double p = double(into) / kWeatherFadeMs;
            gfx::drawLayer(painter, city(int((k + n - 1) % n)), QPointF(0.0, dy), t * (1.0 - p), 1.0);
            gfx::drawLayer(painter, city(k), QPointF(0.0, dy), t * p, 1.0);
            frame.changed = true;
        } else {
            gfx::drawLayer(painter, city(k), QPointF(0.0, dy), t, 1.0);
        }
    }

    // The ticker lines.
    if (!lines_.isEmpty()) {
        const QRectF window = transform_.mapRect(
            QRectF(geometry.textLeft, drawn.y(), geometry.textRight - geometry.textLeft, drawn.height()));
        // Breaking news goes through drawFlip even in scroll mode, because the strip is baked with
        // ordinary section tags and has no breaking tag.
        if (settings.tickerMode == 1 && !settings.breaking)
            drawScroll(frame, geometry, window, t, dy);
        else
            drawFlip(frame, geometry, drawn, t, dy);
    }
    painter.setOpacity(1.0);
    if (t < 1.0)
        frame.changed = true;
}

// Draws one line in one of three ways: sliding in from below, cross-fading after a content change,
// or at rest. A slide wins when both would apply. lines_ must not be empty, as the clamp below
// needs an upper bound of at least 0; drawTickerBand checks that.
void NewsBarRenderer::drawFlip(Compose& frame, const Band& geometry, const QRectF& drawn, double t, double dy)
{
    const NewsBarFrameInput& input = *frame.input;
    const NewsBarSettings& settings = *settings_;
    QPainter& painter = *frame.painter;
    const int count = int(lines_.size());
    const int x = std::clamp(tickerIndex(settings, input.now), 0, count - 1);
    const qint64 period = pagePeriod(settings.tickerSeconds);
    const qint64 since = input.now - settings.tickerStartMs;
    // With 6 seconds a page and 12150 ms since the start, into is 150, the middle of the 300 ms
    // slide.
    const qint64 into = std::max<qint64>(0, since) % period;
    const bool animations = settings.animations;
    const bool sliding = animations && count >= 2 && !settings.breaking && since >= period && double(into) < kSlideMs;
    const auto tag = [&](int line) -> const gfx::Layer& {
        // A negative line stands for the breaking tag, here and in makeTickerTag.
        const int key = line < 0 ? kBreakingTagKey : kTickerTagKey + line;
        return layer(key, [&] { return makeTickerTag(line, frame, geometry); });
    };
    const auto text = [&](int line) -> const gfx::Layer& {
        return layer(kTickerTextKey + line, [&] { return makeTickerText(line, frame, geometry); });
    };
    const int shownTag = settings.breaking ? -1 : x;
    const double height = drawn.height() * frame.sy;

    painter.save();
    // During a slide the lines lie partly outside the band; the clip cuts them off at its edges.
    painter.setClipRect(transform_.mapRect(QRectF(0.0, drawn.y(), 1920.0, drawn.height())).toAlignedRect());
    const double sinceContent = double(input.now - contentChangedAt_);
    if (sliding) {
        // Both lines move up together, one band height apart. At a height of 60 and e of 0.25 the
        // old line is 15 above its place and the new one 45 below.
        const double e = ease(Ease::InOut, std::min(double(into) / kSlideMs, 1.0));
        const int previous = (x + count - 1) % count;
        gfx::drawLayer(painter, tag(previous), QPointF(0.0, dy - e * height), t, 1.0);
        gfx::drawLayer(painter, text(previous), QPointF(0.0, dy - e * height), t, 1.0);
        gfx::drawLayer(painter, tag(x), QPointF(0.0, dy + (1.0 - e) * height), t, 1.0);
        gfx::drawLayer(painter, text(x), QPointF(0.0, dy + (1.0 - e) * height), t, 1.0);
        frame.changed = true;
    } else if (animations && sinceContent < kContentFadeMs && !previousTickerText_.image.isNull()) {
        // The kept layers of the old content fade out while the new ones fade in. The clamp holds
        // e at its start if contentChangedAt_ lies after now.
        const double e = ease(Ease::InOut, std::clamp(sinceContent / kContentFadeMs, 0.0, 1.0));
        gfx::drawLayer(painter, previousTickerTag_, QPointF(0.0, dy), t * (1.0 - e), 1.0);
        gfx::drawLayer(painter, previousTickerText_, QPointF(0.0, dy), t * (1.0 - e), 1.0);
        gfx::drawLayer(painter, tag(shownTag), QPointF(0.0, dy), t * e, 1.0);
        gfx::drawLayer(painter, text(x), QPointF(0.0, dy), t * e, 1.0);
        frame.changed = true;
    } else {
        gfx::drawLayer(painter, tag(shownTag), QPointF(0.0, dy), t, 1.0);
        gfx::drawLayer(painter, text(x), QPointF(0.0, dy), t, 1.0);
    }
    tickerIndex_ = x;
    painter.restore();

    // The overflow warning and the stale flag are left out on air.
    if (input.onAir)
        return;
    // makeTickerText stored this under the same key when it baked the line, and the drawing above
    // has already asked for that layer.
    if (overflow_.value(kTickerTextKey + x)) {
        overflowShown_ = true;
        const QRectF r = input.regions.ticker.rect;
        drawWarningFrame(painter,
                         transform_
                             .mapRect(QRectF(geometry.textLeft, r.y() + 4.0, geometry.textRight - geometry.textLeft,
                                             r.height() - 8.0))
                             .toAlignedRect(),
                         frame.fw);
    }
    frame.staleChip = lines_.at(x).stale || (weatherStale_ && !weather_.isEmpty());
}

// Scrolls the baked strip to the left without end. The position follows from the time since the
// start alone, so no state is carried from frame to frame.
void NewsBarRenderer::drawScroll(Compose& frame, const Band& geometry, const QRectF& window, double t, double dy)
{
    const NewsBarSettings& settings = *settings_;
    const gfx::Layer& strip = layer(kTickerStripKey, [&] { return makeTickerStrip(frame, geometry); });
    // A null strip has width 0, and the remainder below would not be a number.
    if (strip.image.isNull())
        return;
    QPainter& painter = *frame.painter;
    const double w = strip.image.width();
    const double speed = std::clamp(settings.tickerSpeed, 20, 140);
    const double elapsed = double(std::max<qint64>(0, frame.input->now - settings.tickerStartMs));
    // At speed 60, frame.sx 0.5 and 10 seconds the strip has moved 300 pixels; with a width of
    // 1000 it stands at 200 after 40 seconds, as 1200 wraps once.
    const double offset = std::fmod(frame.sx * speed * elapsed / 1000.0, w);
    const QRect clip = window.toAlignedRect();
    painter.save();
    painter.setClipRect(clip);
    painter.setOpacity(t);
    // Only the baked top counts here; the left edge comes from the scroll position.
    const double y = dy + strip.origin.y();
    painter.drawImage(QPointF(clip.left() - offset, y), strip.image);
    // The second copy joins directly onto the end of the first, so the first line follows the last
    // one.
    painter.drawImage(QPointF(clip.left() - offset + w, y), strip.image);
    painter.setOpacity(1.0);
    painter.restore();
    frame.changed = true;
}

} // namespace tolv::news
