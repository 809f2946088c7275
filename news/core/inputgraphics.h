#pragma once
// tolv::news::InputGraphics: what an area that owns news graphics inputs of
// kinds of its own (the news graphics area: quote cards and news bars) adds
// to the news area's work. The news area owns what every news graphic
// shares: the production's news settings, what is on air, the region map
// and the placements (newsarea.h). The areas above it read those through
// the news area and implement this interface, through which the news area
// reaches them in turn, asking every area of its engine that implements it,
// in area order:
// - its part of the JSON of the input's "newsGraphics" preset element,
//   beside the input's news settings, and reading it back;
// - its attributes of the input's "newsGraphics" element in the state
//   document, after the news settings' own;
// - the last pass over the preview scene at the graphics step, after the
//   news layers.
//
// Threads: GUI thread only, like the areas that implement it.

#include <QList>
#include <QString>

class QJsonObject;

namespace tolv {

class Engine;
struct InputItem;
struct Scene;

namespace news {

class InputGraphics {
public:
    virtual ~InputGraphics() = default;

    // Adds the input's settings to the JSON of its preset element.
    virtual void addPresetJson(const InputItem& input, QJsonObject& json) const = 0;
    // Reads them back from that JSON, after the news settings were read.
    virtual void readPresetJson(const QJsonObject& json, InputItem& input) const = 0;
    // The input's attributes of its "newsGraphics" element, each with its
    // leading blank; empty for inputs of other kinds.
    virtual QString stateAttributes(const InputItem& input) const = 0;
    // At the graphics step of the preview, after the news layers.
    virtual void finishPreview(Scene& preview) const = 0;
};

// The engine's areas that implement InputGraphics, in area order.
QList<const InputGraphics*> inputGraphicsOf(const Engine& engine);

} // namespace news
} // namespace tolv
