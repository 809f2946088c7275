#pragma once
// tolv::graphics::GraphicsArea: Graphic inputs in the engine. AddInput of the
// kinds "Graphic" and "Graphics" (a spec text after the kind word) and the
// functions that restyle one: SetGraphic (a spec text on top of the current
// look), SetGraphicPalette and SetGraphicColour. The picture itself is the
// media cache's, painted with tolv::graphics::render when the inputs change.
//
// Threads: GUI thread only, with its engine.

#include "engine/area.h"

namespace tolv::graphics {

struct GraphicSettings;

class GraphicsArea final : public Area {
public:
    explicit GraphicsArea(AreaContext& context) : context_(context) {}

    QString name() const override { return QStringLiteral("graphics"); }
    void registerFunctions(FunctionTable& table) override;
    bool buildInput(const QString& kind, const QString& fields, InputItem& item, QString& error) override;

private:
    // The input a call restyles: its Input, else the preview or the
    // programme input when that is a Graphic input. Null with error set.
    InputItem* target(const FunctionCall& call, QString& error) const;
    // Gives the input its new look (and a title that followed the old style
    // the new style's); reports a change only when the look changed.
    void apply(InputItem& item, const GraphicSettings& look) const;

    // The new look of the target from its current one; false with error set.
    using LookMaker = std::function<bool(const GraphicSettings& current, GraphicSettings& look, QString& error)>;
    // Finds the target, makes its new look and applies it.
    FunctionResult restyle(const FunctionCall& call, const LookMaker& make);
    FunctionResult setGraphic(const FunctionCall& call);
    FunctionResult setGraphicPalette(const FunctionCall& call);
    FunctionResult setGraphicColour(const FunctionCall& call);

    AreaContext& context_;
};

} // namespace tolv::graphics
