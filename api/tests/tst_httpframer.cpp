// Framing HTTP requests as their bytes arrive: heads, bodies by length and
// in chunks, pipelined requests, upgrades, the size limits, and the requests
// that could be read more than one way, which are refused.
#include "api/gate/httpframer.h"

#include <QTest>

using namespace tolv::http;

namespace {

// Feeds bytes in pieces of chunk bytes (0: all at once) and names the
// events: H head, C complete, U upgrade, R and the status for a refusal.
QString framed(RequestFramer& framer, const QByteArray& bytes, int chunk)
{
    QStringList events;
    // A last piece shorter than chunk is fine: mid() stops at the end, so position lands exactly
    // on bytes.size().
    qsizetype position = 0;
    while (position < bytes.size()) {
        const QByteArray piece = chunk > 0 ? bytes.mid(position, chunk) : bytes.mid(position);
        position += piece.size();
        qsizetype offset = 0;
        for (;;) {
            // Each step reports one event and the bytes it used, so a piece holding several
            // requests is fed again from offset until the framer asks for more. Bytes once used
            // are not offered again; the framer has to keep what it needs of an unfinished line
            // itself.
            const RequestFramer::Step step = framer.feed(QByteArrayView(piece).sliced(offset));
            offset += step.used;
            if (offset > piece.size())
                return QStringLiteral("used past the end");
            // Inside this switch, continue feeds the rest of the same piece, while break falls to
            // the break below it and fetches the next piece.
            switch (step.event) {
            case RequestFramer::Event::NeedMore:
                if (offset != piece.size())
                    return QStringLiteral("bytes left over");
                break;
            case RequestFramer::Event::Head:
                events << QStringLiteral("H");
                // The loop goes on even when the head took the piece's last byte. The framer is
                // then fed an empty view, and a request without a body must still yield its C.
                continue;
            case RequestFramer::Event::Complete:
                events << QStringLiteral("C");
                continue;
            case RequestFramer::Event::Upgrade:
                events << QStringLiteral("U");
                // What follows an upgrade is no longer HTTP, so the rest is neither fed nor
                // checked.
                return events.join(u' ');
            case RequestFramer::Event::Refused:
                events << QStringLiteral("R%1").arg(framer.refusalStatus());
                return events.join(u' ');
            }
            break;
        }
    }
    return events.join(u' ');
}

// Each line in headers needs its own CRLF, as the blank line ending the head is appended directly.
// Host is already there, so a row passing another one makes a duplicate.
QByteArray get(const QByteArray& headers = {})
{
    return "GET /api?Function=Cut HTTP/1.1\r\nHost: 127.0.0.1:8088\r\n" + headers + "\r\n";
}

QByteArray post(const QByteArray& body, const QByteArray& headers = {})
{
    return "POST /titles/?key=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "Content-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// No last chunk is added: chunks must bring its own 0 chunk and blank line, or the request stays
// open.
QByteArray chunked(const QByteArray& chunks)
{
    return "POST /titles/ HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks;
}

} // namespace

class HttpFramerTest : public QObject {
    Q_OBJECT

private slots:
    void events_data();
    void events();
    void headFields();
    void connectionPersistence_data();
    void connectionPersistence();
};

void HttpFramerTest::events_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("get") << get() << "H C";
    QTest::newRow("pipelined gets") << get() + get() + get() << "H C H C H C";
    QTest::newRow("body by length") << post("txtName=a+b&action=Update") << "H C";
    // The length says 6 but 4 body bytes come, so the head is reported and no C follows.
    QTest::newRow("body unfinished") << post("abcdef").chopped(2) << "H";
    QTest::newRow("body then get") << post("abc") + get() << "H C H C";
    QTest::newRow("chunked") << chunked("3\r\nabc\r\n0\r\n\r\n") << "H C";
    // Sizes are hexadecimal: 10 announces the 16 bytes 0123456789abcdef. The GET behind shows that
    // the trailer was consumed to its blank line.
    QTest::newRow("chunked with extension and trailer")
        << chunked("4;name=value\r\nwxyz\r\n10\r\n0123456789abcdef\r\n0\r\nChecksum: 1\r\n\r\n") + get()
        << "H C H C";
    QTest::newRow("empty lines before a request") << "\r\n\r\n" + get() << "H C";
    QTest::newRow("bare line feeds") << QByteArray("GET / HTTP/1.1\nHost: x\n\nGET / HTTP/1.0\n\n") << "H C H C";
    // An upgrade is reported as U in place of H, and the frame bytes behind it are not taken for a
    // request.
    QTest::newRow("upgrade") << get("Upgrade: websocket\r\nConnection: Upgrade\r\n") + "\x81\x85 frame bytes"
                             << "U";
    QTest::newRow("upgrade without connection token") << get("Upgrade: h2c\r\n") + get() << "U";

    const QByteArray big(40 * 1024, 'a');
    QTest::newRow("head too large") << get("X-Filler: " + big + "\r\n") << "R431";
    // No line end ever comes here, so the limit has to be applied to a head still being collected.
    QTest::newRow("unfinished head too large") << "GET /" + big << "R431";
    // 262145 is 256 * 1024 + 1. No body is sent: the announced length alone brings the refusal,
    // before any H.
    QTest::newRow("body too large by length")
        << QByteArray("POST /api HTTP/1.1\r\nContent-Length: 262145\r\n\r\n") << "R413";
    QTest::newRow("body at the limit") << post(QByteArray(256 * 1024, 'b')) << "H C";
    // 0x20000 + 0x20001 is 131072 + 131073 = 262145, one past the limit. The second chunk's data
    // is not sent, so its size line must be enough. H comes first because the head was good.
    QTest::newRow("chunks too large") << chunked("20000\r\n" + QByteArray(0x20000, 'c') + "\r\n20001\r\n") << "H R413";
    // 8000 chunks of 6 bytes carry 8000 bytes of data, far below the body limit, but 40000 bytes
    // of size lines and line ends, which are limited separately.
    QTest::newRow("chunk framing too large") << chunked(QByteArray("1\r\nx\r\n").repeated(8000)) << "H R413";
    QTest::newRow("length and chunked") << get("Content-Length: 3\r\nTransfer-Encoding: chunked\r\n") << "R400";
    // Equal values do not excuse a repeated Content-Length.
    QTest::newRow("two lengths") << get("Content-Length: 3\r\nContent-Length: 3\r\n") << "R400";
    QTest::newRow("length not a number") << get("Content-Length: 3a\r\n") << "R400";
    QTest::newRow("negative length") << get("Content-Length: -1\r\n") << "R400";
    QTest::newRow("other transfer coding") << get("Transfer-Encoding: gzip, chunked\r\n") << "R501";
    QTest::newRow("folded header") << get("X-A: 1\r\n  continued\r\n") << "R400";
    QTest::newRow("space before colon") << get("Content-Length : 3\r\n") << "R400";
    QTest::newRow("lone carriage return") << get("X-A: 1\r2\r\n") << "R400";
    // The explicit size 10 keeps the NUL and what follows it; without it the array would end at
    // the a.
    QTest::newRow("nul in a value") << get(QByteArray("X-A: a\0b\r\n", 10)) << "R400";
    QTest::newRow("two hosts") << get("Host: evil.example\r\n") << "R400";
    QTest::newRow("two origins") << get("Origin: http://a\r\nOrigin: http://b\r\n") << "R400";
    // The names differ in case and still count as the same header.
    QTest::newRow("two authorizations") << get("Authorization: Basic a\r\nauthorization: Basic b\r\n") << "R400";
    QTest::newRow("no version") << QByteArray("GET /api\r\n\r\n") << "R400";
    QTest::newRow("other version") << QByteArray("GET /api HTTP/2.0\r\n\r\n") << "R400";
    QTest::newRow("lower-case method") << QByteArray("get /api HTTP/1.1\r\n\r\n") << "R400";
    QTest::newRow("two spaces") << QByteArray("GET  /api HTTP/1.1\r\n\r\n") << "R400";
    QTest::newRow("tunnel") << QByteArray("CONNECT example.com:443 HTTP/1.1\r\n\r\n") << "R400";
    QTest::newRow("upgrade with a body") << get("Upgrade: websocket\r\nContent-Length: 2\r\n") + "ab" << "R400";
    QTest::newRow("chunk size not hexadecimal") << chunked("zz\r\n") << "H R400";
    QTest::newRow("chunk without its line end") << chunked("3\r\nabcX\r\n") << "H R400";
    // Twenty zeros and a 1 still mean size 1, so it is the number of digits that is refused, not
    // the value.
    QTest::newRow("chunk size too long") << chunked(QByteArray(20, '0') + "1\r\n") << "H R400";
    QTest::newRow("trailer without a colon") << chunked("0\r\nno colon\r\n\r\n") << "H R400";
    QTest::newRow("refusal after good requests") << get() + get("Content-Length: x\r\n") << "H C R400";
}

void HttpFramerTest::events()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // The same events whether the bytes come at once, in small pieces or
    // one by one.
    for (const int chunk : {0, 7, 1}) {
        // A new framer for each piece size, since many rows end refused, upgraded or in the middle
        // of a body.
        RequestFramer framer;
        QCOMPARE(framed(framer, bytes, chunk), expected);
    }
}

void HttpFramerTest::headFields()
{
    RequestFramer framer;
    // Header names come in mixed case and the host has spaces on both sides; the fields below must
    // be found and trimmed all the same.
    const QByteArray bytes = "PUT /titles/%7Ex?key=1 HTTP/1.1\r\nhost:  Example.LAN:8088 \r\nORIGIN: http://a\r\n"
                             "Sec-Fetch-Site: same-site\r\nAuthorization: Basic YWRtaW46eA==\r\n"
                             "Content-Length: 4\r\nX-Other: y\r\n\r\nbody";
    QCOMPARE(framed(framer, bytes, 0), QStringLiteral("H C"));
    const RequestHead& head = framer.head();
    QCOMPARE(head.method, QByteArray("PUT"));
    QCOMPARE(head.target, QByteArray("/titles/%7Ex?key=1"));
    // target keeps the bytes as sent, while path() drops the query and decodes %7E to a tilde.
    QCOMPARE(head.path(), QStringLiteral("/titles/~x"));
    QVERIFY(head.hasHost);
    QCOMPARE(head.host, QByteArray("Example.LAN:8088"));
    QCOMPARE(head.origin, QByteArray("http://a"));
    QCOMPARE(head.secFetchSite, QByteArray("same-site"));
    QCOMPARE(head.authorization, QByteArray("Basic YWRtaW46eA=="));
    QCOMPARE(head.contentLength, qint64(4));
    QVERIFY(head.hasBody());
    QVERIFY(!head.upgrade);
    QVERIFY(!head.http10);

    // The next request starts from nothing.
    QVERIFY(framer.betweenRequests());
    // The same framer is used again on purpose: fields of the PUT left in the head would show
    // here. A missing Host is reported through hasHost, not refused.
    QCOMPARE(framed(framer, "GET / HTTP/1.1\r\n\r\n", 0), QStringLiteral("H C"));
    QVERIFY(!framer.head().hasHost);
    QVERIFY(framer.head().origin.isEmpty());
    QVERIFY(!framer.head().hasBody());
    QCOMPARE(framer.head().path(), QStringLiteral("/"));
}

void HttpFramerTest::connectionPersistence_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("keepAlive");
    QTest::newRow("1.1") << QByteArray("GET / HTTP/1.1\r\n\r\n") << true;
    QTest::newRow("1.1 close") << QByteArray("GET / HTTP/1.1\r\nConnection: close\r\n\r\n") << false;
    // close counts anywhere in the comma-separated list and in any case.
    QTest::newRow("1.1 close in a list") << QByteArray("GET / HTTP/1.1\r\nConnection: TE, Close\r\n\r\n") << false;
    // Without a Connection header the version decides: 1.1 stays open, 1.0 closes.
    QTest::newRow("1.0") << QByteArray("GET / HTTP/1.0\r\n\r\n") << false;
    QTest::newRow("1.0 keep-alive") << QByteArray("GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n") << true;
}

void HttpFramerTest::connectionPersistence()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, keepAlive);
    RequestFramer framer;
    QCOMPARE(framed(framer, bytes, 0), QStringLiteral("H C"));
    QCOMPARE(framer.head().keepAlive, keepAlive);
}

QTEST_GUILESS_MAIN(HttpFramerTest)
#include "tst_httpframer.moc"
