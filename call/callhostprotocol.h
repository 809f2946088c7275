#pragma once
// The messages between a call session and its host page, which runs in the
// session's off-screen web host and holds the guest's WebRTC connection.
//
// Every message but guest sound is one JSON object as compact UTF-8 text
// whose "t" names the kind; a text that is no JSON object, or whose "t" is
// missing or unknown, is ignored.
//
// Page to program: guest sound as "A" followed by the PCM16 text of 20 ms
// (callmedia.h); "ready" (the page's script runs); "signal" with "data", a
// signalling object for the guest's page ({"t":"sdp","sid":n,"sdp":{...}},
// {"t":"ice","sid":n,"candidate":{...}} or {"t":"bye"}); "state" with
// "state" ("connecting", "connected", "failed", "disconnected") and
// "message"; "stats" once a second while connected (objects "video",
// "audio" and "out", "rttMs", "route"); "error" and "log" with "text".
//
// Program to page: "config" (the whole configuration, configMessage),
// "guest" with "name", "signal" with "data" from the guest's page, "vf"
// (a new return frame: slot "s", sequence "seq", "w", "h"), "returnActive"
// with "on", and "hangup".
//
// Two shared buffers of the web host carry the return feeds, each described
// to the page by a JSON text: the return-video buffer (returnvideohub.h),
// {"kind":"video","w":W,"h":H,"slots":3,"format":"I420"}, and the return-audio ring
// (callreturn.h), {"kind":"audio","frames":48000}.
//
// Threads: pure functions without shared state; any thread.

#include <QJsonArray>
#include <QJsonObject>
#include <QSize>
#include <QString>

#include <vector>

namespace tolv {

struct CallSettings;

namespace call {

// The host name under which a session serves its host page to its own web
// host; under the top-level domain kept for examples, so no network ever
// resolves it.
QString callPageHost();

// What one text from the page asks for.
enum class PageMessageKind { Ignored, Pcm, Ready, Signal, State, Stats, Error, Log };

struct PageMessage {
    PageMessageKind kind = PageMessageKind::Ignored;
    int frames = 0;   // Pcm: the stereo frames now in the sound buffer (at least 1)
    QJsonObject body; // Signal: the "data" object; Stats: the whole message
    QString state;    // State: "connecting", "connected", "failed" or "disconnected"
    QString text;     // State: "message"; Error: "text" cut to 500; Log: "text" cut to 2000
};

// Reads one text the page posted. Guest sound replaces what `pcm` holds
// with the decoded samples; sound that does not decode, or holds no frame,
// is Ignored and leaves `pcm` empty. A "signal" whose "data" is no object
// and a "state" of another value are Ignored.
PageMessage readPageMessage(const QString& text, std::vector<float>& pcm);

// A guest's status ("state" of a remote device's "status" message).
struct GuestStatus {
    bool pip = false;  // "pip": only the return picture is shown or hidden
    bool pipOn = true; // its "on" as a truth value (true when absent)
    QString text;      // the status text for the other states (empty for unknown ones)
};
// "stopped", "nomedia" (with the first 120 characters of "error"), "idle"
// and "pip"; texts translated in the context "tolv::call::CallSession".
GuestStatus readGuestStatus(const QJsonObject& message);

// The compact JSON text of a message.
QString messageText(const QJsonObject& message);
// {"t":"guest","name":name}
QJsonObject guestMessage(const QString& name);
// {"t":"signal","data":data}
QJsonObject signalMessage(const QJsonObject& data);
// {"t":"vf","s":slot,"seq":sequence,"w":w,"h":h}
QJsonObject frameMessage(int slot, quint32 sequence, int w, int h);
// {"t":"returnActive","on":on}
QJsonObject returnActiveMessage(bool on);
// {"t":"hangup"}
QJsonObject hangupMessage();
// {"t":"ended"}: what a guest is told when the call ends on this side.
QJsonObject endedMessage();

// The return picture a page sends its guest: the buffer's frame size, the
// sending bit rate and frame rates. A remote input: 640 x 360, 600 kbit/s,
// 15 fps; a call: its bandwidth preset's size and bit rate (1280 x 720 and
// 1200 kbit/s without a matching preset), the hub's return rate (30
// without a hub, hubFps 0) and at most 30 fps.
struct ReturnVideoConfig {
    QSize size;
    int kbps = 0;
    double fps = 0.0;
    int maxFps = 0;
};
ReturnVideoConfig returnVideoConfig(const CallSettings& settings, double hubFps);

// A remote input's starting receive rate: 7/10 of its quality's kbit/s
// (integer division); 0 for a call.
int remoteStartKbps(const CallSettings& settings);
// The waiting card's brand: connectBrand() for a call, the remote base
// title for a remote input.
QString cardText(const CallSettings& settings);
// The card's coloured word: "CONNECT" for a call, "CAMERA" for a remote
// camera, empty for the other remote inputs.
QString cardWord(const CallSettings& settings);

// What the configuration needs besides the input's settings.
struct ConfigFacts {
    QString title;          // the input's title
    QString link;           // the guest link; empty when none
    QJsonArray iceServers;  // the session's ICE servers
    bool forcedRelay = false;
    bool returnVideo = false; // return wanted and a video buffer exists
    bool returnAudio = false; // return wanted and a return-audio ring exists
    double hubFps = 0.0;      // the hub's return rate; 0 without a hub
    QSize pageSize;
};
// The "config" message, field by field: "t", "role", "app", "title",
// "link", "iceServers" (without TURN when p2pOnly is on), "p2pOnly",
// "icePolicy" ("relay" when the relay is forced, else "all"), "remote",
// "remoteStartKbps", "card", "cardWord", "lowLatency", "debug", "blank",
// "returnVideo" {"enabled","w","h","kbps","fps","maxFps"}, "returnAudio",
// "remoteMaxKbps", "guestSize" {"w","h"}.
QJsonObject configMessage(const CallSettings& settings, const ConfigFacts& facts);

// The JSON descriptions of the two shared buffers.
QString videoBufferDescription(int w, int h);
QString audioRingDescription();

} // namespace call
} // namespace tolv
