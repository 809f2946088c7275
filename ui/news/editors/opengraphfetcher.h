#pragma once
// tolv::ui::OpenGraphFetcher: reads the Open Graph metadata (site name,
// title, image, published time, author, section) of one web page for the
// quote card editor's article import. It fetches only the page's head: over
// the outside-address rule (platform/net/outsidefetch.h: http and https with
// a host, no loopback, link-local or unspecified host as written or
// resolved, at each of at most 5 redirects, never from https to http), with
// the User-Agent "ZEVO (Open Graph preview)" and the Accept
// "text/html,application/xhtml+xml", at most 10 s for the whole fetch,
// reading stopped after the first arrival that holds "</head" or once more
// than 2 MiB came (cut there). The charset comes from the Content-Type;
// parseOpenGraph reads the bytes.
//
// One fetch at a time: a new fetch, drop or the destructor abandons the
// running one with no signal (and its time-out with it). Every fetch that
// returned true ends with exactly one `finished` unless abandoned: the
// metadata and an empty error, or an empty record and a message; a page
// whose site name, title, image and time are all empty brings what it held
// with the "no article information" message.
//
// Threads: made, called and destroyed on the GUI thread; `finished` comes
// on that thread, never after destruction. The page is fetched on the
// outside-fetch thread and its head parsed on a reading thread
// (outsidefetch.h, fetchOutsideRead): only the metadata crosses to the GUI
// thread.

#include "news/quotes/opengraph.h"
#include "platform/net/outsidefetch.h"

#include <QObject>
#include <QString>
#include <QUrl>

namespace tolv::ui {

class OpenGraphFetcher : public QObject {
    Q_OBJECT

public:
    static constexpr int kTimeoutMs = 10000;
    static constexpr int kRedirects = 5;
    static constexpr qint64 kMaxBytes = 2097152;

    explicit OpenGraphFetcher(QObject* parent = nullptr);
    ~OpenGraphFetcher() override;

    // Starts a fetch and returns true; false, with nothing changed and no
    // signal, unless the address is valid, http or https, with a host.
    bool fetch(const QUrl& address);
    // Abandons the running fetch without a signal.
    void drop();
    bool running() const { return reply_.running(); }
    // The time the whole fetch may take; kTimeoutMs unless a test shortens it.
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }

    // The charset parameter of a Content-Type header, any case ("" when none).
    static QString charsetOf(const QByteArray& contentType);

signals:
    void finished(const tolv::news::OpenGraph& data, const QString& error);

private:
    // What the reading thread found in a page: whether it had a body, and
    // its metadata.
    struct Read {
        bool empty = true;
        news::OpenGraph data;
    };
    void arrived(const platform::net::OutsideResult& result, const Read& read);
    void done(const QString& error);

    platform::net::OutsideFetch reply_;
    int timeoutMs_ = kTimeoutMs;
};

} // namespace tolv::ui
