// The engine's replay session: AddInput of a replay opens it (inputs,
// folder, session file, settings and their refusals; a caller on the
// network's folders only in the recording folder's Replay folder),
// RemoveInput closes it,
// presets keep and reopen it; the replay clock, the recorder's reports, the
// save after a change, media functions on a replay input and the replay
// element of the state document.
#include "api/state/statexml.h"
#include "engine/preset/presetdata.h"
#include "engine/tests/enginefixture.h"
#include "callers/callerwrites.h"
#include "replay/replayarea.h"
#include "replay/sessionfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using namespace tolv::replay;

namespace {

// Stands in for the recorder, so the tests run without one. It refuses what it is asked to start,
// export or delete by returning false, and it counts the stops, since a stop request is what the
// engine sends when a session closes while recording.
class FakeReplayControl : public ReplayControl {
public:
    // Grows over the whole test and is not reset, so a count still at 1 after a second removal
    // shows that no further stop was asked for.
    int stops = 0;
    bool startReplayRecording(QString*) override { return false; }
    void stopReplayRecording() override { ++stops; }
    bool exportReplayEvents(const QList<ReplayEvent>&, const ReplayExportOptions&, QString*, bool) override
    {
        return false;
    }
    bool deleteReplayRecordings(QString*) override { return false; }
};

// Default settings with just the recording folder changed. The replay session puts relative
// folders and its default "Replay" folder below this one.
Settings settingsIn(const QString& recordings)
{
    Settings s;
    s.recording.folder = recordings;
    return s;
}

// The shared rig plus a temporary folder for sessions and a fake recorder. The fake is inert until
// a test hands it to setReplayControl; the other tests leave it unattached.
struct Rig : test::Rig {
    QTemporaryDir dir;
    FakeReplayControl control;

    // The base is built before the member dir exists, so the recording folder cannot be dir and is
    // the system's temporary folder instead. Tests on this rig therefore name their session folder
    // by its full path; those about the recording folder use test::Rig directly.
    Rig() : test::Rig(settingsIn(QDir::tempPath())) {}

    // The area is dereferenced unchecked, which relies on initTestCase having installed ReplayArea
    // before the engine was built.
    ReplayArea& area() { return *engine.area<ReplayArea>(); }
    // The live state, not a copy: a test that writes through it raises no signal and saves no
    // file, so what follows can be put down to the call under test.
    ReplayState& replay() { return state().replay; }
    // Builds the path only and creates nothing. Its last part becomes the title of the two inputs,
    // hence "Game1 - A" and "Game1 - B" for the default name.
    QString folder(const QString& name = QStringLiteral("Game1")) { return dir.path() + u'/' + name; }
    FunctionResult addInput(const QString& value)
    {
        return engine.dispatch(QStringLiteral("AddInput"), QString(), value);
    }
    // The settings are appended straight to the folder, so they must bring their own leading "|":
    // "|Buffer=9" gives "Replay|<dir>/Game1|Buffer=9".
    FunctionResult open(const QString& settings = QString())
    {
        return addInput(QStringLiteral("Replay|") + folder() + settings);
    }
    QStringList titles() const
    {
        QStringList out;
        for (const InputItem& item : engine.state().inputs)
            out << item.title;
        return out;
    }
    // Reads the file from the folder the session uses now, so it follows a Folder= setting.
    // Closing a session resets its configuration, so tests that look at the file after a close
    // build the path themselves. A file that cannot be opened gives empty bytes.
    QByteArray sessionText() const
    {
        QFile file(engine.state().replay.config.folder + QStringLiteral("/replay-events.xml"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The folder must exist already, as opening a file creates no folders. A failed QVERIFY here
// leaves this helper only and the calling test runs on, though the failure is recorded. The file
// is closed on return, so its bytes are there before the session reads them.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name. The tests build their own rigs, so an engine's state does
// not pass from one to the next.
class ReplaySessionTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test. Engines get their areas from what is installed here, so
    // this has to come before any rig is built.
    void initTestCase()
    {
        installAreas({[](AreaContext& context) { return std::make_unique<ReplayArea>(context); }});
    }
    void addToEmptyProduction();
    void addBesideOtherInputs();
    void folderAndSettings();
    void refusals_data();
    void refusals();
    void roomForBothInputs_data();
    void roomForBothInputs();
    void aCallerOnTheNetworkWritesOnlyInTheReplayFolder_data();
    void aCallerOnTheNetworkWritesOnlyInTheReplayFolder();
    void aLinkInTheReplayFolderIsNoPlainName_data();
    void aLinkInTheReplayFolderIsNoPlainName();
    void aCallerOnTheNetworkTakesNoSessionOfTheOperator();
    void earlierSessionComesBack();
    void removeEitherInput();
    void removeStopsRecordingAndTransition();
    void presetKeepsSession();
    void presetWithoutSession();
    void clockAndRecording();
    void dirtySaves();
    void mediaFunctionsOnReplayInputs();
    void stateDocument();
};

void ReplaySessionTest::addToEmptyProduction()
{
    Rig rig;
    // The spies are connected before the session opens, so their counts cover exactly that one
    // call.
    QSignalSpy replayChanged(&rig.engine, &Engine::replayChanged);
    QSignalSpy inputsChanged(&rig.engine, &Engine::inputsChanged);
    const FunctionResult r = rig.open();
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.message, successMessage());

    QCOMPARE(rig.titles(), (QStringList{"Game1 - A", "Game1 - B"}));
    // References into the input list: they hold because nothing below adds or removes an input.
    const InputItem& a = rig.state().inputs[0];
    const InputItem& b = rig.state().inputs[1];
    QCOMPARE(a.type, InputType::Replay);
    QCOMPARE(b.type, InputType::ReplayPreview);
    for (const InputItem* item : {&a, &b}) {
        QVERIFY(item->hasAudio);
        // Reopening from a preset must bring back this same duration and position;
        // presetKeepsSession checks that.
        QCOMPARE(item->duration, qint64(-33));
        QCOMPARE(item->position, qint64(0));
        QVERIFY(item->sendToMaster); // the audio defaults of new inputs
        QVERIFY(item->audioAuto);
    }
    // With nothing in the production, input A takes both program and preview. Beside other inputs
    // both stay as they were, which the next test shows.
    QCOMPARE(rig.state().program, a.key);
    QCOMPARE(rig.state().preview, a.key);
    QCOMPARE(rig.engine.lastAddedKey(), a.key);
    // The mute state follows from being on air: A is in program and is heard, B is not and starts
    // muted.
    QVERIFY(!a.muted); // on air
    QVERIFY(b.muted);

    const ReplayState& s = rig.replay();
    QVERIFY(s.active);
    QCOMPARE(s.inputA, a.key);
    QCOMPARE(s.inputB, b.key);
    QCOMPARE(s.config.folder, rig.folder());
    // The four channels alternate between the first two cameras: 1, 2, 1, 2.
    QCOMPARE(s.channels[0].camera, 1);
    QCOMPARE(s.channels[1].camera, 2);
    QCOMPARE(s.channels[2].camera, 1);
    QCOMPARE(s.channels[3].camera, 2);
    // Opening announces the replay state once, however many steps it takes. For the inputs the
    // number of signals is left open, as two of them are added.
    QCOMPARE(replayChanged.count(), 1);
    QVERIFY(inputsChanged.count() >= 1);

    // The session file is written by the opening itself, before there is any event. A new session
    // starts its event ids at 0.
    const QByteArray text = rig.sessionText();
    QVERIFY(text.contains("<replaySession version=\"1\" nextEventId=\"0\">"));
    QVERIFY(text.contains("<options "));
    // All 20 lists are written even when empty. The blank after "<list" keeps the enclosing
    // "<lists>" element out of the count.
    QCOMPARE(text.count("<list "), 20);
}

void ReplaySessionTest::addBesideOtherInputs()
{
    Rig rig;
    const QUuid one = rig.add(QStringLiteral("Cam"), InputType::Camera);
    const QUuid two = rig.add(QStringLiteral("Clip"));
    // Program and preview are set in the state directly, to two different inputs, so a change to
    // either one by the replay would show.
    rig.state().program = one;
    rig.state().preview = two;
    // "InstantReplay" in any case, the folder with native separators.
    QVERIFY(rig.addInput(QStringLiteral("instantreplay|") + QDir::toNativeSeparators(rig.folder(QStringLiteral("x")))).ok);
    QCOMPARE(rig.titles(), (QStringList{"Cam", "Clip", "x - A", "x - B"}));
    QCOMPARE(rig.state().program, one);
    QCOMPARE(rig.state().preview, two);
    // The key reported is that of A although B stands after it in the list: a caller that asks for
    // the last added input gets the replay's main one.
    QCOMPARE(rig.engine.lastAddedKey(), rig.replay().inputA);
    // Here A is not in program, so unlike in an empty production it starts muted.
    QVERIFY(rig.engine.input(rig.replay().inputA)->muted);
}

void ReplaySessionTest::folderAndSettings()
{
    {
        // "Replay" alone: the recording folder + "/Replay".
        QTemporaryDir recordings;
        // test::Rig is used directly because this test needs to know the recording folder and find
        // it empty.
        test::Rig rig(settingsIn(recordings.path()));
        QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Replay")).ok);
        QCOMPARE(rig.state().replay.config.folder, recordings.path() + QStringLiteral("/Replay"));
        QVERIFY(QFile::exists(recordings.path() + QStringLiteral("/Replay/replay-events.xml")));
        QCOMPARE(rig.state().inputs.at(0).title, QStringLiteral("Replay - A"));
        QCOMPARE(rig.state().inputs.at(1).title, QStringLiteral("Replay - B"));
    }
    {
        // A relative folder lies in the recording folder; the path is cleaned.
        QTemporaryDir recordings;
        test::Rig rig(settingsIn(recordings.path()));
        // Blanks around the folder are dropped and the path is then resolved: "games/./a/../b/"
        // becomes "games/b", and its last part "b" gives the titles.
        QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Replay| games/./a/../b/ ")).ok);
        QCOMPARE(rig.state().replay.config.folder, recordings.path() + QStringLiteral("/games/b"));
        QCOMPARE(rig.state().inputs.at(0).title, QStringLiteral("b - A"));
    }
    {
        // A name that starts with ":" is a plain name too, never a folder of
        // the working folder.
        QTemporaryDir recordings;
        test::Rig rig(settingsIn(recordings.path()));
        QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Replay|:night")).ok);
        QCOMPARE(rig.state().replay.config.folder, recordings.path() + QStringLiteral("/:night"));
        QVERIFY(QFile::exists(recordings.path() + QStringLiteral("/:night/replay-events.xml")));
    }
    {
        Rig rig;
        // One long value covers the reading rules: empty parts between bars are skipped, blanks
        // around names and values are dropped, and a repeated property takes its last value, so
        // Buffer=2 followed by Buffer=3 gives 3. Folder= replaces the folder named at the start of
        // the value.
        const FunctionResult r =
            rig.open(QStringLiteral("|Resolution=1280x720|FrameRate=pal 50I|Quality=lq||Buffer=2|Buffer=3 "
                                    "|AutoDelete=True|Camera2=Output1|Storage2=/fast|AudioSource=follow|"
                                    "MasterChannels=ma|InTransition=Fade,500|OutTransition=Merge,800|"
                                    "EventTransition=Cut,0|MatchSpeed=False| PreRoll = 5 |Folder=") +
                     rig.folder(QStringLiteral("other")));
        QVERIFY2(r.ok, qPrintable(r.message));
        const ReplaySessionConfig& c = rig.replay().config;
        QCOMPARE(c.folder, rig.folder(QStringLiteral("other")));
        // Compared as one text, so a failure prints width and height together.
        QCOMPARE(QString::number(c.width) + u'x' + QString::number(c.height), QStringLiteral("1280x720"));
        // The value is brought to its stored form: "pal 50I" is kept as "50i", and likewise "lq"
        // below as "LQ" and "ma" as "MA".
        QCOMPARE(c.frameRate, QStringLiteral("50i"));
        QCOMPARE(c.quality, QStringLiteral("LQ"));
        QCOMPARE(c.buffer, 3);
        QVERIFY(c.autoDelete);
        // Cameras are numbered from 1 in the settings and from 0 in the arrays, so Camera2 and
        // Storage2 land at index 1.
        QCOMPARE(c.cameras[1].kind, qint32(ReplayCameraSource::Output));
        QCOMPARE(c.storage[1], QStringLiteral("/fast"));
        QCOMPARE(c.audioSource, QStringLiteral("Follow"));
        QCOMPARE(c.masterChannels, QStringLiteral("MA"));
        QCOMPARE(c.outTransition, (ReplayTransition{QStringLiteral("Merge"), 800}));
        QCOMPARE(c.eventTransition, (ReplayTransition{QStringLiteral("Cut"), 0}));
        // The pre-roll is kept in the session's state, beside the configuration and not inside it,
        // though it is set in the same way.
        QCOMPARE(rig.replay().preRoll, 5);
        QVERIFY(QFile::exists(rig.folder(QStringLiteral("other")) + QStringLiteral("/replay-events.xml")));
        // The folder named first was not even created: the settings are read in full before
        // anything is made on disk.
        QVERIFY(!QFile::exists(rig.folder()));
    }
}

void ReplaySessionTest::refusals_data()
{
    // The settings are appended to an otherwise valid folder, so the refusal comes from them
    // alone. FILE stands for the path of a plain file that exists only once the test runs.
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("message");
    QTest::newRow("Buffer=9") << "|Buffer=9" << "Buffer must be 1-8 seconds.";
    QTest::newRow("Camera9=1") << "|Camera9=1" << "Unknown replay property: Camera9 (cameras 1-8).";
    // The name must come back as it was typed. "%2" is a place marker to QString::arg, so a
    // message built by chained arg calls could swallow it.
    QTest::newRow("Camera%2=1") << "|Camera%2=1" << "Unknown replay property: Camera%2 (cameras 1-8).";
    // A good setting before a bad one does not help: the whole call is refused. The part " =5 " is
    // quoted without its blanks.
    QTest::newRow("no name") << "|Quality=SQ| =5 " << "Replay settings must be <Property>=<value>: =5";
    QTest::newRow("no equals") << "|Buffer" << "Replay settings must be <Property>=<value>: Buffer";
    // The separator has to be a small "x"; unlike the quality, the resolution is not read in any
    // case.
    QTest::newRow("capital X") << "|Resolution=1920X1080" << "Unknown replay resolution: 1920X1080";
    // A source that is not one of the known outputs is looked up as an input, so the message
    // speaks of an input and not of an output.
    QTest::newRow("Output5") << "|Camera1=Output5" << "Input not found: Output5";
    QTest::newRow("unknown property") << "|Speed=1" << "Unknown replay property: Speed";
    // No folder can be made below a plain file, which makes creation fail on any system without
    // touching permissions.
    QTest::newRow("folder under a file") << "|Folder=FILE/sub" << "The replay session folder cannot be created: FILE/sub";
}

void ReplaySessionTest::refusals()
{
    QFETCH(QString, settings);
    QFETCH(QString, message);
    Rig rig;
    const QString file = rig.folder(QStringLiteral("plain"));
    writeFile(file, "x");
    settings.replace(QStringLiteral("FILE"), file);
    // The settings get the path with forward slashes and the message with native separators, since
    // the message shows it that way. The two differ on Windows.
    message.replace(QStringLiteral("FILE"), QDir::toNativeSeparators(file));
    // Taken after the file is written and before the call: a refused call must not count as a
    // change of state.
    const quint64 revision = rig.engine.stateRevision();
    QSignalSpy replayChanged(&rig.engine, &Engine::replayChanged);
    QCOMPARE(rig.open(settings).message, message);
    QVERIFY(rig.state().inputs.isEmpty());
    // Compared with a default state as a whole, so a setting applied before the refusal and left
    // behind would show.
    QVERIFY(rig.replay() == ReplayState());
    QCOMPARE(rig.engine.stateRevision(), revision);
    QCOMPARE(replayChanged.count(), 0);

    // A second replay input is refused and the first session stays.
    QVERIFY(rig.open().ok);
    // A copy, not a reference: compared with the live state after the refused call, it shows that
    // nothing in the session moved.
    const ReplayState first = rig.replay();
    QCOMPARE(rig.addInput(QStringLiteral("Replay|") + rig.folder(QStringLiteral("second"))).message,
             QStringLiteral("An Instant Replay input already exists."));
    QCOMPARE(rig.state().inputs.size(), 2);
    QVERIFY(rig.replay() == first);
    // The refusal comes before the folder is created, so the attempt leaves nothing on disk.
    QVERIFY(!QFile::exists(rig.folder(QStringLiteral("second"))));
}

// A session is two inputs: with one place left (of the production's, or
// of what callers on the network may fill) it is refused before anything
// changes: no input, no session, no folder, no session file.
void ReplaySessionTest::roomForBothInputs_data()
{
    // The limits in figures: 1000 inputs in all, of which callers on the network may fill 950.
    // With 998 or 948 held the pair just fits, with 999 or 949 one place is left and the session
    // is refused.
    QTest::addColumn<bool>("network");
    QTest::addColumn<int>("held");    // inputs in the production before
    QTest::addColumn<QString>("message"); // empty: added
    // 998 held: A and B bring the production to exactly its limit, which is still allowed.
    QTest::newRow("two places left") << false << kMaxInputs - 2 << "";
    QTest::newRow("one place left")
        << false << kMaxInputs - 1
        << "An Instant Replay adds two inputs, A and B, and the production has room for 1 more (it holds at most "
           "1000 inputs).";
    // 948 held: the pair fills the network's share up to 950, while the production as a whole has
    // 50 places more.
    QTest::newRow("a caller on the network, two places left") << true << kMaxInputs - kInputsKeptForThisComputer - 2
                                                              << "";
    QTest::newRow("a caller on the network, one place left")
        << true << kMaxInputs - kInputsKeptForThisComputer - 1
        << "An Instant Replay adds two inputs, A and B, and callers on the network have room for 1 more (the last 50 "
           "of the 1000 inputs are kept for this computer).";
}

void ReplaySessionTest::roomForBothInputs()
{
    QFETCH(bool, network);
    QFETCH(int, held);
    QFETCH(QString, message);
    QTemporaryDir recordings;
    test::Rig rig(settingsIn(recordings.path()));
    // Fills the production to the number of the row, so that the pair meets the limit exactly.
    while (rig.state().inputs.size() < held)
        rig.add(QStringLiteral("filler"));
    const quint64 revision = rig.engine.stateRevision();
    FunctionCall call;
    // A caller on the network may give a plain name only, while the local call names a full path.
    // Both lie below the recording folder, so one look at that folder later covers either case.
    call.function = QStringLiteral("AddInput");
    call.value
        = network ? QStringLiteral("Replay|rs") : QStringLiteral("Replay|") + recordings.filePath(QStringLiteral("rs"));
    call.untrustedPeer = network;
    const FunctionResult r = rig.engine.dispatch(call);
    if (message.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(rig.state().inputs.size(), held + 2);
        QVERIFY(rig.state().replay.active);
        // A replay function is accepted, so the session that just fitted is really open and not
        // only listed among the inputs.
        QVERIFY(rig.engine.dispatch(QStringLiteral("ReplayPlay"), QString(), QString()).ok);
        return;
    }
    QCOMPARE(r.message, message);
    QCOMPARE(rig.state().inputs.size(), held);
    // The last input is still a filler: A was not added and left behind when there was no room for
    // B.
    QCOMPARE(rig.state().inputs.last().title, QStringLiteral("filler"));
    QVERIFY(rig.state().replay == ReplayState());
    QCOMPARE(rig.engine.stateRevision(), revision);
    // Not even the Replay folder was made: the room is counted before the disk is touched.
    QCOMPARE(QDir(recordings.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // Without a session the same function is refused, the counterpart of the accepted call above.
    QVERIFY(!rig.engine.dispatch(QStringLiteral("ReplayPlay"), QString(), QString()).ok);
}

void ReplaySessionTest::aCallerOnTheNetworkWritesOnlyInTheReplayFolder_data()
{
    // %R is the recording folder, %E a folder elsewhere.
    QTest::addColumn<QString>("value");
    // An empty folder marks the row as one to be refused; the storage column is then not looked
    // at.
    QTest::addColumn<QString>("folder");  // the session's; empty: refused
    QTest::addColumn<QString>("storage"); // camera 2's; empty: the session's
    QTest::newRow("the default") << "Replay" << "%R/Replay" << "";
    QTest::newRow("a plain name") << "Replay|Match 3" << "%R/Replay/Match 3" << "";
    // "fast" lands beside the session's folder, in Replay, and not inside "Final". "Session" means
    // the session's own folder and is stored as an empty text, which the test checks for camera 1.
    QTest::newRow("a plain name, its cameras' storage too")
        << "Replay|Final|Storage2=fast|Storage1=Session" << "%R/Replay/Final" << "%R/Replay/fast";
    QTest::newRow("a folder elsewhere") << "Replay|%E" << "" << "";
    QTest::newRow("the program's logs") << "Replay|%E/ZEVO/logs" << "" << "";
    // The operator may give this very path, as folderAndSettings shows. For a network caller a
    // name with a separator in it is not a plain name.
    QTest::newRow("a relative path") << "Replay|games/b" << "" << "";
    QTest::newRow("a climb") << "Replay|.." << "" << "";
    // The first name would be accepted by itself; the row shows that a later Folder= is held to
    // the same rule.
    QTest::newRow("Folder= elsewhere") << "Replay|x|Folder=%E" << "" << "";
    QTest::newRow("a camera's storage elsewhere") << "Replay|x|Storage2=%E" << "" << "";
}

// A caller on the network without the password names plain folders in the
// recording folder's Replay folder, as its SavePreset names files: nothing
// is written where it names, and the operator's own call is as before.
void ReplaySessionTest::aCallerOnTheNetworkWritesOnlyInTheReplayFolder()
{
    QFETCH(QString, value);
    QFETCH(QString, folder);
    QFETCH(QString, storage);
    // The recording folder inside a folder of the test's, where the
    // operator's ".." leads.
    QTemporaryDir top;
    QTemporaryDir elsewhere;
    QVERIFY(QDir(top.path()).mkdir(QStringLiteral("rec")));
    const QDir recordings(top.filePath(QStringLiteral("rec")));
    // Takes the text by value because replace changes it in place; the row's own text stays usable
    // for the next call.
    const auto placed = [&](QString text) {
        return text.replace(QLatin1String("%R"), recordings.path()).replace(QLatin1String("%E"), elsewhere.path());
    };
    test::Rig rig(settingsIn(recordings.path()));
    FunctionCall call;
    call.function = QStringLiteral("AddInput");
    call.value = placed(value);
    // The one thing that sets this call apart from the operator's: the same value without it is
    // accepted at the end of the test.
    call.untrustedPeer = true;
    const FunctionResult r = rig.engine.dispatch(call);
    if (folder.isEmpty()) {
        QVERIFY(!r.ok);
        QCOMPARE(r.message, localFilesMessage());
        QVERIFY(rig.state().inputs.isEmpty());
        QVERIFY(!rig.state().replay.active);
        // Both places are listed after the refusal: nothing was written where the value points,
        // and no Replay folder was left in the recording folder either.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(QDir(recordings.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    } else {
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(rig.state().replay.config.folder, placed(folder));
        QVERIFY(QFile::exists(placed(folder) + QStringLiteral("/replay-events.xml")));
        QCOMPARE(rig.state().replay.config.storage[1], placed(storage));
        QCOMPARE(rig.state().replay.config.storage[0], QString());
        // Both inputs carry the mark, while those of the operator's own session at the end of the
        // test do not.
        QVERIFY(rig.state().inputs.at(0).elsewhereOnly && rig.state().inputs.at(1).elsewhereOnly);
        // A camera's storage it sets later keeps to the same rule.
        FunctionCall property;
        property.function = QStringLiteral("SetReplayProperty");
        property.untrustedPeer = true;
        // SetReplayProperty parts name and value with a comma, where AddInput uses an equals sign.
        property.value = QStringLiteral("Storage3,") + elsewhere.path();
        QCOMPARE(rig.engine.dispatch(property).message, localFilesMessage());
        QCOMPARE(rig.state().replay.config.storage[2], QString());
        property.value = QStringLiteral("Storage3,slow");
        QVERIFY(rig.engine.dispatch(property).ok);
        // The plain name is completed to a full path when it is set, in the same place as a
        // storage given at the opening: "slow" becomes "<recordings>/Replay/slow".
        QCOMPARE(rig.state().replay.config.storage[2], recordings.path() + QStringLiteral("/Replay/slow"));
        // The limit hangs on the caller and not on the session: one opened from the network still
        // takes any folder from the operator.
        property.untrustedPeer = false;
        property.value = QStringLiteral("Storage3,") + elsewhere.path();
        QVERIFY(rig.engine.dispatch(property).ok);
        QCOMPARE(rig.state().replay.config.storage[2], elsewhere.path());
    }
    // The operator's own names any folder, as before.
    test::Rig own(settingsIn(recordings.path()));
    // Clears what the network's call made, so the operator's call starts from the same disk in
    // accepted and refused rows alike.
    QDir(recordings.path() + QStringLiteral("/Replay")).removeRecursively();
    // Runs for every row, so the values refused above are shown to be good ones that were turned
    // down for the caller alone.
    QVERIFY(own.engine.dispatch(QStringLiteral("AddInput"), QString(), placed(value)).ok);
    QVERIFY(!own.state().inputs.at(0).elsewhereOnly);
}

void ReplaySessionTest::aLinkInTheReplayFolderIsNoPlainName_data()
{
    // The three places where a session takes a folder name; the link must be recognised in each.
    QTest::addColumn<QString>("value");
    QTest::newRow("the session folder") << "Replay|linked";
    QTest::newRow("Folder=") << "Replay|x|Folder=linked";
    QTest::newRow("a camera's storage") << "Replay|x|Storage2=linked";
}

// A name in the Replay folder that is a link (someone else's, to a folder
// elsewhere) leads where the link does: for a caller on the network without
// the password it is no plain name there, and nothing is written where it
// leads; the operator's own call follows it as before.
void ReplaySessionTest::aLinkInTheReplayFolderIsNoPlainName()
{
    QFETCH(QString, value);
    QTemporaryDir recordings;
    QTemporaryDir elsewhere;
    QVERIFY(QDir(recordings.path()).mkpath(QStringLiteral("Replay")));
    const QString link = recordings.filePath(QStringLiteral("Replay/linked"));
    // Creates the link at the second path, leading to the first. The target is a real, writable
    // folder, so a session that followed the link would leave files to be found.
    QVERIFY(QFile::link(elsewhere.path(), link));
    // Lists the target folder anew at each call, so it can be asked again after every step.
    const auto written = [&] {
        return QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    };
    {
        test::Rig rig(settingsIn(recordings.path()));
        FunctionCall call;
        call.function = QStringLiteral("AddInput");
        call.value = value;
        call.untrustedPeer = true;
        const FunctionResult r = rig.engine.dispatch(call);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, localFilesMessage());
        QVERIFY(rig.state().inputs.isEmpty());
        QCOMPARE(written(), QStringList());
        // Nor does a camera's storage set later lead there.
        call.value = QStringLiteral("Replay|own");
        // A real new name is accepted from the same caller, so the refusal before was about the
        // link. It also opens the session that the storage setting below needs.
        QVERIFY(rig.engine.dispatch(call).ok);
        FunctionCall property;
        property.function = QStringLiteral("SetReplayProperty");
        property.untrustedPeer = true;
        property.value = QStringLiteral("Storage3,linked");
        QCOMPARE(rig.engine.dispatch(property).message, localFilesMessage());
        QCOMPARE(rig.state().replay.config.storage[2], QString());
        QCOMPARE(written(), QStringList());
    }
    // The operator's own call names the link, and the session goes where it leads.
    test::Rig own(settingsIn(recordings.path()));
    // The operator gives the full path of the link; finding the session file in the target folder
    // shows that the link itself works.
    QVERIFY(own.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Replay|") + link).ok);
    QVERIFY(written().contains(QStringLiteral("replay-events.xml")));
}

// The operator's session folder in the Replay folder, and a camera's
// storage there, stay the operator's: a caller on the network without the
// password that names them is refused and writes nothing there. Its own
// session folder it may take again, and the operator's own call opens the
// operator's session as before.
void ReplaySessionTest::aCallerOnTheNetworkTakesNoSessionOfTheOperator()
{
    QTemporaryDir recordings;
    const QString show = recordings.filePath(QStringLiteral("Replay/show"));
    QVERIFY(QDir().mkpath(show));
    // The 3 is the mark of this file: a new session starts at 0, so reading 3 at the end proves
    // that the file was loaded and not replaced.
    const QByteArray session = "<?xml version=\"1.0\"?>\n<replaySession version=\"1\" nextEventId=\"3\"/>\n";
    writeFile(show + QStringLiteral("/replay-events.xml"), session);
    const auto contentOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The record of what network callers made is shared by the whole process and outlives the
    // rigs. That is what lets a later session take its folder again, and why it must be emptied
    // here. The guard also runs when a failed check leaves the test early.
    const auto cleanUp = qScopeGuard([] { platform::CallerWrites::shared().reset(); });
    FunctionCall call;
    call.function = QStringLiteral("AddInput");
    call.untrustedPeer = true;
    const QString exists = QStringLiteral("the folder exists, and a caller on the network records only in folders it made itself");
    {
        test::Rig rig(settingsIn(recordings.path()));
        // The folder can be named in front or by Folder=; both forms must meet the same refusal.
        for (const char* value : {"Replay|show", "Replay|x|Folder=show"}) {
            call.value = QLatin1String(value);
            const FunctionResult r = rig.engine.dispatch(call);
            QVERIFY(!r.ok);
            QCOMPARE(r.message, QStringLiteral("The replay session folder cannot be created: show (%1)").arg(exists));
            QVERIFY(rig.state().inputs.isEmpty());
        }
        // Here the session's own folder is new and only the storage belongs to the operator, so
        // the message names the storage folder.
        call.value = QStringLiteral("Replay|mine|Storage2=show");
        FunctionResult r = rig.engine.dispatch(call);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QStringLiteral("The replay storage folder cannot be created: show (%1)").arg(exists));
        // The listing shows that no file was added, the comparison of bytes below that the
        // existing one was not rewritten.
        QCOMPARE(QDir(show).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"replay-events.xml"});
        QCOMPARE(contentOf(show + QStringLiteral("/replay-events.xml")), session);

        // The refused call before named "mine" too; that attempt must not leave the name unusable
        // for its own caller.
        call.value = QStringLiteral("Replay|mine");
        r = rig.engine.dispatch(call);
        QVERIFY2(r.ok, qPrintable(r.message));
        // The folder is now on record as made by a network caller, which is what the next block
        // depends on.
        QVERIFY(platform::CallerWrites::shared().madeFolder(recordings.filePath(QStringLiteral("Replay/mine"))));
    }
    {
        // Its own folder again, in a later session of this run.
        test::Rig rig(settingsIn(recordings.path()));
        // The call still holds "Replay|mine" from the block before, now sent to a new engine. The
        // folder exists this time, and just the shared record tells it from the operator's.
        const FunctionResult r = rig.engine.dispatch(call);
        QVERIFY2(r.ok, qPrintable(r.message));
    }
    test::Rig own(settingsIn(recordings.path()));
    QVERIFY(own.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Replay|") + show).ok);
    QCOMPARE(own.state().replay.nextEventId, 3);
}

void ReplaySessionTest::earlierSessionComesBack()
{
    Rig rig;
    QVERIFY(QDir().mkpath(rig.folder()));
    // The stored next id, 3, is deliberately lower than the id of the event in the list, 9.
    writeFile(rig.folder() + QStringLiteral("/replay-events.xml"),
              "<?xml version=\"1.0\"?>\n<replaySession version=\"1\" nextEventId=\"3\">"
              "<options preRoll=\"4\" idDigits=\"3\"/><tags><tag>Goal</tag></tags>"
              "<lists><list index=\"0\" name=\"Half 1\"><event id=\"9\" in=\"1000\" out=\"2000\" speed=\"0.5\" "
              "cameras=\"3\" text=\"Shot\"/></list></lists></replaySession>");
    // The one setting given here is to join what the file holds, not to replace it.
    QVERIFY(rig.open(QStringLiteral("|Quality=SQ")).ok);
    const ReplayState& s = rig.replay();
    // One above the highest event id, 9 + 1, instead of the 3 in the file: a new event could
    // otherwise get an id that is already in use.
    QCOMPARE(s.nextEventId, 10);
    QCOMPARE(s.preRoll, 4);
    QCOMPARE(s.idDigits, 3);
    QCOMPARE(s.tags, QStringList{QStringLiteral("Goal")});
    QCOMPARE(s.listNames[0], QStringLiteral("Half 1"));
    QCOMPARE(s.lists[0].events.size(), 1);
    QCOMPARE(s.lists[0].events[0].text, QStringLiteral("Shot"));
    QCOMPARE(s.config.quality, QStringLiteral("SQ"));
    QCOMPARE(s.config.folder, rig.folder());
    // The events document shows them.
    QVERIFY(rig.sessionText().contains("text=\"Shot\""));

    // A damaged file leaves the defaults and is not reported.
    Rig other;
    QVERIFY(QDir().mkpath(other.folder()));
    // The XML breaks off inside an open element. The file is there but cannot be read to its end.
    writeFile(other.folder() + QStringLiteral("/replay-events.xml"), "<replaySession><lists>");
    const FunctionResult r = other.open();
    QVERIFY(r.ok);
    QCOMPARE(r.message, successMessage());
    QCOMPARE(other.replay().nextEventId, 0);
}

void ReplaySessionTest::removeEitherInput()
{
    // Runs once for A and once for B, since removing either one must close the whole session.
    for (const int which : {0, 1}) {
        Rig rig;
        const QUuid cam = rig.add(QStringLiteral("Cam"), InputType::Camera);
        QVERIFY(rig.open().ok);
        ReplayEvent e;
        e.id = 1;
        e.text = QStringLiteral("kept");
        // Put into the state without a save, so the event can reach the file only through the save
        // made at the close.
        rig.replay().lists[2].events = {e};
        // Copied, because the session's own keys are reset when it closes.
        const QUuid a = rig.replay().inputA;
        const QUuid b = rig.replay().inputB;
        rig.state().program = a;
        rig.state().preview = b;
        QSignalSpy replayChanged(&rig.engine, &Engine::replayChanged);
        QSignalSpy inputsChanged(&rig.engine, &Engine::inputsChanged);
        const qsizetype undo = EngineTestAccess::undoCount(rig.engine);

        // "Cam" is input 1, so A is number 2 and B number 3: which + 2.
        const FunctionResult r = rig.engine.dispatch(QStringLiteral("RemoveInput"), QString::number(which + 2));
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(rig.titles(), QStringList{QStringLiteral("Cam")});
        QVERIFY(rig.replay() == ReplayState());
        // Both are left empty; the remaining camera is not put on air in place of the replay.
        QVERIFY(rig.state().program.isNull());
        QVERIFY(rig.state().preview.isNull());
        QCOMPARE(replayChanged.count(), 1);
        QVERIFY(inputsChanged.count() >= 1);
        // Closing a session adds no undo step, so it cannot be brought back by an undo.
        QCOMPARE(EngineTestAccess::undoCount(rig.engine), undo);
        // The folder stays, with the file saved at the close.
        QFile file(rig.folder() + QStringLiteral("/replay-events.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("text=\"kept\""));
        QVERIFY(rig.engine.input(cam));
        // Another input is removed as ever.
        QVERIFY(rig.engine.dispatch(QStringLiteral("RemoveInput"), QStringLiteral("1")).ok);
        // The camera was input 1 before and after the pair went; with it the production is empty.
        QVERIFY(rig.state().inputs.isEmpty());
    }
}

void ReplaySessionTest::removeStopsRecordingAndTransition()
{
    Rig rig;
    rig.engine.setReplayControl(&rig.control);
    const QUuid cam = rig.add(QStringLiteral("Cam"), InputType::Camera);
    rig.state().program = cam;
    QVERIFY(rig.open().ok);
    // Reports a recording as the recorder would. The fake never starts one, so the state is set
    // this way.
    rig.area().setReplayRecordingStatus(true, 0, QString());
    QVERIFY(rig.replay().recording);
    // A transition from the camera to replay input A runs.
    QVERIFY(rig.engine.dispatch(QStringLiteral("Fade"), QStringLiteral("2"), QString(), QStringLiteral("1000")).ok);
    QVERIFY(rig.state().transition.running);
    // Input 3 is B, while the transition runs to A: closing the session must end a transition to
    // either of its inputs.
    QVERIFY(rig.engine.dispatch(QStringLiteral("RemoveInput"), QStringLiteral("3")).ok);
    QCOMPARE(rig.control.stops, 1);
    QVERIFY(!rig.state().transition.running);
    QCOMPARE(rig.titles(), QStringList{QStringLiteral("Cam")});
    // Whether the stopped transition leaves the camera or nothing in program is left open; what
    // counts is that no removed input stays there.
    QVERIFY(rig.state().program.isNull() || rig.state().program == cam);

    // Without recording nothing is stopped.
    QVERIFY(rig.open().ok);
    // This time no recording was reported after the opening, so the recorder is left alone and its
    // count stays at 1.
    QVERIFY(rig.engine.dispatch(QStringLiteral("RemoveInput"), QStringLiteral("2")).ok);
    QCOMPARE(rig.control.stops, 1);
}

void ReplaySessionTest::presetKeepsSession()
{
    Rig rig;
    rig.engine.setReplayControl(&rig.control);
    rig.add(QStringLiteral("Cam"), InputType::Camera);
    QVERIFY(rig.open(QStringLiteral("|Resolution=1280x720|Camera1=1")).ok);
    ReplayState& s = rig.replay();
    // Values that differ from those of a new session, so that reopening with the defaults could
    // not pass for keeping them.
    s.channelMode = QStringLiteral("B");
    s.channels[0].camera = 3;
    s.channels[3].camera = 7;
    s.quad = true;
    ReplayEvent e;
    e.id = 4;
    e.text = QStringLiteral("from the folder");
    s.lists[1].events = {e};
    s.nextEventId = 5;
    // Writes the event to the session folder before the preset data is taken, so the file holds it
    // when the session is opened again.
    QVERIFY(saveSession(s));
    // Copies are needed: s refers to the live state, which is reset when loading closes the
    // session.
    const ReplaySessionConfig config = s.config;
    const QUuid a = s.inputA;
    const QUuid b = s.inputB;
    rig.area().setReplayRecordingStatus(true, 0, QString());

    const PresetData data = rig.engine.presetData();
    QVERIFY(presetPart(data).hasReplay);
    // Loading closes the running session first (recording stops), then
    // opens the one the preset names.
    rig.item(a).duration = 5000;
    rig.item(a).position = 1200;
    PresetData reopened = data;
    // The inputs go into the preset with the altered duration and position, to show that reopening
    // sets these back instead of keeping them.
    reopened.inputs = rig.state().inputs;
    QSignalSpy replayChanged(&rig.engine, &Engine::replayChanged);
    rig.engine.loadPresetData(reopened, QString());
    QCOMPARE(rig.control.stops, 1);
    // One signal for the close and one for the opening.
    QCOMPARE(replayChanged.count(), 2);
    const ReplayState& back = rig.replay();
    QVERIFY(back.active);
    QVERIFY(!back.recording);
    QCOMPARE(back.inputA, a);
    QCOMPARE(back.inputB, b);
    QVERIFY(back.config == config);
    QCOMPARE(back.channelMode, QStringLiteral("B"));
    QCOMPARE(back.channels[0].camera, 3);
    // Not changed above, so it still has the camera of a new session, between the two that were
    // changed.
    QCOMPARE(back.channels[1].camera, 2);
    QCOMPARE(back.channels[3].camera, 7);
    QVERIFY(back.quad);
    QCOMPARE(back.nextEventId, 5);
    QCOMPARE(back.lists[1].events.value(0).text, QStringLiteral("from the folder"));
    QCOMPARE(rig.engine.input(a)->duration, qint64(-33));
    QCOMPARE(rig.engine.input(a)->position, qint64(0));

    // The first Replay and ReplayPreview inputs of the list are the pair.
    PresetData swapped = data;
    swapped.inputs = rig.state().inputs;
    // The list goes from Cam, A, B to Cam, B, A. The pair is found by input type, so A and B keep
    // their parts whatever their order.
    std::swap(swapped.inputs[1], swapped.inputs[2]);
    rig.engine.loadPresetData(swapped, QString());
    QCOMPARE(rig.replay().inputA, a);
    QCOMPARE(rig.replay().inputB, b);
}

void ReplaySessionTest::presetWithoutSession()
{
    Rig rig;
    QVERIFY(rig.open().ok);
    // Changed after the opening without a save, so the text in the file later must come from the
    // close.
    rig.replay().lists[0].events = {ReplayEvent{}};
    rig.replay().lists[0].events[0].text = QStringLiteral("saved at close");
    // Taken while the session runs; the loads below start from this one set of data, each with
    // something else left out.
    PresetData data = rig.engine.presetData();

    // A preset without the element: the session closes, its file saved.
    PresetData none = data;
    // Only the replay part is taken out; the two inputs are still in the preset, and they alone do
    // not open a session.
    none.areaParts.remove(presetPartKey());
    rig.engine.loadPresetData(none, QString());
    QVERIFY(!rig.replay().active);
    QFile file(rig.folder() + QStringLiteral("/replay-events.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("saved at close"));

    // The element without its two inputs opens nothing.
    PresetData noInputs = data;
    noInputs.inputs.clear();
    rig.engine.loadPresetData(noInputs, QString());
    QVERIFY(!rig.replay().active);

    // A new production has no session either.
    rig.engine.loadPresetData(data, QString());
    // The complete data opens the session, so the load before it failed for want of the inputs and
    // nothing else.
    QVERIFY(rig.replay().active);
    QVERIFY(rig.engine.dispatch(QStringLiteral("NewPreset")).ok);
    QVERIFY(!rig.replay().active);
}

void ReplaySessionTest::clockAndRecording()
{
    Rig rig;
    rig.clock->set(10000);
    ReplayArea& area = rig.area();
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // Built between two readings of the system time, so its replay clock must start within them.
    Rig fresh; // its bases are taken at registration
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    ReplayArea& clock = fresh.area();
    const qint64 start = clock.replayNowMs();
    QVERIFY(start >= before && start <= after);
    // From its start the replay clock moves with the engine's clock alone. That clock stands still
    // until the test moves it, which is why exact times can be compared below.
    fresh.clock->advance(1500);
    QCOMPARE(clock.replayNowMs(), start + 1500);

    // Nothing without a session.
    QSignalSpy messages(&rig.engine, &Engine::replayMessage);
    // Reports can arrive when no session is open; they are dropped, the text included.
    area.setReplayRecordingStatus(true, 0, QStringLiteral("Recording"));
    area.reportReplayRange(5, 9);
    QVERIFY(rig.replay() == ReplayState());
    QCOMPARE(messages.count(), 0);

    QVERIFY(rig.open().ok);
    QCOMPARE(area.replayFirstMs(), qint64(0));
    QCOMPARE(area.replayLastMs(), qint64(0));
    // A first time below zero is not taken, and the times stay at 0, which means unknown.
    area.reportReplayRange(-5, 0);
    QCOMPARE(rig.replay().firstMs, qint64(0));
    QCOMPARE(rig.replay().lastMs, qint64(0));

    QSignalSpy replayChanged(&rig.engine, &Engine::replayChanged);
    // Switched off first, to show that the start of a recording goes back to live.
    rig.replay().live = false;
    const quint64 revision = rig.engine.stateRevision();
    area.setReplayRecordingStatus(true, 0, QStringLiteral("Recording"));
    // Read after the report, but equal to the time the report used, as the clock has not moved. A
    // start time of 0 means now.
    const qint64 now = area.replayNowMs();
    const ReplayState& s = rig.replay();
    QVERIFY(s.recording);
    QVERIFY(s.live);
    QCOMPARE(s.recordingStartMs, now);
    QCOMPARE(s.firstMs, now);
    QCOMPARE(s.status, QStringLiteral("Recording"));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Recording"));
    QCOMPARE(replayChanged.count(), 1);
    QVERIFY(rig.engine.stateRevision() > revision);

    // While recording the first time is the recording start when unknown,
    // and the last time is now.
    rig.replay().firstMs = 0;
    // The query falls back on the recording start; the field itself was set to 0 just above.
    QCOMPARE(area.replayFirstMs(), now);
    rig.clock->advance(2000);
    // While recording, the last time is worked out from the clock, without any report of a range.
    QCOMPARE(area.replayLastMs(), now + 2000);
    area.reportReplayRange(now - 100, now + 500);
    QCOMPARE(s.firstMs, now - 100);
    QCOMPARE(s.lastMs, now + 500);
    area.reportReplayRange(now, now + 100); // the last time never goes down
    QCOMPARE(s.lastMs, now + 500);
    // Range reports change the times without a signal; the one counted is from the recording
    // start.
    QCOMPARE(replayChanged.count(), 1);

    // A second start report keeps the start; the given start time counts
    // only for a new recording.
    area.setReplayRecordingStatus(true, now + 9999, QString());
    QCOMPARE(s.recordingStartMs, now);
    // An empty text is not announced, so the count stays at the one message from the start.
    QCOMPARE(messages.count(), 1);

    area.setReplayRecordingStatus(false, 0, QStringLiteral("Stopped"));
    QVERIFY(!s.recording);
    // The stop fixes the last time at the current one, now + 2000, ahead of the now + 500 reported
    // before. From here on it no longer follows the clock.
    QCOMPARE(s.lastMs, now + 2000);
    QCOMPARE(area.replayLastMs(), now + 2000);
    // With the recording stopped, an end of 0 is taken as it is, although a lower end was ignored
    // while recording.
    area.reportReplayRange(now, 0);
    QCOMPARE(s.lastMs, qint64(0));

    // A given start time is taken.
    area.setReplayRecordingStatus(true, 12345, QString());
    QCOMPARE(s.recordingStartMs, qint64(12345));
    QCOMPARE(s.firstMs, now); // known already
}

void ReplaySessionTest::dirtySaves()
{
    Rig rig;
    QVERIFY(rig.open().ok);
    QSignalSpy replayChanged(&rig.engine, &Engine::replayChanged);
    QSignalSpy messages(&rig.engine, &Engine::replayMessage);
    rig.replay().listNames[4] = QStringLiteral("Five");
    const quint64 revision = rig.engine.stateRevision();
    // Reached through the engine here and through the area further down; both ways lead to the
    // same save and signal.
    replaySession(rig.engine)->replayDirty();
    QVERIFY(rig.sessionText().contains("name=\"Five\""));
    QCOMPARE(replayChanged.count(), 1);
    QCOMPARE(messages.count(), 0);
    // Exactly one step: the save and the signal together count as a single change of state.
    QCOMPARE(rig.engine.stateRevision(), revision + 1);

    // A failed save is reported, and the change still announced.
    const QString file = rig.folder(QStringLiteral("plain"));
    writeFile(file, "x");
    // A folder below a plain file, so the save must fail on any system.
    rig.replay().config.folder = file + QStringLiteral("/sub");
    rig.area().replayDirty();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toString(),
             QStringLiteral("Replay session file cannot be written: %1/sub/replay-events.xml").arg(file));
    QCOMPARE(replayChanged.count(), 2);
    // The failed save does not take the change back; it lives on in the state.
    QCOMPARE(rig.replay().listNames[4], QStringLiteral("Five"));
}

void ReplaySessionTest::mediaFunctionsOnReplayInputs()
{
    Rig rig;
    // A replay input without a session (as a preset might bring).
    rig.add(QStringLiteral("old"), InputType::Replay);
    // The type of the input is not enough: without an open session its media functions are
    // refused.
    QCOMPARE(rig.engine.dispatch(QStringLiteral("Play"), QStringLiteral("1")).message,
             QStringLiteral("There is no Instant Replay input."));
    // Such an input can still be removed, and its going clears the way for a real session.
    QVERIFY(rig.engine.dispatch(QStringLiteral("RemoveInput"), QStringLiteral("1")).ok);

    QVERIFY(rig.open().ok);
    // Input B's channel; the rest is in tst_replayplayback.
    rig.replay().channels[1].playing = true;
    // Input 2 is B, whose channel is at index 1; the pause acts on the replay channel and not on
    // the input.
    QCOMPARE(rig.engine.dispatch(QStringLiteral("Pause"), QStringLiteral("2")).message, successMessage());
    QVERIFY(!rig.replay().channels[1].playing);
    // Not every media function has a meaning for a channel; this one is refused with a pointer to
    // the Replay functions.
    QCOMPARE(rig.engine.dispatch(QStringLiteral("Loop"), QStringLiteral("1")).message,
             QStringLiteral("Input 1 is a replay channel: use the Replay functions."));
}

void ReplaySessionTest::stateDocument()
{
    Rig rig;
    QVERIFY(rig.open().ok);
    const QString xml = buildStateXml(rig.engine);
    const qsizetype a = xml.indexOf(QStringLiteral("title=\"Game1 - A\""));
    const qsizetype b = xml.indexOf(QStringLiteral("title=\"Game1 - B\""));
    // Both titles are found, A before B, which makes them usable as bounds for the next check.
    QVERIFY(a > 0 && b > a);
    const qsizetype replay = xml.indexOf(QStringLiteral("<replay live=\"True\" recording=\"False\" channelMode=\"AB\""));
    // The element stands after A's title and before B's, so it belongs to input A. On failure the
    // whole document is printed.
    QVERIFY2(replay > a && replay < b, qPrintable(xml));
    // B has no such element of its own; the blank in the search text keeps longer element names
    // out of the count.
    QCOMPARE(xml.count(QStringLiteral("<replay ")), 1);
}

// Runs the tests with a core application and no window system, so they also work on a machine
// without a display. The include below it is needed because a class with Q_OBJECT is defined in
// this source file.
QTEST_GUILESS_MAIN(ReplaySessionTest)
#include "tst_replaysession.moc"
