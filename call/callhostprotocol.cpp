/*
 * Turns text posted by the host page into typed values, and program values into the JSON objects
 * the page reads. Incoming text goes through readPageMessage, which picks a kind from the first
 * character or from "t" and fills just the fields of that kind. Outgoing messages start from
 * kindOnly, gain their fields and become text in messageText. configMessage draws on
 * returnVideoConfig, remoteStartKbps, cardText and cardWord, which all take an empty
 * settings.remote to mean a call and a filled one to mean a remote input.
 */
#include "call/callhostprotocol.h"

#include "call/area/callchoices.h"
#include "call/calllinks.h"
#include "call/callmedia.h"
#include "engine/model/callsettings.h"
#include "platform/textcut.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace tolv::call {

namespace {

constexpr int kErrorChars = 500;
constexpr int kLogChars = 2000;
constexpr int kGuestErrorChars = 120;

QString sessionText(const char* text)
{
    // The context is spelled out because a free function has no tr() of its own. The literal
    // passed in is also the lookup key, so editing a text detaches it from its translations, and
    // translate() then returns the literal itself.
    return QCoreApplication::translate("tolv::call::CallSession", text);
}

QJsonObject kindOnly(const char* kind)
{
    return QJsonObject{{QStringLiteral("t"), QLatin1String(kind)}};
}

// A value read the way the page's script reads a condition.
bool truthOf(const QJsonValue& value, bool absent)
{
    // A missing value and a JSON null differ here: with absent true, {} gives true but {"on":null}
    // gives false. Arrays and objects land in the default and count as true even when empty, as in
    // JavaScript.
    switch (value.type()) {
    case QJsonValue::Undefined:
        return absent;
    case QJsonValue::Null:
        return false;
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        return value.toDouble() != 0.0;
    case QJsonValue::String:
        return !value.toString().isEmpty();
    default:
        return true;
    }
}

} // namespace

QString callPageHost()
{
    return QStringLiteral("zevo-call.example");
}

PageMessage readPageMessage(const QString& text, std::vector<float>& pcm)
{
    PageMessage out;
    pcm.clear();
    // No JSON object can begin with "A", so this one character separates sound from every other
    // message and keeps sound away from the JSON parser.
    if (text.startsWith(QLatin1Char('A'))) {
        const QByteArray base64 = QStringView(text).mid(1).toLatin1();
        const int frames = decodePcm16(base64, pcm);
        if (frames > 0) {
            out.kind = PageMessageKind::Pcm;
            out.frames = frames;
        } else {
            // The decoder was handed the caller's buffer before its result was known, so it is
            // emptied again here; an Ignored result must not leave samples behind.
            pcm.clear();
        }
        return out;
    }
    // Malformed text and a JSON array both yield an empty object here, and a "t" that is no string
    // yields an empty kind. Either way no branch below matches and the result stays Ignored.
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString kind = message.value(QLatin1String("t")).toString();
    if (kind == QLatin1String("ready")) {
        out.kind = PageMessageKind::Ready;
    } else if (kind == QLatin1String("signal")) {
        const QJsonValue data = message.value(QLatin1String("data"));
        if (data.isObject()) {
            out.kind = PageMessageKind::Signal;
            out.body = data.toObject();
        }
    } else if (kind == QLatin1String("state")) {
        const QString state = message.value(QLatin1String("state")).toString();
        // Since other values are refused, a caller that gets kind State can rely on out.state
        // being one of these four.
        if (state == QLatin1String("connecting") || state == QLatin1String("connected")
            || state == QLatin1String("failed") || state == QLatin1String("disconnected")) {
            out.kind = PageMessageKind::State;
            out.state = state;
            out.text = message.value(QLatin1String("message")).toString();
        }
    } else if (kind == QLatin1String("stats")) {
        out.kind = PageMessageKind::Stats;
        out.body = message;
    } else if (kind == QLatin1String("error")) {
        out.kind = PageMessageKind::Error;
        out.text = platform::cutText(message.value(QLatin1String("text")).toString(), kErrorChars);
    } else if (kind == QLatin1String("log")) {
        out.kind = PageMessageKind::Log;
        out.text = platform::cutText(message.value(QLatin1String("text")).toString(), kLogChars);
    }
    return out;
}

GuestStatus readGuestStatus(const QJsonObject& message)
{
    GuestStatus out;
    const QString state = message.value(QLatin1String("state")).toString();
    if (state == QLatin1String("pip")) {
        out.pip = true;
        // The truth value follows the type: "on":0 gives false, while "on":"0" gives true because
        // the string is not empty.
        out.pipOn = truthOf(message.value(QLatin1String("on")), true);
    } else if (state == QLatin1String("stopped")) {
        out.text = sessionText("상대가 화면 공유를 멈췄습니다");
    } else if (state == QLatin1String("nomedia")) {
        // The cut comes before the text is placed in the sentence, so the limit counts the
        // device's own words and the translated sentence around them stays whole.
        const QString error = platform::cutText(message.value(QLatin1String("error")).toString(), kGuestErrorChars);
        out.text = sessionText("상대 기기에서 카메라·화면을 쓸 수 없습니다: %1").arg(error);
    } else if (state == QLatin1String("idle")) {
        out.text = sessionText("상대가 화면 공유를 시작하기를 기다리는 중");
    }
    return out;
}

QString messageText(const QJsonObject& message)
{
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

QJsonObject guestMessage(const QString& name)
{
    QJsonObject out = kindOnly("guest");
    out.insert(QStringLiteral("name"), name);
    return out;
}

QJsonObject signalMessage(const QJsonObject& data)
{
    QJsonObject out = kindOnly("signal");
    out.insert(QStringLiteral("data"), data);
    return out;
}

QJsonObject frameMessage(int slot, quint32 sequence, int w, int h)
{
    QJsonObject out = kindOnly("vf");
    out.insert(QStringLiteral("s"), slot);
    // QJsonValue has no unsigned constructor. Widening to qint64 keeps a sequence above 2147483647
    // positive; as an int, 4294967295 would become -1.
    out.insert(QStringLiteral("seq"), qint64(sequence));
    out.insert(QStringLiteral("w"), w);
    out.insert(QStringLiteral("h"), h);
    return out;
}

QJsonObject returnActiveMessage(bool on)
{
    QJsonObject out = kindOnly("returnActive");
    out.insert(QStringLiteral("on"), on);
    return out;
}

QJsonObject hangupMessage()
{
    return kindOnly("hangup");
}

QJsonObject endedMessage()
{
    return kindOnly("ended");
}

ReturnVideoConfig returnVideoConfig(const CallSettings& settings, double hubFps)
{
    ReturnVideoConfig out;
    // A remote input returns early, so its bandwidth preset and the hub's rate play no part: with
    // hubFps 60 it still gets 15.
    if (!settings.remote.isEmpty()) {
        out.size = QSize(640, 360);
        out.kbps = 600;
        out.fps = 15.0;
        out.maxFps = 15;
        return out;
    }
    const BandwidthPreset* preset = findBandwidth(settings.bandwidth);
    out.size = preset ? QSize(preset->width, preset->height) : QSize(1280, 720);
    out.kbps = preset ? preset->kbps : 1200;
    // The hub's rate is passed on unclamped, beside the separate maxFps: hubFps 25 gives fps 25
    // and maxFps 30, and hubFps 0 gives 30 for both.
    out.fps = hubFps > 0.0 ? hubFps : 30.0;
    out.maxFps = 30;
    return out;
}

int remoteStartKbps(const CallSettings& settings)
{
    // Multiplying before dividing matters in integers: a quality of 2500 gives 17500 / 10 = 1750,
    // whereas 7 / 10 taken first would be 0.
    return settings.remote.isEmpty() ? 0 : remoteKbps(settings.quality) * 7 / 10;
}

QString cardText(const CallSettings& settings)
{
    return settings.remote.isEmpty() ? connectBrand() : remoteBaseTitle(settings.remote);
}

QString cardWord(const CallSettings& settings)
{
    if (settings.remote.isEmpty())
        return QStringLiteral("CONNECT");
    return settings.remote == QLatin1String("Camera") ? QStringLiteral("CAMERA") : QString();
}

QJsonObject configMessage(const CallSettings& settings, const ConfigFacts& facts)
{
    const ReturnVideoConfig video = returnVideoConfig(settings, facts.hubFps);
    QJsonObject returnVideo{
        {QStringLiteral("enabled"), facts.returnVideo},
        {QStringLiteral("w"), video.size.width()},
        {QStringLiteral("h"), video.size.height()},
        {QStringLiteral("kbps"), video.kbps},
        {QStringLiteral("fps"), video.fps},
        {QStringLiteral("maxFps"), video.maxFps},
    };
    QJsonObject guestSize{
        {QStringLiteral("w"), facts.pageSize.width()},
        {QStringLiteral("h"), facts.pageSize.height()},
    };
    QJsonObject out = kindOnly("config");
    // The role comes from settings.mode, while the card, the start rate and the return picture go
    // by settings.remote, so the two settings have to agree for a consistent configuration.
    out.insert(QStringLiteral("role"), settings.mode ? QStringLiteral("remote") : QStringLiteral("host"));
    out.insert(QStringLiteral("app"), QCoreApplication::applicationName());
    out.insert(QStringLiteral("title"), facts.title);
    out.insert(QStringLiteral("link"), facts.link);
    // withoutTurn builds a new list, so the session's own list in facts keeps its TURN servers.
    out.insert(QStringLiteral("iceServers"), settings.p2pOnly ? withoutTurn(facts.iceServers) : facts.iceServers);
    out.insert(QStringLiteral("p2pOnly"), settings.p2pOnly);
    out.insert(QStringLiteral("icePolicy"), facts.forcedRelay ? QStringLiteral("relay") : QStringLiteral("all"));
    out.insert(QStringLiteral("remote"), settings.remote);
    out.insert(QStringLiteral("remoteStartKbps"), remoteStartKbps(settings));
    out.insert(QStringLiteral("card"), cardText(settings));
    out.insert(QStringLiteral("cardWord"), cardWord(settings));
    out.insert(QStringLiteral("lowLatency"), settings.lowLatency);
    out.insert(QStringLiteral("debug"), settings.debugLogging);
    out.insert(QStringLiteral("blank"), settings.blankOnDisconnect);
    out.insert(QStringLiteral("returnVideo"), returnVideo);
    out.insert(QStringLiteral("returnAudio"), facts.returnAudio);
    out.insert(QStringLiteral("remoteMaxKbps"), settings.remoteBandwidth);
    out.insert(QStringLiteral("guestSize"), guestSize);
    return out;
}

QString videoBufferDescription(int w, int h)
{
    // Writing the JSON by hand works because only integers are inserted, which need no escaping.
    // The 3 is the slot count the page is told, so it has to match the layout of the buffer.
    return QStringLiteral("{\"kind\":\"video\",\"w\":%1,\"h\":%2,\"slots\":%3,\"format\":\"I420\"}").arg(w).arg(h).arg(3);
}

QString audioRingDescription()
{
    return QStringLiteral("{\"kind\":\"audio\",\"frames\":%1}").arg(48000);
}

} // namespace tolv::call
