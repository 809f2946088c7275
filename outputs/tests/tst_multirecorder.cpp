// The multi-recorder: source texts, names and free file names; the sound of
// each source; the timeline document; a run over the HTTP API with its files
// read back and its timeline checked; two runs in quick succession each with
// its own timeline; the refusals. The production runs on a manual engine
// clock and a render time source the test moves; files go to a temporary
// folder.
#include "engine/model/inputitem.h"
#include "engine/tests/enginefixture.h"
#include "media/encode/tests/outputfiles.h"
#include "outputs/outputmanager.h"
#include "outputs/outputsarea.h"
#include "outputs/tests/outputstudio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace tolv;
using namespace tolv::media;

namespace {

// Installs the outputs area alone, as the program's areas for this test. The entry is a factory,
// which makes a new area for each context it is given.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<OutputsArea>(context); }});
}

const QSize kMaster = test::OutputStudio::kMaster;

// A studio that also counts the recorder's change signals. The base class is built before the spy,
// so the manager exists by the time the spy connects to it.
struct Studio : test::OutputStudio {
    QSignalSpy changes{&manager, &OutputManager::razuzOvurovChanged};

    explicit Studio(const QString& folder)
        : OutputStudio(folder)
    {
    }

    // The sources are set first and the optional change runs after them on the same record, so
    // both arrive in one configuration step.
    void setSources(const QStringList& sources, const std::function<void(RazuzOvurovConfig&)>& change = {})
    {
        configure([&](OutputConfig& config) {
            config.razuzOvurov.sources = sources;
            if (change)
                change(config.razuzOvurov);
        });
    }
    // Puts the input straight into the engine's state, without the API, and then syncs the cache
    // to that state. A plain colour needs no file or device. The returned key, as text, is what a
    // source list holds.
    QUuid addInput(const QString& title)
    {
        InputItem item;
        item.key = QUuid::createUuid();
        item.title = title;
        item.type = InputType::Colour;
        item.colour = Qt::green;
        EngineTestAccess::state(engine).inputs.append(item);
        cache.sync();
        return item.key;
    }
};

// What a timeline document says.
struct Timeline {
    bool ok = false;
    QString name;
    qint64 duration = -1;
    QStringList timebases;
    QStringList ntsc;
    int videoTracks = 0;
    int audioTracks = 0;
    QStringList clipIds;
    QStringList pathUrls;
    QStringList trackIndexes;
};

// Walks the document once and keeps the names of the open elements on a stack, since "name",
// "duration", "video" and "audio" mean different things under different parents. An empty or
// broken document comes back with ok false.
Timeline readTimeline(const QByteArray& document)
{
    Timeline t;
    QXmlStreamReader xml(document);
    QString section;
    QStringList stack;
    while (!xml.atEnd()) {
        xml.readNext();
        // The document type is the one place that sets ok to true, and it comes before the root
        // element. The checks that follow can just take it away again.
        if (xml.isDTD())
            t.ok = xml.text().trimmed() == QLatin1String("<!DOCTYPE xmeml>");
        if (xml.isEndElement())
            stack.removeLast();
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        // Read before the element's own name is pushed; afterwards the top of the stack would be
        // the element itself.
        const QString parent = stack.isEmpty() ? QString() : stack.last();
        stack << name;
        if (name == QLatin1String("xmeml") && xml.attributes().value(QLatin1String("version")) != QLatin1String("5"))
            t.ok = false;
        // Just a video or audio element directly under media changes the section; the tracks that
        // follow are counted for it. Elements of the same name elsewhere leave it alone.
        if ((name == QLatin1String("video") || name == QLatin1String("audio")) && parent == QLatin1String("media"))
            section = name;
        if (name == QLatin1String("track"))
            (section == QLatin1String("video") ? t.videoTracks : t.audioTracks)++;
        if (name == QLatin1String("clipitem"))
            t.clipIds << xml.attributes().value(QLatin1String("id")).toString();
        // readElementText also consumes the end tag, so the loop does not see it and the entry has
        // to be popped here. Without that, the stack would keep a closed element and the next one
        // would get a wrong parent. The branches below do the same.
        if (name == QLatin1String("name") && parent == QLatin1String("sequence"))
            t.name = xml.readElementText(), stack.removeLast();
        else if (name == QLatin1String("duration") && parent == QLatin1String("sequence"))
            t.duration = xml.readElementText().toLongLong(), stack.removeLast();
        else if (name == QLatin1String("timebase"))
            t.timebases << xml.readElementText(), stack.removeLast();
        else if (name == QLatin1String("ntsc"))
            t.ntsc << xml.readElementText(), stack.removeLast();
        else if (name == QLatin1String("pathurl"))
            t.pathUrls << xml.readElementText(), stack.removeLast();
        else if (name == QLatin1String("trackindex"))
            t.trackIndexes << xml.readElementText(), stack.removeLast();
    }
    // A document that breaks off or is not well formed ends the loop with an error, even if its
    // document type was right.
    if (xml.hasError())
        t.ok = false;
    return t;
}

// Expects forward slashes. Slashes and colons stay as they are and the rest is percent-encoded as
// UTF-8, so a space becomes %20. An absolute path brings its own slash, which gives two after
// localhost.
QString pathUrl(const QString& path)
{
    return QStringLiteral("file://localhost/") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/:"));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives bare names, sorted, so a file starting "RazuzOvurov1" comes before one starting
// "RazuzOvurov2" and the list follows the order of the sources. A folder that does not exist gives
// an empty list.
QStringList filesIn(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

} // namespace

class MultiRecorderTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void timelineXml_data();
    void timelineXml();
    void routes_data();
    void routes();
    void freeNames();
    void sourcesAndNames_data();
    void sourcesAndNames();
    void refusals_data();
    void refusals();
    void recordsThroughTheApi();
    void twoRunsTwoTimelines();

private:
    // Builds the path but does not create the folder. Tests use names of their own, so that the
    // files of one do not turn up in another's listing.
    QString folder(const QString& name) { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void MultiRecorderTest::timelineXml_data()
{
    QTest::addColumn<double>("fps");
    QTest::addColumn<QString>("timebase");
    QTest::addColumn<QString>("ntsc");
    // The format splits a rate into a whole number and a flag: 30000/1001 is about 29.97 and
    // becomes 30 with TRUE, while 25 stays 25 with FALSE.
    QTest::newRow("29.97") << 30000.0 / 1001.0 << QStringLiteral("30") << QStringLiteral("TRUE");
    QTest::newRow("59.94") << 60000.0 / 1001.0 << QStringLiteral("60") << QStringLiteral("TRUE");
    QTest::newRow("25") << 25.0 << QStringLiteral("25") << QStringLiteral("FALSE");
}

void MultiRecorderTest::timelineXml()
{
    QFETCH(double, fps);
    QFETCH(QString, timebase);
    QFETCH(QString, ntsc);
    // The paths hold what needs care in a URL: spaces, a letter outside ASCII and a colon, which
    // must stay unencoded.
    const QStringList files{QStringLiteral("/rec/My Show/RazuzOvurov1 - Output 1.mp4"),
                            QStringLiteral("/rec/é:b/RazuzOvurov2 - Output 2.mp4")};
    // The length is given in frames and must come out unchanged at each of the rates.
    const QByteArray document
        = OutputManager::timelineXml(QStringLiteral("RazuzOvurov - Timeline - x"), files, 1800, fps);
    QVERIFY(document.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xmeml>\n<xmeml version=\"5\">\n"
                                "    <sequence>\n        <name>"));
    const Timeline t = readTimeline(document);
    QVERIFY(t.ok);
    QCOMPARE(t.name, QStringLiteral("RazuzOvurov - Timeline - x"));
    QCOMPARE(t.duration, qint64(1800));
    QCOMPARE(t.videoTracks, 2);
    // Each file has one video track and two audio tracks, one for each channel of its stereo
    // sound: two files make two and four.
    QCOMPARE(t.audioTracks, 4);
    // The clips of all video tracks come first and then the audio clips, file by file.
    QCOMPARE(t.clipIds, QStringList({"clip-1-v", "clip-2-v", "clip-1-a1", "clip-1-a2", "clip-2-a1", "clip-2-a2"}));
    // The index starts again at 1 with each file; it does not count on through all four audio
    // tracks.
    QCOMPARE(t.trackIndexes, QStringList({"1", "2", "1", "2"}));
    // The sequence's rate, then each clip's, and each video clip's file.
    QCOMPARE(t.timebases.size(), 1 + 6 + 2);
    // The expected list repeats one value, so a single element with a different rate is enough to
    // fail.
    QCOMPARE(t.timebases, QStringList(t.timebases.size(), timebase));
    QCOMPARE(t.ntsc, QStringList(t.ntsc.size(), ntsc));
    QCOMPARE(t.pathUrls,
             QStringList({QStringLiteral("file://localhost//rec/My%20Show/RazuzOvurov1%20-%20Output%201.mp4"),
                          QStringLiteral("file://localhost//rec/%C3%A9:b/RazuzOvurov2%20-%20Output%202.mp4")}));
}

void MultiRecorderTest::routes_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("audio");
    QTest::addColumn<int>("output");
    QTest::addColumn<bool>("input");
    // Index 0 is the master sound, 1 is bus A and 2 is bus B. The output column counts from 1
    // instead and is 0 for rows that record an input.
    QTest::addColumn<QList<int>>("outputs");
    QTest::addColumn<bool>("inputRoute");
    // Output 2's network record carries buses A and B; an MP4 takes one
    // stereo pair of them, an AVI all.
    QTest::newRow("output in MP4: its record's first pair")
        << QStringLiteral("MP4") << QStringLiteral("Master") << 2 << false << QList<int>{1} << false;
    QTest::newRow("output in AVI: its record's pairs")
        << QStringLiteral("AVI") << QStringLiteral("Master") << 2 << false << QList<int>{1, 2} << false;
    // The word for no sound is recognised in any case of letters: here it must give an empty
    // route, not a fall back to the master.
    QTest::newRow("none in lower case") << QStringLiteral("MP4") << QStringLiteral("none") << 2 << false << QList<int>{}
                                        << false;
    QTest::newRow("input with Input") << QStringLiteral("MP4") << QStringLiteral("Input") << 0 << true << QList<int>{}
                                      << true;
    QTest::newRow("input with a layout") << QStringLiteral("MP4") << QStringLiteral("Master") << 0 << true
                                         << QList<int>{0} << false;
}

void MultiRecorderTest::routes()
{
    QFETCH(QString, format);
    QFETCH(QString, audio);
    QFETCH(int, output);
    QFETCH(bool, input);
    QFETCH(QList<int>, outputs);
    QFETCH(bool, inputRoute);
    Studio s(folder(QStringLiteral("routes")));
    OutputConfig config = s.engine.settings().outputs.config;
    // The list of network records counts from 0, so entry 1 belongs to Output 2. The changed
    // configuration has to be set on the engine before the route is asked for; the recorder's own
    // record is passed directly.
    config.net[1].audioChannels = QStringLiteral("AB");
    s.engine.setOutputConfig(config);
    RazuzOvurovConfig record;
    record.format = format;
    record.audio = audio;
    // An output is marked by a null key. The random key belongs to no input of the engine, so the
    // route has to carry it without looking the input up.
    const QUuid key = input ? QUuid::createUuid() : QUuid();
    const audio::AudioRoute route = s.manager.razuzOvurovRoute(record, output, key);
    QCOMPARE(route.outputs, outputs);
    // The key appears in the route just when the audio setting asks for the input's own sound. An
    // input recorded with the master layout leaves it null.
    QCOMPARE(route.input, inputRoute ? key : QUuid());
}

void MultiRecorderTest::freeNames()
{
    Studio s(folder(QStringLiteral("names")));
    const QString dir = folder(QStringLiteral("names"));
    QVERIFY(QDir().mkpath(dir));
    const QString first = s.manager.uniquePath(dir, QStringLiteral("take"), QStringLiteral("mp4"));
    QCOMPARE(first, QDir::toNativeSeparators(dir + QStringLiteral("/take.mp4")));
    // Asking for a name creates the file. The later calls therefore see it as taken and go on to
    // "take (2)" and "take (3)", even though nothing has been written yet.
    QVERIFY(QFileInfo::exists(first)); // reserved at once
    QCOMPARE(s.manager.uniquePath(dir, QStringLiteral("take"), QStringLiteral("mp4")),
             QDir::toNativeSeparators(dir + QStringLiteral("/take (2).mp4")));
    QCOMPARE(s.manager.uniquePath(dir, QStringLiteral("take"), QStringLiteral("mp4")),
             QDir::toNativeSeparators(dir + QStringLiteral("/take (3).mp4")));
}

void MultiRecorderTest::sourcesAndNames_data()
{
    QTest::addColumn<QStringList>("sources"); // "@title" adds an input of that title
    QTest::addColumn<QStringList>("names");
    // A key that matches no input is left out and the numbering closes up, so Output9 is the
    // second file. Its number is held at the highest output, 4.
    QTest::newRow("outputs and a key of no input")
        << QStringList{"Output2", QUuid::createUuid().toString(), "Output9"}
        << QStringList{"RazuzOvurov1 - Output 2 - ", "RazuzOvurov2 - Output 4 - "};
    // Without a usable number the source falls back to Output 1. The same output may appear
    // several times, and each source gets a file of its own.
    QTest::newRow("no number, zero, not a number")
        << QStringList{"Output", "Output0", "Outputx"}
        << QStringList{"RazuzOvurov1 - Output 1 - ", "RazuzOvurov2 - Output 1 - ", "RazuzOvurov3 - Output 1 - "};
    // Characters that file names cannot hold on some systems become underscores, one for one;
    // spaces stay.
    QTest::newRow("an input's title") << QStringList{"@A/B: live?"} << QStringList{"RazuzOvurov1 - A_B_ live_ - "};
}

void MultiRecorderTest::sourcesAndNames()
{
    QFETCH(QStringList, sources);
    QFETCH(QStringList, names);
    // One folder for each row, so that names taken by one row cannot add a "(2)" to those of the
    // next.
    const QString dir = folder(QStringLiteral("sources %1").arg(QTest::currentDataTag()));
    Studio s(dir);
    for (QString& source : sources) {
        // The key exists once the input has been added, so the rows can just name a title, which
        // is replaced here by the key's text.
        if (source.startsWith(QLatin1Char('@')))
            source = s.addInput(source.mid(1)).toString();
    }
    s.setSources(sources);
    QString error;
    QVERIFY2(s.manager.startRazuzOvurov(error), qPrintable(error));
    QVERIFY(s.engine.state().outputs.razuzOvurovOn);
    const QList<OutputManager::McRow> rows = s.manager.razuzOvurovRows();
    QCOMPARE(rows.size(), names.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QString file = QFileInfo(rows.at(i).path).fileName();
        // The start and the suffix are checked; what stands between them is left open.
        QVERIFY2(file.startsWith(names.at(i)) && file.endsWith(QLatin1String(".mp4")), qPrintable(file));
        QVERIFY(rows.at(i).running);
    }
    s.manager.stopRazuzOvurov();
    QVERIFY(!s.engine.state().outputs.razuzOvurovOn);
    // Stop switches the state off at once, but the files finish later. The rows stay until then,
    // and the wait runs the event loop so that the finishing can go on.
    QTRY_VERIFY_WITH_TIMEOUT(s.manager.razuzOvurovRows().isEmpty(), 20000);
}

void MultiRecorderTest::refusals_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QString>("text");
    // Two different refusals: nothing was chosen at all, or something was chosen but none of it
    // exists any more.
    QTest::newRow("no sources") << QStringList() << QStringLiteral("멀티코더에서 녹화할 소스를 고르세요");
    QTest::newRow("no input left") << QStringList{QUuid::createUuid().toString()}
                                   << QStringLiteral("멀티코더에서 녹화할 소스가 없습니다");
}

void MultiRecorderTest::refusals()
{
    QFETCH(QStringList, sources);
    QFETCH(QString, text);
    Studio s(folder(QStringLiteral("refused")));
    s.setSources(sources);
    const test::Reply reply = s.call(QStringLiteral("StartRazuzOvurov"));
    // A refused start reaches the caller as status 500 with the reason, in UTF-8, as the body.
    QCOMPARE(reply.status, 500);
    QCOMPARE(QString::fromUtf8(reply.body), text);
    QVERIFY(!s.engine.state().outputs.razuzOvurovOn);
    // A refusal must leave no trace: the recorder stays off and no change is signalled.
    QVERIFY(s.changes.isEmpty());
}

void MultiRecorderTest::recordsThroughTheApi()
{
    const QString dir = folder(QStringLiteral("api"));
    Studio s(dir);
    // Asks for a WAV beside each video. The MP4 keeps its own sound all the same, which is why two
    // tracks are expected in it further down.
    s.setSources({QStringLiteral("Output1"), QStringLiteral("Output2")}, [](RazuzOvurovConfig& c) { c.wav = true; });
    const test::Reply started = s.call(QStringLiteral("StartRazuzOvurov"));
    QCOMPARE(started.status, 200);
    QVERIFY(s.stateDocument().contains(QStringLiteral("<razuzOvurov>True</razuzOvurov>")));
    // Moves the manual clock on until enough has been written. Nothing advances by itself here, so
    // a plain wait would not bring any frames.
    QVERIFY(s.pumpUntil([&] { return s.written() >= 60; }));
    QVERIFY(s.changes.size() >= 3); // the start and both open results
    const QList<OutputManager::McRow> rows = s.manager.razuzOvurovRows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).name, QStringLiteral("Output 1"));
    QCOMPARE(rows.at(1).name, QStringLiteral("Output 2"));
    QVERIFY(rows.at(0).running && rows.at(0).elapsedMs > 0);

    QCOMPARE(s.call(QStringLiteral("StopRazuzOvurov")).status, 200);
    QVERIFY(s.stateDocument().contains(QStringLiteral("<razuzOvurov>False</razuzOvurov>")));
    // The message comes when the files are finished, and there is one for the whole run. The files
    // can be read back from here on; before it they may still be incomplete.
    QTRY_VERIFY_WITH_TIMEOUT(!s.texts(QStringLiteral("멀티코더 파일 ")).isEmpty(), 20000);
    QCOMPARE(s.texts(QStringLiteral("멀티코더 파일 ")),
             QStringList{QStringLiteral("멀티코더 파일 2개를 저장했습니다")});
    QVERIFY(s.manager.razuzOvurovRows().isEmpty());

    const QStringList videos = filesIn(dir, QStringLiteral("*.mp4"));
    QCOMPARE(videos.size(), 2);
    QVERIFY(videos.at(0).startsWith(QLatin1String("RazuzOvurov1 - Output 1 - ")));
    QVERIFY(videos.at(1).startsWith(QLatin1String("RazuzOvurov2 - Output 2 - ")));
    QCOMPARE(filesIn(dir, QStringLiteral("*.wav")).size(), 2);
    QStringList urls;
    for (const QString& name : videos) {
        const test::ReadBack file = test::readBack(QDir(dir).filePath(name));
        QVERIFY(file.ok);
        QCOMPARE(file.tracks.size(), 2);
        QCOMPARE(file.tracks.at(0).codec, QStringLiteral("h264"));
        QCOMPARE(file.tracks.at(1).codec, QStringLiteral("aac"));
        QCOMPARE(QSize(file.tracks.at(0).width, file.tracks.at(0).height), kMaster);
        // Collected in name order, which is also the order of the sources, so the list can be
        // compared directly with the clips of the timeline.
        urls << pathUrl(QDir(dir).filePath(name));
    }
    const QStringList timelines = filesIn(dir, QStringLiteral("RazuzOvurov - Timeline - *.xml"));
    QCOMPARE(timelines.size(), 1);
    const Timeline t = readTimeline(readAll(QDir(dir).filePath(timelines.at(0))));
    QVERIFY(t.ok);
    // Two files with one video and two audio clips each.
    QCOMPARE(t.clipIds.size(), 6);
    // The first entry is the sequence's own rate, 60 with the flag TRUE, that is 59.94 frames a
    // second. value() gives an empty text if the list is empty, so the check fails instead of
    // reading past the end.
    QCOMPARE(t.timebases.value(0), QStringLiteral("60"));
    QCOMPARE(t.ntsc.value(0), QStringLiteral("TRUE"));
    QCOMPARE(t.pathUrls, urls);
    QVERIFY(t.duration >= 60);
}

void MultiRecorderTest::twoRunsTwoTimelines()
{
    const QString dir = folder(QStringLiteral("two runs"));
    Studio s(dir);
    s.setSources({QStringLiteral("Output1")});
    QString error;
    QVERIFY(s.manager.startRazuzOvurov(error));
    QVERIFY(s.pumpUntil([&] { return s.written() >= 20; }));
    // Taken before stop, because the rows describe the current run and go away with it.
    const QString first = s.manager.razuzOvurovRows().at(0).path;
    s.manager.stopRazuzOvurov();
    // The second run starts while the first one's file is still finishing.
    QVERIFY(s.manager.startRazuzOvurov(error));
    const QString second = s.manager.razuzOvurovRows().at(0).path;
    // Even in quick succession the second run must not get the first one's file, which is still
    // being finished.
    QVERIFY(first != second);
    QVERIFY(s.pumpUntil([&] { return s.written() >= 20; }));
    s.manager.stopRazuzOvurov();
    // One message for each run, so both have to be there before the timelines are read.
    QTRY_VERIFY_WITH_TIMEOUT(s.texts(QStringLiteral("멀티코더 파일 ")).size() == 2, 20000);

    const QStringList timelines = filesIn(dir, QStringLiteral("RazuzOvurov - Timeline - *.xml"));
    QCOMPARE(timelines.size(), 2);
    QStringList named;
    for (const QString& name : timelines) {
        const Timeline t = readTimeline(readAll(QDir(dir).filePath(name)));
        QVERIFY(t.ok);
        // Each timeline lists its own run's file alone; mixing the runs would give two entries in
        // one of them.
        QCOMPARE(t.pathUrls.size(), 1);
        named << t.pathUrls.at(0);
    }
    // Which timeline sorts first does not matter, so both lists are sorted before they are
    // compared. The rows give native separators, which pathUrl cannot take, hence the conversion.
    named.sort();
    QStringList expected{pathUrl(QDir::fromNativeSeparators(first)), pathUrl(QDir::fromNativeSeparators(second))};
    expected.sort();
    QCOMPARE(named, expected);
}

// Starts a full application with GUI support, and calls initMain before the application object is
// made.
QTEST_MAIN(MultiRecorderTest)
#include "tst_multirecorder.moc"
