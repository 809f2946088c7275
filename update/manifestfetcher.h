#pragma once
// tolv::update::ManifestFetcher: reads the update manifest with one update
// request (update/session.h) and hands back one CheckResult whose status
// names what happened.
//
// - A check ends once: on its own timer (status Timeout, "no answer in %1
//   ms"; precise, never before that time), a refused address or redirect (UrlNotAllowed), a body past 262,144
//   bytes (BadManifest, while it still arrives) or the reply's end (Timeout,
//   HttpError, Offline, or the manifest reader's verdict). A refused address
//   is reported from the event loop, never from inside `start`.
// - `start` again drops the running check without a result; so do `abort`
//   and destroying the fetcher.
// - `fetchBlocking` runs one check in a local event loop that takes no user
//   input, for the check at start before any window exists.
//
// Threads: made, called and destroyed on the GUI thread; results come there.

#include "update/manifest.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace tolv::update {

struct CheckResult {
    enum Status { Ok = 0, Offline = 1, Timeout = 2, HttpError = 3, BadManifest = 4, UrlNotAllowed = 5 };
    // Offline is also what a result that never came reads as.
    Status status = Offline;
    Manifest manifest; // when Ok; a default value otherwise
    QString error; // English; empty when Ok
    int httpStatus = 0; // of the reply; 0 without one
};

// "ok", "offline", "timeout", "http error", "bad manifest", "url not
// allowed"; empty for any other value.
QString statusName(CheckResult::Status status);

class ManifestFetcher : public QObject {
    Q_OBJECT

public:
    explicit ManifestFetcher(QObject* parent = nullptr);
    ~ManifestFetcher() override;

    // Begins a check; `finished` follows later, once, unless the check is
    // restarted, aborted or the fetcher destroyed first.
    void start(const QUrl& url, int timeoutMs, bool allowLoopback);
    // Drops the running check; no result follows.
    void abort();
    // Ends the running check with this result, once.
    void finish(const CheckResult& result);

    static CheckResult fetchBlocking(const QUrl& url, int timeoutMs, bool allowLoopback);

signals:
    void finished(const tolv::update::CheckResult& result);

private:
    void onRedirected(const QUrl& target);
    void onReadyRead();
    void onReplyFinished();

    QNetworkAccessManager* network_;
    QTimer* timer_;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    bool allowLoopback_ = false;
    bool done_ = false;
    // Raised by every start and abort, so a refusal queued for an earlier
    // check is dropped.
    quint64 check_ = 0;
};

} // namespace tolv::update
