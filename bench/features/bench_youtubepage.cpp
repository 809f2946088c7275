// The YouTube player page server on loopback: COUNT GETs of the page, one
// connection each, from a client thread while the server runs on the main
// thread's event loop as in the program. Prints the median, the 99th
// percentile and the longest time from sending the request to the end of
// the answer.
//
//   bench_youtubepage [COUNT]   (default 2000)

#include "youtube/youtubepage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    const QString base = tolv::media::youtubepage::localPageBase();
    if (base.isEmpty()) {
        std::fprintf(stderr, "the page server cannot listen\n");
        return 1;
    }
    const quint16 port = QUrl(base).port();
    std::vector<double> times;
    qint64 bytes = 0;
    int failures = 0;
    QThread* client = QThread::create([&] {
        const QByteArray request = "GET /player/youtube/?v=dQw4w9WgXcQ&hl=ko HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        for (int i = 0; i < count; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            if (!socket.waitForConnected(5000)) {
                ++failures;
                continue;
            }
            QElapsedTimer timer;
            timer.start();
            socket.write(request);
            QByteArray answer;
            while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
                answer += socket.readAll();
            answer += socket.readAll();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (!answer.startsWith("HTTP/1.1 200 OK"))
                ++failures;
            bytes = answer.size();
        }
    });
    QObject::connect(client, &QThread::finished, &app, &QCoreApplication::quit);
    client->start();
    app.exec();
    client->wait();
    delete client;
    if (times.empty())
        return 1;
    std::sort(times.begin(), times.end());
    std::printf("page GETs: %d, answer %lld bytes, failures %d\n", count, static_cast<long long>(bytes), failures);
    std::printf("median %.3f ms, 99th percentile %.3f ms, longest %.3f ms\n", times[times.size() / 2],
                times[std::min(times.size() - 1, times.size() * 99 / 100)], times.back());
    return failures == 0 ? 0 : 1;
}
