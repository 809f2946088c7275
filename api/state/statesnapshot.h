#pragma once
// tolv::StateSnapshot: what the XML state document says, copied from the
// engine in one moment, so that the document can be written from it on
// another thread. Taking it costs the GUI thread the copy of the switcher
// state (its lists are shared until the engine changes them) and the
// areas' own parts of the document (Area::writeState), which are small;
// the rest, the inputs' texts above all (a production's titles may hold
// megabytes of them), is written from the copy by buildStateXml, wherever
// it runs.
//
// Threads: takeStateSnapshot reads the engine and runs on the GUI thread;
// a snapshot is a plain value, read on any thread once taken.

#include "api/state/statexml.h"
#include "engine/model/switcherstate.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUuid>

namespace tolv {

class Engine;

struct StateSnapshot {
    SwitcherState state;
    StateDocumentValues values;
    QString version; // the version the document reports
    QString edition;
    // Each input's number (1 to n), by its key.
    QHash<QUuid, int> numbers;
    // The areas' parts of each input's element, in list order, and of the
    // production (StatePlace).
    struct InputParts {
        QString attributes;
        QString children;
    };
    QList<InputParts> inputParts;
    QString afterTransitions;
    QString production;
    // Whether the inputs are in it (a production's document without them
    // leaves the copy of the inputs and their parts out).
    bool withInputs = true;

    int numberOf(const QUuid& key) const { return key.isNull() ? 0 : numbers.value(key, 0); }
};

// The engine's state now, with the values the document shows beside it.
StateSnapshot takeStateSnapshot(const Engine& engine, const StateDocumentValues& values, bool withInputs = true);
StateSnapshot takeStateSnapshot(const Engine& engine);

// The document of a snapshot: what buildStateXml(engine) gives for the
// moment it was taken (without its inputs when it was taken without them).
QString buildStateXml(const StateSnapshot& snapshot);

} // namespace tolv
