// The extras group of functions and the extras tick: stream properties, title
// data format types, new sources for inputs, system and application sound,
// title stingers, overlay and stinger calls aimed at Mix inputs, the
// countdown memory and the production alerts, on a manual clock.
#include "engine/areacontext.h"
#include "engine/tests/enginefixture.h"
#include "extras/extrasarea.h"
#include "extras/extrasfunctions.h"
#include "video/videoarea.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using test::Rig;

namespace {

// The video area (Mix inputs, stingers), the extras, and an area whose kind
// "Pair" adds two inputs and "None" none, as an AddInput that does not add
// exactly one input would, and that notes the trigger events it hears.
class OddArea final : public Area {
public:
    // The context is kept as a reference, so it has to outlive the area; addInputs writes to the
    // engine's state through it.
    explicit OddArea(AreaContext& context) : context_(context) {}
    QString name() const override { return QStringLiteral("odd"); }
    // Events heard here are noted by name alone, while queueTrigger adds the trigger's value and
    // the time. The text in the list therefore shows by which of the two ways an event arrived.
    void inputEvent(const QUuid&, const QString& event) override { heard << event; }
    void queueTrigger(const QUuid&, const QString& event, const InputTrigger& trigger, qint64 nowMs) override
    {
        heard << QStringLiteral("%1 %2 at %3").arg(event, trigger.value).arg(nowMs);
    }
    // Notes from both calls go into this one list in order of arrival, so a test can compare order
    // and count in one go.
    QStringList heard;
    // An empty optional means the kind is not this area's. For "Pair" and "None" the answer is
    // success, whatever number of inputs was really added.
    std::optional<FunctionResult> addInputs(const QString& kind, const QString&, bool) override
    {
        const int count = kind == QLatin1String("Pair") ? 2 : kind == QLatin1String("None") ? 0 : -1;
        if (count < 0)
            return std::nullopt;
        // For "None" the loop body never runs, yet success is still returned, so a caller cannot
        // take success as proof that there is a new input.
        for (int i = 0; i < count; ++i) {
            InputItem item;
            item.key = QUuid::createUuid();
            item.title = QStringLiteral("odd");
            context_.appendInput(item);
        }
        // Moving the preview on purpose gives the caller something to put back. last() needs a
        // list that is not empty, which holds even for "None" as long as the test has added its
        // own inputs first.
        context_.mutableState().preview = context_.state().inputs.last().key;
        return FunctionResult::success();
    }

private:
    AreaContext& context_;
};

void installTestAreas()
{
    // The list holds factories, not areas, so each engine builds its own set. The second Desk in
    // countdownTriggers relies on this: its OddArea starts with an empty list.
    installAreas({[](AreaContext& c) { return std::make_unique<video::VideoArea>(c); },
                  [](AreaContext& c) { return std::make_unique<extras::ExtrasArea>(c); },
                  [](AreaContext& c) { return std::make_unique<OddArea>(c); }});
}

// A template look-up that knows a stinger title (600 ms in, 400 ms out).
std::optional<extras::TitleTemplateInfo> stingerTemplate(const QString& reference, bool, QString*)
{
    // Any other reference is unknown, and the error text is left untouched.
    if (reference != QLatin1String("sting"))
        return std::nullopt;
    // The last two numbers are the in and out times that the stinger tests count with: a start at
    // 1000 gives the cut at 1600 and the out-animation from there.
    return extras::TitleTemplateInfo{reference, QStringLiteral("Sting"), QString(), {}, 600, 400};
}

struct Desk : Rig {
    // The Rig base is built before this member, so the engine and its areas already exist when the
    // pointer is looked up.
    extras::ExtrasArea* extras = engine.area<extras::ExtrasArea>();

    // The look-up is set on this Desk's own extras area; changeInputSourceRefusals takes it away
    // again to get the failure it wants.
    Desk() { extras->setTemplateLookup(&stingerTemplate); }

    // Mix comes before the selected name here because more tests need it, but dispatch takes them
    // the other way round. Calls that pass a title field must fill in an empty Mix first.
    FunctionResult call(const QString& function, const QString& input = QString(), const QString& value = QString(),
                        const QString& mix = QString(), const QString& selectedName = QString())
    {
        return engine.dispatch(function, input, value, QString(), selectedName, mix);
    }
    // Gives a null key when AddInput refuses the colour. The first input added this way also
    // becomes programme and preview, which several tests use to have a known programme.
    QUuid addColour(const QString& colour)
    {
        const FunctionResult r = call(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|") + colour);
        return r.ok ? engine.lastAddedKey() : QUuid();
    }
    QUuid addStingerTitle()
    {
        const QUuid key = add(QStringLiteral("Sting"), InputType::Title);
        // This id is the one reference stingerTemplate knows, and so what gives the title its 600
        // ms and 400 ms animations.
        item(key).titleData.templateId = QStringLiteral("sting");
        return key;
    }
    // A on programme, B in preview and the stinger title on Stinger3 (channel
    // 11) with a cut point of its own.
    QUuid stingerDesk()
    {
        const QUuid a = add(QStringLiteral("A"));
        const QUuid b = add(QStringLiteral("B"));
        // Programme and preview are set directly in the state, so no transition has run before the
        // test starts its own.
        state().program = a;
        state().preview = b;
        const QUuid title = addStingerTitle();
        // Overlay records count from 0 and the stingers start at index 8: Stinger1 uses record 8
        // (channel 9) and Stinger3 uses record 10 (channel 11).
        record(10).stingerInput = title;
        // A cut point that differs from the title's 600 ms lets titleStinger check both that the
        // title's time is used and that this value is still there afterwards.
        record(10).stingerCutPoint = 50;
        return title;
    }
    // The index counts from 0 while function names and scene layers count from 1: OverlayInput2In
    // works on channel(1) and shows up as layer 2. The index is not checked, so it must be within
    // the array.
    OverlayChannel& channel(int index) { return state().overlays[std::size_t(index)]; }
    OverlaySettings& record(int index) { return state().overlaySettings[std::size_t(index)]; }
    // Finds the first Mix input anew on each call, so a test sees the state after the latest tick
    // and holds no reference across calls that may move the list.
    const InputItem& mixInput() const
    {
        for (const InputItem& i : engine.state().inputs) {
            if (i.type == InputType::Mix)
                return i;
        }
        // Static because the method returns a reference; a local item would be gone by the time
        // the caller read it.
        static const InputItem none;
        return none;
    }
    // Reduces layers to their channel numbers and keeps their order, so a comparison checks the
    // stacking order too.
    QList<int> channels(const QList<SceneLayer>& layers)
    {
        QList<int> list;
        for (const SceneLayer& layer : layers)
            list << layer.channel;
        return list;
    }
};

// Turns the member behind a property name into text, so that one "stored" column can serve
// numbers, flags and strings alike. The name is matched in any case, as the rows write "latency"
// and "Latency".
QString member(const SourceParams& p, const QString& property)
{
    const QString name = property.toLower();
    if (name == QLatin1String("latency"))
        return QString::number(p.srtLatencyMs);
    if (name == QLatin1String("streamtype"))
        return p.streamType;
    if (name == QLatin1String("port"))
        return QString::number(p.srtPort);
    if (name == QLatin1String("passphrase"))
        return p.srtPassphrase;
    if (name == QLatin1String("url"))
        return p.url;
    if (name == QLatin1String("keylength"))
        return QString::number(p.srtKeyLength);
    if (name == QLatin1String("lowlatency"))
        return p.lowLatency ? QStringLiteral("true") : QStringLiteral("false");
    if (name == QLatin1String("bindaddress"))
        return p.bindAddress;
    if (name == QLatin1String("audiotrack"))
        return QString::number(p.audioTrack);
    if (name == QLatin1String("host"))
        return p.srtHost;
    // A name not listed gives an empty string, which compares equal to an expected "". A new
    // property needs its own branch above, or a row that expects "" would pass without checking
    // anything.
    return QString();
}

} // namespace

// Every test builds its own Desk or Rig, so no state passes from one to the next; what they share
// is the list of area factories. A slot ending in _data runs before its test and fills the rows
// that QFETCH reads.
class ExtrasFunctionsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void streamProperties_data();
    void streamProperties();
    void streamPropertyOnOtherInputs();
    void titleDataFormatTypes_data();
    void titleDataFormatTypes();
    void changeInputSource();
    void changeInputSourceRefusals_data();
    void changeInputSourceRefusals();
    void changeInputSourceTakesOddAddsOff_data();
    void changeInputSourceTakesOddAddsOff();
    void soundCaptures_data();
    void soundCaptures();
    void titleStinger();
    void titleStingerWhileATransitionRuns();
    void mixOverlays_data();
    void mixOverlays();
    void mirrorClearedWhenTheChannelGoesOff();
    void mixStingerWithoutStingerInput();
    void mixStingerWithTitleStinger();
    void countdownMemoryKeepsLiveEntries();
    void countdownTriggers();
    void alerts();
};

// For a refused value "stored" holds what was there before the call, which proves that a refusal
// changes nothing. Those are the defaults, such as 200 ms or port 5000, except for the passphrase,
// which the test fills in.
void ExtrasFunctionsTest::streamProperties_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("stored");  // the member afterwards
    QTest::newRow("latency") << "latency, 250" << "" << "250";
    // One above the limit of 10000, so the row fixes the limit itself.
    QTest::newRow("latency too long") << "Latency,10001" << "Latency must be 0-10000 ms." << "200";
    // The type is matched in any case but stored in its proper spelling.
    QTest::newRow("stream type any case") << "StreamType,srt (caller)" << "" << "SRT (Caller)";
    QTest::newRow("unknown stream type") << "StreamType,rtmp" << "Unknown stream type: rtmp" << "RTSP over UDP";
    // Without a comma the value counts as empty, which is no port number and so gets the range
    // message. Url, further down, answers the same form with a message of its own.
    QTest::newRow("port alone") << "Port" << "Port must be 1-65535." << "5000";
    QTest::newRow("port") << "Port,9000" << "" << "9000";
    QTest::newRow("port 0") << "Port,0" << "Port must be 1-65535." << "5000";
    QTest::newRow("short passphrase") << "Passphrase,short" << "An SRT passphrase has 10-79 characters." << "secret-pass";
    // Nine characters is one short of the least allowed, which pins the lower limit more tightly
    // than the five of "short".
    QTest::newRow("nine characters") << "Passphrase,123456789" << "An SRT passphrase has 10-79 characters."
                                     << "secret-pass";
    // An empty value is exempt from the length rule and clears the passphrase. The comma is there,
    // so this is a given, empty value.
    QTest::newRow("passphrase cleared") << "Passphrase," << "" << "";
    QTest::newRow("url without a value") << "Url" << "Value must be \"Url,<address>\"." << "";
    QTest::newRow("key length 24") << "KeyLength,24" << "" << "24";
    QTest::newRow("key length 20") << "KeyLength,20" << "KeyLength must be 16, 24 or 32." << "32";
    QTest::newRow("low latency on") << "LowLatency,on" << "" << "true";
    QTest::newRow("low latency yes") << "LowLatency,yes" << "LowLatency must be True or False." << "false";
    QTest::newRow("bind address") << "BindAddress,10.0.0.2" << "" << "10.0.0.2";
    // An adapter's name is refused although it may exist on the machine: the member takes a
    // numeric address or nothing.
    QTest::newRow("bind address name") << "BindAddress,eth0"
                                       << "BindAddress must be an IP address (empty = every adapter)." << "";
    QTest::newRow("audio track 9") << "AudioTrack,9" << "AudioTrack must be 0 (All) or 1-8." << "0";
    QTest::newRow("empty host") << "Host," << "" << "";
    // There is no member to look at for this row, so "stored" is not compared.
    QTest::newRow("unknown") << "Colour,1" << "Unknown stream property: Colour" << "";
}

void ExtrasFunctionsTest::streamProperties()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    Desk desk;
    const QUuid stream = desk.add(QStringLiteral("S"), InputType::Stream);
    // Both members get a value first, so that the rows which clear them show a real change and not
    // just an empty default.
    desk.item(stream).sourceParams.srtPassphrase = QStringLiteral("secret-pass");
    desk.item(stream).sourceParams.srtHost = QStringLiteral("old");
    const FunctionResult r = desk.call(QStringLiteral("SetStreamProperty"), QStringLiteral("1"), value);
    QCOMPARE(r.ok, message.isEmpty());
    QCOMPARE(r.message, message.isEmpty() ? successMessage() : message);
    // Takes the part before the first comma: "latency, 250" gives "latency", and "Port" without a
    // comma gives the whole text.
    const QString property = value.section(QLatin1Char(','), 0, 0).trimmed();
    if (!r.message.startsWith(QLatin1String("Unknown stream property")))
        QCOMPARE(member(desk.item(stream).sourceParams, property), stored);
}

void ExtrasFunctionsTest::streamPropertyOnOtherInputs()
{
    Desk desk;
    desk.add(QStringLiteral("A"), InputType::Video);
    // The first call names no input and is answered for Input 1, so the preview is set to that
    // input beforehand.
    desk.state().preview = desk.state().inputs.first().key;
    QCOMPARE(desk.call(QStringLiteral("SetStreamProperty"), QString(), QStringLiteral("Port,1")).message,
             QStringLiteral("Input 1 is not a Stream / SRT input."));
    // With one input in the list the number 7 finds nothing, and the message repeats the text as
    // given, not a number made from it.
    QCOMPARE(desk.call(QStringLiteral("SetStreamProperty"), QStringLiteral("7"), QStringLiteral("Port,1")).message,
             QStringLiteral("Input not found: 7"));
}

// The field starts with the type "Text", so "Text" under "stored" marks an unchanged field, and an
// empty string marks Auto, which is stored as no type at all.
void ExtrasFunctionsTest::titleDataFormatTypes_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("stored");
    QTest::newRow("number") << "Score.Text" << "number" << "" << "Number";
    // Two rules at once: the field is found in any case, and blanks round the type are cut.
    QTest::newRow("field in any case") << "score.TEXT" << " DateTime " << "" << "DateTime";
    QTest::newRow("Auto in capitals") << "Score.Text" << "AUTO" << "" << "";
    QTest::newRow("empty is Auto") << "Score.Text" << "" << "" << "";
    QTest::newRow("unknown type") << "Score.Text" << "Money"
                                  << "Format type must be Text, Number, Milliseconds, DateTime or Auto."
                                  << "Text";
    // The message repeats the field name with its blanks, hence the two spaces after the colon.
    QTest::newRow("unknown field") << " Nope " << "Text" << "Title field not found:  Nope " << "Text";
}

void ExtrasFunctionsTest::titleDataFormatTypes()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    Desk desk;
    const QUuid title = desk.add(QStringLiteral("T"), InputType::Title);
    TitleField score;
    score.name = QStringLiteral("Score.Text");
    score.binding.formatType = QStringLiteral("Text");
    desk.item(title).titleData.fields = {score};
    // Taken before the call, since the check is on the difference: an accepted type raises the
    // revision by exactly one, and a refused one leaves it alone.
    const quint64 revision = desk.item(title).titleData.revision;
    const FunctionResult r
        = desk.call(QStringLiteral("SetTitleDataFormatType"), QStringLiteral("1"), value, QString(), field);
    QCOMPARE(r.message, message.isEmpty() ? successMessage() : message);
    QCOMPARE(desk.item(title).titleData.fields.first().binding.formatType, stored);
    QCOMPARE(desk.item(title).titleData.revision, message.isEmpty() ? revision + 1 : revision);

    // This runs for every row, also those with a bad type or field, and expects the same message
    // each time. The kind of input must therefore be checked before the value and the field.
    desk.add(QStringLiteral("V"), InputType::Video);
    QCOMPARE(desk.call(QStringLiteral("SetTitleDataFormatType"), QStringLiteral("2"), value, QString(), field).message,
             QStringLiteral("Input 2 is not a title."));
}

void ExtrasFunctionsTest::changeInputSource()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.mp4"));
    const QString second = dir.filePath(QStringLiteral("second.mp4"));
    // Empty files are enough: AddInput and ChangeInputSource need paths that exist here, and
    // nothing in the test plays them.
    for (const QString& path : {first, second}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Desk desk;
    QVERIFY(desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Browser|10.0.0.1")).ok);
    const QUuid browser = desk.engine.lastAddedKey();
    QVERIFY(desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Video|") + first).ok);
    const QUuid video = desk.engine.lastAddedKey();
    // The category belongs to the input and must survive a new source; playing and position belong
    // to the old clip and must not.
    desk.item(video).category = 3;
    desk.item(video).playing = true;
    desk.item(video).position = 500;
    // Made after the two AddInput calls, so their signals are not counted and the expected 1 is
    // for ChangeInputSource alone.
    QSignalSpy inputs(&desk.engine, &Engine::inputsChanged);

    // A browser input gets a new page; its key, number and the count stay.
    QVERIFY(desk.call(QStringLiteral("ChangeInputSource"), QStringLiteral("1"), QStringLiteral("Browser|10.0.0.10")).ok);
    QCOMPARE(desk.state().inputs.size(), 2);
    QCOMPARE(desk.state().inputs.at(0).key, browser);
    QCOMPARE(desk.item(browser).title, QStringLiteral("Browser 10.0.0.10"));
    QCOMPARE(desk.item(browser).sourceParams.url, QStringLiteral("http://10.0.0.10"));
    // The keys the inner AddInput moved are put back; one report at the end.
    QCOMPARE(desk.engine.lastAddedKey(), video);
    QCOMPARE(desk.state().program, browser);
    QCOMPARE(desk.state().preview, browser);
    QCOMPARE(inputs.count(), 1);

    // A bare path on a video input is a video; the file's name was its title.
    QVERIFY(desk.call(QStringLiteral("ChangeInputSource"), QStringLiteral("2"), second).ok);
    // A reference into the input list. It is read before the next ChangeInputSource, which adds an
    // input for a moment and may move the items.
    const InputItem& changed = desk.item(video);
    QCOMPARE(changed.file, QFileInfo(second).absoluteFilePath());
    QCOMPARE(changed.title, QStringLiteral("second.mp4"));
    QCOMPARE(changed.category, 3);
    QVERIFY(!changed.playing);
    QCOMPARE(changed.position, qint64(0));

    // A typed title stays.
    QVERIFY(desk.call(QStringLiteral("SetInputName"), QStringLiteral("2"), QStringLiteral("Opener")).ok);
    QVERIFY(desk.call(QStringLiteral("ChangeInputSource"), QStringLiteral("2"), QStringLiteral("Video|") + first).ok);
    QCOMPARE(desk.item(video).title, QStringLiteral("Opener"));
    QCOMPARE(desk.item(video).file, QFileInfo(first).absoluteFilePath());
}

// The type goes through the table as an int and is turned back into InputType by the test.
void ExtrasFunctionsTest::changeInputSourceRefusals_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("Mix input") << int(InputType::Mix) << "Colour|#ff0000" << "Input 1 has no source to change.";
    QTest::newRow("Virtual input") << int(InputType::Virtual) << "Colour|#ff0000" << "Input 1 has no source to change.";
    // The blanks and small letters show that the kind is trimmed and matched in any case before it
    // is refused.
    QTest::newRow("Mix source") << int(InputType::Colour) << " mix | 1" << "A Mix is not a source.";
    QTest::newRow("empty") << int(InputType::Colour) << "  "
                           << "Value must be the new source (AddInput form, e.g. Video|C:\\clip.mp4).";
    // A value without a kind takes the kind of the input itself: "nope" on a Colour input is read
    // as a colour, and AddInput's message comes through unchanged.
    QTest::newRow("AddInput's own failure") << int(InputType::Colour) << "nope" << "Invalid colour: nope";
    QTest::newRow("a title's bare source") << int(InputType::Title) << "x.json"
                                           << "Input type not supported yet: Title";
}

void ExtrasFunctionsTest::changeInputSourceRefusals()
{
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(QString, message);
    Desk desk;
    // Without a look-up no title can be made, which brings the last row to AddInput's refusal for
    // the Title kind.
    desk.extras->setTemplateLookup(nullptr);
    const QUuid key = desk.add(QStringLiteral("In"), InputType(type));
    // A full copy, so the comparison at the end covers every member that the item's equality looks
    // at, not just the source.
    const InputItem before = desk.item(key);
    const FunctionResult r = desk.call(QStringLiteral("ChangeInputSource"), QStringLiteral("1"), value);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    // A refusal must also leave no half-made input behind, so the list still holds the one item.
    QCOMPARE(desk.state().inputs.size(), 1);
    QCOMPARE(desk.item(key), before);
}

void ExtrasFunctionsTest::changeInputSourceTakesOddAddsOff_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("two inputs") << "Pair|x";
    QTest::newRow("no input") << "None|x";
}

void ExtrasFunctionsTest::changeInputSourceTakesOddAddsOff()
{
    QFETCH(QString, value);
    Desk desk;
    const QUuid a = desk.addColour(QStringLiteral("#0000ff"));
    const QUuid b = desk.addColour(QStringLiteral("#ff0000"));
    // The first colour is on programme; with the second in preview the two keys differ, so a
    // mix-up when they are put back would show.
    desk.state().preview = b;
    const InputItem before = desk.item(a);
    const FunctionResult r = desk.call(QStringLiteral("ChangeInputSource"), QStringLiteral("1"), value);
    QCOMPARE(r.message, QStringLiteral("The new source could not be read."));
    // "Pair" had raised the count to four and moved the preview to its second input. Both extra
    // inputs must go, and programme, preview and the last added key must be as they were before
    // the call.
    QCOMPARE(desk.state().inputs.size(), 2);
    QCOMPARE(desk.item(a), before);
    QCOMPARE(desk.state().program, a);
    QCOMPARE(desk.state().preview, b);
    QCOMPARE(desk.engine.lastAddedKey(), b);
}

// A captured program's id has the form "loopback:app:<process id>:<name>", with 0 for the process
// id when it was chosen by name.
void ExtrasFunctionsTest::soundCaptures_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<QString>("deviceName");
    QTest::newRow("system") << "AudioInput|System Audio" << "" << "System Audio" << "loopback:system"
                            << "System Audio";
    QTest::newRow("application by name") << "audio|application audio|Music" << "" << "Music"
                                         << "loopback:app:0:Music" << "Music";
    // The extension is cut from the title but stays in the id, and the description is joined to
    // the device name alone.
    QTest::newRow("by name with a description") << "AudioCapture| Application Audio |Music.EXE|Player" << ""
                                                << "Music" << "loopback:app:0:Music.EXE" << "Music - Player";
    QTest::newRow("by process id") << "AudioInput|Application Audio| 4321 |obs|Studio" << "" << "obs"
                                   << "loopback:app:4321:obs" << "obs - Studio";
    // With no name to show, the title is made from the number, and the id ends in its colon with
    // nothing after it.
    QTest::newRow("process id without a name") << "AudioInput|Application Audio|77" << "" << "PID 77"
                                               << "loopback:app:77:" << "PID 77";
    QTest::newRow("a path is cut to its file") << "AudioInput|Application Audio|C:\\Apps\\Tool.exe" << "" << "Tool"
                                               << "loopback:app:0:Tool.exe" << "Tool";
    // Text that reads as a number is taken as a process id, never as a name. 0 is refused here,
    // and in a stored id it stands for a choice by name.
    QTest::newRow("process id 0") << "AudioInput|Application Audio|0"
                                  << "Invalid process id: 0" << "" << "" << "";
    QTest::newRow("negative process id") << "AudioInput|Application Audio|-5"
                                         << "Invalid process id: -5" << "" << "" << "";
    QTest::newRow("no process")
        << "AudioInput|Application Audio| "
        << "Application Audio needs a process: AudioInput|Application Audio|<pid or exe name>." << "" << "" << "";
    // A name that is neither of the two special ones is left to the ordinary device input, where
    // the one text serves as title, id and name.
    QTest::newRow("a device goes on") << "AudioInput|Camera" << "" << "Camera" << "Camera" << "Camera";
}

void ExtrasFunctionsTest::soundCaptures()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    Desk desk;
    const FunctionResult r = desk.call(QStringLiteral("AddInput"), QString(), value);
    QCOMPARE(r.message, message.isEmpty() ? successMessage() : message);
    if (!message.isEmpty()) {
        // A refused capture must not leave an input, and the other three columns are empty for
        // such rows, so the test ends here.
        QVERIFY(desk.state().inputs.isEmpty());
        return;
    }
    QFETCH(QString, title);
    QFETCH(QString, deviceId);
    QFETCH(QString, deviceName);
    QCOMPARE(desk.state().inputs.size(), 1);
    const InputItem& item = desk.state().inputs.first();
    QCOMPARE(item.type, InputType::AudioInput);
    QVERIFY(item.hasAudio);
    QCOMPARE(item.title, title);
    QCOMPARE(item.deviceId, deviceId);
    QCOMPARE(item.deviceName, deviceName);
    // Appended as AddInput appends: the input added last, programme and preview.
    QCOMPARE(desk.engine.lastAddedKey(), item.key);
    QCOMPARE(desk.state().program, item.key);
    QCOMPARE(desk.state().preview, item.key);
}

void ExtrasFunctionsTest::titleStinger()
{
    Desk desk;
    const QUuid title = desk.stingerDesk();
    // Kept before the stinger runs, because the cut at the end moves B to programme and the
    // preview no longer leads to it.
    const QUuid b = desk.state().preview;

    // Sets the manual clock, from which the animation takes its start time of 1000.
    desk.tickAt(1000);
    const FunctionResult r = desk.call(QStringLiteral("Stinger3"), QStringLiteral("B"));
    QVERIFY2(r.ok, qPrintable(r.message));
    // The transition runs for the title's in-animation; the settings come back.
    QCOMPARE(desk.state().transition.durationMs, 600);
    QCOMPARE(desk.record(10).stingerCutPoint, 50);
    QCOMPARE(desk.record(10).autoOff, 0);
    QCOMPARE(desk.channel(10).key, title);
    const TitleData& data = desk.item(title).titleData;
    QCOMPARE(data.anim, TitleAnim::In);
    QCOMPARE(data.animStart, qint64(1000));
    QCOMPARE(data.animDuration, 600);

    // One millisecond before 1000 + 600, so the in-animation must still be running; the next tick
    // is the first at which it is over.
    desk.tickAt(1599);
    QCOMPARE(desk.item(title).titleData.anim, TitleAnim::In);
    desk.tickAt(1600);
    QCOMPARE(desk.state().program, b);
    QCOMPARE(desk.item(title).titleData.anim, TitleAnim::Out);
    QCOMPARE(desk.item(title).titleData.animDuration, 400);
    // The out-animation carries the channel's index, counted from 0, so that the right channel can
    // be switched off when it ends.
    QCOMPARE(desk.item(title).titleData.animChannel, 10);
    // The out-animation runs from 1600 to 2000, and the channel goes off 100 ms after that: still
    // on at 2099, off at 2100.
    desk.tickAt(2099);
    QCOMPARE(desk.channel(10).state, int(OverlayChannel::On));
    desk.tickAt(2100);
    QCOMPARE(desk.channel(10).state, int(OverlayChannel::Off));
}

void ExtrasFunctionsTest::titleStingerWhileATransitionRuns()
{
    Desk desk;
    const QUuid title = desk.stingerDesk();
    // No tick follows, so the clock stands still and the fade is still running when the stinger is
    // called.
    QVERIFY(desk.call(QStringLiteral("Fade"), QStringLiteral("B"), QString()).ok);
    QVERIFY(desk.state().transition.running);
    desk.call(QStringLiteral("Stinger3"), QStringLiteral("A"));
    // The title must be neither started nor put on its channel while another transition runs. The
    // call's own result is not looked at.
    QCOMPARE(desk.item(title).titleData.anim, TitleAnim::None);
    QVERIFY(desk.channel(10).key != title);
}

// In the Mix text 0 is the main programme and a higher number a Mix input. The last two columns
// list the overlay layers expected in each place.
void ExtrasFunctionsTest::mixOverlays_data()
{
    QTest::addColumn<QString>("mix");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QList<int>>("programme");
    QTest::addColumn<QList<int>>("inMix");
    QTest::newRow("0,1") << "0,1" << "" << QList<int>{2} << QList<int>{2};
    QTest::newRow("1") << "1" << "" << QList<int>{} << QList<int>{2};
    QTest::newRow("0, is the programme") << "0," << "" << QList<int>{2} << QList<int>{};
    QTest::newRow("Mix 2") << "2" << "Mix 2 not found." << QList<int>{} << QList<int>{};
    // Mix 1 exists, but one number without a Mix refuses the whole call, so nothing appears in Mix
    // 1 either.
    QTest::newRow("Mix 1,3") << "1,3" << "Mix 3 not found." << QList<int>{} << QList<int>{};
    QTest::newRow("abc") << "abc" << "Mix must be 0 (main) or Mix input numbers 1-15, e.g. 0,1." << QList<int>{}
                         << QList<int>{};
}

void ExtrasFunctionsTest::mixOverlays()
{
    QFETCH(QString, mix);
    QFETCH(QString, message);
    QFETCH(QList<int>, programme);
    QFETCH(QList<int>, inMix);
    Desk desk;
    const QUuid blue = desk.addColour(QStringLiteral("#0000ff"));
    const QUuid red = desk.addColour(QStringLiteral("#ff0000"));
    QVERIFY(desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Mix")).ok);
    const QUuid mixKey = desk.engine.lastAddedKey();
    // With a cut the overlay is there at once, and the scene can be read without moving the clock.
    desk.record(1).effect = QStringLiteral("Cut");

    const FunctionResult r = desk.call(QStringLiteral("OverlayInput2In"), QStringLiteral("2"), QString(), mix);
    QCOMPARE(r.message, message.isEmpty() ? successMessage() : message);
    QCOMPARE(desk.channel(1).key, message.isEmpty() ? red : QUuid());
    const Scene scene = desk.engine.programScene();
    QCOMPARE(scene.base, blue);
    QCOMPARE(desk.channels(scene.layers), programme);
    QCOMPARE(desk.channels(scene.mixLayers.value(mixKey)), inMix);
    // Bit 0 of the mask is the programme and bit 1 is Mix 1: "0,1" gives 3 and "1" gives 2. For
    // the programme alone the mask is 0, not 1, the same as for a channel that no Mix was ever
    // named for.
    QCOMPARE(desk.extras->mixOverlays().mixMask(1), inMix.isEmpty() ? 0u : programme.isEmpty() ? 2u : 3u);
}

void ExtrasFunctionsTest::mirrorClearedWhenTheChannelGoesOff()
{
    Desk desk;
    desk.addColour(QStringLiteral("#0000ff"));
    desk.addColour(QStringLiteral("#ff0000"));
    QVERIFY(desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Mix")).ok);
    const QUuid mixKey = desk.engine.lastAddedKey();
    desk.record(1).effect = QStringLiteral("Cut");
    QVERIFY(desk.call(QStringLiteral("OverlayInput2In"), QStringLiteral("2"), QString(), QStringLiteral("1")).ok);
    const FunctionResult off = desk.call(QStringLiteral("OverlayInput2Off"));
    QVERIFY2(off.ok, qPrintable(off.message));
    // The mask is read after a tick that follows the Off call. If it stayed at 2, the next plain
    // call would show the overlay in the Mix and not on the programme.
    desk.tickAt(100);
    QCOMPARE(desk.extras->mixOverlays().mixMask(1), 0u);
    // Later calls without a Mix show the overlay on the programme only.
    QVERIFY(desk.call(QStringLiteral("OverlayInput2In"), QStringLiteral("2")).ok);
    const Scene scene = desk.engine.programScene();
    QCOMPARE(desk.channels(scene.layers), QList<int>{2});
    QVERIFY(scene.mixLayers.value(mixKey).isEmpty());
}

void ExtrasFunctionsTest::mixStingerWithoutStingerInput()
{
    Desk desk;
    const QUuid blue = desk.addColour(QStringLiteral("#0000ff"));
    const QUuid red = desk.addColour(QStringLiteral("#ff0000"));
    QVERIFY(desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Mix")).ok);
    // With no stinger input on the record, its effect duration sets the moment of the cut: 1000 +
    // 700 = 1700.
    desk.record(8).effectDuration = 700;
    // Puts the red input in the Mix's own preview; the stinger below names no input and takes it
    // from there.
    QVERIFY(desk.call(QStringLiteral("PreviewInput"), QStringLiteral("2"), QString(), QStringLiteral("1")).ok);
    desk.tickAt(1000);
    QVERIFY(desk.call(QStringLiteral("Stinger1"), QString(), QString(), QStringLiteral("1")).ok);
    QCOMPARE(desk.extras->mixOverlays().pendingMixCuts(), 1);
    desk.tickAt(1699);
    QVERIFY(desk.mixInput().video.mixActive != red);
    desk.tickAt(1700);
    QCOMPARE(desk.mixInput().video.mixActive, red);
    QCOMPARE(desk.extras->mixOverlays().pendingMixCuts(), 0);
    // The cut belongs to the Mix: the programme keeps its input, and the main transition never
    // starts.
    QCOMPARE(desk.state().program, blue);
    QVERIFY(!desk.state().transition.running);
}

void ExtrasFunctionsTest::mixStingerWithTitleStinger()
{
    Desk desk;
    const QUuid blue = desk.addColour(QStringLiteral("#0000ff"));
    const QUuid red = desk.addColour(QStringLiteral("#ff0000"));
    QVERIFY(desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Mix")).ok);
    const QUuid mixKey = desk.engine.lastAddedKey();
    const QUuid title = desk.addStingerTitle();
    desk.record(8).stingerInput = title;
    QVERIFY(desk.call(QStringLiteral("PreviewInput"), QStringLiteral("2"), QString(), QStringLiteral("1")).ok);
    desk.tickAt(1000);
    QVERIFY(desk.call(QStringLiteral("Stinger1"), QString(), QString(), QStringLiteral("1")).ok);
    // The programme stays; channel 9 shows the title at once, in the Mix only.
    QCOMPARE(desk.state().program, blue);
    QVERIFY(!desk.state().transition.running);
    QCOMPARE(desk.channel(8).key, title);
    QCOMPARE(desk.item(title).titleData.anim, TitleAnim::In);
    const Scene scene = desk.engine.programScene();
    // The channel is on, but the programme scene must not list it, since the stinger was aimed at
    // Mix 1 alone.
    QCOMPARE(desk.channels(scene.layers), QList<int>{});
    QCOMPARE(desk.channels(scene.mixLayers.value(mixKey)), QList<int>{9});

    desk.tickAt(1599);
    QVERIFY(desk.mixInput().video.mixActive != red);
    // The Mix is cut when the title's in-animation ends, at 1000 + 600, and the out-animation
    // starts on the same tick.
    desk.tickAt(1600);
    QCOMPARE(desk.mixInput().video.mixActive, red);
    QCOMPARE(desk.item(title).titleData.anim, TitleAnim::Out);
    desk.tickAt(2099);
    QCOMPARE(desk.channel(8).state, int(OverlayChannel::On));
    desk.tickAt(2100);
    QCOMPARE(desk.channel(8).state, int(OverlayChannel::Off));
    // The channel went off at 2100; the mask is checked after one further tick.
    desk.tickAt(2101);
    QCOMPARE(desk.extras->mixOverlays().mixMask(8), 0u);
}

void ExtrasFunctionsTest::countdownMemoryKeepsLiveEntries()
{
    Desk desk;
    const QUuid title = desk.add(QStringLiteral("T"), InputType::Title);
    QList<TitleField> fields;
    // 600 fields are well above the 512 entries at which forgetting could begin, and all of them
    // are alive.
    for (int i = 0; i < 600; ++i) {
        TitleField field;
        field.name = QStringLiteral("Clock%1").arg(i);
        field.countdown.enabled = true;
        field.countdown.duration = 1000;
        field.countdown.runState = CountdownState::kRunning;
        fields << field;
    }
    desk.item(title).titleData.fields = fields;
    desk.tickAt(100);
    // A reference to the area's own memory, so the sizes read further down are those after each
    // tick.
    const extras::CountdownMemory& memory = desk.extras->countdownMemory();
    QCOMPARE(memory.size(), 600);
    desk.tickAt(5000);
    // Past 512 entries nothing is forgotten: a finished countdown stays finished.
    QCOMPARE(memory.size(), 600);
    // entry gives something that tests as false when the field is unknown. The first and the last
    // field are checked, so the loss of either the oldest or the newest entries would show.
    QVERIFY(memory.entry(title, QStringLiteral("Clock0"))->finished);
    QVERIFY(memory.entry(title, QStringLiteral("Clock599"))->finished);

    // A field or an input that is gone is dropped.
    desk.item(title).titleData.fields.removeLast();
    desk.tickAt(5100);
    QCOMPARE(memory.size(), 599);
    QVERIFY(!memory.entry(title, QStringLiteral("Clock599")));
    // With the input gone its fields are gone too, and the memory must empty itself although no
    // field was removed one by one.
    desk.state().inputs.clear();
    desk.tickAt(5200);
    QCOMPARE(memory.size(), 0);
}

void ExtrasFunctionsTest::countdownTriggers()
{
    // A title with a running 10 s countdown and, when asked, its three kinds of trigger.
    auto title = [](Desk& desk, const QString& name, bool withTriggers) {
        const QUuid key = desk.add(name, InputType::Title);
        TitleField field;
        field.name = QStringLiteral("Clock");
        field.countdown.enabled = true;
        field.countdown.duration = 10000;
        field.countdown.runState = CountdownState::kRunning;
        // A start at 0 makes the elapsed time equal to the clock, so the expected times can be
        // read straight off the ticks.
        field.countdown.startedAt = 0;
        desk.item(key).titleData.fields = {field};
        if (withTriggers) {
            // The three entries must be of one type for the list to be deduced; std::pair turns
            // each literal into a plain character pointer, whatever its length.
            for (const auto& [event, time] : {std::pair{"OnCountdownTime", 2000}, std::pair{"OnCountdownRemaining", 3000},
                                              std::pair{"OnCountdownCompleted", 0}}) {
                InputTrigger t;
                t.event = QString::fromLatin1(event);
                t.time = time;
                // The value repeats the time, so the note made by OddArea shows which trigger was
                // fired.
                t.value = QString::number(time);
                desk.item(key).triggers << t;
            }
        }
    };
    Desk desk;
    title(desk, QStringLiteral("T"), true);
    title(desk, QStringLiteral("Quiet"), false);  // no countdown trigger: takes no part
    // Goes a second past the end at 10000, so a trigger that fired again after completion would be
    // heard too.
    for (qint64 t = 0; t <= 11000; t += 100)
        desk.tickAt(t);
    // The remaining time reaches 3000 at 10000 - 3000 = 7000. The completed event comes as an
    // input event, not as a queued trigger, and so has no time in its note.
    QCOMPARE(desk.engine.area<OddArea>()->heard, (QStringList{"OnCountdownTime 2000 at 2000",
                                                              "OnCountdownRemaining 3000 at 7000",
                                                              "OnCountdownCompleted"}));

    // Jumps of 1500 ms or more fire no timed trigger for that frame.
    Desk jump;
    title(jump, QStringLiteral("T"), true);
    // The jump from 1000 to 3000 passes the 2000 mark and the one from 6500 to 9900 passes 7000,
    // yet neither may fire. The last tick stays below 10000, so the completed event does not come
    // either.
    for (qint64 t : {1000, 3000, 6500, 9900})
        jump.tickAt(t);
    QVERIFY(jump.engine.area<OddArea>()->heard.isEmpty());
}

void ExtrasFunctionsTest::alerts()
{
    Settings settings;
    settings.alerts.volume = true;
    settings.alerts.fadeToBlack = true;
    // A plain Rig, because the settings must be handed over when it is built and Desk takes none.
    Rig rig(settings);
    const extras::ExtrasArea* extras = rig.engine.area<extras::ExtrasArea>();
    rig.tickAt(1000);
    QCOMPARE(extras->alert(), 0);
    // The silence counts from the first tick at 1000 and must last 5000 ms, so the alert is due at
    // 6000 and not at 5999.
    rig.tickAt(5999);
    QCOMPARE(extras->alert(), 0);
    rig.tickAt(6000);
    QCOMPARE(extras->alert(), 1);
    rig.state().fadeToBlack = true;
    rig.tickAt(7000);
    // Both causes hold now, and the silence alert (1) takes precedence over the one for fade to
    // black (2).
    QCOMPARE(extras->alert(), 1);
    // Sound on the master ends the silence, and the fade to black behind it becomes visible on the
    // next tick.
    rig.state().masterMeters.left = 0.5f;
    rig.tickAt(7100);
    QCOMPARE(extras->alert(), 2);
    rig.state().fadeToBlack = false;
    rig.tickAt(7200);
    QCOMPARE(extras->alert(), 0);
}

// The tests need no window, so a core application is enough. The moc file is included below
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(ExtrasFunctionsTest)
#include "tst_extrasfunctions.moc"
