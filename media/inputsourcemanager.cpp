#include "media/inputsourcemanager.h"

#include "audio/audioengine.h"
#include "engine/engine.h"
#include "extras/sourcesignature.h"
#include "media/browsersource.h"
#include "media/desktopcapturesource.h"
#include "media/drawnsources.h"
#include "media/imagesequencesource.h"
#include "media/listsource.h"
#include "media/photosource.h"
#include "media/netvideosource.h"
#include "media/newsgfxsource.h"
#include "media/playclock.h"
#include "media/powerpointsource.h"
#include "media/sourcewalk.h"
#include "media/streamdecoder.h"
#include "media/streamsource.h"
#include "media/titlesource.h"
#include "media/videodelaysource.h"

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
    , context_{&engine, &cache, &audio.mixer(), settings.display.outputSize}
    , render_(render)
    , frameRate_(settings.display.frameRate)
    , playClock_(std::move(playClock))
{
    connect(&engine_, &Engine::inputsChanged, this, &InputSourceManager::sync);
    connect(&engine_, &Engine::stateChanged, this, &InputSourceManager::apply);
    connect(&engine_, &Engine::mediaSeekRequested, this, &InputSourceManager::seek);
    sync();
}

InputSourceManager::~InputSourceManager()
{
    const QList<ExtraSource*> sources = sources_.values();
    sources_.clear();
    qDeleteAll(sources);
}

void InputSourceManager::sync()
{
    QSet<QUuid> seen;
    // A copy: a source made here may report to the engine, which may change its list.
    const QList<InputItem> inputs = engine_.state().inputs;
    for (const InputItem& item : inputs) {
        const QString signature = signatureOf(item);
        if (keepSource(sources_, item.key, signature)) {
            seen.insert(item.key);
            continue;
        }
        ExtraSource* source = create(item);
        if (!source)
            continue;
        seen.insert(item.key);
        source->setProperty(kSourceSignature, signature);
        sources_.insert(item.key, source);
    }
    deleteUnseen(sources_, seen);
    apply();
}

void InputSourceManager::addKind(InputType type, SourceKind kind)
{
    kinds_.insert(int(type), std::move(kind));
    sync();
}

QString InputSourceManager::signatureOf(const InputItem& item) const
{
    const QString signature = extras::sourceSignature(item);
    const auto kind = kinds_.constFind(int(item.type));
    if (kind == kinds_.constEnd() || !kind->signature)
        return signature;
    return signature + QLatin1Char('|') + kind->signature(item);
}

ExtraSource* InputSourceManager::create(const InputItem& item)
{
    if (const auto kind = kinds_.constFind(int(item.type)); kind != kinds_.constEnd() && kind->create)
        return kind->create(item, context_, this);
    switch (item.type) {
    case InputType::Title:
        return new TitleSource(item, context_, frameRate_, this);
    case InputType::VideoList:
        return new ListSource(item, context_, this, playClock_);
    case InputType::VideoDelay:
        return new VideoDelaySource(item, context_, render_, this);
    case InputType::Browser:
        return new BrowserSource(item, context_, this);
    case InputType::Photos:
        return new PhotosSource(item, context_, this);
    case InputType::PowerPoint:
        return new PowerPointSource(item, context_, this);
    case InputType::ImageSequence:
        return new ImageSequenceSource(item, context_, this);
    case InputType::DesktopCapture:
        return new DesktopCaptureSource(item, context_, this);
    case InputType::VirtualSet:
        return createVirtualSetSource(item, context_, this);
    case InputType::Comments:
        return createCommentSource(item, context_, this);
    case InputType::LivePen:
        return createLivePenSource(item, context_, this);
    case InputType::Stream:
        // The fall-back plays through the platform player when FFmpeg cannot be loaded.
        return createLibavStreamSource(item, context_, this,
                                       [item, context = context_](QObject* parent) -> ExtraSource* {
                                           return new StreamSource(item, context, parent);
                                       });
    case InputType::OMT:
        return createOmtSource(item, context_, this);
    case InputType::NDI:
        return createNdiSource(item, context_, this);
    case InputType::Quote:
    case InputType::NewsBar:
        return createNewsGfxSource(item, context_, this);
    default:
        // Kinds served elsewhere or without a source, and those whose
        // sources are not built yet (YouTube players).
        return nullptr;
    }
}

void InputSourceManager::apply()
{
    forEachSource(engine_, sources_, [](ExtraSource& source, const InputItem& item) { source.apply(item); });
}

void InputSourceManager::onFrame()
{
    forEachSource(engine_, sources_, [](ExtraSource& source, const InputItem& item) { source.update(item); });
}

void InputSourceManager::seek(const QUuid& key, qint64 ms)
{
    if (ExtraSource* source = sources_.value(key))
        source->seek(ms);
}

} // namespace tolv::media

#include "moc_inputsourcemanager.cpp"
