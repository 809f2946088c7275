/*
 * Ties the call code to the engine's hooks for state output, presets, AddInput and function calls.
 * Settings and live state of an input become attributes in the state document, while presets pass
 * through PresetSection to the shared reader and writer. For a caller without the API password,
 * beforeCall and afterCall work as a pair around one AddInput: the first notes the keys of the
 * call inputs there are, the second records those that are new. keepSecretDestinations works on
 * preset data by comparing it with the inputs in force.
 */
#include "call/area/callsarea.h"

#include "call/area/callchoices.h"
#include "call/area/callfunctions.h"
#include "call/area/callinputs.h"
#include "call/area/callpreset.h"
#include "engine/areacontext.h"
#include "engine/model/inputitem.h"
#include "engine/preset/presetdata.h"
#include "engine/xmltext.h"
#include "platform/secrets.h"

#include <QDateTime>
#include <QXmlStreamReader>

namespace tolv {

QString callXmlAttributes(const InputItem& item)
{
    if (item.type != InputType::VideoCall)
        return QString();
    const CallSettings& s = item.call;
    const CallRuntime& r = s.runtime;
    const bool connected = r.state == CallState::Connected;
    QString out;
    // The literals below open with the quote that closes the value before them, so leaving one out
    // or moving it breaks the markup.
    out += QLatin1String(" callConnected=\"");
    appendTruth(out, connected);
    // The sources and the bandwidth are words from fixed lists.
    out += QLatin1String("\" callVideoSource=\"") + s.videoSource;
    out += QLatin1String("\" callAudioSource=\"") + s.audioSource;
    out += QLatin1String("\" callBandwidth=\"") + s.bandwidth;
    out += QLatin1String("\" callState=\"") + call::stateName(r.state);
    // The guest attribute is written in every state and is empty unless connected; the counters
    // below are left out altogether when there is no connection.
    out += QLatin1String("\" callGuest=\"");
    if (connected)
        appendXmlEscaped(out, r.guest);
    out += u'"';
    if (connected) {
        appendAttribute(out, QLatin1StringView("callVideo"), xmlEscape(r.video));
        appendAttribute(out, QLatin1StringView("callAudio"), xmlEscape(r.audio));
        appendAttribute(out, QLatin1StringView("callQuality"), call::qualityName(r.quality));
        // The guest's pictures on their way here: what the receiver took in,
        // those lost before the call's page showed them and those it showed
        // that the programme never took in, the freezes and their length.
        appendAttribute(out, QLatin1StringView("callFramesReceived"), QString::number(r.framesReceived));
        appendAttribute(out, QLatin1StringView("callFramesDecoded"), QString::number(r.framesDecoded));
        appendAttribute(out, QLatin1StringView("callFramesDropped"), QString::number(r.framesDropped));
        appendAttribute(out, QLatin1StringView("callPacketsLost"), QString::number(r.packetsLost));
        appendAttribute(out, QLatin1StringView("callPicturesLost"), QString::number(r.picturesLost));
        appendAttribute(out, QLatin1StringView("callPicturesNotShown"), QString::number(r.picturesNotShown));
        appendAttribute(out, QLatin1StringView("callFreezes"), QString::number(r.freezes));
        appendAttribute(out, QLatin1StringView("callFreezeMs"), QString::number(r.freezeMs));
    }
    if (!s.remote.isEmpty()) {
        appendAttribute(out, QLatin1StringView("remoteSource"), s.remote);
        appendAttribute(out, QLatin1StringView("remoteNetwork"), s.network);
        appendAttribute(out, QLatin1StringView("remoteQuality"), s.quality);
        out += QLatin1String(" remoteAudio=\"");
        appendTruth(out, s.remoteAudio);
        out += u'"';
        // An "Input" return gets its target appended after a colon, as a key of 36 characters
        // without braces.
        QString back = call::effectiveRemoteReturn(s);
        if (back == QLatin1String("Input"))
            back += u':' + s.remoteReturnInput.toString(QUuid::WithoutBraces);
        appendAttribute(out, QLatin1StringView("remoteReturn"), back);
        if (connected && !r.route.isEmpty())
            appendAttribute(out, QLatin1StringView("remoteRoute"), xmlEscape(r.route));
        if (!s.remoteDevice.isEmpty()) {
            appendAttribute(out, QLatin1StringView("remoteDevice"), xmlEscape(s.remoteDevice));
            appendAttribute(out, QLatin1StringView("remoteDeviceName"), xmlEscape(s.remoteDeviceName));
        }
    }
    // Only a host input has a join code that others can use. The expiry is in milliseconds since
    // 1970 and is written only beside a code and when at least 1: 60000 would read
    // 1970-01-01T00:01:00Z.
    if (!s.mode) {
        appendAttribute(out, QLatin1StringView("joinCode"), xmlEscape(r.joinCode));
        // UTC as a time spec, not a time zone: the time then ends in "Z".
        if (!r.joinCode.isEmpty() && r.joinCodeExpires >= 1)
            appendAttribute(out, QLatin1StringView("joinCodeExpires"),
                            QDateTime::fromMSecsSinceEpoch(r.joinCodeExpires, Qt::UTC).toString(Qt::ISODate));
    }
    return out;
}

namespace call {

void PresetSection::writeInput(QXmlStreamWriter& writer, const InputItem& item) const
{
    preset::writeInputCall(writer, item);
}

// Reads an empty attribute set, which gives the defaults. As the password attribute is absent too,
// the store is not asked and a host input gets a new password. Running this after readElement on
// the same item would overwrite what was read.
void PresetSection::finishInput(InputItem& item) const
{
    preset::readInputCall(QXmlStreamAttributes(), item, platform::secrets::SecretStore(secretsFolder_));
}

// Looks only at the current element and does not advance the reader, whatever it returns. True
// means the element was recognised, even if the item is of another type and nothing was taken from
// it.
bool PresetSection::readElement(QXmlStreamReader& reader, InputItem* item, PresetData&) const
{
    if (!item || reader.name() != QLatin1String("call"))
        return false;
    preset::readInputCall(reader.attributes(), *item, platform::secrets::SecretStore(secretsFolder_));
    return true;
}

void CallsArea::registerFunctions(FunctionTable& table)
{
    registerCallFunctions(table, context_, callers_);
}

namespace {

bool isAddInput(const FunctionCall& call)
{
    return call.function.compare(QLatin1String("AddInput"), Qt::CaseInsensitive) == 0;
}

} // namespace

void CallsArea::beforeCall(const FunctionCall& call)
{
    // Set anew on every call, so a flag left standing by an earlier one cannot make afterCall
    // treat this call as such an AddInput.
    addingForCaller_ = call.untrustedPeer && isAddInput(call);
    if (!addingForCaller_)
        return;
    callInputsBefore_.clear();
    for (const InputItem& input : context_.state().inputs) {
        if (input.type == InputType::VideoCall)
            callInputsBefore_.insert(input.key);
    }
}

void CallsArea::afterCall(const FunctionCall& call, const FunctionResult& result, const QUuid&, const QUuid&)
{
    // The end of some other function leaves the flag as it is, so the AddInput's own end is still
    // recognised.
    if (!addingForCaller_ || !isAddInput(call))
        return;
    addingForCaller_ = false;
    // A failed AddInput records nothing. The key set may stay filled, since beforeCall empties it
    // before its next use.
    if (!result.ok)
        return;
    // What the production no longer holds is forgotten with the note, so
    // the set stays within the inputs there are.
    QSet<QUuid> present;
    for (const InputItem& input : context_.state().inputs) {
        if (input.type != InputType::VideoCall)
            continue;
        present.insert(input.key);
        if (!callInputsBefore_.contains(input.key))
            callers_.addedInputs.insert(input.key);
    }
    // With A and B before and A, B and C now, C is added; an earlier entry X whose input is gone
    // drops out here.
    callers_.addedInputs.intersect(present);
    callInputsBefore_.clear();
}

bool CallsArea::buildInput(const QString& kind, const QString& fields, InputItem& item, QString& error)
{
    return addInputCall(context_, kind, fields, item, error);
}

// Pairs inputs by key and changes the preset data in place, so it must run while the context still
// holds the inputs in force. Returns how many inputs were changed.
int CallsArea::keepSecretDestinations(PresetData& data) const
{
    int kept = 0;
    for (InputItem& next : data.inputs) {
        if (next.type != InputType::VideoCall || !next.call.mode)
            continue;
        const InputItem* now = context_.input(next.key);
        // Inputs that are new, or are not Connect inputs at present, have no address in force to
        // keep and stay as the preset has them.
        if (!now || now->type != InputType::VideoCall || !now->call.mode
            || mayMoveConnect(*now, next.call.connectAddress, next.call.password))
            continue;
        // Address and password are replaced together, so the kept password is never paired with
        // the preset's address.
        next.call.connectAddress = now->call.connectAddress;
        next.call.password = now->call.password;
        next.elsewhereOnly = now->elsewhereOnly;
        ++kept;
    }
    return kept;
}

void CallsArea::writeState(StatePlace place, const InputItem* item, QString& out) const
{
    if (item && place == StatePlace::InputAttributes)
        out += callXmlAttributes(*item);
}

} // namespace call
} // namespace tolv
