#pragma once
// tolv::FunctionTable: every named function of the engine, keyed by the
// lower-cased name, each with its handler and transition flag.
//
// Functions are registered in groups. The groups have a fixed order (the
// engine's own groups between those of the feature areas), and the table
// lists its names group by group, in the order they were first registered
// within a group, whatever order the areas were plugged in. A name belongs to
// one registration: registering a name again is an error unless the second
// registration says that it replaces (or wraps) the first; then its handler
// and flag win and the name keeps its first place.
//
// Threads: owned by the engine; GUI thread only.

#include "engine/model/functioncall.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tolv {

// The registration groups in table order.
enum class FunctionGroup : int {
    Core,          // switching, transitions, fade, transition buttons, overlays, snapshots, input list
    Media,         // playback, input audio, master audio
    Audio,         // the audio engine's functions
    Presets,
    Outputs,       // streams, multi-recorder, external and SRT outputs, routes
    Titles,
    InputTypes,    // functions of the extra input kinds
    DataSources,
    Control,       // triggers, play lists, scripts, activators, PTZ
    Video,         // the per-input look and Mix inputs
    Extras,
    Replay,
    AudioBuses,    // the second audio group: audio properties of recordings and outputs
    Calls,
    Comments,
    Shell,         // window toggles and collapsed inputs
    YouTube,
    Ai,
    AiAudio,
    LivePen,
    News,
    Layout,
    NewsGraphics,
    QuoteCards,
    QuoteLibrary,
    Graphics,
    Ndi,
    DynamicSlots,  // always last
};

class FunctionTable {
public:
    enum Registration { New, Replaces };

    // Adds a function. With Replaces the name must exist already; with New
    // it must not. A registration against that rule is noted in errors()
    // and changes nothing.
    void add(FunctionGroup group, const QString& name, FunctionHandler handler, bool transition = false,
             Registration registration = New);

    const FunctionEntry* find(const QString& lowerName) const;
    // The names as first registered, group by group.
    QStringList names() const;
    // One line per registration that broke the rule above; empty when the
    // table is sound.
    const QStringList& errors() const { return errors_; }

private:
    struct Slot {
        FunctionEntry entry;
        FunctionGroup group = FunctionGroup::Core;
        int sequence = 0;
    };
    QHash<QString, Slot> slots_;
    QStringList errors_;
    int nextSequence_ = 0;
};

} // namespace tolv
