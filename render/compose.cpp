/*
 * Turns a scene into a flat list of draw items, ordered from the bottom picture to the top one.
 * compose() runs the base transition and then each layer through effect(), which looks up a draw
 * function by name, lets it build items in the full frame from 0 to 1, and then fits them into the
 * target rectangle. Mirroring and fade to black work on the finished list, so they hold for every
 * effect alike. Corners carry their perspective weight in z with x and y already multiplied by it;
 * whoever moves or reads a corner must allow for that, as effect() and project() do.
 */
#include "render/compose.h"

#include "engine/model/effects.h"

#include <QMutex>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tolv::fx {

namespace {

const QRectF kUnit(0.0, 0.0, 1.0, 1.0);

// Sets the input only; place, source and opacity stay at DrawItem's defaults, which the effects
// below take as the whole picture over the whole frame.
DrawItem pictureItem(const QUuid& input)
{
    DrawItem item;
    item.input = input;
    return item;
}

// The axis-aligned quad from (x0, y0) to (x1, y1), w = 1.
void setQuad(DrawItem& item, double x0, double y0, double x1, double y1)
{
    // The order is top left, top right, bottom right, bottom left. The mirroring in compose()
    // swaps corners by index and relies on it.
    item.corners = {QVector3D(float(x0), float(y0), 1.0f), QVector3D(float(x1), float(y0), 1.0f),
                    QVector3D(float(x1), float(y1), 1.0f), QVector3D(float(x0), float(y1), 1.0f)};
}

// The clip hides parts of the picture without moving or scaling it, so a wipe uncovers a picture
// that stands still.
DrawItem clipped(const QUuid& input, double x, double y, double w, double h)
{
    DrawItem item = pictureItem(input);
    item.clip = QRectF(x, y, w, h);
    return item;
}

// --- Fly and FlyRotate ---------------------------------------------------

struct Keyframe {
    // Progress from 0 to 1. The rows of a table must ascend strictly, since flyItem() divides by
    // the gap between two neighbours.
    double t;
    double c[4][2];  // top left, top right, bottom right, bottom left; 1920 x 1080 pixels
};

// The first row is a single point, which flyItem() refuses as having no area; the last row is the
// full frame, so the flight ends exactly where the settled picture lies.
constexpr Keyframe kFly[11] = {
    {0.0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {0.102, {{7, -41}, {177, 36.8}, {177, 139.6}, {7, 76.4}}},
    {0.2, {{-40, -67}, {346, 52.6}, {346, 255}, {-40, 156.9}}},
    {0.302, {{-80, -81.7}, {519, 63.6}, {519, 360.4}, {-80, 270.1}}},
    {0.4, {{-120, -150}, {686, 101}, {686, 451.9}, {-120, 397.7}}},
    {0.502, {{-160, -165}, {860, 109.3}, {860, 540.3}, {-160, 544}}},
    {0.6, {{-170, -174}, {1033, 108.9}, {1033, 625.9}, {-170, 682.3}}},
    {0.702, {{-170, -149.6}, {1222, 99.8}, {1222, 717.6}, {-170, 818.4}}},
    {0.8, {{-150, -110.3}, {1421, 81.5}, {1421, 815.2}, {-150, 930.4}}},
    {0.902, {{-90, -55.7}, {1654, 49.5}, {1654, 934.7}, {-90, 1019.7}}},
    {1.0, {{0, 0}, {1920, 0}, {1920, 1080}, {0, 1080}}},
};

constexpr Keyframe kFlyRotate[11] = {
    {0.0, {{960, 40}, {960, 40}, {960, 40}, {960, 40}}},
    {0.102, {{859, 47}, {1061, 47}, {1055, 62}, {865, 62}}},
    {0.2, {{753, 73}, {1168, 73}, {1138, 138}, {782, 138}}},
    {0.302, {{631, 78}, {1289, 78}, {1219, 230}, {701, 230}}},
    {0.4, {{508, 65}, {1412, 65}, {1293, 327}, {627, 327}}},
    {0.502, {{379, 37}, {1541, 37}, {1371, 436}, {549, 436}}},
    {0.6, {{262, 4}, {1659, 4}, {1449, 548}, {471, 548}}},
    {0.702, {{166, 0}, {1755, 0}, {1540, 671}, {381, 671}}},
    {0.8, {{91, 0}, {1830, 0}, {1640, 796}, {280, 796}}},
    {0.902, {{33, 0}, {1888, 0}, {1767, 935}, {154, 935}}},
    {1.0, {{0, 0}, {1920, 0}, {1920, 1080}, {0, 1080}}},
};

// The z part of the cross product: 0 for parallel vectors, with a sign that tells the turning
// direction.
double cross(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// The to picture mapped projectively onto the keyframed quadrilateral at p;
// false when the quadrilateral has no area.
bool flyItem(const Keyframe (&table)[11], double p, DrawItem& item)
{
    // Finds the segment that holds p; 9, the last one, stands when p lies beyond row 9. For p =
    // 0.25 the first later row is 0.302, so k = 2 and f = 0.05 / 0.102, about 0.49.
    int k = 9;
    for (int i = 0; i <= 8; ++i) {
        if (table[i + 1].t >= p) {
            k = i;
            break;
        }
    }
    const double f = std::clamp((p - table[k].t) / (table[k + 1].t - table[k].t), 0.0, 1.0);
    QPointF P[4];
    for (int i = 0; i < 4; ++i) {
        const double x = table[k].c[i][0] + (table[k + 1].c[i][0] - table[k].c[i][0]) * f;
        const double y = table[k].c[i][1] + (table[k + 1].c[i][1] - table[k].c[i][1]) * f;
        P[i] = QPointF(x / 1920.0, y / 1080.0);
    }
    // Half the cross product of the diagonals is the area, here as a share of the frame: 1e-7 is
    // about a fifth of one pixel at 1920 x 1080. At p = 0 all corners meet and nothing is drawn.
    if (0.5 * std::abs(cross(P[2] - P[0], P[3] - P[1])) < 1e-7)
        return false;

    // Square-to-quadrilateral homography: the corner weights 1, 1 + g,
    // 1 + g + h and 1 + h make the bilinear corners a projective map.
    double g = 0.0, h = 0.0;
    // S is zero for a parallelogram, which needs no perspective: g and h stay 0 and every weight
    // is 1.
    const QPointF S = P[0] - P[1] + P[2] - P[3];
    if (std::abs(S.x()) > 1e-9 || std::abs(S.y()) > 1e-9) {
        const QPointF D1 = P[1] - P[2];
        const QPointF D2 = P[3] - P[2];
        const double A = cross(D1, D2);
        // A is zero when the two sides meeting at the bottom right corner are parallel; dividing
        // by it would give no usable weights.
        if (std::abs(A) > 1e-12) {
            g = (S.x() * D2.y() - S.y() * D2.x()) / A;
            h = (D1.x() * S.y() - D1.y() * S.x()) / A;
            // A weight at or below zero would put a corner on or behind the viewer's plane.
            // Falling back to weights of 1 keeps the corners in place and gives up only the
            // perspective inside the picture.
            if (std::min({g + 1.0, h + 1.0, g + h + 1.0}) <= 1e-4)
                g = h = 0.0;
        }
    }
    const double w[4] = {1.0, 1.0 + g, 1.0 + g + h, 1.0 + h};
    // Stored multiplied by the weight, so that dividing by z gives P[i] back.
    for (int i = 0; i < 4; ++i)
        item.corners[i] = QVector3D(float(P[i].x() * w[i]), float(P[i].y() * w[i]), float(w[i]));
    return true;
}

// --- Cube and CubeZoom -----------------------------------------------------

struct Vec3 {
    double x, y, z;
};

// Corners follow the picture's own order, top left first, as seen when the face is at the front.
// Here y points up and z away from the viewer, with the cube's centre at the origin; the normal
// points outwards.
struct Face {
    Vec3 corners[4];
    Vec3 normal;
};

// Turns a face, tests that it faces the viewer and projects it. `aboutX`
// turns about the horizontal axis (Cube), else about the vertical (CubeZoom).
bool projectFace(const Face& face, bool aboutX, double theta, double distance, double focal,
                 double aspect, DrawItem& item)
{
    const double c = std::cos(theta), s = std::sin(theta);
    // A pure rotation about the cube's centre, without a shift, so it serves for points and
    // normals alike.
    const auto turn = [&](const Vec3& v) {
        if (aboutX)
            return Vec3{v.x, v.y * c + v.z * s, v.z * c - v.y * s};
        return Vec3{v.x * c - v.z * s, v.y, v.x * s + v.z * c};
    };
    Vec3 turned[4];
    Vec3 centre{0.0, 0.0, 0.0};
    // The centre is taken relative to the viewer, who stands `distance` in front of the cube's
    // centre; hence the distance is added to z alone.
    for (int i = 0; i < 4; ++i) {
        turned[i] = turn(face.corners[i]);
        centre.x += turned[i].x / 4.0;
        centre.y += turned[i].y / 4.0;
        centre.z += (distance + turned[i].z) / 4.0;
    }
    const Vec3 n = turn(face.normal);
    // The face is seen only when its normal points against the line of sight. The small margin
    // also drops a face seen edge-on, which would have no area to draw.
    if (!(n.x * centre.x + n.y * centre.y + n.z * centre.z < -1e-6))
        return false;
    for (int i = 0; i < 4; ++i) {
        // The weight is the depth over the focal length: 1 at the depth where one unit of height
        // fills the frame. Dividing x by the aspect turns heights into frame widths, and 0.5 * w
        // becomes the frame's middle once divided by w.
        const double w = (distance + turned[i].z) / focal;
        item.corners[i] = QVector3D(float(turned[i].x / aspect + 0.5 * w),
                                    float(0.5 * w - turned[i].y), float(w));
    }
    return true;
}

// A box one frame height tall and deep rolls a quarter turn about the horizontal axis: the old
// picture leaves downwards while the new one comes down from the top face. Visible faces of a
// convex box never overlap, so their order in the list does not matter.
void cubeItems(double p, const QUuid& from, const QUuid& to, double aspect, QList<DrawItem>& out)
{
    const double theta = p * std::numbers::pi / 2.0;
    // A vertical view of 45 degrees. With the distance set to focal + 0.5, the front face lies
    // exactly at the focal length and fills the frame at both ends of the turn.
    const double focal = 0.5 / std::tan(std::numbers::pi / 8.0);
    const double distance = focal + 0.5;
    const double e = aspect / 2.0;
    const Face fromFace{{{-e, 0.5, -0.5}, {e, 0.5, -0.5}, {e, -0.5, -0.5}, {-e, -0.5, -0.5}},
                        {0.0, 0.0, -1.0}};
    // The top face, its corners listed so that the picture stands upright after the quarter turn:
    // the back edge becomes the picture's top.
    const Face toFace{{{-e, 0.5, 0.5}, {e, 0.5, 0.5}, {e, 0.5, -0.5}, {-e, 0.5, -0.5}},
                      {0.0, 1.0, 0.0}};
    if (!from.isNull()) {
        DrawItem item = pictureItem(from);
        if (projectFace(fromFace, true, theta, distance, focal, aspect, item))
            out.append(item);
    }
    if (!to.isNull()) {
        DrawItem item = pictureItem(to);
        if (projectFace(toFace, true, theta, distance, focal, aspect, item))
            out.append(item);
    }
}

void cubeZoomItems(double p, const QUuid& from, const QUuid& to, double aspect,
                   QList<DrawItem>& out)
{
    // A is the share of the quarter turn and B the pull back of the viewer, sampled at each 0.1 of
    // progress up to the middle. The second half runs the same samples backwards.
    static constexpr double A[6] = {0.0, 0.0024, 0.019, 0.088, 0.247, 0.5};
    static constexpr double B[6] = {0.0, 0.02, 0.15, 0.605, 0.94, 1.0};
    // For p = 0.25, m = 2.5 gives a = 0.0535 and b = 0.3775; for p = 0.75 the same samples give a
    // = 0.9465 and the same b.
    const double m = std::clamp((p > 0.5 ? 1.0 - p : p) / 0.1, 0.0, 5.0);
    // At p = 0.5, m is 5; the cap at 4 keeps i + 1 inside the tables, and f = 1 then picks the
    // last sample.
    const int i = std::min(int(std::floor(m)), 4);
    const double f = m - i;
    double a = A[i] + (A[i + 1] - A[i]) * f;
    if (p > 0.5)
        a = 1.0 - a;
    const double b = B[i] + (B[i + 1] - B[i]) * f;

    const double theta = a * std::numbers::pi / 2.0;
    const double focal = 163.0 / 270.0;
    // With b = 0 the front face lies at the focal length and fills the frame; at the middle of the
    // turn the viewer stands 0.6095 frame heights further back.
    const double distance = focal + 0.5 * aspect + 0.6095 * b;
    // This box is as deep as it is wide, so its side faces have the picture's proportions.
    const double e = aspect / 2.0;
    const Face fromFace{{{-e, 0.5, -e}, {e, 0.5, -e}, {e, -0.5, -e}, {-e, -0.5, -e}},
                        {0.0, 0.0, -1.0}};
    // The left side, which comes to the front after the quarter turn; its far edge is the left
    // edge of the picture.
    const Face toFace{{{-e, 0.5, e}, {-e, 0.5, -e}, {-e, -0.5, -e}, {-e, -0.5, e}},
                      {-1.0, 0.0, 0.0}};
    if (!from.isNull()) {
        DrawItem item = pictureItem(from);
        if (projectFace(fromFace, false, theta, distance, focal, aspect, item))
            out.append(item);
    }
    if (!to.isNull()) {
        DrawItem item = pictureItem(to);
        if (projectFace(toFace, false, theta, distance, focal, aspect, item))
            out.append(item);
    }
}

// --- The draw functions ----------------------------------------------------

// What one effect draws in the full frame: the pictures it goes between
// (either may be null) and the list its items are appended to, from items
// first. An item of a picture that is null is not made.
struct Frame {
    // References to the caller's objects: a Frame is good only during the draw call it is passed
    // to.
    const QUuid& from;
    const QUuid& to;
    double aspect;
    QList<DrawItem>& out;

    bool hasFrom() const { return !from.isNull(); }
    bool hasTo() const { return !to.isNull(); }
    void addFrom(const DrawItem& item) const
    {
        if (hasFrom())
            out.append(item);
    }
    void addTo(const DrawItem& item) const
    {
        if (hasTo())
            out.append(item);
    }
};

using Draw = void (*)(const Frame& f, double p);

// Ignores progress. With an old picture only that one is drawn, even at p = 1; without one, as for
// a layer, the new picture shows at once.
void drawCut(const Frame& f, double)
{
    f.addFrom(pictureItem(f.from));
    if (!f.hasFrom())
        f.addTo(pictureItem(f.to));
}

// The old picture fades out, the new one in; `additive` adds the new one
// over the old instead of blending it.
void crossFade(const Frame& f, double p, bool additive)
{
    DrawItem a = pictureItem(f.from);
    a.opacity = float(1.0 - p);
    f.addFrom(a);
    DrawItem b = pictureItem(f.to);
    b.opacity = float(p);
    // Without an old picture, as for a layer fading in, the new one keeps the normal blend, so it
    // covers what lies below instead of brightening it.
    if (additive && f.hasFrom())
        b.blend = DrawItem::Additive;
    f.addTo(b);
}

// The weights 1 - p and p add up to 1, so parts alike in both pictures keep their brightness.
void drawFade(const Frame& f, double p)
{
    crossFade(f, p, true);
}

// Blending weakens the old picture twice: at p = 0.5 it keeps 0.5 x 0.5 = 0.25 beside the new
// one's 0.5, so whatever lies below shows through in mid-fade.
void drawAlphaFade(const Frame& f, double p)
{
    crossFade(f, p, false);
}

// Both pictures are centred and cross-faded: the old one grows from the full frame to twice its
// size, the new one shrinks from twice to full. At p = 0.5 both span -0.25 to 1.25.
void drawCrossZoom(const Frame& f, double p)
{
    DrawItem a = pictureItem(f.from);
    setQuad(a, -p / 2.0, -p / 2.0, 1.0 + p / 2.0, 1.0 + p / 2.0);
    a.opacity = float(1.0 - p);
    f.addFrom(a);
    DrawItem b = pictureItem(f.to);
    setQuad(b, (p - 1.0) / 2.0, (p - 1.0) / 2.0, (3.0 - p) / 2.0, (3.0 - p) / 2.0);
    b.opacity = float(p);
    if (f.hasFrom())
        b.blend = DrawItem::Additive;
    f.addTo(b);
}

// The old picture shrinks to the centre, then the new one grows out of it; they are never drawn
// together. At p = 0.25 the old one spans 0.25 to 0.75, at p = 0.75 the new one does. A layer
// therefore shows nothing in its first half.
void drawZoom(const Frame& f, double p)
{
    if (p < 0.5) {
        DrawItem a = pictureItem(f.from);
        setQuad(a, p, p, 1.0 - p, 1.0 - p);
        f.addFrom(a);
    } else {
        DrawItem b = pictureItem(f.to);
        setQuad(b, 1.0 - p, 1.0 - p, p, p);
        f.addTo(b);
    }
}

// The edge runs from left to right at x = p. At p = 0.3 the new picture shows from 0 to 0.3 and
// the old one from there on, without overlap.
void drawWipe(const Frame& f, double p)
{
    f.addFrom(clipped(f.from, p, 0.0, 1.0 - p, 1.0));
    f.addTo(clipped(f.to, 0.0, 0.0, p, 1.0));
}

// The edge runs from right to left, at x = 1 - p.
void drawWipeReverse(const Frame& f, double p)
{
    f.addFrom(clipped(f.from, 0.0, 0.0, 1.0 - p, 1.0));
    f.addTo(clipped(f.to, 1.0 - p, 0.0, p, 1.0));
}

// The edge runs from top to bottom, at y = p.
void drawVerticalWipe(const Frame& f, double p)
{
    f.addFrom(clipped(f.from, 0.0, p, 1.0, 1.0 - p));
    f.addTo(clipped(f.to, 0.0, 0.0, 1.0, p));
}

// The edge runs from bottom to top, at y = 1 - p.
void drawVerticalWipeReverse(const Frame& f, double p)
{
    f.addFrom(clipped(f.from, 0.0, 0.0, 1.0, 1.0 - p));
    f.addTo(clipped(f.to, 0.0, 1.0 - p, 1.0, p));
}

// The new picture opens from the middle to both sides: at p = 0.4 it shows from 0.3 to 0.7. The
// old picture needs two items, so an input may appear more than once in the list.
void drawBarnDoor(const Frame& f, double p)
{
    f.addFrom(clipped(f.from, 0.0, 0.0, 0.5 - p / 2.0, 1.0));
    f.addFrom(clipped(f.from, 0.5 + p / 2.0, 0.0, 0.5 - p / 2.0, 1.0));
    f.addTo(clipped(f.to, 0.5 - p / 2.0, 0.0, p, 1.0));
}

// The same opening by rows, from the middle upwards and downwards.
void drawRollerDoor(const Frame& f, double p)
{
    f.addFrom(clipped(f.from, 0.0, 0.0, 1.0, 0.5 - p / 2.0));
    f.addFrom(clipped(f.from, 0.0, 0.5 + p / 2.0, 1.0, 0.5 - p / 2.0));
    f.addTo(clipped(f.to, 0.0, 0.5 - p / 2.0, 1.0, p));
}

// The old picture stays; the new one, on the quad (x0, y0) to (x1, y1),
// slides in over it.
void slideIn(const Frame& f, double x0, double y0, double x1, double y1)
{
    f.addFrom(pictureItem(f.from));
    DrawItem b = pictureItem(f.to);
    setQuad(b, x0, y0, x1, y1);
    f.addTo(b);
}

// Enters from the left: at p = 0.25 the quad spans -0.75 to 0.25.
void drawSlide(const Frame& f, double p)
{
    slideIn(f, p - 1.0, 0.0, p, 1.0);
}

// Enters from the right: at p = 0.25 the quad spans 0.75 to 1.75.
void drawSlideReverse(const Frame& f, double p)
{
    slideIn(f, 1.0 - p, 0.0, 2.0 - p, 1.0);
}

// Enters from above.
void drawVerticalSlide(const Frame& f, double p)
{
    slideIn(f, 0.0, p - 1.0, 1.0, p);
}

// Enters from below.
void drawVerticalSlideReverse(const Frame& f, double p)
{
    slideIn(f, 0.0, 1.0 - p, 1.0, 2.0 - p);
}

// Appends directly rather than through addTo(), because flyItem() may refuse the quad; then only
// the old picture is drawn.
void flyIn(const Frame& f, const Keyframe (&table)[11], double p)
{
    f.addFrom(pictureItem(f.from));
    DrawItem b = pictureItem(f.to);
    if (f.hasTo() && flyItem(table, p, b))
        f.out.append(b);
}

void drawFly(const Frame& f, double p)
{
    flyIn(f, kFly, p);
}

void drawFlyRotate(const Frame& f, double p)
{
    flyIn(f, kFlyRotate, p);
}

void drawCube(const Frame& f, double p)
{
    cubeItems(p, f.from, f.to, f.aspect, f.out);
}

void drawCubeZoom(const Frame& f, double p)
{
    cubeZoomItems(p, f.from, f.to, f.aspect, f.out);
}

// The draw function of every name of tolv::effects::table(), under the same
// name. "Merge" draws as a fade here: its morph is drawn by the video area
// into the Mix pictures, not by the compositor.
struct EffectDraw {
    const char* name;
    Draw draw;
};

// Names are matched exactly, case included. drawnEffects() reports them in this order.
constexpr EffectDraw kDraws[] = {
    {"Fade", drawFade},
    {"Zoom", drawZoom},
    {"Wipe", drawWipe},
    {"Slide", drawSlide},
    {"Fly", drawFly},
    {"CrossZoom", drawCrossZoom},
    {"FlyRotate", drawFlyRotate},
    {"Cube", drawCube},
    {"CubeZoom", drawCubeZoom},
    {"VerticalWipe", drawVerticalWipe},
    {"VerticalSlide", drawVerticalSlide},
    {"Merge", drawFade},
    {"WipeReverse", drawWipeReverse},
    {"SlideReverse", drawSlideReverse},
    {"VerticalWipeReverse", drawVerticalWipeReverse},
    {"VerticalSlideReverse", drawVerticalSlideReverse},
    {"BarnDoor", drawBarnDoor},
    {"RollerDoor", drawRollerDoor},
    {"AlphaFade", drawAlphaFade},
    {"Cut", drawCut},
};

// Says once per name (up to a few dozen names) that an effect no table
// knows is drawn as "Fade": stored productions may carry names of effects
// this build does not have.
void noteUnknown(const QString& name)
{
    // The set is shared by every call in the process, so the lock must be held for both the lookup
    // and the insertion.
    static QMutex mutex;
    static QSet<QString> noted;
    const QMutexLocker lock(&mutex);
    // After 64 names further ones go unreported, which bounds both the set and the log.
    if (noted.size() >= 64 || noted.contains(name))
        return;
    noted.insert(name);
    qWarning("Unknown transition effect \"%s\": drawn as Fade", qPrintable(name));
}

// The draw function of a name: its own, a stinger's cut, else the fade.
Draw drawOf(const QString& name)
{
    for (const EffectDraw& entry : kDraws) {
        if (name == QLatin1String(entry.name))
            return entry.draw;
    }
    // Checked after the table, so a table entry wins over a stinger of the same name.
    if (effects::isStinger(name))
        return drawCut;
    noteUnknown(name);
    return drawFade;
}

} // namespace

// `rect` is where the result goes in the frame and `crop` the part of the new picture that is
// used; the old picture is never cropped. Progress outside 0 to 1 is clamped.
QList<DrawItem> effect(const QString& name, double progress, const QUuid& from, const QUuid& to,
                       const QRectF& rect, const QRectF& crop, double aspect)
{
    const double p = std::clamp(progress, 0.0, 1.0);
    QList<DrawItem> items;
    drawOf(name)(Frame{from, to, aspect, items}, p);

    if (!to.isNull()) {
        for (DrawItem& item : items) {
            // Items are told apart by input alone: when both pictures are the same input, the old
            // one's items take the crop too.
            if (item.input == to)
                item.source = crop;
        }
    }

    if (rect != kUnit) {
        // The perspective effects may leave their rectangle; an unknown
        // name or a stinger stays in it as the fade and the cut do.
        const effects::Effect* row = effects::find(name);
        const bool clipToRect = !row || row->clipped;
        for (DrawItem& item : items) {
            for (QVector3D& c : item.corners) {
                const double w = c.z();
                // The offset is multiplied by w because the corner already is. With x = 0.8 and w
                // = 2 (place 0.4) and a rectangle from 0.5 with width 0.5, x becomes 1.4, and 1.4
                // / 2 = 0.7 is 0.5 + 0.4 x 0.5.
                c = QVector3D(float(c.x() * rect.width() + rect.x() * w),
                              float(c.y() * rect.height() + rect.y() * w), c.z());
            }
            if (item.hasClip()) {
                // A clip is a plain rectangle without a weight: 0 to 0.3 in that same rectangle
                // becomes 0.5 to 0.65.
                item.clip = QRectF(rect.x() + item.clip.x() * rect.width(),
                                   rect.y() + item.clip.y() * rect.height(),
                                   item.clip.width() * rect.width(), item.clip.height() * rect.height());
            } else if (clipToRect) {
                // Keeps a slide or a cross zoom, whose quads reach past the full frame, from
                // showing outside the rectangle.
                item.clip = rect;
            }
        }
    }
    return items;
}

// The order of the steps is the stacking order: base, layers as listed, black on top.
QList<DrawItem> compose(const Scene& scene, double aspect)
{
    QList<DrawItem> items;
    // Before a transition moves, or without a target, the base is drawn alone; a null base gives
    // no item.
    if (!scene.target.isNull() && scene.progress > 0.0)
        items = effect(scene.effect, scene.progress, scene.base, scene.target, kUnit, kUnit, aspect);
    else
        items = effect(QStringLiteral("Cut"), 0.0, scene.base, QUuid(), kUnit, kUnit, aspect);

    for (const SceneLayer& layer : scene.layers) {
        if (layer.progress <= 0.0 || layer.input.isNull())
            continue;
        const double t = layer.borderWidth;
        // The border would lie outside a full-frame layer, so none is made. Its width counts in
        // pixels of a 1080-line frame: at 16:9 a width of 6 gives dx = 6 / 1920 and dy = 6 / 1080,
        // equally thick on all sides.
        if (t > 0.0 && layer.rect != kUnit) {
            const double dx = t / (aspect * 1080.0);
            const double dy = t / 1080.0;
            DrawItem border;
            border.colour = layer.borderColour;
            // A filled rectangle under the layer, not an outline: it also shows through wherever
            // the layer's picture is transparent or has not arrived yet.
            setQuad(border, layer.rect.x() - dx, layer.rect.y() - dy,
                    layer.rect.x() + layer.rect.width() + dx, layer.rect.y() + layer.rect.height() + dy);
            // The border fades in with the progress whatever effect the layer uses.
            border.opacity = float(std::clamp(layer.progress, 0.0, 1.0));
            items.append(border);
        }
        // A layer has no old picture: its effect runs from nothing to the layer's input.
        items.append(effect(layer.effect, layer.progress, QUuid(), layer.input, layer.rect, layer.crop,
                            aspect));
    }

    if (!scene.mirrored.isEmpty()) {
        for (DrawItem& item : items) {
            if (item.input.isNull() || !scene.mirrored.contains(item.input))
                continue;
            // Swapping left and right corners flips the picture inside an unchanged outline. Clips
            // stay as they are, so wipes keep their direction and layers their place.
            std::swap(item.corners[0], item.corners[1]);
            std::swap(item.corners[2], item.corners[3]);
            // The crop moves to the mirrored side, so the same area of the flipped picture is
            // shown: 0.1 to 0.4 becomes 0.6 to 0.9.
            item.source.moveLeft(1.0 - (item.source.x() + item.source.width()));
        }
    }

    // Appended after the mirroring and the layers, so it darkens the whole frame, borders
    // included.
    if (scene.fadeToBlack > 0.0) {
        DrawItem black;
        black.colour = QColor(Qt::black);
        black.opacity = float(std::min(scene.fadeToBlack, 1.0));
        items.append(black);
    }
    return items;
}

// Lists "Merge" and "Cut" as well; stingers and unknown names, which drawOf() also accepts, are
// not in it.
QStringList drawnEffects()
{
    QStringList names;
    for (const EffectDraw& entry : kDraws)
        names.append(QLatin1String(entry.name));
    return names;
}

// Undoes the weighting of a corner: x = 1.4 with weight 2 on a width of 1920 lands at 1344. A
// weight of 0 counts as 1 to avoid the division by zero.
QPointF project(const QVector3D& corner, const QSizeF& size)
{
    const double w = corner.z() == 0.0f ? 1.0 : double(corner.z());
    return QPointF(size.width() * corner.x() / w, size.height() * corner.y() / w);
}

// Makes one mix a scene of its own that compose() can draw. Its layers are those the programme
// files under the mix's input, none when there is no entry. The programme's fade to black is not
// carried over, so it does not darken the mix picture itself.
Scene mixScene(const Scene& programme, const SceneMix& mix)
{
    Scene scene;
    scene.base = mix.base;
    scene.target = mix.target;
    scene.progress = mix.progress;
    scene.effect = mix.effect;
    scene.layers = programme.mixLayers.value(mix.input);
    scene.mirrored = programme.mirrored;
    return scene;
}

// Walks from everything the two scenes name to whatever those inputs need in turn. Progress is not
// looked at: a target or layer still at 0 counts as drawn.
QSet<QUuid> drawnInputs(const Scene& programme, const Scene& preview, bool keyFills)
{
    QSet<QUuid> drawn;
    QList<QUuid> stack;
    const auto add = [&](const QUuid& key) {
        // Marked before it is stacked, so each input is visited once and inputs that refer to each
        // other cannot loop forever.
        if (!key.isNull() && !drawn.contains(key)) {
            drawn.insert(key);
            stack.append(key);
        }
    };
    const Scene* scenes[2] = {&programme, &preview};
    for (const Scene* scene : scenes) {
        add(scene->base);
        add(scene->target);
        for (const SceneLayer& layer : scene->layers)
            add(layer.input);
        for (const SceneMix& mix : scene->mixes) {
            add(mix.input);
            add(mix.base);
            add(mix.target);
        }
        for (const QList<SceneLayer>& layers : scene->mixLayers) {
            for (const SceneLayer& layer : layers)
                add(layer.input);
        }
    }
    while (!stack.isEmpty()) {
        const QUuid key = stack.takeLast();
        // Both scenes are asked for every input, whichever one named it, since their looks may
        // differ; the result is the union.
        for (const Scene* scene : scenes) {
            const auto it = scene->looks.constFind(key);
            if (it == scene->looks.constEnd())
                continue;
            add(it->liveVirtualSource);
            add(it->quoteUnderlay);
            add(it->virtualSource);
            // Without keyFills an input used only as a key fill is left out, along with what only
            // it needs.
            if (keyFills)
                add(it->key.keyFillInput);
            for (const VideoLayer& layer : it->layers)
                add(layer.input);
        }
    }
    return drawn;
}

} // namespace tolv::fx
