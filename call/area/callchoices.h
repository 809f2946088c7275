#pragma once
// The call vocabulary: the small functions every part of the calls (the
// calls area, its functions and preset element, the call service and the
// call windows) uses to read, check and name each choice of a call or
// remote input (tolv::CallSettings, engine/model/callsettings.h).
//
// The normalisers trim the text and compare it without regard to case; they
// answer the canonical text, or the null text when the text names no choice
// (the caller turns that into its own message).
//
// Threads: pure functions; any thread. The bandwidth preset table is built
// once on first use, safely from any thread.

#include "engine/model/callsettings.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace tolv {

struct InputItem;

namespace call {

// "Idle" ... "Error"; empty for a value outside 0 to 5.
QString stateName(CallState state);
// "Green", "Amber", "Red" for 1 to 3; empty otherwise.
QString qualityName(CallQuality quality);

// --- bandwidth presets ------------------------------------------------------
// One row of the bandwidth table: the picture returned to the guest and its
// bit rate.
struct BandwidthPreset {
    QString name;
    QString label; // shown in menus
    qint32 width = 0;
    qint32 height = 0;
    qint32 kbps = 0;
};

// The six presets in their fixed order: Default, Mobile, Low, Medium, High,
// High1080.
const QList<BandwidthPreset>& bandwidthPresets();
// The first preset whose name or label equals the trimmed text (any case);
// null when none does.
const BandwidthPreset* findBandwidth(const QString& text);

// --- return sources ---------------------------------------------------------
// "Output1" to "Output4" (a bare number, "Output" and a number, spaces and
// leading zeros allowed), "None" only with allowNone; else empty.
QString canonicalVideoSource(const QString& text, bool allowNone);
// The output number 1 to 4; 0 for "None" and for invalid text.
int videoSourceOutput(const QString& text);
// "Master" (also "M"), "Headphones", "BusA" to "BusG" (also the bare letter);
// spaces removed; else empty.
QString canonicalAudioSource(const QString& text);
// The mixer output index: 0 Master, 1 to 7 buses A to G, 8 Headphones; -1
// for invalid text.
int audioSourceOutput(const QString& text);

// --- passwords, tokens, device ids ------------------------------------------
// Ten decimal digits from the secure random source, the first never 0.
QString newPassword();
// 26 characters of "abcdefghijklmnopqrstuvwxyz234567" from the secure random
// source: the access token of a remote input's links.
QString newToken();
// The whole text is 8 to 32 ASCII letters or digits (no trimming).
bool validPassword(const QString& text);

// --- remote inputs ----------------------------------------------------------
// "Camera" (also "PhoneCamera", "cam"), "Screen" (also "PcScreen"),
// "PhoneScreen"; else empty.
QString canonicalRemoteKind(const QString& text);
// "Auto", "Lan" (also "Local", "LanOnly"), "External" (also "Relay",
// "Internet"); else empty.
QString canonicalNetwork(const QString& text);
// "1080p" for "Camera", "1080p30" for every other kind.
QString defaultRemoteQuality(const QString& kind);
// Camera: "720p" or "1080p"; other kinds: "1080p30" or "1080p60"; the kind's
// default for an empty text; else empty.
QString canonicalRemoteQuality(const QString& kind, const QString& text);
// The picture and bit rate asked of the sender for a quality (1920 x 1080,
// 30 fps, 5000 kbit/s for a text the table lacks).
qint32 remoteWidth(const QString& quality);
qint32 remoteHeight(const QString& quality);
qint32 remoteFps(const QString& quality);
qint32 remoteKbps(const QString& quality);
// The path word of the remote page a sender opens: "cam" for "Camera",
// "screen" for every other kind.
QString remotePagePath(const QString& kind);
// "Program" (also "PGM", "Output"), "Preview" (also "PVW"), "Input", "None"
// (also "Off", "False"); else empty.
QString canonicalRemoteReturn(const QString& text);
// "Program" for "Camera", "None" for every other kind.
QString defaultRemoteReturn(const QString& kind);
// Reads a return reference against the input list: a return name, for
// "Input" followed by ":" and the input as a number (1-based position), a key
// or a title (any case). True with the canonical name and, for "Input", the
// input's key (null otherwise); false for a reference that names nothing.
bool resolveRemoteReturn(const QList<InputItem>& inputs, const QString& text, QString& name, QUuid& key);
// The return in force: "None" for a plain call; the kind's default when none
// is stored; "None" for "Input" without an input; else the stored return.
QString effectiveRemoteReturn(const CallSettings& settings);

// --- join codes and device kinds --------------------------------------------
// A six-character code as "abc def"; any other length unchanged.
QString displayJoinCode(const QString& code);
// An eight-character PIN as "abcd efgh"; any other length unchanged.
QString displayDevicePin(const QString& pin);
// "camera", "screen", "phonescreen" for the remote kinds (exact); else empty.
QString deviceKindOf(const QString& kind);
// The inverse of deviceKindOf (exact); else empty.
QString remoteKindOfDevice(const QString& deviceKind);
// The kind under which the relay hands out a join code: empty for a Connect
// to Call input, "call" for a plain call, the device kind of a remote input.
QString joinCodeKind(const CallSettings& settings);

} // namespace call

} // namespace tolv
