// The effect functions: an input's list of effects (blur, LUT, alpha mask)
// added to, removed from, reordered, switched and edited by name. Effects are
// numbered from 1 at the top of the list in every value text; the numbered
// names (Effect1 ... SetEffect4Strength) reach the first four.
#include "engine/areacontext.h"
#include "engine/model/inputitem.h"
#include "engine/valuetext.h"
#include "platform/files.h"
#include "video/functions/videofunctions.h"

#include <QtCore/QFile>

#include <limits>

namespace tolv::video {

namespace {

FunctionTable::Declaration add(FunctionTable& table, const QString& name, FunctionHandler handler)
{
    return table.add(FunctionGroup::Video, name, std::move(handler));
}

FunctionResult noEffect(int n)
{
    return FunctionResult::failure(QStringLiteral("Input has no effect %1.").arg(n));
}

// Effect n (from 1) of the item; null when the list is shorter.
InputEffect* effectAt(InputItem& item, int n)
{
    if (n < 1 || n > item.video.effects.size())
        return nullptr;
    return &item.video.effects[n - 1];
}

// The name an effect added by function is shown with.
QString shownName(InputEffectType type)
{
    switch (type) {
    case InputEffectType::LUT:
        return QStringLiteral("LUT");
    case InputEffectType::AlphaMask:
        return QStringLiteral("Alpha Mask");
    case InputEffectType::GaussianBlur:
        break;
    }
    return QStringLiteral("Gaussian Blur");
}

// The file a caller named for an effect, as a clean absolute path (relative
// names lie in the documents folder); empty when the text cannot name a file.
QString effectFilePath(const QString& text)
{
    return platform::files::userFilePath(text, platform::files::documentsFolder());
}

// True when the path names a regular file that can be opened for reading. The
// check is made on the opened file, so a folder, a pipe or a device never
// passes; the effect's reader applies its own size limit.
bool isReadableFile(const QString& path)
{
    QFile file;
    return !path.isEmpty() && platform::files::openRegular(path, std::numeric_limits<qint64>::max(), &file);
}

FunctionResult addInputEffect(AreaContext& context, const FunctionCall& call)
{
    QString typeText = call.value.trimmed();
    QString fileText;
    if (const std::optional<PropertyValue> split = splitPropertyValue(call.value)) {
        typeText = split->property;
        fileText = split->value;
    }
    InputEffectType type = InputEffectType::GaussianBlur;
    if (!InputEffect::parseType(typeText, &type))
        return FunctionResult::failure(QStringLiteral("Effect must be GaussianBlur, LUT or AlphaMask."));

    InputEffect effect(type);
    effect.name = shownName(type);
    // The file need not exist yet; a text that can name no file (a control
    // character, a trailing separator) is refused so that it never reaches
    // the preset file.
    if (!fileText.isEmpty()) {
        effect.file = effectFilePath(fileText);
        if (effect.file.isEmpty())
            return FunctionResult::failure(QStringLiteral("File not found: %1").arg(fileText));
    }
    return withVideoInput(context, call, [&effect](InputItem& item) {
        if (item.video.effects.size() >= kMaxInputEffects)
            return FunctionResult::failure(QStringLiteral("Too many effects on one input."));
        item.video.effects.append(effect);
        return FunctionResult::success();
    });
}

FunctionResult removeInputEffect(AreaContext& context, const FunctionCall& call)
{
    const std::optional<int> n = parseIntText(call.value);
    if (!n)
        return FunctionResult::failure(QStringLiteral("Value must be the effect number (1 = top of the list)."));
    return withVideoInput(context, call, [n = *n](InputItem& item) {
        if (!effectAt(item, n))
            return noEffect(n);
        item.video.effects.removeAt(n - 1);
        return FunctionResult::success();
    });
}

FunctionResult moveInputEffect(AreaContext& context, const FunctionCall& call)
{
    const FunctionResult badValue
        = FunctionResult::failure(QStringLiteral("Value must be \"<n>,Up|Down|<position>\"."));
    const std::optional<PropertyValue> split = splitPropertyValue(call.value);
    const std::optional<int> n = split ? parseIntText(split->property) : std::nullopt;
    if (!n)
        return badValue;
    const QString direction = split->value;
    return withVideoInput(context, call, [n = *n, &direction, &badValue](InputItem& item) {
        if (!effectAt(item, n))
            return noEffect(n);
        int place = 0;
        if (isWord(direction, "Up")) {
            place = n - 1;
        } else if (isWord(direction, "Down")) {
            place = n + 1;
        } else if (const std::optional<int> position = parseIntText(direction)) {
            place = *position;
        } else {
            return badValue;
        }
        QList<InputEffect>& effects = item.video.effects;
        place = std::clamp(place, 1, int(effects.size()));
        if (place != n)
            effects.move(n - 1, place - 1);
        return FunctionResult::success();
    });
}

// Sets one property of an effect from the value text; nothing is written on failure.
FunctionResult setEffectProperty(InputEffect& effect, const QString& property, const QString& value)
{
    const auto is = [&property](const char* name) { return isWord(property, name); };
    if (is("Name")) {
        if (value.isEmpty())
            return FunctionResult::failure(QStringLiteral("Name must not be empty."));
        effect.name = value;
    } else if (is("Enabled")) {
        if (!parseBoolText(value, effect.enabled))
            return FunctionResult::failure(QStringLiteral("Enabled must be True or False."));
    } else if (is("Strength")) {
        double v = 0.0;
        if (!parseRangedValue(value, QStringLiteral("Strength"), 0.0, 1.0, v).ok)
            return FunctionResult::failure(QStringLiteral("Strength must be 0 to 1."));
        effect.strength = v;
    } else if (is("File")) {
        if (value.isEmpty()) {
            effect.file.clear();
            return FunctionResult::success();
        }
        // Missing, unreadable and non-regular files answer alike.
        const QString path = effectFilePath(value);
        if (!isReadableFile(path))
            return FunctionResult::failure(QStringLiteral("File not found: %1").arg(value));
        effect.file = path;
    } else if (is("CropX1") || is("CropY1") || is("CropX2") || is("CropY2")) {
        double v = 0.0;
        const FunctionResult read = parseRangedValue(value, property, 0.0, 1.0, v);
        if (!read.ok)
            return read;
        double& edge = is("CropX1") ? effect.cropX1
            : is("CropY1")          ? effect.cropY1
            : is("CropX2")          ? effect.cropX2
                                    : effect.cropY2;
        edge = v;
    } else {
        return FunctionResult::failure(QStringLiteral("Unknown effect property: %1").arg(property));
    }
    return FunctionResult::success();
}

FunctionResult setInputEffect(AreaContext& context, const FunctionCall& call)
{
    const FunctionResult badValue
        = FunctionResult::failure(QStringLiteral("Value must be \"<n>,<Property>,<value>\"."));
    const std::optional<PropertyValue> first = splitPropertyValue(call.value);
    const std::optional<int> n = first ? parseIntText(first->property) : std::nullopt;
    const std::optional<PropertyValue> rest = n ? splitPropertyValue(first->value) : std::nullopt;
    if (!rest)
        return badValue;
    return withVideoInput(context, call, [n = *n, &rest](InputItem& item) {
        InputEffect* effect = effectAt(item, n);
        if (!effect)
            return noEffect(n);
        InputEffect changed = *effect;
        const FunctionResult result = setEffectProperty(changed, rest->property, rest->value);
        if (result.ok)
            *effect = changed;
        return result;
    });
}

} // namespace

void registerEffectFunctions(FunctionTable& table, AreaContext& context)
{
    AreaContext* c = &context;
    for (int n = 1; n <= 4; ++n) {
        const auto switchEffect = [c, n](int how) {
            return [c, n, how](const FunctionCall& call) {
                return withVideoInput(*c, call, [n, how](InputItem& item) {
                    InputEffect* effect = effectAt(item, n);
                    if (!effect)
                        return noEffect(n);
                    effect->enabled = how < 0 ? !effect->enabled : how > 0;
                    return FunctionResult::success();
                });
            };
        };
        const QString number = QString::number(n);
        add(table, QStringLiteral("Effect") + number, switchEffect(-1));
        add(table, QStringLiteral("Effect%1On").arg(n), switchEffect(1));
        add(table, QStringLiteral("Effect%1Off").arg(n), switchEffect(0));
        add(table, QStringLiteral("SetEffect%1Strength").arg(n), [c, n](const FunctionCall& call) {
            double strength = 0.0;
            const FunctionResult read = parseRangedValue(call.value, QStringLiteral("Strength"), 0.0, 1.0, strength);
            if (!read.ok)
                return read;
            return withVideoInput(*c, call, [n, strength](InputItem& item) {
                InputEffect* effect = effectAt(item, n);
                if (!effect)
                    return noEffect(n);
                effect->strength = strength;
                return FunctionResult::success();
            });
        });
    }
    // "<effect>[,<file>]"; SetInputEffect's "File,<file>".
    add(table, QStringLiteral("AddInputEffect"), [c](const FunctionCall& call) {
        return addInputEffect(*c, call);
    }).carries(Parameter::Value, CarriesPath);
    add(table, QStringLiteral("RemoveInputEffect"),
        [c](const FunctionCall& call) { return removeInputEffect(*c, call); });
    add(table, QStringLiteral("MoveInputEffect"), [c](const FunctionCall& call) { return moveInputEffect(*c, call); });
    add(table, QStringLiteral("SetInputEffect"), [c](const FunctionCall& call) {
        return setInputEffect(*c, call);
    }).carries(Parameter::Value, CarriesPath);
}

} // namespace tolv::video
