#pragma once
// A key bound to one named function call, as the settings, the presets and
// the engine hold them.
// Threads: a plain value; each copy belongs to the thread that holds it.

#include <QtCore/QString>

namespace tolv {

struct Shortcut {
    // Keyboard key sequence in its portable text form, or a MIDI or game pad key text.
    QString key;
    QString function;
    // The call's Input text, or "Dynamic1" to "Dynamic4".
    QString input;
    // The call's Value text, or "Dynamic1" to "Dynamic4".
    QString value;
    int duration = 1000; // ms
    // The input was chosen by its number (input holds the number) rather than
    // as one particular input (input holds its key); passed on unchanged.
    bool inputByNumber = false;
    // The shortcut belongs to the current production only.
    bool presetOnly = false;

    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

} // namespace tolv
