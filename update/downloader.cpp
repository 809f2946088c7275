/*
 * Runs one download at a time as a chain of Qt network signals: start checks folder and URL and
 * opens the part file, onReadyRead writes and hashes each chunk, and onReplyFinished compares the
 * totals, renames the file and has verifyFile read it back. Errors met on the way go through fail,
 * which acts once per download because done_ shuts it. Errors found inside start wait in pending_
 * for the event loop.
 */
#include "update/downloader.h"

#include "platform/files.h"
#include "update/session.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace tolv::update {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFileDevice::Permissions kOthers
    = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// A real folder (no symbolic link) of the running user.
bool ownRealFolder(const QString& folder)
{
    // isDir follows a symbolic link while isSymLink looks at the entry itself, so both are asked:
    // a link to one of the user's own folders would pass the other two tests.
    const QFileInfo info(folder);
    return !info.isSymLink() && info.isDir() && info.ownerId() == ::geteuid();
}

// Makes the folder (its parents too) if it is missing, mode 0700 from the
// start, and answers whether it is a real folder of the running user that
// nobody else may enter: another user may have made the name first in the
// shared temporary folder.
bool privateFolder(const QString& folder)
{
    // Cleaning drops a trailing slash. Without it the parent of "/tmp/x/" would come out as
    // "/tmp/x" itself, and mkpath would make that folder with the default mode before mkdir could
    // set 0700.
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    QDir().mkpath(QFileInfo(path).absolutePath());
    QDir().mkdir(path, kOwnerOnly);
    if (!ownRealFolder(path))
        return false;
    if (QFileInfo(path).permissions() & kOthers)
        return QFile::setPermissions(path, kOwnerOnly);
    return true;
}

// The entry's own last change (a link's, not its target's), in seconds
// since the epoch; -1 when it cannot be read.
qint64 ownModifiedSeconds(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return qint64(st.st_mtime);
}

} // namespace

QString downloadFolder()
{
    return QDir::tempPath() + QStringLiteral("/ZEVO-update-%1").arg(::geteuid());
}

void cleanupDownloads(const QString& folder, int maxAgeSeconds)
{
    if (!ownRealFolder(folder))
        return;
    // With the clock at 1000 and a maximum age of 300 the limit is 700: an entry changed at 700
    // goes, one changed at 701 stays.
    const qint64 limit = QDateTime::currentSecsSinceEpoch() - maxAgeSeconds;
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        const qint64 modified = ownModifiedSeconds(path);
        if (modified < 0 || modified > limit)
            continue;
        // A link to a folder also answers isDir, so it is sent to QFile::remove, which deletes the
        // link and leaves its target.
        if (entry.isDir() && !entry.isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
    QDir().rmdir(folder);
}

QString safeFileName(const QUrl& url)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    // Decoding comes before the split, so an encoded slash separates too: "/a/b%2F..my app.tar"
    // gives "..my app.tar", then "..my_app.tar", and without the dots "my_app.tar". A path ending
    // in a slash gives an empty name and so the fallback.
    QString name = url.path(QUrl::FullyDecoded).section(QLatin1Char('/'), -1);
    name.replace(unsafe, QStringLiteral("_"));
    qsizetype dots = 0;
    while (dots < name.size() && name.at(dots) == QLatin1Char('.'))
        ++dots;
    name.remove(0, dots);
    return name.isEmpty() ? QStringLiteral("ZEVO-update.bin") : name;
}

bool verifyFile(const QString& path, const Asset& asset, QString* error)
{
    QFile file;
    if (!platform::files::openRegular(path, std::numeric_limits<qint64>::max(), &file)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    const qint64 size = file.size();
    if (size != asset.size) {
        file.close();
        QFile::remove(path);
        if (error)
            *error = QStringLiteral("size %1 bytes, expected %2").arg(size).arg(asset.size);
        return false;
    }
    Sha256 hash;
    const bool read = hash.add(&file);
    file.close();
    const QByteArray actual = hash.hex();
    if (!read || actual != asset.sha256) {
        QFile::remove(path);
        if (error)
            *error = QStringLiteral("SHA-256 %1, expected %2")
                         .arg(QString::fromLatin1(actual), QString::fromLatin1(asset.sha256));
        return false;
    }
    return true;
}

Downloader::Downloader(QObject* parent)
    : QObject(parent)
    , network_(new QNetworkAccessManager(this))
{
    qRegisterMetaType<Failure>();
}

Downloader::~Downloader()
{
    done_ = true;
    dropReply(&reply_, this);
    removePart();
}

void Downloader::start(const Asset& asset, const QString& folder, bool allowLoopback, int timeoutMs)
{
    if (reply_) {
        fail(Cancelled, QStringLiteral("cancelled"));
    } else if (pending_) {
        // pending_ is emptied before fail emits, so the timer still queued by failLater finds
        // nothing and the old failure is reported once.
        const auto [failure, message] = *std::exchange(pending_, std::nullopt);
        fail(failure, message);
    }

    done_ = false;
    asset_ = asset;
    allowLoopback_ = allowLoopback;
    received_ = 0;
    samples_.clear();
    lastReportMs_ = -1000;
    hash_.reset();
    // Cleared before the first check that can fail: fail removes partPath_ when it is set, and a
    // path left from the previous download must not be removed on behalf of this one.
    finalPath_.clear();
    partPath_.clear();

    if (!privateFolder(folder)) {
        failLater(Disk, QStringLiteral("download folder %1 is not private").arg(folder));
        return;
    }
    finalPath_ = QDir(folder).filePath(safeFileName(asset.url));
    partPath_ = finalPath_ + QStringLiteral(".part");

    if (!urlAllowed(asset.url, allowLoopback)) {
        failLater(NotAllowed, QStringLiteral("download URL not allowed: %1").arg(asset.url.toString()));
        return;
    }
    QFile::remove(partPath_);
    part_.setFileName(partPath_);
    if (!part_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        failLater(Disk, QStringLiteral("cannot write %1: %2").arg(partPath_, part_.errorString()));
        return;
    }

    clock_.start();
    reply_ = network_->get(updateRequest(asset.url, timeoutMs));
    reply_->setReadBufferSize(kChunkBytes);
    connect(reply_, &QNetworkReply::redirected, this, &Downloader::onRedirected);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &Downloader::onHeaders);
    connect(reply_, &QNetworkReply::readyRead, this, &Downloader::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &Downloader::onReplyFinished);
}

void Downloader::failLater(Failure failure, const QString& message)
{
    pending_ = std::make_pair(failure, message);
    // Two starts that fail alike leave two timers; the first to fire delivers the second failure
    // and the other finds pending_ empty. The timer is bound to this, so destruction drops it.
    QTimer::singleShot(0, this, [this, failure, message] {
        // Delivered already by a start made in between.
        if (!pending_ || pending_->first != failure || pending_->second != message)
            return;
        pending_.reset();
        fail(failure, message);
    });
}

void Downloader::cancel()
{
    if (reply_)
        fail(Cancelled, QStringLiteral("cancelled"));
}

double Downloader::speed() const
{
    if (samples_.size() < 2)
        return 0;
    const qint64 ms = samples_.last().first - samples_.first().first;
    if (ms <= 0)
        return 0;
    // The oldest sample is the baseline: from (500 ms, 1000000 bytes) to (2500 ms, 5000000 bytes)
    // is 4000000 bytes in 2000 ms, or 2000000 per second.
    return double(samples_.last().second - samples_.first().second) * 1000.0 / double(ms);
}

void Downloader::removePart()
{
    if (part_.isOpen()) {
        part_.close();
        QFile::remove(partPath_);
    }
}

void Downloader::fail(Failure failure, const QString& message)
{
    if (done_)
        return;
    // Set first so that anything below that leads back into fail returns at once. The signal goes
    // out last, when reply and file are settled, so a slot may call start again.
    done_ = true;
    dropReply(&reply_, this);
    part_.close();
    if (!partPath_.isEmpty())
        QFile::remove(partPath_);
    emit finished(false, message, failure);
}

void Downloader::onRedirected(const QUrl& target)
{
    if (!reply_)
        return;
    if (urlAllowed(target, allowLoopback_)) {
        emit reply_->redirectAllowed();
        return;
    }
    fail(NotAllowed, QStringLiteral("redirect to a URL that is not allowed: %1").arg(target.toString()));
}

void Downloader::onHeaders()
{
    if (!reply_ || done_)
        return;
    // The length of a redirect or an error page describes another body, and an encoded length
    // counts compressed bytes, so neither is compared with the manifest.
    if (reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200
        || !reply_->hasRawHeader("Content-Length") || reply_->hasRawHeader("Content-Encoding"))
        return;
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    const qint64 announced = length.isValid() ? length.toLongLong() : -1;
    if (announced != asset_.size)
        fail(Size, QStringLiteral("server sends %1 bytes, the manifest says %2").arg(announced).arg(asset_.size));
}

void Downloader::onReadyRead()
{
    if (!reply_ || done_)
        return;
    if (reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        // Never stored; the end of the reply reports the status. Read so
        // that the bounded read buffer does not hold the reply up.
        reply_->skip(reply_->bytesAvailable());
        return;
    }
    const QByteArray chunk = reply_->readAll();
    if (chunk.isEmpty())
        return;
    // Tested before writing, so the part file never outgrows the promise: with 900 of 1000 bytes
    // received, a chunk of 100 is taken and one of 101 ends the download.
    if (received_ + chunk.size() > asset_.size) {
        fail(Size, QStringLiteral("more than the %1 bytes in the manifest").arg(asset_.size));
        return;
    }
    if (part_.write(chunk) != chunk.size()) {
        fail(Disk, QStringLiteral("cannot write %1: %2").arg(partPath_, part_.errorString()));
        return;
    }
    hash_.add(chunk);
    received_ += chunk.size();
    const qint64 now = clock_.elapsed();
    samples_.append({now, received_});
    // At 5000 ms, samples from before 3000 ms go, but the newest two stay, so speed still has an
    // interval to measure after a long stall.
    while (samples_.size() > 2 && samples_.first().first < now - 2000)
        samples_.removeFirst();
    if (now - lastReportMs_ > 99 || received_ == asset_.size) {
        lastReportMs_ = now;
        emit progress(received_, asset_.size, speed());
    }
}

void Downloader::onReplyFinished()
{
    if (!reply_ || done_)
        return;
    // Takes bytes still buffered when the reply ends. This can fail the download, and its progress
    // signal can lead a slot to cancel, hence the second look at done_ and reply_.
    onReadyRead();
    if (done_ || !reply_)
        return;
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply_->error() != QNetworkReply::NoError || status != 200) {
        fail(Network, status >= 400 ? QStringLiteral("HTTP %1").arg(status) : reply_->errorString());
        return;
    }
    // QFile buffers writes, so a full disk may show only here.
    if (!part_.flush()) {
        fail(Disk, QStringLiteral("cannot write %1: %2").arg(partPath_, part_.errorString()));
        return;
    }
    dropReply(&reply_, this);
    part_.close();
    // From here fail would do nothing, so the remaining failures delete the file and emit finished
    // themselves.
    done_ = true;

    if (received_ != asset_.size) {
        QFile::remove(partPath_);
        emit finished(false, QStringLiteral("size %1 bytes, expected %2").arg(received_).arg(asset_.size), Size);
        return;
    }
    const QByteArray actual = hash_.hex();
    if (actual != asset_.sha256) {
        QFile::remove(partPath_);
        emit finished(false,
                      QStringLiteral("SHA-256 %1, expected %2")
                          .arg(QString::fromLatin1(actual), QString::fromLatin1(asset_.sha256)),
                      Hash);
        return;
    }
    // QFile::rename does not overwrite, so a file from an earlier download under this name has to
    // go first.
    QFile::remove(finalPath_);
    if (!QFile::rename(partPath_, finalPath_)) {
        QFile::remove(partPath_);
        emit finished(false, QStringLiteral("cannot rename %1").arg(partPath_), Disk);
        return;
    }
    QString error;
    if (!verifyFile(finalPath_, asset_, &error)) {
        // The opening word of verifyFile's message picks the code, so its "size" text and this
        // test must change together.
        emit finished(false, error, error.startsWith(QLatin1String("size")) ? Size : Hash);
        return;
    }
    emit finished(true, finalPath_, None);
}

} // namespace tolv::update

#include "moc_downloader.cpp"
