/*
 * Sets one replay property, given as a name and a text, in a ReplayState. applyReplayProperty
 * walks a chain of name tests; the branch that matches checks the text, stores the result and
 * returns, so at most one property changes per call. The helpers above it find the plain switches,
 * the transitions and the numbers at the end of names such as "Camera3". For a held caller,
 * folders go through heldReplayFolder, which turns a bare name into a path below the recording
 * folder.
 */
#include "replay/replayproperty.h"

#include "engine/engine.h"
#include "engine/model/functioncall.h"
#include "engine/model/replaystate.h"
#include "engine/model/replaytext.h"
#include "callers/callerwrites.h"
#include "platform/files.h"
#include "replay/replayvalues.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace tolv {

namespace {

bool is(const QString& name, const char* word)
{
    return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The whole number after a prefix of the name (any case), within low..high.
bool numberAfter(const QString& name, QLatin1String prefix, int low, int high, int& n)
{
    // For "Camera3" with the prefix "Camera", mid(6) leaves "3" and n becomes 3; "Camera" alone or
    // "Camera9" with a limit of 8 fails and leaves n untouched. The caller must have tested the
    // prefix, since only its length is used here.
    int read = 0;
    if (!parseReplayInt(name.mid(prefix.size()), read) || read < low || read > high)
        return false;
    n = read;
    return true;
}

// The switches set by a plain truth value, by property name.
bool* truthField(ReplayState& s, const QString& name)
{
    struct Field {
        const char* name;
        bool ReplayState::*member;
    };
    // Only direct bool members of ReplayState fit this table, because a member pointer cannot
    // reach into a nested struct; switches inside config and exportOptions are therefore tested
    // one by one below.
    static const Field fields[] = {
        {"DoubleClickPlay", &ReplayState::doubleClickPlay},
        {"AutoSort", &ReplayState::autoSort},
        {"ContinuePlayback", &ReplayState::continuePlayback},
        {"PlayEventsToOutput", &ReplayState::playEventsToOutput},
        {"ShowLiveSources", &ReplayState::showLiveSources},
        {"PreviewAllAngles", &ReplayState::previewAllAngles},
        {"AudioBelow100", &ReplayState::audioBelow100},
        {"OnlyVideoOnMultiView", &ReplayState::onlyVideoOnMultiView},
        {"Loop", &ReplayState::loop},
        {"Music", &ReplayState::music},
    };
    if (is(name, "AutoDelete"))
        return &s.config.autoDelete;
    if (is(name, "MatchSpeed"))
        return &s.config.matchSpeed;
    if (is(name, "ExportSeparate"))
        return &s.exportOptions.separate;
    for (const Field& field : fields) {
        if (is(name, field.name))
            return &(s.*field.member);
    }
    return nullptr;
}

// The result points into the given state, so writing through it changes the state at once. Null
// means that the name is no transition and the chain of tests goes on.
ReplayTransition* transitionField(ReplayState& s, const QString& name)
{
    if (is(name, "InTransition"))
        return &s.config.inTransition;
    if (is(name, "OutTransition"))
        return &s.config.outTransition;
    if (is(name, "EventTransition"))
        return &s.config.eventTransition;
    return nullptr;
}

// The result is always false, so a branch can set the message and leave in one statement.
bool fail(QString& error, const QString& message)
{
    error = message;
    return false;
}

} // namespace

// An empty name gives the Replay folder itself, "Match1" gives the folder Match1 in it, and a
// refused name gives a null string. Callers must test for null before they use the path. Nothing
// is created on disk here.
QString heldReplayFolder(const QString& recordings, const QString& name)
{
    const QString text = name.trimmed();
    const QString replay = QDir::cleanPath(QDir::fromNativeSeparators(recordings) + QStringLiteral("/Replay"));
    if (text.isEmpty())
        return replay;
    if (!platform::files::isPlainFileName(text))
        return QString();
    // A name that is a link leads where its maker chose, not into the
    // Replay folder.
    const QString folder = replay + QLatin1Char('/') + text;
    if (QFileInfo(folder).isSymLink())
        return QString();
    return folder;
}

// Returns true once the value is stored; otherwise false, with the reason in error. Folder,
// Resolution and FrameRate are accepted only while creating is true, and a few others are refused
// during a recording. The order of the tests matters: a name that starts with Camera, Storage or
// EventName ends in its prefix branch, so a new property with such a start has to be tested before
// it.
bool applyReplayProperty(const Engine& engine, ReplayState& state, const QString& name, const QString& value,
                         bool creating, QString& error, bool held)
{
    const QString v = value.trimmed();
    const QString fixed = QStringLiteral("%1 cannot change after the replay session was created.").arg(name);
    ReplaySessionConfig& config = state.config;
    // A held caller's folder: a plain name in the recording folder's Replay folder.
    const auto heldFolder = [&engine, &error](const QString& text, QString* folder) {
        *folder = heldReplayFolder(engine.settings().recordingDirectory(), text);
        if (folder->isNull())
            return fail(error, localFilesMessage());
        return true;
    };

    if (is(name, "Folder")) {
        if (!creating)
            return fail(error, fixed);
        if (held)
            return heldFolder(v, &config.folder);
        config.folder = QDir::fromNativeSeparators(v);
        return true;
    }
    if (is(name, "Resolution")) {
        if (!creating)
            return fail(error, fixed);
        if (!replay::resolutions().contains(v))
            return fail(error, QStringLiteral("Unknown replay resolution: %1").arg(value));
        // The split relies on the list check above, since toInt is used without a check of its
        // own: "1920x1080" has its x at 4, which gives the width 1920 and the height 1080.
        const qsizetype x = v.indexOf(u'x');
        config.width = v.left(x).toInt();
        config.height = v.mid(x + 1).toInt();
        return true;
    }
    if (is(name, "FrameRate")) {
        if (!creating)
            return fail(error, fixed);
        // What is stored is the canonical spelling, not the caller's text; an empty result marks
        // an unknown rate.
        const QString rate = replay::canonicalFrameRate(v);
        if (rate.isEmpty())
            return fail(error, QStringLiteral("Unknown replay frame rate: %1").arg(value));
        config.frameRate = rate;
        return true;
    }
    if (is(name, "Quality")) {
        const QString quality = replay::listedEntry(replay::qualities(), v);
        if (quality.isEmpty())
            return fail(error, QStringLiteral("Quality must be HQ, SQ or LQ."));
        config.quality = quality;
        return true;
    }
    if (is(name, "Buffer")) {
        int seconds = 0;
        if (!parseReplayInt(v, seconds) || seconds < 1 || seconds > 8)
            return fail(error, QStringLiteral("Buffer must be 1-8 seconds."));
        config.buffer = seconds;
        return true;
    }

    const QLatin1String camera("Camera");
    const QLatin1String storage("Storage");
    const bool isCamera = name.startsWith(camera, Qt::CaseInsensitive);
    if (isCamera || name.startsWith(storage, Qt::CaseInsensitive)) {
        int n = 0;
        // The number is checked before anything else, so a camera out of range is reported as an
        // unknown property even during a recording. It counts from 1, the arrays from 0.
        if (!numberAfter(name, isCamera ? camera : storage, 1, kReplayCameras, n))
            return fail(error,
                        QStringLiteral("Unknown replay property: %1 (cameras 1-%2).")
                            .arg(name, QString::number(kReplayCameras)));
        if (isCamera) {
            if (state.recording)
                return fail(error, QStringLiteral("Stop the replay recording before changing cameras."));
            return parseReplayCameraSource(v, engine, config.cameras[size_t(n - 1)], error);
        }
        // An empty value or "Session" is stored as an empty string, which stands for no folder of
        // the camera's own. It names no path, so a held caller may set it too.
        const bool session = v.isEmpty() || v.compare(QLatin1String("Session"), Qt::CaseInsensitive) == 0;
        if (held && !session) {
            // The path stays in a local until the folder has been made, so a refusal leaves the
            // camera's earlier storage in place.
            QString folder;
            if (!heldFolder(v, &folder))
                return false;
            // A camera's storage of its own, as the session's folder; named
            // to such a caller by its name in the Replay folder.
            QString refused;
            if (!platform::CallerWrites::shared().makeFolder(folder, &refused))
                return fail(error, QStringLiteral("The replay storage folder cannot be created: %1 (%2)")
                                       .arg(QFileInfo(folder).fileName(), refused));
            config.storage[size_t(n - 1)] = folder;
            return true;
        }
        config.storage[size_t(n - 1)] = session ? QString() : QDir::fromNativeSeparators(v);
        return true;
    }

    if (is(name, "AudioSource")) {
        const QString source = replay::canonicalAudioSource(v);
        if (source.isEmpty())
            return fail(error, QStringLiteral("Unknown replay audio source: %1").arg(value));
        config.audioSource = source;
        // Emptied together with the change, so that no current source chosen under the old setting
        // stays behind.
        state.currentAudioSource.clear();
        return true;
    }
    if (is(name, "MasterChannels")) {
        const QString channels = replay::canonicalMasterChannels(v);
        if (channels.isEmpty())
            return fail(error, QStringLiteral("Unknown master audio channels: %1").arg(value));
        if (state.recording)
            return fail(error, QStringLiteral("Stop the replay recording before changing the audio channels."));
        config.masterChannels = channels;
        return true;
    }
    // The parser's result is returned directly, so a bad value ends here with its error and does
    // not run on to the unknown property message.
    if (ReplayTransition* transition = transitionField(state, name))
        return parseReplayTransition(v, *transition, error);
    if (is(name, "PreRoll") || is(name, "PostRoll")) {
        int seconds = 0;
        if (!parseReplayInt(v, seconds) || seconds < 0 || seconds > 60)
            return fail(error, QStringLiteral("%1 must be 0-60 seconds.").arg(name));
        (is(name, "PreRoll") ? state.preRoll : state.postRoll) = seconds;
        return true;
    }
    if (is(name, "IdDigits")) {
        int digits = 0;
        if (!parseReplayInt(v, digits) || (digits != 3 && digits != 4))
            return fail(error, QStringLiteral("IdDigits must be 3 or 4."));
        state.idDigits = digits;
        return true;
    }
    const QLatin1String eventName("EventName");
    if (name.startsWith(eventName, Qt::CaseInsensitive)) {
        int n = 0;
        if (!numberAfter(name, eventName, 1, kReplayLists, n))
            return fail(error, QStringLiteral("Unknown replay property: %1 (event lists 1-20).").arg(name));
        // Takes the untrimmed value, unlike the other branches, so spaces around a list's name are
        // kept.
        state.listNames[size_t(n - 1)] = value;
        return true;
    }
    if (is(name, "MusicFile")) {
        state.musicFile = QDir::fromNativeSeparators(v);
        return true;
    }
    if (is(name, "Tags")) {
        // A run of line breaks and bars counts as one separator, and blank pieces are dropped
        // below: "Goal || Foul|" gives Goal and Foul. The new list replaces the old one, so an
        // empty value clears the tags.
        static const QRegularExpression separators(QStringLiteral("[\\r\\n|]+"));
        QStringList tags;
        for (const QString& piece : v.split(separators)) {
            const QString tag = piece.trimmed();
            if (!tag.isEmpty())
                tags.append(tag);
        }
        state.tags = tags;
        return true;
    }
    // The flag points into state, so parseReplayTruth works on the switch itself; the name goes
    // along for its message.
    if (bool* flag = truthField(state, name))
        return parseReplayTruth(v, name, *flag, error);
    if (is(name, "ExportName")) {
        state.exportOptions.name = v;
        return true;
    }
    if (is(name, "ExportQuality")) {
        static const QStringList qualities{QStringLiteral("Avi"), QStringLiteral("MP4High"),
                                           QStringLiteral("MP4Medium"), QStringLiteral("MP4Low")};
        const QString quality = replay::listedEntry(qualities, v);
        if (quality.isEmpty())
            return fail(error, QStringLiteral("ExportQuality must be Avi, MP4High, MP4Medium or MP4Low."));
        state.exportOptions.quality = quality;
        return true;
    }
    if (is(name, "ExportAudioSource")) {
        const QString source = replay::canonicalAudioSource(v);
        if (source.isEmpty())
            return fail(error, QStringLiteral("Unknown replay audio source: %1").arg(value));
        state.exportOptions.audioSource = source;
        return true;
    }
    if (is(name, "ExportAudioChannels")) {
        int channels = 0;
        // Only 2 and 4 pass; 3 is refused although it lies between them.
        if (!parseReplayInt(v, channels) || (channels != 2 && channels != 4))
            return fail(error, QStringLiteral("ExportAudioChannels must be 2 or 4."));
        state.exportOptions.audioChannels = channels;
        return true;
    }
    // Reached only when no test matched the name, and the state is then unchanged.
    return fail(error, QStringLiteral("Unknown replay property: %1").arg(name));
}

} // namespace tolv
