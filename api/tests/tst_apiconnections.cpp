// Floods of held connections against both API servers, from a child process
// on another loopback address, while this process runs under a lowered
// file limit: the servers hold no more than their caps, a client on this
// computer is still answered, files still open, and half-open requests go
// at their time-out.
#include "api/gate/apilistener.h"
#include "api/apiserver.h"
#include "api/tcpserver.h"
#include "api/tests/filelimit.h"
#include "api/tests/httpclient.h"
#include "api/tests/stalledclient.h"
#include "engine/engine.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

using namespace tolv;
using namespace tolv::test;

namespace {

// A child process that opens connections to a port from loopback addresses
// 127.0.0.<first> and up, each address taking `perAddress` of them in turn,
// sends each the same bytes (a request head left unfinished, or nothing),
// and holds them until it is told to go. The child has a file limit of its
// own, raised to the hard limit.
class Flood {
public:
    ~Flood() { finish(); }

    bool start(quint16 port, int count, int first, int perAddress, const QByteArray& payload)
    {
        int ready[2];
        int go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0)
            return false;
        pid_ = ::fork();
        if (pid_ < 0)
            return false;
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            const char answer = hold(port, count, first, perAddress, payload) ? 'R' : 'E';
            (void)!::write(ready[1], &answer, 1);
            char byte = 0;
            (void)!::read(go[0], &byte, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(go[0]);
        ready_ = ready[0];
        go_ = go[1];
        ::fcntl(ready_, F_SETFL, O_NONBLOCK);
        return true;
    }

    // 'R' once every connection is open, 'E' when the child could not open
    // them, 0 while it is still at work.
    char state()
    {
        if (answer_ == 0 && ready_ >= 0 && ::read(ready_, &answer_, 1) != 1)
            answer_ = 0;
        return answer_;
    }

    void finish()
    {
        if (pid_ <= 0)
            return;
        const char byte = 'G';
        (void)!::write(go_, &byte, 1);
        ::waitpid(pid_, nullptr, 0);
        ::close(ready_);
        ::close(go_);
        pid_ = -1;
    }

private:
    // In the child: only system calls from here on.
    static bool hold(quint16 port, int count, int first, int perAddress, const QByteArray& payload)
    {
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur < rlim_t(count + 64))
            return false;
        sockaddr_in source{};
        source.sin_family = AF_INET;
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(port);
        target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        constexpr int kBatch = 32;
        for (int start = 0; start < count; start += kBatch) {
            std::vector<pollfd> batch;
            for (int i = start; i < count && i < start + kBatch; ++i) {
                source.sin_addr.s_addr = htonl((127u << 24) | quint32(first + i / perAddress));
                const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0)
                    return false;
                if (::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0 && errno != EINPROGRESS)
                    continue;
                batch.push_back(pollfd{fd, POLLOUT, 0});
            }
            // Each connection is set up (the server takes or refuses it in turn).
            // A server that takes nobody holds the flood up half a second a batch.
            for (int round = 0; round < 20; ++round) {
                bool pending = false;
                for (const pollfd& p : batch)
                    pending = pending || p.fd >= 0;
                if (!pending)
                    break;
                ::poll(batch.data(), batch.size(), 25);
                for (size_t i = 0; i < batch.size(); ++i) {
                    if (batch[i].fd >= 0 && batch[i].revents != 0) {
                        if ((batch[i].revents & POLLOUT) && !payload.isEmpty())
                            (void)!::write(batch[i].fd, payload.constData(), size_t(payload.size()));
                        batch[i].fd = -1;
                    }
                }
            }
        }
        return true;
    }

    pid_t pid_ = -1;
    int ready_ = -1;
    int go_ = -1;
    char answer_ = 0;
};

constexpr int kFlood = 3000;
// Addresses of the flood take fewer connections each than the cap per
// address, so that only the cap in all holds them.
constexpr int kPerAddress = 300;
constexpr rlim_t kLowLimit = 1024;

// Clients bound to 127.x.y.z stand for the devices 10.x.y.z on the
// network; 127.0.0.1 stays this computer.
QHostAddress lanStandIn(const QTcpSocket& socket)
{
    const quint32 v4 = socket.peerAddress().toIPv4Address();
    return v4 == QHostAddress(QHostAddress::LocalHost).toIPv4Address() ? socket.peerAddress()
                                                                       : QHostAddress((10u << 24) | (v4 & 0xffffff));
}

QByteArray loginHeader(const QByteArray& userPassword)
{
    return "Authorization: Basic " + userPassword.toBase64() + "\r\n";
}

// An engine on a manual clock whose "Probe" counts its calls.
struct ProbedEngine {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Engine engine{clock};
    int calls = 0;

    ProbedEngine()
    {
        engine.reg(QStringLiteral("Probe"), [this](const FunctionCall&) {
            ++calls;
            return FunctionResult::success();
        });
    }
};

// Both API servers of one engine, on loopback, their clients' addresses
// read as lanStandIn; one of them started.
struct LanServers {
    ProbedEngine probed;
    ApiServer http{probed.engine};
    TcpApiServer line{probed.engine};
    bool tcp = false;

    explicit LanServers(bool tcpApi)
        : tcp(tcpApi)
    {
        http.setPeerAddressSource(lanStandIn);
        line.setPeerAddressSource(lanStandIn);
    }
    bool start()
    {
        return tcp ? line.start(QStringLiteral("127.0.0.1"), 0, false) : http.start(QStringLiteral("127.0.0.1"), 0);
    }
    quint16 port() const { return tcp ? line.port() : http.port(); }
    int held() const { return tcp ? line.connectionCount() : http.connectionCount(); }
};

// The rows of a test of either API.
void eitherApi()
{
    QTest::addColumn<bool>("tcp");
    QTest::newRow("HTTP API") << false;
    QTest::newRow("TCP API") << true;
}

// Waits until the flood is up: 'R' when it is, 'E' when the child cannot
// hold that many connections, 0 when it did not finish in time.
char flooded(Flood& flood)
{
    return QTest::qWaitFor([&] { return flood.state() != 0; }, 120000) ? flood.state() : 0;
}

// One idle connection from each of 600 devices (clients bound to 127.0.0.2
// and up, lanStandIn) held against port, as flooded.
char idleDevices(Flood& flood, quint16 port)
{
    return flood.start(port, 600, 2, 1, QByteArray()) ? flooded(flood) : char(0);
}

} // namespace

class ApiConnectionsTest : public QObject {
    Q_OBJECT

private slots:
    void halfOpenHttpRequestsUnderALowFileLimit();
    void idleTcpConnectionsUnderALowFileLimit();
    void capPerClientAddress();
    void thisComputerAnsweredBesideAnIdleConnectionOfEachOfManyAddresses_data();
    void thisComputerAnsweredBesideAnIdleConnectionOfEachOfManyAddresses();
    void callerWithTheLoginAnsweredBesideManyIdleConnections();
    void freshDeviceAnsweredBesideUnfinishedRequestsOfManyAddresses_data();
    void freshDeviceAnsweredBesideUnfinishedRequestsOfManyAddresses();
    void sendBufferAsSet_data();
    void sendBufferAsSet();
    void waitingTcpClientKeepsItsPlaceBesideACrowdOfIdleConnections();
};

void ApiConnectionsTest::sendBufferAsSet_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("the API servers' size") << ApiListener::kSendBufferBytes;
    QTest::newRow("a larger one") << 4 * ApiListener::kSendBufferBytes;
    QTest::newRow("left to the system") << qint64(0);
}

// The system send buffer of an admitted connection is the size the owner
// set (the system may double it); unset, it is the system's own, as for a
// connection any other server takes.
void ApiConnectionsTest::sendBufferAsSet()
{
    QFETCH(qint64, bytes);
    const auto bufferOf = [](QTcpServer& server, QTcpSocket*& taken) {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        if (!client.waitForConnected(5000))
            return qint64(-1);
        if (!QTest::qWaitFor([&] { return taken != nullptr; }, 5000))
            return qint64(-1);
        return taken->socketOption(QAbstractSocket::SendBufferSizeSocketOption).toLongLong();
    };
    QTcpServer plain;
    QVERIFY(plain.listen(QHostAddress::LocalHost));
    QTcpSocket* plainSocket = nullptr;
    connect(&plain, &QTcpServer::newConnection, this, [&] { plainSocket = plain.nextPendingConnection(); });
    const qint64 systems = bufferOf(plain, plainSocket);
    QVERIFY(systems > 0);

    ApiListener listener;
    listener.setSendBufferBytes(bytes);
    QVERIFY(listener.start(QHostAddress::LocalHost, 0));
    QTcpSocket* admitted = nullptr;
    connect(&listener, &ApiListener::admitted, this, [&](QTcpSocket* socket) { admitted = socket; });
    const qint64 buffer = bufferOf(listener, admitted);
    if (bytes == 0) {
        QCOMPARE(buffer, systems);
    } else {
        QVERIFY2(buffer >= bytes && buffer <= 2 * bytes, QByteArray::number(buffer).constData());
        QVERIFY(buffer != systems);
    }
}

void ApiConnectionsTest::halfOpenHttpRequestsUnderALowFileLimit()
{
    FileLimit lowered(kLowLimit);
    if (!lowered.ok())
        QSKIP("the file limit cannot be lowered here");
    ProbedEngine probed;
    ApiServer server(probed.engine);
    QVERIFY(server.start(QStringLiteral("127.0.0.1"), 0));

    Flood flood;
    QVERIFY(flood.start(server.port(), kFlood, 2, kPerAddress, "GET /api?Function=Probe HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    const char up = flooded(flood);
    if (up == 'E')
        QSKIP("the child cannot hold that many connections here");
    QCOMPARE(up, 'R');

    // This computer's own client is still answered (a connection of the
    // flood makes room), and the process can still open files.
    const Reply reply = httpRequest(server.port(), "/api?Function=Probe");
    QCOMPARE(reply.status, 200);
    QCOMPARE(probed.calls, 1);
    QTemporaryFile file;
    QVERIFY(file.open());
    // The flood holds no more than the budget: a quarter of the file limit.
    QVERIFY(server.connectionCount() > 0);
    QVERIFY(server.connectionCount() <= ApiListener::connectionBudget());
    QCOMPARE(ApiListener::connectionBudget(), int(kLowLimit / 4));

    // The half-open requests go at their time-out.
    probed.clock->advance(HttpGate::kHeaderTimeoutMs);
    server.gate().expire();
    QTRY_COMPARE(server.connectionCount(), 0);
    QCOMPARE(probed.calls, 1);
}

void ApiConnectionsTest::idleTcpConnectionsUnderALowFileLimit()
{
    FileLimit lowered(kLowLimit);
    if (!lowered.ok())
        QSKIP("the file limit cannot be lowered here");
    Engine engine{std::make_shared<ManualClock>()};
    TcpApiServer server(engine);
    QVERIFY(server.start(QStringLiteral("127.0.0.1"), 0, true));

    Flood flood;
    QVERIFY(flood.start(server.port(), kFlood, 2, kPerAddress, QByteArray()));
    const char up = flooded(flood);
    if (up == 'E')
        QSKIP("the child cannot hold that many connections here");
    QCOMPARE(up, 'R');
    QTcpSocket client;
    QByteArray received;
    QObject::connect(&client, &QTcpSocket::readyRead, [&] { received += client.readAll(); });
    client.connectToHost(QHostAddress::LocalHost, server.port());
    QTRY_VERIFY_WITH_TIMEOUT(received.startsWith("VERSION OK"), 5000);
    client.write("TALLY\n");
    QTRY_VERIFY_WITH_TIMEOUT(received.contains("TALLY OK"), 5000);
    QTemporaryFile file;
    QVERIFY(file.open());
    QVERIFY(server.connectionCount() > 0);
    QVERIFY(server.connectionCount() <= ApiListener::connectionBudget());
}

void ApiConnectionsTest::capPerClientAddress()
{
    // Enough descriptors that the budget is not what stops the flood.
    FileLimit raised(4 * (ApiListener::kMaxConnectionsPerPeer + 256));
    if (!raised.ok())
        QSKIP("the file limit cannot be raised far enough here");
    Engine engine{std::make_shared<ManualClock>()};
    ApiServer server(engine);
    QVERIFY(server.start(QStringLiteral("127.0.0.1"), 0));

    Flood flood;
    const int count = ApiListener::kMaxConnectionsPerPeer + 100;
    QVERIFY(flood.start(server.port(), count, 3, count, "GET /api HTTP/1.1\r\n"));
    const char up = flooded(flood);
    if (up == 'E')
        QSKIP("the child cannot hold that many connections here");
    QCOMPARE(up, 'R');
    QTRY_COMPARE(server.connectionCount(), ApiListener::kMaxConnectionsPerPeer);
    QCOMPARE(httpRequest(server.port(), "/api").status, 200);
}

void ApiConnectionsTest::thisComputerAnsweredBesideAnIdleConnectionOfEachOfManyAddresses_data()
{
    eitherApi();
}

// One idle connection from each of 600 devices, more than the budget
// holds: this computer's callers are still answered, every time, from the
// places kept for them, which the devices never take.
void ApiConnectionsTest::thisComputerAnsweredBesideAnIdleConnectionOfEachOfManyAddresses()
{
    QFETCH(bool, tcp);
    FileLimit lowered(kLowLimit);
    if (!lowered.ok())
        QSKIP("the file limit cannot be lowered here");
    LanServers servers(tcp);
    QVERIFY(servers.start());
    ProbedEngine& probed = servers.probed;
    const quint16 port = servers.port();
    const auto held = [&] { return servers.held(); };

    Flood flood;
    const char up = idleDevices(flood, port);
    if (up == 'E')
        QSKIP("the child cannot hold that many connections here");
    QCOMPARE(up, 'R');
    const int networkRoom = ApiListener::connectionBudget() - ApiListener::loopbackReserve();
    QTRY_COMPARE(held(), networkRoom);
    for (int i = 0; i < 3; ++i) {
        if (tcp) {
            QTcpSocket client;
            QByteArray received;
            QObject::connect(&client, &QTcpSocket::readyRead, [&] { received += client.readAll(); });
            client.connectToHost(QHostAddress::LocalHost, port);
            QVERIFY(client.waitForConnected(5000));
            client.write("FUNCTION Probe\n");
            QTRY_VERIFY_WITH_TIMEOUT(received.contains("FUNCTION OK"), 5000);
        } else {
            QCOMPARE(httpRequest(port, "/api?Function=Probe").status, 200);
        }
        QCOMPARE(probed.calls, i + 1);
    }
    QTRY_COMPARE(held(), networkRoom);
}

// With a password, idle connections of 600 devices fill what the network
// may hold without it; a device that brings the password is still let in
// (on probation, the one there the longest making room) and answered,
// and its connection stays while more newcomers come and go; one that
// does not bring it is answered and closed, and one that sends nothing
// goes after its short while.
void ApiConnectionsTest::callerWithTheLoginAnsweredBesideManyIdleConnections()
{
    FileLimit lowered(kLowLimit);
    if (!lowered.ok())
        QSKIP("the file limit cannot be lowered here");
    ProbedEngine probed;
    ApiServer server(probed.engine);
    ApiAccess access;
    access.password = QStringLiteral("s3cret");
    // (The devices' connections come from loopback here.)
    access.localWithoutLogin = false;
    server.setAccess(access);
    server.setPeerAddressSource(lanStandIn);
    QVERIFY(server.start(QStringLiteral("127.0.0.1"), 0));
    const quint16 port = server.port();
    Flood flood;
    const char up = idleDevices(flood, port);
    if (up == 'E')
        QSKIP("the child cannot hold that many connections here");
    QCOMPARE(up, 'R');
    const int networkRoom = ApiListener::connectionBudget() - ApiListener::loopbackReserve();
    QTRY_COMPARE(server.connectionCount(), networkRoom);

    const QByteArray probe = "GET /api?Function=Probe HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    StalledClient device(port, "127.0.9.1");
    QVERIFY(device.send(probe + loginHeader("admin:s3cret") + "\r\n"));
    QVERIFY(device.readUntilContains("Function completed successfully."));
    QCOMPARE(probed.calls, 1);

    StalledClient without(port, "127.0.9.2");
    QVERIFY(without.send(probe + "\r\n"));
    QVERIFY(without.readUntilContains("Login required."));
    QVERIFY(without.waitClosed());
    StalledClient silent(port, "127.0.9.3");
    QTest::qWait(100);
    QVERIFY(!silent.hungUp());
    probed.clock->advance(HttpGate::kProbationMs);
    server.gate().expire();
    QTRY_VERIFY(silent.hungUp());

    // Newcomers on probation, more than its places: the device that gave
    // the password keeps its connection, and so does this computer.
    std::vector<std::unique_ptr<StalledClient>> newcomers;
    for (int i = 0; i < 2 * ApiListener::loginReserve(); ++i)
        newcomers.push_back(std::make_unique<StalledClient>(port, qPrintable(QStringLiteral("127.0.10.%1").arg(i + 1))));
    QTRY_VERIFY(newcomers.front()->hungUp());
    QCOMPARE(httpRequest(port, "/api?Function=Probe", {{"Authorization", "Basic " + QByteArray("admin:s3cret").toBase64()}})
                 .status,
             200);
    QVERIFY(device.send(probe + loginHeader("admin:s3cret") + "\r\n"));
    QVERIFY(device.readUntil(device.received.size() + 1));
    QTRY_COMPARE(probed.calls, 3);
    QVERIFY(!device.hungUp());
    QVERIFY(server.connectionCount() <= ApiListener::connectionBudget());
}

void ApiConnectionsTest::freshDeviceAnsweredBesideUnfinishedRequestsOfManyAddresses_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<bool>("silent");
    QTest::newRow("HTTP API, heads without their end") << false << false;
    QTest::newRow("HTTP API, nothing sent") << false << true;
    QTest::newRow("TCP API, lines without their end") << true << false;
    QTest::newRow("TCP API, nothing sent") << true << true;
}

// Without a password, 600 devices (10.0.0.2 to 10.0.2.89) each hold a
// request without its end (or a connection that sent nothing yet), more
// than the network's places: a device that
// comes then, from another /24 or from the flood's own, is answered, the
// request held longest making room for it each time; a device whose
// connection idles after its answer keeps it meanwhile (requests without
// their end go first), and so does this computer's.
void ApiConnectionsTest::freshDeviceAnsweredBesideUnfinishedRequestsOfManyAddresses()
{
    QFETCH(bool, tcp);
    QFETCH(bool, silent);
    FileLimit lowered(kLowLimit);
    if (!lowered.ok())
        QSKIP("the file limit cannot be lowered here");
    LanServers servers(tcp);
    QVERIFY(servers.start());
    ProbedEngine& probed = servers.probed;
    const quint16 port = servers.port();
    const auto held = [&] { return servers.held(); };
    const QByteArray request = tcp ? QByteArray("FUNCTION Probe\n")
                                   : QByteArray("GET /api?Function=Probe HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const QByteArray answered = tcp ? QByteArray("FUNCTION OK") : QByteArray("Function completed successfully.");
    // A device answered once whose connection then idles, and a caller on
    // this computer that does the same.
    StalledClient idle(port, "127.0.8.1");
    StalledClient local(port, "127.0.0.1");
    for (StalledClient* client : {&idle, &local}) {
        QVERIFY(client->send(request));
        QVERIFY(client->readUntilContains(answered));
    }

    Flood flood;
    const QByteArray unfinished = silent ? QByteArray()
        : tcp                            ? QByteArray("FUNCTION Probe")
                                         : request.first(request.size() - 2);
    QVERIFY(flood.start(port, 600, 2, 1, unfinished));
    const char up = flooded(flood);
    if (up == 'E')
        QSKIP("the child cannot hold that many connections here");
    QCOMPARE(up, 'R');
    const int networkRoom = ApiListener::connectionBudget() - ApiListener::loopbackReserve();
    QTRY_COMPARE(held(), networkRoom + 1);
    QCOMPARE(probed.calls, 2);
    for (const char* from : {"127.0.9.1", "127.0.2.200", "127.0.9.2", "127.0.2.201"}) {
        StalledClient fresh(port, from);
        QVERIFY2(fresh.send(request), from);
        QVERIFY2(fresh.readUntilContains(answered), from);
    }
    QCOMPARE(probed.calls, 6);
    // The idle ones were kept: each is answered again on its connection.
    for (StalledClient* client : {&idle, &local}) {
        QVERIFY(client->send(request));
        while (client->received.count(answered) < 2 && client->readUntil(client->received.size() + 1)) { }
        QCOMPARE(client->received.count(answered), 2);
    }
    QCOMPARE(probed.calls, 8);
    QVERIFY(held() <= networkRoom + 1);
}

// Without a password, a control client that connected and waits without
// sending anything was there before 600 devices that each send a whole
// line and then idle, more than the network's places: the crowd's newest
// make room among themselves, and the client keeps its connection.
void ApiConnectionsTest::waitingTcpClientKeepsItsPlaceBesideACrowdOfIdleConnections()
{
    FileLimit lowered(kLowLimit);
    if (!lowered.ok())
        QSKIP("the file limit cannot be lowered here");
    LanServers servers(true);
    QVERIFY(servers.start());
    const quint16 port = servers.port();
    StalledClient waiting(port, "127.0.8.1");
    QTRY_COMPARE(servers.held(), 1);
    Flood flood;
    QVERIFY(flood.start(port, 600, 2, 1, QByteArray("FUNCTION Probe\n")));
    const char up = flooded(flood);
    if (up == 'E')
        QSKIP("the child cannot hold that many connections here");
    QCOMPARE(up, 'R');
    const int networkRoom = ApiListener::connectionBudget() - ApiListener::loopbackReserve();
    QTRY_COMPARE(servers.held(), networkRoom);
    // Every connection of the crowd that is held has had its line answered.
    QTRY_VERIFY2(servers.probed.calls >= networkRoom - 1, QByteArray::number(servers.probed.calls));
    // Still connected: its first line is answered on the same connection.
    QVERIFY(waiting.send("FUNCTION Probe\n"));
    QVERIFY(waiting.readUntilContains("FUNCTION OK"));
}

QTEST_GUILESS_MAIN(ApiConnectionsTest)
#include "tst_apiconnections.moc"
