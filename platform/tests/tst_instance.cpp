// Tests of the single-instance guard: names, the request's wire form, the
// lock, and hand-over between two guards of this process (the listener on
// its own thread, the sender on the test thread).
#include "platform/instance.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLockFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QLocalSocket>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tolv::platform;
using namespace tolv::platform::instance;

namespace {

int g_serial = 0;

// A server name of its own for each test.
QString uniqueName()
{
    return serverName(QStringLiteral("/test/%1").arg(::getpid()), QStringLiteral("/settings/%1").arg(++g_serial));
}

QByteArray requestLine(const QJsonValue &version, const QJsonValue &files)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("zevo"), version}, {QStringLiteral("files"), files}})
        .toJson(QJsonDocument::Compact);
}

QJsonArray fileArray(int count)
{
    QJsonArray files;
    for (int i = 0; i < count; ++i)
        files.append(QStringLiteral("/p/%1.zevo").arg(i));
    return files;
}

// Sends raw bytes as a client and returns what the server answered before it
// closed (blocking on this thread; the listener runs on its own).
QByteArray exchange(const QString &name, const QByteArray &bytes)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath(name));
    if (!socket.waitForConnected(3000))
        return "(no connection)";
    socket.write(bytes);
    socket.waitForBytesWritten(3000);
    QByteArray answer;
    while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(3000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

// The names of this process's threads.
QStringList threadNames()
{
    QStringList names;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly))
            names.append(QString::fromUtf8(comm.readAll().trimmed()));
    }
    return names;
}

} // namespace

class TestInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void serverName_data();
    void serverName();
    void encodeDecode();
    void decode_data();
    void decode();
    void handOver();
    void badRequestsAnsweredError_data();
    void badRequestsAnsweredError();
    void refusedRequest();
    void oversizedLineIsCut();
    void silentClientIsCut();
    void noListenerWhileLockHeld();
    void staleLockAndSocketTakenOver();
    void releaseLetsAnotherClaim();
    void serverThatCannotStartReleasesTheLock();
    void lockError();
    void fileAssociationUnsupported();

private:
    QTemporaryDir runtime_;
};

void TestInstance::initTestCase()
{
    // The lock files and sockets of these tests stay in a folder of their own.
    QVERIFY(runtime_.isValid());
    QVERIFY(QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    QCOMPARE(socketPath(QStringLiteral("ZEVO-x")), runtime_.filePath(QStringLiteral("ZEVO-x")));
    QCOMPARE(lockFilePath(QStringLiteral("ZEVO-x")), runtime_.filePath(QStringLiteral("ZEVO-x.lock")));
}

void TestInstance::serverName_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("expected");
    // SHA-256 digests computed independently of this code.
    QTest::newRow("home only") << QStringLiteral("/home/a") << QString() << QStringLiteral("ZEVO-29ce385229e85f71");
    QTest::newRow("with settings folder")
        << QStringLiteral("/home/a") << QStringLiteral("/srv/zevo-b") << QStringLiteral("ZEVO-8eafca52300d49dc");
    QTest::newRow("settings folder cleaned")
        << QStringLiteral("/home/a") << QStringLiteral("/srv/x/../zevo-b/") << QStringLiteral("ZEVO-8eafca52300d49dc");
}

void TestInstance::serverName()
{
    QFETCH(QString, user);
    QFETCH(QString, settings);
    QFETCH(QString, expected);
    QCOMPARE(instance::serverName(user, settings), expected);
}

void TestInstance::encodeDecode()
{
    const Request request{{QStringLiteral("/a b/c.zevo"), QStringLiteral("/\u00fc \"q\".zevo")}};
    const QByteArray line = encode(request);
    QCOMPARE(line, QByteArray("{\"zevo\":1,\"files\":[\"/a b/c.zevo\",\"/\xc3\xbc \\\"q\\\".zevo\"]}\n"));
    Request decoded;
    QVERIFY(instance::decode(line.chopped(1), &decoded));
    QCOMPARE(decoded, request);
    QCOMPARE(encode(Request{}), QByteArray("{\"zevo\":1,\"files\":[]}\n"));

    // A relative settings folder counts by its absolute path; another folder
    // gives another name.
    QCOMPARE(instance::serverName(QStringLiteral("/h"), QStringLiteral("rel")),
             instance::serverName(QStringLiteral("/h"), QDir::current().filePath(QStringLiteral("rel"))));
    QVERIFY(instance::serverName(QStringLiteral("/h"), QStringLiteral("/s1"))
            != instance::serverName(QStringLiteral("/h"), QStringLiteral("/s2")));
    QVERIFY(!currentUser().endsWith(QLatin1Char('/')) || currentUser() == QStringLiteral("/"));
}

void TestInstance::decode_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("files");

    QTest::newRow("no files: come to the front") << requestLine(1, QJsonArray()) << true << 0;
    QTest::newRow("64 files") << requestLine(1, fileArray(64)) << true << 64;
    QTest::newRow("65 files") << requestLine(1, fileArray(65)) << false << 0;
    QTest::newRow("version 1.0") << QByteArray("{\"zevo\":1.0,\"files\":[\"/a\"]}") << true << 1;
    QTest::newRow("blanks around") << QByteArray("  {\"zevo\":1,\"files\":[\"/a\"]} \r") << true << 1;
    QTest::newRow("version 2") << requestLine(2, QJsonArray()) << false << 0;
    QTest::newRow("version 1.5") << requestLine(1.5, QJsonArray()) << false << 0;
    QTest::newRow("version as text") << requestLine(QStringLiteral("1"), QJsonArray()) << false << 0;
    QTest::newRow("no version") << QByteArray("{\"files\":[]}") << false << 0;
    QTest::newRow("no files member") << QByteArray("{\"zevo\":1}") << false << 0;
    QTest::newRow("files not an array") << requestLine(1, QStringLiteral("/a")) << false << 0;
    QTest::newRow("empty file name") << requestLine(1, QJsonArray{QStringLiteral("/a"), QString()}) << false << 0;
    QTest::newRow("number as file") << requestLine(1, QJsonArray{3}) << false << 0;
    QTest::newRow("array document") << QByteArray("[1]") << false << 0;
    QTest::newRow("no JSON") << QByteArray("open /a.zevo") << false << 0;
    QTest::newRow("empty") << QByteArray() << false << 0;

    const QByteArray small = requestLine(1, QJsonArray{QStringLiteral("/a")});
    QTest::newRow("at the size limit") << small + QByteArray(kMaxRequestBytes - small.size(), ' ') << true << 1;
    QTest::newRow("over the size limit") << small + QByteArray(kMaxRequestBytes - small.size() + 1, ' ') << false
                                         << 0;
}

void TestInstance::decode()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    QFETCH(int, files);
    Request request{{QStringLiteral("untouched")}};
    QCOMPARE(instance::decode(line, &request), valid);
    if (valid)
        QCOMPARE(request.files.size(), files);
    else
        QCOMPARE(request.files, QStringList{QStringLiteral("untouched")});
    QCOMPARE(instance::decode(line, nullptr), valid);
}

void TestInstance::handOver()
{
    const QString name = uniqueName();
    Guard running(name);
    QSignalSpy requests(&running, &Guard::requested);
    QString error;
    QCOMPARE(running.claim(&error), int(Guard::Listening));
    QCOMPARE(running.state(), int(Guard::Listening));
    QVERIFY(threadNames().contains(QStringLiteral("ZEVO instance")));
    QVERIFY(QFileInfo::exists(lockFilePath(name)));
    // Only this user may reach the socket.
    QVERIFY((QFileInfo(socketPath(name)).permissions()
             & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther))
            == 0);
    QVERIFY(QFileInfo(socketPath(name)).permissions() & QFile::WriteOwner);

    // A second start finds the lock taken and hands its files over.
    Guard second(name);
    QCOMPARE(second.claim(&error), int(Guard::RunningElsewhere));
    const Request request{{QStringLiteral("/shows/a.zevo"), QStringLiteral("/shows/b.zevo")}};
    QVERIFY2(sendToRunning(name, request, 3000, &error), qPrintable(error));
    QVERIFY(requests.wait(3000));
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).value<Request>(), request);

    // No files: the running copy is asked to come to the front.
    QVERIFY2(sendToRunning(name, Request{}, 3000, &error), qPrintable(error));
    QVERIFY(requests.wait(3000));
    QCOMPARE(requests.at(1).at(0).value<Request>(), Request{});

    running.release();
    QCOMPARE(running.state(), int(Guard::NotClaimed));
    // The kernel may list the joined thread for a moment longer.
    QTRY_VERIFY(!threadNames().contains(QStringLiteral("ZEVO instance")));
    QVERIFY(!QFileInfo::exists(lockFilePath(name)));
    QVERIFY(!QFileInfo::exists(socketPath(name)));
}

void TestInstance::badRequestsAnsweredError_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("version 2") << requestLine(2, QJsonArray{QStringLiteral("/a")});
    QTest::newRow("65 files") << requestLine(1, fileArray(65));
    QTest::newRow("empty file name") << requestLine(1, QJsonArray{QString()});
    QTest::newRow("number as file") << requestLine(1, QJsonArray{7});
    QTest::newRow("no JSON") << QByteArray("hello");
}

void TestInstance::badRequestsAnsweredError()
{
    QFETCH(QByteArray, line);
    const QString name = uniqueName();
    Guard running(name);
    QSignalSpy requests(&running, &Guard::requested);
    QCOMPARE(running.claim(), int(Guard::Listening));

    // Anything after the first line is ignored.
    QCOMPARE(exchange(name, line + "\n" + encode(Request{{QStringLiteral("/x")}})), QByteArray("error\n"));

    // The bad request was dropped: only the good one that follows arrives.
    const Request good{{QStringLiteral("/good.zevo")}};
    QCOMPARE(exchange(name, encode(good)), QByteArray("ok\n"));
    QVERIFY(requests.wait(3000));
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).value<Request>(), good);
}

void TestInstance::refusedRequest()
{
    const QString name = uniqueName();
    Guard running(name);
    QCOMPARE(running.claim(), int(Guard::Listening));
    Request tooMany;
    for (int i = 0; i <= kMaxFiles; ++i)
        tooMany.files.append(QStringLiteral("/f%1").arg(i));
    QString error;
    QVERIFY(!sendToRunning(name, tooMany, 3000, &error));
    QCOMPARE(error, QStringLiteral("refused: error"));
}

void TestInstance::oversizedLineIsCut()
{
    const QString name = uniqueName();
    Guard running(name);
    QSignalSpy requests(&running, &Guard::requested);
    QCOMPARE(running.claim(), int(Guard::Listening));
    // More than the limit without a line feed: cut without an answer.
    QCOMPARE(exchange(name, QByteArray(kMaxRequestBytes + 1, ' ')), QByteArray());
    // The listener still serves the next client.
    QCOMPARE(exchange(name, encode(Request{})), QByteArray("ok\n"));
    QVERIFY(requests.wait(3000));
    QCOMPARE(requests.count(), 1);
}

void TestInstance::silentClientIsCut()
{
    detail::setConnectionCutMs(100);
    const QString name = uniqueName();
    Guard running(name);
    QCOMPARE(running.claim(), int(Guard::Listening));
    // A client that never finishes its line is cut after the connection time.
    QCOMPARE(exchange(name, "{\"zevo\":1,"), QByteArray());
    detail::setConnectionCutMs(kConnectionCutMs);
}

void TestInstance::noListenerWhileLockHeld()
{
    const QString name = uniqueName();
    Guard running(name);
    QCOMPARE(running.claim(), int(Guard::Listening));
    running.stopListening();
    QVERIFY(!QFileInfo::exists(socketPath(name)));

    // The lock is kept, so a second start still finds a running copy...
    Guard second(name);
    QCOMPARE(second.claim(), int(Guard::RunningElsewhere));
    // ...that does not answer within the budget.
    QString error;
    QVERIFY(!sendToRunning(name, Request{}, 250, &error));
    QVERIFY2(error.startsWith(QStringLiteral("no answer on %1: ").arg(name)), qPrintable(error));
    QVERIFY(error.size() > QStringLiteral("no answer on %1: ").arg(name).size());
}

void TestInstance::staleLockAndSocketTakenOver()
{
    const QString name = uniqueName();

    // A lock file of a process that ended without giving it up.
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    QVERIFY(ended.waitForStarted());
    const qint64 deadPid = ended.processId();
    QVERIFY(ended.waitForFinished());
    QByteArray content;
    {
        QLockFile lock(lockFilePath(name));
        QVERIFY(lock.tryLock(0));
        QFile file(lockFilePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        content = file.readAll();
        lock.unlock();
    }
    content = QByteArray::number(deadPid) + content.mid(content.indexOf('\n'));
    {
        QFile file(lockFilePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // And its socket, still bound in the file system.
    const QByteArray path = QFile::encodeName(socketPath(name));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(size_t(path.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(socketPath(name)));

    Guard running(name);
    QSignalSpy requests(&running, &Guard::requested);
    QString error;
    QCOMPARE(running.claim(&error), int(Guard::Listening));
    QVERIFY2(sendToRunning(name, Request{{QStringLiteral("/a.zevo")}}, 3000, &error), qPrintable(error));
    QVERIFY(requests.wait(3000));
}

// A folder standing where the socket goes: the guard cannot listen, so it
// holds no lock either, and once the folder is gone another claim succeeds.
void TestInstance::serverThatCannotStartReleasesTheLock()
{
    const QString name = uniqueName();
    QVERIFY(QDir().mkpath(socketPath(name)));
    Guard first(name);
    QString error;
    QCOMPARE(first.claim(&error), int(Guard::NotClaimed));
    QVERIFY(!error.isEmpty());
    QVERIFY(QDir(socketPath(name)).removeRecursively());
    Guard second(name);
    QCOMPARE(second.claim(), int(Guard::Listening));
}

void TestInstance::releaseLetsAnotherClaim()
{
    const QString name = uniqueName();
    Guard first(name);
    Guard second(name);
    QCOMPARE(first.claim(), int(Guard::Listening));
    QCOMPARE(second.claim(), int(Guard::RunningElsewhere));

    // After a failed hand-over start-up claims once more: the other copy has
    // ended meanwhile, so this one takes over.
    first.release();
    QSignalSpy requests(&second, &Guard::requested);
    QCOMPARE(second.claim(), int(Guard::Listening));
    QString error;
    QVERIFY2(sendToRunning(name, Request{{QStringLiteral("/b.zevo")}}, 3000, &error), qPrintable(error));
    QVERIFY(requests.wait(3000));
    // Claiming again starts over and listens again.
    QCOMPARE(second.claim(), int(Guard::Listening));
    QVERIFY2(sendToRunning(name, Request{}, 3000, &error), qPrintable(error));
    QVERIFY(requests.wait(3000));
    QCOMPARE(requests.count(), 2);
}

void TestInstance::lockError()
{
    // A lock that cannot be made at all (its folder does not exist).
    const QString name = QStringLiteral("missing-folder/ZEVO-0");
    Guard guard(name);
    QString error;
    QCOMPARE(guard.claim(&error), int(Guard::NotClaimed));
    QCOMPARE(guard.state(), int(Guard::NotClaimed));
    QVERIFY2(error.startsWith(QStringLiteral("lock file %1: error ").arg(name)), qPrintable(error));
}

void TestInstance::fileAssociationUnsupported()
{
    QVERIFY(!fileassoc::supported());
    QVERIFY(!fileassoc::isRegisteredTo(QStringLiteral("/usr/bin/zevo")));
    QVERIFY(fileassoc::registeredCommand().isEmpty());
    QVERIFY(fileassoc::userChoice().isEmpty());
    QString error;
    QVERIFY(!fileassoc::registerForUser(QStringLiteral("/usr/bin/zevo"), QStringLiteral("d"), &error));
    QCOMPARE(error, QStringLiteral("not supported on this platform"));
    error.clear();
    QVERIFY(!fileassoc::unregisterForUser(QStringLiteral("/usr/bin/zevo"), &error));
    QCOMPARE(error, QStringLiteral("not supported on this platform"));
    QCOMPARE(QByteArray(fileassoc::kProgId), QByteArray("ZEVO.Preset"));
}

QTEST_GUILESS_MAIN(TestInstance)
#include "tst_instance.moc"
