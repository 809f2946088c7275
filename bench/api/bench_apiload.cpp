// bench_apiload: the HTTP and TCP API servers of an engine with the
// application's areas (titles from the built-in templates, the budget of
// callers' texts), as start-up makes them, on
// loopback, against the crowds of callers on the network that held them
// once. The clients run on threads of their own with plain sockets, each
// bound to a loopback address 127.0.0.k that the servers take for the
// device 10.0.0.k on the network (their calls are a network caller's, with
// no API password); 127.0.0.1 is this computer. The GUI thread's jobs are
// timed by the GUI-thread watchdog (every job, no frame clock), memory is
// the process's resident size (the clients' own is a few buffers).
//
//   bench_apiload [texts] [lines] [readers] [httpreaders] [flood] [bigdoc]   (default: all)
//
//   texts: 300 AddInput Title|zevo.event.agenda over the TCP API from 14
//     devices, each with its 6 text fields set to 10,000 "&" (5 bytes each
//     in the state document):
//     "untrusted texts: <n> texts kept, <n> refused; state <MB> MB; loopback
//      /api <status> in <ms> ms; RSS +<MB> MB; longest GUI job <ms> ms"
//     goals: the state under 16 MB, loopback /api 200 within 1000 ms.
//   lines: 2,100 TCP connections from 14 devices, each sending
//     "FUNCTION SetDynamicValue1 Value=" and 1 MiB without a line feed,
//     sent again when closed, for 10 s:
//     "TCP lines: ... RSS +<MB> MB at most; loopback /api <ms> ms"
//     goal: within +200 MB.
//   readers: a 5 MB state (333 inputs named with 1,000 "&"), 30 TCP
//     connections from each of 14 devices sending "XML" 20 times and
//     reading 1 byte a second, for 20 s, with a loopback /api every 500 ms:
//     "TCP slow readers: ... loopback /api median <ms> ms, longest <ms> ms;
//      GUI jobs over 16 ms: <n>, longest <ms> ms"
//     goals: loopback /api within 250 ms, no GUI job over 16 ms.
//   httpreaders: the same state, 420 slow "/api" readers from 14 devices,
//     and a 15th device that reads "/api" at once, 20 times:
//     "HTTP slow readers: ... a device reading at once got <n> of 20"
//     goal: 20 of 20.
//   flood (floodhttp, floodtcp: one port only): the servers' connections on
//     the network threads, as start-up puts
//     them, with the open-file limit of 20,000 (5,000 places a server); a
//     child process opens 40,000 connections from 100 addresses (400 each,
//     500 begun every 50 ms), each sending 7,000 bytes of a request head
//     (then of a TCP line) without its end and waiting, on the HTTP port
//     and then on the TCP port, 25 s each; 60 slow readers of the state
//     and a storm of whole requests (2 devices, 500 a second) beside it.
//     Meanwhile this computer asks /api, a function call and (TCP) an XML
//     line on a new connection every 0.5 s, and a fresh device /api every
//     2 s: "flood of <port>: GUI jobs over 50 ms <n> (over 100 ms <n>,
//     longest <ms> ms); this computer's answers longest <ms> ms, a fresh
//     device's <ms> ms; the port's network thread <s> s of processor"
//     goals: at most 3 GUI jobs over 50 ms and none over 100 ms, this
//     computer answered within 100 ms every time, a fresh device within 1 s.
//     Run it with four cores (taskset -c 0-3): the GUI and network threads
//     are kept on the first two, the flood's child and the probes on the
//     others.
//   bigdoc: the servers on the network threads; the devices' texts of
//     10,000 "&" (as in texts, until the callers' share refuses them: about
//     168 texts, an 8.4 MB state document); then for 40 s (BENCH_SECONDS)
//     one device polls /api on one keep-alive connection as fast as the
//     answers come, while this computer changes a title's text over the
//     TCP API every 0.5 s: "big state document of <MB> MB ...: <n> polls
//     answered ..., answer median <ms> ms, longest <ms> ms; GUI thread held
//     over 50 ms <n> times (over 16 ms <n>), longest <ms> ms"
//     goal: at most 3 holds over 50 ms. Cores as in flood (taskset -c 0-3).
//
// The exit code is 1 when a goal is missed.
#include "api/apiserver.h"
#include "api/gate/networkthread.h"
#include "api/state/statexml.h"
#include "api/tcpserver.h"
#include "app/adapters.h"
#include "app/areas.h"
#include "engine/engine.h"
#include "extras/extrasarea.h"
#include "platform/descriptors.h"
#include "platform/sysinfo.h"
#include "ui/kit/guiwatchdog.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include <sched.h>
#include <vector>

using namespace tolv;

namespace {

constexpr int kDevices = 14;

// The GUI-thread jobs over 16 ms the watchdog reported, in ms.
std::vector<double> heldJobs;

qint64 residentBytes()
{
    return platform::sysinfo::residentBytes();
}

double mb(qint64 bytes)
{
    return double(bytes) / 1e6;
}

// A non-blocking TCP socket from the loopback address `from` to 127.0.0.1:port,
// with the buffer sizes given (0: the system's).
int connectFrom(const std::string& from, quint16 port, int receiveBuffer = 0, int sendBuffer = 0)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    if (receiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    if (sendBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    return fd;
}

std::string device(int k)
{
    return "127.0.0." + std::to_string(k + 2);
}

// Waits up to ms for the socket to be readable (or writable).
bool waitFor(int fd, short events, int ms)
{
    pollfd watched{fd, events, 0};
    return ::poll(&watched, 1, ms) > 0;
}

bool sendAll(int fd, const std::string& bytes, int ms = 10000)
{
    size_t sent = 0;
    QElapsedTimer clock;
    clock.start();
    while (sent < bytes.size() && clock.elapsed() < ms) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0)
            sent += size_t(n);
        else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        else
            waitFor(fd, POLLOUT, 50);
    }
    return sent == bytes.size();
}

// Reads until the text received ends with a line end (one reply line), or
// ms passed; the line, or empty.
std::string readLine(int fd, int ms = 10000)
{
    std::string received;
    QElapsedTimer clock;
    clock.start();
    char buffer[4096];
    while (clock.elapsed() < ms) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            received.append(buffer, size_t(n));
            if (received.size() >= 2 && received.compare(received.size() - 2, 2, "\r\n") == 0)
                return received;
            continue;
        }
        if (n == 0)
            break;
        waitFor(fd, POLLIN, 50);
    }
    return std::string();
}

// One GET of target from this computer: the status (0 without an answer) and
// the milliseconds until the whole answer was in.
struct Fetched {
    int status = 0;
    double ms = 0;
    size_t bytes = 0;
    double connectMs = 0; // of ms, until the connection was made
};

Fetched fetch(quint16 port, const std::string& target, const std::string& from = "127.0.0.1")
{
    Fetched fetched;
    QElapsedTimer clock;
    clock.start();
    const int fd = connectFrom(from, port);
    fetched.connectMs = double(clock.nsecsElapsed()) / 1e6;
    if (fd < 0)
        return fetched;
    sendAll(fd, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port)
                    + "\r\nConnection: close\r\n\r\n");
    std::string answer;
    char buffer[65536];
    while (clock.elapsed() < 30000) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            answer.append(buffer, size_t(n));
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            break;
        waitFor(fd, POLLIN, 100);
    }
    ::close(fd);
    fetched.ms = double(clock.nsecsElapsed()) / 1e6;
    fetched.bytes = answer.size();
    if (answer.compare(0, 9, "HTTP/1.1 ") == 0)
        fetched.status = std::atoi(answer.c_str() + 9);
    if (fetched.status != 200 && getenv("BENCH_VERBOSE"))
        std::fprintf(stderr, "answered %d: %s\n", fetched.status,
                     answer.substr(answer.find("\r\n\r\n") == std::string::npos ? 0 : answer.find("\r\n\r\n") + 4, 200).c_str());
    return fetched;
}

// The engine, its servers and the watchdog's count of long jobs; with
// onNetworkThread, the servers' connections on the network thread.
struct Rig {
    Engine engine;
    ApiServer http{engine};
    TcpApiServer tcp{engine};

    explicit Rig(bool onNetworkThread = false)
    {
        if (onNetworkThread) {
            http.setNetworkThread(NetworkThread::shared());
            tcp.setNetworkThread(NetworkThread::shared(1));
        }
        if (auto* extras = engine.area<extras::ExtrasArea>())
            extras->setTemplateLookup(app::titleTemplateLookup());
        // 127.0.j.k (but 127.0.0.1) stands for the device 10.0.j.k on the
        // network.
        const auto peer = [](const QTcpSocket& socket) {
            const quint32 address = socket.peerAddress().toIPv4Address();
            if ((address >> 24) == 127 && (address & 0xffffff) > 1)
                return QHostAddress((10u << 24) | (address & 0xffff));
            return socket.peerAddress();
        };
        http.setPeerAddressSource(peer);
        tcp.setPeerAddressSource(peer);
    }
    bool start()
    {
        return http.start(QStringLiteral("127.0.0.1"), 0) && tcp.start(QStringLiteral("127.0.0.1"), 0, true);
    }
};

// Runs work on a thread of its own while the GUI thread serves; returns once
// it is done.
void runBeside(const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    std::thread thread([&] {
        work();
        done = true;
    });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    poll.start(20);
    loop.exec();
    thread.join();
}

// The document's building alone, on this thread, and its conversion to
// UTF-8: the median of 5.
void printBuild(const Engine& engine)
{
    std::vector<double> builds;
    std::vector<double> conversions;
    qsizetype size = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        const QString document = buildStateXml(engine);
        builds.push_back(double(clock.nsecsElapsed()) / 1e6);
        clock.start();
        size = document.toUtf8().size();
        conversions.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(builds.begin(), builds.end());
    std::sort(conversions.begin(), conversions.end());
    std::printf("state document of %.1f MB: build %.1f ms, in UTF-8 %.1f ms\n", mb(size), builds[2], conversions[2]);
}

// A call over the TCP API of one session: the reply line.
std::string tcpCall(int fd, const std::string& line)
{
    if (!sendAll(fd, line + "\n"))
        return std::string();
    return readLine(fd);
}

std::string percentEncoded(const std::string& text)
{
    return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
}

// The loopback calls that make a 5 MB state: 333 colour inputs named with
// 1,000 "&" each (the title, the short title and the element's text: 15 KB
// an input).
void makeLargeState(quint16 tcpPort)
{
    const int fd = connectFrom("127.0.0.1", tcpPort);
    readLine(fd);
    const std::string name = percentEncoded(std::string(1000, '&'));
    for (int i = 1; i <= 333; ++i) {
        tcpCall(fd, "FUNCTION AddInput Value=Colour%7C203040");
        tcpCall(fd, "FUNCTION SetInputName Input=" + std::to_string(i) + "&Value=" + name);
    }
    ::close(fd);
}

// What the devices' texts made of a production: title inputs added and
// texts of 10,000 "&" kept and refused.
struct FilledTexts {
    int inputs = 0;
    int kept = 0;
    int refused = 0;
};

// Up to maxInputs AddInput Title|zevo.event.agenda over the TCP API from
// the 14 devices in turn, each with its 6 text fields set to 10,000 "&";
// with untilFull, it stops after the first input whose texts were all
// refused (the callers' share is full).
FilledTexts fillCallerTexts(quint16 tcpPort, int maxInputs, bool untilFull)
{
    FilledTexts filled;
    std::vector<int> sessions;
    for (int k = 0; k < kDevices; ++k) {
        sessions.push_back(connectFrom(device(k), tcpPort));
        readLine(sessions.back());
    }
    const std::string value = percentEncoded(std::string(10000, '&'));
    const char* fields[] = {"Title.Text", "First.Text", "Second.Text", "Third.Text", "Fourth.Text", "Fifth.Text"};
    for (int i = 0; i < maxInputs; ++i) {
        const int fd = sessions[size_t(i % kDevices)];
        const std::string added = tcpCall(fd, "FUNCTION AddInput Value=Title%7Czevo.event.agenda");
        if (added.rfind("FUNCTION OK", 0) == 0)
            ++filled.inputs;
        else if (getenv("BENCH_VERBOSE"))
            std::fprintf(stderr, "AddInput: %s", added.c_str());
        int keptHere = 0;
        for (const char* field : fields) {
            const std::string reply = tcpCall(fd, "FUNCTION SetText Input=" + std::to_string(filled.inputs)
                                                      + "&SelectedName=" + field + "&Value=" + value);
            if (reply.rfind("FUNCTION OK", 0) == 0) {
                ++filled.kept;
                ++keptHere;
            } else {
                ++filled.refused;
            }
            if (getenv("BENCH_VERBOSE") && (filled.kept + filled.refused) % 100 == 1)
                std::fprintf(stderr, "%s", reply.c_str());
        }
        if (untilFull && keptHere == 0)
            break;
    }
    for (const int fd : sessions)
        ::close(fd);
    return filled;
}

bool texts(ui::GuiWatchdog& watchdog)
{
    Rig rig;
    if (!rig.start())
        return false;
    const quint16 tcpPort = rig.tcp.port();
    const qint64 before = residentBytes();
    watchdog.resetLongest();
    FilledTexts filled;
    runBeside([&] { filled = fillCallerTexts(tcpPort, 300, false); });
    printBuild(rig.engine);
    Fetched state;
    runBeside([&] { state = fetch(rig.http.port(), "/api"); });
    const qint64 grown = residentBytes() - before;
    std::printf("untrusted texts: %d texts kept, %d refused; state %.1f MB; loopback /api %d in %.0f ms; RSS +%.0f "
                "MB; longest GUI job %.1f ms\n",
                filled.kept, filled.refused, mb(qint64(state.bytes)), state.status, state.ms, mb(grown),
                watchdog.longestMs());
    return state.status == 200 && state.bytes < 16000000 && state.ms <= 1000;
}

bool lines(ui::GuiWatchdog& watchdog)
{
    Rig rig;
    if (!rig.start())
        return false;
    const quint16 tcpPort = rig.tcp.port();
    const qint64 before = residentBytes();
    qint64 most = 0;
    watchdog.resetLongest();
    Fetched probe;
    runBeside([&] {
        constexpr int kConnections = 2100;
        const std::string line = "FUNCTION SetDynamicValue1 Value=" + std::string(1024 * 1024, 'a');
        struct Sender {
            int fd = -1;
            size_t sent = 0;
            int device = 0;
        };
        std::vector<Sender> senders(kConnections);
        for (int i = 0; i < kConnections; ++i)
            senders[size_t(i)].device = i % kDevices;
        QElapsedTimer clock;
        clock.start();
        qint64 nextLook = 0;
        while (clock.elapsed() < 10000) {
            for (Sender& s : senders) {
                if (s.fd < 0) {
                    s.fd = connectFrom(device(s.device), tcpPort, 0, 64 * 1024);
                    s.sent = 0;
                    if (s.fd < 0)
                        continue;
                }
                if (s.sent < line.size()) {
                    const ssize_t n = ::send(s.fd, line.data() + s.sent, line.size() - s.sent, MSG_NOSIGNAL);
                    if (n > 0)
                        s.sent += size_t(n);
                    else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                        ::close(s.fd);
                        s.fd = -1;
                    }
                }
                char scratch[256];
                // What the server answers (a greeting) is read; a closed one is sent again.
                const ssize_t got = ::recv(s.fd, scratch, sizeof scratch, 0);
                if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                    ::close(s.fd);
                    s.fd = -1;
                }
            }
            if (clock.elapsed() >= nextLook) {
                most = std::max(most, residentBytes() - before);
                nextLook = clock.elapsed() + 200;
            }
        }
        probe = fetch(rig.http.port(), "/api");
        most = std::max(most, residentBytes() - before);
        for (Sender& s : senders) {
            if (s.fd >= 0)
                ::close(s.fd);
        }
    });
    std::printf("TCP lines: 2100 connections from %d addresses, 1 MiB without a line feed each, 10 s: RSS +%.0f MB "
                "at most; loopback /api %d in %.0f ms; longest GUI job %.1f ms\n",
                kDevices, mb(most), probe.status, probe.ms, watchdog.longestMs());
    return most <= 200 * 1000 * 1000 && probe.status == 200;
}

// Slow readers of the state: count connections from each of the 14 devices,
// each sending request once (or 20 times over TCP) and reading a byte a
// second; meanwhile probe runs every 500 ms.
struct SlowReaders {
    std::vector<int> fds;
    void open(quint16 port, int perDevice, const std::string& request)
    {
        for (int k = 0; k < kDevices; ++k) {
            for (int i = 0; i < perDevice; ++i) {
                const int fd = connectFrom(device(k), port, 4096);
                if (fd < 0)
                    continue;
                sendAll(fd, request, 1000);
                fds.push_back(fd);
            }
        }
    }
    // One byte of each.
    void readByte()
    {
        for (int& fd : fds) {
            char byte;
            if (fd >= 0 && ::recv(fd, &byte, 1, 0) == 0) {
                ::close(fd);
                fd = -1;
            }
        }
    }
    ~SlowReaders()
    {
        for (const int fd : fds) {
            if (fd >= 0)
                ::close(fd);
        }
    }
};

bool readers(ui::GuiWatchdog& watchdog)
{
    Rig rig;
    if (!rig.start())
        return false;
    Fetched first;
    runBeside([&] {
        makeLargeState(rig.tcp.port());
        first = fetch(rig.http.port(), "/api");
    });
    printBuild(rig.engine);
    heldJobs.clear();
    watchdog.resetLongest();
    std::vector<double> probes;
    runBeside([&] {
        SlowReaders slow;
        std::string xml;
        for (int i = 0; i < 20; ++i)
            xml += "XML\n";
        slow.open(rig.tcp.port(), 30, xml);
        QElapsedTimer clock;
        clock.start();
        qint64 nextByte = 1000;
        while (clock.elapsed() < 20000) {
            const Fetched probe = fetch(rig.http.port(), "/api");
            probes.push_back(probe.status == 200 ? probe.ms : 1e9);
            if (clock.elapsed() >= nextByte) {
                slow.readByte();
                nextByte += 1000;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    });
    std::sort(probes.begin(), probes.end());
    const double median = probes.empty() ? 1e9 : probes[probes.size() / 2];
    const double longest = probes.empty() ? 1e9 : probes.back();
    std::printf("TCP slow readers: 420 connections from %d addresses, XML x20 each, reading 1 byte a second, %.1f MB "
                "state: loopback /api median %.0f ms, longest %.0f ms; GUI jobs over 16 ms: %zu, longest %.1f ms\n",
                kDevices, mb(qint64(first.bytes)), median, longest, heldJobs.size(), watchdog.longestMs());
    return longest <= 250 && heldJobs.empty();
}

bool httpReaders(ui::GuiWatchdog& watchdog)
{
    Rig rig;
    if (!rig.start())
        return false;
    runBeside([&] { makeLargeState(rig.tcp.port()); });
    watchdog.resetLongest();
    int answered = 0;
    runBeside([&] {
        SlowReaders slow;
        slow.open(rig.http.port(), 30,
                  "GET /api HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(rig.http.port()) + "\r\n\r\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        for (int i = 0; i < 20; ++i) {
            if (fetch(rig.http.port(), "/api", device(kDevices)).status == 200)
                ++answered;
            slow.readByte();
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    });
    std::printf("HTTP slow readers: 420 from %d addresses reading 1 byte a second: a device reading at once got %d "
                "of 20; longest GUI job %.1f ms\n",
                kDevices, answered, watchdog.longestMs());
    return answered == 20;
}


// --- flood ----------------------------------------------------------------

// The child's flood: n connections from 127.0.1.1 on (per to each address),
// 500 begun every 50 ms, each sending head (without its end) and then
// waiting until the server closes it or secs passed. Returns when done.
void floodChild(quint16 port, int n, int per, const std::string& head, double secs)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    const int cap = int(std::min<rlim_t>(limit.rlim_cur, 60000)) - 100;
    const int ep = ::epoll_create1(0);
    struct Conn {
        size_t sent = 0;
    };
    std::vector<Conn> conns(size_t(cap + 1024));
    int open = 0;
    int begun = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 next = 0;
    epoll_event events[1024];
    while (clock.elapsed() < qint64(secs * 1000)) {
        while (begun < n && clock.elapsed() >= next && open < cap) {
            for (int i = 0; i < 500 && begun < n && open < cap; ++i, ++begun) {
                const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                if (fd < 0)
                    break;
                sockaddr_in local{};
                local.sin_family = AF_INET;
                local.sin_addr.s_addr = htonl((127u << 24) | (1u << 8) | quint32(1 + begun / per));
                ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
                sockaddr_in to{};
                to.sin_family = AF_INET;
                to.sin_port = htons(port);
                to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
                if (size_t(fd) >= conns.size())
                    conns.resize(size_t(fd) + 1024);
                conns[size_t(fd)] = Conn{};
                epoll_event event{};
                event.events = EPOLLOUT | EPOLLIN | EPOLLRDHUP;
                event.data.fd = fd;
                ::epoll_ctl(ep, EPOLL_CTL_ADD, fd, &event);
                ++open;
            }
            next += 50;
        }
        const int ready = ::epoll_wait(ep, events, 1024, 10);
        for (int i = 0; i < ready; ++i) {
            const int fd = events[i].data.fd;
            Conn& c = conns[size_t(fd)];
            bool gone = (events[i].events & (EPOLLERR | EPOLLHUP | EPOLLRDHUP)) != 0;
            if (!gone && (events[i].events & EPOLLIN)) {
                char buffer[4096];
                const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
                gone = got == 0 || (got < 0 && errno != EAGAIN);
            }
            if (!gone && (events[i].events & EPOLLOUT) && c.sent < head.size()) {
                const ssize_t put = ::send(fd, head.data() + c.sent, head.size() - c.sent, MSG_NOSIGNAL);
                if (put > 0)
                    c.sent += size_t(put);
                if (c.sent == head.size()) {
                    epoll_event event{};
                    event.events = EPOLLIN | EPOLLRDHUP;
                    event.data.fd = fd;
                    ::epoll_ctl(ep, EPOLL_CTL_MOD, fd, &event);
                }
            }
            if (gone) {
                ::epoll_ctl(ep, EPOLL_CTL_DEL, fd, nullptr);
                ::close(fd);
                --open;
            }
        }
    }
}

// The cores the program was given, split: the first two serve (the GUI and
// network threads), the others run the flood and the probes, as the
// trial's machine does; with fewer than three, all share them.
struct Cores {
    cpu_set_t serving;
    cpu_set_t others;
    bool split = false;
    Cores()
    {
        cpu_set_t given;
        CPU_ZERO(&given);
        CPU_ZERO(&serving);
        CPU_ZERO(&others);
        ::sched_getaffinity(0, sizeof given, &given);
        int seen = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (!CPU_ISSET(cpu, &given))
                continue;
            CPU_SET(cpu, seen++ < 2 ? &serving : &others);
        }
        split = seen >= 3;
        if (!split)
            others = serving = given;
    }
    static void pin(pid_t tid, const cpu_set_t& set) { ::sched_setaffinity(tid, sizeof set, &set); }
};

// The processor time of the thread whose system id is tid, in seconds.
double threadCpuSeconds(pid_t tid)
{
    FILE* file = std::fopen(("/proc/self/task/" + std::to_string(tid) + "/stat").c_str(), "r");
    if (!file)
        return 0;
    char text[1024] = {};
    const size_t read = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[read] = 0;
    const char* after = std::strrchr(text, ')');
    unsigned long user = 0;
    unsigned long system = 0;
    if (!after || std::sscanf(after + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
        return 0;
    return double(user + system) / double(::sysconf(_SC_CLK_TCK));
}

// The system ids of the network threads, by their number.
std::vector<pid_t> networkThreadIds()
{
    std::vector<pid_t> ids(NetworkThread::kThreads, 0);
    for (int n = 0; n < NetworkThread::kThreads; ++n) {
        pid_t* id = &ids[size_t(n)];
        QMetaObject::invokeMethod(
            QAbstractEventDispatcher::instance(NetworkThread::shared(n)), [id] { *id = pid_t(::gettid()); },
            Qt::BlockingQueuedConnection);
    }
    return ids;
}

// Every core the program was given, for the threads pinned before.
void unpin(const Cores& cores, const std::vector<pid_t>& tids)
{
    cpu_set_t all;
    CPU_ZERO(&all);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &cores.serving) || CPU_ISSET(cpu, &cores.others))
            CPU_SET(cpu, &all);
    }
    Cores::pin(0, all);
    for (const pid_t tid : tids)
        Cores::pin(tid, all);
}

bool floodOf(ui::GuiWatchdog& watchdog, bool tcpPort)
{
    // 5,000 places a server, as the trial's machine gives.
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    const rlimit before = limit;
    limit.rlim_cur = std::min<rlim_t>(20000, limit.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &limit);
    bool met = false;
    {
        Rig rig(true);
        if (!rig.start())
            return false;
        runBeside([&] { makeLargeState(rig.tcp.port()); });
        // The network threads: the flooded port's is the one measured.
        const std::vector<pid_t> networkTids = networkThreadIds();
        const pid_t networkTid = networkTids[tcpPort ? 1 : 0];
        const double cpuBefore = threadCpuSeconds(networkTid);
        const Cores cores;
        Cores::pin(0, cores.serving);
        for (const pid_t tid : networkTids)
            Cores::pin(tid, cores.serving);
        const quint16 port = tcpPort ? rig.tcp.port() : rig.http.port();
        const std::string pad(7000, 'a');
        const std::string head = tcpPort ? "FUNCTION PreviewInput Input=2&Pad=" + pad
                                         : "GET /api/ HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port)
                + "\r\nX-Pad: " + pad;
        const pid_t child = ::fork();
        if (child == 0) {
            Cores::pin(0, cores.others);
            floodChild(port, 40000, 400, head, 25);
            ::_exit(0);
        }
        heldJobs.clear();
        watchdog.resetLongest();
        double local = 0;
        double fresh = 0;
        int unanswered = 0;
        runBeside([&] {
            Cores::pin(0, cores.others);
            SlowReaders slow;
            slow.open(rig.http.port(), 4, "GET /api HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(rig.http.port())
                                              + "\r\n\r\n");
            std::atomic<bool> storming{true};
            std::thread storm([&] {
                Cores::pin(0, cores.others);
                // Whole requests of two devices, as fast as 500 a second.
                QElapsedTimer clock;
                clock.start();
                int k = 0;
                while (storming) {
                    fetch(rig.http.port(), "/api?Function=PreviewInput&Input=2", device(k++ % 2));
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
            QElapsedTimer clock;
            clock.start();
            int round = 0;
            while (clock.elapsed() < 25000) {
                for (const char* target : {"/api", "/api/?Function=PreviewInput&Input=2"}) {
                    const Fetched probe = fetch(rig.http.port(), target);
                    if (getenv("BENCH_VERBOSE") && probe.ms > 100)
                        std::fprintf(stderr, "%.1f s: %s %d in %.0f ms (connected in %.0f ms)\n",
                                     double(clock.elapsed()) / 1000, target, probe.status, probe.ms, probe.connectMs);
                    local = std::max(local, probe.status == 200 ? probe.ms : 1e9);
                    unanswered += probe.status == 200 ? 0 : 1;
                }
                if (tcpPort) {
                    QElapsedTimer line;
                    line.start();
                    const int fd = connectFrom("127.0.0.1", rig.tcp.port());
                    const bool whole = fd >= 0 && !readLine(fd).empty() && sendAll(fd, "XML\n") && !readLine(fd).empty();
                    if (fd >= 0)
                        ::close(fd);
                    const double ms = double(line.nsecsElapsed()) / 1e6;
                    if (getenv("BENCH_VERBOSE") && (ms > 100 || !whole))
                        std::fprintf(stderr, "%.1f s: XML line %s in %.0f ms\n", double(clock.elapsed()) / 1000,
                                     whole ? "answered" : "not answered", ms);
                    local = std::max(local, whole ? ms : 1e9);
                    unanswered += whole ? 0 : 1;
                }
                if (round++ % 4 == 0) {
                    const Fetched probe = fetch(rig.http.port(), "/api", "127.0.3." + std::to_string(1 + round));
                    if (getenv("BENCH_VERBOSE") && (probe.ms > 1000 || probe.status != 200))
                        std::fprintf(stderr, "%.1f s: a fresh device's /api %d in %.0f ms (connected in %.0f ms)\n",
                                     double(clock.elapsed()) / 1000, probe.status, probe.ms, probe.connectMs);
                    fresh = std::max(fresh, probe.status == 200 ? probe.ms : 1e9);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
            storming = false;
            storm.join();
        });
        int status = 0;
        ::waitpid(child, &status, 0);
        const int over50 = int(std::count_if(heldJobs.begin(), heldJobs.end(), [](double ms) { return ms > 50; }));
        const int over100 = int(std::count_if(heldJobs.begin(), heldJobs.end(), [](double ms) { return ms > 100; }));
        std::printf("flood of the %s port: GUI jobs over 50 ms %d (over 100 ms %d, longest %.1f ms); this computer's "
                    "answers longest %.0f ms (%d not answered), a fresh device's %.0f ms; the port's network thread "
                    "%.1f s of processor\n",
                    tcpPort ? "TCP" : "HTTP", over50, over100, watchdog.longestMs(), local, unanswered, fresh,
                    threadCpuSeconds(networkTid) - cpuBefore);
        met = over50 <= 3 && over100 == 0 && local <= 100 && fresh <= 1000;
        // The rest of the program's work on every core again.
        unpin(cores, networkTids);
    }
    ::setrlimit(RLIMIT_NOFILE, &before);
    return met;
}

// --- bigdoc ---------------------------------------------------------------

// One device's keep-alive connection to the HTTP API: GETs one after
// another on it, a new connection when the server closed the last.
class KeepAliveClient {
public:
    KeepAliveClient(quint16 port, std::string from)
        : port_(port)
        , from_(std::move(from))
    {
    }
    ~KeepAliveClient() { drop(); }

    // One GET of target: the status (0 without a whole answer), the bytes
    // of its body and the milliseconds until all of it was in.
    Fetched get(const std::string& target, int ms = 30000)
    {
        Fetched fetched;
        QElapsedTimer clock;
        clock.start();
        if (fd_ < 0) {
            fd_ = connectFrom(from_, port_);
            if (fd_ < 0)
                return fetched;
            ++connections_;
            buffered_.clear();
        }
        if (!sendAll(fd_, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n\r\n")) {
            drop();
            return fetched;
        }
        char buffer[65536];
        while (clock.elapsed() < ms) {
            const Answer answer = whole();
            if (answer.length > 0) {
                fetched.status = answer.status;
                fetched.bytes = answer.body;
                buffered_.erase(0, answer.length);
                if (answer.closes)
                    drop();
                break;
            }
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n > 0) {
                buffered_.append(buffer, size_t(n));
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                drop();
                break;
            }
            waitFor(fd_, POLLIN, 100);
        }
        if (fetched.status == 0)
            drop();
        fetched.ms = double(clock.nsecsElapsed()) / 1e6;
        return fetched;
    }

    int connections() const { return connections_; }

private:
    // The first answer in the buffer once it is whole: its length there
    // (0: not yet), status, body bytes and whether the server closes after.
    struct Answer {
        size_t length = 0;
        int status = 0;
        size_t body = 0;
        bool closes = false;
    };

    Answer whole() const
    {
        Answer answer;
        const size_t headEnd = buffered_.find("\r\n\r\n");
        if (headEnd == std::string::npos || buffered_.compare(0, 9, "HTTP/1.1 ") != 0)
            return answer;
        std::string head = buffered_.substr(0, headEnd + 2);
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        const auto header = [&head](const char* name) -> std::string {
            const size_t at = head.find(std::string("\r\n") + name + ":");
            if (at == std::string::npos)
                return std::string();
            const size_t from = head.find_first_not_of(' ', at + 3 + std::strlen(name));
            return head.substr(from, head.find("\r\n", from) - from);
        };
        answer.closes = header("connection") == "close";
        size_t at = headEnd + 4;
        if (header("transfer-encoding") == "chunked") {
            size_t body = 0;
            for (;;) {
                const size_t lineEnd = buffered_.find("\r\n", at);
                if (lineEnd == std::string::npos)
                    return Answer{};
                const size_t chunk = std::strtoul(buffered_.c_str() + at, nullptr, 16);
                at = lineEnd + 2;
                if (chunk == 0) {
                    // No trailers are sent: the last chunk's line ends the body.
                    if (buffered_.size() < at + 2)
                        return Answer{};
                    at += 2;
                    break;
                }
                if (buffered_.size() < at + chunk + 2)
                    return Answer{};
                at += chunk + 2;
                body += chunk;
            }
            answer.body = body;
        } else {
            const std::string length = header("content-length");
            answer.body = length.empty() ? 0 : size_t(std::strtoull(length.c_str(), nullptr, 10));
            if (buffered_.size() < at + answer.body)
                return Answer{};
            at += answer.body;
        }
        answer.length = at;
        answer.status = std::atoi(buffered_.c_str() + 9);
        return answer;
    }

    void drop()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        buffered_.clear();
    }

    quint16 port_;
    std::string from_;
    int fd_ = -1;
    int connections_ = 0;
    std::string buffered_;
};

// The seconds a timed mode runs: BENCH_SECONDS, else fallback.
int benchSeconds(int fallback)
{
    const char* given = getenv("BENCH_SECONDS");
    const int seconds = given ? std::atoi(given) : 0;
    return seconds > 0 ? seconds : fallback;
}

bool bigDoc(ui::GuiWatchdog& watchdog)
{
    Rig rig(true);
    if (!rig.start())
        return false;
    const quint16 tcpPort = rig.tcp.port();
    const quint16 httpPort = rig.http.port();
    FilledTexts filled;
    int changedInput = 0;
    Fetched first;
    runBeside([&] {
        filled = fillCallerTexts(tcpPort, 300, true);
        // The text that changes is this computer's, on a title of its own.
        const int fd = connectFrom("127.0.0.1", tcpPort);
        readLine(fd);
        if (tcpCall(fd, "FUNCTION AddInput Value=Title%7Czevo.event.agenda").rfind("FUNCTION OK", 0) == 0)
            changedInput = filled.inputs + 1;
        ::close(fd);
        first = fetch(httpPort, "/api", device(0));
    });
    printBuild(rig.engine);
    const std::vector<pid_t> networkTids = networkThreadIds();
    const Cores cores;
    Cores::pin(0, cores.serving);
    for (const pid_t tid : networkTids)
        Cores::pin(tid, cores.serving);

    const int seconds = benchSeconds(40);
    heldJobs.clear();
    watchdog.resetLongest();
    std::vector<double> answers;
    int unanswered = 0;
    int connections = 0;
    size_t smallest = 0;
    size_t largest = 0;
    std::atomic<int> changes{0};
    runBeside([&] {
        Cores::pin(0, cores.others);
        std::atomic<bool> polling{true};
        std::thread changer([&] {
            Cores::pin(0, cores.others);
            const int fd = connectFrom("127.0.0.1", tcpPort);
            readLine(fd);
            QElapsedTimer clock;
            clock.start();
            for (qint64 next = 500; polling; next += 500) {
                while (polling && clock.elapsed() < next)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                if (!polling)
                    break;
                const std::string reply = tcpCall(fd, "FUNCTION SetText Input=" + std::to_string(changedInput)
                                                          + "&SelectedName=Title.Text&Value=change%20"
                                                          + std::to_string(changes + 1));
                if (reply.rfind("FUNCTION OK", 0) == 0)
                    ++changes;
            }
            ::close(fd);
        });
        KeepAliveClient client(httpPort, device(0));
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < qint64(seconds) * 1000) {
            const Fetched answer = client.get("/api");
            if (answer.status != 200) {
                ++unanswered;
                if (getenv("BENCH_VERBOSE"))
                    std::fprintf(stderr, "%.1f s: /api %d after %.0f ms\n", double(clock.elapsed()) / 1000,
                                 answer.status, answer.ms);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            answers.push_back(answer.ms);
            smallest = smallest == 0 ? answer.bytes : std::min(smallest, answer.bytes);
            largest = std::max(largest, answer.bytes);
        }
        connections = client.connections();
        polling = false;
        changer.join();
    });
    unpin(cores, networkTids);

    std::sort(answers.begin(), answers.end());
    const int over50 = int(std::count_if(heldJobs.begin(), heldJobs.end(), [](double ms) { return ms > 50; }));
    std::printf("big state document of %.1f to %.1f MB (%d texts of 10,000 \"&\" kept over the network, %d refused): "
                "one device polling /api for %d s on keep-alive while a text changes every 0.5 s (%d changes): %zu "
                "polls answered (%d not, %d connections), answer median %.0f ms, longest %.0f ms; GUI thread held "
                "over 50 ms %d times (over 16 ms %zu), longest %.1f ms\n",
                mb(qint64(smallest ? smallest : first.bytes)), mb(qint64(largest ? largest : first.bytes)),
                filled.kept, filled.refused, seconds, changes.load(), answers.size(), unanswered, connections,
                answers.empty() ? 0.0 : answers[answers.size() / 2], answers.empty() ? 0.0 : answers.back(), over50,
                heldJobs.size(), watchdog.longestMs());
    return over50 <= 3 && !answers.empty();
}

} // namespace

int main(int argc, char** argv)
{
    // As start-up does: the servers' connection budgets follow the limit,
    // and the crowds need thousands of sockets.
    platform::raiseOpenFileLimit();
    ui::WatchedApplication app(argc, argv);
    app::installStandardAreas();
    ui::GuiWatchdog& watchdog = app.watchdog();
    watchdog.setWatching([] { return true; });
    // The reports carry the GUI thread's processor time too: a job held far
    // longer than it worked waited for a core.
    watchdog.setCpuClock(&ui::GuiWatchdog::threadCpuNs);
    watchdog.setReporter([](const ui::HeldJob& job) {
        heldJobs.push_back(job.ms);
        if (getenv("BENCH_VERBOSE"))
            std::fprintf(stderr, "%s\n", qPrintable(job.text()));
    });
    QStringList sections = app.arguments().mid(1);
    if (sections.isEmpty())
        sections = {QStringLiteral("texts"), QStringLiteral("lines"), QStringLiteral("readers"),
                    QStringLiteral("httpreaders"), QStringLiteral("flood"), QStringLiteral("bigdoc")};
    bool met = true;
    for (const QString& section : std::as_const(sections)) {
        if (section == QLatin1String("texts"))
            met = texts(watchdog) && met;
        else if (section == QLatin1String("lines"))
            met = lines(watchdog) && met;
        else if (section == QLatin1String("readers"))
            met = readers(watchdog) && met;
        else if (section == QLatin1String("httpreaders"))
            met = httpReaders(watchdog) && met;
        else if (section == QLatin1String("bigdoc"))
            met = bigDoc(watchdog) && met;
        else if (section == QLatin1String("floodhttp"))
            met = floodOf(watchdog, false) && met;
        else if (section == QLatin1String("floodtcp"))
            met = floodOf(watchdog, true) && met;
        else if (section == QLatin1String("flood"))
        {
            const bool http = floodOf(watchdog, false);
            met = floodOf(watchdog, true) && http && met;
        }
        else {
            std::fprintf(stderr, "usage: bench_apiload [texts] [lines] [readers] [httpreaders] [flood] [bigdoc]\n");
            return 2;
        }
    }
    return met ? 0 : 1;
}
