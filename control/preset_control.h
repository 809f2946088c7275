#pragma once
// The production's control records that presets carry (scripts, activators,
// play lists) and the preset elements of the control area: an input's
// triggers, tally light and PTZ camera, the production's scripts, activators
// and play lists.
//
// For now the records hold their fields and defaults only, and the element
// functions write nothing and take no element: a preset keeps none of these
// until the control area stores them.
//
// Threads: plain values and functions without state; any thread on its own
// copies.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUuid>
#include <QtCore/QXmlStreamAttributes>

class QXmlStreamWriter;

namespace tolv {

struct InputItem;
struct PresetData;

// One named script.
struct ScriptDef {
    QString name = QStringLiteral("Script1");
    QString code;
    QString language = QStringLiteral("JavaScript");  // "JavaScript" or "WebScripting"
    bool local = false;  // belongs to the open production only

    bool operator==(const ScriptDef&) const = default;
};

// One device feedback rule.
struct ActivatorDef {
    QString event = QStringLiteral("Input");
    QString input;  // input key without braces, or a position when inputByNumber
    bool inputByNumber = false;
    QString control = QStringLiteral("Note");  // "Note" or "ControlChange"
    int channel = 1;
    int noteFrom = 0;
    int noteTo = 0;
    QString type = QStringLiteral("Button LED");
    QString device;
    bool local = false;  // belongs to the open production only

    bool operator==(const ActivatorDef&) const = default;
};

// One item of a play list.
struct PlayListItem {
    QUuid input;
    bool startEnabled = true;
    qint64 start = 0;     // ms
    qint64 duration = 0;  // ms; 0 = the input's own length
    QString transition = QStringLiteral("Cut");
    qint32 transitionDuration = 500;  // ms
    QString display = QStringLiteral("Normal");

    bool operator==(const PlayListItem&) const = default;
};

// One play list.
struct PlayListDef {
    QString name = QStringLiteral("Default");
    QList<PlayListItem> items;
    bool loop = false;
    bool beginFromSelected = false;
    bool clearOverlays = false;
    bool manual = false;

    bool operator==(const PlayListDef&) const = default;
};

namespace preset {

// Writes an input's "trigger", "tally" and "ptz" elements.
void writeInputControl(QXmlStreamWriter& writer, const InputItem& item);
// Writes the production's "scripts", "activators" and "playLists".
void writePresetControl(QXmlStreamWriter& writer, const PresetData& data);
// Takes a control element (trigger, tally, ptz for the current input;
// playLists, playList, playListItem, scripts, script, activators, activator
// for the production); true when it took the element.
bool readControlElement(const QString& name, const QXmlStreamAttributes& attributes,
                        InputItem* item, PresetData* data);

} // namespace preset
} // namespace tolv
