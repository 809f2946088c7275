#include "extras/extrasarea.h"

#include "engine/areacontext.h"
#include "engine/model/inputitem.h"
#include "extras/inputextras.h"
#include "extras/mixoverlay.h"
#include "platform/files.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QUrl>
#include <QUrlQuery>

namespace tolv::extras {

void PresetSection::finishInput(InputItem& item) const
{
    switch (item.type) {
    case InputType::VideoList:
    case InputType::Stream:
    case InputType::Browser:
    case InputType::OMT:
        item.hasAudio = true;
        break;
    default:
        break;
    }
}

std::optional<FunctionResult> ExtrasArea::routeCall(const FunctionCall& call)
{
    FunctionResult result;
    if (mixOverlayCall(context_, call, result))
        return result;
    return std::nullopt;
}

namespace {

bool isAnyWord(const QString& kind, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (kind.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Paths separated by "|", empty ones skipped, relative ones in the documents
// folder; each expanded as a playlist. Stops at the first that is not a file.
void buildVideoList(const QString& fields, InputItem& item, QString& error)
{
    item.type = InputType::VideoList;
    item.title = QStringLiteral("List");
    item.hasAudio = true;
    for (const QString& field : fields.split(QLatin1Char('|'))) {
        const QString text = field.trimmed();
        if (text.isEmpty())
            continue;
        const QString path = platform::files::userFilePath(text, platform::files::documentsFolder());
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            error = QStringLiteral("List file not found: %1").arg(text);
            return;
        }
        for (const QString& file : inputextras::expandPlaylist(path)) {
            item.listItems.append(file);
            item.listEnabled.append(true);
        }
    }
}

// Seconds (1 to 120, empty for 20), then the source ("Output", the only one).
void buildVideoDelay(const QString& fields, InputItem& item, QString& error)
{
    const QStringList parts = fields.split(QLatin1Char('|'));
    const QString secondsText = parts.value(0).trimmed();
    int seconds = 20;
    if (!secondsText.isEmpty()) {
        bool ok = false;
        seconds = secondsText.toInt(&ok, 10);
        if (!ok || seconds < 1 || seconds > 120) {
            error = QStringLiteral("Video Delay seconds must be 1-120.");
            return;
        }
    }
    const QString source = parts.value(1).trimmed();
    if (!source.isEmpty() && source.compare(QLatin1String("Output"), Qt::CaseInsensitive) != 0) {
        error = QStringLiteral("Video Delay source %1 is not supported yet (Output).").arg(source);
        return;
    }
    item.type = InputType::VideoDelay;
    item.delaySeconds = seconds;
    item.delaySource = QStringLiteral("Output");
    item.title = QStringLiteral("Delay - Output");
    item.duration = qint64(seconds) * 1000;
}

// A whole number of at least 0, or -1.
int wholeNumber(const QString& field)
{
    bool ok = false;
    const int value = field.trimmed().toInt(&ok, 10);
    return ok && value >= 0 ? value : -1;
}

// url, stream type, buffer ms, low latency, decoder delay ms, hardware
// decoder, audio track, bind address; empty fields keep their defaults.
void buildStream(const QString& fields, InputItem& item, QString& error)
{
    const QStringList parts = fields.split(QLatin1Char('|'));
    const QString urlField = parts.value(0);
    const QString typeField = parts.value(1);
    const QUrl url(urlField.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (urlField.trimmed().isEmpty()
        || (!typeField.trimmed().startsWith(QLatin1String("Transport Stream")) && scheme.isEmpty())) {
        error = QStringLiteral("Stream URL is required (rtsp://, http://, udp://, srt://, rtmp://).");
        return;
    }
    const QString bind = parts.value(7).trimmed();
    if (!bind.isEmpty() && QHostAddress(bind).isNull()) {
        error = QStringLiteral("Bind address must be an IP address: %1").arg(parts.value(7));
        return;
    }
    item.type = InputType::Stream;
    SourceParams& p = item.sourceParams;
    p.url = urlField;
    if (!typeField.trimmed().isEmpty())
        p.streamType = typeField;
    else if (scheme == QLatin1String("rtsp"))
        p.streamType = QStringLiteral("RTSP over UDP");
    else if (scheme == QLatin1String("srt"))
        p.streamType = QStringLiteral("SRT (Caller)");
    else if (scheme == QLatin1String("udp"))
        p.streamType = QStringLiteral("Transport Stream over UDP");
    else if (scheme == QLatin1String("tcp"))
        p.streamType = QStringLiteral("Transport Stream over TCP Pull");
    else
        p.streamType = QStringLiteral("URL");
    if (const int buffer = wholeNumber(parts.value(2)); buffer >= 0)
        p.bufferMs = buffer;
    p.lowLatency = parts.value(3).trimmed() == QLatin1String("True");
    if (scheme == QLatin1String("srt")) {
        const QUrlQuery query(url);
        p.srtHost = url.host();
        p.srtPort = url.port() >= 1 ? url.port() : 5000;
        if (query.hasQueryItem(QStringLiteral("latency")))
            p.srtLatencyMs = query.queryItemValue(QStringLiteral("latency")).toInt() / 1000;
        p.srtPassphrase = query.queryItemValue(QStringLiteral("passphrase"), QUrl::FullyDecoded);
        const int keyLength = query.queryItemValue(QStringLiteral("pbkeylen")).toInt();
        if (keyLength == 16 || keyLength == 24 || keyLength == 32)
            p.srtKeyLength = keyLength;
        p.srtStreamId = query.queryItemValue(QStringLiteral("streamid"), QUrl::FullyDecoded);
        const QString mode = query.queryItemValue(QStringLiteral("mode")).toLower();
        if (typeField.trimmed().isEmpty() && mode == QLatin1String("listener"))
            p.streamType = QStringLiteral("SRT (Listener)");
        else if (typeField.trimmed().isEmpty() && mode == QLatin1String("rendezvous"))
            p.streamType = QStringLiteral("SRT (Rendezvous)");
    }
    if (const int delay = wholeNumber(parts.value(4)); delay >= 0)
        p.srtDecoderDelayMs = std::min(delay, 10000);
    if (!parts.value(5).trimmed().isEmpty())
        p.hardwareDecoder = parts.value(5).trimmed() != QLatin1String("False");
    if (const int track = wholeNumber(parts.value(6)); track >= 0)
        p.audioTrack = std::min(track, 8);
    p.bindAddress = bind;
    item.title = QStringLiteral("Stream ") + (url.host().isEmpty() ? urlField : url.host());
    item.hasAudio = true;
}

} // namespace

bool ExtrasArea::buildInput(const QString& kind, const QString& fields, InputItem& item, QString& error)
{
    if (isAnyWord(kind, {"ColourBars", "ColorBars", "Colour Bars"})) {
        item.type = InputType::ColourBars;
        item.title = QStringLiteral("Colour Bars");
        return true;
    }
    if (isAnyWord(kind, {"VideoList", "List"})) {
        buildVideoList(fields, item, error);
        return true;
    }
    if (isAnyWord(kind, {"Stream", "SRT", "RTSP"})) {
        buildStream(fields, item, error);
        return true;
    }
    if (isAnyWord(kind, {"VideoDelay"})) {
        buildVideoDelay(fields, item, error);
        return true;
    }
    return false;
}

bool ExtrasArea::mediaEnded(InputItem& item)
{
    if (item.type != InputType::VideoList)
        return false;  // YouTube lists are not built yet
    auto enabled = [&item](qsizetype i) { return i >= item.listEnabled.size() || item.listEnabled.at(i); };
    qsizetype next = -1;
    if (item.autoNext) {
        for (qsizetype i = item.listSelected + 1; i < item.listItems.size() && next < 0; ++i) {
            if (enabled(i))
                next = i;
        }
        for (qsizetype i = 0; item.loop && i < item.listItems.size() && next < 0; ++i) {
            if (enabled(i))
                next = i;
        }
    }
    if (next >= 0) {
        item.listSelected = int(next);
        item.listSelectedAt = context_.now();
        item.position = 0;
        item.duration = 0;
        item.completed = false;
        item.playing = true;
    } else {
        item.playing = false;
        item.completed = true;
        if (item.duration > 0)
            item.position = item.duration;
    }
    context_.changed(true);
    return true;
}

} // namespace tolv::extras
