#pragma once
// Scene composition: turns a tolv::Scene into the ordered list of draw items
// that a compositor draws, bottom first, each item over what the earlier ones
// left. The CPU and the GPU compositor both draw this list, so both show the
// same transitions. Nothing here touches pixels or keeps state.
//
// Each name of the effect table (tolv::effects::table(), engine/model/
// effects.h) has its draw function in compose.cpp's table under the same
// name, matched exactly, case included; every name beginning with "Stinger"
// cuts; any other name fades (stored productions rely on it) and is logged
// once.
//
// Threads: pure functions; any thread (the note of an unknown name takes a
// mutex of its own).

#include "engine/scene.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVector3D>
#include <array>

namespace tolv::fx {

// One picture or solid polygon to draw. Corners are homogeneous: (x, y, w)
// is the output point (x / w, y / w) in normalised output space; w differs
// from 1 only for the perspective effects.
struct DrawItem {
    enum Blend : int {
        Normal = 0,    // premultiplied source-over
        Additive = 1,  // the picture times the opacity is added to what lies below
    };

    QUuid input;    // null = fill with `colour`
    QColor colour;  // invalid fills black
    // Top left, top right, bottom right, bottom left of the picture.
    std::array<QVector3D, 4> corners{QVector3D(0.0f, 0.0f, 1.0f), QVector3D(1.0f, 0.0f, 1.0f),
                                     QVector3D(1.0f, 1.0f, 1.0f), QVector3D(0.0f, 1.0f, 1.0f)};
    QRectF source{0.0, 0.0, 1.0, 1.0};  // the part of the picture mapped onto the corners
    float opacity = 1.0f;
    int blend = Normal;
    QRectF clip;  // normalised output space; zero width and zero height = no clip

    bool hasClip() const { return !(clip.width() == 0.0 && clip.height() == 0.0); }
    bool operator==(const DrawItem&) const = default;
};

// The draw items of the whole scene, bottom first: the base or the running
// transition, the layers in list order (each with its border first),
// mirroring, then the fade to black. `aspect` is the output's width / height.
QList<DrawItem> compose(const Scene& scene, double aspect);

// The items of one transition from the picture of `from` to the picture of
// `to` (either may be null) at `progress`, placed into `rect`; `crop` is the
// shown part of the `to` picture.
QList<DrawItem> effect(const QString& name, double progress, const QUuid& from, const QUuid& to,
                       const QRectF& rect, const QRectF& crop, double aspect);

// The names the draw table holds, in its order.
QStringList drawnEffects();

// A corner in pixels of an output of `size`; w = 0 counts as 1.
QPointF project(const QVector3D& corner, const QSizeF& size);

// The scene of a Mix input's own bus: the Mix input's transition, its own
// layers from the programme's `mixLayers` and the programme's mirrored
// inputs; no looks, no fade to black, no further Mix inputs.
Scene mixScene(const Scene& programme, const SceneMix& mix);

// Every input the two scenes can draw, read from what they hold: bases,
// targets, layers, Mix inputs with their own layers, and through the looks
// every virtual source, quote underlay and layer input at any depth; with
// keyFills the looks' key fills too (the CPU compositor draws them). A Mix
// input's own preview and active inputs are not followed.
QSet<QUuid> drawnInputs(const Scene& programme, const Scene& preview, bool keyFills = false);

} // namespace tolv::fx
