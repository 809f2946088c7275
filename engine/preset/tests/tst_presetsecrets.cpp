// The secrets presets keep in the secret store: each kept for the
// destination it was given for and filled back only into that destination,
// one kept before destinations only for the operator's reads of what no
// caller on the network gave, what such a caller gave never stored and
// nothing stored removed by it; and the output configuration's stream keys,
// passwords, address credentials and SRT passphrases through preset files
// under that rule, by slot and output.

#include "callers/secretdestination.h"
#include "engine/preset/presetsecrets.h"
#include "platform/secrets.h"
#include "presetfixture.h"

#include <QtCore/QUuid>
#include <QtTest/QtTest>

using namespace tolv;
using namespace tolv::testing;
using platform::secrets::SecretStore;

namespace {

const QString kOurs = QStringLiteral("srt://10.0.0.5:9000?mode=caller&latency=120000");

// A name no other case uses.
QString freshName()
{
    return preset::inputSecretName(QUuid::createUuid(), QLatin1StringView("srt-passphrase"));
}

// The first stream slot's key and address and the first SRT output's host,
// as a preset file gives them back.
struct Outputs {
    QString key;
    QString url;
    QString passphrase;
};

// The log lines of a case.
QStringList g_lines;
void keepLine(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_lines.append(text);
}

Outputs readBack(const QByteArray& bytes)
{
    const PresetData back = readValid(bytes);
    return {back.outputConfig.streaming.streamSlots[0].key, back.outputConfig.streaming.streamSlots[0].url,
            back.outputConfig.net[0].srtPassphrase};
}

} // namespace

class TestPresetSecrets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { isolateUserFolders(home_); }
    void filledOnlyWhereKept_data();
    void filledOnlyWhereKept();
    void keptForTheRunOnly();
    void emptySecretsRemoveOnlyTheirOwn_data();
    void emptySecretsRemoveOnlyTheirOwn();
    void outputSecretsByDestination();

private:
    QTemporaryDir home_;
};

void TestPresetSecrets::filledOnlyWhereKept_data()
{
    QTest::addColumn<QString>("kept");    // the destination it was kept for; "-" for none (an older store)
    QTest::addColumn<QString>("address"); // what the file names
    QTest::addColumn<bool>("network");    // read for a caller on the network
    QTest::addColumn<bool>("held");       // the input is held in the file
    QTest::addColumn<bool>("filled");
    const QString other = QStringLiteral("srt://10.0.0.9:9000?mode=caller");
    QTest::newRow("the same destination") << kOurs << "srt://10.0.0.5:9000?latency=20000" << false << false << true;
    QTest::newRow("the same, for a caller") << kOurs << kOurs << true << true << true;
    QTest::newRow("another host") << kOurs << other << false << false << false;
    QTest::newRow("another host, for a caller") << kOurs << other << true << true << false;
    QTest::newRow("another port") << kOurs << "srt://10.0.0.5:9001" << false << false << false;
    QTest::newRow("another scheme") << "rtsp://cam.example" << "rtsps://cam.example" << false << false << false;
    QTest::newRow("the scheme's port written") << "rtsp://cam.example" << "rtsp://cam.example:554/x" << false
                                               << false << true;
    QTest::newRow("no address") << kOurs << "" << false << false << false;
    QTest::newRow("the same file") << "/data/sheet.csv" << "/data/sheet.csv" << true << false << true;
    QTest::newRow("another file") << "/data/sheet.csv" << "/data/other.csv" << false << false << false;
    QTest::newRow("kept for none, the operator's read") << "-" << other << false << false << true;
    QTest::newRow("kept for none, a caller's read") << "-" << kOurs << true << false << false;
    QTest::newRow("kept for none, a held input") << "-" << kOurs << false << true << false;
}

void TestPresetSecrets::filledOnlyWhereKept()
{
    QFETCH(QString, kept);
    QFETCH(QString, address);
    QFETCH(bool, network);
    QFETCH(bool, held);
    QFETCH(bool, filled);
    SecretStore store(home_.filePath(QStringLiteral("cases")));
    const QString name = freshName();
    if (kept == QLatin1String("-"))
        QVERIFY(store.write(name, "operator-phrase-1"));
    else
        QVERIFY(preset::keepSecret(store, name, QStringLiteral("operator-phrase-1"), kept, false));
    QCOMPARE(store.destinationOf(name), kept == QLatin1String("-") ? QString() : platform::secrets::destinationText(kept));

    const preset::NetworkCallerRead forCaller(network);
    QCOMPARE(preset::readForNetworkCaller(), network);
    g_lines.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepLine);
    const QString secret = preset::keptSecret(store, name, address, held, QStringLiteral("input \"Cam\""),
                                              QStringLiteral("SRT passphrase"));
    qInstallMessageHandler(before);
    QCOMPARE(secret, filled ? QStringLiteral("operator-phrase-1") : QString());
    // What is left out is logged, naming what opens, never the secret.
    QCOMPARE(g_lines.size(), filled ? 0 : 1);
    if (!filled) {
        QVERIFY2(g_lines.first().startsWith(QLatin1String("preset: input \"Cam\" opens without its stored SRT "
                                                          "passphrase: ")),
                 qPrintable(g_lines.first()));
        QVERIFY(!g_lines.first().contains(QLatin1String("operator-phrase")));
    }
}

// A secret a caller on the network gave (an empty one too) is never stored
// and leaves the one stored as it was; the operator's next one is stored,
// with its destination. Within a write that only compares nothing is kept.
void TestPresetSecrets::keptForTheRunOnly()
{
    SecretStore store(home_.filePath(QStringLiteral("run")));
    const QString name = freshName();
    QVERIFY(preset::keepSecret(store, name, QStringLiteral("operator-phrase-1"), kOurs, false));
    QVERIFY(platform::net::noteCallerSecret(name, QStringLiteral("caller-phrase-1")));
    QVERIFY(preset::keepSecret(store, name, QStringLiteral("caller-phrase-1"), QStringLiteral("srt://10.0.0.9:9000"),
                               true));
    QCOMPARE(store.read(name), QByteArray("operator-phrase-1"));
    QCOMPARE(store.destinationOf(name), QStringLiteral("srt://10.0.0.5:9000"));
    QVERIFY(platform::net::noteCallerSecret(name, QString()));
    QVERIFY(preset::keepSecret(store, name, QString(), kOurs, false));
    QCOMPARE(store.read(name), QByteArray("operator-phrase-1"));

    QVERIFY(preset::keepSecret(store, name, QStringLiteral("operator-phrase-2"), QStringLiteral("srt://10.0.0.9:9000"),
                               true));
    QCOMPARE(store.read(name), QByteArray("operator-phrase-2"));
    QCOMPARE(store.destinationOf(name), QStringLiteral("srt://10.0.0.9:9000"));
    {
        const preset::ComparingWrite comparing;
        QVERIFY(preset::keepSecret(store, name, QStringLiteral("operator-phrase-3"), kOurs, false));
        QVERIFY(!preset::secretMark(QStringLiteral("operator-phrase-3")).isEmpty());
    }
    QCOMPARE(store.read(name), QByteArray("operator-phrase-2"));
}

void TestPresetSecrets::emptySecretsRemoveOnlyTheirOwn_data()
{
    QTest::addColumn<QString>("kept"); // "-" for none
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("removed");
    QTest::newRow("the operator left it empty") << kOurs << kOurs << false << true;
    QTest::newRow("kept for none") << "-" << kOurs << false << true;
    QTest::newRow("another destination's") << kOurs << "srt://10.0.0.9:9000" << false << false;
    QTest::newRow("what a caller gave") << kOurs << kOurs << true << false;
    QTest::newRow("kept for none, what a caller gave") << "-" << kOurs << true << false;
}

void TestPresetSecrets::emptySecretsRemoveOnlyTheirOwn()
{
    QFETCH(QString, kept);
    QFETCH(QString, address);
    QFETCH(bool, held);
    QFETCH(bool, removed);
    SecretStore store(home_.filePath(QStringLiteral("empty")));
    const QString name = freshName();
    QVERIFY(store.writeFor(name, "operator-phrase-1",
                           kept == QLatin1String("-") ? QString() : platform::secrets::destinationText(kept)));
    QVERIFY(preset::keepSecret(store, name, QString(), address, held));
    QCOMPARE(store.contains(name), !removed);
}

// Through preset files: the first stream slot's key and credentials and the
// first SRT output's passphrase come back where the file names the address
// they were kept for, not in a file that names another; what a caller on
// the network gave stays out of the store.
void TestPresetSecrets::outputSecretsByDestination()
{
    PresetData d;
    d.hasOutputConfig = true;
    StreamDestination& slot = d.outputConfig.streaming.streamSlots[0];
    slot.destination = QStringLiteral("Custom RTMP Server");
    slot.url = QStringLiteral("rtmp://op:addrpass@live.example:1935/app");
    slot.key = QStringLiteral("operator-key-1");
    OutputNetConfig& srt = d.outputConfig.net[0];
    srt.srt = true;
    srt.srtType = QStringLiteral("Caller");
    srt.srtHost = QStringLiteral("10.0.0.5");
    srt.srtPort = 9000;
    srt.srtPassphrase = QStringLiteral("operator-srt-phrase");
    QByteArray bytes = preset::write(d);
    QVERIFY(!bytes.contains("operator-key-1") && !bytes.contains("addrpass") && !bytes.contains("operator-srt"));
    Outputs back = readBack(bytes);
    QCOMPARE(back.key, slot.key);
    QCOMPARE(back.url, slot.url);
    QCOMPARE(back.passphrase, srt.srtPassphrase);

    // A file that names another server and SRT host (a caller's) gets none.
    QByteArray other = bytes;
    other.replace("live.example", "caller.example").replace("10.0.0.5", "10.0.0.9");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^preset: stream 1 opens without its stored "
                                                                         "stream key: ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^preset: stream 1 opens without its stored "
                                                                         "address credentials: ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^preset: SRT output 1 opens without its "
                                                                         "stored SRT passphrase: ")));
    back = readBack(other);
    QCOMPARE(back.key, QString());
    QCOMPARE(back.url, QStringLiteral("rtmp://op@caller.example:1935/app"));
    QCOMPARE(back.passphrase, QString());

    // A caller on the network gives its own key and SRT passphrase: kept for
    // the run only, and the file opens with the operator's still.
    QVERIFY(platform::net::noteCallerSecret(OutputConfig::streamKeySecret(1), QStringLiteral("caller-key-1")));
    QVERIFY(platform::net::noteCallerSecret(OutputConfig::srtPassphraseSecret(1), QString()));
    PresetData callers = d;
    callers.outputConfig.streaming.streamSlots[0].key = QStringLiteral("caller-key-1");
    callers.outputConfig.net[0].srtPassphrase.clear();
    preset::write(callers);
    back = readBack(bytes);
    QCOMPARE(back.key, slot.key);
    QCOMPARE(back.passphrase, srt.srtPassphrase);
    platform::net::forgetCallerSecret(OutputConfig::streamKeySecret(1));
    platform::net::forgetCallerSecret(OutputConfig::srtPassphraseSecret(1));

    // A key kept before keys kept their destination: for the operator's
    // read, wherever the file points (it takes the file's destination at the
    // next save); never for a caller on the network's.
    QVERIFY(SecretStore().write(OutputConfig::streamKeySecret(1), "older-key-1"));
    QCOMPARE(readBack(other).key, QStringLiteral("older-key-1"));
    {
        const preset::NetworkCallerRead forCaller;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^preset: stream 1 opens without its "
                                                                             "stored stream key: it was kept before")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^preset: stream 1 opens without its stored "
                                                                             "address credentials: ")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^preset: SRT output 1 opens without its "
                                                                             "stored SRT passphrase: ")));
        QCOMPARE(readBack(other).key, QString());
    }
}

QTEST_GUILESS_MAIN(TestPresetSecrets)
#include "tst_presetsecrets.moc"
