#include "titles/picturefetcher.h"

#include "news/core/library/pictures.h"
#include "platform/files.h"
#include "platform/secrets.h"
#include "titles/titlepictures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace tolv::titles {

PictureFetcher::PictureFetcher(const QString& folder, QObject* parent)
    : QObject(parent)
    , folder_(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                     + QStringLiteral("/title-pictures")
                               : folder)
{
    limits_.noLessSafeRedirects = true;
    worker_.setMaxThreadCount(kDecoders);
    timer_.setInterval(kPeriodMs);
    connect(&timer_, &QTimer::timeout, this, &PictureFetcher::poll);
    timer_.start();
}

PictureFetcher::~PictureFetcher()
{
    worker_.waitForDone();
}

void PictureFetcher::poll()
{
    for (const QString& url : titlerender::takeRemoteImageRequests())
        waiting_.enqueue(url);
    startNext();
}

void PictureFetcher::startNext()
{
    while (running_ < kParallel && !waiting_.isEmpty()) {
        const QString url = waiting_.dequeue();
        ++running_;
        platform::net::OutsideLimits limits = limits_;
        limits.elsewhereOnly = platform::net::isCallerAddress(url);
        platform::net::fetchOutside(QUrl(url), limits, this,
                                    [this, url](const QByteArray& body, const QString& error) { done(url, body, error); });
    }
}

void PictureFetcher::done(const QString& url, const QByteArray& body, const QString& error)
{
    --running_;
    ++finished_;
    startNext();
    if (error.isEmpty())
        store(url, body);
}

void PictureFetcher::store(const QString& url, const QByteArray& body)
{
    if (titlerender::isYouTubeImageUrl(url)) {
        worker_.start([url, body] {
            // As large as a local picture is kept at most, and none above
            // the pixel cap.
            const QImage picture = news::decodePicture(body, titlerender::kMaxPictureSide);
            if (!picture.isNull())
                titlerender::setRemoteImage(url, picture);
        });
        return;
    }
    const QString folder = folder_;
    worker_.start([url, body, folder] {
        // Only a picture is kept, named by the kind it decoded as: what the
        // address or the server said it was names nothing.
        QImage picture;
        QSize own;
        const news::KeptPicture kept
            = news::pictureToKeep(body, titlerender::kMaxPictureSide, &picture, &own,
                                  [&url](QSize full) { return titlerender::downloadSize(url, full); });
        if (kept.isNull())
            return;
        const QString path = folder + u'/' + fileNameFor(url, kept.suffix);
        QString reason;
        if (!platform::secrets::makePrivateFolder(folder)
            || !platform::files::writeAtomic(path, kept.bytes, &reason, 0600)) {
            qWarning("ZEVO: a title picture cannot be kept in %s: %s", qUtf8Printable(folder), qUtf8Printable(reason));
            return;
        }
        // Decoded here already: the store keeps this picture for the file
        // and makes it as small as it is drawn, reading no file again.
        titlerender::setRemoteImageFile(url, path, picture, own);
    });
}

QString PictureFetcher::fileNameFor(const QString& url, const QString& suffix)
{
    return QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex()) + u'.'
        + suffix;
}

int PictureFetcher::emptyFolder() const
{
    int removed = 0;
    const QFileInfoList entries = QDir(folder_).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // Only regular files go; a link is neither followed nor removed.
        if (entry.isSymLink() || !entry.isFile())
            continue;
        if (QFile::remove(entry.filePath()))
            ++removed;
    }
    return removed;
}

} // namespace tolv::titles

#include "moc_picturefetcher.cpp"
