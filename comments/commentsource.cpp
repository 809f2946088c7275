#include "comments/commentsource.h"

#include "comments/commentrender.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "render/mediacache.h"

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
        if (!animating && frameKey == lastFrameKey_)
            return;
        lastFrameKey_ = frameKey;
        if (context().cache)
            context().cache->setLiveFrame(key(), commentrender::render(item.comments, context().outputSize, now));
    }

private:
    QString lastFrameKey_;
};

} // namespace

ExtraSource* createCommentSource(const InputItem& item, const MediaContext& context, QObject* parent)
{
    return new CommentSource(item, context, parent);
}

} // namespace tolv::media

namespace tolv::comments {

media::SourceKind commentSourceKind()
{
    return {InputType::Comments, media::SourceKind::Keeper::InputSources, &media::createCommentSource, {}};
}

} // namespace tolv::comments
