// AddInput, RemoveInput and Undo: how inputs enter and leave a production,
// and the undo list of removed inputs.
#include "engine/engine.h"
#include "callers/callerinputs.h"

#include "engine/area.h"
#include "callers/heldcalls.h"
#include "callers/heldinputs.h"
#include "engine/model/audio/audiobuses.h"
#include "engine/valuetext.h"
#include "platform/files.h"
#include "platform/net/thiscomputer.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace tolv {

namespace {

bool isWord(const QString& kind, const char* word)
{
    return kind.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// A media file the call names: relative names lie in the documents folder;
// empty when the text cannot name a file.
QString mediaPath(const QString& text)
{
    return platform::files::userFilePath(text, platform::files::documentsFolder());
}

bool isExistingFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The first file of the program's own (platform::files::isProgramFile) that
// a new input names: its media file, list entries, folder, sound file,
// presentation or title template file; empty when it names none.
QString programFileOf(const InputItem& item)
{
    QStringList paths{item.file, item.folder, item.audioFile, item.sourceFile};
    paths += item.listItems;
    if (QDir::isAbsolutePath(item.titleData.templateId))
        paths.append(item.titleData.templateId);
    const QStringList folders = platform::files::programFolders();
    for (const QString& path : std::as_const(paths)) {
        if (platform::files::isProgramFile(path, folders))
            return path;
    }
    return QString();
}

// What a caller on the network without the API password hears for a new
// input that names a file of the program's own: what it hears for a missing
// file of that kind, so that the program's folders look empty to it.
FunctionResult programFileRefusal(InputType type, const QString& fields, const QString& file)
{
    switch (type) {
    case InputType::Video:
        return FunctionResult::failure(QStringLiteral("Media file not found: %1").arg(fields));
    case InputType::Image:
    case InputType::ImageSequence:
        return FunctionResult::failure(QStringLiteral("Image file not found: %1").arg(fields));
    case InputType::VideoList:
        return FunctionResult::failure(QStringLiteral("List file not found: %1").arg(file));
    case InputType::Photos:
        return FunctionResult::failure(
            QStringLiteral("No pictures in folder: %1").arg(fields.section(QLatin1Char('|'), 0, 0).trimmed()));
    case InputType::PowerPoint:
        return FunctionResult::failure(QStringLiteral("PowerPoint file not found: %1").arg(fields));
    case InputType::Title:
        return FunctionResult::failure(QStringLiteral("Title template not found: %1").arg(fields));
    default:
        return FunctionResult::failure(QStringLiteral("File not found: %1").arg(file));
    }
}

// The kind of input an AddInput word names, as far as the refusal above
// tells kinds apart (the words of the kinds that take a file or a folder);
// Blank for any other.
InputType fileKindOf(const QString& word)
{
    static const std::pair<const char*, InputType> kinds[] = {
        {"Video", InputType::Video},
        {"AudioFile", InputType::Video},
        {"Audio", InputType::Video},
        {"Image", InputType::Image},
        {"ImageSequence", InputType::ImageSequence},
        {"VideoList", InputType::VideoList},
        {"List", InputType::VideoList},
        {"Photos", InputType::Photos},
        {"PowerPoint", InputType::PowerPoint},
        {"Title", InputType::Title},
        {"GT", InputType::Title},
        {"Xaml", InputType::Title},
    };
    for (const auto& [name, type] : kinds) {
        if (isWord(word, name))
            return type;
    }
    return InputType::Blank;
}

// The first file of the program's own among the files the fields name as
// written (callers/heldcalls.h, filePaths), before anything reads them.
QString programFileNamed(const QString& fields)
{
    const QStringList folders = platform::files::programFolders();
    for (const QString& path : filePaths(fields)) {
        if (platform::files::isProgramFile(path, folders))
            return path;
    }
    return QString();
}

} // namespace

void Engine::registerAddRemoveFunctions()
{
    reg(QStringLiteral("AddInput"), [this](const FunctionCall& call) {
        return addInput(call);
    }).carries(Parameter::Value, CarriesSource | CarriesText);
    reg(QStringLiteral("RemoveInput"), [this](const FunctionCall& call) { return removeInput(call); });
    reg(QStringLiteral("Undo"), [this](const FunctionCall&) { return undo(); });
}

bool Engine::resolveDevice(int kind, const QString& text, QString& id, QString& name, QString& error) const
{
    if (!deviceResolver_) {
        id = text;
        name = text;
        return true;
    }
    if (deviceResolver_(kind, text, id, name, error))
        return true;
    // A lookup that fails must say why.
    if (error.isEmpty()) {
        error = kind == int(InputType::Camera) ? QStringLiteral("Camera not found: %1").arg(text)
                                               : QStringLiteral("Audio device not found: %1").arg(text);
    }
    return false;
}

FunctionResult Engine::addInput(const FunctionCall& call)
{
    const QString value = call.value.trimmed();
    const qsizetype bar = value.indexOf(QLatin1Char('|'));
    const QString kind = (bar < 0 ? value : value.left(bar)).trimmed();
    const QString fields = bar < 0 ? QString() : value.mid(bar + 1).trimmed();

    if (state_.inputs.size() >= kMaxInputs)
        return FunctionResult::failure(tooManyInputsMessage());
    if (call.untrustedPeer && state_.inputs.size() >= kMaxInputs - kInputsKeptForThisComputer)
        return FunctionResult::failure(inputsKeptForThisComputerMessage());
    // And one device of theirs adds at most its part of those.
    if (call.untrustedPeer && !callerMayAddInput(state_.inputs))
        return FunctionResult::failure(inputsPerNetworkMessage());
    // A file of the program's own that a caller on the network without the
    // password names is refused before anything reads it (a title template,
    // a playlist, a folder of pictures); the files the input finds through
    // them are judged once it is built (insertCallersInput).
    if (call.untrustedPeer) {
        if (const QString file = programFileNamed(fields); !file.isEmpty())
            return programFileRefusal(fileKindOf(kind), fields, file);
    }

    InputItem item;
    item.key = QUuid::createUuid();
    // An input such a caller adds is held, whatever its kind
    // (InputItem::elsewhereOnly); a trusted caller's is its own.
    item.elsewhereOnly = call.untrustedPeer;

    // Kinds that an area adds its own way (an instant replay adds a pair);
    // what such a caller adds that way is held too.
    const qsizetype existing = state_.inputs.size();
    for (Area* area : std::as_const(areaList_)) {
        if (std::optional<FunctionResult> added = area->addInputs(kind, fields, call.untrustedPeer)) {
            if (added->ok && call.untrustedPeer) {
                for (qsizetype i = existing; i < state_.inputs.size(); ++i)
                    state_.inputs[i].elsewhereOnly = true;
            }
            return *added;
        }
    }

    const bool audioFile = isAnyWord(kind, {"AudioFile", "Audio"}) && isExistingFile(mediaPath(fields));
    if (isWord(kind, "Video") || audioFile) {
        if (!isExistingFile(mediaPath(fields)))
            return FunctionResult::failure(QStringLiteral("Media file not found: %1").arg(fields));
        const QFileInfo info(mediaPath(fields));
        item.type = InputType::Video;
        item.file = info.absoluteFilePath();
        item.title = info.fileName();
        item.hasAudio = true;
        return insertCallersInput(call, std::move(item), fields);
    }

    if (isAnyWord(kind, {"Camera", "Capture"})) {
        const QStringList parts = fields.split(QLatin1Char('|'));
        const QString device = parts.value(0).trimmed();
        if (device.isEmpty())
            return FunctionResult::failure(QStringLiteral("Device name is required."));
        QString error;
        if (!resolveDevice(int(InputType::Camera), device, item.deviceId, item.deviceName, error))
            return FunctionResult::failure(error);
        item.type = InputType::Camera;
        item.title = item.deviceName;

        static const QRegularExpression sizeSeparator(QStringLiteral("[xX]"));
        const QStringList size = parts.value(1).trimmed().split(sizeSeparator, Qt::SkipEmptyParts);
        if (size.size() == 2) {
            item.width = size[0].toInt();
            item.height = size[1].toInt();
        }
        bool fpsOk = false;
        const double fps = parts.value(2).trimmed().toDouble(&fpsOk);
        item.fps = fpsOk && std::isfinite(fps) ? fps : 0.0;

        const QString audioDevice = parts.value(3).trimmed();
        if (!audioDevice.isEmpty()) {
            QString audioName;
            if (!resolveDevice(int(InputType::AudioInput), audioDevice, item.audioDeviceId, audioName, error))
                return FunctionResult::failure(error);
        }
        item.hasAudio = !item.audioDeviceId.isEmpty();
        return insertNewInput(std::move(item));
    }

    if (isAnyWord(kind, {"AudioInput", "AudioCapture", "Audio"})) {
        if (fields.isEmpty())
            return FunctionResult::failure(QStringLiteral("Device name is required."));
        QString error;
        if (!resolveDevice(int(InputType::AudioInput), fields, item.deviceId, item.deviceName, error))
            return FunctionResult::failure(error);
        item.type = InputType::AudioInput;
        item.title = item.deviceName;
        item.hasAudio = true;
        return insertNewInput(std::move(item));
    }

    if (isAnyWord(kind, {"Colour", "Color"})) {
        const QString compact = QString(fields).remove(QLatin1Char(' '));
        if (isAnyWord(compact, {"ColourBars", "ColorBars"})) {
            // Colour bars belong to the extra kinds.
            QString error;
            for (Area* area : std::as_const(areaList_)) {
                if (!area->buildInput(QStringLiteral("ColourBars"), QString(), item, error))
                    continue;
                if (!error.isEmpty())
                    return FunctionResult::failure(error);
                return insertNewInput(std::move(item));
            }
            return FunctionResult::failure(QStringLiteral("Input type not supported yet: %1").arg(kind));
        }
        static const QRegularExpression hexDigits(QStringLiteral("^([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"));
        QColor colour(Qt::black);
        if (!fields.isEmpty()) {
            const QString text = hexDigits.match(fields).hasMatch() ? QLatin1Char('#') + fields : fields;
            colour = QColor::fromString(text);
            if (!colour.isValid())
                return FunctionResult::failure(QStringLiteral("Invalid colour: %1").arg(fields));
        }
        item.type = InputType::Colour;
        item.colour = colour;
        item.title = QStringLiteral("Colour");
        return insertNewInput(std::move(item));
    }

    if (isWord(kind, "Blank")) {
        item.type = InputType::Blank;
        item.title = QStringLiteral("Blank");
        return insertNewInput(std::move(item));
    }

    if (isWord(kind, "Image")) {
        if (!isExistingFile(mediaPath(fields)))
            return FunctionResult::failure(QStringLiteral("Image file not found: %1").arg(fields));
        const QFileInfo info(mediaPath(fields));
        item.type = InputType::Image;
        item.file = info.absoluteFilePath();
        item.title = info.fileName();
        return insertCallersInput(call, std::move(item), fields);
    }

    // The kinds of the areas, each asked in turn.
    for (Area* area : std::as_const(areaList_)) {
        QString error;
        if (!area->buildInput(kind, fields, item, error))
            continue;
        if (!error.isEmpty())
            return FunctionResult::failure(error);
        // A page of this computer (a file: address, or one of its servers)
        // would show its files, or act as a caller on this computer, for a
        // caller on the network without the password; so would a stream of
        // it. What such a caller's page or stream loads later is held to the
        // same rule wherever it leads (InputItem::elsewhereOnly).
        if (call.untrustedPeer && item.type == InputType::Browser
            && !platform::net::isOutsidePageAddress(QUrl(item.sourceParams.url.trimmed())))
            return FunctionResult::failure(refusedPageMessage(item.sourceParams.url));
        if (call.untrustedPeer && namesThisComputer(item))
            return FunctionResult::failure(thisComputerMessage());
        return insertCallersInput(call, std::move(item), fields);
    }
    return FunctionResult::failure(QStringLiteral("Input type not supported yet: %1").arg(kind));
}

bool Engine::audioBusEnabled(int slot) const
{
    return tolv::audioBusEnabled(settings_, slot);
}

void Engine::applyNewInputAudioDefaults(InputItem& item) const
{
    const int slot = defaultAudioBusSlot(settings_);
    if (slot >= 1 && slot <= kAudioBuses && audioBusEnabled(slot)) {
        item.sendToMaster = false;
        item.audio.busses = 1u << (slot - 1);
    } else {
        item.sendToMaster = true;
    }
    item.audio.delayMs = qBound(0, settings_.audio.defaultDelayMs, 2000);
    item.audio.soloPFL = settings_.audio.defaultSoloPFL;
    item.audio.metersPreFader = settings_.audio.defaultMetersPreFader;
}

FunctionResult Engine::insertCallersInput(const FunctionCall& call, InputItem item, const QString& fields)
{
    // The program's own files (downloads, secrets, the last production) are
    // no input of a caller on the network without the password: a file
    // planted there would be opened as this computer's. Nor is a file that
    // is not what the input shows (a text file as a video, a PDF as slides):
    // it would show its content to that caller.
    if (call.untrustedPeer) {
        if (const QString file = programFileOf(item); !file.isEmpty())
            return programFileRefusal(item.type, fields, file);
        if (const QString file = holdInputFiles(item); !file.isEmpty())
            return programFileRefusal(item.type, fields, file);
        // The pictures a title's template gives its fields are that caller's,
        // as they are once the production is saved and opened again.
        noteTitlePictures(item.titleData);
    }
    return insertNewInput(std::move(item));
}

FunctionResult Engine::insertNewInput(InputItem item, bool soundDefaults)
{
    if (state_.inputs.size() >= kMaxInputs)
        return FunctionResult::failure(tooManyInputsMessage());
    // A name made of what the caller gave (a path, an address, a source).
    item.title = cutName(item.title);
    item.autoPlay = settings_.options.autoPlayActive;
    item.autoRestart = settings_.options.autoRestartActive;
    item.autoPause = settings_.options.autoPausePreview;
    item.audioAuto = settings_.audio.autoMixing;
    if (soundDefaults)
        applyNewInputAudioDefaults(item);

    const QUuid key = item.key;
    state_.inputs.append(std::move(item));
    lastAddedKey_ = key;
    if (state_.program.isNull())
        state_.program = key;
    if (state_.preview.isNull())
        state_.preview = key;

    InputItem& added = state_.inputs.last();
    if (soundDefaults && added.hasAudio && added.audioAuto)
        added.muted = !inputOnAir(state_, key);
    inputsDirty();
    return FunctionResult::success();
}

FunctionResult Engine::removeInput(const FunctionCall& call)
{
    QString error;
    const QUuid key = resolveInput(call.input, &error);
    if (key.isNull())
        return FunctionResult::failure(error);

    // Inputs an area removes its own way (the pair of an instant replay).
    for (Area* area : std::as_const(areaList_)) {
        if (std::optional<FunctionResult> removed = area->removeInput(key))
            return *removed;
    }

    const RunningTransition& t = state_.transition;
    const bool finished = t.running && (t.from == key || t.to == key);
    if (finished)
        finishTransitionNow();

    const int position = numberOf(key) - 1;
    if (position < 0)
        return FunctionResult::failure(QStringLiteral("Input not found: %1").arg(call.input.trimmed()));
    undoList_.append(RemovedInput{state_.inputs.at(position), position});
    while (undoList_.size() > kUndoLimit)
        undoList_.removeFirst();

    state_.inputs.removeAt(position);
    forgetInput(key);
    inputsDirty();
    // Calls held back while the transition ran would otherwise wait for
    // some later transition to end.
    if (finished)
        processQueue();
    return FunctionResult::success();
}

void Engine::forgetInput(const QUuid& key)
{
    if (key.isNull())
        return;
    if (state_.preview == key)
        state_.preview = QUuid();
    if (state_.program == key)
        state_.program = QUuid();
    for (int i = 0; i < kOverlayChannels; ++i) {
        if (state_.overlays[i].key == key)
            overlayClear(i);
        if (state_.overlays[i].lastKey == key)
            state_.overlays[i].lastKey = QUuid();
    }
}

QList<const InputItem*> Engine::undoListItems() const
{
    QList<const InputItem*> items;
    items.reserve(undoList_.size());
    for (const RemovedInput& entry : undoList_)
        items.append(&entry.item);
    return items;
}

FunctionResult Engine::undo()
{
    if (undoList_.isEmpty())
        return FunctionResult::failure(QStringLiteral("Nothing to undo."));
    if (state_.inputs.size() >= kMaxInputs)
        return FunctionResult::failure(tooManyInputsMessage());
    RemovedInput entry = undoList_.takeLast();
    const qsizetype at = std::min<qsizetype>(entry.position, state_.inputs.size());
    state_.inputs.insert(at, std::move(entry.item));
    inputsDirty();
    return FunctionResult::success();
}

} // namespace tolv
