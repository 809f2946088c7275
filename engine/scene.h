#pragma once
// tolv::Scene: what one bus (programme or preview) shows in one frame. The
// engine builds a fresh scene for each bus on every frame tick and its
// features add their parts; the compositors turn it into draw items
// (tolv::fx::compose, render/compose.h) and read nothing else of the engine.
//
// Positions are normalised to the output frame: (0, 0) top left, (1, 1)
// bottom right. A default scene has every key null, every number 0 and every
// container empty, and draws black.
//
// Equality compares every member, and through the looks every field of every
// look: the render engine skips drawing when both scenes equal the last ones.
//
// Threads: plain values; built and read on the GUI thread, any thread may use
// its own copy.

#include "engine/model/inputvideo.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QUuid>

namespace tolv {

// One picture drawn above the base of a scene.
struct SceneLayer {
    int channel = 0;   // overlay channel 1 to 16; other values for feature layers
    QUuid input;       // null draws nothing
    double progress = 0.0;  // 0 or less draws nothing, 1 is fully in
    QString effect = QStringLiteral("Fade");  // the effect that brings the layer in
    QRectF rect{0.0, 0.0, 1.0, 1.0};  // where the picture is placed
    QRectF crop{0.0, 0.0, 1.0, 1.0};  // the shown part of the picture
    QColor borderColour;              // invalid by default
    double borderWidth = 0.0;         // pixels of a 1080-line frame; 0 = none

    bool operator==(const SceneLayer&) const = default;
};

// A Mix input whose own bus the compositor composes this frame; the members
// mean what the scene members of the same names mean.
struct SceneMix {
    QUuid input;  // the Mix input
    QUuid base;
    QUuid target;
    double progress = 0.0;
    QString effect;

    bool operator==(const SceneMix&) const = default;
};

struct Scene {
    QUuid base;    // the input shown, or the one a running transition starts from
    QUuid target;  // the input a running transition goes to; null when none runs
    double progress = 0.0;  // of the running transition, 0 to 1
    QString effect;         // of the running transition
    QList<SceneLayer> layers;  // drawn above the base, in list order
    double fadeToBlack = 0.0;  // 0 to 1
    QList<QUuid> mirrored;     // inputs drawn mirrored left to right
    QHash<QUuid, InputLook> looks;  // read by the picture stages, not by compose
    QList<SceneMix> mixes;
    QHash<QUuid, QList<SceneLayer>> mixLayers;  // each Mix input's own layers
    // Filled by the YouTube player rules (youtube/youtuberules.h):
    // the overlay channels they removed, each once, ascending, and the
    // YouTube inputs those channels would have covered, each once, in the
    // order found.
    QList<int> heldChannels;
    QList<QUuid> protectedPlayers;

    // The look an input is drawn with: its entry, else the default look.
    const InputLook& lookOf(const QUuid& key) const
    {
        static const InputLook defaultLook;
        const auto it = looks.constFind(key);
        return it == looks.constEnd() ? defaultLook : it.value();
    }

    bool operator==(const Scene&) const = default;
};

} // namespace tolv
