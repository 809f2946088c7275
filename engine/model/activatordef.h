#pragma once
// tolv::ActivatorDef: one feedback rule that sends a piece of the production
// state back to a control surface (an LED, a fader, a ring on a MIDI
// controller). Rules that came with the open production are marked
// fromPreset; the settings never keep those.
//
// Threads: a plain value; any thread may use its own copy.

#include <QtCore/QString>

namespace tolv {

struct ActivatorDef {
    QString event = QStringLiteral("Input");  // an activator event name
    QString input;                            // key, title or number text of the input the event refers to
    bool inputByNumber = false;               // input holds an input number
    QString control = QStringLiteral("Note"); // the MIDI message kind of the feedback
    qint32 channel = 1;                       // MIDI channel, 1 to 16
    qint32 noteFrom = 0;                      // first note or controller number, 0 to 127
    qint32 noteTo = 0;                        // last note or controller number, 0 to 127
    QString type = QStringLiteral("Button LED");
    QString device;                           // name of the MIDI output device
    bool fromPreset = false;                  // came with the open production

    bool operator==(const ActivatorDef&) const = default;
};

} // namespace tolv
