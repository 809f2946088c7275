// The output configuration: its defaults and its JSON round trip with the
// secrets kept only in the secret store (also through the settings file).
//
// The data folder, and with it the secret store, is a temporary folder.
#include "engine/settings/settings.h"
#include "engine/settings/outputconfig.h"
#include "platform/secrets.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <QTest>

using namespace tolv;
using platform::secrets::SecretStore;

namespace {

QJsonObject jsonOf(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Every secret of a configuration set to a value of its own.
OutputConfig withSecrets()
{
    OutputConfig c;
    for (int i = 0; i < 5; ++i) {
        c.streaming.streamSlots[size_t(i)].key = QStringLiteral("key-%1-\u00e9x").arg(i);
        c.streaming.streamSlots[size_t(i)].password = QStringLiteral("pass-%1").arg(i);
    }
    for (int i = 0; i < 4; ++i)
        c.net[size_t(i)].srtPassphrase = QStringLiteral("phrase-%1-long enough").arg(i);
    return c;
}

QStringList secretsOf(const OutputConfig& c)
{
    QStringList list;
    for (const StreamDestination& slot : c.streaming.streamSlots)
        list << slot.key << slot.password;
    for (const OutputNetConfig& net : c.net)
        list << net.srtPassphrase;
    return list;
}

} // namespace

class OutputConfigTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void defaults_data();
    void defaults();
    void roundTripKeepsSecretsOutOfText();
    void clearedSecretLeavesStore();
    void olderTextWithClearSecret();
    void unusableTextIgnoresStore();
    void settingsFileHoldsNoSecret();
    void credentialsInStreamAddressesLeaveTheText();
    void namedSecretsLeaveTheSecretsInForce();

private:
    QTemporaryDir dir_;
};

void OutputConfigTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config"))));
    QVERIFY(SecretStore::defaultFolder().startsWith(dir_.path()));
}

void OutputConfigTest::init()
{
    QVERIFY(QDir(dir_.filePath(QStringLiteral("data"))).removeRecursively());
}

void OutputConfigTest::defaults_data()
{
    QTest::addColumn<QVariant>("actual");
    QTest::addColumn<QVariant>("expected");
    const OutputConfig d;
    const StreamingConfig& s = d.streaming;
    const StreamQuality& q = s.streamSlots[0].quality;
    const ExternalConfig& e1 = d.external[0];
    const ExternalConfig& e2 = d.external[1];
    const RazuzOvurovConfig& r = d.razuzOvurov;
    const OutputNetConfig& n = d.net[3];
    const MultiViewConfig& m = d.multiView[1];
    const Recorder2Config& r2 = d.recorder2;
    const Fullscreen2Config& f = d.fullscreen2;
#define ROW(member, value) QTest::newRow(#member) << QVariant::fromValue(member) << QVariant::fromValue(value)
#define TEXT(member, value) ROW(member, QStringLiteral(value))
    TEXT(d.recordingFormat, "MP4");
    ROW(d.recordingCodec, QString());
    ROW(d.recordingSource, 1);
    ROW(d.ffmpegPath, QString());
    ROW(d.recordingAudioOn, true);
    TEXT(d.recordingAudio, "Master");
    ROW(d.recordingAudioDelayMs, 0);
    ROW(d.recordingWav, false);
    ROW(d.recordingMp3Kbps, 192);

    TEXT(s.profile, "Default");
    TEXT(s.application, "FFMPEG");
    ROW(s.keyframeSec, 2.0);
    ROW(s.delaySec, 0);
    ROW(s.threads, 4);
    ROW(s.networkBufferSec, 20);
    ROW(s.strictCbr, false);
    ROW(s.nalCbr, false);
    ROW(s.keyframeAligned, false);

    TEXT(s.streamSlots[0].destination, "Custom RTMP Server");
    ROW(s.streamSlots[0].useStream1Quality, false);
    for (int i = 1; i < 5; ++i) {
        QTest::addRow("slot %d destination", i + 1)
            << QVariant(s.streamSlots[size_t(i)].destination) << QVariant(QStringLiteral("None"));
        QTest::addRow("slot %d follows stream 1", i + 1)
            << QVariant(s.streamSlots[size_t(i)].useStream1Quality) << QVariant(true);
        QTest::addRow("slot %d quality", i + 1)
            << QVariant(s.streamSlots[size_t(i)].quality == StreamQuality()) << QVariant(true);
    }
    ROW(s.streamSlots[4].url, QString());
    ROW(s.streamSlots[4].key, QString());
    ROW(s.streamSlots[4].username, QString());
    ROW(s.streamSlots[4].password, QString());
    TEXT(s.streamSlots[4].userAgent, "FMLE/3.0");
    ROW(s.streamSlots[4].label, QString());

    TEXT(q.name, "H264 720p 2.5mbps AAC 128kbps");
    ROW(q.videoKbps, 2500);
    ROW(q.width, 1280);
    ROW(q.height, 720);
    ROW(q.maxFps, 0);
    ROW(q.audioKbps, 128);
    ROW(q.source, 1);
    TEXT(q.format, "H264");
    TEXT(q.profile, "Baseline");
    TEXT(q.level, "3.1");
    TEXT(q.preset, "Low Latency HQ");
    TEXT(q.crop, "Original");
    TEXT(q.audioChannels, "Master");
    ROW(q.hardwareEncoder, true);

    ROW(e1.virtualDevice, true);
    ROW(e2.virtualDevice, false);
    ROW(d.external[3].virtualDevice, false);
    ROW(e2.renderer, false);
    ROW(e2.useStreamingSettings, true);
    ROW(e2.useDisplaySettings, true);
    TEXT(e2.virtualSize, "1280x720");
    TEXT(e2.rendererSize, "1920x1080");
    TEXT(e2.device, "None");
    TEXT(e2.port, "Default");
    TEXT(e2.audioDevice, "None");
    TEXT(e2.audioChannels, "Master");
    TEXT(e2.alpha, "None");
    ROW(e2.audioDelayMs, 0);

    TEXT(r.format, "MP4");
    ROW(r.folder, QString());
    TEXT(r.audio, "Input");
    ROW(r.newFileEvery, 0);
    ROW(r.wav, false);
    ROW(r.ndiOriginal, true);
    ROW(r.videoBitrateMbps, 8);
    TEXT(r.profile, "H264Baseline");
    ROW(r.hardwareEncoder, true);
    ROW(r.audioKbps, 384);
    ROW(r.codec, QString());
    TEXT(r.quality, "HQ");
    ROW(r.sources, QStringList());

    ROW(n.ndi, false);
    ROW(n.omt, false);
    ROW(n.srt, false);
    ROW(d.net[0].srt, false);
    TEXT(n.audioChannels, "Master");
    ROW(n.boost20dB, false);
    TEXT(n.alpha, "None");
    TEXT(n.resolution, "Default");
    TEXT(n.omtQuality, "Default");
    TEXT(n.srtType, "Caller");
    ROW(n.srtHost, QString());
    ROW(n.srtPort, 10000);
    ROW(n.srtLatencyMs, 200);
    ROW(n.srtPassphrase, QString());
    ROW(n.srtKeyLength, 32);
    ROW(n.srtStreamId, QString());
    TEXT(n.srtCodec, "H264");
    ROW(n.srtVideoKbps, 2000);
    ROW(n.srtAudioKbps, 128);
    ROW(n.srtKeyframeSec, 2.0);
    ROW(n.srtCbr, false);
    ROW(n.srtSplitStereo, false);
    ROW(n.srtHardwareEncoder, true);
    ROW(n.srtLowPower, true);

    ROW(m.layout, 0);
    ROW(m.cellSlots, QStringList());
    ROW(m.titlesBottom, true);
    ROW(m.inputHeadings, false);
    ROW(m.showMeters, true);
    ROW(m.inputsOnly, false);
    ROW(m.clickToSelect, false);
    ROW(d.multiView[0] == m, true);

    ROW(r2.enabled, false);
    ROW(r2.source, 1);
    TEXT(r2.format, "MP4");
    TEXT(r2.stem, "capture");
    ROW(r2.bitrateMbps, 8);
    ROW(r2.audioKbps, 384);
    TEXT(r2.profile, "H264Baseline");
    ROW(r2.hardwareEncoder, true);
    ROW(r2.codec, QString());
    ROW(r2.audioOn, true);
    TEXT(r2.audio, "Master");
    ROW(r2.audioDelayMs, 0);
    ROW(r2.wav, false);
    ROW(r2.mp3Kbps, 192);

    ROW(f.display, -1);
    ROW(f.positionOn, false);
    ROW(f.x, 0);
    ROW(f.y, 0);
    ROW(f.w, 1920);
    ROW(f.h, 1080);
    ROW(f.hideCursor, false);
    ROW(f.onTop, false);
    ROW(f.minimise, false);
#undef TEXT
#undef ROW
}

void OutputConfigTest::defaults()
{
    QFETCH(QVariant, actual);
    QFETCH(QVariant, expected);
    QCOMPARE(actual, expected);
}

void OutputConfigTest::roundTripKeepsSecretsOutOfText()
{
    OutputConfig config = withSecrets();
    config.streaming.streamSlots[2].url = QStringLiteral("rtmp://host/app");
    config.net[1].srtHost = QStringLiteral("peer");
    config.razuzOvurov.sources = {QStringLiteral("Output 1"), QStringLiteral("Input 2")};
    config.multiView[1].cellSlots = {QString(), QStringLiteral("{k}")};
    config.recordingMp3Kbps = 320;

    const QString text = config.toJson();
    for (const QString& secret : secretsOf(config))
        QVERIFY2(!text.contains(secret), qPrintable(secret));
    const QJsonObject root = jsonOf(text);
    const QJsonArray slotArray = root[QLatin1String("streaming")][QLatin1String("slots")].toArray();
    QCOMPARE(slotArray.size(), 5);
    for (const QJsonValue& slot : slotArray) {
        QCOMPARE(slot[QLatin1String("key")], QJsonValue(QString()));
        QCOMPARE(slot[QLatin1String("password")], QJsonValue(QString()));
    }
    const QJsonArray netArray = root[QLatin1String("net")].toArray();
    QCOMPARE(netArray.size(), 4);
    for (const QJsonValue& net : netArray)
        QCOMPARE(net[QLatin1String("srtPassphrase")], QJsonValue(QString()));
    QCOMPARE(root[QLatin1String("version")], QJsonValue(1));

    // On the same computer the text reads back whole, secrets included.
    QVERIFY(OutputConfig::fromJson(text) == config);
    QCOMPARE(SecretStore().read(QStringLiteral("stream-3-key")), QByteArray("key-2-\xc3\xa9x"));
    QCOMPARE(SecretStore().read(QStringLiteral("srt-4-passphrase")), QByteArray("phrase-3-long enough"));
}

void OutputConfigTest::clearedSecretLeavesStore()
{
    OutputConfig config = withSecrets();
    config.toJson();
    config.streaming.streamSlots[0].key.clear();
    config.net[2].srtPassphrase.clear();
    const QString text = config.toJson();
    QVERIFY(!SecretStore().contains(QStringLiteral("stream-1-key")));
    QVERIFY(!SecretStore().contains(QStringLiteral("srt-3-passphrase")));
    const OutputConfig read = OutputConfig::fromJson(text);
    QCOMPARE(read.streaming.streamSlots[0].key, QString());
    QCOMPARE(read.net[2].srtPassphrase, QString());
    QVERIFY(read == config);

    // A default configuration leaves no entry behind.
    OutputConfig().toJson();
    QVERIFY(QDir(SecretStore::defaultFolder()).entryList(QDir::Files).isEmpty());
}

void OutputConfigTest::olderTextWithClearSecret()
{
    // An earlier version wrote the key into the text; it reads with that key
    // (a clear value wins over the store), and the next text moves it out.
    QVERIFY(SecretStore().write(QStringLiteral("stream-1-password"), "stored"));
    QVERIFY(SecretStore().write(QStringLiteral("stream-1-key"), "stored-key"));
    const QString older =
        QStringLiteral(R"({"streaming":{"slots":[{"key":"clear-key","password":""}]},"version":1})");
    const OutputConfig read = OutputConfig::fromJson(older);
    QCOMPARE(read.streaming.streamSlots[0].key, QStringLiteral("clear-key"));
    QCOMPARE(read.streaming.streamSlots[0].password, QStringLiteral("stored"));

    const QString text = read.toJson();
    QVERIFY(!text.contains(QLatin1String("clear-key")));
    QCOMPARE(SecretStore().read(QStringLiteral("stream-1-key")), QByteArray("clear-key"));
}

void OutputConfigTest::unusableTextIgnoresStore()
{
    withSecrets().toJson();
    for (const char* text : {"", "no json", "[]", "{}"})
        QVERIFY2(OutputConfig::fromJson(QString::fromLatin1(text)) == OutputConfig(), text);
}

void OutputConfigTest::settingsFileHoldsNoSecret()
{
    Settings settings;
    settings.outputs.config = withSecrets();
    settings.outputs.config.streaming.streamSlots[1].destination = QStringLiteral("Twitch");
    const QString path = dir_.filePath(QStringLiteral("exported.ini"));
    QString error;
    QVERIFY2(settings.exportTo(path, &error), qPrintable(error));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ini = file.readAll();
    QVERIFY(ini.contains("outputs"));
    for (const QString& secret : secretsOf(settings.outputs.config))
        QVERIFY2(!ini.contains(secret.toUtf8()), qPrintable(secret));

    Settings imported;
    QVERIFY2(Settings::importFrom(path, &imported, &error), qPrintable(error));
    QVERIFY(imported.outputs.config == settings.outputs.config);
}

// A user's password in an RTMP address and an SRT passphrase in its query
// are secrets like stream keys: the text holds the addresses without them,
// and reading the text back puts them in again.
void OutputConfigTest::credentialsInStreamAddressesLeaveTheText()
{
    OutputConfig config;
    config.streaming.streamSlots[0].url = QStringLiteral("rtmp://user:pa%3Ass@host:1935/app");
    config.streaming.streamSlots[1].url = QStringLiteral("srt://host:9000?latency=200&passphrase=long%20enough%20phrase");
    config.streaming.streamSlots[2].url = QStringLiteral("rtmp://host/app");
    const QString text = config.toJson();
    QVERIFY2(!text.contains(QLatin1String("pa%3Ass")) && !text.contains(QLatin1String("pa:ss")), qPrintable(text));
    QVERIFY(!text.contains(QLatin1String("long")));
    QVERIFY(!text.contains(QLatin1String("passphrase")));
    QVERIFY(text.contains(QLatin1String("rtmp://user@host:1935/app")));
    QVERIFY(text.contains(QLatin1String("rtmp://host/app")));

    const OutputConfig back = OutputConfig::fromJson(text);
    const QUrl rtmp(back.streaming.streamSlots[0].url);
    QCOMPARE(rtmp.userName(), QStringLiteral("user"));
    QCOMPARE(rtmp.password(), QStringLiteral("pa:ss"));
    QCOMPARE(rtmp.host(), QStringLiteral("host"));
    const QUrl srt(back.streaming.streamSlots[1].url);
    QCOMPARE(QUrlQuery(srt).queryItemValue(QStringLiteral("passphrase"), QUrl::FullyDecoded),
             QStringLiteral("long enough phrase"));
    QCOMPARE(QUrlQuery(srt).queryItemValue(QStringLiteral("latency")), QStringLiteral("200"));
    QCOMPARE(back.streaming.streamSlots[2].url, QStringLiteral("rtmp://host/app"));

    // Without credentials the entry goes again.
    config.streaming.streamSlots[0].url = QStringLiteral("rtmp://user@host/app");
    config.toJson();
    QVERIFY(SecretStore().read(OutputConfig::streamAddressSecret(1)).isEmpty());
}

// A text written with names of its own (a streaming profile's) keeps its
// secrets under those names and never writes or removes the secrets in
// force, and reads them back from there.
void OutputConfigTest::namedSecretsLeaveTheSecretsInForce()
{
    const OutputConfig live = withSecrets();
    live.toJson();
    const auto naming = [](const QString& name) { return QStringLiteral("copy-") + name; };

    OutputConfig other;
    other.streaming.streamSlots[0].key = QStringLiteral("other key");
    other.streaming.streamSlots[0].url = QStringLiteral("rtmp://user:secretpw@example.net/app");
    const QString text = other.toJson(naming);
    QVERIFY(!text.contains(QLatin1String("other key")));
    QVERIFY(!text.contains(QLatin1String("secretpw")));

    const SecretStore vault;
    QCOMPARE(vault.read(QStringLiteral("copy-stream-1-key")), QByteArray("other key"));
    QVERIFY(vault.contains(QStringLiteral("copy-stream-1-address")));
    QVERIFY(!vault.contains(QStringLiteral("copy-stream-2-key")));
    for (const QString& name : OutputConfig::secretNames()) {
        if (!name.endsWith(QLatin1String("-address")))
            QVERIFY2(vault.contains(name), qPrintable(name));
    }
    QCOMPARE(OutputConfig::secretNames().size(), 5 * 3 + 4);
    QCOMPARE(vault.read(OutputConfig::streamKeySecret(1)), live.streaming.streamSlots[0].key.toUtf8());
    QVERIFY(!vault.contains(OutputConfig::streamAddressSecret(1)));

    const OutputConfig back = OutputConfig::fromJson(text, naming);
    QCOMPARE(back.streaming.streamSlots[0].key, QStringLiteral("other key"));
    QCOMPARE(back.streaming.streamSlots[0].url, other.streaming.streamSlots[0].url);
    QCOMPARE(back.streaming.streamSlots[1].key, QString());
    QCOMPARE(OutputConfig::fromJson(live.toJson()), live);
}

QTEST_GUILESS_MAIN(OutputConfigTest)
#include "tst_outputconfig.moc"
