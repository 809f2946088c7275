#pragma once
// The video call record of an input item: the settings of a call input or a
// remote camera / screen input, and the live state of its call, as plain
// values; and what the preset file and the extras need of them: the check
// of a paired-device id and the automatic titles. The call vocabulary, the
// functions the calls use to read, check and name each choice of a call or
// remote input, is call/area/callchoices.h.
//
// Kinds of call input: every input of type VideoCall carries a CallSettings.
// A host input hosts a call that guests join (mode Host); a Connect to Call
// input joins another system's call (mode Connect). A remote camera / screen
// input is a host input whose remote kind is set ("Camera", "Screen" or
// "PhoneScreen"); its password holds the access token of its links. A call
// input without a remote kind is a plain call.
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
    qint32 rttMs = -1; // -1 = not measured
    QString joinCode;
    qint64 joinCodeExpires = 0; // ms since the epoch; 0 = no code
    // The guest's pictures on their way to the programme, while connected
    // (0 otherwise): what the host page's receiver took in (whole pictures,
    // decoded, dropped before or after decoding, packets lost), the
    // pictures the guest sent that the page never showed (lost on the
    // network or in its receiver), those it showed that no frame of the
    // programme took in (not shown), the receiver's freezes and their
    // length, and of the pictures lost and not shown and the freezes, those
    // of the last ten statistics (about 10 s).
    qint64 framesReceived = 0;
    qint64 framesDecoded = 0;
    qint64 framesDropped = 0;
    qint64 packetsLost = 0;
    qint64 picturesLost = 0;
    qint64 picturesNotShown = 0;
    qint32 freezes = 0;
    qint64 freezeMs = 0;
    qint64 recentLost = 0;
    qint32 recentFreezes = 0;

    bool operator==(const CallRuntime&) const = default;
};

struct CallSettings {
    QString password;
    bool mode = false; // false = "Host", true = "Connect"
    QString connectAddress;
    QString connectName;
    QString videoSource = QStringLiteral("Output1");
    QString audioSource = QStringLiteral("Master");
    QString bandwidth = QStringLiteral("Default");
    bool p2pOnly = false;
    bool debugLogging = false;
    bool lowLatency = false;
    qint32 remoteBandwidth = 0; // kbit/s, 0 = Auto
    bool blankOnDisconnect = false;
    QString autoTitle;
    QString remote; // remote kind; empty for a plain call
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

// A paired-device id: "pd_" and 8 to 40 lower-case ASCII letters, digits,
// "-" or "_" (the preset file and the extras check the devices an input
// names with it).
bool validDeviceId(const QString& id);

// --- titles and names -------------------------------------------------------
// The base title of a remote input: "휴대폰 화면" for PhoneScreen, the camera
// app's name for Camera, "PC 화면" otherwise (context "RemoteSource").
QString remoteBaseTitle(const QString& kind);
// The base title of any call input: remoteBaseTitle of a remote input,
// connectBrand() for a plain call.
QString baseTitle(const CallSettings& settings);
// The application's name and a word: the companion camera app, the call
// feature (the base title of a plain call) and the screen-capture app.
QString cameraBrand();
QString connectBrand();
QString captureBrand();

} // namespace call

} // namespace tolv
