// The composition of one quote card frame over the renderer's cached layers:
// which step shows, what moves in or out, how far and how opaque, and
// whether the caller must render again next frame. A pure function of the
// frame input, the paging state in the settings and the cached layers, so a
// frame at a given time can be recomputed at will.
#include "news/quotes/quoterenderer.h"

#include "news/core/newslook.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tolv::news {

namespace {

// Long ago: a motion measured from it is complete.
constexpr double kLongAgo = 1e9;

// Callers pass times that are not clamped: negative while a delay still runs, and huge (kLongAgo /
// 420) for a finished motion.
double out(double t)
{
    return ease(Ease::Out, t);
}

// Lines are divided by column for Speech2 alone; for the other templates each line counts as part
// of whichever part is asked for, and compose asks just for part 0.
bool inPart(const QuoteLayout& layout, const QuoteLine& line, int part)
{
    return layout.cardTemplate != QuoteTemplate::Speech2 || line.column == part;
}

// The pointer reaches into the layout and lives no longer than it does; null stands for a page
// index out of range, which callers draw as a page without items or boxes.
const QuotePage* pageAt(const QuoteLayout& layout, int page)
{
    return page >= 0 && page < layout.pages.size() ? &layout.pages.at(page) : nullptr;
}

// The first count ids of list.
QList<int> firstOf(const QList<int>& list, int count)
{
    return list.mid(0, std::clamp(count, 0, int(list.size())));
}

// The ids of list from index first to before end.
QList<int> between(const QList<int>& list, int first, int end)
{
    // An end before first gives an empty list rather than a negative length. For ids 7, 8, 9 with
    // first 1 and end 3 the result is 8, 9.
    const int from = std::clamp(first, 0, int(list.size()));
    return list.mid(from, std::clamp(end, from, int(list.size())) - from);
}

} // namespace

// Needs layout_ and settings_ set, valid caches and a frame that is still transparent. The drawing
// order is the stacking order: backdrop, part cards, body with its marks, items, indicator,
// pull-outs, outline.
bool QuoteRenderer::compose(QImage& frame, const QuoteFrameInput& input)
{
    const double alpha = std::clamp(input.opacity, 0.0, 1.0);
    if (alpha <= 0.0)
        return false;
    const QuoteLayout& layout = *layout_;
    const QuoteSettings& settings = *settings_;
    QPainter painter(&frame);
    gfx::prepare(painter);
    const double sx = transform_.m11();
    const double sy = transform_.m22();
    const double now = double(input.nowMs);

    // Steps: the one asked for, and the one a running transition comes from.
    const int n = int(layout.steps.size());
    // A layout without steps falls back to this default step; it is a named local because step and
    // from may refer to it for the whole call.
    const QuoteStep none;
    const int current = n > 0 ? std::clamp(layout.stepIndexFor(settings.anchor, settings.stage), 0, n - 1) : 0;
    const QuoteStep& step = n > 0 ? layout.steps.at(current) : none;
    // The stored stepIndex must agree with the step found from anchor and stage, otherwise the
    // step is shown at rest. This stays true long after the motion has ended: nothing resets it
    // here, so each motion below ends by comparing sinceStep with its own duration.
    const bool transition = settings.animations && settings.previousStep >= 0 && settings.previousStep < n
                            && settings.previousStep != current && settings.stepIndex == current;
    const QuoteStep& from = transition ? layout.steps.at(settings.previousStep) : step;
    const double sinceStep = transition ? now - double(settings.lastAutoStepMs) : kLongAgo;
    const bool samePage = transition && from.page == step.page;
    const bool otherPage = transition && from.page != step.page;
    const bool pageTurn = otherPage && sinceStep < 420;
    const bool back = transition && settings.previousStep > current;
    // With animations off or no air time, the entrance counts as long finished, so the card is
    // drawn complete.
    const double sinceAir =
        settings.animations && input.onAirSinceMs >= 0 ? now - double(input.onAirSinceMs) : kLongAgo;
    const std::array<double, 2>& delay = layout.layerDelays;
    // These windows cover the fixed motions; late highlights and items extend them below by
    // setting animating themselves.
    bool animating = sinceStep < 1600 || sinceAir < 2600;

    // The frame is transparent still: the backdrop replaces its pixels
    // instead of blending over them (the same picture, at less cost).
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    gfx::drawLayer(painter, backdropLayer_, QPointF(0, 0), alpha, 1.0);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int part = 0; part < 2; ++part) {
        // Offsets are in canvas units and scaled by sy to pixels. A part with a delay of 200
        // starts 24 units low and transparent, and is in place 620 ms after coming on air.
        const double e = out((sinceAir - delay.at(std::size_t(part))) / 420);
        gfx::drawLayer(painter, partLayers_.at(std::size_t(part)), QPointF(0, (1 - e) * 24 * sy), alpha * e, 1.0);
    }

    // Body and highlights, per column.
    const bool speech = speechLike(layout.cardTemplate);
    const int parts = layout.cardTemplate == QuoteTemplate::Speech2 ? 2 : 1;
    // On a page turn the old page leaves upwards in 315 ms while the new one rises into place over
    // 420 ms, so the old one is gone before the new one settles.
    const double q = ease(Ease::In, sinceStep / 315);
    const double r = out(sinceStep / 420);
    const double markLead = speech ? 600 : 420;
    const QuotePage* page = pageAt(layout, step.page);
    const QuotePage* fromPage = pageAt(layout, from.page);
    for (int i = 0; i < parts; ++i) {
        const double P = delay.at(std::size_t(i));
        if (pageTurn) {
            const QPointF up(0, -40 * q * sy);
            gfx::drawLayer(painter, body(from.page, i, false), up, alpha * (1 - q), 1.0);
            if (from.highlight)
                drawMarks(painter, from.page, i, kLongAgo, up, alpha * (1 - q));
            gfx::drawLayer(painter, body(step.page, i, false), QPointF(0, (1 - r) * 40 * sy), alpha * r, 1.0);
        } else if (speech && sinceAir < 2000 && page) {
            const gfx::Layer& layer = body(step.page, i, false);
            int k = 0;
            for (const QuoteLine& line : page->lines) {
                // Lines of the other column do not advance k, so each column counts its own delays
                // from zero.
                if (!inPart(layout, line, i))
                    continue;
                const double e = out((sinceAir - P - 160 - 80.0 * k) / 280);
                const QRect clip =
                    transform_.mapRect(QRectF(line.x - 8, line.y - 1.08 * line.px, line.width + 16, 1.5 * line.px))
                        .toAlignedRect();
                gfx::drawLayerPart(painter, layer, clip, QPointF(0, (1 - e) * 12 * sy), alpha * e);
                ++k;
            }
        } else {
            gfx::drawLayer(painter, body(step.page, i, false), QPointF(0, 0), alpha, 1.0);
        }
        if (step.highlight) {
            // The clock of the highlight wipe; a negative value means it has not begun.
            double m = 0;
            if (samePage) {
                // Marks that the previous step already showed must not wipe again, unless the card
                // came on air so recently that their entrance may still be running; then they keep
                // the entrance clock.
                m = from.highlight ? kLongAgo : sinceStep;
                if (from.highlight && sinceAir < 3000)
                    m = sinceAir - P - markLead;
            } else if (otherPage) {
                m = sinceStep - markLead;
            } else {
                m = sinceAir < 3000 ? sinceAir - P - markLead : kLongAgo;
            }
            const QPointF offset = pageTurn ? QPointF(0, (1 - r) * 40 * sy) : QPointF(0, 0);
            drawMarks(painter, step.page, i, m, offset, alpha);
            // Mark c finishes at 120 * c + 400 ms, so this keeps frames coming until mark 21 is
            // done, at 2920 ms. It also holds while m is negative, so a wipe still waiting for its
            // lead is not left undrawn.
            if (m < 3000)
                animating = true;
        } else if (samePage && back && from.highlight && sinceStep < 160) {
            drawMarks(painter, step.page, i, kLongAgo, QPointF(0, 0), alpha * (1 - sinceStep / 160));
        }
    }

    // Items of the page.
    const QList<int> noItems;
    const QList<int>& items = page ? page->items : noItems;
    const QList<int>& fromItems = fromPage ? fromPage->items : noItems;
    // Items travel with their page during a turn, already complete, instead of dropping in one by
    // one.
    if (pageTurn) {
        for (int id : firstOf(fromItems, from.items))
            drawItem(painter, id, 1.0, QPointF(0, -40 * q * sy), alpha * (1 - q));
        for (int id : firstOf(items, step.items))
            drawItem(painter, id, 1.0, QPointF(0, (1 - r) * 40 * sy), alpha * r);
    } else {
        const double V = layout.slowItems ? 560 : 320;
        const QList<int> shown = firstOf(items, step.items);
        for (int j = 0; j < shown.size(); ++j) {
            double f = sinceAir < 4000 ? out((sinceAir - delay.at(0) - 200 - 90.0 * j) / V) : 1.0;
            // An item new in this step also waits for the step's clock, and the smaller progress
            // wins. Going from 1 item to 3, the item at j = 2 starts 90 ms after the step.
            if (samePage && j >= from.items)
                f = std::min(f, out((sinceStep - 90.0 * (j - from.items)) / V));
            if (f < 1)
                animating = true;
            drawItem(painter, shown.at(j), f, QPointF(0, 0), alpha);
        }
        // Going back, the items beyond the new count are no longer in shown, so they are drawn
        // here while they fade out within 160 ms.
        if (samePage && back && sinceStep < 160) {
            for (int id : between(items, step.items, from.items))
                drawItem(painter, id, 1.0, QPointF(0, 0), alpha * (1 - sinceStep / 160));
        }
    }

    // The page indicator, with the last part.
    if (layout.pages.size() > 1) {
        double g = 1;
        if (otherPage) {
            g = std::clamp(sinceStep / 160, 0.0, 1.0);
            if (g < 1)
                gfx::drawLayer(painter, indicator(from.page), QPointF(0, 0), alpha * (1 - g), 1.0);
        }
        // An empty second part card means the card has one part; the indicator then rises with
        // part 0.
        const int last = partLayers_.at(1).image.isNull() ? 0 : 1;
        const double u = out((sinceAir - delay.at(std::size_t(last))) / 420);
        gfx::drawLayer(painter, indicator(step.page), QPointF(0, (1 - u) * 24 * sy), alpha * g * u, 1.0);
    }

    // Pull-out boxes: they slide in from the right and grow to full size.
    const QList<int>& boxes = page ? page->pullouts : noItems;
    double t = 1;
    if (pageTurn) {
        const QList<int>& fromBoxes = fromPage ? fromPage->pullouts : noItems;
        for (int id : firstOf(fromBoxes, from.pullouts))
            gfx::drawLayer(painter, pullout(id), QPointF(0, 0), alpha * (1 - ease(Ease::In, sinceStep / 240)), 1.0);
        t = out(sinceStep / 420);
    }
    const QList<int> shownBoxes = firstOf(boxes, step.pullouts);
    for (int j = 0; j < shownBoxes.size(); ++j) {
        // Only boxes added on the same page slide in. On a page turn they all stay in place and
        // fade in through t. Going back adds none, since j stays below from.pullouts.
        const double o = samePage && j >= from.pullouts ? out(sinceStep / 280) : 1.0;
        gfx::drawLayer(painter, pullout(shownBoxes.at(j)), QPointF((1 - o) * 40 * sx, 0), alpha * t * o,
                       0.96 + 0.04 * o);
    }
    if (samePage && back && sinceStep < 160) {
        for (int id : between(boxes, step.pullouts, from.pullouts))
            gfx::drawLayer(painter, pullout(id), QPointF(0, 0), alpha * (1 - sinceStep / 160), 1.0);
    }

    // The outline that tells an editor a text had to be squeezed.
    if (input.showFitWarning && layout.squeezed) {
        QRectF outline;
        if (layout.geometry.boxed) {
            outline = QRectF(QPointF(0, 0), layout.canvas);
        } else {
            for (const QuoteShape& shape : layout.shapes)
                outline = outline.isEmpty() ? shape.rect : outline.united(shape.rect);
            for (const QuotePulloutBox& box : layout.pullouts)
                outline = outline.isEmpty() ? box.rect : outline.united(box.rect);
            if (outline.isEmpty())
                outline = layout.cardRect;
        }
        // The outline lies 6 canvas units outside the card; cutting it to the frame keeps all four
        // bars visible when the card fills the output.
        const QRect d =
            transform_.mapRect(outline.adjusted(-6, -6, 6, 6)).toAlignedRect().intersected(frame.rect());
        if (!d.isEmpty()) {
            const int v = std::max(int(std::lround(4 * sy)), 3);
            const QColor live = theme_.live;
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.fillRect(QRect(d.left(), d.top(), d.width(), std::min(v, d.height())), live);
            // QRect::bottom() is the last row inside the rectangle, hence the + 1: for top 0,
            // height 100 and v 4 the bar covers rows 96 to 99. The min and max keep bars inside a
            // rectangle thinner than v.
            painter.fillRect(QRect(d.left(), std::max(d.bottom() - v + 1, d.top()), d.width(), std::min(v, d.height())), live);
            painter.fillRect(QRect(d.left(), d.top(), std::min(v, d.width()), d.height()), live);
            painter.fillRect(QRect(std::max(d.right() - v + 1, d.left()), d.top(), std::min(v, d.width()), d.height()), live);
        }
    }
    painter.end();
    // A pending backdrop asks for another frame even with animations off, or its placeholder would
    // stay on screen.
    return (animating && settings.animations) || graphicPending_;
}

// The marks layer holds the page's highlights fully drawn; a wipe shows a growing part of each
// mark's box. The counter c runs on across lines, so mark 2 wipes from 240 to 640 ms.
void QuoteRenderer::drawMarks(QPainter& painter, int page, int part, double markTime, QPointF offset,
                              double opacity)
{
    const QuoteLayout& layout = *layout_;
    const QuotePage* shown = pageAt(layout, page);
    if (!shown)
        return;
    const gfx::Layer& layer = body(page, part, true);
    if (layer.image.isNull())
        return;
    int c = 0;
    for (const QuoteLine& line : shown->lines) {
        if (!inPart(layout, line, part))
            continue;
        for (const QPair<double, double>& mark : line.highlights) {
            QRectF box = transform_.mapRect(quoteMarkBox(layout, line, mark));
            // This limit lies well below kLongAgo and far above real wipe times, so finished marks
            // skip the easing.
            if (markTime >= 1e8) {
                gfx::drawLayerPart(painter, layer, box.toAlignedRect(), offset, opacity);
            } else if (const double w = ease(Ease::InOut, (markTime - 120.0 * c) / 400); w > 0) {
                box.setWidth(box.width() * w);
                gfx::drawLayerPart(painter, layer, box.toAlignedRect(), offset, opacity);
            }
            ++c;
        }
    }
}

void QuoteRenderer::drawItem(QPainter& painter, int id, double progress, QPointF offset, double opacity)
{
    if (opacity <= 0.001)
        return;
    const gfx::Layer& layer = item(id);
    if (layer.image.isNull())
        return;
    // Slow items are uncovered from the left at full opacity, the others rise 16 units while
    // fading in. A finished item of either kind is drawn whole.
    if (progress >= 1 || !layout_->slowItems) {
        gfx::drawLayer(painter, layer, offset + QPointF(0, (1 - progress) * 16 * transform_.m22()),
                       opacity * progress, 1.0);
        return;
    }
    // At progress 0.25 a layer 400 pixels wide shows its first 100; the minimum of 1 keeps the
    // rectangle from being empty.
    const int width = std::max(int(std::lround(progress * layer.image.width())), 1);
    gfx::drawLayerPart(painter, layer, QRect(layer.origin, QSize(width, layer.image.height())), offset, opacity);
}

} // namespace tolv::news
