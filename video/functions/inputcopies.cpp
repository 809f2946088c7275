// Copies of looks: a virtual input that shows another input's picture with a
// copy of its look (CreateVirtualInput), and groups of look settings copied
// from one input onto another (CopyInputSettings).
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/settings/settings.h"
#include "video/functions/videofunctions.h"

namespace tolv::video {

namespace {

// The new input is built completely as a local item and handed over in the last step, so a source
// that can't be found leaves the context unchanged.
FunctionResult createVirtualInput(AreaContext& context, const FunctionCall& call)
{
    QString error;
    const QUuid sourceKey = context.engine().resolveOrPreview(call.input, &error);
    const InputItem* source = sourceKey.isNull() ? nullptr : context.input(sourceKey);
    if (!source)
        return FunctionResult::failure(error);

    InputItem item;
    item.key = QUuid::createUuid();
    item.type = InputType::Virtual;
    item.title = QStringLiteral("Virtual - ") + source->title;
    // Takes the whole look at once, virtualSource included, so this must come before the line that
    // sets virtualSource. If C is made from B, itself a virtual input of A, C gets B's title and
    // look but points to A.
    item.video = source->video;
    // A virtual input of a virtual input shows the first source.
    item.video.virtualSource = source->video.virtualSource.isNull() ? source->key : source->video.virtualSource;
    item.clickAction = source->clickAction;
    item.goAction = source->goAction;
    item.aspectRatio = source->aspectRatio;
    item.category = source->category;
    item.mirror = source->mirror;
    item.sharpen = source->sharpen;
    item.deinterlaceBlend = source->deinterlaceBlend;
    item.flattenLayers = source->flattenLayers;
    const Settings& settings = context.settings();
    // The automatic behaviour comes from the current settings, not from the source input.
    item.autoPlay = settings.options.autoPlayActive;
    item.autoRestart = settings.options.autoRestartActive;
    item.autoPause = settings.options.autoPausePreview;
    return context.appendInput(std::move(item));
}

// The look settings groups a copy can take.
struct CopyGroups {
    bool layers = false;
    bool colour = false;
    bool effects = false;
};

// The value names the source and the groups, while the call's input is the target. Both are
// checked before the target is touched, so one bad group name means nothing is copied.
FunctionResult copyInputSettings(AreaContext& context, const FunctionCall& call)
{
    const std::optional<PropertyValue> split = splitPropertyValue(call.value);
    if (!split)
        return FunctionResult::failure(QStringLiteral("Value must be \"<source input>,Layers|Colour|Effects\"."));
    QString error;
    const QUuid sourceKey = context.resolveInput(split->property, &error);
    const InputItem* source = sourceKey.isNull() ? nullptr : context.input(sourceKey);
    if (!source)
        return FunctionResult::failure(error);

    CopyGroups groups;
    // Empty parts are skipped, so "Layers||Effects" reads as "Layers|Effects", and "|" alone
    // selects no group and succeeds without a change. A part of spaces only is trimmed to an empty
    // name and fails as unknown.
    for (const QString& part : split->value.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (isWord(name, "Layers"))
            groups.layers = true;
        else if (isWord(name, "Colour") || isWord(name, "Color"))
            groups.colour = true;
        else if (isWord(name, "Effects"))
            groups.effects = true;
        else if (isWord(name, "Triggers"))
            return FunctionResult::failure(QStringLiteral("Triggers are not implemented yet (phase 3)."));
        else
            return FunctionResult::failure(QStringLiteral("Unknown settings group: %1").arg(name));
    }

    // A copy by value, so writing to the target doesn't depend on the source pointer staying
    // valid.
    const InputVideo from = source->video;
    return withVideoInput(context, call, [&from, &groups, sourceKey](InputItem& target) {
        if (target.key == sourceKey)
            return FunctionResult::success();
        InputVideo& to = target.video;
        if (groups.layers)
            to.layers = from.layers;
        if (groups.colour) {
            // The colour group also carries the key settings. When A's key is filled by B and A is
            // copied onto B, the fill is reset to null.
            to.adjust = from.adjust;
            to.colourCorrection = from.colourCorrection;
            to.key = from.key;
            // An input never fills its key with itself.
            if (to.key.keyFillInput == target.key)
                to.key.keyFillInput = QUuid();
        }
        // Replaces the target's list rather than adding to it, so effect numbers then follow the
        // source's order.
        if (groups.effects)
            to.effects = from.effects;
        return FunctionResult::success();
    });
}

} // namespace

void registerCopyFunctions(FunctionTable& table, AreaContext& context)
{
    // The handlers keep this pointer, so the context must outlive the table's use of them.
    AreaContext* c = &context;
    table.add(FunctionGroup::Video, QStringLiteral("CreateVirtualInput"),
              [c](const FunctionCall& call) { return createVirtualInput(*c, call); });
    table.add(FunctionGroup::Video, QStringLiteral("CopyInputSettings"),
              [c](const FunctionCall& call) { return copyInputSettings(*c, call); });
}

} // namespace tolv::video
