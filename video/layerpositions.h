#pragma once
// Layer positions as one JSON text (the layers tab's import and export, layer
// templates, the SetLayerPositions function) and the built-in layer
// templates.
//
// The text is an array with one object per (layer number, position) pair:
// "layer" (1 to 10) and the position's fields under their own names;
// sourceRotation is not carried.
//
// Threads: pure functions; builtinLayerTemplates() builds its list once
// (thread-safe) and hands out a shared read-only reference.

#include "engine/model/inputvideo.h"

#include <QList>
#include <QString>
#include <utility>

namespace tolv::video {

// A layer number 1 to 10 and its position.
using NumberedPosition = std::pair<int, VideoPosition>;
using NumberedPositions = QList<NumberedPosition>;

struct LayerTemplate {
    QString name;  // source text; shown through the user-interface catalogue
    NumberedPositions positions;
    bool operator==(const LayerTemplate&) const = default;
};

// Compact UTF-8 JSON, keys of each object sorted by name; the rotation origin
// keys only when the origin is not (0, 0); the border colour as "#rrggbb".
QString positionsToJson(const NumberedPositions& list);

// Replaces *list with the pairs of the text, in array order. On failure
// returns false, leaves *list unchanged and sets *error when given. Missing
// keys take their defaults, values are clamped to the model's ranges, unknown
// keys are ignored.
bool positionsFromJson(const QString& text, NumberedPositions* list, QString* error = nullptr);

// The thirteen built-in templates, in menu order.
const QList<LayerTemplate>& builtinLayerTemplates();

} // namespace tolv::video
