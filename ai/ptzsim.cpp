// ptzsim <port>: runs one simulated VISCA-over-IP PTZ camera on that UDP port
// of 127.0.0.1 (0 lets the system choose) until it is stopped, and prints the
// port it listens on.
#include "ai/vision/ptzsimulator.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool ok = false;
    const uint port = argc == 2 ? QString::fromLocal8Bit(argv[1]).toUInt(&ok) : 0;
    if (!ok || port > 65535) {
        std::fprintf(stderr, "usage: ptzsim <port>\n");
        return 2;
    }
    tolv::vision::PtzSimulator simulator;
    if (!simulator.listen(quint16(port))) {
        std::fprintf(stderr, "ptzsim: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("ptzsim: listening on 127.0.0.1:%u\n", unsigned(simulator.port()));
    std::fflush(stdout);
    return app.exec();
}
