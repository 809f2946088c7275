// The updater on one core: a 256 MiB package through the downloader from a
// loopback server (SHA-256 while it streams, the move to the final name and
// the re-read of the file included), the longest time the downloader's work
// held the event loop meanwhile, and the manifest reader on a manifest of the largest
// size it takes. Medians of 3 downloads and 21 reads; exits with 1 when a
// goal is missed (4000 ms, 50 ms, 5000 us).
#include "bench/benchcore.h"
#include "update/downloader.h"
#include "update/manifest.h"
#include "update/tests/loopbackserver.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace tolv;
using tolv::update::test::Answer;
using tolv::update::test::LoopbackServer;

namespace {

QByteArray package(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint64 state = 0x9e3779b97f4a7c15ull;
    auto* words = reinterpret_cast<quint64*>(bytes.data());
    for (qsizetype i = 0; i < size / 8; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        words[i] = state;
    }
    return bytes;
}

// A manifest of exactly the largest size read, as a real one fills it:
// release notes in many languages (Korean and English text with line
// breaks) and a download for each of sixteen platforms.
QByteArray largestManifest()
{
    QByteArray body = "{\"schema\": 1, \"product\": \"ZEVO\", \"latest\": \"0.2.0\", \"minimum\": \"0.1.0\", "
                      "\"published\": \"2026-01-02T03:04:05Z\", \"platforms\": {";
    for (int i = 0; i < 16; ++i)
        body += (i ? ", " : "") + QByteArray("\"platform-") + QByteArray::number(i)
            + "\": {\"url\": \"http://127.0.0.1:8080/downloads/ZEVO-0.2.0-" + QByteArray::number(i)
            + ".tar\", \"sha256\": \"" + QByteArray(64, 'f') + "\", \"size\": 123456789}";
    body += "}, \"notes\": {";
    const QByteArray line
        = QStringLiteral("- 업데이트: 화면 전환과 녹화가 더 안정적입니다. Transitions and recording are steadier.\\n")
              .toUtf8();
    const QByteArray text = line.repeated(40);
    for (int i = 0; body.size() + text.size() + 16 < update::kManifestMaxBytes; ++i)
        body += (i ? ", " : "") + QByteArray("\"l") + QByteArray::number(i) + "\": \"" + text + "\"";
    body += "}}";
    body += QByteArray(update::kManifestMaxBytes - body.size(), ' ');
    return body;
}

// The calling thread's processor time in milliseconds.
qint64 threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

template <typename T> T median(QList<T> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    bench::pinToOneCore();
    QCoreApplication app(argc, argv);

    constexpr qint64 kSize = 256LL * 1024 * 1024;
    const QByteArray bytes = package(kSize);
    const update::Asset asset{QUrl(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(), kSize};

    QThread serverThread;
    auto* server = new LoopbackServer([&bytes](const QByteArray&) { return Answer::ok(bytes); });
    server->moveToThread(&serverThread);
    QObject::connect(&serverThread, &QThread::finished, server, &QObject::deleteLater);
    serverThread.start();
    bool listening = false;
    QMetaObject::invokeMethod(
        server, [&] { listening = server->listen(); }, Qt::BlockingQueuedConnection);
    if (!listening) {
        std::fprintf(stderr, "bench_update: no loopback port\n");
        return 1;
    }
    update::Asset served = asset;
    served.url = QUrl(QString::fromLatin1(server->url("/ZEVO-0.2.0.tar")));

    QList<qint64> downloadMs;
    QList<qint64> stallMs;
    for (int run = 0; run < 3; ++run) {
        QTemporaryDir folder;
        update::Downloader downloader;
        QEventLoop loop;
        bool ok = false;
        QString text;
        QObject::connect(&downloader, &update::Downloader::finished, &loop,
                         [&](bool done, const QString& pathOrError, update::Downloader::Failure) {
                             ok = done;
                             text = pathOrError;
                             loop.quit();
                         });
        // The longest the event loop was held by work while the bytes
        // stream in: the thread's own processor time between the ticks of a
        // 5 ms timer (time other threads had the core does not count), up
        // to the last chunk.
        qint64 lastTick = threadMs();
        qint64 longest = 0;
        bool streaming = true;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = threadMs();
            if (streaming)
                longest = std::max(longest, now - lastTick);
            lastTick = now;
        });
        QObject::connect(&downloader, &update::Downloader::progress, [&](qint64 received, qint64 total, double) {
            const qint64 now = threadMs();
            longest = std::max(longest, now - lastTick);
            lastTick = now;
            if (received == total)
                streaming = false;
        });
        QElapsedTimer clock;
        clock.start();
        lastTick = threadMs();
        probe.start(5);
        downloader.start(served, folder.path(), true, 30000);
        loop.exec();
        const qint64 ms = clock.elapsed();
        probe.stop();
        if (!ok) {
            std::fprintf(stderr, "bench_update: download failed: %s\n", qPrintable(text));
            return 1;
        }
        downloadMs.append(ms);
        stallMs.append(longest);
    }
    serverThread.quit();
    serverThread.wait();

    const QByteArray manifest = largestManifest();
    QList<qint64> parseUs;
    for (int run = 0; run < 21; ++run) {
        update::Manifest read;
        QString error;
        QElapsedTimer clock;
        clock.start();
        const bool ok = update::parseManifest(manifest, &read, &error, true);
        parseUs.append(clock.nsecsElapsed() / 1000);
        if (!ok || read.platforms.isEmpty()) {
            std::fprintf(stderr, "bench_update: manifest not read: %s\n", qPrintable(error));
            return 1;
        }
    }

    const qint64 download = median(downloadMs);
    const qint64 stall = *std::max_element(stallMs.begin(), stallMs.end());
    const qint64 parse = median(parseUs);
    std::printf("update download 256 MiB loopback: %lld ms\n", static_cast<long long>(download));
    std::printf("update download longest hold of the event loop while streaming: %lld ms\n",
                static_cast<long long>(stall));
    std::printf("update manifest parse %lld bytes: %lld us\n", static_cast<long long>(manifest.size()),
                static_cast<long long>(parse));
    return download <= 4000 && stall <= 50 && parse <= 5000 ? 0 : 1;
}
