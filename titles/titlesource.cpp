#include "titles/titlesource.h"

#include "engine/engine.h"
#include "render/mediacache.h"
#include "titles/titlelibrary.h"
#include "titles/titlerender.h"
#include "titles/titletextdraw.h"

#include <QMutex>
#include <QPolygonF>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <cmath>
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

// The box of the pixels a drawn title covers; empty when it covers none. A
// premultiplied pixel nothing covers is all zero, so rows and columns are
// tested eight bytes at a time.
QRect drawnBox(const QImage& picture)
{
    const int w = picture.width();
    const int h = picture.height();
    const auto emptyRow = [&picture, w](int y) {
        const auto* words = reinterpret_cast<const quint64*>(picture.constScanLine(y));
        quint64 any = 0;
        for (int i = 0; i < w / 2; ++i)
            any |= words[i];
        if (w % 2)
            any |= reinterpret_cast<const quint32*>(picture.constScanLine(y))[w - 1];
        return any == 0;
    };
    int top = 0;
    while (top < h && emptyRow(top))
        ++top;
    if (top == h)
        return QRect();
    int bottom = h - 1;
    while (bottom > top && emptyRow(bottom))
        --bottom;
    // The columns: the leftmost and rightmost covered pixel of any row.
    int left = w;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(picture.constScanLine(y));
        for (int x = 0; x < left; ++x) {
            if (row[x] != 0) {
                left = x;
                break;
            }
        }
        for (int x = w - 1; x > right; --x) {
            if (row[x] != 0) {
                right = x;
                break;
            }
        }
    }
    return QRect(QPoint(left, top), QPoint(std::max(left, right), bottom));
}

// The union of the boxes the visible elements draw into, in canvas units:
// what a title draws but for what spills over them (shadows, outlines,
// motion), without laying out a text.
QRectF elementBounds(const TitleTemplate& tpl, const TitleData& data)
{
    QRectF bounds;
    for (const TitleElement& e : tpl.elements) {
        const TitleField* field = titlerender::findField(data.fields, e.field);
        if (field && !field->visible)
            continue;
        const QRectF box = e.points.isEmpty() ? e.rect.normalized() : QPolygonF(e.points).boundingRect();
        if (box.width() > 0 && box.height() > 0)
            bounds = bounds.isNull() ? box : bounds.united(box);
    }
    return bounds;
}

qint64 frameBytes(QSize size)
{
    return qint64(std::max(size.width(), 0)) * std::max(size.height(), 0) * 4;
}

} // namespace

// What one source's renders share with the renderers' threads: the title to
// draw next (the newest asked for), whether a thread draws for the source,
// where the pictures go (none once the source is gone) and what was handed
// over last.
struct TitleSource::Renders {
    struct Ask {
        const TitleTemplate* tpl = nullptr; // templates live for the run
        TitleData data;
        QSize size; // the frame's
        qint64 now = 0;
        QDateTime wallClock;
        double frameRate = 59.94;
        Renderer renderer; // titlerender::render when empty
        Kept kept = Kept::Whole;
        double scale = 1.0; // of a Small picture
        quint64 sequence = 0;
    };
    // A drawn title in its form: the whole frame, or the part it draws and
    // where that part lies in the frame (normalised).
    struct Drawn {
        QImage picture;
        QRectF placed;
    };

    QMutex mutex;
    QWaitCondition idle;
    MediaCache* cache = nullptr;
    QUuid key;
    std::optional<Ask> next;
    bool drawing = false;
    // The picture handed over last: its ask, form and bytes, and the bytes
    // of the part the title draws at full size (-1 until one is known).
    quint64 handedSequence = 0;
    std::atomic<quint64> handedCount{0}; // raised with each hand-over, read without the mutex
    Kept handedKept = Kept::None;
    qint64 handedBytes = 0;
    qint64 drawnBytes = -1;

    // The whole pictures handed over last (at most kCanvases: the one the
    // media cache holds, the ones the compositor's frames in flight hold,
    // and one let go of), so that a title drawn whole at
    // every tick draws over the memory of one the cache let go of rather
    // than taking a new frame of memory each time (a block that large is a
    // mapping of its own, a page fault for every page drawn). Let go of
    // once no whole picture was asked for kKeepCanvasesMs.
    QList<QImage> canvases;
    static constexpr qsizetype kCanvases = 4;

    // Under the mutex: a whole picture of the size that nothing else holds
    // any more, taken out of the canvases; else none.
    QImage takeCanvas(QSize size)
    {
        for (qsizetype i = 0; i < canvases.size(); ++i) {
            if (canvases[i].size() == size && canvases[i].isDetached())
                return canvases.takeAt(i);
        }
        return QImage();
    }

    // Any thread: the title drawn as the ask says; a whole one into the
    // canvas when it serves, the part a title draws out of the drawing
    // thread's own whole-frame canvas.
    static Drawn draw(const Ask& ask, QImage canvas = QImage())
    {
        QSize size = ask.size;
        if (ask.kept == Kept::Small)
            size = QSize(std::max(1, int(std::lround(size.width() * ask.scale))),
                         std::max(1, int(std::lround(size.height() * ask.scale))));
        thread_local QImage scratch;
        QImage& into = ask.kept == Kept::Whole ? canvas : scratch;
        if (ask.renderer)
            into = ask.renderer(*ask.tpl, ask.data, size, ask.now, ask.wallClock, ask.frameRate);
        else
            titlerender::renderInto(into, *ask.tpl, ask.data, size, ask.now, ask.wallClock, ask.frameRate);
        const QImage& picture = into;
        if (picture.isNull() || ask.kept == Kept::Whole)
            return {picture, QRectF()};
        QRect box = drawnBox(picture);
        if (box.isEmpty())
            box = QRect(0, 0, 1, 1); // nothing drawn: one transparent pixel
        const double w = picture.width();
        const double h = picture.height();
        return {picture.copy(box), QRectF(box.x() / w, box.y() / h, box.width() / w, box.height() / h)};
    }

    // Under the mutex: the drawn title goes to the media cache, unless a
    // later one went already.
    void hand(const Ask& ask, const Drawn& drawn)
    {
        if (!cache || drawn.picture.isNull() || ask.sequence <= handedSequence)
            return;
        handedSequence = ask.sequence;
        handedCount.fetch_add(1, std::memory_order_release);
        handedKept = ask.kept;
        handedBytes = drawn.picture.sizeInBytes();
        if (ask.kept == Kept::Whole) {
            cache->setLiveFrame(key, drawn.picture);
            canvases.append(drawn.picture);
            while (canvases.size() > kCanvases)
                canvases.removeFirst();
            return;
        }
        cache->setPlacedFrame(key, drawn.picture, drawn.placed);
        const double scale = ask.kept == Kept::Small ? ask.scale : 1.0;
        drawnBytes = qint64(std::llround(double(handedBytes) / (scale * scale)));
    }

    // On a renderer's thread: draws what is asked for until nothing waits.
    void drain()
    {
        QMutexLocker lock(&mutex);
        while (next) {
            const Ask ask = std::move(*next);
            next.reset();
            QImage canvas = ask.kept == Kept::Whole ? takeCanvas(ask.size) : QImage();
            lock.unlock();
            const Drawn drawn = draw(ask, std::move(canvas));
            lock.relock();
            hand(ask, drawn);
        }
        drawing = false;
        idle.wakeAll();
    }
};

// One source's part of the budget of all title sources' kept pictures (GUI
// thread): what it keeps in the cache, what it will keep once the renders
// asked for are handed over, and when something last showed it.
struct TitleSource::Share {
    qint64 held = 0;
    qint64 expected = 0;
    qint64 shownAt = 0;   // engine clock ms (made: when made)
    bool shown = false;   // at the last update
    bool demoted = false; // kept Small for the budget until shown
    TitleSource* source = nullptr;

    struct Totals {
        QList<Share*> all;
        qint64 held = 0;
        qint64 expected = 0;
        qint64 trimmedAt = -1; // the engine clock's ms at the last look for titles to make small
        // The scale titles kept Small are drawn at: kSmallScale, halved
        // (down to kSmallestScale) while all of them small still pass the
        // budget, doubled again once that leaves room to spare.
        double smallScale = kSmallScale;
    };
    static Totals& totals()
    {
        static Totals shared;
        return shared;
    }
    void setHeld(qint64 bytes)
    {
        totals().held += bytes - held;
        held = bytes;
    }
    void setExpected(qint64 bytes)
    {
        totals().expected += bytes - expected;
        expected = bytes;
    }
};

TitleSource::TitleSource(const InputItem& item, const MediaContext& context, double frameRate, QObject* parent)
    : ExtraSource(item.key, context, parent)
    , frameRate_(frameRate)
    , share_(std::make_unique<Share>())
    , work_(std::make_shared<Renders>())
{
    work_->cache = context.cache;
    work_->key = item.key;
    share_->source = this;
    share_->shownAt = clockMs();
    Share::totals().all.append(share_.get());
}

TitleSource::~TitleSource()
{
    {
        QMutexLocker lock(&work_->mutex);
        work_->cache = nullptr;
        work_->next.reset();
    }
    share_->setHeld(0);
    share_->setExpected(0);
    Share::totals().all.removeOne(share_.get());
    // The pictures this title showed are not kept for it any more.
    titlerender::holdPictures(this, {});
}

void TitleSource::waitForRenders()
{
    QMutexLocker lock(&work_->mutex);
    while (work_->drawing)
        work_->idle.wait(&work_->mutex);
}

qint64 TitleSource::clockMs() const
{
    const Engine* engine = context().engine;
    return engine && engine->clock() ? engine->clock()->now() : 0;
}

qint64 TitleSource::keptBytes()
{
    for (Share* share : std::as_const(Share::totals().all))
        share->source->account();
    return Share::totals().held;
}

void TitleSource::account()
{
    // Nothing handed over since the last look, the usual case at a tick.
    const quint64 count = work_->handedCount.load(std::memory_order_acquire);
    if (count == accountedCount_)
        return;
    accountedCount_ = count;
    quint64 sequence = 0;
    qint64 bytes = 0;
    {
        QMutexLocker lock(&work_->mutex);
        sequence = work_->handedSequence;
        bytes = work_->handedBytes;
        handedKept_ = work_->handedKept;
        drawnBytes_ = work_->drawnBytes;
    }
    share_->setHeld(bytes);
    // Nothing asked for waits: what it keeps is what it will keep.
    if (sequence == askedSequence_)
        share_->setExpected(bytes);
}

qint64 TitleSource::drawnEstimate(const TitleTemplate* tpl, const TitleData& data) const
{
    // As seen last, else the boxes its elements draw into, with room for
    // what spills over them.
    if (drawnBytes_ >= 0)
        return drawnBytes_;
    const qint64 whole = frameBytes(context().outputSize);
    if (!tpl || tpl->canvas.isEmpty())
        return whole;
    const QRectF bounds = elementBounds(*tpl, data);
    const double part = std::min(1.0, 1.25 * bounds.width() * bounds.height()
                                          / (double(tpl->canvas.width()) * tpl->canvas.height()));
    return qint64(double(whole) * part);
}

TitleSource::Form TitleSource::wantedForm(const TitleTemplate* tpl, const TitleData& data)
{
    Form form;
    const MediaCache* cache = context().cache;
    const MediaCache::Demand demand = cache ? cache->demand(key()) : MediaCache::Demand();
    const qint64 now = clockMs();
    share_->shown = demand.drawn || demand.asked;
    if (share_->shown) {
        share_->shownAt = now;
        share_->demoted = false;
        form.kept = Kept::Whole;
        // A scene takes it at this tick: drawn now unless the cache can make
        // it whole from what it holds, and will hold: a small picture asked
        // for and still drawn would reach the cache after the cut.
        form.now = demand.drawn
                   && (handedKept_ == Kept::None || handedKept_ == Kept::Small || kept_ == Kept::Small);
        return form;
    }
    if (kept_ == Kept::Whole && now - share_->shownAt < kLingerMs) {
        form.kept = Kept::Whole;
        return form;
    }
    const QSize output = context().outputSize;
    // A thumbnail asked for larger than a small picture draws it larger, in
    // eighths, so that a few pixels more do not draw it again.
    double scale = Share::totals().smallScale;
    if (!demand.thumbnail.isEmpty() && output.width() > 0) {
        const QSize shown = output.scaled(demand.thumbnail, Qt::KeepAspectRatio);
        scale = std::max(scale, std::ceil(8.0 * shown.width() / output.width()) / 8.0);
    }
    bool drawnFits = false;
    if (kept_ == Kept::Drawn) {
        drawnFits = !share_->demoted;
    } else if (!share_->demoted) {
        // What its drawn part would take: as seen last, else the boxes its
        // elements draw into, with room for what spills over them.
        drawnFits = Share::totals().expected - share_->expected + drawnEstimate(tpl, data) <= kKeptBudgetBytes;
    }
    if (drawnFits || scale >= 1.0) {
        form.kept = Kept::Drawn;
        return form;
    }
    form.kept = Kept::Small;
    form.scale = scale;
    return form;
}

void TitleSource::ask(TitleData data, const TitleTemplate* tpl, qint64 timeMs, const QDateTime& wallClock,
                      const Form& form)
{
    Renders::Ask next{tpl,         std::move(data), context().outputSize, timeMs,          wallClock,
                      frameRate_,  renderer_,       form.kept,            form.scale,      ++askedSequence_};
    last_ = Last{tpl, next.data, timeMs, wallClock};
    kept_ = form.kept;
    if (form.kept == Kept::Whole) {
        mayKeepCanvases_ = true;
        wholeAskedMs_ = clockMs();
    }
    keptScale_ = form.scale;
    // Until it is handed over, what it will keep is what it keeps now or
    // what the form takes, whichever is more.
    qint64 takes = frameBytes(context().outputSize);
    if (form.kept != Kept::Whole) {
        takes = drawnEstimate(tpl, next.data);
        if (form.kept == Kept::Small)
            takes = qint64(double(takes) * form.scale * form.scale);
    }
    share_->setExpected(std::max(share_->held, takes));
    if (form.now) {
        QImage canvas;
        {
            QMutexLocker lock(&work_->mutex);
            canvas = work_->takeCanvas(next.size);
        }
        const Renders::Drawn drawn = Renders::draw(next, std::move(canvas));
        {
            QMutexLocker lock(&work_->mutex);
            work_->next.reset();
            work_->hand(next, drawn);
        }
        account();
        return;
    }
    QMutexLocker lock(&work_->mutex);
    work_->next = std::move(next);
    if (!work_->drawing) {
        work_->drawing = true;
        renderPool().start([work = work_] { work->drain(); });
    }
}

void TitleSource::letGoOfCanvases()
{
    // Only a title drawn whole keeps any (most titles, at most ticks, not),
    // for a while after its last whole picture: a lower third that goes in
    // and out every few seconds draws each animation over the same memory.
    // One still drawn may hand one over after: looked at again next time.
    if (!mayKeepCanvases_ || clockMs() - wholeAskedMs_ < kKeepCanvasesMs)
        return;
    QMutexLocker lock(&work_->mutex);
    work_->canvases.clear();
    mayKeepCanvases_ = work_->drawing;
}

void TitleSource::reform(const Form& form)
{
    if (!last_ || (form.kept == kept_ && form.scale == keptScale_ && !form.now))
        return;
    if (!context().cache || context().outputSize.isEmpty())
        return;
    ++renders_;
    const Last last = *last_;
    ask(last.data, last.tpl, last.timeMs, last.wallClock, form);
}

void TitleSource::keepWithinBudget(qint64 now)
{
    Share::Totals& totals = Share::totals();
    if (now == totals.trimmedAt)
        return;
    if (totals.expected <= kKeptBudgetBytes) {
        // Small titles drawn smaller than kSmallScale for the budget are
        // drawn larger again once twice the scale (four times the bytes)
        // fits with room to spare, so that the scale seldom moves.
        if (totals.smallScale >= kSmallScale)
            return;
        totals.trimmedAt = now;
        qint64 small = 0;
        for (const Share* share : std::as_const(totals.all)) {
            if (share->source->kept_ == Kept::Small && !share->shown)
                small += share->expected;
        }
        if (totals.expected + 3 * small <= kKeptBudgetBytes / 10 * 8)
            totals.smallScale = std::min(kSmallScale, 2 * totals.smallScale);
        return;
    }
    // Once a tick at most: over the budget with nothing left to make small
    // (titles shown, or small already), every update would look again.
    totals.trimmedAt = now;
    // Down to nine tenths, so that the next title that comes moves none.
    QList<Share*> drawn;
    for (Share* share : std::as_const(totals.all)) {
        if (share->source->kept_ == Kept::Drawn && !share->shown && !share->demoted)
            drawn.append(share);
    }
    std::sort(drawn.begin(), drawn.end(), [](const Share* a, const Share* b) { return a->shownAt < b->shownAt; });
    for (Share* share : std::as_const(drawn)) {
        if (totals.expected <= kKeptBudgetBytes / 10 * 9)
            break;
        share->demoted = true;
        share->setExpected(qint64(double(share->expected) * totals.smallScale * totals.smallScale));
    }
    // All of them small and still past it (a thousand titles that draw the
    // whole frame): those kept small are drawn smaller, each at its next
    // update, and count so from now on.
    if (totals.expected > kKeptBudgetBytes && totals.smallScale > kSmallestScale) {
        totals.smallScale /= 2;
        for (Share* share : std::as_const(totals.all)) {
            if (share->source->kept_ == Kept::Small && !share->shown)
                share->setExpected(share->expected / 4);
        }
    }
}

void TitleSource::update(const InputItem& item)
{
    const TitleData& data = item.titleData;
    account();
    letGoOfCanvases();
    if (data.renderPaused && rendered_) {
        // Its last picture stays, drawn again only in another form.
        if (last_) {
            const Form form = wantedForm(last_->tpl, last_->data);
            reform(form);
            keepWithinBudget(clockMs());
        }
        return;
    }
    QString error;
    const TitleTemplate* tpl = titles::templateOf(item, &error);
    if (!tpl) {
        if (!errorReported_) {
            reportError(error);
            errorReported_ = true;
        }
        return;
    }
    const Form form = wantedForm(tpl, data);

    // The wall clock as a number at every tick (the local time zone, which
    // a QDateTime of now reads from the system, only for a drawing).
    const qint64 wallMs = wallClock_ ? wallClock_().toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
    const int interval = titlerender::refreshInterval(*tpl, data);
    // The pictures it showed changed (not others'): drawn again.
    const QList<quint64> stamps = heldPictures_.isEmpty() ? QList<quint64>() : titlerender::pictureStamps(heldPictures_);
    bool force = !(rendered_ && data.revision == lastRevision_ && interval != 0);
    if (!force && stamps != lastStamps_)
        force = true;
    lastStamps_ = stamps;

    bool due = true;
    if (interval >= 1) {
        const qint64 slot = wallMs / interval;
        due = slot != lastSlot_ || force;
        if (due)
            lastSlot_ = slot;
    } else {
        due = force;
        if (due)
            lastSlot_ = 0;
    }
    if (!due) {
        reform(form);
        keepWithinBudget(clockMs());
        return;
    }

    lastRevision_ = data.revision;
    rendered_ = true;
    ++renders_;
    if (!context().cache || context().outputSize.isEmpty())
        return;
    const qint64 timeMs = clockMs();
    const QDateTime wallClock = wallClock_ ? wallClock_() : QDateTime::fromMSecsSinceEpoch(wallMs);
    TitleData drawn = data;
    // The size it is drawn at, for the size its pictures are looked up at.
    QSize size = context().outputSize;
    if (form.kept == Kept::Small)
        size = QSize(std::max(1, int(std::lround(size.width() * form.scale))),
                     std::max(1, int(std::lround(size.height() * form.scale))));
    // The stamps of the pictures it may show, read before it looks which of
    // them are still coming: one decoded after that look moves its stamp
    // after this read too, and so draws the title again at the next tick.
    // Read after the look, a picture decoded in between would leave the one
    // before it on show for good.
    QStringList mayShow;
    for (const TitleField& field : data.fields) {
        if (field.kind != TitleFieldKind::Image)
            continue;
        mayShow.append(field.text);
        if (const auto shown = shownPictures_.constFind(field.name); shown != shownPictures_.constEnd())
            mayShow.append(*shown);
    }
    for (const TitleElement& element : tpl->elements) {
        if (element.type == TitleElementType::Image)
            mayShow.append(element.text);
    }
    const QList<quint64> mayShowStamps = titlerender::pictureStamps(mayShow);
    // A picture field keeps the picture it showed while its new one is
    // decoded, so a change of picture never flashes the placeholder.
    for (TitleField& field : drawn.fields) {
        if (field.kind != TitleFieldKind::Image)
            continue;
        const auto shown = shownPictures_.constFind(field.name);
        if (shown != shownPictures_.constEnd() && *shown != field.text
            && titlerender::pictureComing(field.text, titlerender::fieldPictureUse(*tpl, field.name, size)))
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
        const auto field = std::find_if(drawn.fields.cbegin(), drawn.fields.cend(),
                                        [&element](const TitleField& f) { return f.name == element.field; });
        if (element.field.isEmpty() || field == drawn.fields.cend()) {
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
    lastStamps_.clear();
    for (const QString& source : std::as_const(pictures)) {
        const qsizetype at = mayShow.indexOf(source);
        lastStamps_.append(at >= 0 ? mayShowStamps.at(at) : titlerender::pictureStamps({source}).constFirst());
    }
    ask(std::move(drawn), tpl, timeMs, wallClock, form);
    keepWithinBudget(clockMs());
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
