#include "titles/titlesource.h"

#include "engine/engine.h"
#include "render/mediacache.h"
#include "titles/titlerender.h"
#include "titles/titlelibrary.h"

namespace tolv::media {

TitleSource::TitleSource(const InputItem& item, const MediaContext& context, double frameRate, QObject* parent)
    : ExtraSource(item.key, context, parent)
    , frameRate_(frameRate)
{
}

void TitleSource::update(const InputItem& item)
{
    const TitleData& data = item.titleData;
    if (data.renderPaused && rendered_)
        return;
    QString error;
    const TitleTemplate* tpl = titles::findTemplate(data.templateId, &error);
    if (!tpl) {
        if (!errorReported_) {
            reportError(error);
            errorReported_ = true;
        }
        return;
    }

    const QDateTime wallClock = wallClock_ ? wallClock_() : QDateTime::currentDateTime();
    const int interval = titlerender::refreshInterval(*tpl, data);
    const qint64 generation = titlerender::remoteImageGeneration();
    bool force = !(rendered_ && data.revision == lastRevision_ && interval != 0);
    if (!force && generation != lastGeneration_)
        force = true;
    lastGeneration_ = generation;

    if (interval >= 1) {
        const qint64 slot = wallClock.toMSecsSinceEpoch() / interval;
        if (slot == lastSlot_ && !force)
            return;
        lastSlot_ = slot;
    } else {
        if (!force)
            return;
        lastSlot_ = 0;
    }

    lastRevision_ = data.revision;
    rendered_ = true;
    ++renders_;
    const Engine* engine = context().engine;
    const qint64 now = engine && engine->clock() ? engine->clock()->now() : 0;
    const QImage picture = titlerender::render(*tpl, data, context().outputSize, now, wallClock, frameRate_);
    if (context().cache && !picture.isNull())
        context().cache->setLiveFrame(key(), picture);
}

} // namespace tolv::media

#include "moc_titlesource.cpp"

namespace tolv::titles {

media::SourceKind titleSourceKind()
{
    return {InputType::Title, media::SourceKind::Keeper::InputSources,
            [](const InputItem& item, const media::MediaContext& context, QObject* parent) -> media::MediaSource* {
                return new media::TitleSource(item, context, context.frameRate, parent);
            },
            [](const InputItem& item) { return item.titleData.templateId; }};
}

} // namespace tolv::titles
