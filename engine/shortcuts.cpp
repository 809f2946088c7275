// Shortcuts: key texts bound to function calls. Keyboard keys, MIDI and game
// pad keys arrive as texts; every entry bound to a text runs, and a
// production's own (preset-only) entries on a key override the general ones.
#include "engine/engine.h"

#include <QRegularExpression>

namespace tolv {

namespace {

// The slot index 0 to 3 of a "Dynamic1" .. "Dynamic4" text, else -1.
int dynamicSlot(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^Dynamic([1-4])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() - 1 : -1;
}

} // namespace

void Engine::setShortcuts(const QList<Shortcut>& shortcuts)
{
    shortcuts_ = shortcuts;
    emit shortcutsChanged();
}

int Engine::runShortcut(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QList<Shortcut> bound;
    bool anyPresetOnly = false;
    for (const Shortcut& entry : std::as_const(shortcuts_)) {
        if (entry.key == text) {
            bound.append(entry);
            anyPresetOnly = anyPresetOnly || entry.presetOnly;
        }
    }
    // A copy: a call may change the list while the entries run.
    int ran = 0;
    for (const Shortcut& entry : std::as_const(bound)) {
        if (anyPresetOnly && !entry.presetOnly)
            continue;
        runShortcutEntry(entry);
        ++ran;
    }
    return ran;
}

FunctionResult Engine::runShortcutEntry(const Shortcut& entry)
{
    QString input = entry.input;
    if (const int slot = dynamicSlot(input); slot >= 0)
        input = dynamicInput(slot);
    QString value = entry.value;
    if (const int slot = dynamicSlot(value); slot >= 0)
        value = dynamicValue(slot);
    return dispatch(entry.function, input, value, QString::number(entry.duration), QString(), QString(),
                    Origin::Operator);
}

} // namespace tolv
