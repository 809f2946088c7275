#pragma once
// The XML state document: one line of XML, root "vozi", that describes the
// whole production at the moment it is asked for. Control clients parse it,
// so every element and attribute name, their order, letter case and value
// form is wire format. It is written as text by hand, afresh for every
// call, into one reserved string; no document tree, no XML writer. The API
// servers share one build among the readers that ask close together
// (api/statecache.h).
//
// Every text taken from the production is escaped, and characters that
// XML 1.0 does not allow (control characters other than tab, line feed and
// carriage return, lone surrogates, U+FFFE and U+FFFF) are dropped, so that
// no single value can make the document unreadable.
//
// Threads: the builders that take the engine read it and run on the GUI
// thread, where the engine lives; a document written from a snapshot
// (api/state/statesnapshot.h) is written on any thread; formatVolume,
// formatMeter, xmlEscape and xmlClean are pure.

#include "engine/model/audio/audiotypes.h"
#include "engine/model/outputstate.h"
#include "engine/xmltext.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <array>

namespace tolv {

class Engine;
struct InputItem;

// One audio bus as the document shows it.
struct BusState {
    double volume = 100.0; // fader scale 0 to 100
    bool muted = false;
    bool solo = false;
    bool sendToMaster = true;
    float meterF1 = 0.0f;
    float meterF2 = 0.0f;
};

// The overlay status of one side (programme or preview): the overlay numbers
// hidden because they would cover a YouTube player, the YouTube inputs the
// status concerns, and the overlay whose opaque picture covers the frame.
struct OverlayStatusView {
    QList<int> hiddenOverlays;
    QList<QUuid> youtubeInputs;
    int coveringOverlay = -1; // 1 to 8; -1 none
};

// The values the document shows beside the switcher state: the output block,
// recording, play list, audio buses, dynamic slots, the preset path and the
// overlay status. stateDocumentValues() reads them from the engine; what no
// part of the system reports yet reads as the value of a new production.
struct StateDocumentValues {
    OutputState outputs;
    bool recordingOn = false;
    qint64 recordingSeconds = 0;
    QString recordingFile1;
    bool playListRunning = false;
    std::array<BusState, kAudioBuses> buses{};
    std::array<bool, kAudioBuses> busEnabled{}; // index 0 = bus A
    std::array<QString, 4> dynamicInputs;
    std::array<QString, 4> dynamicValues;
    QString presetPath;
    OverlayStatusView programmeStatus;
    OverlayStatusView previewStatus;

    bool audioBusEnabled(int slot) const { return slot >= 1 && slot <= kAudioBuses && busEnabled[size_t(slot - 1)]; }
    const OverlayStatusView& overlayStatus(bool programme) const { return programme ? programmeStatus : previewStatus; }
};

StateDocumentValues stateDocumentValues(const Engine& engine);

// The whole document; never empty.
QString buildStateXml(const Engine& engine);
QString buildStateXml(const Engine& engine, const StateDocumentValues& values);
// The document without its inputs (an empty inputs element): what the
// production writes besides them.
QString buildProductionXml(const Engine& engine, const StateDocumentValues& values);

// A fader volume (0 to 100) in the document's amplitude scale: (v/100)^4*100
// in 32-bit float arithmetic, at most 7 significant digits.
QString formatVolume(double volume);
// A meter level; "0" for levels at or below 1e-7.
QString formatMeter(float level);
// The bus elements of the enabled buses A to G, in bus order.
QString audioBusesXml(const StateDocumentValues& values);
// One output element.
QString outputXml(const Engine& engine, QLatin1StringView type, int number, const OutputRoute& route);


// For a video list or photo input whose selected item lies inside its list:
// the title, " - " and the file name of that item; otherwise the title.
QString inputDisplayTitle(const InputItem& item);
// The input element of the input at 0-based list position index.
void appendInputXml(QString& out, const Engine& engine, const StateDocumentValues& values, const InputItem& item,
                    int index);
// The same with the areas' parts of it written already (StatePlace's
// InputAttributes and InputChildren): what a snapshot holds.
void appendInputElement(QString& out, const StateDocumentValues& values, const InputItem& item, int index,
                        const QString& areaAttributes, const QString& areaChildren);
// The bus list of an input's audiobusses attribute: "M" when it goes to the
// master, then the letters of the enabled buses in its mask, joined with ",".
QString inputAudioBusses(const StateDocumentValues& values, const InputItem& item);
// The AI audio attributes, each with its leading blank, or empty.
QString aiAudioXmlAttributes(const InputItem& item);
// The attributes of the input's kind, or empty.
QString inputXmlAttributes(const InputItem& item);
// The list and title-field children, or empty.
QString inputXmlChildren(const InputItem& item);
// Appends them to out.
void appendInputXmlChildren(QString& out, const InputItem& item);

} // namespace tolv
