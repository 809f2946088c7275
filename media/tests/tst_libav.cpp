// FFmpeg's process-wide side as decoders and encoders use it: the log lines
// of a thread that holds a LibavThreadLog are cleaned of its addresses and
// secrets before they are kept or reach the process log, only that thread's
// lines are kept and only while the log lives, quiet levels are dropped, the
// kept list stays bounded; FFmpeg's error texts; the initialisation.
#include "media/addressmask.h"
#include "media/libav.h"
#include "media/tests/loglines.h"

#include <QMutex>
#include <QTest>

#include <thread>

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/avformat.h>
#include <libavformat/version.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

using namespace tolv;
using media::AddressMask;
using media::LibavThreadLog;

class LibavTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        test::keepLines();
        QString reason;
        QVERIFY2(media::libav::available(&reason), qPrintable(reason));
        QVERIFY(!media::libav::loadPending());
    }
    void cleanupTestCase() { test::restoreLog(); }

    void threadLogMasksSecrets_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("secrets");
        QTest::newRow("srt passphrase and stream id")
            << "srt://10.20.30.40:9000?passphrase=hunter2hunter2&streamid=studioFeed77"
            << "Connection to srt://10.20.30.40:9000?passphrase=hunter2hunter2&streamid=studioFeed77 failed: "
               "Connection refused"
            << QStringList{"hunter2hunter2", "studioFeed77"};
        QTest::newRow("rtmp stream key") << "rtmp://live.example.net/app/key-9f8e7d6c"
                                         << "Cannot open rtmp://live.example.net/app/key-9f8e7d6c: I/O error"
                                         << QStringList{"key-9f8e7d6c"};
        QTest::newRow("user password") << "rtsp://camera:s3cretPw@192.168.9.9/stream"
                                       << "method DESCRIBE failed for rtsp://camera:s3cretPw@192.168.9.9/stream"
                                       << QStringList{"s3cretPw"};
    }
    void threadLogMasksSecrets()
    {
        QFETCH(QString, address);
        QFETCH(QString, line);
        QFETCH(QStringList, secrets);
        const AddressMask mask(address);
        QStringList kept;
        QMutex mutex;
        {
            const LibavThreadLog log(&mask, &kept, &mutex);
            av_log(nullptr, AV_LOG_ERROR, "%s\n", line.toUtf8().constData());
        }
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first(), mask.apply(line));
        for (const QString& secret : secrets) {
            QVERIFY2(!kept.first().contains(secret), qPrintable(kept.first()));
            QVERIFY2(test::linesWith(secret).isEmpty(), qPrintable(test::linesWith(secret).join('\n')));
        }
        // The process log got the cleaned line too.
        QVERIFY(!test::linesWith(kept.first()).isEmpty());
    }

    // A decoder thread may mask without keeping: the process log still gets
    // the cleaned line.
    void maskWithoutList()
    {
        const QString address = QStringLiteral("srt://10.1.2.3:7001?passphrase=maskOnlyPass42");
        const AddressMask mask(address);
        {
            const LibavThreadLog log(&mask);
            av_log(nullptr, AV_LOG_WARNING, "reading %s timed out\n", address.toUtf8().constData());
        }
        QVERIFY(test::linesWith(QStringLiteral("maskOnlyPass42")).isEmpty());
        QCOMPARE(test::linesWith(QStringLiteral("timed out")).size(), 1);
    }

    void onlyItsThreadWhileItLives()
    {
        const AddressMask mask(QStringLiteral("srt://10.0.0.1:9000"));
        QStringList kept;
        QMutex mutex;
        {
            const LibavThreadLog log(&mask, &kept, &mutex);
            std::thread other([] { av_log(nullptr, AV_LOG_ERROR, "line of another thread\n"); });
            other.join();
            av_log(nullptr, AV_LOG_INFO, "an information line\n");
            av_log(nullptr, AV_LOG_ERROR, "line of this thread\n");
        }
        av_log(nullptr, AV_LOG_ERROR, "line after the log ended\n");
        QCOMPARE(kept, QStringList{QStringLiteral("line of this thread")});
        // The other thread's line reached the process log unkept; the
        // information line went nowhere.
        QCOMPARE(test::linesWith(QStringLiteral("line of another thread")).size(), 1);
        QVERIFY(test::linesWith(QStringLiteral("an information line")).isEmpty());
    }

    void keptListBounded()
    {
        const AddressMask mask(QStringLiteral("srt://10.0.0.2:9000"));
        QStringList kept;
        QMutex mutex;
        {
            const LibavThreadLog log(&mask, &kept, &mutex);
            for (int i = 0; i < media::libav::kMaxKeptLines + 7; ++i)
                av_log(nullptr, AV_LOG_ERROR, "bounded line %d\n", i);
        }
        QCOMPARE(kept.size(), media::libav::kMaxKeptLines);
        QCOMPARE(kept.last(), QStringLiteral("bounded line %1").arg(media::libav::kMaxKeptLines - 1));
    }

    void errorText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("no such file") << AVERROR(ENOENT) << "No such file or directory";
        QTest::newRow("end of file") << int(AVERROR_EOF) << "End of file";
        QTest::newRow("invalid data") << int(AVERROR_INVALIDDATA) << "Invalid data found when processing input";
        QTest::newRow("unknown code") << -987654321 << "Error number -987654321 occurred";
    }
    void errorText()
    {
        QFETCH(int, code);
        QTEST(media::libav::errorText(code), "text");
    }

    void versionText()
    {
        const QString text = media::libav::versionText();
        QVERIFY2(text.startsWith(QStringLiteral("libavformat %1, libavcodec %2 (")
                                     .arg(QLatin1String(AV_STRINGIFY(LIBAVFORMAT_VERSION)),
                                          QLatin1String(AV_STRINGIFY(LIBAVCODEC_VERSION)))),
                 qPrintable(text));
        QVERIFY(text.endsWith(QLatin1Char(')')));
    }
};

QTEST_GUILESS_MAIN(LibavTest)
#include "tst_libav.moc"
