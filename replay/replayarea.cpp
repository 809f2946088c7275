/*
 * Ties the one replay session in the engine's state to the two inputs, A and B, that show it.
 * Adding a replay or loading a preset builds a complete ReplayState on the side and assigns it in
 * one step; removing or closing stops a running recording and saves the session before the state
 * is cleared. The recorder's reports of status and recorded range are merged into the same state,
 * with times on a clock whose bases registerFunctions sets. Changes of the session are announced
 * through the engine's replayChanged signal.
 */
#include "replay/replayarea.h"

#include "api/state/replayxml.h"
#include "callers/callerwrites.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/replaystate.h"
#include "engine/valuetext.h"
#include "platform/files.h"
#include "replay/functions/replayfunctions.h"
#include "replay/replayproperty.h"
#include "replay/sessionfile.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace tolv::replay {

namespace {

// The duration a replay input shows until the tick knows the recorded span.
constexpr qint64 kUnknownDurationMs = -33;

// An absolute, clean folder with "/" separators; a relative one (":x" too,
// which is no built-in resource here) lies in base.
QString absoluteFolder(const QString& folder, const QString& base)
{
    // With the base "C:/Rec", "Show//A/" becomes "C:/Rec/Show/A". An absolute folder is only
    // cleaned, so passing a result through again leaves it unchanged.
    return QDir::cleanPath(platform::files::namesAbsolutePath(folder)
                               ? folder
                               : QDir(QDir::fromNativeSeparators(base)).absolutePath() + u'/' + folder);
}

InputItem replayInput(InputType type, const QString& title)
{
    // The two inputs of a session differ only in type, title and the fresh key, by which the
    // session state refers to them.
    InputItem item;
    item.key = QUuid::createUuid();
    item.type = type;
    item.title = title;
    item.hasAudio = true;
    item.position = 0;
    item.duration = kUnknownDurationMs;
    return item;
}

// Why a replay session was not added: it needs two input places and the
// production has fewer free.
QString replayPlacesMessage(int places, bool held)
{
    // places was already reduced by the inputs kept for this computer when held is set, so the
    // text mentions them; otherwise the number would not match the free places a user can count.
    const QString room = held ? QStringLiteral("callers on the network have room for %1 more (the last %2 of the %3 "
                                               "inputs are kept for this computer)")
                                    .arg(places)
                                    .arg(kInputsKeptForThisComputer)
                                    .arg(kMaxInputs)
                              : QStringLiteral("the production has room for %1 more (it holds at most %2 inputs)")
                                    .arg(places)
                                    .arg(kMaxInputs);
    return QStringLiteral("An Instant Replay adds two inputs, A and B, and %1.").arg(room);
}

} // namespace

QString ReplayArea::name() const
{
    return presetPartKey();
}

ReplayState& ReplayArea::state() const
{
    // A const method hands out a writable reference, because the session lives in the context's
    // state and not in this object.
    return context_.mutableState().replay;
}

void ReplayArea::registerFunctions(FunctionTable& table)
{
    // Both clocks are read together, as replayNowMs takes them for the same moment.
    wallBaseMs_ = QDateTime::currentMSecsSinceEpoch();
    clockBaseMs_ = context_.now();
    registerReplayFunctions(table, *this);
}

std::optional<FunctionResult> ReplayArea::addInputs(const QString& kind, const QString& fields, bool held)
{
    // No result means the kind is not a replay one, which differs from a replay that was refused:
    // that comes back as a failure result.
    if (!isAnyWord(kind, {"Replay", "InstantReplay"}))
        return std::nullopt;
    return addReplayInput(fields, held);
}

std::optional<FunctionResult> ReplayArea::removeInput(const QUuid& key)
{
    // Either key stands for the whole session, so removing A takes B with it and the other way
    // round. Other inputs, and calls without a session, give no result.
    const ReplayState& replay = state();
    if (!replay.active || (key != replay.inputA && key != replay.inputB))
        return std::nullopt;
    return removeReplayPair();
}

void ReplayArea::savePreset(PresetData& data) const
{
    const ReplayState& replay = state();
    // The part is written without a session too, with hasReplay false, which makes
    // openReplayFromPreset leave the state alone. Of each channel only the camera is kept.
    ReplayPresetPart part;
    part.hasReplay = replay.active;
    part.config = replay.config;
    part.channelMode = replay.channelMode;
    for (int c = 0; c < kReplayChannels; ++c)
        part.cameras[size_t(c)] = replay.channels[size_t(c)].camera;
    part.quad = replay.quad;
    setPresetPart(data, part);
}

void ReplayArea::loadPreset(const PresetData& data)
{
    // Closing comes first: the old session is saved to its own folder, and the state is already
    // empty if the preset turns out to hold no replay.
    closeReplaySession();
    openReplayFromPreset(data);
}

void ReplayArea::writeState(StatePlace place, const InputItem* item, QString& out) const
{
    if (place == StatePlace::InputChildren && item)
        out += inputReplayXml(context_.engine(), *item);
}

qint64 ReplayArea::replayNowMs() const
{
    // System time is read only at registration; from then on the context's clock moves this one.
    // With a wall base of 1000000, a clock base of 500 and a clock now at 800, the result is
    // 1000300.
    return wallBaseMs_ + (context_.now() - clockBaseMs_);
}

qint64 ReplayArea::replayFirstMs() const
{
    return firstRecordedMs(state());
}

qint64 ReplayArea::replayLastMs() const
{
    return lastRecordedMs(state(), replayNowMs());
}

void ReplayArea::setReplayRecordingStatus(bool recording, qint64 startMs, const QString& text)
{
    ReplayState& replay = state();
    if (!replay.active)
        return;
    // Only a change between stopped and recording touches the times. A further call with the same
    // recording flag just updates the status text.
    if (recording && !replay.recording) {
        // A start of 0 or less means the caller has none to give, and the present replay time is
        // used.
        const qint64 start = startMs > 0 ? startMs : replayNowMs();
        replay.recordingStartMs = start;
        // A session that already has recordings keeps its earlier beginning; recordingStartMs
        // alone marks the new run.
        if (replay.firstMs <= 0)
            replay.firstMs = start;
        replay.live = true;
    } else if (!recording && replay.recording) {
        // The end never moves back here: with lastMs at 5000 and the clock at 4800 it stays 5000.
        replay.lastMs = std::max(replay.lastMs, replayNowMs());
    }
    replay.recording = recording;
    replay.status = text;
    Engine& engine = context_.engine();
    // An empty text clears the stored status but sends no message.
    if (!text.isEmpty())
        emit engine.replayMessage(text);
    context_.changed(true);
    emit engine.replayChanged();
}

void ReplayArea::reportReplayRange(qint64 firstMs, qint64 lastMs)
{
    ReplayState& replay = state();
    if (!replay.active)
        return;
    replay.firstMs = firstMs < 0 ? 0 : firstMs;
    // While recording, a report that lags behind can't pull the end back. When stopped, the
    // reported value is taken as it is, so the range can also shrink, down to 0 when nothing is
    // left.
    if (replay.recording)
        replay.lastMs = std::max(replay.lastMs, lastMs);
    else
        replay.lastMs = lastMs > 0 ? lastMs : 0;
    context_.changed(true);
}

void ReplayArea::replayDirty()
{
    Engine& engine = context_.engine();
    QString error;
    // A failed save is reported but does not hold back the notifications below, since the state in
    // memory has changed all the same.
    if (!saveSession(state(), &error))
        emit engine.replayMessage(error);
    context_.changed(true);
    emit engine.replayChanged();
}

FunctionResult ReplayArea::addReplayInput(const QString& value, bool held)
{
    // Everything up to the assignment to state() works on the local `fresh`, so a refusal on the
    // way leaves the engine's session and its inputs as they were.
    if (state().active)
        return FunctionResult::failure(QStringLiteral("An Instant Replay input already exists."));
    // The session is its two inputs: refused before anything is made (its
    // folder, its session file, input A) when the production has no room
    // for both, counting the places kept for this computer for a caller on
    // the network.
    const qsizetype most = held ? kMaxInputs - kInputsKeptForThisComputer : kMaxInputs;
    // The production may already hold more inputs than a held caller's limit, which would make the
    // difference negative; the message needs a count of at least 0.
    const qsizetype places = std::max<qsizetype>(most - context_.state().inputs.size(), 0);
    if (places < 2)
        return FunctionResult::failure(replayPlacesMessage(int(places), held));

    const QString recordings = context_.settings().recordingDirectory();
    ReplayState fresh;
    // The value is a folder followed by settings, divided by "|": "Show|X=5" gives the folder
    // "Show" and the property "X" with the value "5". An empty value still yields one empty piece,
    // so first() is valid.
    const QStringList pieces = value.split(u'|');
    QString folder = QDir::fromNativeSeparators(pieces.first().trimmed());
    // A held caller writes no folder of its choosing: a plain name in the
    // recording folder's Replay folder, as its SavePreset names a file.
    if (held) {
        folder = heldReplayFolder(recordings, pieces.first());
        // Only a null folder refuses the call; one that is merely empty goes on to the default
        // below.
        if (folder.isNull())
            return FunctionResult::failure(localFilesMessage());
    }
    if (folder.isEmpty())
        folder = recordings + QStringLiteral("/Replay");
    fresh.config.folder = absoluteFolder(folder, recordings);

    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString setting = pieces.at(i).trimmed();
        if (setting.isEmpty())
            continue;
        const qsizetype equals = setting.indexOf(u'=');
        // Covers a missing "=" as well as a missing name, as in "=5". The split is at the first
        // "=", so a value may contain further ones; it is passed on untrimmed.
        if (equals <= 0)
            return FunctionResult::failure(
                QStringLiteral("Replay settings must be <Property>=<value>: %1").arg(setting));
        QString error;
        if (!applyReplayProperty(context_.engine(), fresh, setting.left(equals).trimmed(), setting.mid(equals + 1),
                                 true, error, held))
            return FunctionResult::failure(error);
    }

    // Repeated because a setting may have put a relative folder into the configuration.
    fresh.config.folder = absoluteFolder(fresh.config.folder, recordings);
    // Such a caller's session is a folder of its own, never the operator's
    // session (whose files it would write over, and could delete); it is
    // named to such a caller by its name in its folder.
    QString refused;
    // Has to come before mkpath, which also succeeds for a folder that already exists and so can't
    // tell a new one from an old one.
    if (held && !platform::CallerWrites::shared().makeFolder(fresh.config.folder, &refused))
        return FunctionResult::failure(QStringLiteral("The replay session folder cannot be created: %1 (%2)")
                                           .arg(QFileInfo(fresh.config.folder).fileName(), refused));
    if (!QDir().mkpath(fresh.config.folder))
        return FunctionResult::failure(QStringLiteral("The replay session folder cannot be created: %1")
                                           .arg(QDir::toNativeSeparators(fresh.config.folder)));
    // Runs once the folder is final, and before the keys, the active flag and the channel cameras
    // are set, so those assignments win over anything it fills in.
    loadSession(fresh);

    // "C:/Rec/Show" names the inputs "Show - A" and "Show - B". The root of a drive has no file
    // name, hence the fallback.
    QString base = QFileInfo(fresh.config.folder).fileName();
    if (base.isEmpty())
        base = QStringLiteral("replay");
    InputItem a = replayInput(InputType::Replay, base + QStringLiteral(" - A"));
    InputItem b = replayInput(InputType::ReplayPreview, base + QStringLiteral(" - B"));
    fresh.active = true;
    fresh.inputA = a.key;
    fresh.inputB = b.key;
    const int cameras[kReplayChannels] = {1, 2, 1, 2};
    for (int c = 0; c < kReplayChannels; ++c)
        fresh.channels[size_t(c)].camera = cameras[c];
    // Assigned before the inputs are appended, so code that runs during the appending already
    // finds an active session with both keys.
    state() = fresh;

    // As every added input: the defaults of new inputs, programme and
    // preview when empty, muted off air under automatic audio; A counts as
    // the input added last.
    const QUuid keyA = a.key;
    context_.appendNewInput(std::move(a));
    context_.appendNewInput(std::move(b));
    context_.setLastAddedKey(keyA);

    saveSession(state());
    context_.inputsDirty();
    emit context_.engine().replayChanged();
    return FunctionResult::success();
}

FunctionResult ReplayArea::removeReplayPair()
{
    Engine& engine = context_.engine();
    // Copied, because the state that holds the keys is cleared before the inputs are removed.
    const QUuid a = state().inputA;
    const QUuid b = state().inputB;
    stopAndSave();

    const RunningTransition& t = context_.state().transition;
    // Kept in a variable, since the answer is needed again at the end, when the transition no
    // longer runs. The transition names its inputs by key and is therefore finished while both
    // still exist.
    const bool involved = t.running && (t.from == a || t.to == a || t.from == b || t.to == b);
    if (involved)
        engine.finishTransitionNow();
    // Cleared after stopAndSave, which still needs the session, and before the removal, so the
    // state never refers to an input that is already gone.
    state() = ReplayState();

    QList<InputItem>& inputs = context_.mutableState().inputs;
    for (const QUuid& key : {a, b}) {
        // The engine is told to forget only a key that was really in the list.
        if (inputs.removeIf([&key](const InputItem& item) { return item.key == key; }) > 0)
            engine.forgetInput(key);
    }
    context_.inputsDirty();
    emit engine.replayChanged();
    // Calls held back while the finished transition ran go on now, as after
    // any removal.
    if (involved)
        engine.processQueue();
    return FunctionResult::success();
}

void ReplayArea::closeReplaySession()
{
    if (!state().active)
        return;
    // Unlike removeReplayPair, this leaves the two inputs in the list and ends only the session.
    stopAndSave();
    state() = ReplayState();
    emit context_.engine().replayChanged();
}

void ReplayArea::stopAndSave()
{
    // There may be no control, in which case just the session is saved. Stopping comes before
    // saving, so an end time that setReplayRecordingStatus moves on during the stop is in the
    // saved session.
    ReplayControl* control = context_.engine().replayControl();
    if (state().recording && control)
        control->stopReplayRecording();
    saveSession(state());
}

void ReplayArea::openReplayFromPreset(const PresetData& data)
{
    ReplayState fresh;
    // Relies on the preset's inputs being in the state already. The first input of each type is
    // taken, and further ones are ignored.
    for (const InputItem& item : context_.state().inputs) {
        if (item.type == InputType::Replay && fresh.inputA.isNull())
            fresh.inputA = item.key;
        else if (item.type == InputType::ReplayPreview && fresh.inputB.isNull())
            fresh.inputB = item.key;
    }
    const ReplayPresetPart part = presetPart(data);
    // A session needs both inputs and a replay part; if one is missing, the state stays as
    // closeReplaySession left it.
    if (fresh.inputA.isNull() || fresh.inputB.isNull() || !part.hasReplay)
        return;

    fresh.active = true;
    fresh.config = part.config;
    fresh.channelMode = part.channelMode;
    for (int c = 0; c < kReplayChannels; ++c)
        fresh.channels[size_t(c)].camera = part.cameras[size_t(c)];
    fresh.quad = part.quad;
    // Needs the preset's configuration in place first. Here the cameras are set beforehand, the
    // reverse of addReplayInput, so whatever this call fills in has the last word.
    loadSession(fresh);

    state() = fresh;
    // Must follow the assignment, because it takes the two keys from the state.
    resetReplayInputs();
    emit context_.engine().replayChanged();
}

void ReplayArea::resetReplayInputs()
{
    const ReplayState& replay = state();
    for (const QUuid& key : {replay.inputA, replay.inputB}) {
        // A key without an input is skipped. The others return to position 0 and the placeholder
        // duration, so no values from the preset remain.
        if (InputItem* item = context_.mutableInput(key)) {
            item->position = 0;
            item->duration = kUnknownDurationMs;
        }
    }
}

} // namespace tolv::replay
