/*
 * Composes one frame per call from cached layers and, for a short time after a look change,
 * dissolves the previous frame into it. render first notes a look change, while the last frame
 * still holds the old picture, then calls invalidate if the cached state no longer fits, then
 * refreshes clock and date texts, and only then paints. That order has to stay, since each step
 * relies on the one before. The index functions keep no state and derive the shown page from the
 * settings and the time.
 */
#include "news/bars/newsbarrenderer.h"

#include "news/bars/newsbar.h"
#include "news/bars/tickeritems.h"
#include "news/bars/tickerlines.h"
#include "news/core/newsgrid.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tolv::news {

namespace {

// Marks a change time not seen yet, so the first settings are taken without a transition.
constexpr qint64 kNever = std::numeric_limits<qint64>::min();
// How long a look change dissolves the previous frame into the new one.
constexpr double kLookFadeMs = 300.0;

// A page length of seconds, at least one second.
qint64 pagePeriod(int seconds)
{
    // The floor keeps the divisor in the index functions above zero, and the cast comes first so
    // that the product is 64-bit.
    return std::max<qint64>(qint64(seconds) * 1000, 1000);
}

} // namespace

NewsBarRenderer::NewsBarRenderer() = default;
NewsBarRenderer::~NewsBarRenderer() = default;

const gfx::Layer& NewsBarRenderer::layer(int key, const std::function<gfx::Layer()>& make)
{
    auto found = layers_.find(key);
    if (found == layers_.end()) {
        // Counted only on a miss, so a level builds() shows that frames are drawn from the cache.
        ++builds_;
        found = layers_.insert(key, make());
    }
    return *found;
}

const gfx::Layer* NewsBarRenderer::cachedLayer(int key) const
{
    const auto found = layers_.constFind(key);
    return found == layers_.cend() ? nullptr : &*found;
}

QString NewsBarRenderer::lineText(int line) const
{
    const ResolvedTickerLine& entry = lines_.at(line);
    switch (entry.kind) {
    case 1:
        return formatTickerClock(time_, entry.format, language_);
    case 2:
        return formatTickerDate(date_, entry.format, language_);
    default:
        return entry.text;
    }
}

int NewsBarRenderer::tickerIndex(const NewsBarSettings& settings, qint64 now)
{
    const int count = tickerLineCount(settings);
    if (count < 1)
        return -1;
    const qint64 period = pagePeriod(settings.tickerSeconds);
    qint64 t = now;
    if (settings.breaking)
        t = std::max(settings.breakingChangedMs, settings.tickerStartMs);
    // A time before the epoch counts as 0 and gives the first line.
    const quint64 elapsed = quint64(std::max<qint64>(0, t - settings.tickerStartMs));
    return int((elapsed / quint64(period)) % quint64(count));
}

int NewsBarRenderer::weatherIndex(const NewsBarSettings& settings, qint64 now)
{
    const qsizetype count = settings.prepared ? settings.resolvedCities.size() : settings.cities.size();
    if (count == 0)
        return -1;
    const qint64 period = pagePeriod(settings.weatherSeconds);
    // Goes on paging during breaking news, unlike the ticker lines.
    return int((std::max<qint64>(0, now - settings.tickerStartMs) / period) % count);
}

void NewsBarRenderer::invalidate(const NewsBarFrameInput& input, QSize size)
{
    const NewsBarSettings& settings = *input.settings;
    if (settings.contentChangedMs != contentChangedAt_) {
        const bool first = contentChangedAt_ == kNever;
        contentChangedAt_ = settings.contentChangedMs;
        // Takes the old text layers out before the cache is cleared below; the first content, or a
        // layer that was not cached, gives an empty one.
        const auto kept = [this, first](int key) {
            const auto found = layers_.constFind(key);
            return first || found == layers_.cend() ? gfx::Layer() : *found;
        };
        previousHeadlineText_ = kept(kHeadlineTextKey + headlineIndex_);
        previousTickerText_ = kept(kTickerTextKey + tickerIndex_);
        previousTickerTag_ = kept(kTickerTagKey + tickerIndex_);
    }
    layers_.clear();
    overflow_.clear();
    revision_ = settings.revision;
    theme_ = input.theme;
    size_ = size;
    regions_ = input.settledRegions;
    transform_ = QTransform::fromScale(size.width() / kReferenceWidth, size.height() / kReferenceHeight);
    clockText_.clear();
    clockLayer_ = gfx::Layer();
    weatherLeft_ = -1.0;
    palette_ = barPalette(input.theme, settings.colours);
    language_ = settings.language;
    if (settings.prepared) {
        lines_ = settings.resolvedLines;
        weather_ = settings.resolvedCities;
        weatherStale_ = settings.resolvedStale;
    } else {
        lines_ = resolveTicker(settings, nullptr, &weather_, &weatherStale_);
    }
    lineTexts_ = QList<QString>(lines_.size());
    // An invalid time or date differs from a valid one in render's next test, which then fills
    // these texts again.
    time_ = QTime();
    date_ = QDate();
}

const QImage& NewsBarRenderer::render(const NewsBarFrameInput& input, QSize size, bool* changed)
{
    if (changed)
        *changed = false;
    const NewsBarSettings* settings = input.settings;
    if (settings && settings->lookChangedMs != lookChangedAt_) {
        const bool had = lookChangedAt_ != kNever;
        lookChangedAt_ = settings->lookChangedMs;
        // A deep copy, because the pooled image gets painted over later; a frame of another size
        // is not used.
        if (had && settings->animations && lastFrame_ && lastFrame_->size() == size)
            lookFade_ = lastFrame_->copy();
        else
            lookFade_ = QImage();
    }
    if (size.width() < 1 || size.height() < 1) {
        lastFrame_ = nullptr;
        return empty_;
    }
    QImage& frame = frames_.next(size);
    frame.fill(Qt::transparent);
    lastFrame_ = &frame;
    if (!settings || !input.people)
        return frame;

    settings_ = settings;
    people_ = input.people;
    // Compares the settled regions, not the moving ones, so a running region animation does not
    // empty the cache on every frame.
    if (settings->revision != revision_ || !(input.theme == theme_) || size != size_
        || !(input.settledRegions == regions_))
        invalidate(input, size);

    if (input.time != time_ || input.date != date_) {
        time_ = input.time;
        date_ = input.date;
        for (int k = 0; k < int(lines_.size()); ++k) {
            if (lines_.at(k).kind == 0)
                continue;
            const QString text = lineText(k);
            // A clock line without seconds keeps its layer until its minute changes; the strip
            // goes as soon as one line differs.
            if (text != lineTexts_.at(k)) {
                lineTexts_[k] = text;
                layers_.remove(kTickerTextKey + k);
                layers_.remove(kTickerStripKey);
            }
        }
    }

    overflowShown_ = false;
    QPainter painter(&frame);
    gfx::prepare(painter);
    Compose compose;
    compose.input = &input;
    compose.painter = &painter;
    compose.sx = size.width() / kReferenceWidth;
    compose.sy = size.height() / kReferenceHeight;
    // 4 reference pixels but at least 3 device pixels: 4 at 1080 lines, 3 at 720 (2.67 rounded),
    // and 3 at 540, where rounding gives 2.
    compose.fw = std::max(int(std::lround(4.0 * compose.sy)), 3);
    compose.attached = settings->placement == HeadlinePlacement::Attached;
    compose.style = effectiveStyle(*settings);
    compose.styled = compose.style != BarStyle::Classic;
    drawTickerBand(compose);
    drawHeadlineBlock(compose);
    drawStaleChip(compose);
    drawTopBand(compose);
    painter.end();

    if (!lookFade_.isNull()) {
        const double d = double(input.now - lookChangedAt_);
        if (settings->animations && d < kLookFadeMs && lookFade_.size() == frame.size()) {
            const double e = ease(Ease::InOut, std::clamp(d / kLookFadeMs, 0.0, 1.0));
            QPainter fade(&frame);
            // Scales the new frame by e, then adds the old one scaled by 1 - e. Where both have
            // alpha 200, e = 0.5 gives about 100 + 100 = 200, so unchanged parts hold steady;
            // drawing one over the other normally would give about 161 and a visible dip.
            fade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            fade.fillRect(frame.rect(), QColor(0, 0, 0, int(std::lround(e * 255.0))));
            fade.setCompositionMode(QPainter::CompositionMode_Plus);
            fade.setOpacity(1.0 - e);
            fade.drawImage(0, 0, lookFade_);
            fade.end();
            compose.changed = true;
        } else if (d >= kLookFadeMs) {
            lookFade_ = QImage();
        }
    }
    // The input need only live until this call returns, so the pointers must not outlast it.
    settings_ = nullptr;
    people_ = nullptr;
    if (changed)
        *changed = settings->animations && compose.changed;
    return frame;
}

void NewsBarRenderer::drawWarningFrame(QPainter& painter, const QRect& device, int fw) const
{
    const QColor live = theme_.live;
    painter.fillRect(QRect(device.left(), device.top(), device.width(), fw), live);
    // QRect::bottom() is top + height - 1, hence the + 1: top 100, height 50 and fw 4 give 149 - 4
    // + 1 = 146, covering rows 146 to 149 inside the rectangle.
    painter.fillRect(QRect(device.left(), device.bottom() - fw + 1, device.width(), fw), live);
    painter.fillRect(QRect(device.left(), device.top(), fw, device.height()), live);
    painter.fillRect(QRect(device.right() - fw + 1, device.top(), fw, device.height()), live);
}

} // namespace tolv::news
