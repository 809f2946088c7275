// The command line and environment: each option and variable and the setting
// it changes, the run kinds, the refused ports, the call room secret and the
// benchmark and load test options.
#include "app/commandline.h"
#include "app/stressrun.h"
#include "engine/model/audio/audiobuses.h"
#include "engine/settings/settings.h"
#include "platform/secrets.h"
#include "render/renderbench.h"
#include "update/pendinginstall.h"

#include <QCommandLineParser>
#include <QTemporaryDir>
#include <QtTest>

using namespace tolv;
using tolv::app::StartOptions;

namespace {

// Runs an argument list through the program's own option table. A slot hands over just the
// arguments a user would type, and gets back the StartOptions that the other app functions take.
StartOptions parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    app::addOptions(parser);
    // QCommandLineParser takes the first entry as the program name and skips it, so a name goes in
    // front; without it the first option of each test would be lost.
    const bool ok = parser.parse(QStringList{QStringLiteral("zevo")} + arguments);
    // parse() reports a bad command line by returning false, where process() would end the
    // program. The options are still read afterwards, so a mistyped option in a row shows as this
    // warning plus a failed comparison.
    if (!ok)
        qWarning("%s", qPrintable(parser.errorText()));
    return app::readOptions(parser);
}

// The settings field that a check reads, as text.
QString field(const Settings& s, const QString& name)
{
    if (name == "api/port") return QString::number(s.api.port);
    if (name == "api/bindAddress") return s.api.bindAddress;
    if (name == "api/tcpPort") return QString::number(s.api.tcpPort);
    // The enum is compared by its number, so reordering its values changes what the overlay-model
    // rows must expect.
    if (name == "switcher/overlayModel") return QString::number(int(s.switcher.overlayModel));
    if (name == "audio/outputDevice") return s.audio.outputDevice;
    if (name == "recording/folder") return s.recording.folder;
    if (name == "recording/hardwareEncoder") return s.recording.hardwareEncoder ? "true" : "false";
    // QString::number writes a double with six significant digits, so 59.94 comes out as "59.94"
    // and not with the rounding tail of its binary value.
    if (name == "display/frameRate") return QString::number(s.display.frameRate);
    if (name == "call/port") return QString::number(s.call.port);
    if (name == "call/relay") return s.call.relay ? "true" : "false";
    if (name == "call/relayUrl") return s.call.relayUrl;
    if (name == "call/relayKey") return s.call.relayKey;
    if (name == "audio/busDevices") return s.audio.busDevices;
    return QStringLiteral("?");
}

} // namespace

// Qt Test runs the private slots in the order they stand. A slot with a twin named _data runs once
// for each row of that twin, and its QFETCH names and types must match the columns added there.
class TestCommandLine : public QObject {
    Q_OBJECT

private:
    // Shared by the slots that don't look at the stored secret. It keeps their stores in a
    // temporary folder that is deleted with the test object; roomSecretMadeOnceIntoSecretStore
    // takes a folder of its own, because it needs an empty store.
    QTemporaryDir secretsDir_;

    // Gives default settings with the command line applied on top. The environment is empty unless
    // one is passed, so variables set on the machine running the test cannot change a result.
    Settings applied(const QStringList& arguments, const QProcessEnvironment& environment = {})
    {
        Settings settings;
        // An empty room secret would make applyOverrides create one and write it to the store; a
        // filled one keeps that step out of the option checks.
        settings.call.roomSecret = QStringLiteral("kept");
        platform::secrets::SecretStore store(secretsDir_.path());
        app::applyOverrides(settings, parse(arguments), environment, store);
        return settings;
    }

private slots:
    void optionSetsSetting_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("api-port") << QStringList{"--api-port", "9001"} << "api/port" << "9001";
        // With no option given the default must survive: 8088 is the port Settings starts with,
        // not one that the command line code supplies.
        QTest::newRow("api-port absent keeps setting") << QStringList{} << "api/port" << "8088";
        QTest::newRow("api-bind") << QStringList{"--api-bind", "127.0.0.1"} << "api/bindAddress" << "127.0.0.1";
        // The blanks around the number are part of the test: " 7000 " must be trimmed before it is
        // read as a port.
        QTest::newRow("tcp-port") << QStringList{"--tcp-port", " 7000 "} << "api/tcpPort" << "7000";
        // The model's name is matched without regard to case and gives 1; the next row shows that
        // an unknown name ends at 0 instead of being refused.
        QTest::newRow("overlay-model perScene") << QStringList{"--overlay-model", "PERSCENE"}
                                                << "switcher/overlayModel" << "1";
        QTest::newRow("overlay-model other") << QStringList{"--overlay-model", "x"} << "switcher/overlayModel" << "0";
        // The text reaches the setting exactly as typed. Recognising "none" in any case is the job
        // of noAudioDevice(), which storedOptions checks.
        QTest::newRow("audio-device NONE kept as text") << QStringList{"--audio-device", "NONE"}
                                                        << "audio/outputDevice" << "NONE";
        QTest::newRow("record-folder") << QStringList{"--record-folder", "/tmp/rec"} << "recording/folder"
                                       << "/tmp/rec";
        // Only the word "software", in any case, turns the hardware encoder off. Another name such
        // as "qsv" leaves it on, as the next row shows.
        QTest::newRow("record-encoder SoFtWaRe") << QStringList{"--record-encoder", "SoFtWaRe"}
                                                 << "recording/hardwareEncoder" << "false";
        QTest::newRow("record-encoder other") << QStringList{"--record-encoder", "qsv"}
                                              << "recording/hardwareEncoder" << "true";
        QTest::newRow("stress-fps positive") << QStringList{"--stress-fps", "29.97"} << "display/frameRate"
                                             << "29.97";
        // A rate of zero, or text that is no number, must not reach the setting, so the default of
        // 59.94 stays.
        QTest::newRow("stress-fps zero ignored") << QStringList{"--stress-fps", "0"} << "display/frameRate"
                                                 << "59.94";
        QTest::newRow("stress-fps text ignored") << QStringList{"--stress-fps", "fast"} << "display/frameRate"
                                                 << "59.94";
        QTest::newRow("call-port") << QStringList{"--call-port", "8443"} << "call/port" << "8443";
        // One option sets two fields, the relay switch and its address. A row reads a single
        // field, so the same arguments appear twice.
        QTest::newRow("call-relay flag") << QStringList{"--call-relay", "wss://relay.test/x"} << "call/relay"
                                         << "true";
        QTest::newRow("call-relay url") << QStringList{"--call-relay", "wss://relay.test/x"} << "call/relayUrl"
                                        << "wss://relay.test/x";
    }
    void optionSetsSetting()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(field(applied(arguments), key), expected);
    }

    void environmentSetsSetting_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("busDevicesBefore");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("relay key") << "TOLV_CALL_RELAY_KEY" << "k1" << "" << "call/relayKey" << "k1";
        // Letters name buses without regard to case, and other characters are passed over. "AcM x"
        // switches on A (entry 1) and C (entry 3); M, the blank and x add nothing. The result has
        // seven entries, hence six separators, with the unused ones empty.
        QTest::newRow("buses A and c, M, blank, x") << "TOLV_AUDIO_BUSES" << "AcM x" << ""
                                                    << "audio/busDevices" << "enabled||enabled||||";
        // "AB" asks for both buses, but A already has "dev1" and must not lose it to "enabled".
        // Only the empty second entry is filled.
        QTest::newRow("bus with a device keeps it") << "TOLV_AUDIO_BUSES" << "AB" << "dev1" << "audio/busDevices"
                                                    << "dev1|enabled|||||";
    }
    void environmentSetsSetting()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(QString, busDevicesBefore);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QProcessEnvironment environment;
        environment.insert(variable, value);
        Settings settings;
        settings.audio.busDevices = busDevicesBefore;
        platform::secrets::SecretStore store(secretsDir_.path());
        // Default StartOptions stand for a run without arguments, so a changed field can only come
        // from the variable.
        app::applyOverrides(settings, StartOptions{}, environment, store);
        QCOMPARE(field(settings, key), expected);
    }

    void busDeviceEntries()
    {
        // Bus numbers count from 1 while the entries are split at "|": in "dev1||none" bus 2 is
        // the empty middle entry. A number past the last entry, such as 8, reads as empty too.
        Settings settings;
        settings.audio.busDevices = QStringLiteral("dev1||none");
        QCOMPARE(audioBusDevice(settings, 1), QStringLiteral("dev1"));
        QCOMPARE(audioBusDevice(settings, 2), QString());
        QCOMPARE(audioBusDevice(settings, 3), QStringLiteral("none"));
        QCOMPARE(audioBusDevice(settings, 8), QString());
        // Writing past the end pads the list. Three entries become seven, with 4 to 6 left empty,
        // so that "enabled" lands at bus 7 and the earlier entries keep their places.
        setAudioBusDevice(settings, 7, QStringLiteral("enabled"));
        QCOMPARE(settings.audio.busDevices, QStringLiteral("dev1||none||||enabled"));
    }

    void updateUrlHelpNamesADefaultOnlyWhenThereIsOne()
    {
        QVERIFY(!app::updateUrlHelp(QString()).contains(QLatin1String("default")));
        QVERIFY(app::updateUrlHelp(QStringLiteral("https://u/m.json")).contains(QLatin1String("(default https://u/m.json)")));
    }

    void roomSecretMadeOnceIntoSecretStore()
    {
        QTemporaryDir dir;
        platform::secrets::SecretStore store(dir.path());
        Settings settings;
        app::applyOverrides(settings, StartOptions{}, {}, store);
        const QString secret = settings.call.roomSecret;
        // The alphabet a-z and 2-7 has 32 characters, five bits each, so 52 of them hold up to 260
        // bits. The pattern below also rules out capitals and padding signs.
        QCOMPARE(secret.size(), 52);
        QVERIFY(QRegularExpression(QStringLiteral("^[a-z2-7]{52}$")).match(secret).hasMatch());
        // The secret in the settings and the one in the store must be the same.
        QCOMPARE(store.read(QStringLiteral("call-room-secret")), secret.toUtf8());

        // A run with a secret leaves it (and the store) alone.
        Settings again;
        again.call.roomSecret = QStringLiteral("given");
        app::applyOverrides(again, StartOptions{}, {}, store);
        QCOMPARE(again.call.roomSecret, QStringLiteral("given"));
        QCOMPARE(store.read(QStringLiteral("call-room-secret")), secret.toUtf8());
    }

    void runKinds_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("benchmark");
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<bool>("guard");
        QTest::newRow("plain") << QStringList{} << false << true << true;
        QTest::newRow("quit-after") << QStringList{"--quit-after", "3"} << false << false << false;
        QTest::newRow("bench") << QStringList{"--bench", "20"} << true << false << false;
        QTest::newRow("grab-settings") << QStringList{"--grab-settings", "/tmp"} << false << false << false;
        // A new instance is still interactive but runs without the guard, so guardRuns() cannot
        // simply repeat interactive(). The three rows above it lose both.
        QTest::newRow("new-instance") << QStringList{"--new-instance"} << false << true << false;
    }
    void runKinds()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, benchmark);
        QFETCH(bool, interactive);
        QFETCH(bool, guard);
        const StartOptions o = parse(arguments);
        QCOMPARE(o.benchmark(), benchmark);
        QCOMPARE(o.interactive(), interactive);
        QCOMPARE(o.guardRuns(), guard);
    }

    void storedOptions()
    {
        // One long command line checks that options don't disturb each other: flags without a
        // value stand between options with one, and the file names at the end must stay
        // positional.
        const StartOptions o = parse({"--renderer", " CPU ", "--bench", "20", "--bench-out", "r.txt",
                                      "--bench-readback", "--bench-upload", "--quit-after", "x", "--audio-device",
                                      "None", "--stress-stream", "rtmp://a", "--stress-stream", "rtmp://b",
                                      "--language", "de", "--update-url", "http://u", "a.zevo", "b.zevo"});
        QVERIFY(o.cpuRenderer());
        // Comparing with a filled optional also proves that the option was seen; an absent one
        // would be nullopt and not an empty text.
        QCOMPARE(o.bench, std::optional<QString>("20"));
        QCOMPARE(o.benchOut, std::optional<QString>("r.txt"));
        QVERIFY(o.benchReadback && o.benchUpload);
        // "x" is no number and counts as 0 seconds instead of stopping the start.
        QCOMPARE(o.quitAfterSeconds(), 0);
        QVERIFY(o.noAudioDevice());
        // An option given twice adds to the list, in the order typed, and does not replace the
        // first value.
        QCOMPARE(o.stressStreams, (QStringList{"rtmp://a", "rtmp://b"}));
        QCOMPARE(o.language, std::optional<QString>("de"));
        QCOMPARE(o.updateUrl, std::optional<QString>("http://u"));
        QCOMPARE(o.positional, (QStringList{"a.zevo", "b.zevo"}));
        QVERIFY(!parse({"--renderer", "rhi"}).cpuRenderer());
        QVERIFY(!parse({}).cpuRenderer());
    }

    void portOptionsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        // The whole text must be a number: "80a" is refused, not read as 80, and the message
        // quotes what was typed.
        QTest::newRow("api-port text") << QStringList{"--api-port", "80a"}
                                       << "zevo: --api-port must be a number from 0 to 65535, not \"80a\".";
        QTest::newRow("tcp-port too big") << QStringList{"--tcp-port", "70000"}
                                          << "zevo: --tcp-port must be a number from 0 to 65535, not \"70000\".";
        // The parser takes the argument after a value option as its value even when it starts with
        // a dash, so "-1" arrives here and is refused for its range.
        QTest::newRow("call-port negative") << QStringList{"--call-port", "-1"}
                                            << "zevo: --call-port must be a number from 0 to 65535, not \"-1\".";
        // Both ends of the range, 0 and 65535, are allowed. An empty text means that no port was
        // refused.
        QTest::newRow("all good") << QStringList{"--api-port", "0", "--tcp-port", "65535", "--call-port", "8098"}
                                  << "";
    }
    void portOptionsRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        QCOMPARE(app::portError(parse(arguments)), error);
    }

    void probeArgument()
    {
        // Arrays and not string literals, because argv is char** and a literal cannot become a
        // char* in C++.
        char zevo[] = "zevo", probe[] = "--probe-ffmpeg", other[] = "--quit-after", one[] = "1",
             near[] = "--probe-ffmpeg=1";
        char* behind[] = {zevo, other, one, probe};
        // The option counts at any place after the program name, but only as a whole argument:
        // "--probe-ffmpeg=1" is no match, and neither is a program that carries the name itself in
        // argv[0].
        QVERIFY(app::probeRequested(4, behind));
        char* similar[] = {zevo, near};
        QVERIFY(!app::probeRequested(2, similar));
        char* asName[] = {probe};
        QVERIFY(!app::probeRequested(1, asName));
    }

    void headlessWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QByteArray>("platform");
        QTest::newRow("nothing") << QStringList{} << QByteArray("offscreen");
        // The list holds names and values in turn. A variable that is set but empty counts as not
        // set, so this row ends at "offscreen" like the first.
        QTest::newRow("empty texts") << QStringList{"DISPLAY", "", "QT_QPA_PLATFORM", ""} << QByteArray("offscreen");
        QTest::newRow("X display") << QStringList{"DISPLAY", ":0"} << QByteArray();
        QTest::newRow("Wayland") << QStringList{"WAYLAND_DISPLAY", "wayland-0"} << QByteArray();
        // A platform chosen by the user wins even without a display, so no other name is offered.
        QTest::newRow("platform given") << QStringList{"QT_QPA_PLATFORM", "minimal"} << QByteArray();
    }
    void headlessWithoutADisplay()
    {
        QFETCH(QStringList, environment);
        QFETCH(QByteArray, platform);
        QProcessEnvironment env;
        // A variable that has nothing to do with displays, so the "nothing" row tests an
        // environment that is filled but names no display.
        env.insert(QStringLiteral("HOME"), QStringLiteral("/root"));
        for (int i = 0; i + 1 < environment.size(); i += 2)
            env.insert(environment[i], environment[i + 1]);
        QCOMPARE(app::headlessPlatform(env), platform);
    }

    void relaunchWithoutRecordKeepsArguments()
    {
        const QStringList raw{"zevo", "--updated", "--quit-after", "1"};
        // A marker text, to show that the version is left untouched when there is no record to
        // take it from.
        QString from = QStringLiteral("unchanged");
        QCOMPARE(app::relaunchArguments(raw, &from), raw);
        QCOMPARE(from, QStringLiteral("unchanged"));
    }

    void relaunchRecordCarriesTheOldRunsArguments()
    {
        // The record lies where the program itself looks for it, so this slot has to leave none
        // behind: relaunchWithoutRecordKeepsArguments relies on finding no file there.
        const QString file = update::relaunchFile();
        QVERIFY(update::writeRelaunch(file, "0.1.28", "0.1.29", {"--api-port", "9123", "show.zevo"}));
        QString from;
        const QStringList raw{"/opt/zevo/zevo", "--updated"};
        // The old run's arguments go between the program path and "--updated". Reading the record
        // also uses it up, so a later start does not repeat them.
        QCOMPARE(app::relaunchArguments(raw, &from),
                 (QStringList{"/opt/zevo/zevo", "--api-port", "9123", "show.zevo", "--updated"}));
        QCOMPARE(from, QStringLiteral("0.1.28"));
        QVERIFY(!QFile::exists(file));
        // Without "--updated" the record is not looked at.
        QVERIFY(update::writeRelaunch(file, "0.1.28", "0.1.29", {"--api-port", "9123"}));
        QCOMPARE(app::relaunchArguments({"zevo"}, &from), QStringList{"zevo"});
        QVERIFY(QFile::exists(file));
        QVERIFY(QFile::remove(file));
    }

    void startLineNamesArguments()
    {
        const QString line = app::startLine({"zevo", "--quit-after", "1"});
        QVERIFY(line.startsWith(QStringLiteral("ZEVO ")));
        // qVersion() is the Qt library loaded at run time, which can differ from the one the
        // program was built with.
        QVERIFY(line.contains(QStringLiteral(", Qt ") + QString::fromLatin1(qVersion()) + QStringLiteral(", ")));
        // The program's own name is left out of the listed arguments.
        QVERIFY(line.endsWith(QStringLiteral(", arguments: --quit-after 1")));
    }

    void benchOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("upload");
        QTest::addColumn<bool>("readback");
        QTest::newRow("plain") << QStringList{"--bench", "20"} << 20 << QString() << false << false;
        // A length below one second is raised to 1. Text that is no number ends there as well, as
        // "soon" does below.
        QTest::newRow("below one") << QStringList{"--bench", "0"} << 1 << QString() << false << false;
        QTest::newRow("negative") << QStringList{"--bench", "-4"} << 1 << QString() << false << false;
        QTest::newRow("not a number") << QStringList{"--bench", "soon"} << 1 << QString() << false << false;
        QTest::newRow("every option") << QStringList{"--bench", "3", "--bench-out", "r.txt", "--bench-upload",
                                                     "--bench-readback"}
                                      << 3 << "r.txt" << true << true;
    }
    void benchOptions()
    {
        QFETCH(QStringList, arguments);
        const BenchOptions b = app::benchOptions(parse(arguments));
        // QTEST compares the value with the column of that name in the current row, so these
        // columns need no QFETCH.
        QTEST(b.seconds, "seconds");
        QTEST(b.out, "out");
        QTEST(b.upload, "upload");
        QTEST(b.readback, "readback");
        // No row gives "--bench-inputs", so the number of inputs must be its default of 4.
        QCOMPARE(b.inputs, 4);
    }

    // The production's inputs: at least the four pictures, at most 100.
    void benchInputs_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("inputs");
        QTest::newRow("twenty") << "20" << 20;
        // The count is kept between 4 and 100: 2 becomes 4, 5000 becomes 100, and 20 passes as it
        // is. Text that is no number gives the lower end.
        QTest::newRow("fewer than the pictures") << "2" << 4;
        QTest::newRow("too many") << "5000" << 100;
        QTest::newRow("not a number") << "many" << 4;
    }
    void benchInputs()
    {
        QFETCH(QString, given);
        const BenchOptions b = app::benchOptions(parse({"--bench", "5", "--bench-inputs", given}));
        QTEST(b.inputs, "inputs");
    }

    void stressOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QList<int>>("stages");
        QTest::addColumn<int>("stageSeconds");
        const QList<int> defaults{1, 2, 4, 6, 8, 10, 12, 16, 20, 24};
        // Zeros, texts and empty parts are dropped. Nothing is left of "0,a,,0", so the default
        // stages step in, and the 60 seconds of --bench become the length of each stage.
        QTest::newRow("only zeros and texts") << QStringList{"--bench", "60", "--stress", "0,a,,0"} << defaults << 60;
        // From "4,x,1," the stages 4 and 1 remain in the order given, not sorted. The 3 seconds
        // are raised to the least stage length of 5, which "soon" in the next row gets too.
        QTest::newRow("stages kept in order") << QStringList{"--bench", "3", "--stress", "4,x,1,"}
                                              << QList<int>{4, 1} << 5;
        QTest::newRow("bench not a number") << QStringList{"--bench", "soon", "--stress", "2"} << QList<int>{2} << 5;
    }
    void stressOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QList<int>, stages);
        QFETCH(int, stageSeconds);
        const media::StressOptions s = app::stressOptions(parse(arguments));
        QCOMPARE(s.steps, stages);
        QCOMPARE(s.stageSeconds, stageSeconds);
    }
};

// Starts a QCoreApplication without the GUI part, so this test runs on a machine with no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
