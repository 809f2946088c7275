// The manifest fetcher and the downloader against HTTP servers of the
// test's own on 127.0.0.1: results and their messages, the address rules at
// the start and at redirects, size caps while the body arrives, time-outs,
// restarts, the request's headers, and what the download folder holds after
// each ending; the sweep of old downloads and the private download folder.
#include "engine/settings/settings.h"
#include "platform/net/tests/loopbackpeers.h"
#include "platform/tests/timerphase.h"
#include "update/downloader.h"
#include "update/manifestfetcher.h"
#include "update/session.h"
#include "update/tests/loopbackserver.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tolv;
using namespace tolv::update;
using tolv::platform::net::test::closedPort;
using tolv::update::test::Answer;
using tolv::update::test::LoopbackServer;

// QSignalSpy keeps signal arguments as QVariants, and the tests take the result back out with
// value<CheckResult>(). That needs the type known to Qt's meta-type system.
Q_DECLARE_METATYPE(tolv::update::CheckResult)

namespace {

// Gives the hash as 64 lower-case hex digits, the form an Asset carries and the form the
// downloader's messages are compared with.
QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A manifest whose one download lies on the server.
QByteArray manifestBody(const LoopbackServer& server)
{
    // The URL is built when a request is answered, not when the server is constructed, so the
    // server must be listening by then. The fetcher tests read this manifest but never download
    // the package it names, so the size of 10 matches no served file.
    return "{\"schema\": 1, \"product\": \"ZEVO\", \"latest\": \"0.2.0\", \"minimum\": \"0.1.0\", \"platforms\": "
           "{\"linux\": {\"url\": \""
        + server.url("/ZEVO-0.2.0.tar") + "\", \"sha256\": \"" + QByteArray(64, '0') + "\", \"size\": 10}}}";
}

// Bytes that are not all alike, so a hash notices a byte out of place.
QByteArray package(qsizetype size)
{
    // Leaving the memory uninitialized is fine only because the loop below writes every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 12345;
    for (qsizetype i = 0; i < size; ++i) {
        // A linear congruential step. Unsigned overflow wraps modulo 2^32, so the sequence is the
        // same on every run. From 12345 the first state is 3554416254 (0xD3DC167E).
        state = state * 1103515245u + 12345u;
        // The top byte is used because the low bits of such a generator repeat after short
        // periods. The first byte is therefore 0xD3, and a shorter package is a prefix of a longer
        // one.
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

// The folder's entries, hidden ones too.
QStringList entries(const QString& folder)
{
    // QDir::System brings in broken links and special files, so leftovers of those kinds show up
    // too. A folder that does not exist also gives an empty list, so comparing with an empty list
    // does not prove that the folder is there.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// One finished signal as received. On success pathOrError holds the path of the final file,
// otherwise the message, so read ok first.
struct Ending {
    bool ok = false;
    QString pathOrError;
    Downloader::Failure failure = Downloader::None;
};

// A downloader whose endings are collected in order.
struct Downloading {
    Downloader downloader;
    QList<Ending> endings;
    QList<qint64> received;
    qint64 total = 0;
    // Both connections capture this, so the object must stay where it was built. The QObject
    // member rules out copying, which keeps that true.
    Downloading()
    {
        // Signal and context share one thread, so the lambda runs inside the emit. An ending sent
        // from within start or cancel is therefore already in the list when that call returns, and
        // the cancel tests count on this.
        QObject::connect(&downloader, &Downloader::finished, &downloader,
                         [this](bool ok, const QString& text, Downloader::Failure failure) {
                             endings.append({ok, text, failure});
                         });
        QObject::connect(&downloader, &Downloader::progress, &downloader, [this](qint64 got, qint64 of, double) {
            received.append(got);
            total = of;
        });
    }
    // The count is the total since construction, not the number of new endings: a second download
    // waits for 2. If the list is already that long, it returns at once. False means 20 seconds
    // passed without enough endings.
    bool waitFor(int count)
    {
        return QTest::qWaitFor([&] { return endings.size() >= count; }, 20000);
    }
};

} // namespace

// Qt Test finds the private slots through the meta-object and runs each as a test. A slot ending
// in _data fills the table for the slot of the same name. Each test sets up the servers, folders
// and fetchers it needs, so none depends on what another left behind.
class UpdateNetworkTest : public QObject {
    Q_OBJECT

    static CheckResult check(ManifestFetcher& fetcher, const QUrl& url, int timeoutMs, bool allowLoopback)
    {
        // The spy has to be connected before start, or an early signal would go unrecorded.
        QSignalSpy spy(&fetcher, &ManifestFetcher::finished);
        fetcher.start(url, timeoutMs, allowLoopback);
        // wait only counts signals that arrive while it runs, so an ending emitted inside start
        // would be missed here. The extra 10 seconds leave room for a slow machine: a 5000 ms
        // check is given 15000 ms. A fetcher that never finishes yields a default result instead
        // of a hang.
        if (!spy.wait(timeoutMs + 10000))
            return CheckResult();
        return spy.first().first().value<CheckResult>();
    }

private slots:
    // Qt Test runs this before the first test, so the type is registered before any spy is built
    // on a signal that carries it.
    void initTestCase() { qRegisterMetaType<CheckResult>(); }

    // --- the manifest fetcher ---

    void readsAManifestWithTheUpdatersHeaders()
    {
        // The handler is an argument of the server's own constructor, so it cannot name the
        // finished server directly. It captures this pointer by reference instead, and the pointer
        // must be set before the first request comes in. Other tests here use the same
        // arrangement.
        LoopbackServer* self = nullptr;
        LoopbackServer manifests([&self](const QByteArray& path) {
            return path == "/latest.json" ? Answer::ok(manifestBody(*self)) : Answer::status404();
        });
        self = &manifests;
        QVERIFY(manifests.listen());
        ManifestFetcher fetcher;
        const CheckResult result = check(fetcher, QUrl(manifests.url("/latest.json")), 5000, true);
        QCOMPARE(result.status, CheckResult::Ok);
        QCOMPARE(result.httpStatus, 200);
        QVERIFY(result.error.isEmpty());
        QCOMPARE(result.manifest.latest, QStringLiteral("0.2.0"));
        QCOMPARE(result.manifest.platforms.value("linux").url, QUrl(manifests.url("/ZEVO-0.2.0.tar")));
        // value(0) gives an empty array when no request was recorded, so the checks below fail
        // with a message instead of reading past the end of the list.
        const QByteArray head = manifests.requests().value(0);
        QVERIFY2(head.startsWith("GET /latest.json HTTP/1.1\r\n"), head.constData());
        // Matching from line break to line break pins the whole header line. A longer value or a
        // different prefix would fail.
        QVERIFY2(head.contains("\r\nUser-Agent: " + userAgent().toLatin1() + "\r\n"), head.constData());
        QVERIFY2(head.contains("\r\nCache-Control: no-cache\r\n"), head.constData());
        QVERIFY(userAgent().startsWith(QStringLiteral("ZEVO/") + Settings::appVersion() + QStringLiteral(" (linux; ")));
        // The same through the blocking form the check at start uses.
        const CheckResult blocking = ManifestFetcher::fetchBlocking(QUrl(manifests.url("/latest.json")), 5000, true);
        QCOMPARE(blocking.status, CheckResult::Ok);
        QCOMPARE(blocking.manifest.minimum, QStringLiteral("0.1.0"));
    }

    void refusedAddressesAfterStartReturns()
    {
        ManifestFetcher fetcher;
        QSignalSpy spy(&fetcher, &ManifestFetcher::finished);
        fetcher.start(QUrl("http://updates.example.com/latest.json"), 5000, false);
        // No event loop has run since start, so a count of 0 shows that even an immediate refusal
        // is held back. Callers can finish their own setup after start before finished reaches
        // them.
        QCOMPARE(spy.count(), 0);
        QVERIFY(spy.wait(2000));
        const auto result = spy.first().first().value<CheckResult>();
        QCOMPARE(result.status, CheckResult::UrlNotAllowed);
        QCOMPARE(result.error, QStringLiteral("manifest URL not allowed: http://updates.example.com/latest.json"));
        QCOMPARE(statusName(result.status), QStringLiteral("url not allowed"));
        // A loopback address needs the loopback flag.
        const CheckResult loopback = check(fetcher, QUrl("http://127.0.0.1:9/latest.json"), 5000, false);
        QCOMPARE(loopback.status, CheckResult::UrlNotAllowed);
        // A build without an update host refuses the default address.
        if (updateHost().isEmpty())
            QCOMPARE(check(fetcher, defaultManifestUrl(), 5000, false).status, CheckResult::UrlNotAllowed);
    }

    // An empty error column means the result must carry no error. An httpStatus of 0 marks the
    // checks that end without a final reply being accepted: the refused redirect, the body past
    // the cap and the time-out. The 404 and the page that is not JSON keep their codes.
    void fetchEndings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error"); // a prefix
        QTest::addColumn<int>("httpStatus");
        QTest::newRow("redirect to another host")
            << "elsewhere" << int(CheckResult::UrlNotAllowed)
            << "redirect to a URL that is not allowed: http://example.com/latest.json" << 0;
        // The check begins at /start, is sent to the absolute address of /latest.json on the same
        // server and ends with that reply's 200, not with the redirect's own code.
        QTest::newRow("redirect on loopback") << "moved" << int(CheckResult::Ok) << "" << 200;
        QTest::newRow("relative redirect") << "relative" << int(CheckResult::Ok) << "" << 200;
        QTest::newRow("body past the cap")
            << "large" << int(CheckResult::BadManifest) << "manifest larger than 262144 bytes" << 0;
        // The prefix stops after the space, so the text that follows the code is left open.
        QTest::newRow("404") << "missing" << int(CheckResult::HttpError) << "HTTP 404 " << 404;
        QTest::newRow("not JSON") << "text" << int(CheckResult::BadManifest) << "bad JSON: " << 200;
        QTest::newRow("trickling past the time-out")
            << "trickle" << int(CheckResult::Timeout) << "no answer in 1500 ms" << 0;
    }
    void fetchEndings()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(int, httpStatus);
        LoopbackServer* self = nullptr;
        LoopbackServer server([&self, kind](const QByteArray& path) {
            // Tested first and for every kind, so both redirect rows reach the manifest and cannot
            // loop.
            if (path == "/latest.json")
                return Answer::ok(manifestBody(*self));
            if (kind == "elsewhere")
                return Answer::redirect("http://example.com/latest.json");
            if (kind == "moved")
                return Answer::redirect(self->url("/latest.json"));
            if (kind == "relative")
                return Answer::redirect("/latest.json");
            if (kind == "large") {
                // 400000 bytes against a cap of 262144, so the limit is passed well before the
                // body is complete.
                Answer answer = Answer::ok(QByteArray(400000, ' '));
                answer.contentLength = -2;
                return answer;
            }
            if (kind == "text")
                return Answer::ok("<html>not a manifest</html>");
            if (kind == "trickle") {
                // Data keeps arriving in this row, so a limit on the pause between bytes would not
                // end it. The expected time-out holds the limit to the exchange as a whole.
                Answer answer = Answer::ok(QByteArray(1000, ' '));
                answer.trickleMs = 50;
                return answer;
            }
            return Answer::status404();
        });
        self = &server;
        QVERIFY(server.listen());
        ManifestFetcher fetcher;
        // The trickle row's message names these 1500 ms, so the two numbers have to change
        // together.
        const CheckResult result = check(fetcher, QUrl(server.url("/start")), 1500, true);
        QCOMPARE(int(result.status), status);
        // Every string starts with the empty string, so a row without an expected error needs its
        // own check that the error really is empty.
        QVERIFY2(error.isEmpty() ? result.error.isEmpty() : result.error.startsWith(error), qPrintable(result.error));
        QCOMPARE(result.httpStatus, httpStatus);
        // A failed check must hand over an untouched manifest, so that no caller takes values from
        // one that was refused or only half read.
        if (status != CheckResult::Ok)
            QCOMPARE(result.manifest.schema, 0);
    }

    void silenceEndsAtTheTimeOut()
    {
        LoopbackServer server([](const QByteArray&) {
            Answer answer;
            answer.silent = true;
            return answer;
        });
        QVERIFY(server.listen());
        ManifestFetcher fetcher;
        // The check at start waits 5000 ms; the fetcher takes the time it is
        // given, so a short one shows the same ending without the wait.
        QCOMPARE(update::makeSession(QString(), false, true, QString(), {}).timeoutMs, 5000);
        // Never before its time: started 10 ms into a second, a coarse
        // one-second timer would end on the whole second, 10 ms and more
        // early.
        QVERIFY(tolv::test::waitForSecondPhase(10, 15));
        // Started before the fetcher's own timer, so the measured time cannot come out shorter
        // than the fetcher's wait. Only the lower bound is checked, because a busy machine may
        // deliver the signal late.
        QElapsedTimer clock;
        clock.start();
        const CheckResult result = check(fetcher, QUrl(server.url("/latest.json")), 1000, true);
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(result.status, CheckResult::Timeout);
        QCOMPARE(result.error, QStringLiteral("no answer in 1000 ms"));
        QCOMPARE(statusName(result.status), QStringLiteral("timeout"));
        QVERIFY2(elapsed >= 1000, qPrintable(QString::number(elapsed)));
    }

    void noServerIsOffline()
    {
        // Nothing listens on this port, so the connection is refused straight away and the check
        // ends as Offline, well before its 5000 ms are up.
        const quint16 port = closedPort();
        QVERIFY(port != 0);
        ManifestFetcher fetcher;
        const CheckResult result
            = check(fetcher, QUrl(QStringLiteral("http://127.0.0.1:%1/latest.json").arg(port)), 5000, true);
        QCOMPARE(result.status, CheckResult::Offline);
        QVERIFY(!result.error.isEmpty());
        QCOMPARE(result.httpStatus, 0);
    }

    void aSecondStartDropsTheFirst()
    {
        LoopbackServer* self = nullptr;
        LoopbackServer server([&self](const QByteArray& path) {
            if (path == "/latest.json")
                return Answer::ok(manifestBody(*self));
            Answer answer;
            answer.silent = true;
            return answer;
        });
        self = &server;
        QVERIFY(server.listen());
        ManifestFetcher fetcher;
        QSignalSpy spy(&fetcher, &ManifestFetcher::finished);
        fetcher.start(QUrl(server.url("/silent")), 800, true);
        // Waits until the server holds the first request, so the second start really interrupts a
        // check in flight and not one that has yet to be sent.
        QTRY_COMPARE(server.requests().size(), 1);
        fetcher.start(QUrl(server.url("/latest.json")), 800, true);
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.first().first().value<CheckResult>().status, CheckResult::Ok);
        // Neither the first check's time-out nor its reply follows.
        QTest::qWait(1200);
        // The 1200 ms wait outlasts the first check's 800 ms limit, so a timer left running would
        // have added a second signal by now.
        QCOMPARE(spy.count(), 1);

        // abort drops a check; so does destroying the fetcher.
        fetcher.start(QUrl(server.url("/silent")), 300, true);
        fetcher.abort();
        // A refusal is delivered after start returns, so abort must also drop an ending that is
        // already waiting, not just a network request.
        fetcher.start(QUrl("http://example.com/refused"), 300, false);
        fetcher.abort();
        auto* doomed = new ManifestFetcher;
        QSignalSpy doomedSpy(doomed, &ManifestFetcher::finished);
        doomed->start(QUrl(server.url("/silent")), 300, true);
        delete doomed;
        // Twice the 300 ms limit of the checks above, so any that survived would have reported its
        // time-out by now.
        QTest::qWait(600);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(doomedSpy.count(), 0);
    }

    // --- the downloader ---

    void downloads_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("failure");
        // %1: the manifest's size, %2: the served bytes' SHA-256, %3: the
        // served or announced size, %4: the manifest's SHA-256.
        QTest::addColumn<QString>("error");
        QTest::newRow("whole") << "whole" << true << int(Downloader::None) << "";
        // The size named is the announced one: 3145746 bytes against the manifest's 3145745.
        QTest::newRow("announced length differs")
            << "announced" << false << int(Downloader::Size) << "server sends %3 bytes, the manifest says %1";
        // The compressed body has a different length from the manifest's size, yet the download
        // must succeed. Size and hash are therefore judged on the decoded bytes, not on the bytes
        // sent.
        QTest::newRow("encoded reply of another length") << "encoded" << true << int(Downloader::None) << "";
        QTest::newRow("more than promised")
            << "more" << false << int(Downloader::Size) << "more than the %1 bytes in the manifest";
        QTest::newRow("fewer than promised")
            << "fewer" << false << int(Downloader::Size) << "size %3 bytes, expected %1";
        QTest::newRow("wrong hash") << "hash" << false << int(Downloader::Hash) << "SHA-256 %2, expected %4";
        QTest::newRow("404") << "missing" << false << int(Downloader::Network) << "HTTP 404";
        QTest::newRow("redirect on loopback") << "moved" << true << int(Downloader::None) << "";
        QTest::newRow("redirect to another host") << "elsewhere" << false << int(Downloader::NotAllowed)
                                                  << "redirect to a URL that is not allowed: https://example.com/p.tar";
    }
    void downloads()
    {
        QFETCH(QString, kind);
        QFETCH(bool, ok);
        QFETCH(int, failure);
        QFETCH(QString, error);
        // 3145745 bytes. The odd 17 keep the size from being a multiple of any usual buffer size,
        // so the last piece is a partial one.
        const QByteArray bytes = package(3 * 1024 * 1024 + 17);
        QByteArray served = bytes;
        if (kind == "fewer")
            served.chop(100);
        // One flipped bit leaves the size right, so only the hash can tell.
        if (kind == "hash")
            served[1000] = char(served[1000] ^ 1);
        LoopbackServer* self = nullptr;
        LoopbackServer server([&](const QByteArray& path) {
            if (kind == "missing")
                return Answer::status404();
            if (kind == "elsewhere")
                return Answer::redirect("https://example.com/p.tar");
            // The target path is let through to the normal answer. Without that condition the
            // server would redirect the target to itself again and again.
            if (kind == "moved" && path != "/dl/moved/ZEVO-0.2.0.tar")
                return Answer::redirect(self->url("/dl/moved/ZEVO-0.2.0.tar"));
            Answer answer = Answer::ok(served);
            if (kind == "announced")
                answer.contentLength = served.size() + 1;
            if (kind == "more") {
                // Four extra bytes take the body to 3145749, past the promised 3145745.
                answer.body += "tail";
                answer.contentLength = -2;
            }
            if (kind == "fewer")
                answer.contentLength = -2;
            if (kind == "encoded") {
                // A deflate stream (zlib format): qCompress without its length prefix.
                answer.body = qCompress(served).mid(4);
                answer.headers.append("Content-Encoding: deflate");
            }
            return answer;
        });
        self = &server;
        QVERIFY(server.listen());
        QTemporaryDir folder;
        // This subfolder does not exist yet, so a successful run also shows that the downloader
        // makes it.
        const QString downloads = folder.filePath("downloads");
        Downloading run;
        // Hash and size come from the untouched bytes, whatever the row then serves. The
        // difference between the two is what each failing row tests.
        const Asset asset{QUrl(server.url("/dl/ZEVO-0.2.0.tar")), sha256(bytes), bytes.size()};
        run.downloader.start(asset, downloads, true, 30000);
        QVERIFY(run.endings.isEmpty());
        QVERIFY(run.waitFor(1));
        QCOMPARE(run.endings.size(), 1);
        const Ending ending = run.endings.first();
        QCOMPARE(ending.ok, ok);
        QCOMPARE(int(ending.failure), failure);
        const QString finalPath = QDir(downloads).filePath("ZEVO-0.2.0.tar");
        if (ok) {
            QCOMPARE(ending.pathOrError, finalPath);
            QFile file(finalPath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll() == bytes);
            // The final file must be the only entry, so no part file may stay behind, hidden or
            // not.
            QCOMPARE(entries(downloads), QStringList{"ZEVO-0.2.0.tar"});
            QVERIFY(!run.received.isEmpty());
            QCOMPARE(run.received.last(), bytes.size());
            QCOMPARE(run.total, bytes.size());
        } else {
            QString expected = error;
            // The replacements run one after another over the same string. That works because the
            // inserted numbers and hex digits hold no percent sign. For "fewer" the result is
            // "size 3145645 bytes, expected 3145745".
            expected.replace("%1", QString::number(bytes.size()))
                .replace("%2", QString::fromLatin1(sha256(served)))
                .replace("%3", QString::number(served.size() + (kind == "announced" ? 1 : 0)))
                .replace("%4", QString::fromLatin1(asset.sha256));
            QCOMPARE(ending.pathOrError, expected);
            // After a failure neither a final file nor a part file may remain.
            QCOMPARE(entries(downloads), QStringList());
        }
        // A wrong announced length must end the download before any progress is reported.
        if (kind == "announced")
            QVERIFY(run.received.isEmpty());
    }

    void refusedDownloadsAfterStartReturns()
    {
        QTemporaryDir folder;
        Downloading run;
        run.downloader.start({QUrl("http://example.com/p.tar"), QByteArray(64, '0'), 10}, folder.path(), false, 30000);
        QVERIFY(run.endings.isEmpty());
        QVERIFY(run.waitFor(1));
        QCOMPARE(run.endings.first().failure, Downloader::NotAllowed);
        QCOMPARE(run.endings.first().pathOrError, QStringLiteral("download URL not allowed: http://example.com/p.tar"));
        // A part file that cannot be opened (a folder holds its name).
        QVERIFY(QDir().mkpath(folder.filePath("p.tar.part/inside")));
        run.downloader.start({QUrl("http://127.0.0.1:9/p.tar"), QByteArray(64, '0'), 10}, folder.path(), true, 30000);
        // Still only the first ending: a disk failure, like a refused address, is reported after
        // start has returned.
        QCOMPARE(run.endings.size(), 1);
        QVERIFY(run.waitFor(2));
        QCOMPARE(run.endings.at(1).failure, Downloader::Disk);
        QVERIFY2(run.endings.at(1).pathOrError.startsWith(
                     QStringLiteral("cannot write %1: ").arg(folder.filePath("p.tar.part"))),
                 qPrintable(run.endings.at(1).pathOrError));
        // Cancel with nothing running says nothing.
        run.downloader.cancel();
        QTest::qWait(50);
        QCOMPARE(run.endings.size(), 2);
    }

    void aNewStartCancelsTheRunningDownload()
    {
        const QByteArray bytes = package(4000);
        LoopbackServer server([&](const QByteArray& path) {
            Answer answer = Answer::ok(bytes);
            if (path.startsWith("/slow"))
                answer.trickleMs = 20;
            return answer;
        });
        QVERIFY(server.listen());
        QTemporaryDir folder;
        // A final file of an earlier download is replaced.
        QFile old(folder.filePath("ZEVO-0.2.0.tar"));
        // Different bytes under the final name, so the content check further down shows that the
        // file was replaced and not just left in place.
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier download");
        old.close();
        Downloading run;
        const Asset slow{QUrl(server.url("/slow/first.tar")), sha256(bytes), bytes.size()};
        run.downloader.start(slow, folder.path(), true, 30000);
        // Waits for the first progress, so the running download already has its part file when the
        // next start cancels it.
        QTRY_VERIFY(!run.received.isEmpty());
        QVERIFY(entries(folder.path()).contains("first.tar.part"));
        run.downloader.start({QUrl(server.url("/ZEVO-0.2.0.tar")), sha256(bytes), bytes.size()}, folder.path(), true,
                             30000);
        // No event loop has run since the second start, so the cancelled ending must come from
        // inside that call. Refusals behave differently: they arrive later.
        QCOMPARE(run.endings.size(), 1);
        QCOMPARE(run.endings.first().ok, false);
        QCOMPARE(run.endings.first().pathOrError, QStringLiteral("cancelled"));
        QCOMPARE(run.endings.first().failure, Downloader::Cancelled);
        QVERIFY(run.waitFor(2));
        QCOMPARE(run.endings.at(1).ok, true);
        // This also shows that the cancelled download took its part file with it.
        QCOMPARE(entries(folder.path()), QStringList{"ZEVO-0.2.0.tar"});
        QFile file(folder.filePath("ZEVO-0.2.0.tar"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == bytes);

        // cancel ends a running download the same way.
        run.downloader.start(slow, folder.path(), true, 30000);
        QTRY_VERIFY(entries(folder.path()).contains("first.tar.part"));
        run.downloader.cancel();
        // cancel reports before it returns, and the part file is already gone by then.
        QCOMPARE(run.endings.size(), 3);
        QCOMPARE(run.endings.at(2).failure, Downloader::Cancelled);
        QCOMPARE(entries(folder.path()), QStringList{"ZEVO-0.2.0.tar"});
        QTest::qWait(100);
        // The pause gives a late signal from the dropped reply time to show up as a fourth ending.
        QCOMPARE(run.endings.size(), 3);
    }

    // --- the download folder ---

    void downloadFolderIsPrivate()
    {
        // The effective user id in the name gives each user a folder of their own inside the
        // shared temporary folder.
        QCOMPARE(downloadFolder(), QDir::tempPath() + QStringLiteral("/ZEVO-update-%1").arg(::geteuid()));
        QTemporaryDir base;
        const QByteArray bytes = package(100);
        LoopbackServer server([&](const QByteArray&) { return Answer::ok(bytes); });
        QVERIFY(server.listen());
        const Asset asset{QUrl(server.url("/p.tar")), sha256(bytes), bytes.size()};

        // Made with mode 0700; an own folder open to others is closed first.
        const QString made = base.filePath("made/ZEVO-update");
        Downloading run;
        run.downloader.start(asset, made, true, 30000);
        QVERIFY(run.waitFor(1));
        QVERIFY2(run.endings.first().ok, qPrintable(run.endings.first().pathOrError));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(made).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
        // chmod is not subject to the umask, so the folder really is open to everyone before the
        // second run. That run must set it back to 0700 and still succeed.
        QCOMPARE(::chmod(QFile::encodeName(made).constData(), 0777), 0);
        run.downloader.start(asset, made, true, 30000);
        QVERIFY(run.waitFor(2));
        QVERIFY(run.endings.at(1).ok);
        QCOMPARE(::stat(QFile::encodeName(made).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);

        // A link in the folder's place is refused, and nothing is written
        // where it points.
        const QString target = base.filePath("target");
        QVERIFY(QDir().mkpath(target));
        const QString link = base.filePath("link");
        QVERIFY(QFile::link(target, link));
        run.downloader.start(asset, link, true, 30000);
        QVERIFY(run.waitFor(3));
        QCOMPARE(run.endings.at(2).failure, Downloader::Disk);
        QCOMPARE(run.endings.at(2).pathOrError, QStringLiteral("download folder %1 is not private").arg(link));
        QCOMPARE(entries(target), QStringList());

        // So is a folder of another user (only root can make one here).
        const QString foreign = base.filePath("foreign");
        QVERIFY(QDir().mkpath(foreign));
        // Without root the chown fails and the test is reported as skipped, but the checks above
        // have already run by then.
        if (::chown(QFile::encodeName(foreign).constData(), 65534, 65534) != 0)
            QSKIP("making a folder of another user needs root");
        // Root could write into this folder, so a refusal here comes from the ownership check and
        // not from a failed write.
        run.downloader.start(asset, foreign, true, 30000);
        QVERIFY(run.waitFor(4));
        QCOMPARE(run.endings.at(3).failure, Downloader::Disk);
        QCOMPARE(run.endings.at(3).pathOrError, QStringLiteral("download folder %1 is not private").arg(foreign));
        QCOMPARE(entries(foreign), QStringList());
    }

    void oldDownloadsAreSwept()
    {
        QTemporaryDir base;
        QTemporaryDir outside;
        const QString folder = base.filePath("ZEVO-update");
        QVERIFY(QDir().mkpath(folder + "/old-folder/inside"));
        QVERIFY(QDir().mkpath(outside.filePath("kept")));
        // Read once, so all ages below count from the same moment. The sweep runs a little later,
        // when each entry is at least as old as stated.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        auto age = [](const QString& path, qint64 seconds) {
            // The pair is access time and modification time. With AT_SYMLINK_NOFOLLOW a link's own
            // times are set, not those of its target.
            const struct timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
            return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
        };
        // The file is closed when the lambda returns, before its age is set. A write after that
        // would make it look new again.
        auto file = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
        };
        QVERIFY(file(folder + "/at-600.tar"));
        QVERIFY(file(folder + "/.hidden-old.part"));
        QVERIFY(file(folder + "/at-590.tar"));
        QVERIFY(file(folder + "/old-folder/inside/file"));
        QVERIFY(QFile::link(outside.filePath("kept"), folder + "/old-link"));
        // Exactly 600 seconds at the least, so the limit itself already counts as old. The entry
        // at 590 must stay, which leaves 10 seconds for the test to reach the sweep.
        QVERIFY(age(folder + "/at-600.tar", now - 600));
        QVERIFY(age(folder + "/.hidden-old.part", now - 5000));
        QVERIFY(age(folder + "/at-590.tar", now - 590));
        // Set after the contents were made, because creating an entry renews its folder's time.
        // What lies inside is still fresh, so the sweep must go by the age of the top entry and
        // remove the tree whole.
        QVERIFY(age(folder + "/old-folder", now - 700));
        QVERIFY(age(folder + "/old-link", now - 700));
        // The target is as old as the link, so its survival cannot be put down to its age.
        QVERIFY(age(outside.filePath("kept"), now - 700));
        cleanupDownloads(folder, 600);
        QCOMPARE(entries(folder), QStringList{"at-590.tar"});
        // The link went, not what it pointed at.
        QVERIFY(QFileInfo(outside.filePath("kept")).isDir());

        // A folder left empty goes too; a missing one is nothing.
        QVERIFY(age(folder + "/at-590.tar", now - 601));
        cleanupDownloads(folder, 600);
        QVERIFY(!QFileInfo::exists(folder));
        // The folder is already gone, so this call must simply return and must not create it
        // again.
        cleanupDownloads(folder, 600);

        // A link in the folder's place is not swept through.
        QVERIFY(file(outside.filePath("old.tar")));
        QVERIFY(age(outside.filePath("old.tar"), now - 5000));
        // The link can take the folder's name only because the sweep above removed the folder.
        QVERIFY(QFile::link(outside.path(), folder));
        cleanupDownloads(folder, 600);
        QVERIFY(QFile::exists(outside.filePath("old.tar")));
    }
};

// Gives the test a core application without a GUI, which provides the event loop that sockets and
// timers need. The moc file is included because the class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(UpdateNetworkTest)
#include "tst_update_network.moc"
