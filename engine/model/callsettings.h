#pragma once
// The video call record of an input item: the settings of a call input or a
// remote camera / screen input, and the live state of its call.
//
// Threads: plain values and pure functions; any thread.

#include <QString>
#include <QUuid>

namespace tolv {

enum class CallState : qint32 {
    Idle = 0,
    Waiting = 1,
    Connecting = 2,
    Connected = 3,
    Disconnected = 4,
    Error = 5,
};

// Traffic-light indicator of a connected call.
enum class CallQuality : qint32 { Unrated = 0, Green = 1, Amber = 2, Red = 3 };

// The live state of one call, reported by the call service; never stored in
// presets.
struct CallRuntime {
    CallState state = CallState::Idle;
    CallQuality quality = CallQuality::Unrated;
    QString guest;
    QString statusText;
    QString video;
    QString audio;
    QString route;
    qint32 rttMs = -1;  // -1 = not measured
    QString joinCode;
    qint64 joinCodeExpires = 0;  // ms since the epoch; 0 = no code

    bool operator==(const CallRuntime&) const = default;
};

struct CallSettings {
    QString password;
    bool mode = false;  // false = "Host", true = "Connect"
    QString connectAddress;
    QString connectName;
    QString videoSource = QStringLiteral("Output1");
    QString audioSource = QStringLiteral("Master");
    QString bandwidth = QStringLiteral("Default");
    bool p2pOnly = false;
    bool debugLogging = false;
    bool lowLatency = false;
    qint32 remoteBandwidth = 0;  // kbit/s, 0 = Auto
    bool blankOnDisconnect = false;
    QString autoTitle;
    QString remote;  // remote kind; empty for a plain call
    QString network = QStringLiteral("Auto");
    QString quality;
    bool remoteAudio = true;
    QString remoteReturn;
    QUuid remoteReturnInput;
    QString remoteDevice;
    QString remoteDeviceName;
    CallRuntime runtime;

    bool operator==(const CallSettings&) const = default;
};

namespace call {

// "Idle" ... "Error"; empty for a value outside 0 to 5.
QString stateName(CallState state);
// "Green", "Amber", "Red" for 1 to 3; empty otherwise.
QString qualityName(CallQuality quality);

} // namespace call

} // namespace tolv
