#pragma once
// The multi-box layouts' JSON form and screen claims, as stand-ins until the
// layout model lands: a layout keeps its JSON object as it was given (its
// preset name read out of it), writes that object back unchanged, and claims
// nothing on screen.
//
// Threads: pure functions; any thread.

#include "news/coordinator.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace tolv {

struct InputItem;

namespace news {

// The layout's JSON as it was read, with its preset.
QJsonObject layoutToJson(const LayoutSettings& layout);
// Keeps the object and its "preset" text in *out. Never fails (a stand-in
// reads nothing it could refuse); *error is left alone.
bool layoutFromJson(const QJsonObject& json, LayoutSettings* out, QString* error);
// The claims of an input's layout boxes: none yet.
QList<Claim> layoutClaims(const InputItem& input);

} // namespace news
} // namespace tolv
