/*
 * Carries a video call input's settings to and from the attributes of one element. The writer puts
 * most values down as stored, but swaps an automatic title for its base form and the remote return
 * for the one in effect. The reader fills a fresh CallSettings, turns words it does not know into
 * defaults, then lets a remote kind override the plain call values, and settles the password last.
 * The item is assigned only at the end, so its key and title serve as inputs until then.
 */
#include "call/area/callpreset.h"

#include "call/area/callchoices.h"
#include "call/area/connectaddress.h"
#include "engine/model/callsettings.h"
#include "engine/model/inputitem.h"
#include "engine/preset/presetsecrets.h"
#include "engine/preset/presetvalues.h"
#include "platform/textcut.h"

#include <QXmlStreamAttributes>
#include <QXmlStreamWriter>

namespace tolv::preset {

QString callPasswordSecretName(const InputItem& item)
{
    return inputSecretName(item.key, QLatin1StringView("call-password"));
}

void writeInputCall(QXmlStreamWriter& w, const InputItem& item)
{
    if (item.type != InputType::VideoCall)
        return;
    const CallSettings& s = item.call;
    w.writeEmptyElement(QStringLiteral("call"));
    // The room's code travels with the show: its guest links and the
    // other room's password work wherever the file is opened.
    attr(w, "password", s.password);
    // Tells the reader that an empty password is meant. Without this mark, an empty attribute
    // sends it to the secret store.
    truth(w, "passwordInFile", true);
    attr(w, "mode", s.mode ? QStringLiteral("Connect") : QStringLiteral("Host"));
    attr(w, "videoSource", s.videoSource);
    attr(w, "audioSource", s.audioSource);
    attr(w, "bandwidth", s.bandwidth);
    truth(w, "p2pOnly", s.p2pOnly);
    truth(w, "lowLatency", s.lowLatency);
    truth(w, "debugLogging", s.debugLogging);
    attr(w, "remoteBandwidth", s.remoteBandwidth);
    truth(w, "blankOnDisconnect", s.blankOnDisconnect);
    attr(w, "connectAddress", s.connectAddress);
    attr(w, "connectName", s.connectName);
    // An automatic title is kept as the base title, without a guest's name.
    attr(w, "autoTitle", item.title == s.autoTitle ? call::baseTitle(s) : s.autoTitle);
    if (s.remote.isEmpty())
        return;
    attr(w, "remote", s.remote);
    attr(w, "network", s.network);
    attr(w, "quality", s.quality);
    truth(w, "remoteAudio", s.remoteAudio);
    // The return in effect is written, not the stored word. Its input key goes along only for
    // "Input", the one word that needs it.
    const QString back = call::effectiveRemoteReturn(s);
    attr(w, "remoteReturn", back);
    if (back == QLatin1String("Input"))
        attr(w, "remoteReturnInput", keyText(s.remoteReturnInput));
    if (!s.remoteDevice.isEmpty()) {
        attr(w, "remoteDevice", s.remoteDevice);
        attr(w, "remoteDeviceName", s.remoteDeviceName);
    }
}

void readInputCall(const QXmlStreamAttributes& a, InputItem& item, const platform::secrets::SecretStore& secrets)
{
    if (item.type != InputType::VideoCall)
        return;
    // Starting from defaults means that nothing of the item's earlier call settings, its live
    // state included, survives the read.
    CallSettings s;
    s.password = readText(a, "password");
    s.mode = readText(a, "mode") == QLatin1String("Connect");
    s.videoSource = call::canonicalVideoSource(readText(a, "videoSource", QStringLiteral("Output1")), true);
    if (s.videoSource.isEmpty())
        s.videoSource = QStringLiteral("Output1");
    s.audioSource = call::canonicalAudioSource(readText(a, "audioSource", QStringLiteral("Master")));
    if (s.audioSource.isEmpty())
        s.audioSource = QStringLiteral("Master");
    const call::BandwidthPreset* preset = call::findBandwidth(readText(a, "bandwidth", QStringLiteral("Default")));
    s.bandwidth = preset ? preset->name : QStringLiteral("Default");
    s.p2pOnly = readTruth(a, "p2pOnly", false);
    s.lowLatency = readTruth(a, "lowLatency", false);
    s.debugLogging = readTruth(a, "debugLogging", false);
    s.blankOnDisconnect = readTruth(a, "blankOnDisconnect", false);
    s.remoteBandwidth = qMax(0, readInt(a, "remoteBandwidth", 0));
    s.connectAddress = readText(a, "connectAddress");
    s.connectName = readText(a, "connectName");
    // Without the attribute the current title counts as the automatic one, since the writer tells
    // an automatic title by its being equal to autoTitle.
    s.autoTitle = readText(a, "autoTitle", item.title);
    // A file written while the password was kept in the secret store holds
    // it empty: the store's, a Connect input's only where it was kept for
    // (presetsecrets.h). A file that carries it (passwordInFile, or an older
    // one in the clear) is read as it stands, an empty one as none.
    if (s.password.isEmpty() && a.hasAttribute(QLatin1String("password")) && !readTruth(a, "passwordInFile", false)) {
        s.password = readText(a, "remote").isEmpty() && s.mode
            ? keptSecret(secrets, callPasswordSecretName(item), call::connectSocketUrl(s.connectAddress).toString(),
                         item.elsewhereOnly, inputForLog(item), QStringLiteral("call password"))
            : keptSecret(secrets, callPasswordSecretName(item));
    }

    s.remote = call::canonicalRemoteKind(readText(a, "remote"));
    // Overrides the mode and video source read above, whatever the file said. Clearing the mode
    // also brings a remote input under the password check at the end, which passes over Connect
    // inputs.
    if (!s.remote.isEmpty()) {
        s.mode = false;
        s.videoSource = QStringLiteral("None");
        s.network = call::canonicalNetwork(readText(a, "network"));
        if (s.network.isEmpty())
            s.network = QStringLiteral("Auto");
        // Quality words are checked against the remote kind, so s.remote must already be in its
        // canonical form.
        s.quality = call::canonicalRemoteQuality(s.remote, readText(a, "quality"));
        if (s.quality.isEmpty())
            s.quality = call::defaultRemoteQuality(s.remote);
        // A missing attribute means sound for a Camera and none for the other kinds. One that is
        // present counts as true only for "True" in any case, so "1" reads as false.
        s.remoteAudio = a.hasAttribute(QLatin1String("remoteAudio"))
            ? readText(a, "remoteAudio").compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            : s.remote == QLatin1String("Camera");
        s.remoteReturn = call::canonicalRemoteReturn(readText(a, "remoteReturn"));
        if (s.remoteReturn.isEmpty())
            s.remoteReturn = call::defaultRemoteReturn(s.remote);
        s.remoteReturnInput = readKey(a, "remoteReturnInput");
        // An "Input" return without a key names no input to send, so it becomes "None".
        if (s.remoteReturn == QLatin1String("Input") && s.remoteReturnInput.isNull())
            s.remoteReturn = QStringLiteral("None");
        const QString device = readText(a, "remoteDevice");
        if (call::validDeviceId(device)) {
            s.remoteDevice = device;
            s.remoteDeviceName = platform::cutShownText(readText(a, "remoteDeviceName").simplified(), 40);
        }
    }
    // Has to follow the store lookup and the remote branch, which can still change the password
    // and the mode. With no attributes at all, the password is empty, the mode is host and the
    // remote kind is empty, so a new password is made. A Connect input keeps even an empty one,
    // because the code belongs to the other room.
    if (!s.mode && !call::validPassword(s.password))
        s.password = s.remote.isEmpty() ? call::newPassword() : call::newToken();
    item.call = s;
    item.hasAudio = true;
}

} // namespace tolv::preset
