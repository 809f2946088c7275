/*
 * Draws the pictures of three kinds of input and hands each to the media cache as the live frame
 * under the source's key. The virtual set does all its work in its constructor, while comments and
 * the live pen redraw from update and skip the hand-over when nothing changed. Those two take
 * their time from the engine's clock. The context's engine and cache may both be null, so each is
 * checked before use.
 */
#include "media/drawnsources.h"

#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "extras/virtualsets.h"
#include "livepen/livepenarea.h"
#include "render/mediacache.h"
#include "render/virtualsetbackground.h"
#include "titles/commentrender.h"
#include "video/cpupictures.h"

#include <QCoreApplication>

#include <memory>

namespace tolv::media {

namespace {

// Without an engine the time stays at 0, so whatever depends on it stands still.
qint64 engineNow(const MediaContext& context)
{
    return context.engine ? context.engine->clock()->now() : 0;
}

class VirtualSetSource final : public ExtraSource {
public:
    VirtualSetSource(const InputItem& item, const MediaContext& context, QObject* parent)
        : ExtraSource(item.key, context, parent)
    {
        const VirtualSetDef* set = virtualsets::find(item.virtualSet);
        if (!set) {
            reportError(
                QCoreApplication::translate("VirtualSets", "가상 세트를 찾을 수 없습니다: %1").arg(item.virtualSet));
            return;
        }
        if (context.cache)
            context.cache->setLiveFrame(key(),
                                        render::virtualSetBackground(*set, context.outputSize, item.virtualHidden));
    }
};

class CommentSource final : public ExtraSource {
public:
    CommentSource(const InputItem& item, const MediaContext& context, QObject* parent)
        : ExtraSource(item.key, context, parent)
    {
        // The base and lastFrameKey_ are complete by now, so update can already run and the first
        // picture need not wait for a later call.
        update(item);
    }

    void update(const InputItem& item) override
    {
        // One time serves both the key and the picture, so the stored key describes what is drawn.
        const qint64 now = engineNow(context());
        bool animating = false;
        const QString frameKey = commentrender::frameKey(item.comments, now, &animating);
        if (!animating && frameKey == lastFrameKey_)
            return;
        lastFrameKey_ = frameKey;
        if (context().cache)
            context().cache->setLiveFrame(key(), commentrender::render(item.comments, context().outputSize, now));
    }

private:
    QString lastFrameKey_;
};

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
        // The provider captures no `this` and shares ownership of `pictures`, so it stays usable
        // after this source is gone.
        auto pictures = std::make_shared<video::CpuPictures>(*cache);
        runtime->setPictureProvider([engine, cache, pictures](const QUuid& input) {
            const Scene preview = engine->previewScene();
            pictures->setMasterSize(cache->masterSize());
            return pictures->pictureOrSource(input, preview.looks, preview.mirrored, cache->masterSize()).copy();
        });
    }

    void update(const InputItem&) override
    {
        livepen::Runtime* runtime = context().engine ? livepen::runtimeOf(*context().engine) : nullptr;
        if (!runtime)
            return;
        livepen::Document& document = runtime->document(key());
        const QSize size = context().outputSize;
        // A height of 0 would divide by zero; the document then keeps the aspect it had. 1920 by
        // 1080 gives about 1.78.
        if (size.height() >= 1)
            document.setAspect(double(size.width()) / double(size.height()));
        const qint64 now = engineNow(context());
        document.prune(now);
        // The canvas is updated first, even without a cache; frame and changed are read afterwards
        // and belong to that update.
        if (canvas_.update(document, now) && context().cache)
            context().cache->setLiveFrame(key(), canvas_.frame(), canvas_.changed());
    }

private:
    livepen::Canvas canvas_;
};

} // namespace

ExtraSource* createVirtualSetSource(const InputItem& item, const MediaContext& context, QObject* parent)
{
    return new VirtualSetSource(item, context, parent);
}

ExtraSource* createCommentSource(const InputItem& item, const MediaContext& context, QObject* parent)
{
    return new CommentSource(item, context, parent);
}

// Nothing is drawn during construction; the first picture comes with the first update that finds a
// change.
ExtraSource* createLivePenSource(const InputItem& item, const MediaContext& context, QObject* parent)
{
    return new LivePenSource(item, context, parent);
}

} // namespace tolv::media
