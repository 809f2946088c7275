// Web data sources beside the frame clock:
//
//   bench_datafetch [SECONDS] [--sources N] [--megabytes M] [--cores C]
//
// An engine with the data sources area and the fetcher wired to it as the
// title support wires them, N sources (28 by default) of the operator, each
// refreshing every 100 ms from a server on this computer's network address
// (not loopback, which the rule for outside addresses never asks) that
// answers a delimited table of M megabytes (9 by default) whose content
// changes every 100 ms. The server runs in a child process of its own; the
// benchmark drives the engine's frame tick from a timer at 59.94 a second on
// the GUI thread, as the render engine does, for SECONDS (40 by default),
// and times every job the GUI thread runs (its application object's
// deliveries). With --cores the program (not the server) runs on its first
// C cores. Prints:
//
//   data fetch: <n> answers, <MB> MB in <s> s; sources with tables <n> of <N>
//   GUI jobs over 16 ms: <n>
//   GUI jobs over 50 ms: <n>, longest <ms> ms (<event> to <class>)
//
// (the longest job of the run, however short).
//   frame clock gaps over 50 ms: <n>, longest <ms> ms
//
// Goal: at most 3 jobs over 50 ms in 40 s. The exit code is 1 when it is
// missed or no answer came.
#include "bench/benchcore.h"
#include "datasources/datasourcesarea.h"
#include "datasources/fetcher.h"
#include "engine/clock.h"
#include "engine/area.h"
#include "engine/engine.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QTimer>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

using namespace tolv;

namespace {

constexpr int kPeriodMs = 100;
constexpr double kHoldMs = 50.0;
// The GUI-thread watchdog's limit: a job this long already delays a tick.
constexpr double kWatchdogMs = 16.0;

// This machine's first IPv4 address that is neither loopback nor
// link-local; empty when it has none.
std::string networkAddress()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    std::string found;
    for (ifaddrs* a = list; a && found.empty(); a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        const quint32 v4 = ntohl(reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr);
        if ((v4 >> 24) == 127 || (v4 >> 16) == 0xa9fe)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
        found = text;
    }
    ::freeifaddrs(list);
    return found;
}

// A table of about `bytes` bytes: rows of five cells, each row numbered and
// stamped with `variant`, so that two variants differ in every row.
std::string table(qint64 bytes, int variant)
{
    std::string text = "Id,Name,Team,Score,Note\n";
    text.reserve(size_t(bytes) + 256);
    for (int row = 0; qint64(text.size()) < bytes; ++row) {
        text += std::to_string(row) + ",Player " + std::to_string(row % 977) + " v" + std::to_string(variant)
                + ",Team " + std::to_string(row % 31) + "," + std::to_string((row * 7 + variant) % 1000)
                + ",a note that makes the row about a hundred bytes long for the reader\n";
    }
    return text;
}

// Writes all of `data`; false when the peer went.
bool sendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

// The server of the child process: answers every GET on the listening
// socket with the table of the current 100 ms, a thread per connection,
// until `seconds` have passed.
[[noreturn]] void serve(int listener, qint64 bytes, int seconds)
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::alarm(unsigned(seconds + 30));
    const std::string bodies[2] = {table(bytes, 0), table(bytes, 1)};
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0)
            continue;
        std::thread([fd, &bodies, start] {
            char head[8192];
            size_t have = 0;
            for (;;) {
                const ssize_t got = ::recv(fd, head + have, sizeof head - 1 - have, 0);
                if (got <= 0)
                    break;
                have += size_t(got);
                head[have] = 0;
                if (std::strstr(head, "\r\n\r\n") || have >= sizeof head - 1)
                    break;
            }
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now()
                                                                                  - start)
                                .count();
            const std::string& body = bodies[(ms / kPeriodMs) % 2];
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/csv\r\nContent-Length: "
                                       + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
            if (sendAll(fd, answer.data(), answer.size()))
                sendAll(fd, body.data(), body.size());
            ::close(fd);
        }).detach();
    }
}

// The application object: times every delivery on the GUI thread.
class TimedApplication : public QGuiApplication {
public:
    TimedApplication(int& argc, char** argv)
        : QGuiApplication(argc, argv)
    {
    }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (QThread::currentThread() != thread() || depth_ > 0)
            return QGuiApplication::notify(receiver, event);
        ++depth_;
        const char* className = receiver ? receiver->metaObject()->className() : "QObject";
        const QEvent::Type type = event->type();
        QElapsedTimer timer;
        timer.start();
        const bool result = QGuiApplication::notify(receiver, event);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        --depth_;
        if (watching && ms > kWatchdogMs)
            ++overWatchdog;
        if (watching && ms > kHoldMs)
            ++held;
        if (watching && ms > longest) {
            longest = ms;
            longestEvent = QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(type));
            longestClass = QString::fromLatin1(className);
        }
        return result;
    }

    bool watching = false;
    int overWatchdog = 0;
    int held = 0;
    double longest = 0.0;
    QString longestEvent;
    QString longestClass;

private:
    int depth_ = 0;
};

int intOption(const QStringList& args, const QString& name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const int seconds = args.isEmpty() || args.first().startsWith(u'-') ? 40 : args.first().toInt();
    const int sources = intOption(args, QStringLiteral("--sources"), 28);
    const int megabytes = intOption(args, QStringLiteral("--megabytes"), 9);
    const int cores = intOption(args, QStringLiteral("--cores"), 0);
    if (seconds <= 0 || sources <= 0 || sources > datasources::DataSourcesArea::kMaxSources || megabytes <= 0) {
        std::fprintf(stderr, "usage: bench_datafetch [SECONDS] [--sources N] [--megabytes M] [--cores C]\n");
        return 2;
    }
    const std::string address = networkAddress();
    if (address.empty()) {
        std::fprintf(stderr, "bench_datafetch: this machine has no address besides loopback\n");
        return 1;
    }
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    ::inet_pton(AF_INET, address.c_str(), &bound.sin_addr);
    socklen_t length = sizeof bound;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 || ::listen(listener, 256) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        std::fprintf(stderr, "bench_datafetch: cannot listen on %s\n", address.c_str());
        return 1;
    }
    const int port = ntohs(bound.sin_port);
    const pid_t server = ::fork();
    if (server == 0)
        serve(listener, qint64(megabytes) << 20, seconds);
    ::close(listener);
    if (cores > 0)
        bench::pinToCores(cores);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    installAreas({[](AreaContext& context) { return std::make_unique<datasources::DataSourcesArea>(context); }});
    Engine engine(std::make_shared<SteadyClock>());
    auto* area = engine.area<datasources::DataSourcesArea>();
    if (!area) {
        std::fprintf(stderr, "bench_datafetch: no data sources area\n");
        ::kill(server, SIGTERM);
        return 1;
    }

    int answers = 0;
    qint64 bytes = 0;
    datasources::DataSourceFetcher fetcher(
        [area](const QString& name) {
            const DataSource* source = area->find(name);
            return source ? source->type : QString();
        },
        [area, &answers, &bytes](const QString& name, const QByteArray& body, const QString& error) {
            if (error.isEmpty()) {
                ++answers;
                bytes += body.size();
            }
            area->provideDataSourceContent(name, body, error);
        });
    fetcher.setHeldOf([area](const QString& name) {
        const DataSource* source = area->find(name);
        return source && source->elsewhereOnly;
    });
    fetcher.setHold([area](const QString& name, qint64 size) { return area->holdComing(name, size); });
    QObject::connect(area, &datasources::DataSourcesArea::dataSourceFetchRequested, &fetcher,
                     &datasources::DataSourceFetcher::fetch);

    const QString url = QStringLiteral("http://%1:%2/table.csv").arg(QString::fromStdString(address)).arg(port);
    for (int i = 0; i < sources; ++i) {
        DataSource source;
        source.type = QStringLiteral("Excel/CSV");
        source.name = QStringLiteral("table %1").arg(i + 1);
        source.url = url;
        source.refreshMs = kPeriodMs;
        area->mutableSources().sources.append(source);
    }
    area->announce();

    // The frame clock: the engine's tick at 59.94 a second, and the gaps
    // between its ticks.
    int gaps = 0;
    double longestGap = 0.0;
    QElapsedTimer sinceTick;
    QTimer clock;
    clock.setTimerType(Qt::PreciseTimer);
    clock.setInterval(int(1000.0 / 59.94));
    QObject::connect(&clock, &QTimer::timeout, [&] {
        if (sinceTick.isValid() && app.watching) {
            const double gap = double(sinceTick.nsecsElapsed()) / 1e6;
            if (gap > kHoldMs)
                ++gaps;
            longestGap = std::max(longestGap, gap);
        }
        sinceTick.start();
        engine.tick();
    });
    clock.start();
    // A second to settle (the first fetches start), then the measured run.
    QTimer::singleShot(1000, [&] { app.watching = true; });
    QElapsedTimer run;
    QTimer::singleShot(1000, [&] { run.start(); });
    QTimer::singleShot(1000 + seconds * 1000, [&] {
        app.watching = false;
        app.quit();
    });
    app.exec();
    clock.stop();
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);

    int withTables = 0;
    for (const DataSource& source : area->sources().sources)
        withTables += source.tables.isEmpty() ? 0 : 1;
    std::printf("data fetch: %d answers, %.0f MB in %.1f s; sources with tables %d of %d\n", answers,
                double(bytes) / 1e6, double(run.elapsed()) / 1000.0, withTables, sources);
    std::printf("GUI jobs over 16 ms: %d\n", app.overWatchdog);
    std::printf("GUI jobs over 50 ms: %d, longest %.1f ms (%s to %s)\n", app.held, app.longest,
                qPrintable(app.longestEvent.isEmpty() ? QStringLiteral("-") : app.longestEvent),
                qPrintable(app.longestClass.isEmpty() ? QStringLiteral("-") : app.longestClass));
    std::printf("frame clock gaps over 50 ms: %d, longest %.1f ms\n", gaps, longestGap);
    const bool met = answers > 0 && app.held <= 3 * seconds / 40 + (3 * seconds % 40 ? 1 : 0);
    if (!met)
        std::printf("FAIL: goal at most 3 GUI jobs over 50 ms in 40 s, with answers coming\n");
    return met ? 0 : 1;
}
