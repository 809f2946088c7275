// The event loop for threads of many sockets: on a thread of its own, it
// runs what is posted, fires timers (a zero one at the next pass, the others
// in the order they fall due, a stopped one never), and hands sockets their
// reads and writes, a socket whose notifier is turned off nothing; a thread
// stopped while it waits ends.
#include "platform/net/manysockets.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

using namespace tolv;

namespace {

// A thread running the event loop under test.
struct LoopThread {
    QThread thread;
    QObject context; // lives on the thread: what runs there is posted to it
    bool ours = false;
    LoopThread()
    {
        if (QAbstractEventDispatcher* dispatcher = platform::net::eventDispatcherForManySockets()) {
            thread.setEventDispatcher(dispatcher);
            ours = true;
        }
        context.moveToThread(&thread);
        thread.start();
    }
    ~LoopThread()
    {
        thread.quit();
        thread.wait();
    }
    // Runs work on the thread and waits for it.
    template <class Work> void run(Work work)
    {
        QMetaObject::invokeMethod(&context, std::move(work), Qt::BlockingQueuedConnection);
    }
};

} // namespace

class ManySocketsTest : public QObject {
    Q_OBJECT

private slots:
    void timersFireInOrderAndStoppedOnesNever();
    void socketsAreReadAndWritten();
    void aTurnedOffNotifierIsNotActivated();
};

void ManySocketsTest::timersFireInOrderAndStoppedOnesNever()
{
    LoopThread loop;
    if (!loop.ours)
        QSKIP("this system has no event loop for many sockets");
    QStringList fired;
    QMutex mutex;
    QSemaphore done;
    std::unique_ptr<QObject> context;
    int remaining = -2;
    loop.run([&] {
        context = std::make_unique<QObject>();
        const auto note = [&](const char* name) {
            QMutexLocker lock(&mutex);
            fired.append(QLatin1String(name));
        };
        QTimer::singleShot(60, context.get(), [&, note] {
            note("60");
            done.release();
        });
        QTimer::singleShot(20, context.get(), [note] { note("20"); });
        QTimer::singleShot(0, context.get(), [note] { note("0"); });
        auto* stopped = new QTimer(context.get());
        stopped->setSingleShot(true);
        QObject::connect(stopped, &QTimer::timeout, context.get(), [note] { note("stopped"); });
        stopped->start(40);
        auto* later = new QTimer(context.get());
        later->start(5000);
        remaining = later->remainingTime();
        QTimer::singleShot(10, context.get(), [stopped] { stopped->stop(); });
        auto* repeating = new QTimer(context.get());
        int times = 0;
        QObject::connect(repeating, &QTimer::timeout, context.get(), [repeating, times, note]() mutable {
            note("repeat");
            if (++times == 3)
                repeating->stop();
        });
        repeating->start(5);
    });
    QVERIFY(done.tryAcquire(1, 10000));
    loop.run([&] { context.reset(); });
    QVERIFY(remaining > 4000 && remaining <= 5000);
    QMutexLocker lock(&mutex);
    QCOMPARE(fired.first(), QStringLiteral("0"));
    QCOMPARE(fired.count(QStringLiteral("repeat")), 3);
    QVERIFY(!fired.contains(QStringLiteral("stopped")));
    QVERIFY(fired.indexOf(QStringLiteral("20")) < fired.indexOf(QStringLiteral("60")));
    QCOMPARE(fired.last(), QStringLiteral("60"));
}

void ManySocketsTest::socketsAreReadAndWritten()
{
    LoopThread loop;
    // An echo server of a hundred connections on the thread; clients here.
    // Whatever a failed check leaves is let go on the thread it lives on.
    std::unique_ptr<QTcpServer> server;
    const auto release = qScopeGuard([&] {
        if (server)
            loop.run([&] { server.reset(); });
    });
    quint16 port = 0;
    loop.run([&] {
        server = std::make_unique<QTcpServer>();
        QVERIFY(server->listen(QHostAddress::LocalHost));
        port = server->serverPort();
        QObject::connect(server.get(), &QTcpServer::newConnection, server.get(), [&server] {
            while (QTcpSocket* socket = server->nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->write(socket->readAll()); });
        });
    });
    QVERIFY(port != 0);
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < 100; ++i) {
        clients.push_back(std::make_unique<QTcpSocket>());
        clients.back()->connectToHost(QHostAddress::LocalHost, port);
    }
    for (auto& client : clients)
        QVERIFY(client->waitForConnected(5000));
    // One large enough to take several writes of the system's buffer.
    const QByteArray big(4 * 1024 * 1024, 'z');
    for (size_t i = 0; i < clients.size(); ++i)
        clients[i]->write(i == 0 ? big : QByteArray::number(qulonglong(i)));
    // Each answer is gathered as it comes: reading takes it from the socket.
    const auto gathered = [](QTcpSocket& client, QByteArray& into, qsizetype size) {
        into += client.readAll();
        return into.size() >= size;
    };
    for (size_t i = 1; i < clients.size(); ++i) {
        const QByteArray sent = QByteArray::number(qulonglong(i));
        QByteArray echoed;
        QTRY_VERIFY(gathered(*clients[i], echoed, sent.size()));
        QCOMPARE(echoed, sent);
    }
    QByteArray echoed;
    QTRY_VERIFY_WITH_TIMEOUT(gathered(*clients[0], echoed, big.size()), 20000);
    QCOMPARE(echoed, big);
    clients.clear();
    loop.run([&] { server.reset(); });
}

void ManySocketsTest::aTurnedOffNotifierIsNotActivated()
{
    LoopThread loop;
    if (!loop.ours)
        QSKIP("this system has no event loop for many sockets");
    // A pair of plain sockets: nothing but the notifier under test reads them.
    int ends[2] = {-1, -1};
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    const auto closeEnds = qScopeGuard([&] {
        ::close(ends[0]);
        ::close(ends[1]);
    });
    std::atomic<int> activated{0};
    std::unique_ptr<QSocketNotifier> notifier;
    const auto release = qScopeGuard([&] {
        if (notifier)
            loop.run([&] { notifier.reset(); });
    });
    loop.run([&] {
        notifier = std::make_unique<QSocketNotifier>(ends[0], QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [&] {
            ++activated;
            notifier->setEnabled(false);
        });
    });
    QCOMPARE(::write(ends[1], "x", 1), ssize_t(1));
    QTRY_COMPARE(activated.load(), 1);
    // Off, however much comes: the loop passes over it (what is posted after
    // the bytes is run in a pass that sees them); on again, it is told.
    QCOMPARE(::write(ends[1], "yz", 2), ssize_t(2));
    loop.run([] {});
    loop.run([] {});
    QCOMPARE(activated.load(), 1);
    loop.run([&] { notifier->setEnabled(true); });
    QTRY_COMPARE(activated.load(), 2);
}

QTEST_GUILESS_MAIN(ManySocketsTest)
#include "tst_manysockets.moc"
