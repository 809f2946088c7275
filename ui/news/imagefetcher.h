#pragma once
// tolv::ui::ImageFetcher: downloads one picture, the main photo an article's
// page names (og:image), for the quote card editor's backdrop. One download
// at a time: a new fetch abandons the running one without a signal for it.
//
// It goes through the outside-address rule (platform/net/outsidefetch.h),
// like the article import's fetches: http and https with a host only, no
// loopback or link-local host (as written, as resolved and at each of at
// most 5 redirects, never from https to http), 15 s for the whole download,
// at most 15 MiB, cut off as soon as more arrives. What arrives must decode
// as a picture; its bytes are handed over unchanged. A started download
// ends with exactly one `finished`: the bytes and an empty error, or empty
// bytes and a message.
//
// Threads: made, called and destroyed on the GUI thread; `finished` comes
// on that thread, never after destruction. The download runs on the
// outside-fetch thread and the picture is decoded on a reading thread
// (outsidefetch.h, fetchOutsideRead): the bytes of a picture that decoded,
// or the failure, cross to the GUI thread.

#include "platform/net/outsidefetch.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

namespace tolv::ui {

class ImageFetcher : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kMaxBytes = 15728640;
    static constexpr int kTimeoutMs = 15000;
    static constexpr int kRedirects = 5;

    explicit ImageFetcher(QObject* parent = nullptr);
    ~ImageFetcher() override;

    // Starts a download and returns true; false, starting nothing and
    // leaving a running download alone, for an address that is not http(s)
    // with a host or that names loopback or a link-local host as written.
    bool fetch(const QUrl& url);
    // Ends the running download: emits finished(image, error).
    void done(const QByteArray& image, const QString& error);
    // Abandons the running download without a signal.
    void drop();
    // The time the whole download may take; kTimeoutMs unless a test
    // shortens it.
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }

signals:
    void finished(const QByteArray& image, const QString& error);

private:
    // What the reading thread found in a download: its bytes, and whether
    // they decode as a picture.
    struct Read {
        QByteArray bytes;
        bool picture = false;
    };
    void arrived(const platform::net::OutsideResult& result, const Read& read);

    platform::net::OutsideFetch reply_;
    int timeoutMs_ = kTimeoutMs;
};

} // namespace tolv::ui
