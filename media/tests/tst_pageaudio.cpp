// The program's side of web page audio with a host double: the page's
// handshake makes a page-writable ring with the page's nonce and a reload's
// handshake swaps it (the old one is released only after the reader left
// it); "pcm:" messages are decoded strictly; the reader skips what was
// written before its first look, takes exactly the new frames across the
// ring's end and, far behind, only the newest 100 ms.
#include "audio/audioring.h"
#include "media/pageaudio.h"
#include "platform/web/webbridge.h"
#include "platform/web/webhost.h"

#include "media/tests/loglines.h"

#include <QMutex>
#include <QTest>
#include <QtCore/QtEndian>

#include <memory>
#include <vector>

using namespace tolv;

namespace {

const QString kPrefix = QStringLiteral("\u0001tolv-audio:");
constexpr int kRingBytes = 384064;

// Makes the shared buffers the page asks for and keeps them alive until the
// test ends, so a read after a release would still see the old memory and
// show up in the counts instead of crashing.
class HostDouble : public platform::WebHost {
public:
    struct Made {
        qint64 size;
        QString metadata;
        bool pageWritable;
        std::shared_ptr<std::vector<char>> memory;
    };
    std::vector<Made> made;
    std::vector<void*> released;
    bool refuse = false;

    void* createSharedBuffer(qint64 size, const QString& metadata, bool pageWritable) override
    {
        if (refuse)
            return nullptr;
        auto memory = std::make_shared<std::vector<char>>(size_t(size), char(0));
        made.push_back({size, metadata, pageWritable, memory});
        return memory->data();
    }
    void releaseSharedBuffer(void* memory) override { released.push_back(memory); }

    void start(const QSize&, const QString&, const QString&) override { }
    void navigate(const QString&) override { }
    void goBack() override { }
    void goForward() override { }
    void reload() override { }
    void resize(const QSize&) override { }
    void runScript(const QString&, int) override { }
    void postMessage(const QString&) override { }
    double framesPerSecond() const override { return 0; }
};

// What a page writes into its ring: n frames of value v on both sides after
// the counter, then the new counter.
void pageWrites(void* memory, quint32 n, float v)
{
    auto* frames = reinterpret_cast<float*>(static_cast<char*>(memory) + 64);
    const quint32 w = platform::web::ringCounter(memory);
    for (quint32 i = 0; i < n; ++i) {
        const quint32 at = (w + i) % 48000;
        frames[at * 2] = v;
        frames[at * 2 + 1] = -v;
    }
    platform::web::setRingCounter(memory, w + n);
}

std::shared_ptr<audio::AudioRing> openRing()
{
    return std::make_shared<audio::AudioRing>(96000, 4800, 96000);
}

// Everything buffered in the ring, oldest first, read in place.
std::vector<float> readAll(audio::AudioRing& ring)
{
    const int fill = ring.bufferedFrames();
    std::lock_guard lock(ring.mutex());
    std::vector<float> out;
    for (int i = 0; i < fill; ++i) {
        out.push_back(ring.sampleAt(i, 0));
        out.push_back(ring.sampleAt(i, 1));
    }
    return out;
}

} // namespace

class PageAudioTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::keepLines(); }
    void cleanupTestCase() { test::restoreLog(); }

    void theScriptIsBuiltIn()
    {
        const QString script = media::browserPageAudioScript();
        QVERIFY(script.contains(QLatin1String("tolv-page-mix")));
        QVERIFY(script.contains(QLatin1String("__tolvPageAudioPort")));
    }

    void messagesAreTakenByTheirPrefix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("mode");
        QTest::newRow("other page message") << QStringLiteral("hello") << false << QString();
        QTest::newRow("prefix without the control character")
            << QStringLiteral("tolv-audio:log:mode:worklet") << false << QString();
        QTest::newRow("unknown kind") << kPrefix + QStringLiteral("later:1") << true << QString();
        QTest::newRow("worklet") << kPrefix + QStringLiteral("log:mode:worklet") << true << QStringLiteral("worklet");
        QTest::newRow("script processor")
            << kPrefix + QStringLiteral("log:mode:script NotSupportedError") << true << QStringLiteral("script");
        QTest::newRow("other log line") << kPrefix + QStringLiteral("log:element not capturable (SecurityError): x")
                                        << true << QString();
    }
    void messagesAreTakenByTheirPrefix()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(QString, mode);
        HostDouble host;
        auto ring = openRing();
        media::BrowserPageAudio tap(&host, ring);
        QCOMPARE(tap.handleMessage(text), taken);
        QCOMPARE(tap.captureMode(), mode);
        QCOMPARE(ring->stats().written, qint64(0));
        QVERIFY(host.made.empty());
    }

    void pcmMessagesAreDecodedStrictly_data()
    {
        QTest::addColumn<QByteArray>("base64");
        QTest::addColumn<QList<float>>("samples");
        auto pcm = [](std::initializer_list<qint16> values) {
            QByteArray bytes;
            for (qint16 v : values) {
                char le[2];
                qToLittleEndian(v, le);
                bytes.append(le, 2);
            }
            return bytes.toBase64();
        };
        QTest::newRow("two frames") << pcm({16384, -16384, 32767, -32768})
                                    << QList<float>{0.5f, -0.5f, 32767.0f / 32768.0f, -1.0f};
        QTest::newRow("6 bytes") << pcm({1000, 1000, 1000}) << QList<float>{};
        QTest::newRow("not base64") << QByteArray("AAAA!AAA") << QList<float>{};
        QTest::newRow("empty") << QByteArray() << QList<float>{};
    }
    void pcmMessagesAreDecodedStrictly()
    {
        QFETCH(QByteArray, base64);
        QFETCH(QList<float>, samples);
        HostDouble host;
        auto ring = openRing();
        media::BrowserPageAudio tap(&host, ring);
        QVERIFY(tap.handleMessage(kPrefix + QStringLiteral("pcm:") + QString::fromLatin1(base64)));
        QCOMPARE(ring->stats().written, qint64(samples.size() / 2));
        QCOMPARE(tap.framesTakenIn(), qint64(samples.size() / 2));
        const std::vector<float> got = readAll(*ring);
        QCOMPARE(QList<float>(got.begin(), got.end()), samples);
    }

    void theHandshakeMakesAPageRingAndAReloadSwapsIt()
    {
        HostDouble host;
        auto ring = openRing();
        media::BrowserPageAudio tap(&host, ring);
        QVERIFY(tap.handleMessage(kPrefix + QStringLiteral("ready:k3x9")));
        QCOMPARE(host.made.size(), size_t(1));
        QCOMPARE(host.made[0].size, qint64(kRingBytes));
        QCOMPARE(host.made[0].metadata,
                 QStringLiteral("{\"kind\":\"tolv-page-audio\",\"nonce\":\"k3x9\",\"frames\":48000}"));
        QVERIFY(host.made[0].pageWritable);
        QVERIFY(host.released.empty());
        void* first = host.made[0].memory->data();

        // The page writes while the reader thread looks; once frames come
        // through, the reader is past its first look.
        qint64 beforeSwap = 0;
        QTRY_VERIFY((pageWrites(first, 480, 0.25f), beforeSwap += 480, tap.framesTakenIn() > 0));

        // A reload: a new nonce, a new ring; the old one is released.
        QVERIFY(tap.handleMessage(kPrefix + QStringLiteral("ready:q\"z")));
        QCOMPARE(host.made.size(), size_t(2));
        QCOMPARE(host.made[1].metadata,
                 QStringLiteral("{\"kind\":\"tolv-page-audio\",\"nonce\":\"q\\\"z\",\"frames\":48000}"));
        QVERIFY(host.released == std::vector<void*>{first});
        void* second = host.made[1].memory->data();

        // The old page keeps writing into memory the reader no longer reads;
        // what comes now is the new page's.
        pageWrites(first, 4800, 0.25f);
        const qint64 atSwap = tap.framesTakenIn();
        QTRY_VERIFY((pageWrites(second, 480, 0.75f), tap.framesTakenIn() > atSwap + 480));
        const std::vector<float> got = readAll(*ring);
        qint64 old = 0;
        qint64 fresh = 0;
        for (size_t i = 0; i < got.size(); i += 2) {
            if (got[i] == 0.25f && got[i + 1] == -0.25f) {
                QCOMPARE(fresh, qint64(0)); // nothing of the old ring after the new one
                ++old;
            } else {
                QCOMPARE(got[i], 0.75f);
                QCOMPARE(got[i + 1], -0.75f);
                ++fresh;
            }
        }
        QVERIFY(old <= beforeSwap);
        QCOMPARE(fresh % 480, qint64(0));
        QVERIFY(fresh > 0);
        QVERIFY(old + fresh <= tap.framesTakenIn());
    }

    void withoutASharedBufferThePageKeepsSendingMessages()
    {
        HostDouble host;
        host.refuse = true;
        auto ring = openRing();
        media::BrowserPageAudio tap(&host, ring);
        QVERIFY(tap.handleMessage(kPrefix + QStringLiteral("ready:abc")));
        {
            QMutexLocker lock(&test::g_linesLock);
            QVERIFY(test::g_lines.contains(
                QStringLiteral("Web Browser sound: no shared buffer, the page sends messages instead")));
        }
        QVERIFY(tap.handleMessage(kPrefix + QStringLiteral("pcm:AAAAAA==")));
        QCOMPARE(ring->stats().written, qint64(1));
    }

    void theReaderTakesOnlyNewFrames_data()
    {
        QTest::addColumn<quint32>("start"); // the counter when the reader first looks
        QTest::addColumn<quint32>("ahead"); // frames written after it
        QTest::addColumn<int>("taken");
        QTest::newRow("nothing new") << 0u << 0u << 0;
        QTest::newRow("one block") << 0u << 960u << 960;
        QTest::newRow("across the ring's end") << 47500u << 960u << 960;
        QTest::newRow("across the counter's wrap") << 0xFFFFFE00u << 960u << 960;
        QTest::newRow("a full ring") << 1000u << 48000u << 48000;
        QTest::newRow("60000 behind") << 1000u << 60000u << 4800;
    }
    void theReaderTakesOnlyNewFrames()
    {
        QFETCH(quint32, start);
        QFETCH(quint32, ahead);
        QFETCH(int, taken);
        std::vector<char> memory(kRingBytes, 0);
        auto ring = openRing();
        media::PageAudioReader reader(ring);
        QCOMPARE(reader.step(), 0); // no memory yet

        // What the page wrote before the first look is skipped.
        platform::web::setRingCounter(memory.data(), start - 100);
        pageWrites(memory.data(), 100, 0.1f);
        reader.setMemory(memory.data());
        QCOMPARE(reader.step(), 0);
        QCOMPARE(ring->stats().written, qint64(0));

        // Frame k after the first look carries the value k / 2^20 (exact in
        // float), so the test sees which frames were taken.
        auto* frames = reinterpret_cast<float*>(memory.data() + 64);
        for (quint32 k = 0; k < ahead; ++k) {
            const quint32 at = (start + k) % 48000;
            frames[at * 2] = float(k) / 1048576.0f;
            frames[at * 2 + 1] = -float(k) / 1048576.0f;
        }
        platform::web::setRingCounter(memory.data(), start + ahead);
        QCOMPARE(reader.step(), taken);
        QCOMPARE(ring->stats().written, qint64(taken));
        QCOMPARE(reader.framesTakenIn(), qint64(taken));
        const std::vector<float> got = readAll(*ring);
        for (int i = 0; i < taken; ++i) {
            const float k = float(ahead - quint32(taken) + quint32(i)) / 1048576.0f;
            QCOMPARE(got[size_t(i) * 2], k);
            QCOMPARE(got[size_t(i) * 2 + 1], -k);
        }
        QCOMPARE(reader.step(), 0);

        // A new ring is looked at first, then read.
        std::vector<char> other(kRingBytes, 0);
        pageWrites(other.data(), 300, 0.5f);
        reader.setMemory(other.data());
        QCOMPARE(reader.step(), 0);
        pageWrites(other.data(), 200, 0.5f);
        QCOMPARE(reader.step(), 200);
        reader.setMemory(nullptr);
        pageWrites(other.data(), 200, 0.5f);
        QCOMPARE(reader.step(), 0);
    }
};

QTEST_GUILESS_MAIN(PageAudioTest)
#include "tst_pageaudio.moc"
