#pragma once
// tolv::http::RequestFramer: finds where each HTTP/1.x request on a
// connection begins and ends, from the bytes as they arrive, without keeping
// more than the request head.
//
// The HTTP API's connection gate (api/httpgate.h) runs it over every byte a
// client sends before the HTTP server parses them, so that a head that is too
// large, a body above the limit, a body sent before the login, or a request
// that could be read two ways is refused before the server holds it. To stay
// in step with the server's own parser it is strict: anything ambiguous
// (a Content-Length next to Transfer-Encoding, a repeated Content-Length,
// Host or access header, folded header lines, control characters, a lone CR)
// is refused rather than guessed at.
//
// Threads: a plain value; used by one thread at a time.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

namespace tolv::http {

struct FramerLimits {
    // The request line and header lines with their line ends (also the
    // trailer lines of a chunked body).
    qsizetype maxHeadBytes = 32 * 1024;
    // The body: the largest a page reads is the titles page's form, whose
    // fields hold a title's texts.
    qint64 maxBodyBytes = 256 * 1024;
};

// What the framer read from one request head.
struct RequestHead {
    QByteArray method;
    QByteArray target;       // as sent: origin form ("/api?x=1") or absolute form
    bool http10 = false;     // HTTP/1.0 (else HTTP/1.1)
    bool hasHost = false;
    QByteArray host;         // the headers the access check looks at
    QByteArray origin;
    QByteArray secFetchSite;
    QByteArray authorization;
    bool keepAlive = true;   // the connection goes on after this request
    bool upgrade = false;    // an Upgrade header: the bytes after the head are another protocol
    bool chunked = false;    // Transfer-Encoding: chunked
    qint64 contentLength = 0;

    bool hasBody() const { return chunked || contentLength > 0; }
    // The target's path, percent-decoded ("/api" for "/api?Function=Cut").
    QString path() const;
};

class RequestFramer {
public:
    enum class Event {
        NeedMore, // every byte was taken; the request goes on in later bytes
        Head,     // a request head is complete (head() tells what it asks); its body follows
        Complete, // a request, head and body, is complete
        Upgrade,  // a head that asks for another protocol is complete; framing ends here
        Refused,  // the bytes break a limit or cannot be read one way only (refusalStatus())
    };
    struct Step {
        Event event = Event::NeedMore;
        qsizetype used = 0; // bytes taken up to and including the event
    };

    explicit RequestFramer(FramerLimits limits = {});

    // Takes bytes up to the next event. Call again with the bytes after
    // `used` (also with none, after Head) until it answers NeedMore.
    Step feed(QByteArrayView bytes);

    const RequestHead& head() const { return head_; }
    // 400 (cannot be read), 413 (body too large), 431 (head too large) or
    // 501 (a transfer coding other than chunked); 0 before a refusal.
    int refusalStatus() const { return refusal_; }
    // No byte of a next request has arrived since the last one completed.
    bool betweenRequests() const { return state_ == State::Start; }

private:
    enum class State { Start, Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Upgraded, Failed };

    Step refuse(int status, qsizetype used);
    // Reads head_ from buffer_; 0 or the refusal status.
    int parseHead();
    // Takes one line (up to LF) into buffer_ within limit bytes; the index
    // just after its LF, or -1 when more bytes are needed; *tooLong when the
    // limit was passed.
    qsizetype takeLine(QByteArrayView bytes, qsizetype limit, bool* tooLong);
    // The line in buffer_ without its LF and one CR before it.
    QByteArrayView bufferedLine() const;

    FramerLimits limits_;
    State state_ = State::Start;
    RequestHead head_;
    QByteArray buffer_;     // the head so far, or the current chunk-size or trailer line
    qsizetype lineStart_ = 0;
    qint64 remaining_ = 0;  // body or chunk bytes still to come
    qint64 bodyBytes_ = 0;  // body bytes of a chunked request so far
    qint64 framingBytes_ = 0; // chunk-size and trailer bytes so far
    int refusal_ = 0;
};

} // namespace tolv::http
