#pragma once
// The preset elements of YouTube inputs ("youtube", "youtubeEntry") and of
// comment inputs ("comments").
//
// For now the writers write nothing and the readers take nothing: a preset
// keeps these inputs' kind and common attributes only until the comments area
// stores their settings.
//
// Threads: functions without shared state; any thread.

#include <QtCore/QXmlStreamAttributes>

class QXmlStreamWriter;

namespace tolv {

struct InputItem;

namespace youtube {

// Writes "youtube" and one "youtubeEntry" per list entry for a YouTube input.
void writePreset(QXmlStreamWriter& writer, const InputItem& item);
// Takes the attributes of "youtube" into the current input.
void readPreset(const QXmlStreamAttributes& attributes, InputItem& item);
// Takes the attributes of one "youtubeEntry" into the current input.
void readPresetEntry(const QXmlStreamAttributes& attributes, InputItem& item);

} // namespace youtube

namespace preset {

// Writes the element "comments" of a Comments input.
void writeInputComments(QXmlStreamWriter& writer, const InputItem& item);
// Takes the attributes of "comments" into a Comments input.
void readInputComments(const QXmlStreamAttributes& attributes, InputItem& item);

} // namespace preset
} // namespace tolv
