#pragma once
// tolv::control::ControlHub: the engine's control devices. It turns MIDI
// messages and game pad events into shortcut calls (run as the operator's,
// through Engine::runShortcutEntry; a release stops what a PTZ key started),
// sends activator feedback to MIDI controllers (gathered over 40 ms, only
// values that changed), and owns the PTZ manager, the tally manager and the
// MIDI backend. Start-up builds exactly one, after the script runner, and
// plugs it into the engine; the user interface reaches it through instance().
//
// Threads: GUI thread only; the backend delivers MIDI input there.

#include "control/devices/gamepad.h"
#include "control/devices/midi.h"
#include "engine/services.h"
#include "engine/settings/shortcut.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <array>
#include <functional>
#include <memory>
#include <utility>

class QTimer;

namespace tolv {

class Engine;
struct Settings;

namespace control {

class PtzManager;
class TallyManager;
namespace midi {
class Backend;
}

// The TCP API's answers the hub reads, handed over by start-up since
// control/ does not link api/.
struct ControlApi {
    // The reply line of the ACTS command for its arguments ("Input 3").
    std::function<QString(const Engine&, const QString& arguments)> actsQuery;
    // One character per input: "1" programme, "2" preview, "0" neither.
    std::function<QString(const Engine&)> tallyString;
};

class ControlHub : public QObject, public ControlDevices {
    Q_OBJECT

public:
    using Feedback = std::pair<QString, midi::Message>;  // device name, message

    ControlHub(Engine& engine, const Settings& settings, std::unique_ptr<midi::Backend> midi, ControlApi api,
               QObject* parent = nullptr);
    ~ControlHub() override;

    // The process-wide hub, or null.
    static ControlHub* instance();

    // Opens the MIDI inputs and outputs, sets the tally pins, starts or
    // stops game pad polling and refreshes the activators.
    void applySettings(const Settings& settings);
    // The next MIDI or game pad key pressed goes to `learner` once instead
    // of running shortcuts; an empty function cancels.
    void learnNext(std::function<void(const QString& key)> learner);

    // The shortcuts whose keys match; when any is preset-only, only those.
    QList<Shortcut> matchingShortcuts(const std::function<bool(const QString& key)>& match) const;
    int runEntries(const QList<Shortcut>& shortcuts, const std::function<QString(const Shortcut&)>& value);
    void releaseEntries(const QList<Shortcut>& shortcuts);
    int handleMidi(const QString& device, const midi::Message& message);
    int handleGamepad(const gamepad::Event& event);
    void pollGamepads();

    void scheduleActivators();
    QList<Feedback> activatorUpdate(bool full);

    // ControlDevices
    void activatorRefresh() override;
    FunctionResult ptzCommand(const QUuid& camera, const QString& function, double speed) override;
    PtzPosition ptzPosition(const QUuid& camera) override;
    FunctionResult ptzMoveTo(const QUuid& camera, const PtzPosition& position) override;

    midi::Backend& midiBackend() { return *midi_; }
    PtzManager& ptzManager() { return *ptz_; }
    TallyManager& tallyManager() { return *tally_; }

signals:
    // Every MIDI message that arrives, before anything else is done with it.
    void midiMessage(const QString& device, const tolv::control::midi::Message& message);

private:
    QString controlChangeValue(const Shortcut& shortcut, int value) const;
    void sendFeedback(const QList<Feedback>& feedback);

    Engine& engine_;
    ControlApi api_;
    std::unique_ptr<midi::Backend> midi_;
    PtzManager* ptz_;
    TallyManager* tally_;
    std::function<void(const QString&)> learner_;
    QStringList activatorDevices_;
    QHash<QString, int> lastSent_;
    QTimer* padTimer_;
    QTimer* activatorTimer_;
    std::array<gamepad::PadState, 4> pads_{};
};

} // namespace control
} // namespace tolv
