/*
 * Turns a replay session into XML and back, in two separate forms: the events and options as a
 * file in the session folder, and the recording configuration as an element inside a caller's
 * larger document. Saving copies the present file to the backup before replacing it, and loading
 * tries the file first and the backup second. Session reading fills a fresh state and copies it
 * over once the whole text has parsed, so a failed first attempt cannot leave traces for the
 * second. Configuration reading works directly on the caller's object and on a reader already
 * placed on the element.
 */
#include "replay/sessionfile.h"

#include "engine/model/replaystate.h"
#include "engine/model/replaytext.h"
#include "engine/preset/presetvalues.h"
#include "platform/files.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <algorithm>
#include <limits>

namespace tolv::replay {

namespace {

using preset::attr;
using preset::pathText;
using preset::readInt;
using preset::readPath;
using preset::readReal;
using preset::readText;
using preset::readTruth;
using preset::truth;

const QLatin1String kFileName("replay-events.xml");
const QLatin1String kBackupSuffix(".backup");

// Callers check for an empty folder first; without that the path would start at the root,
// "/replay-events.xml".
QString sessionPath(const ReplayState& state)
{
    return state.config.folder + u'/' + kFileName;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString transitionText(const ReplayTransition& transition)
{
    // Gives the form readTransition takes apart, such as an effect, a comma and 500; the duration
    // is written even when it is 0, because a text without it is ignored on reading.
    return transition.effect + u',' + QString::number(transition.durationMs);
}

// "<effect>,<ms>": exactly two pieces, a known effect and a duration of 0 or
// more; anything else keeps the transition.
void readTransition(const QXmlStreamAttributes& a, const char* name, ReplayTransition& transition)
{
    // Stricter than the reader for typed values about the number of pieces, but without its 60000
    // ms ceiling. An empty text splits into one piece and so changes nothing.
    const QStringList pieces = readText(a, name).split(u',');
    if (pieces.size() != 2)
        return;
    const QString effect = canonicalTransitionEffect(pieces.at(0));
    bool ok = false;
    const int duration = pieces.at(1).toInt(&ok, 10);
    if (effect.isEmpty() || !ok || duration < 0)
        return;
    transition.effect = effect;
    transition.durationMs = duration;
}

void readOptions(const QXmlStreamAttributes& a, ReplayState& s)
{
    // A fresh state supplies the fallbacks for the switches, so they follow the defaults of
    // ReplayState instead of being repeated here.
    const ReplayState defaults;
    // Out-of-range numbers are pulled to the nearest limit rather than dropped: 75 becomes 60 and
    // -5 becomes 0.
    s.preRoll = std::clamp(readInt(a, "preRoll", 0), 0, 60);
    s.postRoll = std::clamp(readInt(a, "postRoll", 0), 0, 60);
    s.doubleClickPlay = readTruth(a, "doubleClickPlay", defaults.doubleClickPlay);
    s.autoSort = readTruth(a, "autoSort", defaults.autoSort);
    s.continuePlayback = readTruth(a, "continuePlayback", defaults.continuePlayback);
    s.playEventsToOutput = readTruth(a, "playEventsToOutput", defaults.playEventsToOutput);
    // Two widths exist, 3 and 4; any other number, 7 for instance, becomes 4.
    s.idDigits = readInt(a, "idDigits", 4) == 3 ? 3 : 4;
    s.musicFile = readPath(a, "musicFile");
    s.showLiveSources = readTruth(a, "showLiveSources", defaults.showLiveSources);
    s.previewAllAngles = readTruth(a, "previewAllAngles", defaults.previewAllAngles);
    s.audioBelow100 = readTruth(a, "audioBelow100", defaults.audioBelow100);
    s.onlyVideoOnMultiView = readTruth(a, "onlyVideoOnMultiView", defaults.onlyVideoOnMultiView);
}

ReplayEvent readEvent(const QXmlStreamAttributes& a)
{
    // Damaged attributes do not reject the event. It is kept with neutral values: in point 0, out
    // point -1, speed -1 and camera bits 0, so the rest of its data survives.
    ReplayEvent event;
    event.id = readInt(a, "id", 0);
    bool ok = false;
    const qint64 in = a.value(QLatin1String("in")).toLongLong(&ok, 10);
    event.inMs = ok ? in : 0;
    const qint64 out = a.value(QLatin1String("out")).toLongLong(&ok, 10);
    event.outMs = ok ? out : -1;
    // Speeds are fractions up to 1; a larger or unreadable one means none.
    const double speed = readReal(a, "speed", -1.0);
    event.speed = speed > 1.0 ? -1.0 : speed;
    const uint cameras = a.value(QLatin1String("cameras")).toUInt(&ok, 10);
    event.cameras = ok ? cameras : 0;
    event.text = readText(a, "text");
    // Empty pieces are skipped, so "a;;b" gives two tags and an empty text gives none.
    event.tags = readText(a, "tags").split(u';', Qt::SkipEmptyParts);
    return event;
}

bool readFile(const QString& path, ReplayState& state, QString* error)
{
    QByteArray bytes;
    QString reason;
    // The size limit applies before parsing, so an oversized file is refused here and its reason
    // goes into the same message as a parse error.
    if (!platform::files::readRegular(path, kMaxSessionFileBytes, &bytes, &reason)) {
        setError(error, QStringLiteral("Replay session file is damaged: %1").arg(reason));
        return false;
    }
    return readSessionFile(bytes, state, error);
}

} // namespace

QByteArray writeSessionFile(const ReplayState& state)
{
    // The writer appends straight to this array, which is complete once writeEndDocument has run.
    // Attributes have to be written right after their element is started, before any child element
    // or text.
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("replaySession"));
    attr(w, "version", 1);
    attr(w, "nextEventId", state.nextEventId);

    // An empty element still accepts attributes until the next element is started, so the option
    // values below belong to it and it needs no matching end call.
    w.writeEmptyElement(QStringLiteral("options"));
    attr(w, "preRoll", state.preRoll);
    attr(w, "postRoll", state.postRoll);
    truth(w, "doubleClickPlay", state.doubleClickPlay);
    truth(w, "autoSort", state.autoSort);
    truth(w, "continuePlayback", state.continuePlayback);
    truth(w, "playEventsToOutput", state.playEventsToOutput);
    attr(w, "idDigits", state.idDigits);
    attr(w, "musicFile", pathText(state.musicFile));
    truth(w, "showLiveSources", state.showLiveSources);
    truth(w, "previewAllAngles", state.previewAllAngles);
    truth(w, "audioBelow100", state.audioBelow100);
    truth(w, "onlyVideoOnMultiView", state.onlyVideoOnMultiView);

    w.writeStartElement(QStringLiteral("tags"));
    for (const QString& tag : state.tags)
        w.writeTextElement(QStringLiteral("tag"), tag);
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("lists"));
    // Lists without events are written too, since their names have to survive. The index
    // attribute, counted from 0, decides the place on reading, not the order in the file.
    for (int i = 0; i < kReplayLists; ++i) {
        w.writeStartElement(QStringLiteral("list"));
        attr(w, "index", i);
        attr(w, "name", state.listNames[size_t(i)]);
        for (const ReplayEvent& event : state.lists[size_t(i)].events) {
            w.writeStartElement(QStringLiteral("event"));
            attr(w, "id", event.id);
            attr(w, "in", QString::number(event.inMs));
            attr(w, "out", QString::number(event.outMs));
            // Six significant digits are kept, so a speed of 0.33333333 is stored as 0.333333.
            attr(w, "speed", QString::number(event.speed, 'g', 6));
            attr(w, "cameras", QString::number(event.cameras));
            attr(w, "text", event.text);
            if (!event.tags.isEmpty())
                attr(w, "tags", event.tags.join(u';'));
            // Angle numbers in the file count from 1 while the array counts from 0. Empty angles
            // are left out, and a reader leaves those slots as a new event has them.
            for (int n = 1; n <= kReplayCameras; ++n) {
                const QString& angle = event.angles[size_t(n - 1)];
                if (angle.isEmpty())
                    continue;
                w.writeEmptyElement(QStringLiteral("angle"));
                attr(w, "number", n);
                attr(w, "text", angle);
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement(); // lists

    w.writeEndElement(); // replaySession
    w.writeEndDocument();
    return bytes;
}

bool readSessionFile(const QByteArray& bytes, ReplayState& state, QString* error)
{
    QXmlStreamReader r(bytes);
    // Moves past the XML declaration and any leading comments to the root element, whose name
    // tells a foreign document from a session file.
    while (!r.atEnd() && !r.isStartElement())
        r.readNext();
    if (!r.isStartElement() || r.name() != QLatin1String("replaySession")) {
        setError(error, QStringLiteral("Not a replay session file."));
        return false;
    }

    // Everything is collected here instead of in the caller's state, which stays untouched until
    // the parse is known to have succeeded.
    ReplayState read;
    read.nextEventId = readInt(r.attributes(), "nextEventId", 0);
    ReplayEventList* list = nullptr; // the current list
    ReplayEvent* event = nullptr;    // the current event, in *list

    // One flat loop handles all depths: wrappers such as "tags" and "lists" match no branch and
    // are passed over, and so are unknown elements. The list and event pointers carry the nesting.
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Clearing the pointer keeps a stray angle after the event from being written into it.
            if (r.name() == QLatin1String("event"))
                event = nullptr;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = r.name();
        const QXmlStreamAttributes a = r.attributes();
        if (name == QLatin1String("tag")) {
            // This call also consumes the tag's end element, so the loop continues behind it.
            const QString tag = r.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            if (!tag.isEmpty())
                read.tags.append(tag);
        } else if (name == QLatin1String("list")) {
            const int index = readInt(a, "index", -1);
            if (index >= 0 && index < kReplayLists) {
                list = &read.lists[size_t(index)];
                read.listNames[size_t(index)] = readText(a, "name");
            } else {
                list = nullptr; // its events are dropped
            }
        } else if (name == QLatin1String("event")) {
            // Without a current list the event pointer stays null as well, so the angles of a
            // dropped event are dropped with it.
            if (!list)
                continue;
            list->events.append(readEvent(a));
            // The pointer goes into the list's own storage, which a later append may move. It is
            // therefore taken anew after each append and not used across one.
            event = &list->events.last();
            // Above every id read; an id at the top of the range keeps the
            // counter there instead of wrapping.
            read.nextEventId = int(std::max<qint64>(
                read.nextEventId, std::min<qint64>(qint64(event->id) + 1, std::numeric_limits<int>::max())));
        } else if (name == QLatin1String("angle")) {
            const int number = readInt(a, "number", 0);
            if (event && number >= 1 && number <= kReplayCameras)
                event->angles[size_t(number - 1)] = readText(a, "text");
        } else if (name == QLatin1String("options")) {
            readOptions(a, read);
        }
    }
    // A parse error also ends the loop above, so a file cut off halfway arrives here with some
    // events already read; returning now discards them.
    if (r.hasError()) {
        setError(error, QStringLiteral("Replay session file is damaged: %1").arg(r.errorString()));
        return false;
    }

    // Copied field by field, because assigning the whole state would also overwrite the folder and
    // the rest of the configuration, which this file does not hold.
    state.lists = read.lists; // selections are empty in the fresh lists
    state.preRoll = read.preRoll;
    state.postRoll = read.postRoll;
    state.doubleClickPlay = read.doubleClickPlay;
    state.autoSort = read.autoSort;
    state.continuePlayback = read.continuePlayback;
    state.playEventsToOutput = read.playEventsToOutput;
    state.idDigits = read.idDigits;
    state.listNames = read.listNames;
    state.musicFile = read.musicFile;
    state.tags = read.tags;
    state.showLiveSources = read.showLiveSources;
    state.previewAllAngles = read.previewAllAngles;
    state.audioBelow100 = read.audioBelow100;
    state.onlyVideoOnMultiView = read.onlyVideoOnMultiView;
    state.nextEventId = read.nextEventId;
    return true;
}

bool saveSession(const ReplayState& state, QString* error)
{
    // A session without a folder counts as saved, so callers need no special case for it.
    if (state.config.folder.isEmpty())
        return true;
    const QString path = sessionPath(state);
    QDir().mkpath(state.config.folder);
    // The text before this save becomes the backup; a backup that cannot
    // be made does not stop the save.
    QByteArray earlier;
    // The backup stays one save behind: after saving A, B and C the file holds C and the backup B.
    // On a first save there is nothing to read and no backup is written.
    if (platform::files::readRegular(path, kMaxSessionFileBytes, &earlier))
        platform::files::writeAtomic(path + kBackupSuffix, earlier);
    if (!platform::files::writeAtomic(path, writeSessionFile(state))) {
        setError(error, QStringLiteral("Replay session file cannot be written: %1").arg(path));
        return false;
    }
    return true;
}

bool loadSession(ReplayState& state, QString* error)
{
    // Returns false without touching the error text, unlike the case of two missing files, which
    // sets it to empty.
    if (state.config.folder.isEmpty())
        return false;
    const QString path = sessionPath(state);
    QString lastError;
    if (QFileInfo::exists(path)) {
        // A failure here is remembered but not final: if the backup reads, the call succeeds and
        // this message is dropped; if there is no backup, this message is the one reported.
        if (readFile(path, state, &lastError))
            return true;
    }
    const QString backup = path + kBackupSuffix;
    if (QFileInfo::exists(backup) && readFile(backup, state, &lastError))
        return true;
    setError(error, lastError);
    return false;
}

void writeConfig(QXmlStreamWriter& w, const ReplaySessionConfig& config)
{
    w.writeStartElement(QStringLiteral("session"));
    attr(w, "folder", pathText(config.folder));
    attr(w, "resolution", QString::number(config.width) + u'x' + QString::number(config.height));
    attr(w, "frameRate", config.frameRate);
    attr(w, "quality", config.quality);
    truth(w, "autoDelete", config.autoDelete);
    attr(w, "buffer", config.buffer);
    attr(w, "audioSource", config.audioSource);
    attr(w, "masterChannels", config.masterChannels);
    attr(w, "inTransition", transitionText(config.inTransition));
    attr(w, "outTransition", transitionText(config.outTransition));
    attr(w, "eventTransition", transitionText(config.eventTransition));
    truth(w, "matchSpeed", config.matchSpeed);
    for (int n = 1; n <= kReplayCameras; ++n) {
        // Every camera gets an element, even one without a source, so that reading the element
        // back also clears a source set earlier.
        w.writeEmptyElement(QStringLiteral("camera"));
        attr(w, "number", n);
        attr(w, "source", cameraSourceText(config.cameras[size_t(n - 1)]));
        const QString& storage = config.storage[size_t(n - 1)];
        if (!storage.isEmpty())
            attr(w, "storage", pathText(storage));
    }
    w.writeEndElement();
}

void readConfig(QXmlStreamReader& r, ReplaySessionConfig& config)
{
    // Name and attributes are copied before the reader moves on, since its name is a view that the
    // next readNext invalidates.
    const QString element = r.name().toString();
    const QXmlStreamAttributes a = r.attributes();
    config.folder = readPath(a, "folder");

    // Width and height are taken as a pair: "1920x1080" sets both, while "1920x" or "0x1080" keeps
    // the earlier size.
    const QStringList size = readText(a, "resolution").split(u'x');
    if (size.size() == 2) {
        bool widthOk = false;
        bool heightOk = false;
        const int width = size.at(0).toInt(&widthOk, 10);
        const int height = size.at(1).toInt(&heightOk, 10);
        if (widthOk && heightOk && width >= 1 && height >= 1) {
            config.width = width;
            config.height = height;
        }
    }
    // The canonical lookups give an empty text for an unknown entry, and the earlier setting then
    // stays; the same pattern serves quality, audio source and master channels.
    const QString rate = canonicalFrameRate(readText(a, "frameRate"));
    if (!rate.isEmpty())
        config.frameRate = rate;
    const QString quality = listedEntry(qualities(), readText(a, "quality"));
    if (!quality.isEmpty())
        config.quality = quality;
    config.autoDelete = readTruth(a, "autoDelete", false);
    // Limited to 1 to 8, so 12 becomes 8 and 0 becomes 1.
    config.buffer = std::clamp(readInt(a, "buffer", 1), 1, 8);
    const QString audio = canonicalAudioSource(readText(a, "audioSource"));
    if (!audio.isEmpty())
        config.audioSource = audio;
    const QString master = canonicalMasterChannels(readText(a, "masterChannels"));
    if (!master.isEmpty())
        config.masterChannels = master;
    readTransition(a, "inTransition", config.inTransition);
    readTransition(a, "outTransition", config.outTransition);
    readTransition(a, "eventTransition", config.eventTransition);
    config.matchSpeed = readTruth(a, "matchSpeed", false);

    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        // Stops on the element's own end and leaves the reader there, so the caller can go on with
        // what follows it in the document.
        if (token == QXmlStreamReader::EndElement && r.name() == element)
            break;
        if (token != QXmlStreamReader::StartElement || r.name() != QLatin1String("camera"))
            continue;
        const QXmlStreamAttributes c = r.attributes();
        const int number = readInt(c, "number", 0);
        if (number < 1 || number > kReplayCameras)
            continue;
        // Source and storage are replaced together for a camera that is listed; cameras without an
        // element keep what the configuration held.
        config.cameras[size_t(number - 1)] = cameraSourceFromText(readText(c, "source"));
        config.storage[size_t(number - 1)] = readPath(c, "storage");
    }
}

} // namespace tolv::replay
