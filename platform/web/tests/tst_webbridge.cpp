// The bridge's engine-free half: shared buffers and audio rings, the page's
// ring messages and buffer reads, the file rule of local pages.
#include "platform/web/webbridge.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <cstring>

using tolv::platform::web::SharedBuffers;

namespace {

void writeFrame(void* memory, quint32 capacity, quint32 frame, float left, float right)
{
    float* frames = reinterpret_cast<float*>(static_cast<char*>(memory) + 64);
    frames[(frame % capacity) * 2] = left;
    frames[(frame % capacity) * 2 + 1] = right;
}

QByteArray frameBytes(std::initializer_list<float> samples)
{
    QByteArray out;
    for (float s : samples)
        out.append(reinterpret_cast<const char*>(&s), sizeof s);
    return out;
}

QString ringMeta(int frames)
{
    return QStringLiteral("{\"kind\":\"test\",\"frames\":%1}").arg(frames);
}

} // namespace

class TestWebBridge : public QObject {
    Q_OBJECT
private slots:
    void literalsAndDataIds()
    {
        QCOMPARE(tolv::platform::web::jsonStringLiteral(QStringLiteral("a\"b\n")),
                 QStringLiteral("\"a\\\"b\\n\""));
        const QUuid id = tolv::platform::web::webDataId(QStringLiteral("WebView2/inputs/x"));
        QCOMPARE(id.version(), QUuid::Sha1);
        QCOMPARE(tolv::platform::web::webDataId(QStringLiteral("WebView2/inputs/x")), id);
        QVERIFY(tolv::platform::web::webDataId(QStringLiteral("WebView2/inputs/y")) != id);
    }

    void createdBuffers()
    {
        SharedBuffers buffers;
        QVERIFY(!buffers.create(0, QString(), false));
        QVERIFY(!buffers.create(std::numeric_limits<qint64>::max() / 2, QString(), false));
        const auto* plain = buffers.create(16, QStringLiteral("not json"), false);
        QVERIFY(plain);
        QCOMPARE(plain->id, 1); // refused creations use up no id
        QVERIFY(!plain->ring);
        QVERIFY(std::all_of(static_cast<char*>(plain->memory),
                            static_cast<char*>(plain->memory) + 16, [](char c) { return c == 0; }));
        // A ring needs room for its header and every frame.
        QVERIFY(!buffers.create(64 + 8 * 10 - 1, ringMeta(10), false)->ring);
        const auto* ring = buffers.create(64 + 8 * 10, ringMeta(10), false);
        QVERIFY(ring->ring);
        QCOMPARE(ring->capacity, 10u);
        QCOMPARE(ring->id, 3);
        void* memory = ring->memory;
        QCOMPARE(buffers.release(memory), 3);
        QCOMPARE(buffers.release(memory), 0);
        QCOMPARE(buffers.create(8, QString(), true)->id, 4); // ids are never reused
        QCOMPARE(buffers.releaseAll(), (QList<int>{1, 2, 4}));
        QVERIFY(buffers.entries().empty());
    }

    void bufferReads_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("whole") << 1 << qint64(0) << qint64(8) << QByteArray("ABCDEFGH");
        QTest::newRow("middle") << 1 << qint64(2) << qint64(3) << QByteArray("CDE");
        QTest::newRow("last byte") << 1 << qint64(7) << qint64(1) << QByteArray("H");
        QTest::newRow("no length") << 1 << qint64(0) << qint64(0) << QByteArray();
        QTest::newRow("negative offset") << 1 << qint64(-1) << qint64(2) << QByteArray();
        QTest::newRow("no such buffer") << 9 << qint64(0) << qint64(1) << QByteArray();
        QTest::newRow("past the end") << 1 << qint64(4) << qint64(5) << QByteArray();
        QTest::newRow("huge length") << 1 << qint64(1) << std::numeric_limits<qint64>::max()
                                     << QByteArray();
    }

    void bufferReads()
    {
        QFETCH(int, id);
        QFETCH(qint64, offset);
        QFETCH(qint64, length);
        QFETCH(QByteArray, expected);
        SharedBuffers buffers;
        std::memcpy(buffers.create(8, QString(), false)->memory, "ABCDEFGH", 8);
        const QByteArray bytes = buffers.read(id, offset, length);
        QCOMPARE(bytes.isNull(), expected.isNull());
        QCOMPARE(bytes, expected);
    }

    // A slice copies nothing and keeps its bytes after the buffer's release:
    // a reply still sending them reads them whole, as a device of its length.
    void slicesOutliveTheirBuffer()
    {
        SharedBuffers buffers;
        void* memory = buffers.create(8, QString(), false)->memory;
        std::memcpy(memory, "ABCDEFGH", 8);
        QVERIFY(!buffers.slice(1, 4, 5));
        tolv::platform::web::BufferSlice slice = buffers.slice(1, 2, 5);
        QVERIFY(slice);
        QCOMPARE(slice.bytes.get(), static_cast<const char*>(memory) + 2);
        QCOMPARE(buffers.release(memory), 1);
        QVERIFY(!buffers.slice(1, 2, 5));
        tolv::platform::web::SliceDevice device(std::move(slice), nullptr);
        QVERIFY(device.isOpen());
        QVERIFY(!device.isSequential());
        QCOMPARE(device.size(), qint64(5));
        QCOMPARE(device.read(2), QByteArray("CD"));
        QVERIFY(!device.atEnd());
        QCOMPARE(device.read(100), QByteArray("EFG"));
        QVERIFY(device.atEnd());
        QCOMPARE(device.read(1), QByteArray());
        QCOMPARE(device.write("x", 1), qint64(-1));
    }

    void bufferAddresses_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("id");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("length");
        const auto refused = [](const char* name, const char* path, const char* query) {
            QTest::newRow(name) << QString::fromLatin1(path) << QString::fromLatin1(query) << false << 0 << qint64(0)
                                << qint64(0);
        };
        QTest::newRow("plain") << "/__zevo/buffer/3" << "o=64&n=3686416" << true << 3 << qint64(64) << qint64(3686416);
        QTest::newRow("keys either way") << "/__zevo/buffer/12" << "n=1&o=0" << true << 12 << qint64(0) << qint64(1);
        QTest::newRow("15 digits") << "/__zevo/buffer/1" << "o=999999999999999&n=1" << true << 1
                                   << qint64(999999999999999) << qint64(1);
        refused("16 digits", "/__zevo/buffer/1", "o=1000000000000000&n=1");
        refused("negative", "/__zevo/buffer/1", "o=-1&n=2");
        refused("plus sign", "/__zevo/buffer/1", "o=%2B1&n=2");
        refused("blank", "/__zevo/buffer/1", "o= 1&n=2");
        refused("not a number", "/__zevo/buffer/1", "o=NaN&n=2");
        refused("empty value", "/__zevo/buffer/1", "o=&n=2");
        refused("key twice", "/__zevo/buffer/1", "o=1&o=2");
        refused("another key", "/__zevo/buffer/1", "o=1&n=2&x=3");
        refused("no query", "/__zevo/buffer/1", "");
        refused("id too large", "/__zevo/buffer/2147483648", "o=0&n=1");
        refused("id with a path", "/__zevo/buffer/1/2", "o=0&n=1");
        refused("no id", "/__zevo/buffer/", "o=0&n=1");
        refused("other path", "/__zevo/buffers/1", "o=0&n=1");
    }

    void bufferAddresses()
    {
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(bool, ok);
        tolv::platform::web::BufferRequest request;
        QCOMPARE(tolv::platform::web::parseBufferRequest(path, query, &request), ok);
        if (!ok)
            return;
        QTEST(request.id, "id");
        QTEST(request.offset, "offset");
        QTEST(request.length, "length");
    }

    void systemRingPushes()
    {
        SharedBuffers buffers;
        const auto* entry = buffers.create(64 + 8 * 4, ringMeta(4), false);
        void* memory = entry->memory;
        buffers.create(64 + 8 * 4, ringMeta(4), true); // the page's ring is never pushed
        QVERIFY(buffers.hasSystemRings());

        // Frames written before the first push are not sent: only the header.
        writeFrame(memory, 4, 0, 1, -1);
        tolv::platform::web::setRingCounter(memory, 1);
        static_cast<quint32*>(memory)[5] = 77;
        auto pushes = buffers.pushes();
        QCOMPARE(pushes.size(), 1);
        QCOMPARE(pushes[0].id, 1);
        QCOMPARE(pushes[0].start, 1u);
        QVERIFY(pushes[0].frames.isEmpty());
        QCOMPARE(pushes[0].header.size(), 64);
        quint32 words[16];
        std::memcpy(words, pushes[0].header.constData(), 64);
        QCOMPARE(words[1], 1u);
        QCOMPARE(words[5], 77u);

        QVERIFY(buffers.pushes().isEmpty()); // nothing moved

        writeFrame(memory, 4, 1, 2, -2);
        writeFrame(memory, 4, 2, 3, -3);
        tolv::platform::web::setRingCounter(memory, 3);
        pushes = buffers.pushes();
        QCOMPARE(pushes.size(), 1);
        QCOMPARE(pushes[0].start, 1u);
        QCOMPARE(pushes[0].frames, frameBytes({2, -2, 3, -3}));

        // A header word other than the counter moving is pushed too.
        static_cast<quint32*>(memory)[7] = 5;
        pushes = buffers.pushes();
        QCOMPARE(pushes.size(), 1);
        QVERIFY(pushes[0].frames.isEmpty());

        // A writer more than one capacity ahead: exactly the newest capacity
        // frames, across the counter's wrap.
        const quint32 base = 0xfffffffeu;
        tolv::platform::web::SharedBuffers wrap;
        void* ring = wrap.create(64 + 8 * 4, ringMeta(4), false)->memory;
        tolv::platform::web::setRingCounter(ring, base);
        wrap.pushes();
        for (quint32 i = 0; i < 7; ++i)
            writeFrame(ring, 4, base + i, float(i), float(-int(i)));
        tolv::platform::web::setRingCounter(ring, base + 7);
        pushes = wrap.pushes();
        QCOMPARE(pushes.size(), 1);
        QCOMPARE(pushes[0].start, base + 3);
        QCOMPARE(pushes[0].frames, frameBytes({3, -3, 4, -4, 5, -5, 6, -6}));
    }

    void pageRingMessages_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("accepted");
        const QString two = QString::fromLatin1(frameBytes({1, 2, 3, 4}).toBase64());
        QTest::newRow("good") << QStringLiteral("2:5:2:%1").arg(two) << true;
        QTest::newRow("no frames") << QStringLiteral("2:5:0:") << true;
        QTest::newRow("three parts") << QStringLiteral("2:5:%1").arg(two) << false;
        QTest::newRow("five parts") << QStringLiteral("2:5:2:%1:x").arg(two) << false;
        QTest::newRow("short payload") << QStringLiteral("2:5:3:%1").arg(two) << false;
        QTest::newRow("long payload") << QStringLiteral("2:5:1:%1").arg(two) << false;
        QTest::newRow("bad base64") << QStringLiteral("2:5:2:%%%%") << false;
        QTest::newRow("above capacity") << QStringLiteral("2:5:5:%1")
                                               .arg(QString::fromLatin1(QByteArray(40, 0).toBase64()))
                                        << false;
        QTest::newRow("system ring") << QStringLiteral("1:5:2:%1").arg(two) << false;
        QTest::newRow("plain buffer") << QStringLiteral("3:5:2:%1").arg(two) << false;
        QTest::newRow("no such id") << QStringLiteral("9:5:2:%1").arg(two) << false;
        QTest::newRow("not numbers") << QStringLiteral("a:5:2:%1").arg(two) << false;
    }

    void pageRingMessages()
    {
        QFETCH(QString, message);
        QFETCH(bool, accepted);
        SharedBuffers buffers;
        buffers.create(64 + 8 * 4, ringMeta(4), false);
        void* page = buffers.create(64 + 8 * 4, ringMeta(4), true)->memory;
        buffers.create(64 + 8 * 4, QString(), true);
        const QByteArray before(static_cast<const char*>(page), 64 + 32);
        QCOMPARE(buffers.acceptPageRing(message), accepted);
        if (!accepted) {
            QCOMPARE(QByteArray(static_cast<const char*>(page), 64 + 32), before);
            return;
        }
        const quint32 count = message.section(QLatin1Char(':'), 2, 2).toUInt();
        QCOMPARE(tolv::platform::web::ringCounter(page), 5u + count);
        if (count == 2) {
            const float* frames = reinterpret_cast<const float*>(static_cast<char*>(page) + 64);
            // Frames 5 and 6 lie at indexes 1 and 2.
            QCOMPARE(frames[2], 1.0f);
            QCOMPARE(frames[3], 2.0f);
            QCOMPARE(frames[4], 3.0f);
            QCOMPARE(frames[5], 4.0f);
        }
    }

    void clickCounts()
    {
        tolv::platform::web::ClickCounter clicks;
        QCOMPARE(clicks.press(1, 1000, 50, 60, 400), 1);
        QCOMPARE(clicks.press(1, 1100, 50, 60, 400), 2);
        QCOMPARE(clicks.press(1, 1200, 54, 56, 400), 3);  // 4 pixels off still counts
        QCOMPARE(clicks.press(1, 1300, 59, 56, 400), 1);  // 5 across restarts
        QCOMPARE(clicks.press(1, 1700, 59, 56, 400), 2);  // exactly the interval
        QCOMPARE(clicks.press(1, 2101, 59, 56, 400), 1);  // past the interval
        QCOMPARE(clicks.press(3, 2150, 59, 56, 400), 1);  // another button
        QCOMPARE(clicks.press(3, 2200, 59, 61, 400), 1);  // 5 down restarts
        QCOMPARE(clicks.count(), 1);
    }

    void localFileRule()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + QStringLiteral("/site");
        QVERIFY(QDir().mkpath(root + QStringLiteral("/sub")));
        for (const QString& name : {root + QStringLiteral("/page.html"), root + QStringLiteral("/sub/a.txt"),
                                    dir.path() + QStringLiteral("/secret.txt"),
                                    dir.path() + QStringLiteral("/site2.txt")}) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(dir.path() + QStringLiteral("/secret.txt"), root + QStringLiteral("/link.txt")));
        const QString canonical = QFileInfo(root).canonicalFilePath();
        using tolv::platform::web::fileRequestAllowed;
        QVERIFY(fileRequestAllowed(canonical, root + QStringLiteral("/page.html")));
        QVERIFY(fileRequestAllowed(canonical, root + QStringLiteral("/sub/a.txt")));
        QVERIFY(!fileRequestAllowed(canonical, root + QStringLiteral("/../secret.txt")));
        QVERIFY(!fileRequestAllowed(canonical, dir.path() + QStringLiteral("/site2.txt")));
        QVERIFY(!fileRequestAllowed(canonical, root + QStringLiteral("/link.txt")));
        QVERIFY(!fileRequestAllowed(canonical, root + QStringLiteral("/missing.txt")));
        QVERIFY(!fileRequestAllowed(QString(), root + QStringLiteral("/page.html")));
        QVERIFY(!fileRequestAllowed(canonical, QStringLiteral("/etc/passwd")));
    }
};

QTEST_GUILESS_MAIN(TestWebBridge)
#include "tst_webbridge.moc"
