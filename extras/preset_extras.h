#pragma once
// Preset words and elements of the extra input kinds (titles, colour bars,
// lists, photos, image sequences, desktop capture, streams, video delay,
// presentations, browsers, virtual sets, OMT and NDI).
//
// The type words are complete. The element functions keep nothing yet: the
// writer writes no element and the reader takes none, so a preset keeps an
// extra input's kind, title and common attributes only until the extras area
// stores its own settings.
//
// Threads: functions without shared state; an ExtrasReader belongs to the one
// preset read that made it.

#include "engine/inputitem.h"

#include <QtCore/QString>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace tolv {

struct PresetData;

namespace preset {

// The preset type word of an extra kind ("Title", "ColourBars", "VideoList",
// "Photos", "ImageSequence", "DesktopCapture", "Stream", "VideoDelay",
// "PowerPoint", "Browser", "VirtualSet", "OMT", "NDI"); empty for any other
// type.
QString extraTypeName(InputType type);
// Reads one of the words above (exact case) into *type; false for any other
// word, leaving *type unchanged.
bool parseExtraType(const QString& word, InputType* type);

// Writes the extra kind's own child elements of an input.
void writeInputExtras(QXmlStreamWriter& writer, const InputItem& item);

// Reader state kept over one preset read.
class ExtrasReader {
public:
    // Completes an input after its attributes were read, before it is
    // appended: VideoList, Stream, Browser and OMT inputs have sound.
    void finishInput(InputItem& item);
    // Reads an extra-kind child element of an input; false for names it does
    // not know.
    bool readInputElement(QXmlStreamReader& reader, InputItem* item);
    // Reads a production-level element ("dataSources"); false for names it
    // does not know.
    bool readProductionElement(QXmlStreamReader& reader, PresetData* data);

private:
    int listIndex_ = -1;
    int entryIndex_ = -1;
};

} // namespace preset
} // namespace tolv
