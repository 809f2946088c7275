#pragma once
// tolv::preset::Section: the elements one feature area keeps in preset files.
// The preset file writes and reads its own frame (format, inputs with their
// common attributes and audio, selection, transitions, overlays, master and
// buses, recording, outputs, shortcuts); every other element belongs to a
// section. The engine hands the sections of its areas to the writer and the
// reader, in area order.
//
// The reader walks the start elements of the document one by one; an element
// the frame does not know is offered to the sections in order, and one that
// nobody takes is passed over (the walk goes on into what it holds).
//
// Threads: a section is shared by every read and write and keeps no state of
// its own; its functions may run on any thread.

#include <QtCore/QList>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace tolv {

struct InputItem;
struct PresetData;

namespace preset {

class Section {
public:
    virtual ~Section() = default;

    // Writes the section's child elements of an input, after the frame's.
    virtual void writeInput(QXmlStreamWriter& writer, const InputItem& item) const {}
    // Writes the section's child elements of an input that follow every
    // section's writeInput elements (in area order again). So the call,
    // "youtube", "youtubeEntry" and "aiCamera" elements (writeInput) come
    // before the "comments", "livePen" and "newsGraphics" ones (the tail).
    virtual void writeInputTail(QXmlStreamWriter& writer, const InputItem& item) const {}
    // Writes the section's elements of the production that stand between
    // the frame's outputs and its shortcuts (the replay session).
    virtual void writeBeforeShortcuts(QXmlStreamWriter& writer, const PresetData& data) const {}
    // Writes the section's elements of the production, after the frame's.
    virtual void writeProduction(QXmlStreamWriter& writer, const PresetData& data) const {}
    // Completes an input after its attributes were read, before it joins the list.
    virtual void finishInput(InputItem& item) const {}
    // Called with the reader on the start of an element the frame does not
    // know; item is the input being read, null at the production's level.
    // True when the section took the element. A section that reads the
    // element's content consumes it up to its end; one that takes an empty
    // element may leave the reader where it is.
    virtual bool readElement(QXmlStreamReader& reader, InputItem* item, PresetData& data) const { return false; }
};

using Sections = QList<const Section*>;

} // namespace preset
} // namespace tolv
