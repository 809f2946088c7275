// bench_api: the HTTP API of a whole headless zevo (its window offscreen,
// the CPU renderer, 20 colour inputs) answering 16 keep-alive connections on
// loopback, so that each call costs what it costs in the application: the
// gate, the access check, the query, the dispatch and every window and
// server that follows the engine's state. Run it with four cores (taskset
// -c with four): zevo takes the first two of the cores it may run on, a
// client of the benchmark's own (plain sockets on one epoll thread) the
// other two. Each connection sends a request, reads its whole answer and
// sends the next; each figure is the median of 5 runs of 2 s after a
// warm-up, with the p99 latency of that run:
//
//   bench_api [ZEVO]      (default: ../app/zevo beside this program)
//
//   api function calls 16 connections: <n>/s, p99 <ms> ms
//     "/api?Function=SetDynamicValue1&Value=<n>", a new value every call;
//   api bare requests 16 connections: <n>/s, p99 <ms> ms
//     "/thumbnail?key=none": the gate, the router and the access check
//     with a page that has nothing to send (404).
//   api state document of 1000 inputs 16 connections: <n>/s, p99 <ms> ms
//     "/api" once the production holds the most inputs it may (colours);
//     an input more is refused (500).
//
// Goals: at least 20,000 calls and 35,000 bare requests a second, p99 of a
// call under 3 ms, p99 of the state document of 1000 inputs under 250 ms
// (each of the 16 waits for the documents asked before it: well under a
// second for any one caller), the input after the 1000th refused (exit 1
// otherwise; 2 when zevo cannot be started).
#include "bench/benchcore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace tolv;

namespace {

constexpr int kConnections = 16;
constexpr int kRuns = 5;
constexpr qint64 kWarmUpMs = 500;
constexpr qint64 kRunMs = 2000;
// The most inputs a production holds.
constexpr int kMostInputs = 1000;

// The cores this thread may run on.
std::vector<int> allowedCores()
{
    cpu_set_t set;
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return cores;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set))
            cores.push_back(cpu);
    }
    return cores;
}

// Pins the calling thread to cores[from, from + count), or leaves it where
// it is when there are not that many.
void pinThread(const std::vector<int>& cores, size_t from, size_t count)
{
    if (cores.size() < from + count)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (size_t i = from; i < from + count; ++i)
        CPU_SET(cores[i], &set);
    sched_setaffinity(0, sizeof set, &set);
}

struct RunFigures {
    double perSecond = 0;
    double p99Ms = 0;
    int failures = 0;
};

// One client connection: its socket, what it has read of the answer and
// when it sent the request.
struct Link {
    int fd = -1;
    std::string received;
    qint64 sentNs = 0;
    int sent = 0;
};

// The requests of one run, each made by target(n) for the n-th request of
// the run; answers counted while the clock is past the warm-up.
class Client {
public:
    Client(quint16 port, std::function<std::string(int)> target) : port_(port), target_(std::move(target)) {}

    RunFigures run()
    {
        RunFigures figures;
        const int epoll = epoll_create1(0);
        std::vector<Link> links(kConnections);
        for (Link& link : links) {
            link.fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(port_);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(link.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                ++figures.failures;
                continue;
            }
            const int one = 1;
            setsockopt(link.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            fcntl(link.fd, F_SETFL, O_NONBLOCK);
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.ptr = &link;
            epoll_ctl(epoll, EPOLL_CTL_ADD, link.fd, &event);
        }
        std::vector<double> latenciesMs;
        latenciesMs.reserve(size_t(kRunMs) * 100);
        int counted = 0;
        int next = 0;
        QElapsedTimer clock;
        clock.start();
        const auto send = [&](Link& link) {
            const std::string request = "GET " + target_(next++) + " HTTP/1.1\r\nHost: 127.0.0.1:"
                                        + std::to_string(port_) + "\r\n\r\n";
            link.sentNs = clock.nsecsElapsed();
            if (::send(link.fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size()))
                ++figures.failures;
        };
        for (Link& link : links) {
            if (link.fd >= 0)
                send(link);
        }
        const qint64 endNs = (kWarmUpMs + kRunMs) * 1000000;
        const qint64 countFromNs = kWarmUpMs * 1000000;
        epoll_event events[kConnections];
        char buffer[65536];
        while (clock.nsecsElapsed() < endNs) {
            const int ready = epoll_wait(epoll, events, kConnections, 100);
            for (int i = 0; i < ready; ++i) {
                Link& link = *static_cast<Link*>(events[i].data.ptr);
                const ssize_t got = ::recv(link.fd, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    ++figures.failures;
                    epoll_ctl(epoll, EPOLL_CTL_DEL, link.fd, nullptr);
                    continue;
                }
                link.received.append(buffer, size_t(got));
                // Whole answers: a head, then Content-Length bytes.
                for (;;) {
                    const size_t end = link.received.find("\r\n\r\n");
                    if (end == std::string::npos)
                        break;
                    size_t length = 0;
                    const size_t at = link.received.find("Content-Length:");
                    if (at != std::string::npos && at < end)
                        length = size_t(std::strtoul(link.received.c_str() + at + 15, nullptr, 10));
                    if (link.received.size() < end + 4 + length)
                        break;
                    const qint64 now = clock.nsecsElapsed();
                    if (link.sentNs >= countFromNs && now < endNs) {
                        ++counted;
                        latenciesMs.push_back(double(now - link.sentNs) / 1e6);
                    }
                    if (link.received.compare(0, 9, "HTTP/1.1 ") != 0)
                        ++figures.failures;
                    link.received.erase(0, end + 4 + length);
                    send(link);
                }
            }
        }
        for (Link& link : links) {
            if (link.fd >= 0)
                ::close(link.fd);
        }
        ::close(epoll);
        std::sort(latenciesMs.begin(), latenciesMs.end());
        figures.perSecond = counted * 1000.0 / double(kRunMs);
        figures.p99Ms = latenciesMs.empty() ? 1e9 : latenciesMs[latenciesMs.size() * 99 / 100];
        return figures;
    }

private:
    quint16 port_;
    std::function<std::string(int)> target_;
};

// The median run of five by requests per second, with its p99, from a
// client on the cores after the server's two.
RunFigures measure(quint16 port, const std::vector<int>& cores, std::function<std::string(int)> target)
{
    std::vector<RunFigures> runs;
    std::unique_ptr<QThread> client(QThread::create([&] {
        pinThread(cores, 2, 2);
        Client c(port, target);
        for (int i = 0; i < kRuns; ++i)
            runs.push_back(c.run());
    }));
    client->start();
    client->wait();
    std::sort(runs.begin(), runs.end(), [](const RunFigures& a, const RunFigures& b) { return a.perSecond < b.perSecond; });
    RunFigures median = runs[runs.size() / 2];
    for (const RunFigures& run : runs)
        median.failures += run.failures;
    return median;
}

// One request on a connection of its own; the status line's code, 0 when
// there was no answer.
int requestOnce(quint16 port, const std::string& target)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int status = 0;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port)
                                    + "\r\nConnection: close\r\n\r\n";
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        std::string answer;
        char buffer[4096];
        for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, size_t(got));
        if (answer.compare(0, 9, "HTTP/1.1 ") == 0)
            status = std::atoi(answer.c_str() + 9);
    }
    ::close(fd);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString zevo = args.size() > 1 ? args.at(1)
                                         : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../app/zevo"));
    if (args.size() > 2 || !QFileInfo(zevo).isExecutable()) {
        std::fprintf(stderr, "usage: bench_api [ZEVO]  (no zevo at %s: build it first)\n", qPrintable(zevo));
        return 2;
    }
    bench::pinToCores(4);
    const std::vector<int> cores = allowedCores();
    if (cores.size() < 4)
        std::fprintf(stderr, "bench_api: fewer than four cores; the client shares zevo's\n");

    // zevo with a home of its own (no settings, presets or single-instance
    // guard of the user's), its servers on free ports, on the first two cores.
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    // Its output goes to a file, so that nothing it writes while answering
    // waits for a reader.
    const QString logPath = home.filePath(QStringLiteral("zevo.log"));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(logPath);
    process.setChildProcessModifier([&cores] { pinThread(cores, 0, 2); });
    process.start(zevo, {QStringLiteral("--new-instance"), QStringLiteral("--renderer"), QStringLiteral("cpu"),
                         QStringLiteral("--api-bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--api-port"),
                         QStringLiteral("0"), QStringLiteral("--tcp-port"), QStringLiteral("0")});
    // Its start-up status line names the port: "Status: API: http://127.0.0.1:<port>/api".
    const QRegularExpression status(QStringLiteral("Status: API: http://127\\.0\\.0\\.1:(\\d+)/api"));
    QByteArray log;
    quint16 port = 0;
    QElapsedTimer waited;
    waited.start();
    while (port == 0 && waited.elapsed() < 60000 && process.state() != QProcess::NotRunning) {
        process.waitForFinished(200);
        QFile file(logPath);
        if (file.open(QIODevice::ReadOnly))
            log = file.readAll();
        if (const QRegularExpressionMatch match = status.match(QString::fromUtf8(log)); match.hasMatch())
            port = quint16(match.captured(1).toUInt());
    }
    if (port == 0) {
        std::fprintf(stderr, "bench_api: zevo did not report its API port:\n%s\n", log.constData());
        process.kill();
        process.waitForFinished();
        return 2;
    }
    int added = 0;
    for (int i = 1; i <= 20; ++i) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "%02x50a0", i * 12);
        added += requestOnce(port, std::string("/api?Function=AddInput&Value=Colour%7C") + colour) == 200;
    }

    const RunFigures calls = measure(port, cores, [](int n) {
        return "/api?Function=SetDynamicValue1&Value=" + std::to_string(n);
    });
    std::printf("api function calls 16 connections: %.0f/s, p99 %.2f ms (%d failed)\n", calls.perSecond, calls.p99Ms,
                calls.failures);
    const RunFigures bare = measure(port, cores, [](int) { return std::string("/thumbnail?key=none"); });
    std::printf("api bare requests 16 connections: %.0f/s, p99 %.2f ms (%d failed)\n", bare.perSecond, bare.p99Ms,
                bare.failures);

    // The production grows to the most inputs it holds.
    for (int i = 21; i <= kMostInputs; ++i)
        added += requestOnce(port, "/api?Function=AddInput&Value=Colour%7C" + std::to_string(i % 10) + "0a0a0") == 200;
    const int oneMore = requestOnce(port, "/api?Function=AddInput&Value=Blank");
    const RunFigures state = measure(port, cores, [](int) { return std::string("/api"); });
    std::printf("api state document of %d inputs 16 connections: %.0f/s, p99 %.2f ms (%d failed); input %d: %d\n",
                kMostInputs, state.perSecond, state.p99Ms, state.failures, kMostInputs + 1, oneMore);
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    if (added != kMostInputs)
        std::fprintf(stderr, "bench_api: %d of %d inputs were added\n", added, kMostInputs);
    const bool met = calls.perSecond >= 20000 && calls.p99Ms < 3 && bare.perSecond >= 35000 && calls.failures == 0
                     && bare.failures == 0 && state.p99Ms < 250 && state.failures == 0 && added == kMostInputs
                     && oneMore == 500;
    return met ? 0 : 1;
}
