/*
 * Renders one frame of a quote card by composing layers that are baked once and reused. render
 * compares the input with what the layers were baked from; on a difference rebuild drops them all,
 * decodes the pictures and bakes the backdrop and the two static card parts. Body text, pullouts,
 * page indicator and items are baked through cached when first asked for and kept until the next
 * rebuild. All baking reads the members rebuild sets (layout, theme, transform, settings), so
 * these must be current before a layer is requested. renderQuoteStill drives the same path once
 * with a temporary renderer.
 */
#include "news/quotes/quoterenderer.h"

#include "news/backdrops/backdroppaint.h"
#include "news/backdrops/backdrops.h"
#include "news/backdrops/graphicbackdrops.h"
#include "news/core/text/newstext.h"
#include "news/quotes/quoteink.h"
#include "news/quotes/quotepictures.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tolv::news {

namespace {

// Empty and undecodable bytes both give a null image, which the painters take as a missing
// picture. The premultiplied format is the one the layers here use.
QImage decoded(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QImage();
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// An empty rectangle adds nothing, so a union can start from a default QRectF without being pulled
// towards the origin.
QRectF unite(const QRectF& a, const QRectF& b)
{
    if (b.isEmpty())
        return a;
    return a.isEmpty() ? b : a.united(b);
}

// The room a text run takes: its glyphs estimated from its length.
QRectF textBounds(const QuoteText& text, double canvasWidth)
{
    // About 1.05 px per character plus 16 of slack, capped near the canvas width: ten characters
    // at 40 px and scale 1 give 436. Vertically the box runs from 1.1 px above the baseline to 0.4
    // px below it.
    const double width = std::min(1.05 * text.px * double(text.text.size()) * text.scale + 16, canvasWidth + 16);
    return QRectF(text.x - 8, text.y - 1.1 * text.px, width, 1.5 * text.px);
}

// A picture's rectangle, or the square around its centre.
QRectF pictureBounds(const QuotePicture& picture)
{
    if (!picture.rect.isEmpty())
        return picture.rect;
    return QRectF(picture.centre - QPointF(picture.radius, picture.radius),
                  QSizeF(2 * picture.radius, 2 * picture.radius));
}

// Speech2 alone splits its body by speaker column; in other templates a line belongs to whichever
// part is asked for.
bool hasLine(const QuoteLayout& layout, const QuoteLine& line, int part)
{
    return layout.cardTemplate != QuoteTemplate::Speech2 || line.column == part;
}

} // namespace

// The mark's ends are relative to line.x. Speech boxes are taller and hug the passage sideways,
// since body uses them to cover the plain letters beneath. Otherwise a line at (100, 200) of 40 px
// with mark (50, 150) gives x 144, y 164, width 112 and height 44.8.
QRectF quoteMarkBox(const QuoteLayout& layout, const QuoteLine& line, const QPair<double, double>& mark)
{
    const double start = mark.first;
    const double end = mark.second;
    if (speechLike(layout.cardTemplate))
        return QRectF(line.x + start - 1, line.y - 1.06 * line.px, end - start + 2, 1.42 * line.px);
    return QRectF(line.x + start - 6, line.y - 0.9 * line.px, end - start + 12, 1.12 * line.px);
}

// Settings, people and outlets are kept as pointers, so the caller's objects must outlive the use
// of the input; the layout is shared.
QuoteFrameInput quoteFrameInput(std::shared_ptr<const QuoteLayout> layout, const QuoteSettings& settings,
                                const QList<Person>& people, const QList<Outlet>& outlets, const Theme& theme)
{
    QuoteFrameInput input;
    input.layout = std::move(layout);
    input.settings = &settings;
    input.people = &people;
    input.outlets = &outlets;
    input.theme = theme;
    return input;
}

QuoteRenderer::QuoteRenderer() = default;

// An eighth of the target each way, but at least 16 x 9: 1920 x 1080 gives 240 x 135, and 100 x 50
// gives the minimum.
QSize QuoteRenderer::graphicPlaceholderSize(QSize target)
{
    return QSize(std::max(int(std::lround(target.width() / 8.0)), 16),
                 std::max(int(std::lround(target.height() / 8.0)), 9));
}

// An unboxed layout is in reference units and is scaled to the whole frame, whatever the
// placement. A boxed one maps its canvas onto the placement: half the reference width in a 1280
// pixel frame is 640 pixels, so a canvas 800 wide gets sx = 0.8. The two scales are independent.
QTransform QuoteRenderer::transformFor(const QuoteLayout& layout, const Placement& placement, QSize size)
{
    const double W = size.width();
    const double H = size.height();
    if (!layout.geometry.boxed)
        return QTransform::fromScale(W / kReferenceWidth, H / kReferenceHeight);
    // The full unit square stands for the whole frame and remains when the placement is hidden or
    // full frame.
    QRectF unit(0, 0, 1, 1);
    if (placement.visible && !placement.fullFrame)
        unit = QRectF(placement.rect.x() / kReferenceWidth, placement.rect.y() / kReferenceHeight,
                      placement.rect.width() / kReferenceWidth, placement.rect.height() / kReferenceHeight);
    const double sx = unit.width() * W / std::max(layout.canvas.width(), 1.0);
    const double sy = unit.height() * H / std::max(layout.canvas.height(), 1.0);
    return QTransform(sx, 0, 0, sy, unit.x() * W, unit.y() * H);
}

// Returns a reference to a picture of the frame pool, which is reused, so a caller who wants to
// keep the result has to copy it.
const QImage& QuoteRenderer::render(const QuoteFrameInput& input, QSize size, bool* animating)
{
    if (animating)
        *animating = false;
    QImage& frame = frames_.next(size);
    if (!input.layout || !input.settings || size.width() < 1 || size.height() < 1) {
        frame.fill(Qt::transparent);
        return frame;
    }
    const QTransform transform = transformFor(*input.layout, input.placement, size);
    // Refreshed even when the layers stay valid: the objects belong to the caller and may have
    // moved between two frames.
    settings_ = input.settings;
    people_ = input.people;
    outlets_ = input.outlets;
    // The layout is compared by address, which is sound because layout_ keeps the baked layout
    // alive, so a new one cannot take its address. Settings are not compared themselves; a change
    // in them reaches the baked layers through a new layout, theme, transform, size or photo key.
    const bool valid = input.layout.get() == layoutKey_ && input.theme == theme_ && transform == transform_
                       && size == size_ && input.photoKey == photoKey_;
    if (valid) {
        if (graphicPending_) {
            bool pending = true;
            // Asks again with the graphic and size bakeBackdrop used, and swaps the backdrop layer
            // alone once the picture is ready. Until then the placeholder stays and the next frame
            // asks again.
            const QImage picture = graphicBackdrop(graphic_, graphicRect_.size(), &pending);
            if (!pending && !picture.isNull()) {
                backdropLayer_ = gfx::Layer{picture.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                            graphicRect_.topLeft()};
                graphicPending_ = false;
            }
        }
    } else {
        size_ = size;
        photoKey_ = input.photoKey;
        rebuild(input, transform);
    }
    // A fully opaque card over a backdrop that covers the frame: compose
    // replaces every pixel with the backdrop's first (the frame pool hands
    // back old pictures), so clearing them first would be a wasted pass.
    const gfx::Layer& backdrop = backdropLayer_;
    const bool replaced = input.opacity >= 1.0 && !backdrop.image.isNull()
                          && QRect(backdrop.origin, backdrop.image.size()).contains(frame.rect());
    if (!replaced)
        frame.fill(Qt::transparent);
    const bool moving = compose(frame, input);
    if (animating)
        *animating = moving;
    return frame;
}

// Order matters: the members come first because photo and the bake functions read them, and the
// pictures are decoded before the static parts, whose elements draw them.
void QuoteRenderer::rebuild(const QuoteFrameInput& input, const QTransform& transform)
{
    ++rebuilds_;
    layoutKey_ = input.layout.get();
    layout_ = input.layout;
    theme_ = input.theme;
    transform_ = transform;
    settings_ = input.settings;
    people_ = input.people;
    outlets_ = input.outlets;
    // The cache keys hold page, part or item numbers but nothing of the layout or theme, so old
    // entries would be taken for new ones if they stayed.
    bodyCache_.clear();
    pulloutCache_.clear();
    indicatorCache_.clear();
    itemCache_.clear();

    speakerPhotos_[0] = photo(0, false);
    speakerPhotos_[1] = photo(1, false);
    posterPhoto_ = photo(0, true);
    const QuoteSettings& settings = *settings_;
    for (int speaker = 0; speaker < 2; ++speaker) {
        // Used when the speaker has no known person: horizontally centred and somewhat above the
        // middle.
        focus_[std::size_t(speaker)] = QPointF(0.5, 0.36);
        if (speaker >= settings.speakers.size() || settings.speakers.at(speaker).person.isEmpty() || !people_)
            continue;
        for (const Person& person : *people_) {
            if (person.id == settings.speakers.at(speaker).person)
                focus_[std::size_t(speaker)] = person.focus;
        }
    }
    cardPicture_ = decoded(settings.imageData);
    const Outlet* outlet = outlets_ && !settings.outlet.isEmpty() ? findOutlet(*outlets_, settings.outlet) : nullptr;
    outletLogo_ = outlet ? decoded(outlet->logo) : QImage();

    bakeBackdrop(input);

    const QuoteLayout& layout = *layout_;
    for (int part = 0; part < 2; ++part) {
        QRectF bounds;
        // Items are left out, having layers of their own. In most templates the shapes alone size
        // the layer, and pictures and texts are painted within it; Headline also counts its texts,
        // pictures and card rectangle.
        for (const QuoteShape& shape : layout.shapes) {
            if (shape.layer == part && shape.item < 0)
                bounds = unite(bounds, shape.rect);
        }
        if (layout.cardTemplate == QuoteTemplate::Headline) {
            for (const QuoteText& text : layout.texts) {
                if (text.layer == part)
                    bounds = unite(bounds, textBounds(text, layout.canvas.width()));
            }
            bounds = unite(bounds, layout.cardRect);
            for (const QuotePicture& picture : layout.pictures) {
                if (picture.layer == part)
                    bounds = unite(bounds, pictureBounds(picture));
            }
        }
        if (bounds.isEmpty()) {
            // Storing an empty layer also removes what the previous layout had baked for this
            // part.
            partLayers_[std::size_t(part)] = gfx::Layer();
            continue;
        }
        // The margins leave room for soft shadows around the shapes, with more below; pullout uses
        // the same ones.
        partLayers_[std::size_t(part)] = bakeElements(bounds.adjusted(-44, -44, 44, 56), part, -1, 2);
    }
}

// Clears the old backdrop first, so each early return leaves the card without one and nothing
// pending.
void QuoteRenderer::bakeBackdrop(const QuoteFrameInput& input)
{
    backdropLayer_ = gfx::Layer();
    graphicPending_ = false;
    const QuoteSettings& settings = *settings_;
    if (settings.background == QuoteBackground::None)
        return;
    const Backdrop& backdrop = settings.backdrop;
    if (backdrop.kind == BackdropKind::Transparent || backdrop.kind == BackdropKind::Input)
        return;
    const QuoteLayout& layout = *layout_;
    const bool boxed = layout.geometry.boxed;
    const QRectF region = boxed ? QRectF(QPointF(0, 0), layout.canvas) : QRectF(0, 0, kReferenceWidth, kReferenceHeight);
    // Rounds outwards to whole pixels, so a fractional edge is still covered.
    const QRect device = transform_.mapRect(region).toAlignedRect();
    if (backdrop.kind == BackdropKind::Graphic) {
        graphic_ = backdropGraphic(backdrop);
        graphicRect_ = device;
        QImage picture;
        if (input.graphicNow) {
            picture = graphicBackdropNow(graphic_, device.size());
        } else {
            bool pending = false;
            picture = graphicBackdrop(graphic_, device.size(), &pending);
            if (pending) {
                // The full picture is not ready, so a small one is drawn at once and scaled up to
                // fill the same pixels. With graphicPending_ set, render replaces it later.
                picture = graphicBackdropNow(graphic_, graphicPlaceholderSize(device.size()))
                              .scaled(device.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            }
            graphicPending_ = pending;
        }
        if (!picture.isNull())
            backdropLayer_ = gfx::Layer{picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), device.topLeft()};
        return;
    }
    const Theme& theme = theme_;
    // A boxed theme backdrop does not stop here; it takes the general path below, which is given
    // the region to fill.
    if (backdrop.kind == BackdropKind::Theme && !boxed) {
        const QColor a = backdropPlaneA(backdrop, theme);
        const QColor b = backdropPlaneB(backdrop, theme);
        backdropLayer_ = gfx::bake(transform_, region, [&](QPainter& p) { gfx::drawBackdrop(p, a, b); }, 0);
        return;
    }
    // m22 is the vertical scale, so the last argument is the height in pixels of the full
    // reference frame at this scale, which for a boxed card differs from the height of the device
    // rectangle.
    const QImage prepared = prepareBackdropPhoto(backdrop, device.size(), transform_.m22() * kReferenceHeight);
    backdropLayer_ = gfx::bake(
        transform_, region, [&](QPainter& p) { drawBackdrop(p, backdrop, theme, region, &prepared); }, 0);
}

// The two ink roles go through quoteInk, which takes the settings into account, and so need
// settings_ to be set; the remaining roles depend on the theme alone.
QColor QuoteRenderer::textColour(const QuoteText& text) const
{
    if (text.role == QuoteRole::Ink || text.role == QuoteRole::Ink2)
        return quoteInk(*settings_, theme_, text.role == QuoteRole::Ink2);
    if (text.role == QuoteRole::Custom && text.colour.isValid())
        return text.colour;
    return quoteRoleColour(text.role, theme_);
}

gfx::Layer QuoteRenderer::bakeElements(const QRectF& bounds, int part, int item, int margin)
{
    const QuoteLayout& layout = *layout_;
    // The static card is one part's elements outside any item; an item's
    // layer holds its elements whatever their part.
    auto taken = [part, item](int elementPart, int elementItem) {
        return item < 0 ? elementPart == part && elementItem < 0 : elementItem == item;
    };
    // Shapes, then pictures, then texts: this fixes the stacking within a layer, whatever the
    // order of the elements across the three lists.
    return gfx::bake(
        transform_, bounds,
        [&](QPainter& p) {
            for (const QuoteShape& shape : layout.shapes) {
                if (taken(shape.layer, shape.item))
                    drawQuoteShape(p, shape, theme_);
            }
            for (const QuotePicture& picture : layout.pictures) {
                if (taken(picture.layer, picture.item))
                    drawPicture(p, picture);
            }
            for (const QuoteText& text : layout.texts) {
                if (taken(text.layer, text.item))
                    drawText(p, text.text, QPointF(text.x, text.y), text.px, text.weight, textColour(text),
                             text.spacing, text.scale, Qt::AlignLeft);
            }
        },
        margin);
}

// Empty layers are stored too, so an element with nothing to show is not baked again each frame.
// The reference points into the hash and may become invalid when a later call inserts another
// entry or rebuild clears the cache.
const gfx::Layer& QuoteRenderer::cached(QHash<int, gfx::Layer>& cache, int key,
                                        const std::function<gfx::Layer()>& bake)
{
    auto found = cache.find(key);
    if (found == cache.end()) {
        ++elementBakes_;
        found = cache.insert(key, bake());
    }
    return found.value();
}

// Takes the first person with the wanted id who has a photo. The poster falls back to the photo in
// the settings, a speaker to a null image; an index out of range leaves the id empty and ends the
// same way.
QImage QuoteRenderer::photo(int index, bool poster) const
{
    if (!settings_ || !people_)
        return QImage();
    const QuoteSettings& settings = *settings_;
    const QString id = poster ? settings.person
                              : (index >= 0 && index < settings.speakers.size() ? settings.speakers.at(index).person
                                                                                 : QString());
    for (const Person& person : *people_) {
        if (!id.isEmpty() && person.id == id && !person.photo.isEmpty())
            return decoded(person.photo);
    }
    return poster ? decoded(settings.photo) : QImage();
}

const gfx::Layer& QuoteRenderer::item(int id)
{
    return cached(itemCache_, id, [this, id] {
        const QuoteLayout& layout = *layout_;
        QRectF bounds;
        for (const QuoteShape& shape : layout.shapes) {
            if (shape.item == id)
                bounds = unite(bounds, shape.rect);
        }
        for (const QuotePicture& picture : layout.pictures) {
            if (picture.item == id)
                bounds = unite(bounds, pictureBounds(picture));
        }
        for (const QuoteText& text : layout.texts) {
            if (text.item == id)
                bounds = unite(bounds, textBounds(text, layout.canvas.width()));
        }
        if (bounds.isEmpty())
            return gfx::Layer();
        const QRectF canvas(-8, -8, layout.canvas.width() + 16, layout.canvas.height() + 16);
        // Bounds are partly estimates and items may reach past the canvas, so the layer is cut to
        // the canvas plus 8 units, which limits its size. An item wholly outside gets an empty
        // layer.
        const QRectF cut = bounds.adjusted(-8, -8, 8, 8).intersected(canvas);
        if (cut.isEmpty())
            return gfx::Layer();
        return bakeElements(cut, -1, id, 2);
    });
}

// Bakes a page's lines in one of two versions: the plain text, or with marks the highlighted
// passages alone, made to lie exactly over the plain text.
const gfx::Layer& QuoteRenderer::body(int page, int part, bool marks)
{
    // Packs the three values into one key: marks in bit 0, part in the two bits above it, page
    // from 8 up. Page 3, part 1 with marks gives 1 + 2 + 24 = 27. A part above 3 would run into
    // the page's share.
    return cached(bodyCache_, int(marks) + 2 * part + 8 * page, [this, page, part, marks] {
        const QuoteLayout& layout = *layout_;
        if (page < 0 || page >= layout.pages.size())
            return gfx::Layer();
        QList<QuoteLine> lines;
        QRectF bounds;
        for (const QuoteLine& line : layout.pages.at(page).lines) {
            if (!hasLine(layout, line, part))
                continue;
            lines.append(line);
            bounds = unite(bounds, QRectF(line.x - 16, line.y - 1.08 * line.px - 4, line.width + 32, 1.5 * line.px + 8));
        }
        if (bounds.isEmpty())
            return gfx::Layer();
        const bool speech = speechLike(layout.cardTemplate);
        return gfx::bake(
            transform_, bounds,
            [&](QPainter& p) {
                for (const QuoteLine& line : lines) {
                    const QPointF at(line.x, line.y);
                    if (!marks) {
                        drawText(p, line.text, at, line.px, line.weight, quoteRoleColour(line.role, theme_),
                                 line.spacing, line.scale, Qt::AlignLeft);
                        continue;
                    }
                    for (const QPair<double, double>& mark : line.highlights) {
                        const QRectF box = quoteMarkBox(layout, line, mark);
                        p.save();
                        p.setPen(Qt::NoPen);
                        if (speech) {
                            // The card colour hides the plain letters underneath before the
                            // passage is drawn again in the accent colour; without it their edges
                            // would show through.
                            p.fillRect(box, theme_.card);
                        } else {
                            p.setBrush(theme_.highlight);
                            p.drawRoundedRect(box, 4, 4);
                        }
                        // The whole line is drawn again from the same origin and clipped to the
                        // mark, so its letters fall exactly on the plain ones. Drawing the passage
                        // by itself could shift them.
                        p.setClipRect(box, Qt::IntersectClip);
                        drawText(p, line.text, at, line.px, line.weight,
                                 speech ? theme_.cardAccentText : theme_.highlightInk, line.spacing, line.scale,
                                 Qt::AlignLeft);
                        p.restore();
                    }
                }
            },
            2);
    });
}

const gfx::Layer& QuoteRenderer::pullout(int id)
{
    return cached(pulloutCache_, id, [this, id] {
        const QuoteLayout& layout = *layout_;
        // The id is matched against the box's index field, not its place in the list; an unknown
        // id gives an empty layer.
        const auto found = std::find_if(layout.pullouts.cbegin(), layout.pullouts.cend(),
                                        [id](const QuotePulloutBox& box) { return box.index == id; });
        if (found == layout.pullouts.cend())
            return gfx::Layer();
        const QuotePulloutBox& box = *found;
        const double r = theme_.radius;
        return gfx::bake(
            transform_, box.rect.adjusted(-44, -44, 44, 56),
            [&](QPainter& p) {
                gfx::drawSoftShadow(p, box.rect, r, 12, 18, 0.28);
                p.setPen(Qt::NoPen);
                p.setBrush(theme_.pullout);
                p.drawRoundedRect(box.rect, r, r);
                for (const QuoteLine& line : box.lines)
                    drawText(p, line.text, QPointF(line.x, line.y), line.px, line.weight, theme_.pulloutInk, 0.0,
                             line.scale, Qt::AlignLeft);
            },
            2);
    });
}

const gfx::Layer& QuoteRenderer::indicator(int page)
{
    return cached(indicatorCache_, page, [this, page] {
        const QuoteLayout& layout = *layout_;
        const int n = int(layout.pages.size());
        // A quote on a single page has no counter and no dots.
        if (n <= 1)
            return gfx::Layer();
        const double s = layout.counterPx;
        const QPointF at = layout.counterAt;
        const QPointF dots = layout.dotsAt;
        // A point at exactly (0, 0) stands for no dots.
        const bool withDots = !dots.isNull();
        // The counter is right aligned at its point, so its room of four type sizes extends to the
        // left.
        QRectF bounds(at.x() - 4 * s, at.y() - 1.1 * s, 4 * s + 4, 1.5 * s);
        if (withDots)
            bounds = bounds.united(QRectF(dots.x() - 12 * n - 10, dots.y() - 10, 24 * n + 20, 20));
        const QString text = QStringLiteral("%1 / %2").arg(page + 1).arg(n);
        return gfx::bake(
            transform_, bounds,
            [&](QPainter& p) {
                drawText(p, text, at, int(s), 600, quoteRoleColour(layout.counterRole, theme_), 0.0, 1.0,
                         Qt::AlignRight);
                if (!withDots)
                    return;
                p.setPen(Qt::NoPen);
                for (int i = 0; i < n; ++i) {
                    p.setBrush(i == page ? theme_.accent : gfx::withAlpha(theme_.cardInk2, 0.4));
                    // Dots stand 24 apart and centred on dotsAt: three pages give offsets -24, 0
                    // and 24, two give -12 and 12. The bounds above grow by the same 24 per page.
                    p.drawEllipse(QPointF(dots.x() + (i - (n - 1) / 2.0) * 24, dots.y()), 7, 7);
                }
            },
            2);
    });
}

// Renders one step at rest, leaving the caller's settings untouched by working on a copy. That
// copy has to live until render returns, because the frame input holds its address.
QImage renderQuoteStill(const QuoteLayout& layout, const QuoteSettings& settings, const QList<Person>& people,
                        const Theme& theme, QSize size, const Placement& placement, int step, bool showFitWarning,
                        const QList<Outlet>& outlets)
{
    QuoteSettings still = settings;
    still.animations = false;
    // A step outside the list keeps the anchor and stage of the given settings. A valid one
    // anchors at the first character of its page, or at 0 when the step names no existing page.
    if (step >= 0 && step < layout.steps.size()) {
        const QuoteStep& at = layout.steps.at(step);
        still.anchor = at.page >= 0 && at.page < layout.pages.size() ? layout.pages.at(at.page).start : 0;
        still.stage = at.stage;
    }
    still.previousStep = -1;
    QuoteFrameInput input = quoteFrameInput(std::make_shared<const QuoteLayout>(layout), still, people, outlets, theme);
    input.placement = placement;
    input.showFitWarning = showFitWarning;
    input.photoKey = quotePhotoKey(still, people, outlets);
    // The renderer draws a single frame and is gone, so a picture finished later could never
    // replace the placeholder.
    input.graphicNow = true;
    QuoteRenderer renderer;
    bool animating = false;
    // The frame belongs to the local renderer's pool, so it is copied before the renderer is
    // destroyed.
    return renderer.render(input, size, &animating).copy();
}

} // namespace tolv::news
