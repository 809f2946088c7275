#pragma once
// tolv::titles::PictureFetcher: downloads the web pictures that titles ask
// for. Every 500 ms it takes the open requests of the picture store
// (titlerender::takeRemoteImageRequests) and fetches each URL under the rule
// for outside addresses (platform/net/outsidefetch.h: http and https only,
// no loopback or link-local host, at most 32 MiB, 15 s, redirects never
// from https to http), at most four at a time. A picture of the video platform's image hosts is decoded (no larger
// than the store keeps local pictures, none above the pixel cap of
// news/core/library/pictures.h) and handed back with setRemoteImage (memory
// only); any other is kept only when it decodes as a picture
// (news::pictureToKeep), written, owner-only, to a private folder (0700)
// under the application's cache location under a name of the program's own
// and handed back with setRemoteImageFile. A failed or refused download, or
// one that is no picture, is handed back in no way: its titles keep their
// placeholder.
//
// The title support of the main window runs it (ui/titles/titlesupport.h).
//
// A picture is decoded once: the picture that showed it decodes hands it to
// the store with its file, which keeps it no larger than its titles draw it
// (titlerender::setRemoteImageFile).
//
// Threads: made, called and destroyed on the GUI thread. The downloads run
// on the outside-fetch thread (outsidefetch.h), which takes their bytes;
// each whole body crosses to the GUI thread only to be handed on. Decoding
// and writing run on kDecoders worker threads of its own, which touch only
// the picture store; the destructor waits for them.

#include "platform/net/outsidefetch.h"

#include <QObject>
#include <QQueue>
#include <QString>
#include <QThreadPool>
#include <QTimer>

namespace tolv::titles {

class PictureFetcher : public QObject {
    Q_OBJECT

public:
    static constexpr int kPeriodMs = 500;
    static constexpr int kParallel = 4;
    // Downloads decoded at once: two, so that a run of large pictures (each
    // a third of a second or more) is decoded in half the time.
    static constexpr int kDecoders = 2;

    // Downloads go to `folder` (made private on first use); empty = the
    // cache location's "title-pictures". A file is named by fileNameFor, so
    // fetching a URL again replaces its file (of the same kind).
    explicit PictureFetcher(const QString& folder = QString(), QObject* parent = nullptr);
    ~PictureFetcher() override;

    QString folder() const { return folder_; }
    // The lower-case hexadecimal SHA-1 of the URL's UTF-8 bytes, then "." and
    // the suffix of the kind the download decoded as (news::KeptPicture):
    // nothing of the URL's own path names the file.
    static QString fileNameFor(const QString& url, const QString& suffix);
    // Deletes the regular files in the folder (links and anything else are
    // left, never followed), so downloads last one run; the number deleted.
    int emptyFolder() const;
    // The limits of every download (tests shorten them).
    void setLimits(const platform::net::OutsideLimits& limits) { limits_ = limits; }
    // Downloads that finished (handed back or not), for tests and status.
    int finishedCount() const { return finished_; }

    // One round: takes the open requests and starts what may run.
    void poll();
    // What a finished download does with its body: the video platform's
    // pictures decoded into memory, any other picture written to the folder.
    void store(const QString& url, const QByteArray& body);
    // Waits until the pictures handed to the worker are stored (tests).
    void waitStored() { worker_.waitForDone(); }

private:
    void startNext();
    void done(const QString& url, const QByteArray& body, const QString& error);

    QString folder_;
    platform::net::OutsideLimits limits_;
    QTimer timer_;
    QQueue<QString> waiting_;
    int running_ = 0;
    int finished_ = 0;
    QThreadPool worker_;
};

} // namespace tolv::titles
