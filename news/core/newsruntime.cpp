/*
 * Reduces a bus to a flat list of visible pictures and answers the news questions from that list:
 * where an input is, which source labels show, and what is on air. visiblePictures puts base
 * pictures and their look layers first and overlays after them, and frameLabels relies on that
 * order when it walks from the top down. Runtime adds the label cache, so repeated queries lay a
 * label out again only when needed. onAir joins the claims of the pictures' inputs, the labels and
 * the preview placeholders into one state.
 */
#include "news/core/newsruntime.h"

#include "engine/engine.h"
#include "news/core/newssettings.h"

#include <algorithm>

namespace tolv::news {

namespace {

const QRectF kWhole(0.0, 0.0, 1.0, 1.0);

QRectF toReference(const QRectF& r)
{
    return QRectF(r.x() * kReferenceWidth, r.y() * kReferenceHeight, r.width() * kReferenceWidth,
                  r.height() * kReferenceHeight);
}

// The namespaces of the news picture keys, parsed once.
const QUuid& labelSpace()
{
    static const QUuid space(QStringLiteral("{3b7f5a10-6c2e-4f8a-9d41-5e2b7c9a0d13}"));
    return space;
}

const QUuid& signSpace()
{
    static const QUuid space(QStringLiteral("{3b7f5a10-6c2e-4f8a-9d41-5e2b7c9a0d15}"));
    return space;
}

// The base picture of an input with its look layers; nothing when it is not
// seen or does not exist.
void addBasePicture(const Engine& engine, const Scene& scene, const QUuid& key, double opacity,
                    QList<VisiblePicture>& out)
{
    if (opacity <= 0.0)
        return;
    const InputItem* item = engine.input(key);
    if (!item)
        return;
    out.append(VisiblePicture{key, opacity, true, true, -1, QRectF(), kWhole});
    // A look that the scene holds for this input takes precedence over the layers stored in the
    // input itself.
    const auto look = scene.looks.constFind(key);
    const VideoLayers& layers = look != scene.looks.cend() ? look->layers : item->video.layers;
    for (const VideoLayer& layer : layers) {
        if (!layer.visible || layer.input.isNull() || !engine.input(layer.input))
            continue;
        const VideoPosition& position = layer.position;
        const QRectF box = position.box();
        // A look layer shares its base picture's opacity. It is never marked as full-frame, even
        // if its box fills the frame, so frameLabels neither labels it nor lets it cover anything.
        VisiblePicture picture{layer.input, opacity, false, false, -1, toReference(box), kWhole};
        const QRectF crop = position.cropRect();
        // Cropping shrinks the visible rectangle inside the box instead of stretching the rest
        // over it. A box at (0.5, 0) sized 0.5 x 0.5 with a crop at (0.25, 0) sized 0.5 x 1 shows
        // at (1200, 0), 480 x 540 pixels in the 1920x1080 frame.
        if (position.crop && crop != kWhole) {
            picture.rect = toReference(QRectF(box.x() + box.width() * crop.x(), box.y() + box.height() * crop.y(),
                                              box.width() * crop.width(), box.height() * crop.height()));
            picture.crop = crop;
        }
        out.append(picture);
    }
}

// The most visible of the input's pictures, the first on a tie; null for none.
const VisiblePicture* mostVisible(const QList<VisiblePicture>& pictures, const QUuid& key)
{
    // Points into the caller's list, which must stay alive and unchanged while the result is used.
    const VisiblePicture* best = nullptr;
    for (const VisiblePicture& picture : pictures) {
        if (picture.key == key && (!best || picture.opacity > best->opacity))
            best = &picture;
    }
    return best;
}

} // namespace

QUuid newsLabelKey(const QUuid& input)
{
    return QUuid::createUuidV5(labelSpace(), QStringLiteral("news-label/") + input.toString(QUuid::WithoutBraces));
}

QUuid newsGuidesKey()
{
    static const QUuid key(QStringLiteral("{3b7f5a10-6c2e-4f8a-9d41-5e2b7c9a0d14}"));
    return key;
}

QUuid newsSignKey(bool program)
{
    return QUuid::createUuidV5(signSpace(), program ? QStringLiteral("sign/program") : QStringLiteral("sign/preview"));
}

bool coversBelow(InputType type)
{
    // A type missing from this list, a newly added one included, counts as not covering, so
    // frameLabels keeps the labels below it.
    switch (int(type)) {
    case 1: case 3: case 4: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 16:
    case 18: case 19: case 20: case 24: case 25: case 28: case 29:
        return true;
    default:
        return false;
    }
}

Scene busSceneForNews(const Engine& engine, bool program)
{
    return engine.switcherScene(program);
}

QList<VisiblePicture> visiblePictures(const Engine& engine, const Scene& scene)
{
    QList<VisiblePicture> pictures;
    // A target means a running transition: at progress 0.25 the base gets opacity 0.75 and the
    // target 0.25.
    if (!scene.target.isNull()) {
        addBasePicture(engine, scene, scene.base, 1.0 - scene.progress, pictures);
        addBasePicture(engine, scene, scene.target, scene.progress, pictures);
    } else {
        addBasePicture(engine, scene, scene.base, 1.0, pictures);
    }
    for (qsizetype i = 0; i < scene.layers.size(); ++i) {
        const SceneLayer& layer = scene.layers.at(i);
        if (layer.channel <= 0 || layer.progress <= 0.0 || !engine.input(layer.input))
            continue;
        const bool fullFrame = layer.rect == kWhole;
        // The index is the place in scene.layers, counting the layers skipped above, and not the
        // place in the returned list.
        pictures.append(VisiblePicture{layer.input, layer.progress, fullFrame, false, int(i),
                                       fullFrame ? QRectF() : toReference(layer.rect), kWhole});
    }
    return pictures;
}

Placement placementIn(const QList<VisiblePicture>& programme, const QList<VisiblePicture>& preview,
                      const QUuid& input)
{
    for (bool program : {true, false}) {
        if (const VisiblePicture* picture = mostVisible(program ? programme : preview, input)) {
            Placement placement;
            placement.visible = true;
            placement.onProgram = program;
            placement.fullFrame = picture->fullFrame;
            placement.overlay = !picture->base;
            // A full-frame picture carries an empty rect, so the placement keeps its own default
            // of the whole 1920x1080 frame.
            if (!picture->fullFrame) {
                placement.rect = picture->rect;
                placement.crop = picture->crop;
            }
            placement.opacity = picture->opacity;
            return placement;
        }
    }
    return Placement();
}

Placement placementOf(const Engine& engine, const QUuid& input)
{
    const QList<VisiblePicture> programme = visiblePictures(engine, busSceneForNews(engine, true));
    if (mostVisible(programme, input))
        return placementIn(programme, {}, input);
    // The preview scene is built only when the programme does not show the input.
    return placementIn({}, visiblePictures(engine, busSceneForNews(engine, false)), input);
}

bool onProgramme(const Engine& engine, const QUuid& input)
{
    const QList<VisiblePicture> pictures = visiblePictures(engine, busSceneForNews(engine, true));
    return mostVisible(pictures, input) != nullptr;
}

QDate Runtime::day() const
{
    return broadcastDay.isValid() ? broadcastDay : QDate::currentDate();
}

const SourceLabelLayout& Runtime::labelFor(const QUuid& key, const SourceInfo& source, const QDate& day)
{
    LabelCacheEntry& entry = labels[key];
    // A new entry has a null day, so its first use with a valid day lays the label out. The width
    // test retries a label that should show but got no width, which would otherwise stay cached.
    if (entry.source != source || entry.day != day || (entry.layout.width <= 0.0 && labelVisible(source))) {
        entry.source = source;
        entry.day = day;
        entry.layout = layoutSourceLabel(sourceLabelText(source, day), measurer, 1728.0);
    }
    return entry.layout;
}

QList<FrameLabel> Runtime::frameLabels(const Engine& engine, const QList<VisiblePicture>& pictures)
{
    const QDate today = day();
    QList<FrameLabel> labels;
    // Greatest opacity among the covering overlays passed so far. With one at 0.25 over a base
    // picture at 1, the overlay's label gets 0.25 and the base label (1 - 0.25) * 1 = 0.75.
    double covered = 0.0;
    auto label = [&](const VisiblePicture& picture, const InputItem& item) {
        const SourceLabelLayout& layout = labelFor(picture.key, item.news.source, today);
        const double seen = (1.0 - covered) * picture.opacity;
        if ((!layout.kind.isEmpty() || !layout.text.isEmpty()) && seen > 0.0)
            labels.append(FrameLabel{picture.key, seen, layout.width});
    };
    for (auto it = pictures.crbegin(); it != pictures.crend(); ++it) {
        if (!it->fullFrame || it->base)
            continue;
        const InputItem* item = engine.input(it->key);
        if (!item)
            continue;
        // The label comes before the update of covered, or a picture would hide its own label.
        label(*it, *item);
        if (coversBelow(item->type) && it->opacity > covered)
            covered = it->opacity;
    }
    // Base pictures do not cover each other, so during a transition both labels can show, each at
    // its picture's share.
    for (const VisiblePicture& picture : pictures) {
        if (!picture.base)
            continue;
        if (const InputItem* item = engine.input(picture.key))
            label(picture, *item);
    }
    return labels;
}

OnAirState Runtime::onAir(const Engine& engine, const ProductionNews& news, bool program)
{
    OnAirState state;
    state.safeProfile = news.safeProfile;
    state.sign = news.sign;
    state.sign.on = news.sign.on && engine.input(news.sign.input);
    const QList<VisiblePicture> pictures = visiblePictures(engine, busSceneForNews(engine, program));
    for (const VisiblePicture& picture : pictures) {
        if (const InputItem* item = engine.input(picture.key))
            addInputClaims(*item, ClaimContext{picture.opacity, picture.fullFrame, picture.rect, program}, state);
    }
    const QList<FrameLabel> labels = frameLabels(engine, pictures);
    for (const FrameLabel& label : labels) {
        state.sourceLabel = true;
        state.sourceLabelWidth = std::max(state.sourceLabelWidth, label.width);
    }
    // Placeholder claims belong to the guides and go into the preview state only, so they cannot
    // move anything on the programme.
    if (!program && news.guides)
        addPlaceholderClaims(news.guidePlaceholders, state);
    return state;
}

} // namespace tolv::news
