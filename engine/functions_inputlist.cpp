// SetInputName, MoveInput and SetInputProperty: edits of the input list as a
// list. Each resolves a non-empty Input (an empty one is refused, never read
// as the preview input) and marks the inputs changed on success. A name
// keeps at most kMaxNameLength characters.
#include "engine/model/effects.h"
#include "engine/engine.h"

#include <array>

namespace tolv {

namespace {

// The listed spelling of word in list, matched without regard to case; empty
// when the list does not hold it.
QString listed(const QStringList& list, const QString& word)
{
    // The entry is returned rather than the word, so callers store the list's own spelling:
    // "widescreen" finds and yields "Widescreen". Callers read an empty result as "not in the
    // list".
    for (const QString& entry : list) {
        if (entry.compare(word, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

// The eight switches that SetInputProperty sets to true or false.
struct Switch {
    const char* name;
    // A pointer to member: it picks one bool of InputItem without naming an item, and
    // setInputProperty applies it to the input it resolved.
    bool InputItem::*field;
};

// The size must match the rows. A ninth row does not compile until the 8 is raised, and a size
// larger than the rows would leave entries with a null name and a null field.
constexpr std::array<Switch, 8> kSwitches{{
    {"AutoPlay", &InputItem::autoPlay},
    {"AutoRestart", &InputItem::autoRestart},
    {"AutoPause", &InputItem::autoPause},
    {"AudioAuto", &InputItem::audioAuto},
    {"Mirror", &InputItem::mirror},
    {"Sharpen", &InputItem::sharpen},
    {"DeinterlaceBlend", &InputItem::deinterlaceBlend},
    {"FlattenLayers", &InputItem::flattenLayers},
}};

} // namespace

void Engine::registerInputListFunctions()
{
    // The Value here is free text and is marked as such; the other two accept only a position, or
    // a property with a listed word, a number or true/false.
    reg(QStringLiteral("SetInputName"), [this](const FunctionCall& call) {
        return setInputName(call);
    }).carries(Parameter::Value, CarriesText);
    reg(QStringLiteral("MoveInput"), [this](const FunctionCall& call) { return moveInput(call); });
    reg(QStringLiteral("SetInputProperty"), [this](const FunctionCall& call) { return setInputProperty(call); });
}

FunctionResult Engine::setInputName(const FunctionCall& call)
{
    QString error;
    const QUuid key = resolveInput(call.input, &error);
    if (key.isNull())
        return FunctionResult::failure(error);
    // Trimming serves only this test, which refuses a name of nothing but spaces; cutName gets the
    // value as sent.
    if (call.value.trimmed().isEmpty())
        return FunctionResult::failure(QStringLiteral("Value (new name) is required."));
    mutableInput(key)->title = cutName(call.value);
    inputsDirty();
    return FunctionResult::success();
}

FunctionResult Engine::moveInput(const FunctionCall& call)
{
    QString error;
    const QUuid key = resolveInput(call.input, &error);
    if (key.isNull())
        return FunctionResult::failure(error);
    const int count = int(state_.inputs.size());
    bool ok = false;
    // A text that is no decimal number, such as "2.5" or "0x2", clears ok and is refused below.
    const int position = call.value.trimmed().toInt(&ok, 10);
    if (!ok || position < 1 || position > count)
        return FunctionResult::failure(QStringLiteral("Value must be an input position 1-%1.").arg(count));
    const int current = numberOf(key);
    // Positions count from 1 while the list counts from 0. Moving input 4 to position 2 calls
    // move(3, 1), and the inputs that stood at 2 and 3 become 3 and 4.
    if (position != current)
        state_.inputs.move(current - 1, position - 1);
    // Reached also when the input already stands at the wanted position.
    inputsDirty();
    return FunctionResult::success();
}

FunctionResult Engine::setInputProperty(const FunctionCall& call)
{
    QString error;
    const QUuid key = resolveInput(call.input, &error);
    if (key.isNull())
        return FunctionResult::failure(error);
    // Only the first comma separates, so any later comma stays part of the value. "Mirror, true"
    // gives the property "Mirror" and the value "true".
    const qsizetype comma = call.value.indexOf(QLatin1Char(','));
    if (call.value.isEmpty() || comma < 0)
        return FunctionResult::failure(QStringLiteral("Value must be \"<Property>,<value>\"."));
    const QString property = call.value.left(comma).trimmed();
    const QString value = call.value.mid(comma + 1).trimmed();
    // Edited in place: each branch checks its value before it writes, so a refused call leaves the
    // input as it was.
    InputItem& item = *mutableInput(key);
    auto is = [&property](const char* name) { return property.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };

    if (is("ClickAction")) {
        const QString action = listed(inputActions::clickActions(), value);
        if (action.isEmpty())
            return FunctionResult::failure(QStringLiteral("Unknown click action: %1").arg(value));
        item.clickAction = action;
    } else if (is("GoAction")) {
        const QString action = listed(inputActions::goActions(), value);
        if (action.isEmpty())
            return FunctionResult::failure(QStringLiteral("Unknown GO action: %1").arg(value));
        item.goAction = action;
    } else if (is("AspectRatio")) {
        static const QStringList ratios{QStringLiteral("Normal"), QStringLiteral("Widescreen"),
                                        QStringLiteral("Anamorphic"), QStringLiteral("Source")};
        const QString ratio = listed(ratios, value);
        if (ratio.isEmpty())
            return FunctionResult::failure(QStringLiteral("Unknown aspect ratio: %1").arg(value));
        item.aspectRatio = ratio;
    } else if (is("Category")) {
        bool ok = false;
        const int category = value.toInt(&ok, 10);
        // The range test alone would not do, since a failed toInt yields 0, which is a valid
        // category.
        if (!ok || category < 0 || category > 7)
            return FunctionResult::failure(QStringLiteral("Category must be 0 (none) to 6, or 7 (AI Track)."));
        item.category = category;
    } else {
        const bool isTrue = value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        const bool isFalse = value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
        // The value is judged before the property name: "Foo,5" is refused here with the whole
        // text, while "Foo,true" passes and is refused below by its property name.
        if (!isTrue && !isFalse)
            return FunctionResult::failure(QStringLiteral("Unknown input property or value: %1").arg(call.value));
        const Switch* found = nullptr;
        for (const Switch& s : kSwitches) {
            if (is(s.name))
                found = &s;
        }
        if (!found)
            return FunctionResult::failure(QStringLiteral("Unknown input property: %1").arg(property));
        // isFalse serves only the check above; once that has passed, isTrue alone is the new
        // state. "Mirror,FALSE" thus writes false to item.mirror.
        item.*(found->field) = isTrue;
    }
    // Every accepted property ends here, even when the stored value stays the same.
    inputsDirty();
    return FunctionResult::success();
}

} // namespace tolv
