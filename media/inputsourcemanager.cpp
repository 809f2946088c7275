/*
 * Keeps one MediaSource per engine input whose kind belongs to this manager, in sources_ by the
 * input's key. A change of the input list runs sync, which makes and drops sources and then
 * applies the items; a change of state only applies them. onFrame updates the sources, and seek
 * requests go to the one source they name.
 */
#include "media/inputsourcemanager.h"

#include "audio/audioengine.h"
#include "engine/engine.h"
#include "media/sourcekinds.h"
#include "media/sourcewalk.h"

#include <QSet>

namespace tolv::media {

InputSourceManager::InputSourceManager(Engine& engine, MediaCache& cache, AudioEngine& audio, RenderEngine* render,
                                       const Settings& settings, QObject* parent)
    : InputSourceManager(engine, cache, audio, render, settings, nullptr, parent)
{
}

InputSourceManager::InputSourceManager(Engine& engine, MediaCache& cache, AudioEngine& audio, RenderEngine* render,
                                       const Settings& settings, std::shared_ptr<PlayClock> playClock, QObject* parent)
    : QObject(parent)
    , engine_(engine)
    , context_{&engine,
               &cache,
               &audio.mixer(),
               settings.display.outputSize,
               render,
               settings.display.frameRate,
               std::move(playClock)}
{
    connect(&engine_, &Engine::inputsChanged, this, &InputSourceManager::sync);
    connect(&engine_, &Engine::stateChanged, this, &InputSourceManager::apply);
    connect(&engine_, &Engine::mediaSeekRequested, this, &InputSourceManager::seek);
    // Inputs the engine already has sent no signal here, so they get their sources now.
    sync();
}

InputSourceManager::~InputSourceManager()
{
    // The table is emptied first, so a call that comes back while a source is deleted finds none.
    // Deleting here also lets the sources go while context_ still exists.
    const QList<MediaSource*> sources = sources_.values();
    sources_.clear();
    qDeleteAll(sources);
}

void InputSourceManager::sync()
{
    QSet<QUuid> seen;
    // A copy: a source made here may report to the engine, which may change its list.
    const QList<InputItem> inputs = engine_.state().inputs;
    for (const InputItem& item : inputs) {
        const QString signature = extras::sourceSignature(item);
        if (keepSource(sources_, item.key, signature)) {
            seen.insert(item.key);
            continue;
        }
        MediaSource* source = create(item);
        // An item without a source stays out of seen, so its key counts as unseen below.
        if (!source)
            continue;
        seen.insert(item.key);
        source->setProperty(kSourceSignature, signature);
        sources_.insert(item.key, source);
    }
    deleteUnseen(sources_, seen);
    // Sources made above have not been given their item through apply yet.
    apply();
}

MediaSource* InputSourceManager::create(const InputItem& item)
{
    // Null for an unknown type, a kind another keeper looks after, or one without a create
    // function.
    const SourceKind* kind = sourceKindOf(item.type);
    if (!kind || kind->keeper != SourceKind::Keeper::InputSources || !kind->create)
        return nullptr;
    return kind->create(item, context_, this);
}

void InputSourceManager::apply()
{
    forEachSource(engine_, sources_, [](MediaSource& source, const InputItem& item) { source.apply(item); });
}

void InputSourceManager::onFrame()
{
    forEachSource(engine_, sources_, [](MediaSource& source, const InputItem& item) { source.update(item); });
}

void InputSourceManager::seek(const QUuid& key, qint64 ms)
{
    // A key without a source gives null, and the request is dropped.
    if (MediaSource* source = sources_.value(key))
        source->seek(ms);
}

} // namespace tolv::media

#include "moc_inputsourcemanager.cpp"
