/*
 * Turns the drawing state of layout inputs into cached pictures, working only when something
 * changed. On a frame tick onFrame() builds one base key from theme and frame size, extends it for
 * backgrounds and guides, and passes it to set(), which compares it with the key stored for that
 * input and calls the render lambda on a difference. What a lambda paints from must therefore show
 * up in its key. A pass number stamps the entries met in the walk, and the sweep that follows
 * drops entries with an older stamp.
 */
#include "news/layouts/layoutlayers.h"

#include "engine/engine.h"
#include "news/core/newsarea.h"
#include "news/core/newsgrid.h"
#include "news/core/newslook.h"
#include "news/layouts/layoutarea.h"
#include "news/layouts/layoutpictures.h"
#include "render/mediacache.h"

#include <QLocale>

namespace tolv {

namespace news {

namespace {

QString number(double value)
{
    // The shortest text that reads back as the same double, so two different values never share a
    // key. With six digits, 1234.561 and 1234.562 would both read 1234.56 and the old picture
    // would stay.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool wanted(const LayoutDraw& draw, LayoutBackground kind)
{
    // During a crossfade the outgoing background counts too, so its picture stays cached until
    // crossfading ends.
    return draw.background == kind || (draw.crossfading && draw.oldBackground == kind);
}

} // namespace

QString layoutBaseKey(const Theme& theme, QSize frame)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6x%7")
        .arg(theme.surface.name(), theme.surface2.name(), theme.backdropA.name(), theme.backdropB.name(),
             theme.ink2.name())
        .arg(frame.width())
        .arg(frame.height());
}

QString layoutBackgroundKey(const QString& base, const LayoutDraw& draw)
{
    QString key = base;
    key += u'|';
    // Without a colour the field stays empty but its bars remain: no colour and no dividers give
    // the base plus "||". The key is thus never empty, which set() would take as a removal.
    if (draw.colour.isValid())
        key += draw.colour.name();
    key += u'|';
    // Boxes shape the background only through the divider lines. Without dividers they stay out of
    // the key, so moving boxes cause no new rendering.
    if (draw.divider) {
        key += u'd';
        for (const QRectF& box : draw.boxRects)
            key += QStringLiteral("%1,%2,%3,%4;")
                       .arg(number(box.x()), number(box.y()), number(box.width()), number(box.height()));
    }
    return key;
}

QString layoutGuidesKey(const QString& base, const LayoutDraw& draw)
{
    QString key = base;
    for (const SizeTarget& target : draw.targets)
        key += QStringLiteral("|%1,%2,%3,%4,%5,%6")
                   .arg(number(target.box.x()), number(target.box.width()), number(target.faceY),
                        number(target.faceSize), number(target.centreX), QString::number(target.direction));
    return key;
}

Theme layoutTheme(const Theme& theme, const LayoutDraw& draw)
{
    Theme own = theme;
    if (draw.colour.isValid()) {
        // ink2 stays the theme's, so dividers keep their colour. lighter(160) multiplies the
        // brightness by 1.6: grey 50 becomes grey 80, while black stays black.
        own.surface2 = draw.colour;
        own.backdropA = draw.colour;
        own.backdropB = draw.colour.lighter(160);
    }
    return own;
}

} // namespace news

LayoutLayers::LayoutLayers(Engine& engine, MediaCache& cache, QObject* parent)
    : QObject(parent), engine_(engine), cache_(cache)
{
    news::ensureFonts();
}

LayoutLayers::~LayoutLayers() = default;

void LayoutLayers::store(const QUuid& id, const QImage& picture)
{
    cache_.setGraphicFrame(id, picture);
}

void LayoutLayers::remove(const QUuid& id)
{
    cache_.removeGraphicFrame(id);
}

void LayoutLayers::onFrame()
{
    using news::LayoutBackground;
    using news::LayoutPart;
    const news::LayoutArea* area = news::layoutAreaOf(engine_);
    // Counts up even without a layout area: no entry gets the new stamp then, and the sweep below
    // clears all pictures stored earlier.
    ++pass_;
    if (area) {
        const QSize frame = cache_.masterSize();
        const news::Theme theme = news::newsTheme(engine_);
        const QString base = news::layoutBaseKey(theme, frame);
        const bool guides = area->layoutSizeGuides();
        const QUuid& preview = engine_.state().preview;
        const QString none;

        for (const InputItem& item : engine_.state().inputs) {
            if (item.news.layout.preset.isEmpty())
                continue;
            auto found = entries_.find(item.key);
            if (found == entries_.end()) {
                Entry fresh;
                for (int part = 0; part < int(fresh.ids.size()); ++part)
                    fresh.ids[std::size_t(part)] = news::LayoutArea::layoutPictureKey(item.key, LayoutPart(part));
                found = entries_.insert(item.key, fresh);
            }
            // A reference into the hash, valid until the next insert; nothing in the rest of this
            // round inserts.
            Entry& entry = *found;
            entry.seen = pass_;
            const news::LayoutDraw draw = area->layoutDraw(item.key);
            const auto id = [&entry](LayoutPart part) { return entry.ids[std::size_t(part)]; };

            const bool graphic = news::wanted(draw, LayoutBackground::Graphic);
            const bool solid = news::wanted(draw, LayoutBackground::Solid);
            // Graphic and solid share this text but are compared with their own last key, so in a
            // crossfade between them both get rendered.
            const QString key = graphic || solid ? news::layoutBackgroundKey(base, draw) : QString();
            const auto background = [&](LayoutBackground kind) {
                return news::renderLayoutBackground(kind, news::layoutTheme(theme, draw), frame, draw.boxRects,
                                                    draw.divider);
            };
            set(id(LayoutPart::Graphic), &entry.graphicKey, graphic ? key : none,
                [&] { return background(LayoutBackground::Graphic); });
            set(id(LayoutPart::Solid), &entry.solidKey, solid ? key : none,
                [&] { return background(LayoutBackground::Solid); });
            // The tint follows the production's theme, not the layout's colour.
            set(id(LayoutPart::Tint), &entry.tintKey, news::wanted(draw, LayoutBackground::Blur) ? base : none,
                [&] { return news::renderLayoutTint(theme); });

            if (draw.tags.isEmpty()) {
                // The flag limits the removal to the first frame without tags. It also forces a
                // rendering when tags return with the same state as before.
                if (entry.tagsShown) {
                    remove(id(LayoutPart::Tags));
                    entry.tagsShown = false;
                }
            } else if (!entry.tagsShown || !(draw == entry.lastTags)) {
                store(id(LayoutPart::Tags), news::renderNameTags(draw, theme, frame));
                entry.tagsShown = true;
                entry.lastTags = draw;
            }

            set(id(LayoutPart::Guides), &entry.guidesKey,
                guides && item.key == preview ? news::layoutGuidesKey(base, draw) : none,
                [&] { return news::renderSizeGuides(draw, theme, frame); });
        }
    }

    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->seen == pass_) {
            ++it;
            continue;
        }
        // Clears all ids of the input, whether or not a picture was stored. If the input comes
        // back, it starts with a fresh entry and empty keys, so its wanted pictures are rendered
        // again.
        for (const QUuid& id : it->ids)
            remove(id);
        it = entries_.erase(it);
    }
}

} // namespace tolv

#include "moc_layoutlayers.cpp"
