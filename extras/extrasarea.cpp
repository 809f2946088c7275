#include "extras/extrasarea.h"

#include "engine/areacontext.h"
#include "engine/model/callsettings.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "engine/preset/presetdata.h"
#include "engine/valuetext.h"
#include "extras/extrasfunctions.h"
#include "extras/extrashelpers.h"
#include "extras/inputfunctions.h"
#include "extras/listfunctions.h"
#include "extras/ndifunctions.h"
#include "extras/ndiinputs.h"
#include "extras/presetextras.h"
#include "callers/secretdestination.h"
#include "platform/files.h"
#include "platform/secrets.h"
#include "platform/textcut.h"
#include "sources/inputextras.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace tolv::extras {

void PresetSection::writeInput(QXmlStreamWriter& writer, const InputItem& item) const
{
    platform::secrets::SecretStore secrets(secretsFolder_);
    preset::writeInputExtras(writer, item, secrets);
}

bool PresetSection::readElement(QXmlStreamReader& reader, InputItem* item, PresetData&) const
{
    return preset::readInputExtras(reader, item, platform::secrets::SecretStore(secretsFolder_));
}

void PresetSection::finishInput(InputItem& item) const
{
    switch (item.type) {
    case InputType::VideoList:
    case InputType::Stream:
    case InputType::Browser:
    case InputType::OMT:
        item.hasAudio = true;
        break;
    case InputType::NDI:
        // Until its "ndi" element says otherwise, as a new NDI input.
        item.hasAudio = item.ndiAudio;
        break;
    default:
        break;
    }
}

int ExtrasArea::keepSecretDestinations(PresetData& data) const
{
    int kept = 0;
    for (InputItem& next : data.inputs) {
        if (next.type != InputType::Stream)
            continue;
        const InputItem* now = context_.input(next.key);
        if (!now || now->type != InputType::Stream || mayMoveStream(*now, next.sourceParams, true))
            continue;
        next.sourceParams = now->sourceParams;
        next.elsewhereOnly = now->elsewhereOnly;
        ++kept;
    }
    return kept;
}

std::optional<FunctionResult> ExtrasArea::routeCall(const FunctionCall& call)
{
    // Only calls aimed at Mix inputs (the video area hands them on first).
    const QString mix = call.mix.trimmed();
    if (mix.isEmpty() || mix == QLatin1String("0"))
        return std::nullopt;
    FunctionResult result;
    if (mixOverlays_.take(call, result))
        return result;
    return std::nullopt;
}

void ExtrasArea::addToScene(SceneStep step, Scene& scene, bool) const
{
    // After the video area's looks, where the Mix inputs' scenes exist.
    if (step == SceneStep::Layers)
        mixOverlays_.addToScene(scene);
}

void ExtrasArea::registerFunctions(FunctionTable& table)
{
    // The list names first: the video delay, browser and OMT names follow
    // them in the input-type group.
    registerListFunctions(table, context_);
    registerInputFunctions(table, context_);
    registerExtrasFunctions(table, context_, templateLookup_, dataBindings_, mixOverlays_);
    registerVirtualSetFunctions(table, context_, virtualSetMoves_);
    registerNdiFunctions(table, context_, &ndiSourceNames_);
}

namespace {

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

// Address, size ("1280x720"), then a style sheet that may itself hold "|".
void buildBrowser(const QString& fields, InputItem& item, QString& error)
{
    const QStringList parts = fields.split(QLatin1Char('|'));
    item.css = parts.mid(2).join(QLatin1Char('|')).trimmed();
    const QString address = parts.value(0).trimmed();
    const QUrl url = QUrl::fromUserInput(address);
    if (address.isEmpty() || !url.isValid()) {
        error = QStringLiteral("Browser URL is required.");
        return;
    }
    item.type = InputType::Browser;
    item.sourceParams.url = url.toString();
    static const QRegularExpression sizeSplit(QStringLiteral("[xX]"));
    const QStringList size = parts.value(1).split(sizeSplit, Qt::SkipEmptyParts);
    if (size.size() == 2) {
        bool okWidth = false, okHeight = false;
        const int width = size[0].trimmed().toInt(&okWidth, 10);
        const int height = size[1].trimmed().toInt(&okHeight, 10);
        if (okWidth && okHeight && width >= 1 && height >= 1) {
            item.browserWidth = std::min(width, 3840);
            item.browserHeight = std::min(height, 2160);
        }
    }
    item.title = QStringLiteral("Browser ") + url.host();
    item.hasAudio = true;
}

// A folder a caller named: a relative one (":x" too, which is no built-in
// resource here) is taken inside the documents folder; absolute and clean.
QString callerFolder(const QString& text)
{
    return QDir::cleanPath(platform::files::namesAbsolutePath(text)
                               ? text
                               : platform::files::documentsFolder() + u'/' + text);
}

// The folder, then an option ("NoThumbnails", any case; others ignored).
void buildPhotos(const QString& fields, InputItem& item, QString& error)
{
    const QStringList parts = fields.split(QLatin1Char('|'));
    const QString text = parts.value(0).trimmed();
    const QString folder = text.isEmpty() ? QString() : callerFolder(text);
    const QStringList pictures = inputextras::photoFiles(folder);
    if (pictures.isEmpty()) {
        error = QStringLiteral("No pictures in folder: %1").arg(text);
        return;
    }
    if (parts.value(1).trimmed().compare(QLatin1String("NoThumbnails"), Qt::CaseInsensitive) == 0)
        item.disableThumbnails = true;
    item.type = InputType::Photos;
    item.title = QFileInfo(folder).fileName();
    if (item.title.isEmpty())
        item.title = QStringLiteral("PHOTOS");
    item.duration = pictures.size() - 1;
    item.folder = folder;
    item.listItems = pictures;
    item.listEnabled = QList<bool>(pictures.size(), true);
    item.loop = true;
}

// The whole value is the sequence's first picture; a sound file beside it
// (its path with ".wav", else ".mp3" appended) becomes the input's sound.
void buildImageSequence(const QString& value, InputItem& item, QString& error)
{
    const QString text = value.trimmed();
    const QString path = platform::files::userFilePath(text, platform::files::documentsFolder());
    const QStringList files = path.isEmpty() ? QStringList() : inputextras::imageSequenceFiles(path);
    if (files.isEmpty()) {
        error = QStringLiteral("Image file not found: %1").arg(text);
        return;
    }
    item.type = InputType::ImageSequence;
    item.title = QFileInfo(path).fileName();
    item.folder = files.first();
    item.listItems = files;
    item.duration = files.size() - 1;
    for (const char* sound : {".wav", ".mp3"}) {
        const QString candidate = files.first() + QLatin1String(sound);
        if (QFileInfo(candidate).isFile()) {
            item.audioFile = candidate;
            break;
        }
    }
}

// The target ("Display1" when empty), then the capture method. Never fails.
void buildDesktopCapture(const QString& fields, InputItem& item)
{
    const QStringList parts = fields.split(QLatin1Char('|'));
    const QString target = parts.value(0).trimmed();
    const QString method = parts.value(1).trimmed();
    item.type = InputType::DesktopCapture;
    item.captureTarget = target.isEmpty() ? QStringLiteral("Display1") : target;
    if (!method.isEmpty())
        item.captureMethod = method;
    item.title = item.captureTarget;
    if (item.title.startsWith(QLatin1String("Window:"), Qt::CaseInsensitive))
        item.title = item.title.mid(7);
}

// The whole value is the presentation file; its slides are exported by the
// input's source. No automatic advance, and the slides loop.
void buildPowerPoint(const QString& value, InputItem& item, QString& error)
{
    const QString text = value.trimmed();
    const QString path = platform::files::userFilePath(text, platform::files::documentsFolder());
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        error = QStringLiteral("PowerPoint file not found: %1").arg(value);
        return;
    }
    item.type = InputType::PowerPoint;
    item.title = QFileInfo(path).fileName();
    item.sourceFile = path;
    item.loop = true;
    item.slideSeconds = 0;
}

// A whole number of at least 0, or -1.
int wholeNumber(const QString& field)
{
    int value = -1;
    return readInteger(field, &value) && value >= 0 ? value : -1;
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
    if (!bind.isEmpty() && !isIpAddress(bind)) {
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

bool startsWithWord(const QString& field, QLatin1String word, QString* rest)
{
    if (!field.startsWith(word, Qt::CaseInsensitive))
        return false;
    *rest = field.mid(word.size()).trimmed();
    return true;
}

// The source, then options in any order; "Device=" and "DeviceName=" bind a
// paired device, which may stand without a source.
void buildOmt(const QString& fields, const QList<InputItem>& inputs, InputItem& item, QString& error)
{
    QStringList parts = fields.split(QLatin1Char('|'));
    QString device;
    QString deviceName;
    // From the last to the first, so that the earlier of two same keys wins.
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        const QString field = parts.at(i).trimmed();
        QString rest;
        if (startsWithWord(field, QLatin1String("Device="), &rest)) {
            device = rest;
            parts.removeAt(i);
        } else if (startsWithWord(field, QLatin1String("DeviceName="), &rest)) {
            deviceName = platform::cutShownText(rest.simplified(), 40);
            parts.removeAt(i);
        }
    }
    if (!device.isEmpty()) {
        if (!call::validDeviceId(device)) {
            error = QStringLiteral("Device must be a paired device id (pd_...).");
            return;
        }
        for (const InputItem& other : inputs) {
            if (other.type == InputType::OMT && other.omtDevice == device) {
                error = QStringLiteral("This device is already input %1.").arg(other.title);
                return;
            }
        }
        const QString first = parts.isEmpty() ? QString() : parts.first().trimmed();
        if (parts.isEmpty() || first.contains(QLatin1Char('='))
            || isAnyWord(first, {"LowBandwidth", "AudioOnly", "IncreaseBuffer"}))
            parts.prepend(QString());
    }
    const QString source = parts.isEmpty() ? QString() : parts.first().trimmed();
    if (source.startsWith(QLatin1String("omt://"), Qt::CaseInsensitive)) {
        if (!isOmtSource(source)) {
            error = QStringLiteral("OMT address must be omt://host:port.");
            return;
        }
    } else if (source.isEmpty() ? device.isEmpty() : !isOmtSource(source)) {
        error = QStringLiteral("OMT source must be \"HOST (Name)\" or omt://host:port.");
        return;
    }
    item.type = InputType::OMT;
    item.omtSource = source;
    item.omtDevice = device;
    item.omtDeviceName = deviceName;
    if (device.isEmpty())
        item.title = source;
    else
        item.title = !deviceName.isEmpty() ? deviceName : !source.isEmpty() ? source : device;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString field = parts.at(i).trimmed();
        QString rest;
        if (isAnyWord(field, {"LowBandwidth"})) {
            item.omtLowBandwidth = true;
        } else if (isAnyWord(field, {"AudioOnly"})) {
            item.omtAudioOnly = true;
        } else if (isAnyWord(field, {"IncreaseBuffer"})) {
            item.omtIncreaseBuffer = true;
        } else if (startsWithWord(field, QLatin1String("Quality="), &rest)) {
            for (const char* word : {"Default", "Low", "Medium", "High"}) {
                if (rest.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
                    item.omtQuality = QLatin1String(word);
            }
        } else if (startsWithWord(field, QLatin1String("Name="), &rest) && !rest.isEmpty()) {
            item.title = rest;
        }
    }
    item.hasAudio = true;
}

} // namespace

bool isOmtSource(const QString& text)
{
    const QString source = text.trimmed();
    if (source.startsWith(QLatin1String("omt://"), Qt::CaseInsensitive)) {
        const QUrl url(source);
        return url.isValid() && !url.host().isEmpty() && url.port() >= 1;
    }
    return source.contains(QLatin1Char('(')) && source.endsWith(QLatin1Char(')'));
}

// The kinds are tried in a fixed order, the first word that matches decides.
bool ExtrasArea::buildInput(const QString& kind, const QString& fields, InputItem& item, QString& error)
{
    if (isTitleKind(kind) && templateLookup_) {
        buildTitle(templateLookup_, fields, context_.now(), item, error);
        return true;
    }
    // Graphic inputs ("Graphic", "Graphics") are the graphics area's, which
    // stands before this one in the area order.
    if (isAnyWord(kind, {"ColourBars", "ColorBars", "Colour Bars"})) {
        item.type = InputType::ColourBars;
        item.title = QStringLiteral("Colour Bars");
        return true;
    }
    if (isAnyWord(kind, {"VideoList", "List"})) {
        buildVideoList(fields, item, error);
        return true;
    }
    if (isAnyWord(kind, {"Photos"})) {
        buildPhotos(fields, item, error);
        return true;
    }
    if (isAnyWord(kind, {"ImageSequence"})) {
        buildImageSequence(fields, item, error);
        return true;
    }
    if (isAnyWord(kind, {"DesktopCapture", "Desktop"})) {
        buildDesktopCapture(fields, item);
        return true;
    }
    if (isAnyWord(kind, {"Stream", "SRT", "RTSP"})) {
        buildStream(fields, item, error);
        // The passphrase and address password a caller on the network
        // without the password gives (its input is held from the start) are
        // that caller's own.
        if (item.elsewhereOnly && error.isEmpty() && !preset::noteCallerStreamSecrets(item))
            error = platform::net::callerSecretsFullMessage();
        return true;
    }
    if (isAnyWord(kind, {"OMT"})) {
        buildOmt(fields, context_.state().inputs, item, error);
        return true;
    }
    if (isAnyWord(kind, {"VideoDelay"})) {
        buildVideoDelay(fields, item, error);
        return true;
    }
    if (isAnyWord(kind, {"PowerPoint"})) {
        buildPowerPoint(fields, item, error);
        return true;
    }
    if (isAnyWord(kind, {"Browser", "WebBrowser"})) {
        buildBrowser(fields, item, error);
        return true;
    }
    // "YouTube" and "YouTubeList" are the comments area's player inputs.
    // After every other kind word, as the engine asks the NDI kind last.
    if (isAnyWord(kind, {"NDI"})) {
        ndiinputs::build(fields, item, error);
        return true;
    }
    return false;
}

bool ExtrasArea::mediaEnded(InputItem& item)
{
    if (!listMediaEnded(item, context_.now()))
        return false;
    context_.changed(true);
    return true;
}

void ExtrasArea::tick(TickStep step, qint64 nowMs, bool& moved)
{
    if (step != TickStep::AfterFade)
        return;
    virtualSetMoves_.tick(nowMs, moved);
    mixOverlays_.tick(nowMs, moved);
    // The countdown triggers go to the area that runs triggers.
    QList<CountdownMemory::Fire> fires;
    countdownMemory_.update(context_.state(), nowMs, &fires);
    for (const CountdownMemory::Fire& fire : std::as_const(fires)) {
        for (Area* area : context_.areas()) {
            if (fire.completed)
                area->inputEvent(fire.input, QStringLiteral("OnCountdownCompleted"));
            else
                area->queueTrigger(fire.input, fire.trigger.event, fire.trigger, nowMs);
        }
    }
    if (alertWatch_.update(context_.state(), context_.settings().alerts, nowMs))
        moved = true;
}

} // namespace tolv::extras
