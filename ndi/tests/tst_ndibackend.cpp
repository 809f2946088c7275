// Loading the NDI runtime from its candidate files (over the stand-in
// runtime of ndifixture.h), the problem each failure leaves, the backend's
// finders and receivers over the runtime's table, the null backend, and the
// names and addresses of NDI sources.
#include "ndi/ndibackend.h"
#include "ndi/tests/ndifixturetest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
namespace abi = ndi::runtime::abi;

namespace {

// How a row lays out the two candidate files and the stand-in.
enum Setup {
    NoFile,
    GarbageFirst, // the first candidate is no library, the second the stand-in
    NoEntry,
    NullTable,
    CpuUnsupported,
    NoCpuCheck,
    InitializeFails,
    MissingSlot,
    SwappedSlots, // the table's find_destroy and recv_destroy change places
    Unexported, // the library does not export NDIlib_recv_get_queue
    Success,
    NoVersion,
    SystemPath, // no candidate; the stand-in by name on the library path
};

} // namespace

class NdiBackendTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void nullBackendBeforeAnyInstall();
    void candidates();
    void loading_data();
    void loading();
    void oneAttemptForTheRun();
    void setBackendWithEmptyPointer();
    void builtWithSdkFlag();
    void finders();
    void receiversAreMadeAsAsked_data();
    void receiversAreMadeAsAsked();
    void receiverCalls();
    void captureAnswers_data();
    void captureAnswers();
    void splitNames_data();
    void splitNames();
    void bareIps_data();
    void bareIps();
    void addresses_data();
    void addresses();
    void noticeAndLink();
};

void NdiBackendTest::init()
{
    ndifixture::state()->reset();
}

void NdiBackendTest::nullBackendBeforeAnyInstall()
{
    ndi::Problem problem{ndi::Problem::None, QStringLiteral("x")};
    QVERIFY(!ndi::backend()->status(&problem));
    QCOMPARE(problem, (ndi::Problem{ndi::Problem::NotEnabled, QString()}));
    QVERIFY(!ndi::backend()->createFinder({}));
    QVERIFY(!ndi::backend()->createReceiver({}));
    QCOMPARE(ndi::backend()->version(), QString());
}

void NdiBackendTest::candidates()
{
    QCOMPARE(ndi::runtime::libraryFileName(), QStringLiteral("libndi.so.6"));
    QCOMPARE(ndi::runtime::candidatePaths(QStringLiteral("/opt/zevo/bin")),
             (QStringList{QStringLiteral("/opt/zevo/lib/libndi.so.6"), QStringLiteral("/opt/zevo/bin/libndi.so.6")}));
    QCOMPARE(ndi::runtime::candidatePaths(), ndi::runtime::candidatePaths(QCoreApplication::applicationDirPath()));

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("b")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a")));
    // A folder of the name is no file; the first existing file wins.
    QCOMPARE(ndi::runtime::locate({dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("none")),
                                   dir.filePath(QStringLiteral("b"))}),
             QFileInfo(dir.filePath(QStringLiteral("b"))).absoluteFilePath());
    QCOMPARE(ndi::runtime::locate({dir.filePath(QStringLiteral("none"))}), QString());
}

void NdiBackendTest::loading_data()
{
    QTest::addColumn<int>("setup");
    QTest::addColumn<int>("kind");
    // %1 the first candidate, %2 the second, %3 the name tried on the library path.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("loads");
    QTest::addColumn<int>("initializes");

    QTest::newRow("none found") << int(NoFile) << 3 << "%1, %2, %3" << "NDI: runtime not found (%1, %2, %3)" << ""
                                << 0 << 0;
    QTest::newRow("first fails to load, second not tried")
        << int(GarbageFirst) << 4 << "%1: <loader>" << "NDI: %1: <loader>" << "" << 0 << 0;
    QTest::newRow("no entry point") << int(NoEntry) << 4 << "%2: no NDIlib_v6_load" << "NDI: %2: no NDIlib_v6_load"
                                    << "" << 0 << 0;
    QTest::newRow("entry gives no table") << int(NullTable) << 4 << "%2: no NDIlib_v6_load"
                                          << "NDI: %2: no NDIlib_v6_load" << "" << 1 << 0;
    QTest::newRow("cpu unsupported") << int(CpuUnsupported) << 5 << "6.0.1 fixture"
                                     << "NDI: this CPU is not supported by NDI 6.0.1 fixture" << "6.0.1 fixture" << 1
                                     << 0;
    QTest::newRow("no cpu check") << int(NoCpuCheck) << 0 << "" << "NDI: runtime 6.0.1 fixture from %2"
                                  << "6.0.1 fixture" << 1 << 1;
    QTest::newRow("initialize fails") << int(InitializeFails) << 6 << "6.0.1 fixture"
                                      << "NDI: NDIlib initialize failed (6.0.1 fixture)" << "6.0.1 fixture" << 1 << 1;
    QTest::newRow("table lacks a call") << int(MissingSlot) << 6 << "recv_capture_v2"
                                        << "NDI: the runtime 6.0.1 fixture has no recv_capture_v2" << "6.0.1 fixture"
                                        << 1 << 0;
    // Checked against the library's exports before any slot is called.
    QTest::newRow("table laid out otherwise")
        << int(SwappedSlots) << 6 << "find_destroy"
        << "NDI: the runtime's find_destroy is not its NDIlib_find_destroy (%2)" << "" << 1 << 0;
    QTest::newRow("a call not exported")
        << int(Unexported) << 6 << "recv_get_queue"
        << "NDI: the runtime does not export NDIlib_recv_get_queue for its recv_get_queue (%2)" << "" << 1 << 0;
    QTest::newRow("success") << int(Success) << 0 << "" << "NDI: runtime 6.0.1 fixture from %2" << "6.0.1 fixture"
                             << 1 << 1;
    QTest::newRow("no version text") << int(NoVersion) << 0 << "" << "NDI: runtime  from %2" << "" << 1 << 1;
    QTest::newRow("on the library path") << int(SystemPath) << 0 << "" << "NDI: runtime 6.0.1 fixture from %3"
                                         << "6.0.1 fixture" << 1 << 1;
}

void NdiBackendTest::loading()
{
    QFETCH(int, setup);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, log);
    QFETCH(QString, version);
    QFETCH(int, loads);
    QFETCH(int, initializes);

    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("lib")) && QDir(root.path()).mkpath(QStringLiteral("bin")));
    const QStringList candidates = ndi::runtime::candidatePaths(root.filePath(QStringLiteral("bin")));
    // The stand-in is linked, not copied, so that the loader sees the same
    // library as the test and both share its control record.
    const auto place = [](const char* target, const QString& at) { QVERIFY(QFile::link(QLatin1String(target), at)); };
    QString systemName = QStringLiteral("libzevo-ndi-absent.so.6");
    const char* const placed = setup == NoEntry ? ZEVO_NDI_FIXTURE_NOENTRY
        : setup == SwappedSlots                 ? ZEVO_NDI_FIXTURE_SWAPPED
        : setup == Unexported                   ? ZEVO_NDI_FIXTURE_UNEXPORTED
                                                : ZEVO_NDI_FIXTURE;
    ndifixture::State* fixture = ndifixture::stateOf(placed);
    fixture->reset();
    {
        auto held = fixture->lock();
        fixture->loadReturnsNull = setup == NullTable;
        fixture->cpuSupported = setup != CpuUnsupported;
        fixture->withCpuCheck = setup != NoCpuCheck;
        fixture->initializeOk = setup != InitializeFails;
        fixture->withoutCapture = setup == MissingSlot;
        fixture->withVersion = setup != NoVersion;
    }
    switch (setup) {
    case NoFile:
        break;
    case GarbageFirst: {
        QFile garbage(candidates[0]);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a library");
        garbage.close();
        place(placed, candidates[1]);
        break;
    }
    case SystemPath:
        systemName = QStringLiteral(ZEVO_NDI_FIXTURE_NAME);
        break;
    default:
        place(placed, candidates[1]);
        break;
    }

    const auto fill = [&](QString pattern) {
        return pattern.replace(QStringLiteral("%1"), candidates[0])
            .replace(QStringLiteral("%2"), candidates[1])
            .replace(QStringLiteral("%3"), systemName);
    };
    const auto backend = ndi::runtime::makeBackend(candidates, systemName);
    const QString expectedLog = fill(log);
    if (setup == GarbageFirst)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(fill(QStringLiteral("NDI: %1: ")))
                                                + QStringLiteral(".+")));
    else
        QTest::ignoreMessage(kind == 0 ? QtInfoMsg : QtWarningMsg, qPrintable(expectedLog));

    ndi::Problem problem{ndi::Problem::CannotStart, QStringLiteral("stale")};
    QCOMPARE(backend->status(&problem), kind == 0);
    QCOMPARE(problem.kind, kind);
    if (setup == GarbageFirst) {
        QVERIFY2(problem.text.startsWith(candidates[0] + QStringLiteral(": ")), qPrintable(problem.text));
        QVERIFY(problem.text.size() > candidates[0].size() + 2); // the loader's reason
    } else {
        QCOMPARE(problem.text, fill(text));
    }
    QCOMPARE(backend->version(), version);
    // A runtime that cannot serve makes nothing; one that can makes both.
    QCOMPARE(bool(backend->createFinder({})), kind == 0);
    QCOMPARE(bool(backend->createReceiver({})), kind == 0);
    QCOMPARE(backend->status(nullptr), kind == 0);

    auto held = fixture->lock();
    QCOMPARE(fixture->loads, loads);
    QCOMPARE(fixture->initializes, initializes);
}

void NdiBackendTest::oneAttemptForTheRun()
{
    // Several threads ask at once: the runtime is loaded and started once,
    // and a later change of the files changes nothing for this backend.
    const auto backend = ndifixture::backend();
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^NDI: runtime 6.0.1 fixture from ")));
    std::vector<std::thread> threads;
    std::atomic<int> usable{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] { usable += backend->status(nullptr) ? 1 : 0; });
    for (std::thread& thread : threads)
        thread.join();
    QCOMPARE(usable.load(), 4);
    {
        auto held = ndifixture::state()->lock();
        ndifixture::state()->initializeOk = false;
    }
    QVERIFY(backend->status(nullptr));
    auto held = ndifixture::state()->lock();
    QCOMPARE(ndifixture::state()->loads, 1);
    QCOMPARE(ndifixture::state()->initializes, 1);
}

void NdiBackendTest::setBackendWithEmptyPointer()
{
    const auto fixture = ndifixture::backend();
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^NDI: runtime ")));
    ndi::setBackend(fixture);
    QCOMPARE(ndi::backend(), fixture);
    QVERIFY(ndi::backend()->status(nullptr));
    const auto taken = ndi::backend();

    ndi::setBackend(nullptr);
    ndi::Problem problem;
    QVERIFY(!ndi::backend()->status(&problem));
    QCOMPARE(problem.kind, int(ndi::Problem::NotEnabled));
    QVERIFY(problem.text.isEmpty());
    // Who took the runtime backend before keeps it.
    QVERIFY(taken->status(nullptr));
}

void NdiBackendTest::builtWithSdkFlag()
{
    QVERIFY(ndi::builtWithSdk());
    ndi::NullBackend null;
    ndi::Problem problem;
    for (const auto& [value, built] : {std::pair{0, false}, std::pair{7, true}, std::pair{0, false}, std::pair{-3, true}}) {
        ndi::setBuiltWithSdkForTesting(value);
        QCOMPARE(ndi::builtWithSdk(), built);
        QVERIFY(!null.status(&problem));
        QCOMPARE(problem.kind, built ? int(ndi::Problem::NotEnabled) : int(ndi::Problem::NotBuilt));
    }
    ndi::setBuiltWithSdkForTesting(-1);
}

void NdiBackendTest::finders()
{
    const auto backend = ndifixture::backend();
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^NDI: runtime ")));
    ndifixture::State* fixture = ndifixture::state();

    auto finder = backend->createFinder(ndi::FinderSettings{false, QStringLiteral("  studio,news "), QStringLiteral(" ")});
    QVERIFY(finder);
    {
        auto held = fixture->lock();
        QCOMPARE(fixture->lastFinder.showLocalSources, false);
        QCOMPARE(fixture->lastFinder.groups, ndifixture::Text("studio,news"));
        QCOMPARE(fixture->lastFinder.extraIps, ndifixture::Text()); // empty: a null pointer
        fixture->sources = {{"B (Cam)", "10.0.0.2:5961"}, {std::nullopt, "10.0.0.3:5961"}, {"", "10.0.0.4:5961"},
                            {"A (Cam)", std::nullopt}};
        ++fixture->sourcesGeneration;
    }
    QVERIFY(finder->waitForSources(-5)); // the change is there; a negative wait is no wait
    QVERIFY(!finder->waitForSources(0));
    // Nameless entries are left out; the runtime's order is kept.
    QCOMPARE(finder->currentSources(), (QList<ndi::Source>{{QStringLiteral("B (Cam)"), QStringLiteral("10.0.0.2:5961")},
                                                           {QStringLiteral("A (Cam)"), QString()}}));
    finder.reset();

    {
        auto held = fixture->lock();
        QCOMPARE(fixture->findDestroys, 1);
        fixture->findCreateFails = true;
    }
    QVERIFY(!backend->createFinder(ndi::FinderSettings{true, QString(), QStringLiteral("10.0.0.9")}));
    auto held = fixture->lock();
    QCOMPARE(fixture->lastFinder.showLocalSources, true);
    QCOMPARE(fixture->lastFinder.groups, ndifixture::Text());
    QCOMPARE(fixture->lastFinder.extraIps, ndifixture::Text("10.0.0.9"));
    QCOMPARE(fixture->findDestroys, 1); // nothing was made, nothing destroyed
}

void NdiBackendTest::receiversAreMadeAsAsked_data()
{
    QTest::addColumn<int>("bandwidth");
    QTest::addColumn<int>("runtime");
    QTest::newRow("highest by default") << 0 << abi::kBandwidthHighest;
    QTest::newRow("lowest") << 1 << abi::kBandwidthLowest;
    QTest::newRow("audio only") << 2 << abi::kBandwidthAudioOnly;
    QTest::newRow("any other value") << 7 << abi::kBandwidthHighest;
}

void NdiBackendTest::receiversAreMadeAsAsked()
{
    QFETCH(int, bandwidth);
    QFETCH(int, runtime);
    const auto backend = ndifixture::backend();
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^NDI: runtime ")));
    ndi::ReceiverOptions options;
    options.name = QStringLiteral("  PC1 (Cam 1) ");
    options.url = QStringLiteral(" ");
    options.receiverName = QStringLiteral("ZEVO - Stage");
    options.bandwidth = bandwidth;
    QVERIFY(backend->createReceiver(options));
    auto held = ndifixture::state()->lock();
    const ndifixture::ReceiverCreate& made = ndifixture::state()->lastReceiver;
    QCOMPARE(made.name, ndifixture::Text("PC1 (Cam 1)"));
    QCOMPARE(made.url, ndifixture::Text());
    QCOMPARE(made.receiverName, ndifixture::Text("ZEVO - Stage"));
    QCOMPARE(made.colourFormat, abi::kColourBgrxBgra);
    QCOMPARE(made.allowVideoFields, false);
    QCOMPARE(made.bandwidth, runtime);
    QCOMPARE(ndifixture::state()->recvDestroys, 1); // the receiver above is gone
}

void NdiBackendTest::receiverCalls()
{
    const auto backend = ndifixture::backend();
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^NDI: runtime ")));
    ndifixture::State* fixture = ndifixture::state();
    {
        auto held = fixture->lock();
        fixture->recvCreateFailures = 1;
    }
    QVERIFY(!backend->createReceiver({})); // the runtime made none
    auto receiver = backend->createReceiver({});
    QVERIFY(receiver);

    receiver->connect(ndi::Source{QStringLiteral(" PC2 (Cam) "), QStringLiteral(" 10.0.0.5:5961 ")});
    receiver->connect(ndi::Source{QStringLiteral("PC3 (Cam)"), QString()});
    receiver->setTally(true, false);
    {
        auto held = fixture->lock();
        fixture->connections = 2;
        fixture->queuedVideo = 3;
        fixture->droppedVideo = 11;
    }
    QCOMPARE(receiver->connections(), 2);
    QCOMPARE(receiver->queuedVideo(), 3);
    QCOMPARE(receiver->performance().droppedVideo, qint64(11));

    // A frame is freed as the record the runtime handed out.
    {
        auto held = fixture->lock();
        fixture->captures.push_back(ndifixture::videoCapture(ndi::fourcc('B', 'G', 'R', 'A'), 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}));
        fixture->captures.push_back(ndifixture::audioCapture(48000, 2, 4));
    }
    ndi::VideoFrame video;
    ndi::AudioFrame audio;
    QCOMPARE(receiver->capture(&video, &audio, 20), ndi::FrameType::Video);
    QCOMPARE(video.data[4], uchar(5));
    receiver->freeVideo(video);
    QCOMPARE(receiver->capture(&video, &audio, 20), ndi::FrameType::Audio);
    QCOMPARE(audio.data[7], 0.25f);
    receiver->freeAudio(audio);
    receiver.reset();

    auto held = fixture->lock();
    QCOMPARE(fixture->connects.size(), std::size_t(2));
    QCOMPARE(fixture->connects[0].name, ndifixture::Text("PC2 (Cam)"));
    QCOMPARE(fixture->connects[0].url, ndifixture::Text("10.0.0.5:5961"));
    QCOMPARE(fixture->connects[1].url, ndifixture::Text());
    QCOMPARE(fixture->tallies, (std::vector<std::pair<bool, bool>>{{true, false}}));
    QCOMPARE(fixture->videoFrees, 1);
    QCOMPARE(fixture->audioFrees, 1);
    QCOMPARE(fixture->strayFrees, 0);
    QCOMPARE(fixture->recvDestroys, 1);
}

void NdiBackendTest::captureAnswers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("type");
    QTest::newRow("none") << 0 << int(ndi::FrameType::None);
    QTest::newRow("video") << 1 << int(ndi::FrameType::Video);
    QTest::newRow("audio") << 2 << int(ndi::FrameType::Audio);
    QTest::newRow("metadata") << 3 << int(ndi::FrameType::Metadata);
    QTest::newRow("error") << 4 << int(ndi::FrameType::Error);
    QTest::newRow("status change") << 100 << int(ndi::FrameType::StatusChange);
    QTest::newRow("source change") << 101 << int(ndi::FrameType::SourceChange);
    QTest::newRow("unknown") << 7 << int(ndi::FrameType::None);
    QTest::newRow("negative") << -1 << int(ndi::FrameType::None);
}

void NdiBackendTest::captureAnswers()
{
    QFETCH(int, answer);
    QFETCH(int, type);
    const auto backend = ndifixture::backend();
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^NDI: runtime ")));
    auto receiver = backend->createReceiver({});
    QVERIFY(receiver);
    ndifixture::Capture capture;
    if (answer == abi::kFrameVideo) {
        capture = ndifixture::videoCapture(ndi::fourcc('U', 'Y', 'V', 'Y'), 4, 2, std::vector<std::uint8_t>(16, 128),
                                           60, 1);
        capture.video.aspect = 2.5f;
        capture.video.lineStride = 8;
        capture.video.timestamp = 1234567;
        capture.video.formatType = 0; // interlaced
    } else if (answer == abi::kFrameAudio) {
        capture = ndifixture::audioCapture(44100, 3, 5);
        capture.audio.timestamp = 42;
    }
    capture.answer = answer;
    {
        auto held = ndifixture::state()->lock();
        ndifixture::state()->captures.push_back(capture);
    }
    ndi::VideoFrame video;
    ndi::AudioFrame audio;
    QCOMPARE(int(receiver->capture(&video, &audio, 20)), type);
    if (answer == abi::kFrameVideo) {
        QCOMPARE(video.width, 4);
        QCOMPARE(video.height, 2);
        QCOMPARE(video.fourcc, ndi::fourcc('U', 'Y', 'V', 'Y'));
        QCOMPARE(video.frameRateN, 60);
        QCOMPARE(video.frameRateD, 1);
        QCOMPARE(video.aspect, 2.5f);
        QCOMPARE(video.stride, 8);
        QVERIFY(video.data);
        QCOMPARE(video.progressive, false);
        QCOMPARE(video.timestamp, qint64(1234567));
        receiver->freeVideo(video);
    } else if (answer == abi::kFrameAudio) {
        QCOMPARE(audio.sampleRate, 44100);
        QCOMPARE(audio.channels, 3);
        QCOMPARE(audio.samplesPerChannel, 5);
        QCOMPARE(audio.channelStrideBytes, 20);
        QVERIFY(audio.data);
        QCOMPARE(audio.timestamp, qint64(42));
        receiver->freeAudio(audio);
    } else {
        QCOMPARE(video.data, nullptr);
        QCOMPARE(audio.data, nullptr);
    }
}

void NdiBackendTest::splitNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("splits");
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("sourceName");
    QTest::newRow("plain") << "PC1 (Cam 1)" << true << "PC1" << "Cam 1" << true;
    QTest::newRow("blanks around") << "  PC1 (Cam 1)  " << true << "PC1" << "Cam 1" << true;
    QTest::newRow("parentheses inside") << "PC1 (Cam (2))" << true << "PC1" << "Cam (2)" << true;
    QTest::newRow("starts with the parenthesis") << " (Cam 1)" << false << "" << "" << false;
    QTest::newRow("empty parentheses") << "PC1 ()" << false << "" << "" << false;
    QTest::newRow("blank inside") << "PC1 ( )" << true << "PC1" << "" << false;
    QTest::newRow("no closing parenthesis") << "PC1 (Cam 1" << false << "" << "" << false;
    QTest::newRow("no blank before") << "PC1(Cam 1)" << false << "" << "" << false;
    QTest::newRow("empty") << "" << false << "" << "" << false;
}

void NdiBackendTest::splitNames()
{
    QFETCH(QString, text);
    QFETCH(bool, splits);
    QFETCH(QString, machine);
    QFETCH(QString, source);
    QString gotMachine = QStringLiteral("untouched");
    QString gotSource = QStringLiteral("untouched");
    QCOMPARE(ndi::splitName(text, &gotMachine, &gotSource), splits);
    if (splits) {
        QCOMPARE(gotMachine, machine);
        QCOMPARE(gotSource, source);
    }
    QCOMPARE(ndi::splitName(text, nullptr, nullptr), splits);
    QTEST(ndi::isSourceName(text), "sourceName");
}

void NdiBackendTest::bareIps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ip");
    QTest::newRow("address") << "192.168.0.20" << true;
    QTest::newRow("blanks around") << " 10.0.0.1 " << true;
    QTest::newRow("highest") << "255.255.255.255" << true;
    QTest::newRow("a number above 255") << "256.1.1.1" << false;
    QTest::newRow("three parts") << "10.0.1" << false;
    QTest::newRow("four digits") << "1000.0.0.1" << false;
    QTest::newRow("with a port") << "10.0.0.1:5961" << false;
    QTest::newRow("host name") << "studio.local" << false;
}

void NdiBackendTest::bareIps()
{
    QFETCH(QString, text);
    QTEST(ndi::isBareIp(text), "ip");
}

void NdiBackendTest::addresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("address");
    QTest::addColumn<QString>("normalised");
    QTest::newRow("leading zeros") << "192.168.0.20:05961" << true << "192.168.0.20:5961";
    QTest::newRow("host name") << " studio-1.example.net:5961 " << true << "studio-1.example.net:5961";
    QTest::newRow("no IPv4 address") << "300.1.1.1:5961" << false << "";
    QTest::newRow("digits and dots only") << "10.0.1:5961" << false << "";
    QTest::newRow("port 0") << "10.0.0.1:0" << false << "";
    QTest::newRow("port 70000") << "10.0.0.1:70000" << false << "";
    QTest::newRow("highest port") << "h:65535" << true << "h:65535";
    QTest::newRow("no port") << "10.0.0.1" << false << "";
    QTest::newRow("leading hyphen") << "-host:5961" << false << "";
    QTest::newRow("six digits") << "host:100000" << false << "";
}

void NdiBackendTest::addresses()
{
    QFETCH(QString, text);
    QFETCH(bool, address);
    QFETCH(QString, normalised);
    QString got = QStringLiteral("untouched");
    QCOMPARE(ndi::isAddress(text, &got), address);
    QCOMPARE(got, address ? normalised : QStringLiteral("untouched"));
    QCOMPARE(ndi::isAddress(text), address);
}

void NdiBackendTest::noticeAndLink()
{
    QCOMPARE(ndi::trademarkNotice(), QStringLiteral("NDI® is a registered trademark of Vizrt NDI AB."));
    QVERIFY(ndi::linkUrl().startsWith(QStringLiteral("https://")));
    QVERIFY(!ndi::linkText().isEmpty());
    QCOMPARE(ndi::linkHtml(), QStringLiteral("<a href=\"%1\">%2</a>").arg(ndi::linkUrl(), ndi::linkText()));
}

QTEST_GUILESS_MAIN(NdiBackendTest)
#include "tst_ndibackend.moc"
