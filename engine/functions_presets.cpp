// The preset functions: open, save, reopen the autosave and start a new
// production, from any control path.
#include "engine/engine.h"
#include "engine/preset/presetdata.h"
#include "engine/preset/presetfiles.h"
#include "callers/callerwrites.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>

namespace tolv {

void Engine::registerPresetFunctions()
{
    reg(QStringLiteral("OpenPreset"),
        [this](const FunctionCall& call) {
            return openPreset(call.value, call.origin, call.untrustedPeer, call.readAhead.get());
        })
        .carries(Parameter::Value, CarriesPath, {}, QStringLiteral("Preset file cannot be opened: %1"));
    reg(QStringLiteral("SavePreset"), [this](const FunctionCall& call) {
        // A caller on the network without the password names a file, never
        // a path: it goes to the documents folder.
        if (call.untrustedPeer && !call.value.trimmed().isEmpty() && !platform::files::isPlainFileName(call.value))
            return FunctionResult::failure(localFilesMessage());
        return savePreset(call.value, call.untrustedPeer);
    }).carries(Parameter::Value, CarriesPath, {}, localFilesMessage());
    reg(QStringLiteral("LastPreset"),
        [this](const FunctionCall& call) { return lastPreset(call.origin, call.untrustedPeer); });
    reg(QStringLiteral("NewPreset"), [this](const FunctionCall&) { return newPreset(); });
}

FunctionResult Engine::savePreset(const QString& value, bool fromNetwork)
{
    QString file = value.trimmed();
    if (file.isEmpty())
        file = presetPath_;
    if (file.isEmpty())
        return FunctionResult::failure(
            QStringLiteral("Value (preset file) is required: this production was never saved."));

    // A relative name lies in the documents folder; a name that cannot name a
    // file (a folder, a control character) is refused.
    const QString path = platform::files::userFilePath(file, platform::files::documentsFolder());
    if (path.isEmpty())
        return FunctionResult::failure(
            QStringLiteral("Preset file cannot be written: %1 (%2)").arg(file, QStringLiteral("not a file name")));
    // A preset is always written as a ".zevo" (or ".xml") file, so a caller's
    // name never overwrites a file of another kind.
    const QString target = preset::presetFilePath(path);
    // The secrets that the baselines' thread keeps for a last preset, of the
    // production as it was, go to the store before this write keeps its own.
    waitForLastPresetMade();
    // A caller on the network writes a new file, or one it wrote itself in
    // this run; never the operator's (the opened production's own file
    // included), and no more than such callers may leave.
    QString error;
    if (!preset::writeFile(target, presetData(), &error, presetSections(),
                           fromNetwork ? &platform::CallerWrites::shared() : nullptr))
        return FunctionResult::failure(error);

    // A caller on the network that saves another file than the production's
    // own leaves the production's file and its unsaved changes as they
    // were: the operator's next plain save still writes the operator's file,
    // and the operator is still asked before the changes are dropped.
    const QString written = QFileInfo(target).absoluteFilePath();
    if (fromNetwork && QDir::cleanPath(written) != QDir::cleanPath(presetPath_))
        return FunctionResult::success();
    presetPath_ = written;
    resetPresetBaseline();
    emit presetChanged();
    changed(true);
    return FunctionResult::success();
}

FunctionResult Engine::lastPreset(Origin origin, bool untrustedPeer)
{
    const QString path = lastPresetPath();
    if (!QFileInfo(path).isFile())
        return FunctionResult::failure(QStringLiteral("There is no last preset yet."));
    // The autosave lies outside the documents folder, yet a caller on the
    // network opens it as it opens its own files: held, its files judged,
    // its stored secrets only where they were kept for.
    return openPresetFile(path, QFileInfo(path).fileName(), origin, untrustedPeer);
}

FunctionResult Engine::newPreset()
{
    if (state_.recording)
        return FunctionResult::failure(QStringLiteral("Cannot start a new preset while recording."));
    newProduction();
    return FunctionResult::success();
}

} // namespace tolv
