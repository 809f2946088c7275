// The call guest server's work on one core:
//   makeSelfSignedCertificate: <ms> ms   the median of 5 makings of the
//                                        server's key and certificate
// With "--certificate DIR" it also writes one certificate there, as the
// server does ("selfsigned-cert.pem", and "selfsigned-key.pem" owner-only),
// for the common name Studio "A" Mac and the names localhost, 127.0.0.1,
// 192.168.1.20 and a name of three blanks, so the openssl command can read
// them.
#include "bench/benchcore.h"
#include "platform/files.h"
#include "platform/secrets.h"
#include "platform/tls.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString dir;
    if (args.size() == 3 && args.at(1) == QLatin1String("--certificate")) {
        dir = args.at(2);
    } else if (args.size() != 1) {
        std::fprintf(stderr, "usage: bench_call [--certificate DIR]\n");
        return 2;
    }
    tolv::bench::pinToOneCore();

    const QString commonName = QStringLiteral("Studio \"A\" Mac");
    const QStringList names{QStringLiteral("localhost"), QStringLiteral("127.0.0.1"), QStringLiteral("192.168.1.20"),
                            QStringLiteral("   ")};
    std::vector<double> ms;
    QByteArray cert, key;
    for (int i = 0; i < 5; ++i) {
        QString error;
        QElapsedTimer timer;
        timer.start();
        if (!tolv::platform::makeSelfSignedCertificate(commonName, names, cert, key, &error)) {
            std::fprintf(stderr, "makeSelfSignedCertificate: %s\n", qPrintable(error));
            return 1;
        }
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("makeSelfSignedCertificate: %.1f ms\n", ms[ms.size() / 2]);

    if (!dir.isEmpty()) {
        QString error;
        if (!QDir().mkpath(dir)
            || !tolv::platform::files::writeAtomic(QDir(dir).filePath(QStringLiteral("selfsigned-cert.pem")), cert, &error)
            || !tolv::platform::secrets::writePrivateFile(QDir(dir).filePath(QStringLiteral("selfsigned-key.pem")),
                                                          key, &error)) {
            std::fprintf(stderr, "could not write the certificate to %s: %s\n", qPrintable(dir), qPrintable(error));
            return 1;
        }
    }
    return 0;
}
