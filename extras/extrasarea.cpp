#include "extras/extrasarea.h"

#include "engine/areacontext.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "extras/deviceids.h"
#include "extras/inputextras.h"
#include "extras/mixoverlay.h"
#include "extras/ndiinputs.h"
#include "platform/files.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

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
            deviceName = rest.simplified().left(40);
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
        const QUrl url(source);
        if (!url.isValid() || url.host().isEmpty() || url.port() < 1) {
            error = QStringLiteral("OMT address must be omt://host:port.");
            return;
        }
    } else if (source.isEmpty() ? device.isEmpty()
                                : !(source.contains(QLatin1Char('(')) && source.endsWith(QLatin1Char(')')))) {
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
    if (isAnyWord(kind, {"OMT"})) {
        buildOmt(fields, context_.state().inputs, item, error);
        return true;
    }
    if (isAnyWord(kind, {"VideoDelay"})) {
        buildVideoDelay(fields, item, error);
        return true;
    }
    if (isAnyWord(kind, {"Browser", "WebBrowser"})) {
        buildBrowser(fields, item, error);
        return true;
    }
    // After every other kind word, as the engine asks the NDI kind last.
    if (isAnyWord(kind, {"NDI"})) {
        ndiinputs::build(fields, item, error);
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
