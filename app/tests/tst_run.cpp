// The zevo executable as a user starts it: help and version texts, the
// encoder probe, refused port options, the settings folder with the one-time
// copy of the earlier store, the hand-over to a running copy, SIGTERM, the
// render benchmark's report file, the load test's end and the renderer
// choice.
// Every run gets its own home folders; the APIs listen on loopback only.
// Runs are offscreen without a display, where the GPU compositor cannot
// start; gpuBenchmark runs zevo on the display the test was given (CTest runs
// it under xvfb-run) and is skipped without one.
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestRun : public QObject {
    Q_OBJECT

private:
    // How long a zevo run may take to start, answer or end. Ten runs at once
    // on one core, a software Vulkan rasterizer among them, take
    // many times as long as one alone.
    static constexpr int kProcessWaitMs = 120000;

    std::unique_ptr<QTemporaryDir> home_;

    QProcessEnvironment environment(bool display = false) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (display) {
            env.insert("QT_QPA_PLATFORM", "xcb");
        } else {
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.remove("DISPLAY");
        }
        env.insert("XDG_DATA_HOME", home_->path() + "/data");
        env.insert("XDG_CONFIG_HOME", home_->path() + "/config");
        env.insert("XDG_RUNTIME_DIR", home_->path() + "/run");
        env.insert("ZEVO_SETTINGS_DIR", home_->path() + "/settings");
        env.insert("TMPDIR", home_->path() + "/tmp");
        return env;
    }

    void start(QProcess& process, const QStringList& arguments) const
    {
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(ZEVO_BINARY), arguments);
        QVERIFY(process.waitForStarted());
    }

    // Runs zevo to its end; returns its exit code.
    int run(const QStringList& arguments, QByteArray* out = nullptr, QByteArray* err = nullptr,
            bool display = false) const
    {
        QProcess process;
        process.setProcessEnvironment(environment(display));
        process.start(QStringLiteral(ZEVO_BINARY), arguments);
        if (!process.waitForFinished(kProcessWaitMs))
            return -1;
        if (out)
            *out = process.readAllStandardOutput();
        if (err)
            *err = process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }

    // Reads the process's standard error until a line matches or the process
    // ends; the text read. The bound is generous: a start on a busy machine
    // can be slow, and the bound only matters when something is broken.
    static QByteArray waitForError(QProcess& process, const QRegularExpression& pattern)
    {
        process.setReadChannel(QProcess::StandardError);
        QByteArray text;
        QDeadlineTimer deadline(kProcessWaitMs);
        while (!pattern.match(QString::fromUtf8(text)).hasMatch() && !deadline.hasExpired()) {
            if (!process.waitForReadyRead(int(deadline.remainingTime()))) {
                text += process.readAllStandardError();
                break;
            }
            text += process.readAllStandardError();
        }
        return text;
    }

    QStringList filesUnder(const QString& folder) const
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }

private slots:
    void init()
    {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        QDir().mkpath(home_->path() + "/run");
        QDir().mkpath(home_->path() + "/tmp");
        QFile::setPermissions(home_->path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void helpAndVersion()
    {
        QByteArray out;
        QCOMPARE(run({"--help"}, &out), 0);
        const QString help = QString::fromUtf8(out);
        QVERIFY(help.contains("ZEVO live video switcher"));
        QVERIFY(help.contains("--api-port <port>"));
        QVERIFY(help.contains("--new-instance"));
        QVERIFY(help.contains("[preset.zevo]"));
        QVERIFY(!help.contains("--updated"));
        QVERIFY(!help.contains("(default )"));
        // The table order: api-port before api-bind before new-instance.
        QVERIFY(help.indexOf("--api-port") < help.indexOf("--api-bind"));
        QVERIFY(help.indexOf("--update-url") < help.indexOf("--new-instance"));

        QCOMPARE(run({"--version"}, &out), 0);
        QCOMPARE(out.trimmed(), QByteArray("ZEVO 0.1.29"));
    }

    // Started directly where there is no display (no platform named
    // either), zevo chooses the offscreen platform itself: its help prints,
    // and it runs headless and serves its API.
    void startsWithoutADisplay()
    {
        QProcessEnvironment env = environment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QLatin1String(name));
        QProcess help;
        help.setProcessEnvironment(env);
        help.start(QStringLiteral(ZEVO_BINARY), {"--help"});
        QVERIFY(help.waitForFinished(kProcessWaitMs));
        QCOMPARE(help.exitCode(), 0);
        QVERIFY(help.readAllStandardOutput().contains("ZEVO live video switcher"));

        QProcess served;
        served.setProcessEnvironment(env);
        served.start(QStringLiteral(ZEVO_BINARY), {"--renderer", "cpu", "--api-bind", "127.0.0.1", "--api-port", "0", "--tcp-port", "0",
                                                   "--call-port", "0", "--new-instance", "--quit-after", "20"});
        const QByteArray ready = waitForError(served, QRegularExpression("Status: API: http://127.0.0.1:\\d+/api"));
        QVERIFY2(ready.contains("Status: API: http://127.0.0.1:"), ready.constData());
        QVERIFY2(!ready.contains("could not connect to display"), ready.constData());
        served.terminate();
        QVERIFY(served.waitForFinished(kProcessWaitMs));
        QCOMPARE(served.exitStatus(), QProcess::NormalExit);
        QCOMPARE(served.exitCode(), 0);
    }

    void probeTouchesNothing()
    {
        QByteArray out;
        QCOMPARE(run({"--quit-after", "1", "--probe-ffmpeg"}, &out), 0);
        QCOMPARE(out, QByteArray("ok\n"));
        QCOMPARE(filesUnder(home_->path()), QStringList());
    }

    void badPortExits2_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("api-port") << "--api-port";
        QTest::newRow("tcp-port") << "--tcp-port";
        QTest::newRow("call-port") << "--call-port";
    }
    void badPortExits2()
    {
        QFETCH(QString, option);
        QByteArray err;
        QCOMPARE(run({option, "80a", "--no-api", "--new-instance"}, nullptr, &err), 2);
        QVERIFY(err.contains(option.mid(2).toUtf8() + " must be a number from 0 to 65535, not \"80a\""));
    }

    void settingsFolderAndOneTimeCopy()
    {
        // The earlier store of the platform: INI text under the config folder.
        const QString earlier = home_->path() + "/config/TOLV/TOLV.conf";
        QDir().mkpath(QFileInfo(earlier).absolutePath());
        {
            QSettings store(earlier, QSettings::IniFormat);
            store.setValue("display/theme", "navy");
            store.setValue("api/username", "operator");
        }
        const QStringList quick{"--quit-after", "0", "--no-api"};
        QCOMPARE(run(quick), 0);
        const QString ini = home_->path() + "/settings/ZEVO/ZEVO.ini";
        QVERIFY(QFileInfo::exists(ini));
        QCOMPARE(QSettings(ini, QSettings::IniFormat).value("api/username").toString(), QStringLiteral("operator"));
        // The room secret lives in the secret store, never in the settings file.
        QVERIFY(!QSettings(ini, QSettings::IniFormat).contains("call/roomSecret"));
        QVERIFY(QFileInfo::exists(home_->path() + "/data/ZEVO/ZEVO/secrets/call-room-secret.token"));

        {
            QSettings store(earlier, QSettings::IniFormat);
            store.setValue("api/username", "changed");
        }
        QCOMPARE(run(quick), 0);
        QCOMPARE(QSettings(ini, QSettings::IniFormat).value("api/username").toString(), QStringLiteral("operator"));
    }

    void benchmarkReport_data()
    {
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("readback");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("lines");
        QTest::newRow("written") << "report.txt" << false << 0 << 10;
        QTest::newRow("written with readback") << "report.txt" << true << 0 << 11;
        QTest::newRow("folder missing") << "missing/report.txt" << false << 1 << 0;
    }
    void benchmarkReport()
    {
        QFETCH(QString, out);
        QFETCH(bool, readback);
        QFETCH(int, exitCode);
        QFETCH(int, lines);
        const QString path = home_->path() + "/" + out;
        QStringList arguments{"--renderer", "cpu", "--bench", "1", "--bench-out", path, "--no-api"};
        if (readback)
            arguments << "--bench-readback";
        QByteArray err;
        QCOMPARE(run(arguments, nullptr, &err), exitCode);
        if (exitCode != 0) {
            QVERIFY2(err.contains("the report could not be written to " + path.toUtf8()), err.constData());
            QVERIFY(!QFileInfo::exists(path));
            return;
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList report = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(report.size(), lines);
        QVERIFY(report.at(0).startsWith("ZEVO bench "));
        QCOMPARE(report.at(1), QStringLiteral("renderer: CPU (QPainter)"));
        QVERIFY(report.at(4).startsWith("duration: "));
        QVERIFY(report.at(5).startsWith("render CPU ms (during transitions, n="));
        QCOMPARE(report.at(6), QStringLiteral("GPU ms (n=0): avg -1 p95 -1"));
        // The CPU compositor draws off the GUI thread.
        QVERIFY2(report.at(7).startsWith("draw ms off the GUI thread (n="), qPrintable(report.at(7)));
        if (readback)
            QVERIFY(report.at(8).startsWith("readback frames delivered: "));
        // The GUI thread's stall and the process's CPU come last.
        QVERIFY2(report.at(lines - 2).startsWith("GUI thread longest stall: "), qPrintable(report.at(lines - 2)));
        QVERIFY2(report.at(lines - 1).startsWith("process CPU: "), qPrintable(report.at(lines - 1)));
        // The pictures of the production lived in a folder of the bench's
        // own in the temporary folder, gone with the run.
        QVERIFY(QDir(home_->path() + "/tmp").entryList({QStringLiteral("tolv-bench*")}, QDir::AllEntries).isEmpty());
    }

    // The load test runs in place of the benchmark and ends the program by
    // itself with 0, here at once since its clip cannot be added; its result
    // file keeps to ".tsv".
    void loadTestEndsByItself()
    {
        const QString missing = home_->path() + "/missing.mp4";
        const QStringList arguments{"--renderer", "cpu",      "--bench", "5",        "--stress",    "1",
                                    "--stress-video", missing, "--stress-no-record", "--no-api", "--bench-out",
                                    home_->path() + "/stress"};
        QCOMPARE(run(arguments), 0);
        QFile file(home_->path() + "/stress.tsv");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines.at(0).startsWith("# ZEVO "));
        QVERIFY(lines.at(3).startsWith("stage\tvideos\tfps\t"));
        QCOMPARE(lines.at(4), "# end: AddInput Video failed: Media file not found: " + missing);
    }

    // Without a sound server the default output is not found and zevo
    // serves on; with the device option "none" nothing is opened and nothing
    // said.
    void audioWithoutSoundServer_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("notFound");
        QTest::newRow("default device") << QStringList() << true;
        QTest::newRow("none") << QStringList{"--audio-device", "none"} << false;
    }
    void audioWithoutSoundServer()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, notFound);
        QProcess process;
        QProcessEnvironment env = environment();
        env.insert("PULSE_SERVER", "unix:" + home_->path() + "/no-sound-server");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ZEVO_BINARY), arguments + QStringList{"--no-api", "--quit-after", "3"});
        QVERIFY(process.waitForFinished(kProcessWaitMs));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QByteArray err = process.readAllStandardError();
        QCOMPARE(err.contains("Audio output device not found: default"), notFound);
        if (!notFound)
            QVERIFY2(!err.contains("Audio output device"), err.constData());
    }

    // The report's lines, or none when the run failed.
    QStringList benchReport(const QStringList& options, QByteArray* err, bool display = false) const
    {
        const QString path = home_->path() + "/r.txt";
        const int code = run(QStringList{"--bench", "1", "--bench-out", path, "--no-api", "--audio-device", "none"} + options, nullptr, err,
                             display);
        if (code != 0)
            return {};
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    void rendererChoice_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("triesGpu");
        QTest::newRow("default") << QStringList{} << true;
        QTest::newRow("rhi") << QStringList{"--renderer", "rhi"} << true;
        QTest::newRow("cpu in capitals between blanks") << QStringList{"--renderer", " CPU "} << false;
    }
    void rendererChoice()
    {
        // Offscreen no GPU device starts: the CPU compositor draws, and the
        // status text says why, unless the CPU renderer was asked for.
        QFETCH(QStringList, options);
        QFETCH(bool, triesGpu);
        QByteArray err;
        // The status text is compared in Korean, the source language.
        const QStringList report = benchReport(options + QStringList{"--language", "ko"}, &err);
        QVERIFY2(report.size() >= 7, err.constData());
        QCOMPARE(report.at(1), QStringLiteral("renderer: CPU (QPainter)"));
        const QByteArray fallback = QStringLiteral("Status: GPU 렌더러를 시작할 수 없어 CPU 렌더러로 전환했습니다: "
                                                   "QRhi device creation failed")
                                        .toUtf8();
        QCOMPARE(err.contains(fallback), triesGpu);
        if (!triesGpu)
            QVERIFY2(!err.contains("Status: "), err.constData());
    }

    void gpuBenchmark()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display: CTest runs it under xvfb-run");
        QByteArray err;
        // A software rasterizer (as here) is the GPU path only when asked for.
        const QStringList report = benchReport({"--renderer", "rhi", "--bench-readback"}, &err, true);
        QVERIFY2(report.size() == 10, err.constData());
        QVERIFY2(report.at(1).startsWith("renderer: GPU (QRhi Vulkan / "), qPrintable(report.at(1)));
        QCOMPARE(report.at(6), QStringLiteral("GPU ms (n=0): avg -1 p95 -1"));
        QVERIFY(report.at(7).startsWith("readback frames delivered: "));
        QVERIFY2(!report.at(7).startsWith("readback frames delivered: 0 "), qPrintable(report.at(7)));
        QVERIFY2(!err.contains("Status: GPU"), err.constData());
    }

    // SIGTERM while the call windows' pictures are being taken (their waits
    // run nested event loops; the QR window's waits for a link that a
    // machine without a private-range address never gets) ends the run in
    // order, and so does the end of a timed run.
    void terminateWhilePicturesWait()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display: CTest runs it under xvfb-run");
        const QString folder = home_->path() + "/grabs";
        QProcessEnvironment env = environment(true);
        env.insert("TOLV_GRAB_ONLY", "call");
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ZEVO_BINARY), {"--grab-settings", folder, "--api-bind", "127.0.0.1", "--api-port",
                                                    "0", "--tcp-port", "0", "--quit-after", "120"});
        QVERIFY(process.waitForStarted());
        // The pictures before the QR window's are taken: it waits now.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + "/settings_devices_page.png"), kProcessWaitMs);
        process.terminate();
        QVERIFY(process.waitForFinished(kProcessWaitMs));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

    void handOverAndTerminate()
    {
        QProcess first;
        start(first, {"--api-bind", "127.0.0.1", "--api-port", "0", "--tcp-port", "0", "--call-port", "0"});
        const QByteArray ready = waitForError(first, QRegularExpression("Status: "));
        QVERIFY2(ready.contains("Status: "), ready.constData());

        QByteArray err;
        const QString preset = home_->path() + "/show.zevo";
        QCOMPARE(run({preset}, nullptr, &err), 0);
        QVERIFY2(err.contains("handed to it"), err.constData());
        const QByteArray handed = waitForError(first, QRegularExpression("Handed over by a second ZEVO"));
        QVERIFY2(handed.contains(("Handed over by a second ZEVO: " + preset).toUtf8()), handed.constData());

        first.terminate(); // SIGTERM
        QVERIFY(first.waitForFinished(kProcessWaitMs));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRun)
#include "tst_run.moc"
