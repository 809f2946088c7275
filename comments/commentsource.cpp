#include "comments/commentsource.h"

#include "comments/commentrender.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "render/mediacache.h"
#include "video/framepool.h"

namespace tolv::media {

namespace {

class CommentSource final : public ExtraSource {
public:
    CommentSource(const InputItem& item, const MediaContext& context, QObject* parent)
        : ExtraSource(item.key, context, parent)
    {
        update(item);
    }

    void update(const InputItem& item) override
    {
        const qint64 now = context().engine ? context().engine->clock()->now() : 0;
        bool animating = false;
        const QString frameKey = commentrender::frameKey(item.comments, now, &animating);
        if (!animating && frameKey == lastFrameKey_) {
            // Nothing drawn for a while: the frames kept for drawing go, the
            // one shown stays with the media cache.
            if (now - lastDrawnMs_ > kKeepFramesMs)
                frames_.clear();
            return;
        }
        lastFrameKey_ = frameKey;
        if (!context().cache)
            return;
        lastDrawnMs_ = now;
        QImage& frame = frames_.next(context().outputSize);
        commentrender::renderInto(frame, item.comments, context().outputSize, now);
        context().cache->setLiveFrame(key(), frame);
    }

    int frameAllocations() const { return frames_.allocations(); }

private:
    // How long the frames stay after the last one drawn, engine ms: a card
    // or a chat line coming in again within it draws into them.
    static constexpr qint64 kKeepFramesMs = 5000;

    QString lastFrameKey_;
    FramePool frames_;
    qint64 lastDrawnMs_ = 0;
};

} // namespace

ExtraSource* createCommentSource(const InputItem& item, const MediaContext& context, QObject* parent)
{
    return new CommentSource(item, context, parent);
}

int commentFrameAllocations(const ExtraSource* source)
{
    const auto* comments = dynamic_cast<const CommentSource*>(source);
    return comments ? comments->frameAllocations() : 0;
}

} // namespace tolv::media

namespace tolv::comments {

media::SourceKind commentSourceKind()
{
    return {InputType::Comments, media::SourceKind::Keeper::InputSources, &media::createCommentSource, {}};
}

} // namespace tolv::comments
