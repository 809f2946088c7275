#include "platform/callerwrites.h"
#include "platform/files.h"
#include "platform/lowpriority.h"
#include "platform/sysinfo.h"
#include "render/snapshots.h"

#include "engine/engine.h"
#include "render/mediacache.h"
#include "render/renderengine.h"
#include "video/cpupictures.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QStandardPaths>

#include <atomic>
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
    return folder + QLatin1Char('/') + safe + QLatin1Char(' ') + timeStamp(when) + QStringLiteral(".png");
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

std::atomic<int> pendingCount{0};
// A skipped request was logged since the last place came free.
std::atomic<bool> skipLogged{false};

// Gives back one place; the last one gives the freed memory back too.
void release()
{
    skipLogged.store(false);
    if (pendingCount.fetch_sub(1) == 1)
        platform::releaseFreeMemory();
}

} // namespace

int pending()
{
    return pendingCount.load();
}

bool reserve()
{
    int now = pendingCount.load();
    do {
        if (now >= kMaxPending) {
            if (!skipLogged.exchange(true))
                qWarning("ZEVO: snapshot skipped: %d snapshots are still being written", now);
            return false;
        }
    } while (!pendingCount.compare_exchange_weak(now, now + 1));
    return true;
}

void unreserve()
{
    release();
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
        release();
        // Answered once the place is free again: a caller that waits for the
        // answer and asks at once for the next finds room.
        asker.answerWith(reason.isEmpty() ? FunctionResult::success() : FunctionResult::failure(cannotWriteMessage(path, reason)));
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

// Takes a place for the asker's snapshot of target: false, with the asker
// answered, when the queue is full or a caller on the network may not
// write there.
bool reserveFor(const Asker& asker, const QString& target)
{
    QString reason;
    if (asker.fromNetwork && !platform::CallerWrites::shared().mayWrite(target, 0, &reason)) {
        asker.answerWith(FunctionResult::failure(cannotWriteMessage(target, reason)));
        return false;
    }
    if (!reserve()) {
        asker.answerWith(FunctionResult::failure(queueFullMessage()));
        return false;
    }
    return true;
}

} // namespace
} // namespace snapshots

void RenderEngine::saveSnapshot(const QString& path, bool fromNetwork, const std::shared_ptr<PendingResult>& answer)
{
    const snapshots::Asker asker{fromNetwork, answer};
    const QString target =
        snapshots::targetPath(path, snapshots::programmePath(snapshots::defaultFolder(), QDateTime::currentDateTime()));
    if (!snapshots::reserveFor(asker, target))
        return;
    // The sink acts on the first programme frame only; later frames that
    // reach it before its removal has run are ignored. Its place is given
    // back by the write, or here when no frame came before the sink went.
    // The frame is shared with the write and converted there, off the GUI
    // thread.
    struct Holder {
        int id = 0;
        bool done = false;
        snapshots::Asker asker;
        ~Holder()
        {
            if (done)
                return;
            snapshots::unreserve();
            asker.answerWith(FunctionResult::failure(QStringLiteral("The snapshot was not taken: no programme frame came.")));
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
        QMetaObject::invokeMethod(this, [this, id] { removeProgramSink(id); }, Qt::QueuedConnection);
    });
    // An idle CPU path draws the next tick at once.
    haveLastScenes_ = false;
}

void RenderEngine::saveInputSnapshot(const QUuid& key, const QString& path, bool fromNetwork,
                                     const std::shared_ptr<PendingResult>& answer)
{
    const snapshots::Asker asker{fromNetwork, answer};
    const InputItem* item = engine_.input(key);
    const QString name = item ? item->title : QStringLiteral("Input");
    const QString target = snapshots::targetPath(
        path, snapshots::inputPath(snapshots::defaultFolder(), name, QDateTime::currentDateTime()));
    if (!snapshots::reserveFor(asker, target))
        return;

    const Scene preview = engine_.previewScene();
    video::CpuPictures pictures(cache_);
    pictures.setMasterSize(cache_.masterSize());
    const QImage picture =
        pictures.pictureOrSource(key, preview.looks, preview.mirrored, cache_.masterSize()).copy();
    if (picture.isNull()) {
        snapshots::unreserve();
        asker.answerWith(FunctionResult::failure(QStringLiteral("The snapshot was not taken: the input shows nothing.")));
        return;
    }
    snapshots::writeInBackground(picture, target, "ZEVO: input snapshot could not be written: %s", true,
                                 QImage::Format_Invalid, asker);
}

} // namespace tolv
