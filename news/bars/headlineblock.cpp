// The headline block and the top band of NewsBarRenderer, drawn after the
// ticker band: the headline plate revealed from the right (or, when the
// region has settled, growing from its left edge), the kicker pulsing while
// breaking news is toggled, the headline panel that flips between two rank
// items, the headline text that slides from item to item, the folded
// headline, the stale value chip and, on top, the programme bug, the topic
// tag sliding to a new topic with its pulsing dot, and the channel bug with
// its live chip. Every piece is a cached layer baked for the settled
// regions and drawn at the current region's offset.
#include "news/bars/newsbarrenderer.h"

#include "news/bars/newsbar.h"
#include "news/core/newslook.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tolv::news {

namespace {

// How long an item change flips the panel, and slides the text out and in.
constexpr double kFlipMs = 280.0;
// The time for which a change of item counts as running. It is longer than both parts: the panel's
// flip ends at 280 ms and the text has landed at 100 + 240 = 340 ms, after which the slide only
// repeats its end state.
constexpr double kItemChangeMs = 600.0;
constexpr double kTextOutMs = 180.0;
// The new text starts at 100 ms while the old one is still leaving until 180 ms, so the two
// overlap for 80 ms.
constexpr double kTextInDelayMs = 100.0;
constexpr double kTextInMs = 240.0;
// Equal to kTextInDelayMs + kTextInMs. A change of text within one item uses the same slide, so a
// smaller value here would cut the entrance short.
constexpr double kContentSlideMs = 340.0;
// How long breaking news toggled pulses the kicker and the topic dot.
constexpr qint64 kPulseMs = 400;
constexpr double kTopicSlideMs = 280.0;
// Stands for the elapsed time when animations are off. It exceeds each duration above, so every
// "elapsed < duration" test fails and the end state is drawn.
constexpr double kNoChange = 1e9;

bool hasSize(const QRectF& rect)
{
    return rect.width() > 0.0 && rect.height() > 0.0;
}

// The rect with its bottom edge moved down to the next whole device pixel.
QRectF bottomToPixel(const QRectF& device)
{
    // The tiny amount taken off keeps an edge that is whole but for rounding error, such as
    // 120.0000000001, at 120 instead of pushing it to 121. An edge at 30.7 goes to 31.
    const double bottom = std::ceil(device.y() + device.height() - 0.000001);
    return QRectF(device.x(), device.y(), device.width(), bottom - device.y());
}

// The layer's box in device pixels at the place where it was baked, widened by the given margin on
// each side. An offset used when drawing the layer is not included.
QRect grown(const gfx::Layer& layer, int by)
{
    return QRect(layer.origin, layer.image.size()).adjusted(-by, -by, by, by);
}

} // namespace

// Draws from back to front: plate, kicker, panel, text, then the operator's marks. Positions are
// worked out in reference units and turned into device pixels with frame.sx and frame.sy. Each
// branch that is still moving sets frame.changed.
void NewsBarRenderer::drawHeadlineBlock(Compose& frame)
{
    const NewsBarFrameInput& input = *frame.input;
    const NewsBarSettings& settings = *settings_;
    const HeadlineItem* item = settings.currentItem();
    if (item == nullptr || !settings.partHeadline)
        return;
    QPainter& painter = *frame.painter;
    const int count = int(settings.items.size());
    // Kept inside the list because the panel and text lambdas below pass it to items.at, which
    // must not be given an index out of range.
    const int idx = std::clamp(settings.current, 0, count - 1);
    const bool animations = settings.animations;
    const qint64 now = input.now;
    // An item that is not approved is drawn only while off air; on air this one flag suppresses
    // the open and the folded headline alike.
    const bool shown = item->approved || !input.onAir;
    const bool breaking = settings.breaking || item->chip == HeadlineChip::Breaking;
    const Region& region = input.regions.headline;
    const Region& settledRegion = input.settledRegions.headline;
    const double u = region.opacity;

    if (region.visible && u > 0.0 && shown) {
        const QRectF h = region.rect;
        const bool settledShown = settledRegion.visible;
        // The rect the layers are baked for, while h is where the region is now. Baking for the
        // settled rect lets one cached layer serve a whole movement by offset. A region on its way
        // out has no settled rect to show, so its current one is used.
        const QRectF a = settledShown ? settledRegion.rect : h;
        const QList<QRectF>& parts = settledShown ? settledRegion.cutouts : region.cutouts;
        const bool tag = settings.placement == HeadlinePlacement::Tag;
        const bool kicker = !tag && (item->chip != HeadlineChip::None || settings.breaking);

        // The reveal.
        const double r = tag ? 1.0 : ease(Ease::Out, std::min(u, 1.0));
        if (u < 1.0)
            frame.changed = true;
        const double w = h.width() * r;
        QRectF v;
        double p = 0.0;
        // Opening in place, the plate keeps its left edge and grows to the right, and the contents
        // fade in over the second half: u = 0.75 gives p = 0.5. Otherwise the right edge is fixed,
        // the left one travels, and the contents stay invisible until u = 0.55.
        if (settledShown) {
            v = QRectF(h.x(), h.y(), w, h.height());
            p = std::clamp((u - 0.5) * 2.0, 0.0, 1.0);
        } else {
            v = QRectF(h.x() + h.width() - w, h.y(), w, h.height());
            p = std::clamp((u - 0.55) / 0.45, 0.0, 1.0);
        }
        // Uses the settled top and height, since that is where the plate layers were baked; the
        // current vertical position goes in separately as dyA. Only the horizontal extent follows
        // the reveal.
        const QRect clip = transform_.mapRect(QRectF(v.x(), a.y(), v.width(), a.height() + 2.0)).toAlignedRect();
        const double dyA = (h.y() - a.y()) * frame.sy;

        // The plate.
        if (frame.styled) {
            const bool ticker = settings.partTicker && input.regions.ticker.visible;
            // One cache key for each combination of the two flags, since both change what is
            // painted. With a ticker and no kicker it is the base key + 2.
            const int key = kHeadlinePlateKey + (ticker ? 2 : 0) + (kicker ? 1 : 0);
            gfx::drawLayerPart(painter, layer(key, [&] { return makeHeadlinePlate(frame, a, kicker, ticker); }), clip,
                               QPointF(0.0, dyA), 1.0);
        } else if (frame.attached) {
            painter.fillRect(bottomToPixel(transform_.mapRect(v)), palette_.headlineFill);
            // Without a kicker a stripe of accent colour marks the left end. Early in the reveal
            // the plate may be narrower than 12 units, so the stripe is cut to the plate.
            if (!kicker)
                painter.fillRect(
                    bottomToPixel(transform_.mapRect(QRectF(v.x(), v.y(), std::min(v.width(), 12.0), v.height()))),
                    palette_.accent);
        } else if (!tag) {
            // A tag gets no plate here, because headlineText paints one into the text layer
            // itself.
            const double radius = theme_.radius * frame.sy;
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette_.headlineFill);
            painter.drawRoundedRect(transform_.mapRect(v), radius, radius);
        }

        // An item change.
        const int previous = settings.previousItem;
        // The previous index is checked against the list's present size before it is used, as the
        // list may have become shorter since it was stored.
        const bool changing = animations && previous >= 0 && previous < count && previous != idx
            && now - settings.itemChangedMs < qint64(kItemChangeMs);
        const double ms = animations ? double(now - settings.itemChangedMs) : kNoChange;

        // The kicker.
        double pulse = 1.0;
        if (kicker) {
            const qint64 since = now - settings.breakingChangedMs;
            if (animations && since <= kPulseMs - 1) {
                // Half a sine wave: full opacity at the start, 0.4 after 200 ms, and back to full
                // at 400 ms, so the pulse ends without a jump.
                pulse = 1.0 - 0.6 * std::sin(std::numbers::pi * double(since) / double(kPulseMs));
                frame.changed = true;
            }
            const QColor colour = breaking ? theme_.live : palette_.chipFill;
            // The same widths makeHeadlinePanel uses for an unstyled panel, so the kicker's colour
            // and its text cover the same area. Change both together.
            const double limit = frame.attached ? 216.0 : 160.0;
            const QRectF k(v.x(), v.y(), std::min(v.width(), limit), v.height());
            painter.setOpacity(pulse);
            if (frame.styled) {
                // The colour is baked into the plate, so the breaking and the normal plate need
                // separate keys.
                const int key = kKickerPlateKey + (breaking ? 1 : 0);
                gfx::drawLayerPart(painter, layer(key, [&] { return makeKickerPlate(frame, a, colour); }), clip,
                                   QPointF(0.0, dyA), pulse);
            } else if (frame.attached) {
                painter.fillRect(bottomToPixel(transform_.mapRect(k)), colour);
            } else {
                const double radius = theme_.radius * frame.sy;
                const QRectF mapped = transform_.mapRect(k);
                QPainterPath shape;
                // The rounded rect and the square strip below overlap. With the default odd-even
                // rule the overlap would be left unpainted; winding fill joins them.
                shape.setFillRule(Qt::WindingFill);
                shape.addRoundedRect(mapped, radius, radius);
                // The strip covers the rounded corners on the right, leaving a straight edge
                // towards the headline while the left side stays round. It is at least one unit
                // wide even for a radius of 0.
                const double corner = std::max(theme_.radius, 1.0);
                shape.addRect(transform_.mapRect(QRectF(k.right() - corner, v.y(), corner, v.height())));
                painter.setPen(Qt::NoPen);
                painter.setBrush(colour);
                painter.drawPath(shape);
            }
            // Put back to full, or the pulse would also dim what is painted next.
            painter.setOpacity(1.0);
        }

        // The headline panel.
        // Copies: a layer made later may move the cached ones.
        const auto panel = [&](int i) -> gfx::Layer {
            const HeadlineItem& entry = settings.items.at(i);
            const bool breakingPanel = settings.breaking || entry.chip == HeadlineChip::Breaking;
            // Breaking panels show the same word whichever item is current, so they share one
            // layer. Other panels depend on the item and get a key each.
            const int key = breakingPanel ? kBreakingPanelKey : kHeadlinePanelKey + i;
            return layer(key, [&] { return makeHeadlinePanel(i, frame, a); });
        };
        const double dxP = frame.sx * (v.x() - a.x());
        // Besides following the top edge, the second term keeps the panel centred while the
        // region's height differs from the baked one: 20 units less height lifts it by 10.
        const double dyP = frame.sy * (v.y() - a.y()) + frame.sy * (v.height() - a.height()) / 2.0;
        if (changing && item->chip == HeadlineChip::Rank && settings.items.at(previous).chip == HeadlineChip::Rank
            && ms < kFlipMs) {
            const double f = ms / kFlipMs;
            // The panels are swapped at the middle of the flip, when the cosine is 0 and the panel
            // is seen edge-on. At 70 ms the old one stands at about 0.71 of its height, at 140 ms
            // the new one takes over, and at 210 ms that is back at 0.71.
            const gfx::Layer shownPanel = panel(f < 0.5 ? previous : idx);
            const double c = std::cos(std::numbers::pi * f);
            if (!shownPanel.image.isNull()) {
                const QPointF topLeft(dxP + shownPanel.origin.x(), dyP + shownPanel.origin.y());
                const QPointF centre = topLeft + QPointF(shownPanel.image.width() / 2.0, shownPanel.image.height() / 2.0);
                painter.save();
                painter.setOpacity(p);
                painter.translate(centre);
                // The absolute value keeps the new panel upright in the second half, where the
                // cosine is negative. The floor of 0.02 keeps the scale from reaching zero, which
                // would make the transform singular.
                painter.scale(1.0, std::max(std::abs(c), 0.02));
                painter.translate(-centre);
                painter.drawImage(topLeft, shownPanel.image);
                painter.restore();
            }
            frame.changed = true;
        } else {
            // Opening in place, the panel sinks 20 units into position while the text below rises
            // 16, both ending when p reaches 1.
            const double s = u < 1.0 && settledShown ? (1.0 - p) * -20.0 * frame.sy : 0.0;
            // These two styles set their label as a line above the headline inside the panel
            // layer, so the pulse has to reach that layer too.
            const bool pulsed = frame.style == BarStyle::Kicker || frame.style == BarStyle::TwoDeck;
            gfx::drawLayer(painter, panel(idx), QPointF(dxP, dyP + s), p * (pulsed ? pulse : 1.0), 1.0);
        }

        // The headline text.
        const auto text = [&](int i) -> gfx::Layer {
            return layer(kHeadlineTextKey + i, [&] { return headlineText(i, a, parts, false); });
        };
        // While the plate grows from its left edge the text stands at its final x. In the reveal
        // from the right it travels with the plate's left edge.
        const double dxT = settledShown ? 0.0 : frame.sx * (v.x() - a.x());
        const double dyT = (h.y() - a.y()) * frame.sy;
        const double cf = animations ? double(now - contentChangedAt_) : kNoChange;
        // The old text rises 16 units and fades out; the new one comes up from 16 units below and
        // fades in. At t = 140 the old is 140/180 through its time and the new 40/240.
        const auto slide = [&](const gfx::Layer& from, const gfx::Layer& to, double t) {
            const double out = ease(Ease::In, std::clamp(t / kTextOutMs, 0.0, 1.0));
            const double in = ease(Ease::Out, std::clamp((t - kTextInDelayMs) / kTextInMs, 0.0, 1.0));
            gfx::drawLayer(painter, from, QPointF(dxT, dyT - 16.0 * out * frame.sy), p * (1.0 - out), 1.0);
            gfx::drawLayer(painter, to, QPointF(dxT, dyT + (1.0 - in) * 16.0 * frame.sy), p * in, 1.0);
            frame.changed = true;
        };
        if (changing) {
            const gfx::Layer from = text(previous);
            slide(from, text(idx), ms);
        } else if (cf >= 0.0 && cf < kContentSlideMs && !previousHeadlineText_.image.isNull()) {
            // Reached only when no item change is running, which has precedence. The old text
            // comes from previousHeadlineText_ because the item's own key now stands for the new
            // wording.
            const gfx::Layer old = previousHeadlineText_;
            slide(old, text(idx), cf);
        } else {
            const double s = u < 1.0 && settledShown ? (1.0 - p) * 16.0 * frame.sy : 0.0;
            gfx::drawLayer(painter, text(idx), QPointF(dxT, dyT + s), p, 1.0);
        }
        headlineIndex_ = idx;

        // What only the operator sees.
        if (!input.onAir) {
            if (!item->approved)
                gfx::drawLayer(painter, layer(kDraftChipKey, [&] { return makeDraftChip(frame, a, kicker, parts); }),
                               QPointF(dxT, dyT), 1.0, 1.0);
            // headlineText stores this flag when it bakes the layer, so the text must have been
            // requested first, as it was above. A key never stored reads as false.
            if (overflow_.value(kHeadlineTextKey + idx)) {
                overflowShown_ = true;
                QRectF around(h.x() - 6.0, h.y() - 6.0, h.width() + 12.0, h.height() + 12.0);
                if (frame.attached) {
                    // An attached bar's frame is drawn around the span the text is fitted to, not
                    // around the whole region.
                    const auto [left, right] = headlineSpan(settings.placement, h, kicker, parts, frame.style);
                    around = QRectF(left - 16.0, h.y() - 6.0, right - left + 32.0, h.height() + 12.0);
                }
                drawWarningFrame(painter, transform_.mapRect(around).toAlignedRect(), frame.fw);
            }
        }
    }

    // Outside the block above on purpose: the folded headline has a region of its own and may be
    // visible while the open one is not.
    if (shown)
        drawFoldedHeadline(frame, idx);
}

void NewsBarRenderer::drawStaleChip(Compose& frame)
{
    if (frame.staleChip)
        gfx::drawLayer(*frame.painter, layer(kStaleChipKey, [&] { return makeStaleChip(band(frame).settled); }),
                       QPointF(0.0, frame.bandDy), 1.0, 1.0);
}

void NewsBarRenderer::drawFoldedHeadline(Compose& frame, int idx)
{
    const NewsBarFrameInput& input = *frame.input;
    const Region& region = input.regions.collapsedHeadline;
    if (!region.visible || region.opacity <= 0.0)
        return;
    const Region& settled = input.settledRegions.collapsedHeadline;
    const QRectF f = settled.visible ? settled.rect : region.rect;
    // Holding a reference is fine here because no further layer is requested before its last use.
    // The folded text takes no cutouts, hence the empty list.
    const gfx::Layer& folded
        = layer(kFoldedHeadlineKey + idx, [&] { return headlineText(idx, f, {}, true); });
    gfx::drawLayer(*frame.painter, folded, QPointF(0.0, (region.rect.y() - f.y()) * frame.sy), region.opacity, 1.0);
    if (region.opacity < 1.0)
        frame.changed = true;
    if (!input.onAir && overflow_.value(kFoldedHeadlineKey + idx) && !folded.image.isNull()) {
        overflowShown_ = true;
        drawWarningFrame(*frame.painter, grown(folded, 6), frame.fw);
    }
}

void NewsBarRenderer::drawTopBand(Compose& frame)
{
    const NewsBarFrameInput& input = *frame.input;
    const NewsBarSettings& settings = *settings_;
    if (!settings.partTop)
        return;
    QPainter& painter = *frame.painter;
    const bool animations = settings.animations;
    const qint64 now = input.now;
    // A region whose current rect has no area falls back on the settled rect, so the layer is
    // never baked for an empty current rect when a settled one exists.
    const auto rectOf = [](const Region& current, const Region& settled) {
        return hasSize(current.rect) ? current.rect : settled.rect;
    };

    const Region& bug = input.regions.programmeBug;
    if (bug.visible && bug.opacity > 0.0 && !settings.programBug.trimmed().isEmpty()) {
        const QRectF p = rectOf(bug, input.settledRegions.programmeBug);
        gfx::drawLayer(painter, layer(kProgramBugKey, [&] { return makeProgramBug(p); }), QPointF(), bug.opacity, 1.0);
    }

    const Region& topic = input.regions.topicTag;
    const double to = topic.opacity;
    const QString current = settings.topic.trimmed();
    if (topic.visible && to > 0.0 && !current.isEmpty()) {
        const Region& settledTopic = input.settledRegions.topicTag;
        const QRectF t = settledTopic.visible ? settledTopic.rect : topic.rect;
        const double tc = animations ? double(now - settings.topicChangedMs) : kNoChange;
        const gfx::Layer& tagLayer = layer(kTopicKey, [&] { return makeTopicTag(current, kTopicKey, t); });
        const QString previous = settings.previousTopic.trimmed();
        if (tc < kTopicSlideMs && !previous.isEmpty()) {
            // One eased value drives both tags. At e = 0.5 the old one is 4 units above its place
            // and the new one 4 below, each at half of the region's opacity.
            const double e = ease(Ease::InOut, std::clamp(tc / kTopicSlideMs, 0.0, 1.0));
            const gfx::Layer& old
                = layer(kPreviousTopicKey, [&] { return makeTopicTag(previous, kPreviousTopicKey, t); });
            gfx::drawLayer(painter, old, QPointF(0.0, -8.0 * e * frame.sy), to * (1.0 - e), 1.0);
            // Looked up again by key rather than through tagLayer, since making the previous
            // topic's layer may have moved the cached ones and left that reference dangling.
            gfx::drawLayer(painter, *cachedLayer(kTopicKey), QPointF(0.0, 8.0 * (1.0 - e) * frame.sy), to * e, 1.0);
            frame.changed = true;
        } else {
            gfx::drawLayer(painter, tagLayer, QPointF(), to, 1.0);
        }

        double pulse = 1.0;
        const qint64 bc = now - settings.breakingChangedMs;
        if (animations && bc <= kPulseMs - 1) {
            // A deeper dip than the kicker's: opacity falls to 0.3 of the region's at 200 ms.
            pulse = 1.0 - 0.7 * std::sin(std::numbers::pi * double(bc) / double(kPulseMs));
            frame.changed = true;
        }
        painter.setPen(Qt::NoPen);
        painter.setOpacity(to * pulse);
        // Follows the breaking mode alone; an item whose own chip says breaking does not change
        // the dot.
        painter.setBrush(settings.breaking ? theme_.live : theme_.accent);
        const double radius = 2.0 * frame.sy;
        // Painted over the tag instead of being baked into it, so that it can pulse without a new
        // layer. It spans y 76 to 88, centred on the tag's middle at 82, and ends 12 units before
        // the text, which starts at 40.
        painter.drawRoundedRect(transform_.mapRect(QRectF(t.x() + 16.0, 76.0, 12.0, 12.0)), radius, radius);
        painter.setOpacity(1.0);

        const gfx::Layer* shownTag = cachedLayer(kTopicKey);
        if (!input.onAir && overflow_.value(kTopicKey) && shownTag && !shownTag->image.isNull()) {
            overflowShown_ = true;
            drawWarningFrame(painter, grown(*shownTag, 6), frame.fw);
        }
    }

    const Region& channel = input.regions.channelBug;
    // Either part is enough: with no channel name the live chip is still drawn, and the other way
    // round.
    if (channel.visible && channel.opacity > 0.0 && (!settings.channelBug.trimmed().isEmpty() || settings.liveChip)) {
        const QRectF g = rectOf(channel, input.settledRegions.channelBug);
        gfx::drawLayer(painter, layer(kLiveChipKey, [&] { return makeLiveChip(g); }), QPointF(), channel.opacity, 1.0);
    }
}

} // namespace tolv::news
