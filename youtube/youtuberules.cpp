/*
 * Checks a built scene against the YouTube inputs it shows and changes it where something would
 * alter, shrink or cover a player. applyPlayerRules gathers the YouTube keys into a RulesContext,
 * then works from the inside out: the inputs' own looks, the layers inside looks, the overlay
 * stacks. That order matters, as collectPlayers reads the positions the earlier steps settled.
 * Overlaps are found in frame units and mapped back into the covering picture's own units, so the
 * draw test can ask about exactly that part. The table of graphics areas stands apart from all
 * this.
 */
#include "youtube/youtuberules.h"

#include "engine/model/effects.h"
#include "engine/model/switcherstate.h"
#include "video/positionmath.h"

#include <algorithm>

namespace tolv::youtube {

namespace {

const QRectF kUnit(0.0, 0.0, 1.0, 1.0);

struct AreaRow {
    GraphicsArea area;
    const char* id;
    QRect box;
};

// The order counts: graphicsAreas lists the rows as they stand, and rowOf falls back on the first
// for a value that has no row.
const AreaRow kAreas[] = {
    {GraphicsArea::AboveRowA, "AboveRowA", QRect(224, 0, 1472, 828)},
    {GraphicsArea::AboveRowB, "AboveRowB", QRect(192, 0, 1536, 864)},
    {GraphicsArea::Margins, "Margins", QRect(328, 116, 1264, 711)},
    {GraphicsArea::MarginsTall, "MarginsTall", QRect(264, 118, 1392, 783)},
    {GraphicsArea::Centre, "Centre", QRect(384, 96, 1152, 648)},
};

const AreaRow& rowOf(GraphicsArea area)
{
    for (const AreaRow& row : kAreas) {
        if (row.area == area)
            return row;
    }
    return kAreas[0];
}

// box (frame units of a picture) where that picture lands at rect.
QRectF placedIn(const QRectF& box, const QRectF& rect)
{
    // A box (0.5, 0, 0.5, 1) in a picture placed at (0.5, 0.5, 0.5, 0.5) lands at (0.75, 0.5,
    // 0.25, 0.5).
    return QRectF(rect.x() + box.x() * rect.width(), rect.y() + box.y() * rect.height(), box.width() * rect.width(),
                  box.height() * rect.height());
}

// The least player size in frame units, across and down.
double leastWidth(const RulesContext& c)
{
    // At 1920 across this is about 0.104. The cap makes an output narrower than the minimum ask
    // for the full width. Callers test sized() first, which keeps a zero width out of the
    // division.
    return std::min(kMinimumPlayerPixels / c.width, 1.0);
}

double leastHeight(const RulesContext& c)
{
    return std::min(kMinimumPlayerPixels / c.height, 1.0);
}

// Raises a position's zoom to the least player size, about its centre.
void raiseZoom(const RulesContext& c, VideoPosition& position)
{
    if (!c.sized())
        return;
    position.zoomX = std::max(position.zoomX, leastWidth(c));
    position.zoomY = std::max(position.zoomY, leastHeight(c));
}

// The rectangle a player is tested through: half an output pixel in on every side.
QRectF innerOf(const RulesContext& c, const QRectF& rect)
{
    // The inset keeps a neighbour that merely touches the player's edge, or overlaps it by a
    // rounding error, from counting as over it. At 1920 across it is about 0.00026; with no known
    // size a tiny fixed inset does the same.
    const double dx = c.sized() ? 0.5 / c.width : 0.000001;
    const double dy = c.sized() ? 0.5 / c.height : 0.000001;
    return rect.adjusted(dx, dy, -dx, -dy);
}

// A border of t pixels around rect reaches into inner, beyond rect itself.
bool borderReaches(const QRectF& rect, double t, double width, double height, const QRectF& inner)
{
    // Turns pixels into frame units: 10 pixels at 1920 across give about 0.0052. The floor of 1
    // keeps an unknown size from dividing by zero.
    const double gx = t / std::max(width, 1.0);
    const double gy = t / std::max(height, 1.0);
    const QRectF common = rect.adjusted(-gx, -gy, gx, gy) & inner;
    // An overlap that lies wholly within rect belongs to the picture, which may be transparent
    // there, so it is left to the caller's draw test.
    return !common.isEmpty() && !rect.contains(common);
}

bool drawsThere(const RulesContext& c, const QUuid& input, const QRectF& part)
{
    return !c.draws || c.draws(input, part);
}

// The pixel settings of a YouTube input's own look back to their defaults.
void neutralise(const RulesContext& c, InputLook& look)
{
    look.adjust = ColourAdjust();
    look.colourCorrection = ColourCorrection();
    look.key = ColourKey();
    VideoPosition& p = look.position;
    p.cropX1 = 0.0;
    p.cropY1 = 0.0;
    p.cropX2 = 1.0;
    p.cropY2 = 1.0;
    p.border = false;
    look.layers = VideoLayers{};
    look.effects.clear();
    look.sharpen = false;
    look.deinterlaceBlend = false;
    look.aspectMode = AspectMode::Source;
    look.liveVirtualSource = QUuid();
    // Zoom is the one part of the position raised here; apart from crop and border, the place the
    // look gave the player stays.
    raiseZoom(c, p);
}

// Switches off the layers of a look above a YouTube layer where they would
// draw over it.
void ruleLookLayers(const RulesContext& c, InputLook& look)
{
    // A higher index lies above. Where two YouTube layers overlap, the lower one is handled first
    // and may switch the upper off, which then no longer counts as a player.
    for (int i = 0; i < kVideoLayers; ++i) {
        VideoLayer& player = look.layers[std::size_t(i)];
        if (!player.visible || !c.isYouTube(player.input))
            continue;
        VideoPosition& p = player.position;
        p.crop = false;
        p.cropX1 = 0.0;
        p.cropY1 = 0.0;
        p.cropX2 = 1.0;
        p.cropY2 = 1.0;
        // Must come before inner is taken, so that the layers above are tested against the
        // enlarged player.
        raiseZoom(c, p);
        const QRectF inner = innerOf(c, p.box());

        for (int j = i + 1; j < kVideoLayers; ++j) {
            VideoLayer& upper = look.layers[std::size_t(j)];
            if (!upper.visible || upper.input.isNull())
                continue;
            const VideoPosition& q = upper.position;
            const QRectF box = q.box();
            bool over = false;
            // With a rotation the drawn outline is no longer the box, so the whole box counts and
            // the draw test is not asked.
            if (q.rotateX != 0.0 || q.rotateY != 0.0 || q.rotateZ != 0.0) {
                over = box.intersects(inner);
            } else if (q.border && q.borderThickness > 0.0
                       && borderReaches(video::visibleBox(q), q.borderThickness, c.width, c.height, inner)) {
                over = true;
            } else {
                const QRectF common = video::visibleBox(q) & inner;
                if (common.width() > 0.0 && common.height() > 0.0 && box.width() > 0.0 && box.height() > 0.0) {
                    // The draw test wants units of the whole picture, hence the division by box
                    // and not by the visible box. A box at x 0.5, 0.5 wide, with an overlap from
                    // 0.75 to 1 gives a part from 0.5 to 1.
                    const QRectF part = QRectF((common.x() - box.x()) / box.width(),
                                               (common.y() - box.y()) / box.height(), common.width() / box.width(),
                                               common.height() / box.height())
                                        & kUnit;
                    over = !part.isEmpty() && drawsThere(c, upper.input, part);
                }
            }
            if (over)
                upper.visible = false;
        }
    }
}

// Whether the overlay layer covers the player: the border first, then the
// part of its picture that can land on the player.
bool covers(const RulesContext& c, const SceneLayer& layer, const Player& player)
{
    const QRectF inner = innerOf(c, player.rect);
    const QRectF& r = layer.rect;
    if (layer.borderWidth > 0.0 && c.sized() && borderReaches(r, layer.borderWidth, c.width, c.height, inner))
        return true;
    // Also keeps the divisions by r's width and height further down from meeting a zero.
    if (r.width() == 0.0 || r.height() == 0.0)
        return false;

    // How far the layer's picture may reach while it comes in: the effect
    // table says it for each effect; a stinger or an unknown name anywhere.
    using Reach = effects::Reach;
    Reach reach = Reach::Frame;
    // A layer that has fully arrived, or has no effect, stays within its own rectangle. Frame
    // remains for a name the table does not know.
    if (layer.progress >= 1.0 || layer.effect.isEmpty())
        reach = Reach::Own;
    else if (const effects::Effect* row = effects::find(layer.effect))
        reach = row->reach;
    QRectF area;
    switch (reach) {
    case Reach::Own:
        area = r;
        break;
    // Sideways movement: the layer can pass any x but keeps its own height. One at y 0.8, 0.2
    // high, cannot touch a player that ends at 0.7.
    case Reach::Rows:
        area = QRectF(0.0, r.y(), 1.0, r.height());
        break;
    case Reach::Columns:
        area = QRectF(r.x(), 0.0, r.width(), 1.0);
        break;
    case Reach::Frame:
        area = kUnit;
        break;
    }
    if (!area.intersects(inner))
        return false;

    const QRectF crop = layer.crop & kUnit;
    QRectF part;
    // Any part of the picture may pass over the player, so the whole crop is put to the draw test.
    if (reach == Reach::Frame) {
        part = crop;
    } else {
        QRectF landing;
        if (reach == Reach::Own) {
            landing = r & inner;
        } else if (reach == Reach::Rows) {
            // Every column of the picture may cross the player, but only the rows level with it,
            // so the full width is kept and the height is cut to the overlap.
            const double top = std::max(r.top(), inner.top());
            landing = QRectF(r.x(), top, r.width(), std::min(r.bottom(), inner.bottom()) - top);
        } else {
            const double left = std::max(r.left(), inner.left());
            landing = QRectF(left, r.y(), std::min(r.right(), inner.right()) - left, r.height());
        }
        if (landing.width() <= 0.0 || landing.height() <= 0.0)
            return false;
        // From output frame to source picture, through the crop. With r (0.2, 0.8, 0.6, 0.2), an
        // uncropped picture and a landing from y 0.9 to 1, the part runs from y 0.5 to 1.
        part = QRectF(crop.x() + (landing.x() - r.x()) / r.width() * crop.width(),
                      crop.y() + (landing.y() - r.y()) / r.height() * crop.height(),
                      landing.width() / r.width() * crop.width(), landing.height() / r.height() * crop.height());
    }
    part &= kUnit;
    if (part.isEmpty())
        return false;
    return drawsThere(c, layer.input, part);
}

template <class T>
void appendOnce(QList<T>& list, const T& value)
{
    if (!list.contains(value))
        list.append(value);
}

} // namespace

QList<GraphicsArea> graphicsAreas()
{
    QList<GraphicsArea> out;
    for (const AreaRow& row : kAreas)
        out.append(row.area);
    return out;
}

QString graphicsAreaId(GraphicsArea area)
{
    return QLatin1String(rowOf(area).id);
}

bool parseGraphicsArea(const QString& text, GraphicsArea& area)
{
    const QString t = text.trimmed();
    for (const AreaRow& row : kAreas) {
        if (t.compare(QLatin1String(row.id), Qt::CaseInsensitive) == 0) {
            area = row.area;
            return true;
        }
    }
    // Read but not written back: graphicsAreaId gives "Centre" for the area set here.
    if (t.compare(QLatin1String("Center"), Qt::CaseInsensitive) == 0) {
        area = GraphicsArea::Centre;
        return true;
    }
    return false;
}

QRect graphicsAreaRect(GraphicsArea area)
{
    return rowOf(area).box;
}

const InputLook* findLook(const QHash<QUuid, InputLook>& looks, const QUuid& key)
{
    const auto found = looks.constFind(key);
    return found == looks.constEnd() ? nullptr : &found.value();
}

void collectPlayers(const RulesContext& c, const QUuid& key, const QRectF& rect, int depth, QList<Player>& players)
{
    // The depth limit also ends the search when inputs show each other in a circle.
    if (key.isNull() || depth >= kPlayerSearchDepth)
        return;
    const Scene& scene = c.scene;
    const InputLook* look = findLook(scene.looks, key);
    // A YouTube input ends the search. Without a look, as after applyPlayerRules erased an empty
    // one, the player fills rect.
    if (c.isYouTube(key)) {
        players.append({look ? placedIn(look->position.box(), rect) : rect, key});
        return;
    }
    // A Mix in transition adds no players from its base, the same rule applyLayerRules keeps for
    // its own base.
    for (const SceneMix& mix : scene.mixes) {
        if (mix.input == key && mix.target.isNull())
            collectPlayers(c, mix.base, rect, depth + 1, players);
    }
    if (!look)
        return;
    collectPlayers(c, look->quoteUnderlay, rect, depth + 1, players);
    if (c.isYouTube(look->liveVirtualSource))
        players.append({placedIn(look->position.box(), rect), look->liveVirtualSource});
    for (const VideoLayer& layer : look->layers) {
        if (layer.visible && !layer.input.isNull())
            collectPlayers(c, layer.input, placedIn(layer.position.box(), rect), depth + 1, players);
    }
}

void applyLayerRules(RulesContext& c, QList<SceneLayer>& layers, const QUuid& baseKey, bool transition)
{
    QList<Player> players;
    if (!transition)
        collectPlayers(c, baseKey, kUnit, 0, players);

    qsizetype i = 0;
    // Layers are taken from the bottom up, and players grows on the way, so an overlay is tested
    // against the base and the overlays kept below it. The index stands still after a removal,
    // because the next layer moves into its place.
    while (i < layers.size()) {
        SceneLayer& layer = layers[i];
        if (layer.channel >= 1 && layer.channel <= kSwitchedOverlays && !players.isEmpty() && layer.progress > 0.0
            && !layer.input.isNull()) {
            const auto covered = std::find_if(players.cbegin(), players.cend(),
                                              [&](const Player& player) { return covers(c, layer, player); });
            if (covered != players.cend()) {
                // Both records come before removeAt, which ends the life of the layer reference.
                // Only the first covered player found is recorded.
                appendOnce(c.scene.heldChannels, layer.channel);
                appendOnce(c.scene.protectedPlayers, covered->key);
                layers.removeAt(i);
                continue;
            }
        }
        const QRectF& r = layer.rect;
        if (c.isYouTube(layer.input)) {
            layer.crop = kUnit;
            if (c.sized() && (r.width() < leastWidth(c) || r.height() < leastHeight(c))) {
                // Grows about the centre: at 1920 across, a width of 0.05 becomes about 0.104,
                // with half the gain on either side. Layers further up meet the enlarged
                // rectangle.
                const QPointF centre = r.center();
                const double w = std::max(r.width(), leastWidth(c));
                const double h = std::max(r.height(), leastHeight(c));
                layer.rect = QRectF(centre.x() - w / 2.0, centre.y() - h / 2.0, w, h);
            }
            players.append({layer.rect, layer.input});
        } else if (r.width() > 0.0 && r.height() > 0.0) {
            const QRectF crop = layer.crop & kUnit;
            if (crop.width() > 0.0 && crop.height() > 0.0) {
                // The layer shows just its crop, so the whole picture would span a larger
                // rectangle, and nested players are placed in that. A crop (0.25, 0, 0.5, 1) shown
                // at (0, 0, 0.5, 0.5) gives (-0.25, 0, 1, 0.5).
                const double w = r.width() / crop.width();
                const double h = r.height() / crop.height();
                collectPlayers(c, layer.input, QRectF(r.x() - crop.x() * w, r.y() - crop.y() * h, w, h), 1,
                               players);
            }
        }
        ++i;
    }
}

void applyPlayerRules(Scene& scene, const SwitcherState& state, QSize output, const DrawTest& draws)
{
    RulesContext c{scene, {}, double(output.width()), double(output.height()), draws};
    for (const InputItem& item : state.inputs) {
        if (item.type == InputType::YouTube)
            c.youtube.append(item.key);
    }
    if (c.youtube.isEmpty())
        return;

    // The YouTube inputs' own looks: shown without pixel settings, never too small.
    for (const QUuid& key : std::as_const(c.youtube)) {
        const auto found = scene.looks.find(key);
        if (found == scene.looks.end())
            continue;
        neutralise(c, found.value());
        // A look with nothing left to change is dropped. The loop runs over the keys, so erasing
        // from the table does not disturb it.
        if (!found.value().changesPicture())
            scene.looks.erase(found);
    }
    // YouTube layers inside looks.
    for (InputLook& look : scene.looks)
        ruleLookLayers(c, look);
    // The overlays of the scene, then those of each Mix input's own bus.
    applyLayerRules(c, scene.layers, scene.base, !scene.target.isNull());
    for (const SceneMix& mix : std::as_const(scene.mixes)) {
        const auto found = scene.mixLayers.find(mix.input);
        if (found != scene.mixLayers.end())
            applyLayerRules(c, found.value(), mix.base, !mix.target.isNull());
    }
    // Channels were added stack by stack in the order they were dropped, so 5 may stand before 2
    // until here.
    std::sort(scene.heldChannels.begin(), scene.heldChannels.end());
}

} // namespace tolv::youtube
