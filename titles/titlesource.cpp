#include "titles/titlesource.h"

#include "engine/engine.h"
#include "render/mediacache.h"
#include "titles/titlelibrary.h"
#include "titles/titlerender.h"

#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <optional>

namespace tolv::media {

namespace {

// The threads titles are drawn on, shared by every title source. The pool's
// end at exit waits for a render under way.
QThreadPool& renderPool()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(std::max(2, QThread::idealThreadCount() / 2));
        made->setExpiryTimeout(10000);
        return made;
    }();
    return *pool;
}

} // namespace

// What one source's renders share with the renderers' threads: the title to
// draw next (the newest asked for), whether a thread draws for the source,
// and where the pictures go (none once the source is gone).
struct TitleSource::Renders {
    struct Ask {
        const TitleTemplate* tpl = nullptr; // templates live for the run
        TitleData data;
        QSize size;
        qint64 now = 0;
        QDateTime wallClock;
        double frameRate = 59.94;
        Renderer renderer; // titlerender::render when empty
    };

    QMutex mutex;
    QWaitCondition idle;
    MediaCache* cache = nullptr;
    QUuid key;
    std::optional<Ask> next;
    bool drawing = false;

    // On a renderer's thread: draws what is asked for until nothing waits.
    void drain()
    {
        QMutexLocker lock(&mutex);
        while (next) {
            const Ask ask = std::move(*next);
            next.reset();
            lock.unlock();
            const QImage picture
                = ask.renderer ? ask.renderer(*ask.tpl, ask.data, ask.size, ask.now, ask.wallClock, ask.frameRate)
                               : titlerender::render(*ask.tpl, ask.data, ask.size, ask.now, ask.wallClock, ask.frameRate);
            lock.relock();
            if (cache && !picture.isNull())
                cache->setLiveFrame(key, picture);
        }
        drawing = false;
        idle.wakeAll();
    }
};

TitleSource::TitleSource(const InputItem& item, const MediaContext& context, double frameRate, QObject* parent)
    : ExtraSource(item.key, context, parent)
    , frameRate_(frameRate)
    , work_(std::make_shared<Renders>())
{
    work_->cache = context.cache;
    work_->key = item.key;
}

TitleSource::~TitleSource()
{
    {
        QMutexLocker lock(&work_->mutex);
        work_->cache = nullptr;
        work_->next.reset();
    }
    // The pictures this title showed are not kept for it any more.
    titlerender::holdPictures(this, {});
}

void TitleSource::waitForRenders()
{
    QMutexLocker lock(&work_->mutex);
    while (work_->drawing)
        work_->idle.wait(&work_->mutex);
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
    // The pictures it showed changed (not others'): drawn again.
    const QList<quint64> stamps = titlerender::pictureStamps(heldPictures_);
    bool force = !(rendered_ && data.revision == lastRevision_ && interval != 0);
    if (!force && stamps != lastStamps_)
        force = true;
    lastStamps_ = stamps;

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
    if (!context().cache || context().outputSize.isEmpty())
        return;
    const Engine* engine = context().engine;
    Renders::Ask ask{tpl, data, context().outputSize, engine && engine->clock() ? engine->clock()->now() : 0,
                     wallClock, frameRate_, renderer_};
    // A picture field keeps the picture it showed while its new one is
    // decoded, so a change of picture never flashes the placeholder.
    for (TitleField& field : ask.data.fields) {
        if (field.kind != TitleFieldKind::Image)
            continue;
        const auto shown = shownPictures_.constFind(field.name);
        if (shown != shownPictures_.constEnd() && *shown != field.text
            && titlerender::pictureComing(field.text, titlerender::fieldPictureUse(*tpl, field.name, ask.size)))
            field.text = *shown;
        else
            shownPictures_.insert(field.name, field.text);
    }
    // The pictures the title shows (and the one a field shows until its new
    // one is decoded) are kept while it does.
    QStringList pictures;
    const auto hold = [&pictures](const QString& source) {
        if (!source.isEmpty() && !pictures.contains(source))
            pictures.append(source);
    };
    for (const TitleElement& element : tpl->elements) {
        if (element.type != TitleElementType::Image)
            continue;
        const auto field = std::find_if(ask.data.fields.cbegin(), ask.data.fields.cend(),
                                        [&element](const TitleField& f) { return f.name == element.field; });
        if (element.field.isEmpty() || field == ask.data.fields.cend()) {
            hold(element.text);
        } else {
            // The one drawn, and the field's own while it is decoded.
            hold(field->text);
            for (const TitleField& own : data.fields) {
                if (own.name == field->name)
                    hold(own.text);
            }
        }
    }
    titlerender::holdPictures(this, pictures);
    heldPictures_ = pictures;
    lastStamps_ = titlerender::pictureStamps(pictures);
    QMutexLocker lock(&work_->mutex);
    work_->next = std::move(ask);
    if (!work_->drawing) {
        work_->drawing = true;
        renderPool().start([work = work_] { work->drain(); });
    }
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
