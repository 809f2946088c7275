// AddInput, RemoveInput and Undo through the function table, and the on-air
// test of inputs.
#include "engine/tests/enginefixture.h"
#include "callers/callerinputs.h"

#include <QColor>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

namespace {

// Exercises adding, removing and restoring inputs through Engine::dispatch, and calls the on-air
// check directly on a hand-built state. Three small wrappers send the calls, while addNumbered
// fills a rig quickly without going through AddInput, so programme and preview stay empty unless a
// test sets them. Tests build their own Rig and share nothing but a temporary folder of media
// files, which initTestCase must fill before the AddInput rows that name files can pass. Many
// refusals are checked twice over: by the exact message, and by the input list, signals or undo
// count staying unchanged.
FunctionResult addInput(Engine& engine, const QString& value)
{
    return engine.dispatch(QStringLiteral("AddInput"), QString(), value);
}

FunctionResult removeInput(Engine& engine, const QString& input)
{
    return engine.dispatch(QStringLiteral("RemoveInput"), input);
}

FunctionResult undo(Engine& engine)
{
    return engine.dispatch(QStringLiteral("Undo"));
}

QStringList titles(Engine& engine)
{
    QStringList out;
    for (const InputItem& item : engine.state().inputs)
        out << item.title;
    return out;
}

// A production of numbered Blank inputs "1" .. "n".
void addNumbered(Rig& rig, int n)
{
    // Titles match the starting numbers, so a later titles() result shows at once which inputs
    // went or came back, and where.
    for (int i = 1; i <= n; ++i)
        rig.add(QString::number(i));
}

} // namespace

class InputsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void addInputKinds_data();
    void addInputKinds();
    void cameraFields_data();
    void cameraFields();
    void colourValues_data();
    void colourValues();
    void deviceResolver_data();
    void deviceResolver();
    void newInputDefaults();
    void newInputsGoToAnEnabledDefaultBus_data();
    void newInputsGoToAnEnabledDefaultBus();
    void firstInputFillsProgrammeAndPreview();
    void removeAndUndoRestoreKeyAndNumber();
    void undoInReverseOrder();
    void undoPastTheEndOfAShorterList();
    void undoListKeepsTwenty();
    void inputsAreBounded();
    void inputsKeptForThisComputer();
    void inputsPerDevice();
    void removingSwitchedInputs();
    void removingTheTargetOfARunningTransition();
    void removeFailures_data();
    void removeFailures();
    void inputOnAir();

private:
    // Shared by all tests of the class and deleted with its files when the test object goes.
    QTemporaryDir dir_;
};

// Qt Test runs this before any other slot and skips the rest if it fails. The files are left
// empty: the AddInput rows check that a file exists and how it is classified, not what it holds.
void InputsTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    for (const char* name : {"a.mp4", "song.mp3", "p.png"}) {
        QFile f(dir_.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

void InputsTest::addInputKinds_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");  // empty: success expected
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("hasAudio");

    // Rows are written through two helpers so the columns stay in step. The type is stored as an
    // int, matching the column type.
    const auto ok = [](const char* row, const QString& value, InputType type, const QString& title, bool audio) {
        QTest::newRow(row) << value << QString() << int(type) << title << audio;
    };
    // The last three columns are fillers, because addInputKinds returns before reading them when a
    // message is expected.
    const auto fails = [](const char* row, const QString& value, const QString& message) {
        QTest::newRow(row) << value << message << 0 << QString() << false;
    };
    ok("video in lower case", "video|%DIR%/a.mp4", InputType::Video, "a.mp4", true);
    ok("blanks around", "  Video | %DIR%/a.mp4  ", InputType::Video, "a.mp4", true);
    // "Audio" covers two kinds. With the path of an existing file it becomes a Video input with
    // sound; with any other text, such as "Desk Mic", it is taken as the name of an audio device.
    ok("audio file", "Audio|%DIR%/song.mp3", InputType::Video, "song.mp3", true);
    ok("AudioFile", "AUDIOFILE|%DIR%/song.mp3", InputType::Video, "song.mp3", true);
    ok("audio device", "Audio|Desk Mic", InputType::AudioInput, "Desk Mic", true);
    ok("AudioCapture", "audiocapture|Line In", InputType::AudioInput, "Line In", true);
    ok("image", "Image|%DIR%/p.png", InputType::Image, "p.png", false);
    ok("camera", "Capture|Cam 1", InputType::Camera, "Cam 1", false);
    ok("colour", "Colour|ff0000", InputType::Colour, "Colour", false);
    ok("colour without bar", "Color", InputType::Colour, "Colour", false);
    // Colour bars belong to the extras area, which these engines do not have.
    fails("colour bars without their area", "Color|Colour Bars", "Input type not supported yet: Color");
    fails("colour bars kind without their area", "ColourBars", "Input type not supported yet: ColourBars");
    ok("blank", "BLANK|ignored", InputType::Blank, "Blank", false);
    fails("missing video", "Video|%DIR%/none.mp4", "Media file not found: %DIR%/none.mp4");
    // The path exists but is a folder, so existence alone is not enough.
    fails("video of a folder", "Video|%DIR%", "Media file not found: %DIR%");
    fails("video without file", "Video", "Media file not found: ");
    fails("missing image", "Image|none.png", "Image file not found: none.png");
    // Unlike "Audio", "AudioFile" has no device to fall back on, so a missing file is answered as
    // an unsupported kind and not as a missing file.
    fails("missing audio file", "AudioFile|%DIR%/none.mp3", "Input type not supported yet: AudioFile");
    // The name field holds one blank, which is trimmed to nothing and then refused.
    fails("no camera name", "Camera| |1920x1080", "Device name is required.");
    fails("no audio device", "AudioInput", "Device name is required.");
    fails("bad colour", "Colour|nocolour", "Invalid colour: nocolour");
    fails("unknown kind", "Teleporter|x", "Input type not supported yet: Teleporter");
    fails("empty value", "   ", "Input type not supported yet: ");
}

void InputsTest::addInputKinds()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(int, type);
    QFETCH(QString, title);
    QFETCH(bool, hasAudio);
    // The rows carry %DIR% in place of the temporary folder's path. The message needs the same
    // replacement, since it quotes the path back.
    value.replace(QLatin1String("%DIR%"), dir_.path());
    message.replace(QLatin1String("%DIR%"), dir_.path());

    Rig rig;
    // With one input already there, a refused call can be told from one that cleared or replaced
    // the list, and an accepted one must append.
    rig.add(QStringLiteral("existing"));
    const QUuid lastBefore = rig.engine.lastAddedKey();
    const quint64 rev = rig.engine.stateRevision();
    QSignalSpy inputsChanged(&rig.engine, &Engine::inputsChanged);
    const FunctionResult r = addInput(rig.engine, value);
    // A refusal must leave no trace: same count, same last added key, same revision and no signal.
    if (!message.isEmpty()) {
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        QCOMPARE(rig.state().inputs.size(), 1);
        QCOMPARE(rig.engine.lastAddedKey(), lastBefore);
        QCOMPARE(rig.engine.stateRevision(), rev);
        QCOMPARE(inputsChanged.size(), 0);
        return;
    }
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.message, QStringLiteral("Function completed successfully."));
    QCOMPARE(rig.state().inputs.size(), 2);
    // Taken after the call, because adding to the list can move its items and leave an earlier
    // reference dangling.
    const InputItem& item = rig.state().inputs.last();
    QCOMPARE(rig.engine.lastAddedKey(), item.key);
    QVERIFY(!item.key.isNull());
    QCOMPARE(int(item.type), type);
    QCOMPARE(item.title, title);
    QCOMPARE(item.hasAudio, hasAudio);
    // For files the title is the bare file name, so joining it to the folder must give back the
    // full path stored in the input.
    if (type == int(InputType::Video) || type == int(InputType::Image))
        QCOMPARE(item.file, dir_.filePath(title));
    QCOMPARE(inputsChanged.size(), 1);
}

void InputsTest::cameraFields_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("fps");
    QTest::addColumn<QString>("audioDevice");
    // The fields are kind, name, size, frame rate and audio device. The size is split at "x" in
    // either case.
    QTest::newRow("all fields") << "Camera|Cam|1280X720|29.97|Mic" << 1280 << 720 << 29.97 << "Mic";
    // A size that does not split into two parts is ignored as a whole and width and height stay at
    // -1. The "1x2x3" row ends the same way.
    QTest::newRow("width only") << "Camera|Cam|1280" << -1 << -1 << 0.0 << "";
    // Empty fields keep their place, so "Mic" is still read as the fifth field, not the third.
    QTest::newRow("empty parts kept") << "Camera|Cam|||Mic" << -1 << -1 << 0.0 << "Mic";
    // Empty parts within the size are dropped, so "640xx480" still yields two parts, 640 and 480.
    QTest::newRow("doubled separator") << "Camera|Cam|640xx480| 25 " << 640 << 480 << 25.0 << "";
    // "wxh" does split into two parts, "w" and "h", and each fails to parse and becomes 0. That
    // differs from the -1 of a size with the wrong number of parts.
    QTest::newRow("not numbers") << "Camera|Cam|wxh|fast" << 0 << 0 << 0.0 << "";
    QTest::newRow("three parts") << "Camera|Cam|1x2x3|nan" << -1 << -1 << 0.0 << "";
}

void InputsTest::cameraFields()
{
    QFETCH(QString, value);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, fps);
    QFETCH(QString, audioDevice);
    Rig rig;
    QVERIFY(addInput(rig.engine, value).ok);
    const InputItem& item = rig.state().inputs.last();
    QCOMPARE(item.type, InputType::Camera);
    QCOMPARE(item.deviceName, QStringLiteral("Cam"));
    QCOMPARE(item.width, width);
    QCOMPARE(item.height, height);
    QCOMPARE(item.fps, fps);
    QCOMPARE(item.audioDeviceId, audioDevice);
    // A camera has sound just when an audio device was named for it.
    QCOMPARE(item.hasAudio, !audioDevice.isEmpty());
}

void InputsTest::colourValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("six digits") << "Colour|ff0000" << QColor(255, 0, 0);
    // In the text alpha comes first, in the QColor constructor last: "80ff0000" is red at alpha
    // 0x80.
    QTest::newRow("eight digits carry alpha first") << "Colour|80ff0000" << QColor(255, 0, 0, 0x80);
    QTest::newRow("empty is black") << "Colour|" << QColor(Qt::black);
    QTest::newRow("no fields is black") << "Colour" << QColor(Qt::black);
    QTest::newRow("named") << "Color|navy" << QColor(0, 0, 128);
    QTest::newRow("with hash") << "Colour|#00ff00" << QColor(0, 255, 0);
    // Three digits are doubled one by one, so "#00f" equals "#0000ff".
    QTest::newRow("short form") << "Colour|#00f" << QColor(0, 0, 255);
}

void InputsTest::colourValues()
{
    QFETCH(QString, value);
    QFETCH(QColor, colour);
    Rig rig;
    QVERIFY(addInput(rig.engine, value).ok);
    const InputItem& item = rig.state().inputs.last();
    QCOMPARE(item.type, InputType::Colour);
    // rgba() compares the four eight-bit channels, alpha included. Comparing the QColor objects
    // would also take in how each one stores its colour.
    QCOMPARE(item.colour.rgba(), colour.rgba());
}

void InputsTest::deviceResolver_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // The blanks around "mic-1" must be gone before the lookup, since the resolver below compares
    // the text exactly.
    QTest::newRow("camera found") << "Camera|cam-1||| mic-1 " << "";
    QTest::newRow("camera missing") << "Camera|Nope" << "Camera not found: Nope";
    QTest::newRow("camera audio missing") << "Camera|cam-1|||Nope" << "Audio device not found: Nope";
    QTest::newRow("audio found") << "Audio|mic-1" << "";
    QTest::newRow("audio missing") << "AudioInput| Nope " << "Audio device not found: Nope";
    QTest::newRow("lookup without a reason") << "Audio|silent" << "Audio device not found: silent";
}

void InputsTest::deviceResolver()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    Rig rig;
    // Stands in for a device lookup: true means id and name are filled in, false means not found,
    // with an optional reason in error. One camera and one microphone are known, and the camera's
    // own audio device is looked up under the AudioInput kind.
    rig.engine.setDeviceResolver([](int kind, const QString& text, QString& id, QString& name, QString& error) {
        if (kind == int(InputType::Camera) && text == QLatin1String("cam-1")) {
            id = QStringLiteral("0x1234");
            name = QStringLiteral("Studio Camera");
            return true;
        }
        if (kind == int(InputType::AudioInput) && text == QLatin1String("mic-1")) {
            id = QStringLiteral("hw:1");
            name = QStringLiteral("Desk Mic");
            return true;
        }
        // Fails without setting error, so the expected message for this row has to come from the
        // engine itself.
        if (text == QLatin1String("silent"))
            return false;
        error = kind == int(InputType::Camera) ? QStringLiteral("Camera not found: %1").arg(text)
                                               : QStringLiteral("Audio device not found: %1").arg(text);
        return false;
    });
    const FunctionResult r = addInput(rig.engine, value);
    if (!message.isEmpty()) {
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        // Also covers a camera that was found but whose audio device was not: the input is refused
        // as a whole, not added without sound.
        QVERIFY(rig.state().inputs.isEmpty());
        return;
    }
    QVERIFY(r.ok);
    const InputItem& item = rig.state().inputs.last();
    if (item.type == InputType::Camera) {
        // The id and the title come from the resolver, not from the typed text "cam-1". The audio
        // id is the result of a second lookup.
        QCOMPARE(item.deviceId, QStringLiteral("0x1234"));
        QCOMPARE(item.title, QStringLiteral("Studio Camera"));
        QCOMPARE(item.audioDeviceId, QStringLiteral("hw:1"));
        QVERIFY(item.hasAudio);
    } else {
        QCOMPARE(item.deviceId, QStringLiteral("hw:1"));
        QCOMPARE(item.deviceName, QStringLiteral("Desk Mic"));
        QCOMPARE(item.title, QStringLiteral("Desk Mic"));
    }
}

void InputsTest::newInputDefaults()
{
    Settings settings;
    // These switches are set to the opposite of what a plain rig gives, which is checked at the
    // end, so a setting that is not passed on shows up.
    settings.options.autoPlayActive = false;
    settings.options.autoRestartActive = true;
    settings.options.autoPausePreview = false;
    settings.audio.autoMixing = false;
    settings.audio.defaultDelayMs = 5000;
    settings.audio.defaultSoloPFL = true;
    settings.audio.defaultMetersPreFader = true;
    Rig rig(settings);
    QVERIFY(addInput(rig.engine, QStringLiteral("Audio|Mic")).ok);
    const InputItem& item = rig.state().inputs.last();
    QVERIFY(!item.autoPlay);
    QVERIFY(item.autoRestart);
    QVERIFY(!item.autoPause);
    QVERIFY(!item.audioAuto);
    // The setting of 5000 ms is brought down to 2000 on the new input.
    QCOMPARE(item.audio.delayMs, 2000);
    QVERIFY(item.audio.soloPFL);
    QVERIFY(item.audio.metersPreFader);
    QVERIFY(item.sendToMaster);

    // A rig with untouched settings shows the ordinary defaults for comparison.
    Rig plain;
    QVERIFY(addInput(plain.engine, QStringLiteral("Blank")).ok);
    const InputItem& blank = plain.state().inputs.last();
    QVERIFY(blank.autoPlay && !blank.autoRestart && blank.autoPause && blank.audioAuto);
    QCOMPARE(blank.audio.delayMs, 0);
}

void InputsTest::newInputsGoToAnEnabledDefaultBus_data()
{
    QTest::addColumn<QString>("defaultBus");
    QTest::addColumn<QString>("busDevices");
    QTest::addColumn<bool>("master");
    QTest::addColumn<int>("busses");
    QTest::newRow("master") << "M" << "enabled|enabled" << true << 0;
    // Devices are listed from bus A on, separated by bars, so "|enabled" leaves A empty and
    // enables B. Bus B is bit 1 of the mask, 0b10, and the input then no longer goes to master.
    QTest::newRow("enabled bus B") << "B" << "|enabled" << false << 0b10;
    // Six bars put "dev" in the seventh place, bus G, which is bit 6. The longer form "busg" is
    // accepted in any case, and a device name enables a bus as "enabled" does.
    QTest::newRow("bus G with a device") << "busg" << "||||||dev" << false << 0b1000000;
    // When the chosen bus is off, has no entry or does not exist, the input falls back to master
    // with an empty mask, so it is still routed somewhere.
    QTest::newRow("bus B off") << "B" << "enabled|NONE" << true << 0;
    QTest::newRow("bus B without a device entry") << "B" << "enabled" << true << 0;
    QTest::newRow("no bus named") << "Z" << "enabled|enabled" << true << 0;
}

void InputsTest::newInputsGoToAnEnabledDefaultBus()
{
    QFETCH(QString, defaultBus);
    QFETCH(QString, busDevices);
    QFETCH(bool, master);
    QFETCH(int, busses);
    Settings settings;
    settings.audio.defaultBus = defaultBus;
    settings.audio.busDevices = busDevices;
    Rig rig(settings);
    QVERIFY(addInput(rig.engine, QStringLiteral("Audio|Mic")).ok);
    const InputItem& item = rig.state().inputs.last();
    QCOMPARE(item.sendToMaster, master);
    QCOMPARE(int(item.audio.busses), busses);
}

void InputsTest::firstInputFillsProgrammeAndPreview()
{
    Rig rig;
    QVERIFY(addInput(rig.engine, QStringLiteral("Audio|Mic 1")).ok);
    const QUuid first = rig.engine.lastAddedKey();
    // The first input added to an empty production takes both places. Later ones leave them alone,
    // as the second one shows below.
    QCOMPARE(rig.state().program, first);
    QCOMPARE(rig.state().preview, first);
    // On air at once, so automatic audio leaves it heard.
    QVERIFY(!rig.engine.input(first)->muted);

    QVERIFY(addInput(rig.engine, QStringLiteral("Audio|Mic 2")).ok);
    const QUuid second = rig.engine.lastAddedKey();
    QVERIFY(second != first);
    QCOMPARE(rig.state().program, first);
    QCOMPARE(rig.state().preview, first);
    // Off air with automatic audio on, so it starts muted, unlike the first.
    QVERIFY(rig.engine.input(second)->muted);
    QCOMPARE(rig.engine.numberOf(second), 2);

    // Two inputs may share a title.
    QCOMPARE(titles(rig.engine), (QStringList{"Mic 1", "Mic 2"}));
    QVERIFY(addInput(rig.engine, QStringLiteral("Audio|Mic 2")).ok);
    QCOMPARE(rig.state().inputs.size(), 3);

    // With automatic mixing off, the same off-air audio input starts unmuted. The Blank goes first
    // so that the audio input does not land on programme.
    Settings manual;
    manual.audio.autoMixing = false;
    Rig noAuto(manual);
    addInput(noAuto.engine, QStringLiteral("Blank"));
    QVERIFY(addInput(noAuto.engine, QStringLiteral("Audio|Mic")).ok);
    QVERIFY(!noAuto.state().inputs.last().muted);
}

void InputsTest::removeAndUndoRestoreKeyAndNumber()
{
    Rig rig;
    addNumbered(rig, 5);
    // A reference into the list, used to give the input values other than the defaults. It must
    // not be used after the removal, which shifts the list.
    InputItem& second = rig.state().inputs[1];
    second.type = InputType::Video;
    second.rate = 2.5;
    second.loop = true;
    second.position = 4200;
    second.volume = 40;
    // A full copy, so the comparison after undo covers the key and the playback values, not just
    // the title.
    const InputItem before = second;

    QSignalSpy inputsChanged(&rig.engine, &Engine::inputsChanged);
    QVERIFY(removeInput(rig.engine, QStringLiteral("2")).ok);
    QCOMPARE(titles(rig.engine), (QStringList{"1", "3", "4", "5"}));
    QCOMPARE(inputsChanged.size(), 1);
    QVERIFY(undo(rig.engine).ok);
    QCOMPARE(inputsChanged.size(), 2);
    QCOMPARE(rig.state().inputs.at(1), before);
    QCOMPARE(titles(rig.engine), (QStringList{"1", "2", "3", "4", "5"}));

    // The one stored removal has been used up by the undo above, so a second undo is refused with
    // a message.
    const FunctionResult none = undo(rig.engine);
    QVERIFY(!none.ok);
    QCOMPARE(none.message, QStringLiteral("Nothing to undo."));
}

void InputsTest::undoInReverseOrder()
{
    Rig rig;
    addNumbered(rig, 5);
    QVERIFY(removeInput(rig.engine, QStringLiteral("5")).ok);
    QVERIFY(removeInput(rig.engine, QStringLiteral("4")).ok);
    QVERIFY(removeInput(rig.engine, QStringLiteral("3")).ok);
    QCOMPARE(titles(rig.engine), (QStringList{"1", "2"}));
    // The latest removal comes back first. Restored in that order, 3, 4 and 5 each fit the place
    // they had left.
    QVERIFY(undo(rig.engine).ok);
    QCOMPARE(titles(rig.engine), (QStringList{"1", "2", "3"}));
    QVERIFY(undo(rig.engine).ok);
    QCOMPARE(titles(rig.engine), (QStringList{"1", "2", "3", "4"}));
    QVERIFY(undo(rig.engine).ok);
    QCOMPARE(titles(rig.engine), (QStringList{"1", "2", "3", "4", "5"}));
}

void InputsTest::undoPastTheEndOfAShorterList()
{
    Rig rig;
    addNumbered(rig, 3);
    QVERIFY(removeInput(rig.engine, QStringLiteral("3")).ok);
    // Input 3 was stored with place 3 while the list still had three items. The first undo brings
    // back 1, and by then place 3 is again the one just after the end.
    QVERIFY(removeInput(rig.engine, QStringLiteral("1")).ok);
    QVERIFY(undo(rig.engine).ok);
    QCOMPARE(titles(rig.engine), (QStringList{"1", "2"}));
    QVERIFY(undo(rig.engine).ok);
    QCOMPARE(titles(rig.engine), (QStringList{"1", "2", "3"}));

    // Stored at position 3, restored to the end of a list that shrank to one.
    QVERIFY(removeInput(rig.engine, QStringLiteral("3")).ok);
    // Removed behind the engine's back, so no undo entry exists for it. The list is down to "2"
    // alone when place 3 is asked for, and the input must go to the end instead of past it.
    rig.state().inputs.removeFirst();
    QVERIFY(undo(rig.engine).ok);
    QCOMPARE(titles(rig.engine), (QStringList{"2", "3"}));
}

// A production holds at most kMaxInputs; AddInput and Undo past it answer
// why, and change nothing.
void InputsTest::inputsAreBounded()
{
    Rig rig;
    // Stops one short of the limit, so the last free place is filled through AddInput itself.
    addNumbered(rig, kMaxInputs - 1);
    QVERIFY(addInput(rig.engine, QStringLiteral("Blank")).ok);
    QCOMPARE(rig.engine.state().inputs.size(), kMaxInputs);
    QSignalSpy changed(&rig.engine, &Engine::inputsChanged);
    // Two kinds are tried to show that the limit applies to more than one of them.
    for (const QString& value : {QStringLiteral("Blank"), QStringLiteral("Colour|#ff0000")}) {
        const FunctionResult refused = addInput(rig.engine, value);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, QStringLiteral("A production holds at most 1000 inputs."));
    }
    QCOMPARE(rig.engine.state().inputs.size(), kMaxInputs);
    QCOMPARE(changed.count(), 0);

    // Removing number 1 and filling its place leaves an undo entry with no room to return to. The
    // refused undo keeps the list full, with "2" still first.
    QVERIFY(removeInput(rig.engine, QStringLiteral("1")).ok);
    QVERIFY(addInput(rig.engine, QStringLiteral("Blank")).ok);
    QCOMPARE(undo(rig.engine).message, tooManyInputsMessage());
    QCOMPARE(rig.engine.state().inputs.size(), kMaxInputs);
    QCOMPARE(rig.engine.state().inputs.first().title, QStringLiteral("2"));
    // With room again, the removed input comes back.
    QVERIFY(removeInput(rig.engine, QString::number(kMaxInputs)).ok);
    QVERIFY(undo(rig.engine).ok);
    QCOMPARE(rig.engine.state().inputs.size(), kMaxInputs);
}

// Callers on the network, whatever their addresses, leave the last places
// of a production to this computer: with one place of theirs left, one of
// them takes it, the next are refused, and the operator still adds its own.
void InputsTest::inputsKeptForThisComputer()
{
    Rig rig;
    // With a limit of 1000 and 50 places kept, this makes 949 inputs, leaving network callers one
    // place.
    addNumbered(rig, kMaxInputs - kInputsKeptForThisComputer - 1);
    // Callers on the network, whatever their addresses, leave the last
    // places to this computer: with one place of theirs left, one of them
    // takes it, the next is refused, and the operator still adds.
    const auto fromNetwork = [&rig](int device) {
        FunctionCall call;
        call.function = QStringLiteral("AddInput");
        call.value = QStringLiteral("Colour|#00ff00");
        call.untrustedPeer = true;
        call.peer = QStringLiteral("10.0.%1.%2").arg(device / 250).arg(1 + device % 250);
        return rig.engine.dispatch(call);
    };
    QVERIFY(fromNetwork(1).ok);
    QCOMPARE(rig.engine.state().inputs.size(), kMaxInputs - kInputsKeptForThisComputer);
    // Tries seven further addresses, from device 2 to 584 in steps of 97, so the refusal cannot be
    // tied to the one that took the last place.
    for (int device = 2; device < 600; device += 97) {
        const FunctionResult refused = fromNetwork(device);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message,
                 QStringLiteral("Callers on the network add inputs while a production holds fewer "
                                "than 950: the last 50 of the 1000 it may hold are kept for this "
                                "computer."));
    }
    QCOMPARE(rig.engine.state().inputs.size(), kMaxInputs - kInputsKeptForThisComputer);
    // Calls without the network mark may fill all the kept places, up to the full limit.
    for (int i = 0; i < kInputsKeptForThisComputer; ++i)
        QVERIFY(addInput(rig.engine, QStringLiteral("Blank")).ok);
    QCOMPARE(rig.engine.state().inputs.size(), kMaxInputs);
}

// One device of the network adds at most its part of the inputs callers
// may add: past it that device is refused with a clear refusal, another
// device and the operator add theirs, and an input of its that goes gives
// its place back.
void InputsTest::inputsPerDevice()
{
    Rig rig;
    const auto fromNetwork = [&rig](const QString& peer) {
        FunctionCall call;
        call.function = QStringLiteral("AddInput");
        call.value = QStringLiteral("Colour|#00ff00");
        call.untrustedPeer = true;
        call.peer = peer;
        return rig.engine.dispatch(call);
    };
    // Uses up the whole share of one address. The total stays below the 950 open to network
    // callers throughout this test, so the refusals come from the share per device.
    for (int i = 0; i < kInputsPerNetwork; ++i)
        QVERIFY(fromNetwork(QStringLiteral("10.77.0.2")).ok);
    const FunctionResult refused = fromNetwork(QStringLiteral("10.77.0.2"));
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message, QStringLiteral("Callers on the network add at most 400 inputs from one device, and this "
                                             "one's added as many: remove some of them, or add it from this computer or "
                                             "with an API password."));
    QVERIFY(fromNetwork(QStringLiteral("10.77.0.30")).ok);
    QVERIFY(addInput(rig.engine, QStringLiteral("Blank")).ok);
    // Every address of one /64 is one device.
    for (int i = 0; i < kInputsPerNetwork; ++i)
        QVERIFY(fromNetwork(QStringLiteral("fd77::%1").arg(i + 1, 0, 16)).ok);
    // A new address in the same /64 is refused, while fd78::1 differs within the first 64 bits and
    // starts its own count.
    QVERIFY(!fromNetwork(QStringLiteral("fd77::1:1")).ok);
    QVERIFY(fromNetwork(QStringLiteral("fd78::1")).ok);
    QCOMPARE(rig.engine.state().inputs.size(), 2 * kInputsPerNetwork + 3);
    // The operator removes one of the first device's: it adds one again.
    QVERIFY(removeInput(rig.engine, QStringLiteral("1")).ok);
    QVERIFY(fromNetwork(QStringLiteral("10.77.0.2")).ok);
    QVERIFY(!fromNetwork(QStringLiteral("10.77.0.2")).ok);
}

void InputsTest::undoListKeepsTwenty()
{
    Rig rig;
    addNumbered(rig, 21);
    // Always removes the first input, so "1" to "21" go in that order and the list ends empty.
    for (int i = 0; i < 21; ++i)
        QVERIFY(removeInput(rig.engine, QStringLiteral("1")).ok);
    // Of 21 removals 20 are kept. The oldest, that of "1", is dropped, which is why the expected
    // titles begin at "2".
    QCOMPARE(EngineTestAccess::undoCount(rig.engine), qsizetype(Engine::kUndoLimit));
    for (int i = 0; i < 20; ++i)
        QVERIFY(undo(rig.engine).ok);
    QCOMPARE(undo(rig.engine).message, QStringLiteral("Nothing to undo."));
    QStringList expected;
    for (int i = 2; i <= 21; ++i)
        expected << QString::number(i);
    QCOMPARE(titles(rig.engine), expected);
}

void InputsTest::removingSwitchedInputs()
{
    Rig rig;
    addNumbered(rig, 4);
    const QUuid one = rig.state().inputs[0].key;
    const QUuid two = rig.state().inputs[1].key;
    const QUuid three = rig.state().inputs[2].key;
    rig.state().program = one;
    rig.state().preview = two;
    rig.state().overlaySettings[0].effect = QStringLiteral("Cut");
    // The same input goes on two channels: it stays on the first, and the second is cleared again
    // so that it holds it as its last input alone.
    rig.engine.overlayIn(0, three);
    rig.engine.overlayIn(1, three);
    rig.engine.overlayClear(1);  // channel 2 only remembers the input

    // Each removal names the input in a different way: by programme, by preview and by key.
    QVERIFY(removeInput(rig.engine, QStringLiteral("-1")).ok);
    QVERIFY(rig.state().program.isNull());
    QCOMPARE(rig.state().preview, two);
    QVERIFY(removeInput(rig.engine, QStringLiteral("0")).ok);
    QVERIFY(rig.state().preview.isNull());
    QVERIFY(removeInput(rig.engine, three.toString()).ok);
    // The channel showing the input is switched off and forgets it, and the cleared channel
    // forgets it too. Otherwise overlayLast could bring back an input that is no longer there.
    QCOMPARE(rig.state().overlays[0].state, int(OverlayChannel::Off));
    QVERIFY(rig.state().overlays[0].key.isNull());
    QVERIFY(rig.state().overlays[0].lastKey.isNull());
    QVERIFY(rig.state().overlays[1].lastKey.isNull());

    // Undo restores inputs but not their places in the switcher.
    QVERIFY(undo(rig.engine).ok);
    QVERIFY(undo(rig.engine).ok);
    QVERIFY(undo(rig.engine).ok);
    QCOMPARE(titles(rig.engine), (QStringList{"1", "2", "3", "4"}));
    QVERIFY(rig.state().program.isNull());
    QVERIFY(rig.state().preview.isNull());
    QCOMPARE(rig.state().overlays[0], OverlayChannel());
    // With nothing remembered, the call still answers ok and the channel stays off.
    QCOMPARE(rig.engine.overlayLast(0).ok, true);
    QCOMPARE(rig.state().overlays[0].state, int(OverlayChannel::Off));
}

void InputsTest::removingTheTargetOfARunningTransition()
{
    Rig rig;
    addNumbered(rig, 3);
    rig.state().program = rig.state().inputs[0].key;
    rig.state().preview = rig.state().inputs[1].key;
    const QUuid target = rig.state().inputs[1].key;
    const QUuid third = rig.state().inputs[2].key;
    // Registers a function that asks for a cut with the call it was given, so the test has
    // something to dispatch while a transition runs. The lambda holds a reference to rig and must
    // not outlive it.
    rig.engine.reg(QStringLiteral("TestCut"), [&rig](const FunctionCall& c) {
        return rig.engine.requestTransition(c, QStringLiteral("Cut"), 0, QStringLiteral("TestCut"), 0);
    }, true);
    QVERIFY(rig.engine.requestTransition(makeCall(), QStringLiteral("Fade"), 1000, QStringLiteral("Fade"), 0).ok);
    // The fade to input 2 is still running, so this cut to input 3 is held back, not carried out.
    QVERIFY(rig.engine.dispatch(QStringLiteral("TestCut"), third.toString()).queued);

    QStringList programmes;
    // Records the programme at each state change, because the step through input 2 is over by the
    // time removeInput returns.
    connect(&rig.engine, &Engine::stateChanged, this, [&] {
        programmes << (rig.state().program.isNull() ? QStringLiteral("none")
                                                     : rig.engine.input(rig.state().program)->title);
    });
    // One call sets off the whole chain: the fade is ended, input 2 reaches programme, it is
    // removed, and the waiting cut then puts input 3 on programme.
    QVERIFY(removeInput(rig.engine, target.toString()).ok);
    QVERIFY(!rig.state().transition.running);
    // The target was on programme for a moment, then left with its input.
    QCOMPARE(programmes.first(), QStringLiteral("2"));
    // A number of 0 means that the key is no longer in the list.
    QCOMPARE(rig.engine.numberOf(target), 0);
    // The call held back while the transition ran has run.
    QCOMPARE(rig.engine.queuedCallCount(), 0);
    QCOMPARE(rig.engine.input(rig.state().program)->title, QStringLiteral("3"));
}

void InputsTest::removeFailures_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "" << "Input parameter is required.";
    QTest::newRow("unknown number") << "7" << "Input not found: 7";
    QTest::newRow("unknown title") << "nobody" << "Input not found: nobody";
    // addNumbered leaves programme empty, so "-1" has nothing to resolve to and gets its own
    // message.
    QTest::newRow("no programme") << "-1" << "No input in Output.";
}

void InputsTest::removeFailures()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    Rig rig;
    addNumbered(rig, 2);
    const FunctionResult r = removeInput(rig.engine, input);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    QCOMPARE(rig.state().inputs.size(), 2);
    // A refused removal must not leave an undo entry, or a later undo would bring back an input
    // that never went.
    QCOMPARE(EngineTestAccess::undoCount(rig.engine), qsizetype(0));
}

void InputsTest::inputOnAir()
{
    Rig rig;
    addNumbered(rig, 5);
    SwitcherState& st = rig.state();
    // Takes numbers from 1, as the engine's input numbers do, and turns them into list positions
    // from 0.
    const auto key = [&st](int n) { return st.inputs[n - 1].key; };
    st.program = key(1);
    st.preview = key(2);
    st.transition.running = true;
    st.transition.from = key(1);
    // Programme, preview, transition target, a shown overlay and an overlay in preview each get a
    // different input, so every check below tests one cause.
    st.transition.to = key(3);
    st.overlays[0].state = OverlayChannel::On;
    st.overlays[0].key = key(4);
    st.overlays[1].state = OverlayChannel::Preview;
    st.overlays[1].key = key(5);

    // The tolv:: prefix is needed because this test method has the same name and would hide the
    // free function.
    QVERIFY(tolv::inputOnAir(st, key(1)));
    QVERIFY(!tolv::inputOnAir(st, key(2)));
    QVERIFY(tolv::inputOnAir(st, key(3)));
    QVERIFY(tolv::inputOnAir(st, key(4)));
    QVERIFY(!tolv::inputOnAir(st, key(5)));
    // A null key is never on air, even though unused overlay channels hold a null key as well.
    QVERIFY(!tolv::inputOnAir(st, QUuid()));
    st.transition.running = false;
    // The target key is still stored, but it counts just while the transition runs.
    QVERIFY(!tolv::inputOnAir(st, key(3)));
}

QTEST_GUILESS_MAIN(InputsTest)
#include "tst_inputs.moc"
