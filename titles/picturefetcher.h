#pragma once
// tolv::titles::PictureFetcher: downloads the web pictures that titles ask
// for. Every 500 ms it takes the open requests of the picture store
// (titlerender::takeRemoteImageRequests) and fetches each URL under the rule
// for outside addresses (platform/net/outsidefetch.h: http and https only,
// no loopback or link-local host, at most 32 MiB, 15 s), at most four at a
// time. A picture of the video platform's image hosts is decoded and handed
// back with setRemoteImage (memory only); any other is written, owner-only,
// to a private folder (0700) under the application's cache location and
// handed back with setRemoteImageFile. A failed or refused download is
// handed back in no way: its titles keep their placeholder.
//
// Start-up runs it until the title windows take it over.
//
// Threads: made, called and destroyed on the GUI thread. Decoding and
// writing run on a worker thread of its own, which touches only the picture
// store; the destructor waits for it.

#include "platform/net/outsidefetch.h"

#include <QObject>
#include <QQueue>
#include <QString>
#include <QThreadPool>
#include <QTimer>

class QNetworkAccessManager;

namespace tolv::titles {

class PictureFetcher : public QObject {
    Q_OBJECT

public:
    static constexpr int kPeriodMs = 500;
    static constexpr int kParallel = 4;

    // Downloads go to `folder` (made private on first use); empty = the
    // cache location's "title-pictures". A file is named by a hash of its
    // URL, so fetching a URL again replaces its file.
    explicit PictureFetcher(const QString& folder = QString(), QObject* parent = nullptr);
    ~PictureFetcher() override;

    QString folder() const { return folder_; }
    // The limits of every download (tests shorten them).
    void setLimits(const platform::net::OutsideLimits& limits) { limits_ = limits; }
    // Downloads that finished (handed back or not), for tests and status.
    int finishedCount() const { return finished_; }

    // One round: takes the open requests and starts what may run.
    void poll();

private:
    void startNext();
    void done(const QString& url, const QByteArray& body, const QString& error);

    QString folder_;
    QNetworkAccessManager* network_ = nullptr;
    platform::net::OutsideLimits limits_;
    QTimer timer_;
    QQueue<QString> waiting_;
    int running_ = 0;
    int finished_ = 0;
    QThreadPool worker_;
};

} // namespace tolv::titles
