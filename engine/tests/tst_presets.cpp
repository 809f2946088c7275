// Presets on the engine's side: the production as preset data and back, the
// preset functions with their messages, refused files, missing media, the
// last preset (its bytes made on the engine's other thread too), a new
// production and its placeholder inputs, and the change test.
#include "engine/area.h"
#include "engine/preset/presetfiles.h"
#include "engine/preset/presetsecrets.h"
#include "engine/preset/presetsection.h"
#include "engine/preset/presetxml.h"
#include "engine/tests/enginefixture.h"
#include "callers/callerwrites.h"
#include "platform/files.h"
#include "platform/secrets.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <atomic>
#include <optional>

using namespace tolv;
using namespace tolv::test;

namespace {

QString writeText(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
    return path;
}

// A production with something set in every part a preset keeps.
struct Production : Rig {
    QTemporaryDir dir;
    QUuid colour, video, camera, blank;

    Production()
    {
        const QString media = writeText(dir.filePath(QStringLiteral("clip.mp4")), "not really a video");
        colour = add(QStringLiteral("Red"), InputType::Colour);
        item(colour).colour = QColor(200, 10, 20);
        item(colour).category = 3;
        video = add(QStringLiteral("Clip"), InputType::Video);
        InputItem& v = item(video);
        v.file = media;
        v.hasAudio = true;
        v.audioAuto = false;
        v.volume = 42.5;
        v.balance = -0.25;
        v.loop = true;
        v.rate = 1.5;
        v.position = 1200;
        v.duration = 5000;
        v.audio.busses = 0b101;  // buses A and C
        v.audio.eq = true;
        v.audio.eqDb[2] = 3.5;
        v.audio.delayMs = 120;
        camera = add(QStringLiteral("Cam"), InputType::Camera);
        item(camera).deviceId = QStringLiteral("cam-1");
        item(camera).deviceName = QStringLiteral("Front");
        item(camera).width = 1280;
        item(camera).height = 720;
        blank = add(QStringLiteral("Blank"));
        item(blank).collapsed = true;
        item(blank).clickAction = QStringLiteral("Cut");

        state().program = camera;
        state().preview = video;
        state().transitionButtons[1] = {QStringLiteral("Wipe"), 750};
        state().overlaySettings[0].type = 1;
        state().overlaySettings[0].zoom = 0.8;
        state().overlaySettings[0].panX = 0.1;
        state().overlaySettings[9].stingerInput = video;
        state().overlaySettings[9].stingerCutPoint = 300;
        state().masterVolume = 80;
        state().masterGainDb = 3;
        state().headphonesVolume = 60;
        state().audioMix.buses[0].volume = 55;
        state().audioMix.buses[0].sendToMaster = true;
        state().audioMix.master.compressor = true;

        Shortcut general{QStringLiteral("F1"), QStringLiteral("Cut"), QString(), QString()};
        Shortcut own{QStringLiteral("F2"), QStringLiteral("PreviewInput"), QStringLiteral("2"), QString()};
        own.duration = 2500;
        own.presetOnly = true;
        engine.setShortcuts({general, own});
    }
};

// A preset element of its own that notes the thread that read it: a
// production saved with the area holds one.
std::atomic<QThread*> readOn{nullptr};

class ThreadProbe final : public preset::Section {
public:
    void writeProduction(QXmlStreamWriter& writer, const PresetData&) const override
    {
        writer.writeEmptyElement(QStringLiteral("threadProbe"));
    }
    bool readElement(QXmlStreamReader& reader, InputItem* item, PresetData&) const override
    {
        if (item || reader.name() != QLatin1String("threadProbe"))
            return false;
        readOn = QThread::currentThread();
        return true;
    }
};

class ProbeArea final : public Area {
public:
    QString name() const override { return QStringLiteral("probe"); }
    const preset::Section* presetSection() const override { return &section_; }

private:
    ThreadProbe section_;
};

// While it lives, every engine made has the probe area.
struct WithProbe {
    WithProbe()
    {
        installAreas({[](AreaContext&) -> std::unique_ptr<Area> { return std::make_unique<ProbeArea>(); }});
    }
    ~WithProbe() { installAreas({}); }
};

// A preset section that keeps the title of one input as its secret in a
// store of the test's, as the inputs' own sections keep theirs.
class TitleSecret final : public preset::Section {
public:
    void writeInput(QXmlStreamWriter&, const InputItem& item) const override
    {
        if (item.key != key)
            return;
        platform::secrets::SecretStore store(folder);
        preset::keepSecret(store, name(), item.title, QString(), false);
    }
    QString name() const { return preset::inputSecretName(key, QLatin1StringView("title")); }
    QString folder;
    QUuid key;
};

class TitleSecretArea final : public Area {
public:
    explicit TitleSecretArea(const TitleSecret& section) : section_(section) {}
    QString name() const override { return QStringLiteral("titlesecret"); }
    const preset::Section* presetSection() const override { return &section_; }

private:
    const TitleSecret& section_;
};

// While it lives, every engine made has the area of its section.
struct WithTitleSecret {
    TitleSecret section;
    WithTitleSecret()
    {
        installAreas({[this](AreaContext&) -> std::unique_ptr<Area> {
            return std::make_unique<TitleSecretArea>(section);
        }});
    }
    ~WithTitleSecret() { installAreas({}); }
};

QList<Shortcut> presetOnly(const QList<Shortcut>& list)
{
    QList<Shortcut> out;
    for (const Shortcut& s : list) {
        if (s.presetOnly)
            out.append(s);
    }
    return out;
}

} // namespace

class PresetsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void roundTripThroughFile();
    void loadResetsRunningState();
    void saveNames_data();
    void saveNames();
    void fileNamesFromCalls();
    void saveBackAndNeverSaved();
    void saveFailureChangesNothing();
    void refusedOpens_data();
    void refusedOpens();
    void presetOfTheMostInputsOpens();
    void networkCallersNameFilesOnly();
    void networkCallersReplaceNoFile();
    void networkSavesLeaveTheProductionsFile();
    void networkCallersOpenTheirOwnFolderOnly_data();
    void networkCallersOpenTheirOwnFolderOnly();
    void networkCallersPresetsAreHeld();
    void presetsReadAheadOffTheGuiThread();
    void whatIsNotReadAhead_data();
    void whatIsNotReadAhead();
    void missingFiles();
    void lastPreset();
    void lastPresetLater();
    void newPreset();
    void placeholderAdoption();
    void placeholderWhileRecording();
    void placeholderTouched_data();
    void placeholderTouched();
    void dirtyTest();
    void registeredInOrder();
};

void PresetsTest::initTestCase()
{
    // The autosave file goes to a test folder of its own.
    QStandardPaths::setTestModeEnabled(true);
}

void PresetsTest::init()
{
    QFile::remove(Engine::lastPresetPath());
}

void PresetsTest::cleanupTestCase()
{
    QFile::remove(Engine::lastPresetPath());
}

void PresetsTest::roundTripThroughFile()
{
    Production p;
    const QString file = p.dir.filePath(QStringLiteral("show"));
    QSignalSpy saved(&p.engine, &Engine::presetChanged);
    FunctionResult r = p.engine.dispatch(QStringLiteral("SavePreset"), QString(), file);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.message, successMessage());
    QCOMPARE(saved.count(), 1);
    QCOMPARE(p.engine.presetPath(), QFileInfo(file + ".zevo").absoluteFilePath());
    QVERIFY(!p.engine.presetDirty());

    Rig other;
    other.engine.setShortcuts({Shortcut{QStringLiteral("F9"), QStringLiteral("Cut"), QString(), QString()}});
    QSignalSpy seeks(&other.engine, &Engine::mediaSeekRequested);
    QSignalSpy opened(&other.engine, &Engine::presetChanged);
    r = other.engine.dispatch(QStringLiteral("OpenPreset"), QString(), p.engine.presetPath());
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.message, successMessage());
    QCOMPARE(opened.count(), 1);
    QCOMPARE(other.engine.presetPath(), p.engine.presetPath());

    const SwitcherState& a = p.engine.state();
    const SwitcherState& b = other.engine.state();
    QCOMPARE(b.inputs.size(), a.inputs.size());
    for (qsizetype i = 0; i < a.inputs.size(); ++i) {
        InputItem expected = a.inputs[i];
        // Automatic audio follows the on-air state after loading.
        if (expected.hasAudio && expected.audioAuto)
            expected.muted = expected.key != a.program;
        // The reader gives every input a colour, black unless the file names one.
        if (!expected.colour.isValid())
            expected.colour = QColor(Qt::black);
        QVERIFY2(b.inputs[i] == expected, qPrintable(expected.title));
    }
    QCOMPARE(b.program, a.program);
    QCOMPARE(b.preview, a.preview);
    QCOMPARE(b.transitionButtons, a.transitionButtons);
    QCOMPARE(b.overlaySettings, a.overlaySettings);
    QCOMPARE(b.masterVolume, a.masterVolume);
    QCOMPARE(b.masterGainDb, a.masterGainDb);
    QCOMPARE(b.headphonesVolume, a.headphonesVolume);
    QCOMPARE(b.audioMix, a.audioMix);

    // The opener keeps its general shortcuts and takes the production's own.
    QCOMPARE(other.engine.shortcuts().size(), 2);
    QCOMPARE(other.engine.shortcuts().first().key, QStringLiteral("F9"));
    QCOMPARE(presetOnly(other.engine.shortcuts()), presetOnly(p.engine.shortcuts()));

    // Playback resumes where it was saved.
    QCOMPARE(seeks.count(), 1);
    QCOMPARE(seeks.first().at(0).toUuid(), p.video);
    QCOMPARE(seeks.first().at(1).toLongLong(), 1200);

    // Both productions give the same preset.
    QCOMPARE(other.engine.presetContent(), p.engine.presetContent());
    QVERIFY(!other.engine.presetDirty());
}

void PresetsTest::loadResetsRunningState()
{
    Desk desk;
    QVERIFY(desk.call(QStringLiteral("RemoveInput"), QStringLiteral("3")).ok);
    desk.item(desk.a).hasAudio = true;
    desk.item(desk.b).hasAudio = true;
    PresetData data = desk.engine.presetData();
    data.hasRecording = false;
    data.hasOutputConfig = false;

    desk.state().transition.running = true;
    desk.state().transition.to = desk.b;
    desk.state().fader = 120;
    desk.state().overlays[2].key = desk.a;
    desk.state().overlays[2].state = OverlayChannel::On;
    desk.state().fadeToBlack = true;
    desk.state().fadeLevel = 0.5;
    desk.item(desk.a).playing = true;
    Settings settings = desk.engine.settings();
    settings.recording.stem = QStringLiteral("keep");
    desk.engine.setSettings(settings);

    desk.engine.loadPresetData(data, QStringLiteral("/x/show.zevo"));
    const SwitcherState& s = desk.engine.state();
    QVERIFY(!s.transition.running);
    QCOMPARE(s.fader, 0);
    for (const OverlayChannel& channel : s.overlays)
        QCOMPARE(channel, OverlayChannel());
    QVERIFY(!s.fadeToBlack);
    QCOMPARE(s.fadeLevel, 0.0);
    QVERIFY(!s.inputs[0].playing);
    QCOMPARE(EngineTestAccess::undoCount(desk.engine), 0);
    QCOMPARE(desk.call(QStringLiteral("Undo")).message, QStringLiteral("Nothing to undo."));
    // Automatic audio: programme input heard, the other muted.
    QVERIFY(!s.inputs[0].muted);
    QVERIFY(s.inputs[1].muted);
    // Sections the data does not carry leave the engine's values alone.
    QCOMPARE(desk.engine.settings().recording.stem, QStringLiteral("keep"));
    QCOMPARE(desk.engine.presetPath(), QStringLiteral("/x/show.zevo"));
}

void PresetsTest::saveNames_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");

    QTest::newRow("no extension") << "show" << "show.zevo";
    QTest::newRow("zevo kept") << "show.zevo" << "show.zevo";
    QTest::newRow("upper case kept") << "show.ZEVO" << "show.ZEVO";
    QTest::newRow("plain XML kept") << "show.xml" << "show.xml";
    QTest::newRow("XML any case") << "show.XML" << "show.XML";
    QTest::newRow("other suffix") << "show.txt" << "show.txt.zevo";
    QTest::newRow("blanks around") << "  show  " << "show.zevo";
}

void PresetsTest::saveNames()
{
    QFETCH(QString, value);
    QFETCH(QString, written);
    QTemporaryDir dir;
    Production p;
    const QString path = dir.path() + QLatin1Char('/') + value.trimmed();
    const FunctionResult r = p.engine.dispatch(QStringLiteral("SavePreset"), QString(),
                                               value.startsWith(' ') ? "  " + path + "  " : path);
    QVERIFY2(r.ok, qPrintable(r.message));
    const QString expected = dir.filePath(written);
    QVERIFY(QFileInfo(expected).isFile());
    QCOMPARE(p.engine.presetPath(), expected);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// Names that cannot name a preset file are refused before anything is
// written; a relative name lies in the documents folder, never the working
// folder.
void PresetsTest::fileNamesFromCalls()
{
    QTemporaryDir dir;
    Production p;
    const QString nul = dir.filePath(QStringLiteral("cut")) + QChar(0) + QStringLiteral("short");
    for (const QString& value : {nul, dir.filePath(QStringLiteral("folder/")), dir.path() + QStringLiteral("/a\tb")}) {
        const FunctionResult r = p.engine.dispatch(QStringLiteral("SavePreset"), QString(), value);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.startsWith(QLatin1String("Preset file cannot be written: ")), qPrintable(r.message));
        QVERIFY(r.message.endsWith(QLatin1String("(not a file name)")));
    }
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    QCOMPARE(p.engine.dispatch(QStringLiteral("OpenPreset"), QString(), nul).message,
             QStringLiteral("Preset file cannot be opened: ") + nul);

    // The test run gives the test a home, and so a documents folder, of its own.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString cwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const FunctionResult saved = p.engine.dispatch(QStringLiteral("SavePreset"), QString(), QStringLiteral("relative-show"));
    QDir::setCurrent(cwd);
    QVERIFY2(saved.ok, qPrintable(saved.message));
    QCOMPARE(p.engine.presetPath(), QDir(documents).filePath(QStringLiteral("relative-show.zevo")));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("relative-show.zevo"))));
    QVERIFY(QFile::remove(p.engine.presetPath()));
}

void PresetsTest::saveBackAndNeverSaved()
{
    Production p;
    FunctionResult r = p.engine.dispatch(QStringLiteral("SavePreset"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("Value (preset file) is required: this production was never saved."));

    const QString file = p.dir.filePath(QStringLiteral("a.zevo"));
    QVERIFY(p.engine.dispatch(QStringLiteral("SavePreset"), QString(), file).ok);
    Rig other;
    QVERIFY(other.engine.dispatch(QStringLiteral("OpenPreset"), QString(), file).ok);
    other.item(other.engine.inputAt(1)->key).title = QStringLiteral("Renamed");
    QVERIFY(other.engine.presetDirty());
    // Without a Value the production goes back to the file it came from.
    r = other.engine.dispatch(QStringLiteral("SavePreset"));
    QVERIFY2(r.ok, qPrintable(r.message));
    QVERIFY(!other.engine.presetDirty());
    PresetData read;
    QVERIFY(preset::readFile(file, &read, nullptr));
    QCOMPARE(read.inputs.first().title, QStringLiteral("Renamed"));

    // A new production has no file again.
    QVERIFY(other.engine.dispatch(QStringLiteral("NewPreset")).ok);
    r = other.engine.dispatch(QStringLiteral("SavePreset"));
    QCOMPARE(r.message, QStringLiteral("Value (preset file) is required: this production was never saved."));
}

void PresetsTest::saveFailureChangesNothing()
{
    Production p;
    // A regular file where the folder should be: neither folder nor file can be made.
    const QString blocker = writeText(p.dir.filePath(QStringLiteral("blocker")), "x");
    QSignalSpy changed(&p.engine, &Engine::presetChanged);
    const FunctionResult r =
        p.engine.dispatch(QStringLiteral("SavePreset"), QString(), blocker + QStringLiteral("/show.zevo"));
    QVERIFY(!r.ok);
    QVERIFY2(r.message.startsWith(QStringLiteral("Preset file cannot be written: %1/show.zevo (").arg(blocker)),
             qPrintable(r.message));
    QCOMPARE(changed.count(), 0);
    QVERIFY(p.engine.presetPath().isEmpty());
}

void PresetsTest::refusedOpens_data()
{
    QTest::addColumn<QString>("file");  // name in the test folder, or a literal value
    QTest::addColumn<QByteArray>("content");  // empty: no file is made
    QTest::addColumn<bool>("recording");
    QTest::addColumn<QString>("message");  // %1: the path
    // To a caller on the network without the password: a missing, foreign
    // or broken file is one answer, which tells nothing of what is there.
    QTest::addColumn<QString>("networkMessage");

    const QByteArray good = "<?xml version=\"1.0\"?><zevoPreset version=\"1\"></zevoPreset>";
    const QString cannotOpen = QStringLiteral("Preset file cannot be opened: %1");
    QTest::newRow("spaces only") << "   " << QByteArray() << false << "Value (preset file) is required."
                                 << "Value (preset file) is required.";
    QTest::newRow("recording") << "good.zevo" << good << true << "Cannot open a preset while recording."
                               << "Cannot open a preset while recording.";
    QTest::newRow("missing") << "none.zevo" << QByteArray() << false << cannotOpen << cannotOpen;
    QTest::newRow("foreign") << "other.xml" << QByteArray("<?xml version=\"1.0\"?><svg/>") << false
                             << "Not an ZEVO preset file." << cannotOpen;
    QTest::newRow("newer") << "newer.zevo" << QByteArray("<zevoPreset version=\"2\"/>") << false
                           << "Unsupported preset version 2." << cannotOpen;
    QTest::newRow("damaged") << "cut.zevo" << QByteArray("<zevoPreset version=\"1\"><inputs><input ") << false
                             << "Preset file is damaged: " << cannotOpen;
    QByteArray crowded = "<?xml version=\"1.0\"?><zevoPreset version=\"1\"><inputs>";
    for (int i = 0; i <= kMaxInputs; ++i)
        crowded += "<input type=\"Blank\" title=\"" + QByteArray::number(i) + "\"/>";
    crowded += "</inputs></zevoPreset>";
    QTest::newRow("more inputs than a production holds") << "crowded.zevo" << crowded << false
                                                         << tooManyInputsMessage() << cannotOpen;
    // (empty: whatever the system says)
    QTest::newRow("a folder") << "." << QByteArray() << false << QString() << cannotOpen;
}

// A preset of as many inputs as a production holds opens whole.
void PresetsTest::presetOfTheMostInputsOpens()
{
    Production p;
    while (p.state().inputs.size() < kMaxInputs)
        p.add(QString::number(p.state().inputs.size()));
    const QString file = p.dir.filePath(QStringLiteral("full.zevo"));
    QVERIFY(p.engine.dispatch(QStringLiteral("SavePreset"), QString(), file).ok);
    Rig other;
    const FunctionResult r = other.engine.dispatch(QStringLiteral("OpenPreset"), QString(), file);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(other.engine.state().inputs.size(), kMaxInputs);
    QCOMPARE(other.engine.state().inputs.last().title, QString::number(kMaxInputs - 1));
}

void PresetsTest::refusedOpens()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(bool, recording);
    QFETCH(QString, message);
    QFETCH(QString, networkMessage);
    Production p;
    const QString saved = p.dir.filePath(QStringLiteral("before.zevo"));
    QVERIFY(p.engine.dispatch(QStringLiteral("SavePreset"), QString(), saved).ok);
    QString path = file.trimmed().isEmpty() ? file : p.dir.filePath(file);
    if (!content.isEmpty())
        writeText(path, content);
    if (recording)
        p.engine.setRecordingStatus(true, QString());

    const SwitcherState before = p.engine.state();
    const QByteArray content0 = p.engine.presetContent();
    QSignalSpy changed(&p.engine, &Engine::presetChanged);
    QSignalSpy inputs(&p.engine, &Engine::inputsChanged);
    const FunctionResult r = p.engine.dispatch(QStringLiteral("OpenPreset"), QString(), path);
    QVERIFY(!r.ok);
    if (message.isEmpty())
        QVERIFY(!r.message.isEmpty());
    else if (message.endsWith(QLatin1String(": ")))
        QVERIFY2(r.message.startsWith(message), qPrintable(r.message));
    else
        QCOMPARE(r.message, message.contains(QLatin1String("%1")) ? message.arg(path) : message);
    FunctionCall fromNetwork;
    fromNetwork.function = QStringLiteral("OpenPreset");
    fromNetwork.value = path;
    fromNetwork.untrustedPeer = true;
    const FunctionResult network = p.engine.dispatch(fromNetwork);
    QVERIFY(!network.ok);
    QCOMPARE(network.message, networkMessage.contains(QLatin1String("%1")) ? networkMessage.arg(path.trimmed()) : networkMessage);
    QCOMPARE(p.engine.state().inputs, before.inputs);
    QCOMPARE(p.engine.presetContent(), content0);
    QCOMPARE(p.engine.presetPath(), saved);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(inputs.count(), 0);
}

// A caller on the network without the password saves under a plain name,
// in the documents folder, never at a path it names.
void PresetsTest::networkCallersNameFilesOnly()
{
    QTemporaryDir dir;
    Production p;
    FunctionCall save;
    save.function = QStringLiteral("SavePreset");
    save.untrustedPeer = true;
    for (const QString& path : {dir.filePath(QStringLiteral("show")), QStringLiteral("../show"), QStringLiteral("a\\b"),
                                QStringLiteral("..")}) {
        save.value = path;
        const FunctionResult refused = p.engine.dispatch(save);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, localFilesMessage());
    }
    QVERIFY(QDir(dir.path()).isEmpty());
    QVERIFY(p.engine.presetPath().isEmpty());

    save.value = QStringLiteral("network-show");
    const FunctionResult saved = p.engine.dispatch(save);
    QVERIFY2(saved.ok, qPrintable(saved.message));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString written = QDir(documents).filePath(QStringLiteral("network-show.zevo"));
    QVERIFY(QFileInfo::exists(written));
    // Saved again under that name: its own file.
    QVERIFY(p.engine.dispatch(save).ok);
    QVERIFY(p.engine.presetPath().isEmpty());
    QVERIFY(QFile::remove(written));
    // A name that starts with ":" (Qt's sign of a resource) is a plain name
    // too, in the documents folder, not the working folder.
    save.value = QStringLiteral(":network-show");
    const FunctionResult colon = p.engine.dispatch(save);
    QVERIFY2(colon.ok, qPrintable(colon.message));
    QVERIFY(QFile::remove(documents + QStringLiteral("/:network-show.zevo")));
    QVERIFY(!QFileInfo::exists(QDir::currentPath() + QStringLiteral("/:network-show.zevo")));

    // The same path from loopback goes where it names.
    QVERIFY(p.engine.dispatch(QStringLiteral("SavePreset"), QString(), dir.filePath(QStringLiteral("show"))).ok);
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("show.zevo"))));
}

// A caller on the network without the password writes a new file, or one
// it saved itself in this run: never the operator's show file, by name or by
// saving the opened production back, and no more files than such callers
// may leave. The operator's own saves replace as before.
void PresetsTest::networkCallersReplaceNoFile()
{
    const QDir documents(platform::files::documentsFolder());
    QVERIFY(documents.mkpath(QStringLiteral(".")));
    const QString stem = QStringLiteral("zevo-test-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    const auto fileOf = [&documents, &stem](const char* name) {
        return documents.filePath(stem + QLatin1String(name) + QStringLiteral(".zevo"));
    };
    const auto cleanUp = qScopeGuard([&] {
        for (const char* name : {"-base", "-fresh", "-more", "-more2", "-past"})
            QFile::remove(fileOf(name));
        platform::CallerWrites::shared().reset();
    });
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    Production p;
    const QString base = fileOf("-base");
    QVERIFY(p.engine.dispatch(QStringLiteral("SavePreset"), QString(), base).ok);
    const QByteArray show = bytesOf(base);
    QVERIFY(!show.isEmpty());

    Rig network;
    FunctionCall save;
    save.function = QStringLiteral("SavePreset");
    save.untrustedPeer = true;
    save.peer = QStringLiteral("10.0.0.2");
    const auto saveAs = [&network, &save](const QString& name) {
        save.value = name;
        return network.engine.dispatch(save);
    };
    const QString exists = QStringLiteral("the file exists, and a caller on the network replaces only files it wrote itself");
    FunctionResult r = saveAs(stem + QStringLiteral("-base"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("Preset file cannot be written: %1 (%2)").arg(QFileInfo(base).fileName(), exists));
    QCOMPARE(bytesOf(base), show);
    QVERIFY(network.engine.presetPath().isEmpty());

    // A new name, and the same again: its own file.
    QVERIFY2(saveAs(stem + QStringLiteral("-fresh")).ok, qPrintable(r.message));
    QVERIFY(network.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#123456")).ok);
    QVERIFY(saveAs(stem + QStringLiteral("-fresh")).ok);
    QVERIFY(bytesOf(fileOf("-fresh")).contains("#123456"));
    // Opened, it is the production's own file, saved back without a name.
    QVERIFY(network.engine.dispatch(QStringLiteral("OpenPreset"), QString(), fileOf("-fresh")).ok);
    QVERIFY(network.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#123457")).ok);
    QVERIFY(saveAs(QString()).ok);
    QVERIFY(bytesOf(fileOf("-fresh")).contains("#123457"));
    QVERIFY(!network.engine.presetDirty());

    // The opened production's own file, which the operator opened.
    QVERIFY(network.engine.dispatch(QStringLiteral("OpenPreset"), QString(), base).ok);
    QVERIFY(network.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#654321")).ok);
    r = saveAs(QString());
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("Preset file cannot be written: %1 (%2)").arg(QFileInfo(base).fileName(), exists));
    QCOMPARE(bytesOf(base), show);
    QCOMPARE(network.engine.presetPath(), base);
    // The operator's own save replaces it as before, also the production a
    // network caller changed.
    save.untrustedPeer = false;
    save.peer.clear();
    QVERIFY(saveAs(QString()).ok);
    QVERIFY(bytesOf(base).contains("#654321"));

    // At most two files in a run.
    save.untrustedPeer = true;
    save.peer = QStringLiteral("10.0.0.2");
    platform::CallerWrites::shared().reset(2, platform::CallerWrites::kMostBytes);
    QVERIFY(saveAs(stem + QStringLiteral("-more")).ok);
    QVERIFY(saveAs(stem + QStringLiteral("-more2")).ok);
    r = saveAs(stem + QStringLiteral("-past"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("Preset file cannot be written: %1 (%2)")
                            .arg(QFileInfo(fileOf("-past")).fileName(),
                                 QStringLiteral("callers on the network may leave at most 2 files in one run")));
    QVERIFY(!QFile::exists(fileOf("-past")));
}

// A caller on the network that saves under a new name writes that file
// only: the production's own file stays the operator's, its unsaved changes
// stay unsaved (the operator is still asked before they are dropped), and
// the operator's next plain save writes the operator's file.
void PresetsTest::networkSavesLeaveTheProductionsFile()
{
    const QDir documents(platform::files::documentsFolder());
    QVERIFY(documents.mkpath(QStringLiteral(".")));
    const QString stem = QStringLiteral("zevo-test-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    const QString show = documents.filePath(stem + QStringLiteral("-show.zevo"));
    const QString theirs = documents.filePath(stem + QStringLiteral("-lan.zevo"));
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(show);
        QFile::remove(theirs);
        platform::CallerWrites::shared().reset();
    });
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Whether the production has unsaved changes, as both ways of asking
    // tell it (the top bar's later one and the save question's); -1 when
    // they differ or no answer came.
    const auto dirty = [](Engine& engine) {
        std::optional<bool> later;
        engine.presetDirtyLater(&engine, [&later](bool d) { later = d; });
        const bool answered = QTest::qWaitFor([&later] { return later.has_value(); });
        return answered && *later == engine.presetDirty() ? int(*later) : -1;
    };
    Production p;
    QVERIFY(p.engine.dispatch(QStringLiteral("SavePreset"), QString(), show).ok);
    FunctionCall save;
    save.function = QStringLiteral("SavePreset");
    save.value = stem + QStringLiteral("-lan");
    save.untrustedPeer = true;
    save.peer = QStringLiteral("10.0.0.2");

    for (const bool changed : {false, true}) {
        if (changed)
            QVERIFY(p.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#778899")).ok);
        QCOMPARE(dirty(p.engine), int(changed));
        QSignalSpy presetChanged(&p.engine, &Engine::presetChanged);
        const FunctionResult r = p.engine.dispatch(save);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(bytesOf(theirs).contains("#778899"), changed);
        QCOMPARE(p.engine.presetPath(), show);
        QCOMPARE(dirty(p.engine), int(changed));
        QCOMPARE(presetChanged.count(), 0);
    }
    QVERIFY(!bytesOf(show).contains("#778899"));
    // The operator's plain save.
    QVERIFY(p.engine.dispatch(QStringLiteral("SavePreset"), QString(), QString()).ok);
    QVERIFY(bytesOf(show).contains("#778899"));
    QCOMPARE(p.engine.presetPath(), show);
    QCOMPARE(dirty(p.engine), 0);
}

void PresetsTest::networkCallersOpenTheirOwnFolderOnly_data()
{
    // Where the file lies: "own" right in the documents folder, where such
    // a caller's SavePreset writes; "below" in a folder under it; "link" a
    // link there to a file elsewhere; "elsewhere" outside it; "climbing"
    // outside it by a path through the documents folder.
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("opens");
    QTest::newRow("own folder") << "own" << true;
    QTest::newRow("a folder below it") << "below" << false;
    QTest::newRow("a link in it to a file elsewhere") << "link" << false;
    QTest::newRow("another folder") << "elsewhere" << false;
    QTest::newRow("through it and out") << "climbing" << false;
}

// A caller on the network without the password opens only presets in the
// folder its own SavePreset writes to; any other is answered as a file
// that is not there, which the operator still opens.
void PresetsTest::networkCallersOpenTheirOwnFolderOnly()
{
    QFETCH(QString, where);
    QFETCH(bool, opens);
    QTemporaryDir elsewhere;
    const QDir documents(platform::files::documentsFolder());
    QVERIFY(documents.mkpath(QStringLiteral(".")));
    const QString stem = QStringLiteral("zevo-test-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    const QString outside = elsewhere.filePath(stem + QStringLiteral(".zevo"));
    QString path;
    QStringList made;
    Production p;
    if (where == QLatin1String("own")) {
        path = documents.filePath(stem + QStringLiteral(".zevo"));
    } else if (where == QLatin1String("below")) {
        QVERIFY(documents.mkpath(stem));
        made << documents.filePath(stem);
        path = documents.filePath(stem + u'/' + stem + QStringLiteral(".zevo"));
    } else if (where == QLatin1String("link")) {
        QVERIFY(p.engine.dispatch(QStringLiteral("SavePreset"), QString(), outside).ok);
        path = documents.filePath(stem + QStringLiteral(".zevo"));
        QVERIFY(QFile::link(outside, path));
    } else if (where == QLatin1String("elsewhere")) {
        path = outside;
    } else {
        path = documents.path() + QStringLiteral("/..").repeated(32) + outside;
    }
    if (where != QLatin1String("link"))
        QVERIFY(p.engine.dispatch(QStringLiteral("SavePreset"), QString(), path).ok);
    QVERIFY(QFileInfo::exists(path));
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(documents.filePath(stem + QStringLiteral(".zevo")));
        QFile::remove(documents.filePath(stem + u'/' + stem + QStringLiteral(".zevo")));
        for (const QString& folder : std::as_const(made))
            QDir(folder).removeRecursively();
    });

    Rig other;
    const QList<InputItem> before = other.engine.state().inputs;
    FunctionCall open;
    open.function = QStringLiteral("OpenPreset");
    open.value = path;
    open.untrustedPeer = true;
    const FunctionResult network = other.engine.dispatch(open);
    QCOMPARE(network.ok, opens);
    if (opens) {
        QCOMPARE(other.engine.state().inputs.size(), p.state().inputs.size());
    } else {
        // The answer for a file that is there is the answer for one that is not.
        FunctionCall missing = open;
        missing.value = path + QStringLiteral("-not-there.zevo");
        const FunctionResult none = other.engine.dispatch(missing);
        QVERIFY(!none.ok);
        QCOMPARE(network.message, QStringLiteral("Preset file cannot be opened: %1").arg(path));
        QCOMPARE(none.message, QStringLiteral("Preset file cannot be opened: %1").arg(missing.value));
        QCOMPARE(other.engine.state().inputs, before);
        QVERIFY(other.engine.presetPath().isEmpty());
        // The operator opens it.
        const FunctionResult own = other.engine.dispatch(QStringLiteral("OpenPreset"), QString(), path);
        QVERIFY2(own.ok, qPrintable(own.message));
        QCOMPARE(other.engine.state().inputs.size(), p.state().inputs.size());
    }
}

// Every input of a preset that a caller on the network without the password
// opened is held, whatever the file says, and stays held in what is saved,
// until a trusted caller gives it its own source; the operator's own opening
// of the same file holds nothing.
void PresetsTest::networkCallersPresetsAreHeld()
{
    const QDir documents(platform::files::documentsFolder());
    QVERIFY(documents.mkpath(QStringLiteral(".")));
    const QString stem = QStringLiteral("zevo-test-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    const QString first = documents.filePath(stem + QStringLiteral(".zevo"));
    const QString again = documents.filePath(stem + QStringLiteral("-again.zevo"));
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(first);
        QFile::remove(again);
    });
    Production p;
    QVERIFY(p.engine.dispatch(QStringLiteral("SavePreset"), QString(), first).ok);
    const qsizetype count = p.state().inputs.size();
    QVERIFY(count >= 4);

    Rig other;
    QVERIFY(other.engine.dispatch(QStringLiteral("OpenPreset"), QString(), first).ok);
    for (const InputItem& item : other.engine.state().inputs)
        QVERIFY2(!item.elsewhereOnly, qPrintable(item.title));

    FunctionCall open;
    open.function = QStringLiteral("OpenPreset");
    open.value = first;
    open.untrustedPeer = true;
    const QList<Shortcut> operatorsShortcuts = other.engine.shortcuts();
    QCOMPARE(presetOnly(operatorsShortcuts).size(), 1);
    QVERIFY(other.engine.dispatch(open).ok);
    QCOMPARE(other.engine.state().inputs.size(), count);
    for (const InputItem& item : other.engine.state().inputs)
        QVERIFY2(item.elsewhereOnly, qPrintable(item.title));
    // Its own shortcuts, which would call in the operator's name, are not taken.
    QVERIFY(presetOnly(other.engine.shortcuts()).isEmpty());
    QCOMPARE(other.engine.shortcuts().size(), operatorsShortcuts.size() - 1);

    // Stored as held: the operator's opening of what was saved holds them too.
    QVERIFY(other.engine.dispatch(QStringLiteral("SavePreset"), QString(), again).ok);
    Rig third;
    QVERIFY(third.engine.dispatch(QStringLiteral("OpenPreset"), QString(), again).ok);
    QCOMPARE(third.engine.state().inputs.size(), count);
    for (const InputItem& item : third.engine.state().inputs)
        QVERIFY2(item.elsewhereOnly, qPrintable(item.title));
}

// A network caller's preset read ahead is read, checked and built on
// another thread; its opening then reads nothing on the GUI thread and
// gives what reading it there gives. What was read for another file is
// not taken for this one, and a file that cannot be read answers as it
// would.
void PresetsTest::presetsReadAheadOffTheGuiThread()
{
    const WithProbe probe;
    const QDir documents(platform::files::documentsFolder());
    QVERIFY(documents.mkpath(QStringLiteral(".")));
    const QString stem = QStringLiteral("zevo-test-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    const QString first = documents.filePath(stem + QStringLiteral(".zevo"));
    const QString second = documents.filePath(stem + QStringLiteral("-second.zevo"));
    const QString damaged = writeText(documents.filePath(stem + QStringLiteral("-damaged.zevo")), "<zevoPreset version=\"1\"><inputs>");
    const auto cleanUp = qScopeGuard([&] {
        for (const QString& file : {first, second, damaged})
            QFile::remove(file);
    });
    Production p;
    QVERIFY(p.engine.dispatch(QStringLiteral("SavePreset"), QString(), first).ok);
    p.add(QStringLiteral("One more"), InputType::Colour);
    QVERIFY(p.engine.dispatch(QStringLiteral("SavePreset"), QString(), second).ok);
    const qsizetype count = p.state().inputs.size() - 1;

    auto readAhead = [](Engine& engine, const QString& file) {
        FunctionCall open;
        open.function = QStringLiteral("OpenPreset");
        open.value = file;
        open.untrustedPeer = true;
        std::optional<FunctionCall> read;
        readOn = nullptr;
        if (!engine.readPresetAhead(open, [&](const FunctionCall& call) { read = call; }))
            return read;
        if (!QTest::qWaitFor([&] { return read.has_value(); }, 10000))
            qWarning("the preset was not read");
        return read;
    };

    Rig other;
    const std::optional<FunctionCall> read = readAhead(other.engine, first);
    QVERIFY(read && read->readAhead);
    QVERIFY(read->readAhead->ok);
    QCOMPARE(read->readAhead->path, first);
    QVERIFY(readOn.load() != nullptr);
    QVERIFY(readOn.load() != QThread::currentThread());
    // Reading it changed nothing yet.
    QVERIFY(other.engine.state().inputs.isEmpty());
    readOn = nullptr;
    const FunctionResult opened = other.engine.dispatch(*read);
    QVERIFY2(opened.ok, qPrintable(opened.message));
    QCOMPARE(readOn.load(), nullptr);
    QCOMPARE(other.engine.state().inputs.size(), count);
    for (const InputItem& item : other.engine.state().inputs)
        QVERIFY2(item.elsewhereOnly, qPrintable(item.title));
    // As an opening that reads it on the GUI thread gives.
    Rig direct;
    FunctionCall open = *read;
    open.readAhead.reset();
    QVERIFY(direct.engine.dispatch(open).ok);
    QVERIFY(readOn.load() == QThread::currentThread());
    QCOMPARE(other.engine.presetContent(), direct.engine.presetContent());

    // Read for the first file, the call names the second: that one is read.
    FunctionCall renamed = *read;
    renamed.value = second;
    readOn = nullptr;
    QVERIFY(other.engine.dispatch(renamed).ok);
    QVERIFY(readOn.load() == QThread::currentThread());
    QCOMPARE(other.engine.state().inputs.size(), count + 1);

    // A file that cannot be read: the answer of an opening that reads it.
    const std::optional<FunctionCall> broken = readAhead(other.engine, damaged);
    QVERIFY(broken && broken->readAhead && !broken->readAhead->ok);
    const QList<InputItem> before = other.engine.state().inputs;
    const FunctionResult refused = other.engine.dispatch(*broken);
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message, QStringLiteral("Preset file cannot be opened: %1").arg(damaged));
    QCOMPARE(other.engine.state().inputs, before);
}

void PresetsTest::whatIsNotReadAhead_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("untrusted");
    QTest::newRow("another function") << "SavePreset" << "show" << true;
    QTest::newRow("no file named") << "OpenPreset" << "  " << true;
    QTest::newRow("a network caller's file elsewhere") << "OpenPreset" << "/etc/hostname" << true;
    QTest::newRow("a network caller's file that is not there") << "OpenPreset" << "not-there-at-all.zevo" << true;
}

// A call that OpenPreset answers without reading a file is not read
// ahead: it is dispatched as it is, and nothing is called back.
void PresetsTest::whatIsNotReadAhead()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(bool, untrusted);
    Rig rig;
    FunctionCall call;
    call.function = function;
    call.value = value;
    call.untrustedPeer = untrusted;
    bool called = false;
    QVERIFY(!rig.engine.readPresetAhead(call, [&](const FunctionCall&) { called = true; }));
    QTest::qWait(50);
    QVERIFY(!called);
}

void PresetsTest::missingFiles()
{
    Production p;
    // A second video whose file is gone as well.
    const QString other = writeText(p.dir.filePath(QStringLiteral("other.mov")), "x");
    const QUuid second = p.add(QStringLiteral("Other"), InputType::Video);
    p.item(second).file = other;
    const QString file = p.dir.filePath(QStringLiteral("show.zevo"));
    QVERIFY(p.engine.dispatch(QStringLiteral("SavePreset"), QString(), file).ok);
    QTemporaryDir moved;
    QVERIFY(QFile::rename(p.dir.filePath(QStringLiteral("clip.mp4")), moved.filePath(QStringLiteral("clip.mp4"))));
    QVERIFY(QFile::remove(other));

    // Through the API nobody is asked.
    {
        Rig rig;
        int asked = 0;
        rig.engine.setMissingFilesHandler([&](QList<preset::MissingFile>&) { return ++asked, true; });
        const FunctionResult r = rig.engine.dispatch(QStringLiteral("OpenPreset"), QString(), file);
        QVERIFY(r.ok);
        QCOMPARE(r.message, QStringLiteral("Preset opened; 2 missing file(s) are offline."));
        QCOMPARE(asked, 0);
        const InputItem* clip = rig.engine.input(p.video);
        QVERIFY(clip->fileMissing);
        QCOMPARE(clip->mediaError, QStringLiteral("파일 없음"));
    }
    // The operator's handler locates one of them.
    {
        Rig rig;
        rig.engine.setMissingFilesHandler([&](QList<preset::MissingFile>& files) {
            preset::locateInFolder(files, moved.path());
            return true;
        });
        QSignalSpy seeks(&rig.engine, &Engine::mediaSeekRequested);
        const FunctionResult r = rig.engine.dispatch(QStringLiteral("OpenPreset"), QString(), file, QString(),
                                                     QString(), QString(), Origin::Operator);
        QCOMPARE(r.message, QStringLiteral("Preset opened; 1 missing file(s) are offline."));
        const InputItem* clip = rig.engine.input(p.video);
        QCOMPARE(clip->file, moved.filePath(QStringLiteral("clip.mp4")));
        QVERIFY(!clip->fileMissing);
        QVERIFY(clip->mediaError.isEmpty());
        QVERIFY(rig.engine.input(second)->fileMissing);
        QCOMPARE(seeks.count(), 1);  // only the found clip resumes
    }
    // The operator cancels: nothing changes.
    {
        Rig rig;
        rig.add(QStringLiteral("Mine"));
        rig.engine.setMissingFilesHandler([](QList<preset::MissingFile>&) { return false; });
        const FunctionResult r = rig.engine.dispatch(QStringLiteral("OpenPreset"), QString(), file, QString(),
                                                     QString(), QString(), Origin::Operator);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QStringLiteral("Opening the preset was cancelled."));
        QCOMPARE(rig.engine.state().inputs.size(), 1);
        QCOMPARE(rig.engine.state().inputs.first().title, QStringLiteral("Mine"));
    }
}

void PresetsTest::lastPreset()
{
    Production p;
    FunctionResult r = p.engine.dispatch(QStringLiteral("LastPreset"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("There is no last preset yet."));

    QString error;
    QVERIFY2(p.engine.writeLastPreset(&error), qPrintable(error));
    QVERIFY(p.engine.presetPath().isEmpty());

    Rig rig;
    r = rig.engine.dispatch(QStringLiteral("LastPreset"));
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(rig.engine.state().inputs.size(), 4);
    // The autosave file is never the production's own file.
    QVERIFY(rig.engine.presetPath().isEmpty());
    QCOMPARE(rig.engine.dispatch(QStringLiteral("SavePreset")).message,
             QStringLiteral("Value (preset file) is required: this production was never saved."));
    // Opened by name it is still the autosave file.
    QVERIFY(rig.engine.dispatch(QStringLiteral("OpenPreset"), QString(), Engine::lastPresetPath()).ok);
    QVERIFY(rig.engine.presetPath().isEmpty());

    rig.engine.setRecordingStatus(true, QString());
    r = rig.engine.dispatch(QStringLiteral("LastPreset"));
    QCOMPARE(r.message, QStringLiteral("Cannot open a preset while recording."));

    // A caller on the network opens it as its OpenPreset opens a file of
    // the documents folder: every input held, though the file lies elsewhere.
    rig.engine.setRecordingStatus(false, QString());
    FunctionCall fromNetwork;
    fromNetwork.function = QStringLiteral("LastPreset");
    fromNetwork.untrustedPeer = true;
    r = rig.engine.dispatch(fromNetwork);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(rig.engine.state().inputs.size(), 4);
    for (const InputItem& item : rig.engine.state().inputs)
        QVERIFY(item.elsewhereOnly);
    QVERIFY(rig.engine.presetPath().isEmpty());
}

void PresetsTest::lastPresetLater()
{
    QTemporaryDir secrets;
    WithTitleSecret keeper;
    keeper.section.folder = secrets.path();
    Rig rig;
    keeper.section.key = rig.add(QStringLiteral("First"), InputType::Colour);
    // The most inputs: the digest takes the other thread a while.
    for (int i = 1; i < kMaxInputs; ++i)
        rig.add(QStringLiteral("Colour %1").arg(i), InputType::Colour);
    const QByteArray bytes = rig.engine.lastPresetBytes();
    const QByteArray digest = QCryptographicHash::hash(rig.engine.presetContent(), QCryptographicHash::Sha1);
    const platform::secrets::SecretStore store(secrets.path());
    QCOMPARE(store.read(keeper.section.name()), QByteArray("First"));

    struct Answer {
        bool given = false;
        QByteArray digest;
        QByteArray bytes;
    };
    QObject receiver;
    auto ask = [&](const QByteArray& unless, Answer& answer) {
        rig.engine.lastPresetLater(unless, &receiver, [&answer](const QByteArray& d, const QByteArray& b) {
            answer = {true, d, b};
        });
    };

    // The production as it was asked, though it changes and is saved at
    // once: the save's secret is the one the store keeps.
    Answer asked;
    ask({}, asked);
    rig.item(keeper.section.key).title = QStringLiteral("Second");
    QVERIFY(rig.engine.dispatch(QStringLiteral("SavePreset"), QString(),
                                QDir(secrets.path()).filePath(QStringLiteral("saved.zevo")))
                .ok);
    QTRY_VERIFY(asked.given);
    QCOMPARE(asked.digest, digest);
    QCOMPARE(asked.bytes, bytes);
    QCOMPARE(store.read(keeper.section.name()), QByteArray("Second"));

    // Unchanged since the digest given: no bytes, no secret kept.
    QVERIFY(platform::secrets::SecretStore(secrets.path()).write(keeper.section.name(), "Elsewhere"));
    const QByteArray now = QCryptographicHash::hash(rig.engine.presetContent(), QCryptographicHash::Sha1);
    Answer unchanged;
    ask(now, unchanged);
    QTRY_VERIFY(unchanged.given);
    QCOMPARE(unchanged.digest, now);
    QVERIFY(unchanged.bytes.isEmpty());
    QCOMPARE(store.read(keeper.section.name()), QByteArray("Elsewhere"));

    // Gone before the answer: nothing is called.
    Answer dropped;
    {
        QObject gone;
        rig.engine.lastPresetLater({}, &gone, [&dropped](const QByteArray&, const QByteArray&) {
            dropped.given = true;
        });
    }
    Answer after;
    ask(now, after);
    QTRY_VERIFY(after.given);
    QVERIFY(!dropped.given);
}

void PresetsTest::newPreset()
{
    Production p;
    p.engine.setRecordingStatus(true, QString());
    FunctionResult r = p.engine.dispatch(QStringLiteral("NewPreset"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("Cannot start a new preset while recording."));
    QCOMPARE(p.engine.state().inputs.size(), 4);

    p.engine.setRecordingStatus(false, QString());
    Settings settings = p.engine.settings();
    settings.recording.stem = QStringLiteral("mine");
    p.engine.setSettings(settings);
    QSignalSpy changed(&p.engine, &Engine::presetChanged);
    r = p.engine.dispatch(QStringLiteral("NewPreset"));
    QVERIFY(r.ok);
    QCOMPARE(changed.count(), 1);
    const SwitcherState& s = p.engine.state();
    QCOMPARE(s.inputs.size(), 2);
    QCOMPARE(s.inputs[0].type, InputType::Blank);
    QCOMPARE(s.inputs[1].type, InputType::Blank);
    QCOMPARE(s.program, s.inputs[0].key);
    QCOMPARE(s.preview, s.inputs[1].key);
    QCOMPARE(p.engine.placeholders(), (QList<QUuid>{s.inputs[0].key, s.inputs[1].key}));
    // The engine's start state of transitions, overlays and audio.
    QCOMPARE(s.transitionButtons, Rig().engine.state().transitionButtons);
    QCOMPARE(s.overlaySettings, Rig().engine.state().overlaySettings);
    QCOMPARE(s.masterVolume, 100.0);
    // General shortcuts and the recording settings stay.
    QCOMPARE(p.engine.shortcuts().size(), 1);
    QCOMPARE(p.engine.shortcuts().first().key, QStringLiteral("F1"));
    QCOMPARE(p.engine.settings().recording.stem, QStringLiteral("mine"));
    QVERIFY(!p.engine.presetDirty());
    QVERIFY(p.engine.presetPath().isEmpty());
}

void PresetsTest::placeholderAdoption()
{
    Rig rig;
    rig.engine.newProduction();
    const QUuid blank2 = rig.engine.inputAt(2)->key;
    auto addColour = [&](const QString& colour, Origin origin = Origin::Operator) {
        return rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|") + colour,
                                   QString(), QString(), QString(), origin);
    };

    QVERIFY(addColour(QStringLiteral("#ff0000")).ok);
    const QUuid first = rig.engine.lastAddedKey();
    QCOMPARE(rig.engine.state().inputs.size(), 2);
    QCOMPARE(rig.engine.inputAt(1)->key, first);
    QCOMPARE(rig.engine.state().program, first);
    QCOMPARE(rig.engine.state().preview, blank2);

    QVERIFY(addColour(QStringLiteral("#00ff00")).ok);
    const QUuid second = rig.engine.lastAddedKey();
    QCOMPARE(rig.engine.state().inputs.size(), 2);
    QCOMPARE(rig.engine.inputAt(2)->key, second);
    QCOMPARE(rig.engine.state().preview, second);
    QVERIFY(rig.engine.placeholders().isEmpty());

    // Without placeholders inputs are simply appended.
    QVERIFY(addColour(QStringLiteral("#0000ff")).ok);
    QCOMPARE(rig.engine.state().inputs.size(), 3);

    // Only the operator's own AddInput adopts.
    rig.engine.newProduction();
    QVERIFY(addColour(QStringLiteral("#ff0000"), Origin::External).ok);
    QCOMPARE(rig.engine.state().inputs.size(), 3);
    QCOMPARE(rig.engine.placeholders().size(), 2);
}

void PresetsTest::placeholderWhileRecording()
{
    Rig rig;
    rig.engine.newProduction();
    const QUuid blank1 = rig.engine.inputAt(1)->key;
    rig.engine.setRecordingStatus(true, QString());
    QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#ff0000"), QString(),
                                QString(), QString(), Origin::Operator)
                .ok);
    const QUuid added = rig.engine.lastAddedKey();
    QCOMPARE(rig.engine.state().inputs.size(), 2);
    QCOMPARE(rig.engine.inputAt(1)->key, blank1);
    QCOMPARE(rig.engine.state().program, blank1);
    QCOMPARE(rig.engine.inputAt(2)->key, added);
    QCOMPARE(rig.engine.state().preview, added);
    QCOMPARE(rig.engine.placeholders(), QList<QUuid>{blank1});
}

void PresetsTest::placeholderTouched_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("kept");  // input 1 stays a placeholder

    QTest::newRow("rename") << "SetInputName" << "1" << "Host" << false;
    QTest::newRow("cut") << "Cut" << "1" << "" << true;
    QTest::newRow("preview") << "previewinput" << "1" << "" << true;
    QTest::newRow("collapse") << "SetInputCollapsed" << "1" << "True" << true;
    QTest::newRow("overlay") << "OverlayInput1In" << "1" << "" << false;
    QTest::newRow("other input") << "SetInputName" << "2" << "Host" << true;
}

void PresetsTest::placeholderTouched()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(bool, kept);
    Rig rig;
    rig.engine.newProduction();
    const QUuid blank1 = rig.engine.inputAt(1)->key;
    QVERIFY(rig.engine.dispatch(function, input, value).ok);
    QCOMPARE(rig.engine.placeholders().contains(blank1), kept);
}

void PresetsTest::dirtyTest()
{
    Production p;
    p.engine.resetPresetBaseline();
    QVERIFY(!p.engine.presetDirty());
    // Playing media and automatic audio do not count.
    p.item(p.video).position = 4000;
    p.item(p.video).duration = 9000;
    p.item(p.video).playing = true;
    p.item(p.video).muted = true;
    QVERIFY(!p.engine.presetDirty());
    QVERIFY(p.engine.dispatch(QStringLiteral("SetOverlayProperty"), QString(), QStringLiteral("1,Zoom,0.3")).ok);
    QVERIFY(p.engine.presetDirty());
    p.engine.resetPresetBaseline();
    QVERIFY(!p.engine.presetDirty());
}

void PresetsTest::registeredInOrder()
{
    Rig rig;
    const QStringList names = rig.engine.functionNames();
    const qsizetype at = names.indexOf(QStringLiteral("OpenPreset"));
    QVERIFY(at > names.indexOf(QStringLiteral("StartStopRecording")));
    QCOMPARE(names.mid(at, 4), (QStringList{"OpenPreset", "SavePreset", "LastPreset", "NewPreset"}));
    for (const char* name : {"openpreset", "savepreset", "lastpreset", "newpreset"})
        QVERIFY(!rig.engine.findRegistryEntry(QLatin1String(name))->transition);
}

QTEST_GUILESS_MAIN(PresetsTest)
#include "tst_presets.moc"
