/*
 * Holds the table of built-in sets and turns a shot into positions on the output. A shot is a
 * centre in fractions of the set plus a zoom; layerPosition maps a layer's rectangle through it,
 * and basePosition does the same for a default layer. blend yields an in-between shot that takes
 * the same path, so a camera move needs no geometry of its own. The zoom is clamped before the
 * centre, because the centre's range depends on it.
 */
#include "extras/virtualsets.h"

#include "video/positionmath.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace tolv::virtualsets {

namespace {

QString tr(const char* text, const char* disambiguation = nullptr)
{
    return QCoreApplication::translate("VirtualSets", text, disambiguation);
}

VirtualSetLayer layer(const char* name, bool dynamic, double x = 0.0, double y = 0.0, double w = 1.0, double h = 1.0)
{
    return VirtualSetLayer{QLatin1String(name), dynamic, x, y, w, h};
}

VirtualSetShot shot(const QString& name, double x, double y, double zoom)
{
    return VirtualSetShot{name, x, y, zoom};
}

// Inputs refer to this table by set id, shot number and dynamic layer place. Changing an id breaks
// the lookup for inputs that hold it, and a dynamic layer put ahead of others shifts their video
// layers.
QList<VirtualSetDef> makeTable()
{
    const QString wide = tr("전체", "camera shot: the whole set");
    VirtualSetLayer newsTalent = layer("Talent", true);
    newsTalent.cropH = 0.74;
    return {
        VirtualSetDef{QStringLiteral("tolv.studio"),
                      tr("스튜디오"),
                      QStringLiteral("studio"),
                      {layer("Background", false), layer("Screen", true, 0.07, 0.17, 0.36, 0.36), layer("Frame", false),
                       layer("Talent", true)},
                      {shot(wide, 0.5, 0.5, 1.0), shot(tr("진행자"), 0.64, 0.46, 1.6), shot(tr("화면"), 0.25, 0.35, 2.2),
                       shot(tr("두 사람"), 0.46, 0.48, 1.25)}},
        VirtualSetDef{QStringLiteral("tolv.news"),
                      tr("뉴스 데스크"),
                      QStringLiteral("news"),
                      {layer("Background", false), layer("Screen", true, 0.57, 0.12, 0.36, 0.36), layer("Frame", false),
                       newsTalent, layer("Desk", false)},
                      {shot(wide, 0.5, 0.5, 1.0), shot(tr("앵커"), 0.42, 0.47, 1.7), shot(tr("화면"), 0.75, 0.3, 2.4),
                       shot(tr("데스크"), 0.47, 0.55, 1.3)}},
        VirtualSetDef{QStringLiteral("tolv.round"),
                      tr("원형 무대"),
                      QStringLiteral("round"),
                      {layer("Background", false), layer("Screen 1", true, 0.06, 0.2, 0.3, 0.3),
                       layer("Screen 2", true, 0.64, 0.2, 0.3, 0.3), layer("Frame", false), layer("Talent", true)},
                      {shot(wide, 0.5, 0.5, 1.0), shot(tr("가운데"), 0.5, 0.5, 1.5), shot(tr("왼쪽 화면"), 0.22, 0.36, 2.4),
                       shot(tr("오른쪽 화면"), 0.78, 0.36, 2.4)}},
    };
}

double clampedZoom(double zoom)
{
    // The lower bound of 1 keeps the margin in clampedCentre at 0.5 or less; a larger margin would
    // give std::clamp a low bound above its high one.
    return std::clamp(zoom, 1.0, 5.0);
}

// The view's centre kept inside the set at that zoom.
double clampedCentre(double centre, double zoom)
{
    // Half the view's size: at zoom 2 the centre may lie from 0.25 to 0.75, at zoom 1 only at 0.5.
    const double m = 0.5 / zoom;
    return std::clamp(centre, m, 1.0 - m);
}

bool nearlyEqual(double a, double b)
{
    // A tolerance relative to the other value would let nothing but an exact zero match zero, so a
    // fixed one is used.
    if (a == 0.0 || b == 0.0)
        return std::abs(a - b) <= 1e-12;
    return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

} // namespace

const QList<VirtualSetDef>& builtIn()
{
    // Names are translated once, when the table is built. The list stays unchanged afterwards, so
    // the pointers find returns remain valid.
    static const QList<VirtualSetDef> table = makeTable();
    return table;
}

const VirtualSetDef* find(const QString& id)
{
    const QString wanted = id.trimmed();
    for (const VirtualSetDef& set : builtIn()) {
        if (set.id.compare(wanted, Qt::CaseInsensitive) == 0)
            return &set;
    }
    return nullptr;
}

int speedMs(const QString& word)
{
    const QString w = word.trimmed().toUpper();
    if (w == QLatin1String("F"))
        return 1000;
    if (w == QLatin1String("M"))
        return 2000;
    if (w == QLatin1String("S"))
        return 4000;
    if (w == QLatin1String("C"))
        return 0;
    // Kept apart from the 0 of a cut so that setProperty can refuse an unknown word.
    return -1;
}

VideoPosition layerPosition(const VirtualSetLayer& layer, const VirtualSetShot& shot)
{
    const double z = clampedZoom(shot.zoom);
    const double cx = clampedCentre(shot.x, z);
    const double cy = clampedCentre(shot.y, z);
    // The studio's Screen (x 0.07, width 0.36) through its third shot (centre 0.25, zoom 2.2)
    // starts at (0.07 - 0.25) * 2.2 + 0.5 = 0.104 and is 0.792 wide.
    const QRectF rect((layer.x - cx) * z + 0.5, (layer.y - cy) * z + 0.5, layer.w * z, layer.h * z);
    VideoPosition position = video::defaultLayerPosition();
    video::setPixelRect(position, rect, 1.0, 1.0);
    const bool whole = nearlyEqual(layer.cropX, 0.0) && nearlyEqual(layer.cropY, 0.0) && nearlyEqual(layer.cropW, 1.0)
                       && nearlyEqual(layer.cropH, 1.0);
    if (whole) {
        position.crop = false;
    } else {
        position.cropX1 = layer.cropX;
        position.cropY1 = layer.cropY;
        // The position takes the far edges, not sizes, hence the sums.
        position.cropX2 = layer.cropX + layer.cropW;
        position.cropY2 = layer.cropY + layer.cropH;
        position.crop = true;
    }
    return position;
}

VideoPosition basePosition(const VirtualSetShot& shot)
{
    VideoPosition position = layerPosition(VirtualSetLayer(), shot);
    position.crop = true;
    return position;
}

VirtualSetShot blend(const VirtualSetShot& a, const VirtualSetShot& b, double t)
{
    const double c = std::clamp(t, 0.0, 1.0);
    // Eases both ends: a quarter of the time gives 0.15625 of the way, half gives 0.5.
    const double s = c * c * (3.0 - 2.0 * c);
    const double za = clampedZoom(a.zoom);
    const double zb = clampedZoom(b.zoom);
    const double ax = clampedCentre(a.x, za), ay = clampedCentre(a.y, za);
    const double bx = clampedCentre(b.x, zb), by = clampedCentre(b.y, zb);
    VirtualSetShot view;
    view.name = s < 0.5 ? a.name : b.name;
    // Interpolating the logarithm makes equal steps equal ratios: from 1 to 4, the halfway zoom is
    // 2. The clamped zooms are at least 1, so the logarithm is defined.
    view.zoom = std::exp(std::log(za) + s * (std::log(zb) - std::log(za)));
    view.x = ax + s * (bx - ax);
    view.y = ay + s * (by - ay);
    return view;
}

VirtualSetShot wholeSet()
{
    return VirtualSetShot{QString(), 0.5, 0.5, 1.0};
}

} // namespace tolv::virtualsets
