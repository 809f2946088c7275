#pragma once
// Tally and activators: the compact state that remote clients and control
// surfaces follow. The tally is one character per input ("1" on programme,
// "2" on preview, "0" neither); activators are named values per input or
// global ("Input", "InputVolume", "MasterAudio", "Recording" ...), each a
// short text that always ends an "ACTS OK" reply line. The event tracker
// finds what changed since its last look, so that the TCP API can push the
// changes to its subscribers.
//
// Threads: GUI thread only (the engine is read without locks); the catalogue
// is built once, thread-safely, on first use.

#include <QtCore/QList>
#include <QtCore/QString>

namespace tolv {

class Engine;
struct InputItem;

namespace tcp {

struct ActivatorValue {
    QString name;
    int input = 0; // 1-based input number; 0 for a global activator
    QString value;

    bool operator==(const ActivatorValue&) const = default;
};

struct ActivatorEntry {
    QString name;
    bool perInput = false;
};

// The 85 activators in their fixed order.
const QList<ActivatorEntry>& activatorCatalogue();

// One character per input, for at most the first 1000 inputs.
QString tallyString(const Engine& engine);

// Every per-input activator (but the InputMix and InputPreviewMix ones) for
// every input, and every global one, grouped by name in catalogue order.
QList<ActivatorValue> activatorSnapshot(const Engine& engine);
// The "ACTS OK ..." lines of the readings whose value changed; per name the
// lines turning off come before the lines turning on.
QList<QString> activatorChanges(const QList<ActivatorValue>& before, const QList<ActivatorValue>& after);
// The reply line of the ACTS command (without line end).
QString actsQuery(const Engine& engine, const QString& arguments);

QString inputActivatorValue(const Engine& engine, const QString& name, const InputItem& item);
QString globalActivatorValue(const Engine& engine, const QString& name);
// For "Overlay<n>" (or "InputDynamic<n>"): n - 1; -1 for another name or a
// rest that is no integer; n below 1 gives a negative index.
int overlayActivatorIndex(const QString& name);
int dynamicActivatorIndex(const QString& name);

// A level 0 to 100 as the activator value: level / 100 held in 0 to 1, in
// single precision, at most 7 significant digits.
QString levelValue(double level);

struct EventBatch {
    QList<QString> changeLines; // ACTS lines without line end
    bool tallyChanged = false;
    QString tallyLine;          // "TALLY OK " and the tally text
};

// The last snapshot of activators and tally, and what changed since.
// Activators and tally are followed apart: a part no one follows costs
// nothing, and is primed afresh (reporting nothing) at the first collect that
// follows it again.
class EventTracker {
public:
    // Forgets both parts (and a forced tally): the next collect primes.
    void forget();
    // Each unprimed part followed primes and reports nothing; a part not
    // followed is forgotten.
    EventBatch collect(const Engine& engine, bool activators = true, bool tally = true);
    // Reports the tally at the next collect even when it did not change.
    void forceTally() { forcedTally_ = true; }

private:
    QList<ActivatorValue> lastActivators_;
    QString lastTally_;
    bool forcedTally_ = false;
    bool activatorsPrimed_ = false;
    bool tallyPrimed_ = false;
};

} // namespace tcp

} // namespace tolv
