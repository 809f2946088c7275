#pragma once
// The live switching state: a value record owned by the engine on the GUI
// thread and read by const reference by the render side, the APIs and the
// services during the same thread's work.

#include "engine/model/inputitem.h"
#include "engine/model/outputstate.h"
#include "engine/model/playlist.h"
#include "engine/model/replaystate.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QUuid>
#include <array>

namespace tolv {

constexpr int kOverlayChannels = 16;   // 1..8 overlays, 9..16 hold the stinger settings
constexpr int kSwitchedOverlays = 8;   // channels the overlay functions switch
constexpr int kTransitionButtons = 4;

enum class OverlayAnim : int { None = 0, In = 1, Out = 2 };

// Switching state of one overlay channel.
struct OverlayChannel {
    enum State : int { Off = 0, On = 1, Preview = 2 };
    QUuid key;
    int state = Off;
    QUuid lastKey;
    OverlayAnim anim = OverlayAnim::None;
    qint64 animStartMs = 0;
    double animBase = 0.0;
    double progress = 0.0;
    bool zoomed = false;
    qint64 onAirSinceMs = -1;

    bool operator==(const OverlayChannel&) const = default;
};

// Settings of one overlay channel (and of a stinger for records 9..16).
struct OverlaySettings {
    int type = 0;  // 0 full screen, 1 picture in picture
    QString effect = QStringLiteral("Fade");
    int effectDuration = 500;
    int autoOff = 0;
    double zoom = 0.5;
    double zoomX = 0.5;
    double zoomY = 0.5;
    double panX = 0.4;
    double panY = 0.4;
    double cropLeft = 0.0;
    double cropTop = 0.0;
    double cropRight = 0.0;
    double cropBottom = 0.0;
    QColor borderColour = Qt::white;
    double borderThickness = 0.0;
    double alpha = 1.0;
    double borderRadius = 0.0;
    double rotateX = 0.0;
    double rotateY = 0.0;
    double rotateZ = 0.0;
    QUuid stingerInput;
    int stingerCutPoint = 0;
    bool stingerUnderOverlays = false;

    // A channel cuts when its effect is exactly "Cut" or it has no duration.
    bool isCut() const { return effect == QLatin1String("Cut") || effectDuration < 1; }
    bool operator==(const OverlaySettings&) const = default;
};

struct TransitionButton {
    QString effect;
    int durationMs = 0;
    bool operator==(const TransitionButton&) const = default;
};

// The running transition; cleared whenever it ends.
struct RunningTransition {
    bool running = false;
    bool manual = false;
    QString effect;
    int durationMs = 0;
    qint64 startMs = 0;
    double baseProgress = 0.0;
    double progress = 0.0;
    QUuid from;
    QUuid to;
    QString source;
    int button = 0;
    bool operator==(const RunningTransition&) const = default;
};

struct SwitcherState {
    QList<InputItem> inputs;  // list order gives the input numbers 1..n
    QUuid preview;
    QUuid program;
    std::array<OverlayChannel, kOverlayChannels> overlays{};
    std::array<OverlaySettings, kOverlayChannels> overlaySettings{};
    std::array<TransitionButton, kTransitionButtons> transitionButtons{};
    RunningTransition transition;
    int fader = 0;  // 0..255
    bool fadeToBlack = false;
    double fadeLevel = 0.0;
    bool fullscreen = false;
    QString fullscreenSource = QStringLiteral("Output");

    // Master audio, on the operator's 0 to 100 scale.
    double masterVolume = 100.0;
    bool masterMuted = false;
    double masterGainDb = 0.0;  // 0 to 24
    int headphonesVolume = 100;  // 0 to 100
    VolumeFade masterFade;
    MeterValues masterMeters;  // filled by the audio engine; not stored
    MeterValues headphonesMeters;  // filled by the audio engine; not stored
    AudioMixState audioMix;  // the seven buses and the master processing

    // Programme recording status, as the recorder reports it.
    bool recording = false;
    QString recordingStatusText;
    qint64 recordingStartMs = 0;  // engine clock
    // What the outputs report: streams, multi-recorder, SRT and external outputs, routes.
    OutputState outputs;

    // The play lists and the state of the running one (the control area's).
    QList<PlayList> playLists{PlayList()};  // never empty
    int currentPlayList = 0;                // index into playLists
    int selectedItem = 0;                   // item of the current list to begin from
    bool playListRunning = false;
    int onAirItem = -1;                     // item of the current list on air; -1 stopped
    qint64 nextSwitchAt = -1;               // engine clock ms; -1 never, -2 waiting for the length
    int playListOverlay = -1;               // 0-based overlay channel of the item on air; -1 none

    // The instant replay session (the replay area's); closed by default.
    ReplayState replay;
};

// Whether an input is on air: the programme input, the target of a running
// transition, or the input of an overlay channel that is on (not one only
// loaded on preview). False for the null key.
bool inputOnAir(const SwitcherState& state, const QUuid& key);
// The inputs on air by themselves, each once: the programme input, the
// target of a running transition, the inputs of the overlay channels that
// are on, in that order (Engine::shownInputs adds what they show).
QList<QUuid> inputsOnAir(const SwitcherState& state);

// The most inputs a production holds. Every request for the state reads
// them all, and a caller on the network could otherwise add them without
// end; a preset with more is not opened.
constexpr int kMaxInputs = 1000;
// "A production holds at most 1000 inputs.": why an input is not added,
// and why a preset with more is not opened.
QString tooManyInputsMessage();
// The last of those places are this computer's: a caller on the network
// without the password (FunctionCall::untrustedPeer) adds an input only
// while the production holds fewer than kMaxInputs less these, so that
// however many addresses add inputs the operator can still add some.
constexpr int kInputsKeptForThisComputer = 50;
// "Callers on the network add inputs while a production holds fewer than
// 950: the last 50 of the 1000 it may hold are kept for this computer.":
// why such a caller's input is not added.
QString inputsKeptForThisComputerMessage();

} // namespace tolv
