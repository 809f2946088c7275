#include "callers/callerwrites.h"
#include "platform/net/networkparts.h"
#include "platform/files.h"
#include "platform/lowpriority.h"
#include "platform/sysinfo.h"
#include "platform/textcut.h"
#include "render/snapshots.h"

#include "engine/clock.h"
#include "engine/engine.h"
#include "render/mediacache.h"
#include "render/renderengine.h"
#include "video/cpupictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace tolv {

namespace snapshots {

QString defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/ZEVO/Snapshots");
}

QString timeStamp(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss-zzz"));
}

QString programmePath(const QString& folder, const QDateTime& when)
{
    return folder + QStringLiteral("/Snapshot ") + timeStamp(when) + QStringLiteral(".png");
}

QString inputPath(const QString& folder, const QString& name, const QDateTime& when)
{
    QString safe = name;
    for (QChar& c : safe) {
        if (QStringView(u"\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    // A title may be far longer than a file name can be: it is cut to what
    // is left beside the time stamp, at the end of a character (a letter
    // with its marks whole), so the name stays one the volume takes.
    const QString end = QLatin1Char(' ') + timeStamp(when) + QStringLiteral(".png");
    const qsizetype room = platform::files::kMostNameBytes - end.toUtf8().size();
    const QString fits = QString::fromUtf8(platform::cutUtf8(safe, room));
    if (fits.size() < safe.size())
        safe = platform::cutShownText(safe, fits.size());
    return folder + QLatin1Char('/') + safe + end;
}

QString imagePath(const QString& path)
{
    // The formats Qt's image writers write here (png, jpg, jpeg and bmp
    // always; tif, webp and others with the image format plug-ins), by
    // their lower-case suffixes.
    static const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    QString result = QFileInfo(path).absoluteFilePath();
    const QString name = QFileInfo(result).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || !formats.contains(name.mid(dot + 1).toLower().toLatin1()))
        result += QStringLiteral(".png");
    return result;
}

platform::LowPriorityPool& writers()
{
    static platform::LowPriorityPool pool(2);
    return pool;
}

namespace {

// A skipped request was logged since the last place came free.
std::atomic<bool> skipLogged{false};

void logSkipped()
{
    if (!skipLogged.exchange(true))
        qWarning("ZEVO: snapshot skipped: %d snapshots are still being written", places().pending());
}

// The turns of the requests waiting for a place, served on the GUI thread
// at the next turn's time (and whenever a write ends), on the clock of the
// last request taken. Lives as long as the application.
class Turns final : public QObject {
public:
    Turns()
        : QObject(QCoreApplication::instance())
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { serve(); });
    }
    void use(const std::shared_ptr<Clock>& clock)
    {
        if (!clock || clock == clock_)
            return;
        if (clock_)
            places().newClock();
        clock_ = clock;
    }
    void soon() { timer_.start(0); }
    void serve()
    {
        if (!clock_)
            return;
        const qint64 next = places().serve(clock_->now());
        if (next < 0)
            timer_.stop();
        else
            timer_.start(int(std::clamp<qint64>(next - clock_->now(), 0, Places::kMostWaitMs)));
    }

private:
    std::shared_ptr<Clock> clock_;
    QTimer timer_{this};
};

Turns& turns()
{
    static QPointer<Turns> made;
    if (!made)
        made = new Turns;
    return *made;
}

// Gives back the caller's place; the last one gives the freed memory back
// too, and requests waiting for a place are served on the GUI thread.
void release(const Caller& caller)
{
    skipLogged.store(false);
    const bool waiting = places().give(caller);
    if (places().pending() == 0)
        platform::releaseFreeMemory();
    if (waiting && QCoreApplication::instance())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { serveTurns(); }, Qt::QueuedConnection);
}

} // namespace

Places& places()
{
    static Places shared;
    return shared;
}

int pending()
{
    return places().pending();
}

bool reserve()
{
    if (places().take(Caller{}, 0) == Places::Taken::Now)
        return true;
    logSkipped();
    return false;
}

Places::Taken reserve(const Caller& caller, const std::shared_ptr<Clock>& clock, Places::Waited then)
{
    Turns& waiting = turns();
    waiting.use(clock);
    const Places::Taken taken = places().take(caller, clock ? clock->now() : 0, std::move(then));
    if (taken == Places::Taken::Refused)
        logSkipped();
    else if (taken == Places::Taken::Later)
        waiting.soon();
    return taken;
}

void unreserve(const Caller& caller)
{
    release(caller);
}

void serveTurns()
{
    turns().serve();
}

QString queueFullMessage()
{
    return QStringLiteral("The snapshot queue is full: %1 snapshots are still being written.").arg(kMaxPending);
}

QString cannotWriteMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Snapshot file cannot be written: %1 (%2)").arg(path, reason);
}

void Asker::answerWith(const FunctionResult& result) const
{
    if (answer)
        answer->finish(result);
}

QString Asker::named(const QString& path) const
{
    return fromNetwork ? QFileInfo(path).fileName() : path;
}

bool writeInBackground(const QImage& picture, const QString& path, const char* warning, bool reserved,
                       QImage::Format format, const Asker& asker)
{
    if (!reserved && !reserve()) {
        asker.answerWith(FunctionResult::failure(queueFullMessage()));
        return false;
    }
    writers().start([picture = QImage(picture), path, warning, format, asker]() mutable {
        // Encoded first, then written beside the target and renamed over it
        // at the end, so a failed write (a full disk) never leaves a
        // half-written or emptied file behind.
        QString reason;
        {
            // A caller's file counts in its network's part of what callers write.
            const platform::net::CallerOnThisThread caller(asker.caller.network);
            if (format != QImage::Format_Invalid)
                picture = picture.convertToFormat(format);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, QFileInfo(path).suffix().toLower().toLatin1());
            if (!writer.write(picture))
                reason = writer.errorString();
            else if (asker.fromNetwork)
                platform::CallerWrites::shared().write(path, bytes, &reason);
            else
                platform::files::writeAtomic(path, bytes, &reason);
            if (!reason.isEmpty())
                qWarning("%s (%s)",
                         QString::asprintf(warning, path.toLocal8Bit().constData()).toLocal8Bit().constData(),
                         qPrintable(reason));
            picture = QImage();
        }
        release(asker.caller);
        // Answered once the place is free again: a caller that waits for the
        // answer and asks at once for the next finds room.
        asker.answerWith(reason.isEmpty() ? FunctionResult::success() : FunctionResult::failure(cannotWriteMessage(asker.named(path), reason)));
    });
    return true;
}

namespace {

// The given path (a relative one inside the default folder), else the
// default one, with its image suffix; its folder is made here (a folder that
// cannot be made lets the write fail later).
QString targetPath(const QString& given, const QString& fallback)
{
    const QString path = snapshots::imagePath(
        given.isEmpty() ? fallback : platform::files::userFilePath(given, snapshots::defaultFolder()));
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

} // namespace

} // namespace snapshots

namespace snapshots {
namespace {

// Takes a place for the asker's snapshot of target: true when it is taken
// now; false when the snapshot waits for its turn (taken is then called
// once it has its place; the asker is answered when its wait is over
// without one), and with the asker answered when the queue is full or a
// caller on the network may not write there.
bool reserveFor(const Asker& asker, const QString& target, const std::shared_ptr<Clock>& clock,
                const std::function<void()>& taken)
{
    QString reason;
    if (asker.fromNetwork && !platform::CallerWrites::shared().mayWrite(target, 0, &reason)) {
        asker.answerWith(FunctionResult::failure(cannotWriteMessage(asker.named(target), reason)));
        return false;
    }
    const Places::Taken now = reserve(asker.caller, clock, [asker, taken](bool placed) {
        if (placed)
            taken();
        else
            asker.answerWith(FunctionResult::failure(queueFullMessage()));
    });
    if (now == Places::Taken::Refused)
        asker.answerWith(FunctionResult::failure(queueFullMessage()));
    return now == Places::Taken::Now;
}

// The answer of a programme snapshot whose frame never came (its render
// engine went, perhaps before its turn).
FunctionResult noFrameCame()
{
    return FunctionResult::failure(QStringLiteral("The snapshot was not taken: no programme frame came."));
}

} // namespace
} // namespace snapshots

void RenderEngine::saveSnapshot(const QString& path, bool fromNetwork, const std::shared_ptr<PendingResult>& answer,
                                const QString& peer)
{
    const snapshots::Asker asker{fromNetwork, answer, snapshots::Caller::of(fromNetwork, peer)};
    const QString target = snapshots::targetPath(
        path, snapshots::programmePath(snapshots::defaultFolder(), QDateTime::currentDateTime()));
    // The sink acts on the first programme frame only; later frames that
    // reach it before its removal has run are ignored. Its place is given
    // back by the write, or here when no frame came before the sink went.
    // The frame is shared with the write and converted there, off the GUI
    // thread.
    const auto shoot = [this, asker, target] {
        struct Holder {
            int id = 0;
            bool done = false;
            snapshots::Asker asker;
            ~Holder()
            {
                if (done)
                    return;
                snapshots::unreserve(asker.caller);
                asker.answerWith(snapshots::noFrameCame());
            }
        };
        const auto holder = std::make_shared<Holder>();
        holder->asker = asker;
        holder->id = addProgramSink([this, holder, target](const CpuFrame& frame) {
            if (holder->done)
                return;
            holder->done = true;
            snapshots::writeInBackground(frame.image, target, "ZEVO: snapshot could not be written: %s", true,
                                         QImage::Format_RGB32, holder->asker);
            const int id = holder->id;
            QMetaObject::invokeMethod(
                this, [this, id] { removeProgramSink(id); }, Qt::QueuedConnection);
        });
        // An idle CPU path draws the next tick at once.
        haveLastScenes_ = false;
    };
    const QPointer<RenderEngine> guard(this);
    if (snapshots::reserveFor(asker, target, engine_.clock(), [guard, asker, shoot] {
            if (guard)
                return shoot();
            snapshots::unreserve(asker.caller);
            asker.answerWith(snapshots::noFrameCame());
        }))
        shoot();
}

void RenderEngine::saveInputSnapshot(const QUuid& key, const QString& path, bool fromNetwork,
                                     const std::shared_ptr<PendingResult>& answer, const QString& peer)
{
    const snapshots::Asker asker{fromNetwork, answer, snapshots::Caller::of(fromNetwork, peer)};
    const InputItem* item = engine_.input(key);
    const QString name = item ? item->title : QStringLiteral("Input");
    const QString target = snapshots::targetPath(
        path, snapshots::inputPath(snapshots::defaultFolder(), name, QDateTime::currentDateTime()));
    const auto nothing = [] {
        return FunctionResult::failure(QStringLiteral("The snapshot was not taken: the input shows nothing."));
    };
    const auto shoot = [this, asker, key, target, nothing] {
        const Scene preview = engine_.previewScene();
        video::CpuPictures pictures(cache_);
        pictures.setMasterSize(cache_.masterSize());
        const QImage picture
            = pictures.pictureOrSource(key, preview.looks, preview.mirrored, cache_.masterSize()).copy();
        if (picture.isNull()) {
            snapshots::unreserve(asker.caller);
            asker.answerWith(nothing());
            return;
        }
        snapshots::writeInBackground(picture, target, "ZEVO: input snapshot could not be written: %s", true,
                                     QImage::Format_Invalid, asker);
    };
    const QPointer<RenderEngine> guard(this);
    if (snapshots::reserveFor(asker, target, engine_.clock(), [guard, asker, shoot, nothing] {
            if (guard)
                return shoot();
            snapshots::unreserve(asker.caller);
            asker.answerWith(nothing());
        }))
        shoot();
}

} // namespace tolv
