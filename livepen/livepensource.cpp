/*
 * Feeds a live pen input's drawing into the media cache and lets the runtime ask for a picture of
 * an input. Construction installs the grabber; after that each update sets the drawing's aspect,
 * drops expired strokes and passes the canvas on if it changed. The strokes live in the runtime's
 * document for this key, while the source owns just the canvas.
 */
#include "livepen/livepensource.h"

#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "livepen/offclockcanvas.h"
#include "livepen/livepenarea.h"
#include "render/mediacache.h"
#include "video/cpupictures.h"

#include <memory>

namespace tolv::media {

namespace {

class LivePenSource final : public ExtraSource {
public:
    LivePenSource(const InputItem& item, const MediaContext& context, QObject* parent)
        : ExtraSource(item.key, context, parent)
        , canvas_(context.outputSize)
    {
        livepen::Runtime* runtime = context.engine ? livepen::runtimeOf(*context.engine) : nullptr;
        if (!runtime || !context.cache)
            return;
        // Holds only the engine and the media cache, which outlive every source.
        Engine* engine = context.engine;
        MediaCache* cache = context.cache;
        auto pictures = std::make_shared<video::CpuPictures>(*cache);
        // Each new source replaces the grabber set before it. The lambda captures no member of the
        // source, so it stays usable after this source is gone, and it shares ownership of the
        // picture reader.
        runtime->frameGrabber = [engine, cache, pictures](const QUuid& input) {
            const Scene preview = engine->previewScene();
            pictures->setMasterSize(cache->masterSize());
            // The copy gives the caller pixels of its own, detached from whatever buffer the
            // reader returned.
            return pictures->pictureOrSource(input, preview.looks, preview.mirrored, cache->masterSize()).copy();
        };
    }

    void update(const InputItem&) override
    {
        livepen::Runtime* runtime = context().engine ? livepen::runtimeOf(*context().engine) : nullptr;
        if (!runtime)
            return;
        const std::shared_ptr<livepen::Document> document = runtime->document(key());
        // The check keeps a zero height out of the division; 1920 by 1080 gives about 1.78.
        const QSize size = context().outputSize;
        if (size.height() >= 1)
            document->setAspect(double(size.width()) / double(size.height()));
        // One time serves both pruning and painting, so the two agree on which strokes have
        // expired. The engine is not null here, because the runtime was found through it.
        const qint64 now = context().engine->clock()->now();
        document->prune(now);
        // The frame step hands on a picture; the strokes are painted off it.
        if (canvas_.update(*document, now) && context().cache)
            context().cache->setLiveFrame(key(), canvas_.frame(), canvas_.damage());
    }

private:
    livepen::OffClockCanvas canvas_;
};

} // namespace

ExtraSource* createLivePenSource(const InputItem& item, const MediaContext& context, QObject* parent)
{
    return new LivePenSource(item, context, parent);
}

} // namespace tolv::media

namespace tolv::livepen {

media::SourceKind livePenSourceKind()
{
    return {InputType::LivePen, media::SourceKind::Keeper::InputSources, &media::createLivePenSource, {}};
}

} // namespace tolv::livepen
