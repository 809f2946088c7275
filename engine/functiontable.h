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
// A function says there what its parameters carry (FunctionEntry::parameters,
// engine/model/functioncall.h): texts, addresses, paths or an input's
// source. The engine's dispatch judges the calls of callers on the network
// without the API password by it (callers/heldcalls.h), and the callers'
// texts budget counts by it, so a function registers them with itself:
//     table.add(group, name, handler).carries(Parameter::Value, CarriesAddress);
// A function whose value is JSON says so of each field that names a file or
// an address, as the function reads it:
//     .carriesField(Parameter::Value, "photoFile", CarriesPath | CarriesPicture, "...: %1");
// A function that replaces another keeps what the other said and may add to it.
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

    // What add answers: the function just registered, to say what its
    // parameters carry. Used at once (a later add may move the row); one of
    // a registration that broke the rule below says nothing.
    class Declaration {
    public:
        explicit Declaration(FunctionEntry* entry = nullptr)
            : entry_(entry)
        {
        }
        // The parameter carries these (Carries); with whenNamed only for
        // those SelectedNames; refusal: what a refused caller hears
        // (ParameterKind::refusal).
        Declaration& carries(Parameter parameter, quint8 kinds, const QStringList& whenNamed = {},
                             const QString& refusal = QString());
        // The parameter carries these when its text is "<Property>,<value>"
        // of one of properties (ParameterKind::whenProperty).
        Declaration& carriesFor(const QStringList& properties, Parameter parameter, quint8 kinds,
                                const QString& refusal = QString());
        // The JSON field of the parameter carries these (ParameterKind::field:
        // "photoFile", "backdrop.imageFile", "ticker.items[].url"); refusal
        // as above, "%1" the field's text.
        Declaration& carriesField(Parameter parameter, const QString& field, quint8 kinds,
                                  const QString& refusal = QString());

    private:
        FunctionEntry* entry_;
    };

    // Adds a function. With Replaces the name must exist already; with New
    // it must not. A registration against that rule is noted in errors()
    // and changes nothing.
    Declaration add(FunctionGroup group, const QString& name, FunctionHandler handler, bool transition = false,
                    Registration registration = New);

    // A function registered already, to say what its parameters carry where
    // a group registers from lists of names and handlers; one of no
    // function says nothing.
    Declaration declared(const QString& name);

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
