#include "titles/picturefetcher.h"

#include "platform/files.h"
#include "platform/secrets.h"
#include "titles/titlepictures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QStandardPaths>

namespace tolv::titles {

namespace {

QImage decoded(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

PictureFetcher::PictureFetcher(const QString& folder, QObject* parent)
    : QObject(parent)
    , folder_(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                     + QStringLiteral("/title-pictures")
                               : folder)
    , network_(new QNetworkAccessManager(this))
{
    worker_.setMaxThreadCount(1);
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
        platform::net::fetchOutside(*network_, QUrl(url), limits_, this,
                                    [this, url](const QByteArray& body, const QString& error) { done(url, body, error); });
    }
}

void PictureFetcher::done(const QString& url, const QByteArray& body, const QString& error)
{
    --running_;
    ++finished_;
    startNext();
    if (!error.isEmpty())
        return;
    if (titlerender::isYouTubeImageUrl(url)) {
        worker_.start([url, body] {
            const QImage picture = decoded(body);
            if (!picture.isNull())
                titlerender::setRemoteImage(url, picture);
        });
        return;
    }
    const QString path =
        folder_ + u'/' + QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex());
    const QString folder = folder_;
    worker_.start([url, body, path, folder] {
        QString reason;
        if (!platform::secrets::makePrivateFolder(folder) || !platform::files::writeAtomic(path, body, &reason, 0600)) {
            qWarning("ZEVO: a title picture cannot be kept in %s: %s", qUtf8Printable(folder), qUtf8Printable(reason));
            return;
        }
        titlerender::setRemoteImageFile(url, path);
    });
}

} // namespace tolv::titles

#include "moc_picturefetcher.cpp"
