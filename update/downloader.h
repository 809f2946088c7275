#pragma once
// tolv::update::Downloader: fetches the package a manifest names into a
// download folder, checks it against the manifest's size and SHA-256 and
// leaves nothing half-written or unverified behind.
//
// - The bytes go to "<name>.part" beside the final name and into the hash
//   as they arrive; the download stops at an announced length other than the
//   manifest's (unless the reply is encoded) and at the first chunk past the
//   promised size. Only a part file of the right size and hash is renamed to
//   its final name, which is then read back once more (`verifyFile`).
// - Every download ends with exactly one `finished`; after a failure neither
//   the part file nor a file of this download under the final name remains.
// - The download folder is private to the user: "ZEVO-update-<uid>" in the
//   system's temporary folder, made with mode 0700, used only while it is a
//   real folder owned by the running user ("download folder %1 is not
//   private" otherwise), since the temporary folder is shared by every user
//   of the machine.
// - `cleanupDownloads` sweeps the folder's entries by age without following
//   symbolic links.
//
// Threads: made, called and destroyed on the GUI thread; its signals come
// there, and the hashing and writing happen chunk by chunk on it (at most
// kChunkBytes a chunk).

#include "update/manifest.h"
#include "update/sha256.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <optional>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;

namespace tolv::update {

// The system's temporary folder joined with "ZEVO-update-<user id>".
QString downloadFolder();
// Removes the folder's entries last changed maxAgeSeconds ago or earlier,
// then the folder when it is empty. A folder that is not a real folder of
// the running user is left alone.
void cleanupDownloads(const QString& folder, int maxAgeSeconds);
// The last path segment of the address, decoded, every character but ASCII
// letters, digits, ".", "_" and "-" made "_", leading dots dropped;
// "ZEVO-update.bin" when nothing is left.
QString safeFileName(const QUrl& url);
// Whether the file at path has the asset's size and SHA-256. A file of
// another size or hash is deleted; one that cannot be read is left alone.
bool verifyFile(const QString& path, const Asset& asset, QString* error);

class Downloader : public QObject {
    Q_OBJECT

public:
    enum Failure { None = 0, Network = 1, NotAllowed = 2, Size = 3, Hash = 4, Disk = 5, Cancelled = 6 };
    Q_ENUM(Failure)

    // The most a chunk holds, so one chunk's hashing and writing stay short.
    static constexpr qint64 kChunkBytes = 1024 * 1024;

    explicit Downloader(QObject* parent = nullptr);
    ~Downloader() override;

    // Begins a download into folder; a running one ends first with
    // "cancelled". `finished` follows later, once, unless the downloader is
    // destroyed first.
    void start(const Asset& asset, const QString& folder, bool allowLoopback, int timeoutMs);
    // Ends a running download with "cancelled"; nothing without one.
    void cancel();
    // Bytes per second over the last two seconds or so.
    double speed() const;

signals:
    void progress(qint64 received, qint64 total, double bytesPerSecond);
    // pathOrError: the final path when ok, the English error otherwise.
    void finished(bool ok, const QString& pathOrError, tolv::update::Downloader::Failure failure);

private:
    void failLater(Failure failure, const QString& message);
    void fail(Failure failure, const QString& message);
    void removePart();
    void onRedirected(const QUrl& target);
    void onHeaders();
    void onReadyRead();
    void onReplyFinished();

    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> reply_;
    QFile part_;
    Sha256 hash_;
    Asset asset_;
    QString finalPath_;
    QString partPath_;
    qint64 received_ = 0;
    bool allowLoopback_ = false;
    bool done_ = true;
    // A failure found by start, delivered on the event loop's next turn (or
    // at once by a start made before that turn).
    std::optional<std::pair<Failure, QString>> pending_;
    QElapsedTimer clock_;
    QList<std::pair<qint64, qint64>> samples_; // elapsed ms, bytes received then
    qint64 lastReportMs_ = -1000;
};

} // namespace tolv::update
