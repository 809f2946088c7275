/*
 * Builds Graphic inputs from a spec text and restyles existing ones through three registered
 * functions. Each function supplies only a step that derives a new look from the current one;
 * restyle finds the input, runs that step and hands the result to apply. Only apply changes an
 * existing input, so a call that fails at any earlier point leaves it as it was. Building starts
 * from the catalogue's default look, restyling from the look the input already has.
 */
#include "graphics/graphicsarea.h"

#include "engine/areacontext.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "engine/valuetext.h"
#include "graphics/catalogue.h"

namespace tolv::graphics {

namespace {

// The category of graphics in the input list.
constexpr int kGraphicsCategory = 3;

} // namespace

// The handlers capture this, so the area must outlive any call made through the table.
void GraphicsArea::registerFunctions(FunctionTable& table)
{
    table.add(FunctionGroup::Graphics, QStringLiteral("SetGraphic"),
              [this](const FunctionCall& call) { return setGraphic(call); });
    table.add(FunctionGroup::Graphics, QStringLiteral("SetGraphicPalette"),
              [this](const FunctionCall& call) { return setGraphicPalette(call); });
    table.add(FunctionGroup::Graphics, QStringLiteral("SetGraphicColour"),
              [this](const FunctionCall& call) { return setGraphicColour(call); });
}

// The result tells whether the kind belongs to this area, not whether building worked: a bad spec
// also answers true, with error set and item untouched.
bool GraphicsArea::buildInput(const QString& kind, const QString& fields, InputItem& item, QString& error)
{
    if (!isAnyWord(kind, {"Graphic", "Graphics"}))
        return false;
    GraphicSettings look;
    QString title;
    if (!parseSpec(fields, look, &title, &error, defaults()))
        return true;
    item.type = InputType::Graphic;
    item.graphic = look;
    item.colour = look.primary;
    item.title = title.isEmpty() ? defaultTitle(look) : title;
    item.category = kGraphicsCategory;
    return true;
}

// A named input never falls back to another one. Without a name, Preview is tried before Program,
// so when both are Graphic inputs Preview is restyled.
InputItem* GraphicsArea::target(const FunctionCall& call, QString& error) const
{
    const QString input = call.input.trimmed();
    if (!input.isEmpty()) {
        InputItem* item = context_.mutableInput(context_.resolveInput(input, &error));
        if (!item)
            return nullptr;
        if (item->type != InputType::Graphic) {
            error = QStringLiteral("Input %1 is not a Graphic input.").arg(input);
            return nullptr;
        }
        return item;
    }
    for (const QUuid& key : {context_.state().preview, context_.state().program}) {
        InputItem* item = key.isNull() ? nullptr : context_.mutableInput(key);
        if (item && item->type == InputType::Graphic)
            return item;
    }
    error = QStringLiteral("Neither the Preview nor the Program input is a Graphic input.");
    return nullptr;
}

void GraphicsArea::apply(InputItem& item, const GraphicSettings& look) const
{
    if (look == item.graphic)
        return;
    // This must run before item.graphic is replaced, because the old look tells whether the title
    // was still the default. A title such as "Evening show" stays; one equal to the old style's
    // name changes with the style.
    if (item.title == defaultTitle(item.graphic))
        item.title = defaultTitle(look);
    item.graphic = look;
    item.colour = look.primary;
    context_.inputsDirty();
}

FunctionResult GraphicsArea::restyle(const FunctionCall& call, const LookMaker& make)
{
    QString error;
    InputItem* item = target(call, error);
    if (!item)
        return FunctionResult::failure(error);
    // The new look is made in a separate value, so a step that fails halfway cannot leave the
    // input partly restyled.
    GraphicSettings look;
    if (!make(item->graphic, look, error))
        return FunctionResult::failure(error);
    apply(*item, look);
    return FunctionResult::success();
}

FunctionResult GraphicsArea::setGraphic(const FunctionCall& call)
{
    return restyle(call, [&call](const GraphicSettings& current, GraphicSettings& look, QString& error) {
        const QString value = call.value.trimmed();
        if (value.isEmpty()) {
            error = QStringLiteral("Value must be a graphic (e.g. studio.beams, or studio.beams|navy).");
            return false;
        }
        // The current look is the base, so parts the text leaves out keep their values. The null
        // title means a Name or Title option does not rename the input.
        return parseSpec(value, look, nullptr, &error, current);
    });
}

FunctionResult GraphicsArea::setGraphicPalette(const FunctionCall& call)
{
    return restyle(call, [&call](const GraphicSettings& current, GraphicSettings& look, QString& error) {
        const Palette* palette = findPalette(call.value);
        if (!palette) {
            QStringList keys;
            for (const Palette& row : palettes())
                keys << row.key;
            error = QStringLiteral("Unknown palette: %1. Palettes: %2")
                        .arg(call.value.trimmed(), keys.join(QStringLiteral(", ")));
            return false;
        }
        // Copying the current look first keeps the style; the palette key and both colours then
        // change together so that they agree.
        look = current;
        look.palette = palette->key;
        look.primary = palette->primary;
        look.secondary = palette->secondary;
        return true;
    });
}

FunctionResult GraphicsArea::setGraphicColour(const FunctionCall& call)
{
    return restyle(call, [&call](const GraphicSettings& current, GraphicSettings& look, QString& error) {
        const QString which = call.selectedName.trimmed();
        QString role;
        if (isAnyWord(which, {"Secondary", "Accent"}) || which == QLatin1String("2")) {
            role = QStringLiteral("Secondary");
        } else if (which.isEmpty() || isAnyWord(which, {"Primary"}) || which == QLatin1String("1")) {
            role = QStringLiteral("Primary");
        } else {
            error = QStringLiteral("SelectedName must be Primary or Secondary.");
            return false;
        }
        const QString value = call.value.trimmed();
        if (value.isEmpty()) {
            error = QStringLiteral("Value must be a colour #RRGGBB.");
            return false;
        }
        // One colour: a Value that holds "|" is no colour, not more of a spec.
        if (value.contains(QLatin1Char('|'))) {
            error = QStringLiteral("Invalid colour: %1").arg(value);
            return false;
        }
        // The empty part before the bar names no style, so the current one stays. SelectedName "2"
        // with Value "#FFC247" becomes "|Secondary=#FFC247", which leaves the primary colour
        // alone.
        return parseSpec(QStringLiteral("|%1=%2").arg(role, value), look, nullptr, &error, current);
    });
}

} // namespace tolv::graphics
