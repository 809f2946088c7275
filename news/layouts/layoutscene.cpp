// LayoutArea::addLayoutToScene and addLayoutGuides: a layout input's ten
// slots in a scene, and the picture keys the layout layers painter renders.
#include "news/layouts/layoutarea.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/settings/settings.h"
#include "video/positionmath.h"

#include <algorithm>
#include <cmath>

namespace tolv::news {

namespace {

// The namespace of the layout's name-based keys.
const QUuid kLayoutKeys(0x7c2d4e61, 0x9b3a, 0x4f50, 0x8e, 0x17, 0x2a, 0x6b, 0x5d, 0x9c, 0x3f, 0x21);

// This form goes into the hashed paths, so another format would change the picture keys built from
// it.
QString bare(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// A version 5 UUID is a hash of the namespace and the path, so the same path gives the same key in
// each frame and no table of keys has to be kept.
QUuid pathKey(const QString& path)
{
    return QUuid::createUuidV5(kLayoutKeys, path.toUtf8());
}

VideoLayer slot(const QUuid& key, const VideoPosition& position)
{
    VideoLayer layer;
    layer.input = key;
    layer.visible = true;
    layer.position = position;
    return layer;
}

// Builds the pictures of one layout input into one scene.
class SceneBuilder {
public:
    SceneBuilder(const AreaContext& context, Scene& scene, const QUuid& layout)
        : context_(context), scene_(scene), layout_(layout)
    {
    }

    // Registers a copy of source's look with its alpha times opacity under
    // the key of prefix, source and layout.
    QUuid derivedLook(const QUuid& source, const QString& prefix, double opacity)
    {
        InputLook look = scene_.lookOf(source);
        // The new key is not an input's key, so the look must name the picture it shows. A source
        // that already names another one keeps that; otherwise the copy names source itself.
        if (look.liveVirtualSource.isNull())
            look.liveVirtualSource = source;
        // Opacity scales the alpha the look already has: alpha 200 at opacity 0.25 becomes 50. The
        // clamp keeps an opacity outside 0 to 1 from raising it or making it negative.
        look.adjust.alpha = int(std::lround(look.adjust.alpha * std::clamp(opacity, 0.0, 1.0)));
        // The prefix keeps two uses of one source in the same layout apart, such as "bg" and
        // "enter0"; with a shared key the second insert would replace the alpha of the first.
        const QUuid key = pathKey(prefix + u'/' + bare(source) + u'/' + bare(layout_));
        scene_.looks.insert(key, look);
        return key;
    }

    // Answers the key of the picture to put in a slot, or a null key for no background, which the
    // callers test before they append a slot.
    QUuid backgroundLayer(LayoutBackground kind, const QUuid& input, const QUuid& blurSource, const QString& prefix,
                          double opacity)
    {
        switch (kind) {
        case LayoutBackground::Graphic:
        case LayoutBackground::Solid: {
            const QUuid picture = LayoutArea::layoutPictureKey(
                layout_, kind == LayoutBackground::Graphic ? LayoutPart::Graphic : LayoutPart::Solid);
            return opacity < 1.0 ? derivedLook(picture, prefix, opacity) : picture;
        }
        case LayoutBackground::Blur:
            return blurBackground(blurSource, prefix, opacity);
        case LayoutBackground::Studio:
            // A layout as its own studio picture would contain itself, so it gets no background,
            // like an input that is gone.
            if (!context_.input(input) || input == layout_)
                return QUuid();
            return derivedLook(input, prefix, opacity);
        default:
            return QUuid();
        }
    }

private:
    // The blur source filling the frame, blurred, with the tint over it.
    QUuid blurBackground(const QUuid& source, const QString& prefix, double opacity)
    {
        if (!context_.input(source))
            return QUuid();
        // The picture fills the frame with no layers; its effects stay.
        InputLook blur = scene_.lookOf(source);
        if (blur.liveVirtualSource.isNull())
            blur.liveVirtualSource = source;
        // These parts go back to the defaults of a new look, so the opacity below scales the
        // default alpha and not the source's own.
        const InputLook fresh;
        blur.adjust = fresh.adjust;
        blur.colourCorrection = fresh.colourCorrection;
        blur.key = fresh.key;
        blur.position = fresh.position;
        blur.layers = fresh.layers;
        InputEffect gaussian(InputEffectType::GaussianBlur);
        gaussian.strength = 0.6;
        blur.effects.append(gaussian);
        blur.adjust.alpha = int(std::lround(blur.adjust.alpha * std::clamp(opacity, 0.0, 1.0)));
        const QUuid blurKey = pathKey(prefix + QLatin1String("-blur/") + bare(layout_));
        scene_.looks.insert(blurKey, blur);

        // The tint takes the same opacity as the blurred picture, so both fade together.
        const QUuid tint = derivedLook(LayoutArea::layoutPictureKey(layout_, LayoutPart::Tint),
                                       prefix + QLatin1String("-tint"), opacity);

        // Wrapping both pictures in one look costs the layout one of its ten slots instead of two.
        // Layer 1 lies over layer 0.
        InputLook both;
        both.liveVirtualSource = LayoutArea::emptySourceKey();
        both.layers[0] = slot(blurKey, video::defaultLayerPosition());
        both.layers[1] = slot(tint, video::defaultLayerPosition());
        const QUuid key = pathKey(prefix + QLatin1String("-blurbg/") + bare(layout_));
        scene_.looks.insert(key, both);
        return key;
    }

    const AreaContext& context_;
    Scene& scene_;
    QUuid layout_;
};

} // namespace

// The part's number indexes names, so the table must keep the enum's order. Numbers outside 0 to 4
// answer a null key.
QUuid LayoutArea::layoutPictureKey(const QUuid& layout, LayoutPart part)
{
    static const char* const names[] = {"graphic", "solid", "tint", "tags", "guides"};
    const int n = int(part);
    if (n < 0 || n > 4)
        return QUuid();
    return pathKey(QLatin1String(names[n]) + u'/' + bare(layout));
}

QUuid LayoutArea::emptySourceKey()
{
    return QUuid(0x7c2d4e61, 0x9b3a, 0x4f50, 0x8e, 0x17, 0x2a, 0x6b, 0x5d, 0x9c, 0x3f, 0x22);
}

void LayoutArea::addToScene(SceneStep step, Scene& scene, bool programme) const
{
    if (step == SceneStep::Layers)
        addLayoutToScene(scene);
    else if (step == SceneStep::Graphics && !programme)
        addLayoutGuides(scene);
}

// Reads what tickLayout recorded and rebuilds the layers of each input with a preset. The work is
// done on a copy of the look, so the input item itself stays as it is.
void LayoutArea::addLayoutToScene(Scene& scene) const
{
    if (!runtime_)
        return;
    const qint64 now = context_.now();
    const QSize output = context_.settings().display.outputSize;
    const bool sized = output.width() >= 1 && output.height() >= 1;
    const double W = sized ? output.width() : 1920.0;
    const double H = sized ? output.height() : 1080.0;
    const QList<LayerAnimation>* animations = layerAnimations();
    const VideoPosition full = video::defaultLayerPosition();

    for (const InputItem& item : context_.state().inputs) {
        const LayoutSettings& layout = item.news.layout;
        if (layout.preset.isEmpty())
            continue;
        // A look that is already in the scene is the starting point, before the item's own video.
        // It is copied, because the inserts below change the container it lies in.
        const auto found = scene.looks.constFind(item.key);
        InputLook look = found != scene.looks.cend() ? *found : InputLook(item.video);
        for (VideoLayer& layer : look.layers) {
            if (!context_.input(layer.input))
                layer.input = QUuid();
        }
        const auto stateIt = runtime_->states.constFind(item.key);
        // Used where no record exists: no fade, no leaving pictures and no tags. It has a name
        // because st refers to it for the whole loop body.
        const LayoutInputState noRecord;
        const LayoutInputState& st = stateIt != runtime_->states.cend() ? *stateIt : noRecord;
        const int count = std::min(int(layout.boxes.size()), kLayoutSlots);
        SceneBuilder build(context_, scene, item.key);

        // The picture a blurred background shows.
        QUuid blurSource;
        // The search ends at the first hit: a filled material box, then a live entry of the
        // material list, then a filled layer of whatever role.
        for (int i = 0; i < count && blurSource.isNull(); ++i) {
            if (layout.boxes.at(i).role == BoxRole::Material && !look.layers[std::size_t(i)].input.isNull())
                blurSource = look.layers[std::size_t(i)].input;
        }
        for (qsizetype m = 0; m < layout.material.size() && blurSource.isNull(); ++m) {
            if (context_.input(layout.material.at(m)))
                blurSource = layout.material.at(m);
        }
        for (int i = 0; i < kLayoutSlots && blurSource.isNull(); ++i)
            blurSource = look.layers[std::size_t(i)].input;

        QList<VideoLayer> background;
        if (const QUuid key = build.backgroundLayer(layout.background, layout.backgroundInput, blurSource,
                                                    QStringLiteral("bg"), 1.0);
            !key.isNull())
            background.append(slot(key, full));

        QList<VideoLayer> previous;
        // A start of -1 marks no fade, and a length of 0 would divide by zero.
        if (st.backgroundFadeStart >= 0 && st.backgroundFadeMs >= 1) {
            // The new background already lies below at full opacity, so the old one alone fades
            // over it: at p = 0.25 it is drawn at 0.75.
            const double p = video::curveValue(LayerCurve::EaseInOut,
                                               double(now - st.backgroundFadeStart) / st.backgroundFadeMs);
            if (1.0 - p > 0.0) {
                if (const QUuid key = build.backgroundLayer(st.oldBackground, st.oldBackgroundInput, st.oldBlurSource,
                                                            QStringLiteral("bgold"), 1.0 - p);
                    !key.isNull())
                    previous.append(slot(key, full));
            }
        }

        QList<VideoLayer> boxes;
        for (int t = 0; t < kLayoutSlots; ++t) {
            const VideoLayer& layer = look.layers[std::size_t(t)];
            if (!layer.visible || layer.input.isNull())
                continue;
            double opacity = 1.0;
            // When several animations name this layer, the last one in the list decides.
            if (animations) {
                for (const LayerAnimation& anim : *animations) {
                    if (anim.input == item.key && anim.layer == t)
                        opacity = video::animatedOpacity(anim, now);
                }
            }
            VideoLayer copy = layer;
            // An opaque box keeps the input's own key and look; a derived look is made just while
            // the box is partly transparent.
            if (opacity < 1.0)
                copy.input = build.derivedLook(layer.input, QStringLiteral("enter%1").arg(t), opacity);
            boxes.append(copy);
        }

        QList<VideoLayer> leaving;
        for (qsizetype j = 0; j < st.leaving.size(); ++j) {
            const LeavingBox& box = st.leaving.at(j);
            // A picture started at 500 with 300 ms is halfway at 650 and is skipped from 800 on.
            // Without a length it counts as finished.
            const double a = box.durationMs < 1 ? 1.0 : std::clamp(double(now - box.start) / box.durationMs, 0.0, 1.0);
            if (!context_.input(box.input) || a >= 1.0)
                continue;
            const double e = video::curveValue(box.curve, a);
            // The index in the prefix keeps two leaving pictures of one source apart. With fade
            // off the picture stays opaque and merely travels.
            const QUuid key =
                build.derivedLook(box.input, QStringLiteral("leave%1").arg(j), box.fade ? 1.0 - e : 1.0);
            leaving.append(slot(key, video::lerp(box.from, box.to, e)));
        }

        QList<VideoLayer> tags;
        const QRectF bounds = st.draw.tagBounds;
        if (!st.draw.tags.isEmpty() && bounds.width() > 0.0 && bounds.height() > 0.0) {
            // Tag bounds are in a 1920 x 1080 frame. Rounding outwards keeps the edges inside: at
            // 1280 x 720, x 100 and width 50 give 66 to 100, so 34 pixels.
            const double x0 = std::floor(bounds.x() * W / 1920.0);
            const double y0 = std::floor(bounds.y() * H / 1080.0);
            const double x1 = std::ceil((bounds.x() + bounds.width()) * W / 1920.0);
            const double y1 = std::ceil((bounds.y() + bounds.height()) * H / 1080.0);
            VideoPosition at = full;
            video::setPixelRect(at, QRectF(x0, y0, x1 - x0, y1 - y0), W, H);
            tags.append(slot(layoutPictureKey(item.key, LayoutPart::Tags), at));
        }

        // At most ten: the oldest leaving pictures go first, then the
        // previous background, the tags, the background, the last boxes.
        auto total = [&] { return background.size() + previous.size() + boxes.size() + leaving.size() + tags.size(); };
        // With one background, one previous, nine boxes and one tag picture there are twelve: the
        // previous one goes, then the tags, and the background stays.
        while (total() > kLayoutSlots && !leaving.isEmpty())
            leaving.removeFirst();
        if (total() > kLayoutSlots)
            previous.clear();
        if (total() > kLayoutSlots)
            tags.clear();
        if (total() > kLayoutSlots)
            background.clear();
        while (total() > kLayoutSlots)
            boxes.removeLast();

        VideoLayers stacked{};
        std::size_t n = 0;
        // The order of the groups is the stacking order, bottom first. The write has no bounds
        // check and relies on the trimming above.
        for (const QList<VideoLayer>* group : {&background, &previous, &boxes, &leaving, &tags}) {
            for (const VideoLayer& layer : *group)
                stacked[n++] = layer;
        }
        look.layers = stacked;
        scene.looks.insert(item.key, look);
    }
}

// The guides follow the scene's base input alone, so a layout shown inside another input gets none
// here.
void LayoutArea::addLayoutGuides(Scene& scene) const
{
    if (!runtime_ || !runtime_->sizeGuides)
        return;
    const InputItem* base = context_.input(scene.base);
    if (!base || base->news.layout.preset.isEmpty())
        return;
    SceneLayer layer;
    layer.input = layoutPictureKey(base->key, LayoutPart::Guides);
    layer.progress = 1.0;
    layer.effect = QStringLiteral("Cut");
    scene.layers.append(layer);
}

} // namespace tolv::news
