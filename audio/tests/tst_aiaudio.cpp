// AI audio roles and configuration: the "audio/ai" setting read and written,
// background-music types found by id or name, which inputs are audio only or
// take a channel pick, and the audio area's functions run over the HTTP API
// on loopback, with what the state document and presets then hold.
#include "api/apiserver.h"
#include "api/tests/httpclient.h"
#include "audio/aiaudioconfig.h"
#include "audio/audioarea.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>

using namespace tolv;
using namespace tolv::test;

// Checks the AI audio settings in two layers: AiAudioConfig straight from and to JSON text, then
// the audio functions sent as HTTP requests to an engine in the same process. The table rows carry
// functions as test data, hence the metatype declarations; a row's function edits a default
// configuration or a blank input, so the row states just what differs. The HTTP tests each build a
// Desk, start it, add inputs and then compare reply, engine state and state document. The audio
// area has to be installed before the first engine is built, or the engine would not know
// functions such as SetAudioRole.
Q_DECLARE_METATYPE(std::function<void(tolv::AiAudioConfig&)>)
Q_DECLARE_METATYPE(std::function<void(tolv::InputItem&)>)

namespace {

using ConfigChange = std::function<void(AiAudioConfig&)>;
using ItemChange = std::function<void(InputItem&)>;

// Engines made here get the audio area, as the application makes them.
void installTestAreas()
{
    // The list holds a factory, not an area: given an engine's context, it makes a new AudioArea
    // for that engine.
    installAreas({[](AreaContext& context) { return std::make_unique<audio::AudioArea>(context); }});
}

// Finds or creates: an id not in the list is appended with plain BgmPreset values, without a
// built-in type's levels. The reference points into config.bgm, so a later append can leave it
// dangling.
BgmPreset& type(AiAudioConfig& config, const char* id)
{
    for (BgmPreset& p : config.bgm) {
        // An exact comparison, case included, unlike resolveBgm, which also takes names and
        // capitals.
        if (p.id == QLatin1String(id))
            return p;
    }
    config.bgm.append(BgmPreset{});
    config.bgm.last().id = QLatin1String(id);
    return config.bgm.last();
}

// A configuration with one type of the operator's own besides the built-in ones.
AiAudioConfig withJazz()
{
    AiAudioConfig c = AiAudioConfig::defaults();
    // The reference is used up before type is called again, as that call might append and move the
    // list's elements.
    BgmPreset& jazz = type(c, "jazz");
    jazz.name = QStringLiteral("Smooth Jazz");
    type(c, "opening").name = QStringLiteral("Grand Opening");
    return c;
}

// The HTTP API on loopback in front of an engine with the audio area, and a
// media file to add as an input.
struct Desk {
    // Declared before the engine, so it is destroyed last: the media file stays on disk as long as
    // engine and server live.
    QTemporaryDir dir;
    Engine engine;
    // Holds on to the engine given here, so it must be declared after it: built later, destroyed
    // first.
    ApiServer server{engine};

    // The settings go in at construction, so a test with types of its own fills settings.audio.ai
    // before it makes the Desk.
    explicit Desk(const Settings& settings = Settings())
        : engine(std::make_shared<ManualClock>(), settings)
    {
    }

    // Must succeed before call or state is used. The clip's contents are no film, yet AddInput
    // takes it: these tests need a file that exists, not one that plays.
    bool start()
    {
        QFile clip(dir.filePath(QStringLiteral("clip.mp4")));
        if (!clip.open(QIODevice::WriteOnly) || clip.write("not really a film") < 0)
            return false;
        clip.close();
        // Port 0 lets the system choose a free port, so a run does not clash with another program;
        // port() then tells which one it was.
        return server.start(QStringLiteral("127.0.0.1"), 0) && server.port() != 0;
    }
    // An empty input is left out of the request, but a value is left out just when it is null: an
    // empty, non-null value would go out as "&Value=". Both are percent-encoded because they hold
    // bars, plus signs, spaces and Korean text; "3+4" travels as "3%2B4", where a bare plus could
    // be read as a space.
    Reply call(const QString& function, const QString& input = QString(), const QString& value = QString())
    {
        QByteArray target = "/api?Function=" + QUrl::toPercentEncoding(function);
        if (!input.isEmpty())
            target += "&Input=" + QUrl::toPercentEncoding(input);
        if (!value.isNull())
            target += "&Value=" + QUrl::toPercentEncoding(value);
        return httpRequest(server.port(), target);
    }
    // A request without a Function is answered with the state document. The tests search its bytes
    // for exact attribute text, so attribute order and spacing matter to them.
    QByteArray state() { return httpRequest(server.port(), "/api").body; }
    QString clipPath() const { return dir.filePath(QStringLiteral("clip.mp4")); }
    // Inputs are numbered from 1, as in the API. The pointer is followed unchecked, so the input
    // must exist.
    const InputItem& item(int number) const { return *engine.inputAt(number); }
};

} // namespace

class AiAudioTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void configReading_data();
    void configReading();
    void configWritesBack();
    void typesFound_data();
    void typesFound();
    void labelsAndTypesOutsideTheList();
    void settingsReadAgainWhenChanged();
    void inputKinds_data();
    void inputKinds();

    void rolesOverHttp();
    void aiSwitchOverHttp();
    void channelsOverHttp();
    void addInputTakesChannels_data();
    void addInputTakesChannels();
    void presetsKeepSwitchRoleAndChannels();
};

// Each row pairs a setting's text with the change that turns the defaults into what reading it
// must give. Together they fix the fallbacks, the limits and the handling of missing or repeated
// types.
void AiAudioTest::configReading_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<ConfigChange>("expected"); // from the defaults

    // Blank text, broken JSON, a list in place of an object and an object without keys all read as
    // the unchanged defaults.
    const ConfigChange same = [](AiAudioConfig&) {};
    QTest::newRow("empty") << "  " << same;
    QTest::newRow("not JSON") << "{targetLufs: 3" << same;
    QTest::newRow("not an object") << "[1, 2]" << same;
    QTest::newRow("empty object") << "{}" << same;
    // The target is held between -30 and -10: a number outside moves to the nearer limit and does
    // not fall back to the default.
    QTest::newRow("targetLufs 5 reads as -10")
        << R"({"targetLufs":5})" << ConfigChange([](AiAudioConfig& c) { c.targetLufs = -10; });
    QTest::newRow("targetLufs -45 reads as -30")
        << R"({"targetLufs":-45})" << ConfigChange([](AiAudioConfig& c) { c.targetLufs = -30; });
    // One unusable value does not spoil the rest: the target keeps its default while automix is
    // still read.
    QTest::newRow("targetLufs not a number")
        << R"({"targetLufs":"loud","automix":true})" << ConfigChange([](AiAudioConfig& c) { c.automix = true; });
    // The idleLu and gapLu given for a built-in type are ignored in favour of its own levels. The
    // duck level may not exceed the normal one, so 80 comes down to 50.
    QTest::newRow("built-in levels stay; duck 80 with normal 50 is 50")
        << R"({"bgm":[{"id":"background","idleLu":0,"gapLu":3,"normal":50,"duck":80}]})"
        << ConfigChange([](AiAudioConfig& c) {
               // The braces copy the preset before the old list is replaced. Types named in the
               // setting replace the whole default list, so one entry leaves one type, not six.
               c.bgm = {type(c, "background")};
               c.bgm[0].normal = 50;
               c.bgm[0].duck = 50;
           });
    // Fields missing from an entry come from the built-in type with that id, not from the general
    // defaults.
    QTest::newRow("a built-in type keeps its duck default")
        << R"({"bgm":[{"id":"entrance"}]})" << ConfigChange([](AiAudioConfig& c) { c.bgm = {type(c, "entrance")}; });
    // Ids are trimmed before they are compared, so " award " repeats "award" and its duck of 90 is
    // dropped. Entries with an empty id or none are dropped too: four entries leave one type.
    QTest::newRow("the first of two types with one id stays")
        << R"({"bgm":[{"id":"award","duck":10},{"id":" award ","duck":90},{"id":""},{"name":"no id"}]})"
        << ConfigChange([](AiAudioConfig& c) {
               c.bgm = {type(c, "award")};
               c.bgm[0].duck = 10;
           });
    // Numbers beyond a range end at its limit, for example idleLu 9 at 6, gapLu -3 at 0 and downMs
    // 10 at 50. Here idleLu and gapLu do count, since the type is not built in.
    QTest::newRow("a type of the operator's own, every value limited")
        << R"({"bgm":[{"id":" jazz ","name":" Jazz ","mode":"fixed","idleLu":9,"gapLu":-3,"intent":5,)"
           R"("minDb":-70,"maxDb":20,"normal":150,"duck":120,"downMs":10,"holdMs":40000,"upMs":100000}]})"
        << ConfigChange([](AiAudioConfig& c) {
               // With the list emptied first, type appends a fresh preset, which is then the sole
               // entry expected.
               c.bgm.clear();
               BgmPreset& p = type(c, "jazz");
               p.name = QStringLiteral("Jazz");
               p.fixed = true;
               p.idleLu = 6;
               p.gapLu = 0;
               p.intent = 2;
               p.minDb = -60;
               p.maxDb = 12;
               p.normal = 100;
               p.duck = 100;
               p.downMs = 50;
               p.holdMs = 30000;
               p.upMs = 30000;
           });
    // A bgm key that is present but no list means no types, whereas a missing key, as in "{}",
    // keeps the default ones.
    QTest::newRow("bgm not a list: no types")
        << R"({"bgm":{"id":"opening"}})" << ConfigChange([](AiAudioConfig& c) { c.bgm.clear(); });
    QTest::newRow("bgm empty: no types") << R"({"bgm":[]})" << ConfigChange([](AiAudioConfig& c) { c.bgm.clear(); });
}

void AiAudioTest::configReading()
{
    QFETCH(QString, json);
    QFETCH(ConfigChange, expected);
    AiAudioConfig want = AiAudioConfig::defaults();
    expected(want);
    const AiAudioConfig got = AiAudioConfig::fromJson(json);
    // The single comparisons come first because they print both values on failure, while the final
    // check of the whole could only say false. The sizes must match before the loop, which indexes
    // both lists.
    QCOMPARE(got.targetLufs, want.targetLufs);
    QCOMPARE(got.bgm.size(), want.bgm.size());
    for (qsizetype i = 0; i < got.bgm.size(); ++i) {
        QCOMPARE(got.bgm[i].id, want.bgm[i].id);
        QCOMPARE(got.bgm[i].duck, want.bgm[i].duck);
        QCOMPARE(got.bgm[i].idleLu, want.bgm[i].idleLu);
    }
    QVERIFY(got == want);
}

void AiAudioTest::configWritesBack()
{
    const AiAudioConfig defaults = AiAudioConfig::defaults();
    QCOMPARE(defaults.bgm.size(), 6);
    QCOMPARE(defaults.bgm.first().id, QStringLiteral("background"));
    QCOMPARE(defaults.bgm.last().id, QStringLiteral("closing"));
    const QString text = defaults.toJson();
    // Levels of built-in types and empty names are not written. Reading puts the built-in levels
    // back, so the round trip below still ends in equality.
    QVERIFY(!text.contains(QLatin1String("idleLu")));
    QVERIFY(!text.contains(QLatin1String("gapLu")));
    QVERIFY(!text.contains(QLatin1String("\"name\"")));
    QVERIFY(!text.contains(u'\n'));
    QVERIFY(text.contains(QLatin1String("\"mode\":\"auto\"")));
    QVERIFY(text.contains(QLatin1String("\"downMs\":1000")));
    QVERIFY(AiAudioConfig::fromJson(text) == defaults);

    AiAudioConfig own = withJazz();
    // -23.5 and -7.25 are exact in binary floating point, so the configurations can be compared
    // without a tolerance.
    own.targetLufs = -23.5;
    own.automix = true;
    type(own, "jazz").idleLu = -7.25;
    type(own, "jazz").fixed = true;
    type(own, "award").intent = -2;
    const QString ownText = own.toJson();
    // Unlike the built-in types above, an own type must have its level written out, or it would be
    // lost on reading.
    QVERIFY(ownText.contains(QLatin1String("\"idleLu\":-7.25")));
    QVERIFY(ownText.contains(QLatin1String("\"mode\":\"fixed\"")));
    QVERIFY(AiAudioConfig::fromJson(ownText) == own);
}

// The texts are looked up in withJazz, where "opening" has been renamed. An empty id means that
// nothing was found.
void AiAudioTest::typesFound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("id");
    QTest::newRow("id") << "opening"
                        << "opening";
    QTest::newRow("id in capitals") << "OPENING"
                                    << "opening";
    // Still found although the type now has a name of its own: that name is one more way to reach
    // the type and does not replace the standard ones.
    QTest::newRow("English name") << " opening music "
                                  << "opening";
    QTest::newRow("Korean name") << "개회음악"
                                 << "opening";
    QTest::newRow("own name of a built-in type") << "grand opening"
                                                 << "opening";
    QTest::newRow("display name") << "배경음악"
                                  << "background";
    QTest::newRow("name of an own type") << "SMOOTH JAZZ"
                                         << "jazz";
    QTest::newRow("id of an own type") << "Jazz"
                                       << "jazz";
    QTest::newRow("unknown") << "xyz"
                             << "";
    QTest::newRow("empty") << " "
                           << "";
}

void AiAudioTest::typesFound()
{
    QFETCH(QString, text);
    QFETCH(QString, id);
    QCOMPARE(withJazz().resolveBgm(text), id);
}

void AiAudioTest::labelsAndTypesOutsideTheList()
{
    const AiAudioConfig c = withJazz();
    // No role gives no label. For a music type, its own name comes before the display name, and an
    // id that is not in the list is shown as it stands.
    QCOMPARE(audioRoleLabel(c, AudioRole()), QString());
    QCOMPARE(audioRoleLabel(c, AudioRole::micRole(3)), QStringLiteral("MIC3"));
    QCOMPARE(audioRoleLabel(c, AudioRole::bgmRole(QStringLiteral("background"))), QStringLiteral("배경음악"));
    QCOMPARE(audioRoleLabel(c, AudioRole::bgmRole(QStringLiteral("opening"))), QStringLiteral("Grand Opening"));
    QCOMPARE(audioRoleLabel(c, AudioRole::bgmRole(QStringLiteral("jazz"))), QStringLiteral("Smooth Jazz"));
    QCOMPARE(audioRoleLabel(c, AudioRole::bgmRole(QStringLiteral("gone"))), QStringLiteral("gone"));

    // A type the list no longer holds: the defaults, with a built-in id's levels.
    const AiAudioConfig none = AiAudioConfig::fromJson(QStringLiteral(R"({"bgm":[]})"));
    QVERIFY(!none.find(QStringLiteral("entrance")));
    const BgmPreset entrance = bgmPresetFor(none, QStringLiteral("entrance"));
    QCOMPARE(entrance.id, QStringLiteral("entrance"));
    QCOMPARE(entrance.idleLu, 0.0);
    QCOMPARE(entrance.gapLu, 10.0);
    QCOMPARE(entrance.duck, 40.0);
    QVERIFY(entrance.isBuiltIn());
    // An id that is neither listed nor built in gets the general values: idle -3 and duck 30,
    // against 0 and 40 for "entrance".
    const BgmPreset other = bgmPresetFor(none, QStringLiteral("other"));
    QCOMPARE(other.idleLu, -3.0);
    QCOMPARE(other.duck, 30.0);
    QVERIFY(!other.isBuiltIn());
    QCOMPARE(bgmPresetFor(c, QStringLiteral("jazz")).name, QStringLiteral("Smooth Jazz"));
}

// The same Settings object is asked again after each change of its text, so an answer remembered
// from an earlier text would fail here.
void AiAudioTest::settingsReadAgainWhenChanged()
{
    Settings settings;
    QVERIFY(aiAudioConfig(settings) == AiAudioConfig::defaults());
    settings.audio.ai = QStringLiteral(R"({"targetLufs":-14})");
    QCOMPARE(aiAudioConfig(settings).targetLufs, -14.0);
    settings.audio.ai = QStringLiteral(R"({"targetLufs":-25,"bgm":[]})");
    QCOMPARE(aiAudioConfig(settings).targetLufs, -25.0);
    QVERIFY(aiAudioConfig(settings).bgm.isEmpty());
    // Clearing must bring back the default types as well, which the text before had emptied.
    settings.audio.ai.clear();
    QVERIFY(aiAudioConfig(settings) == AiAudioConfig::defaults());
}

// Each row sets just the fields that decide the two answers: the type, the device ids and the file
// name.
void AiAudioTest::inputKinds_data()
{
    QTest::addColumn<ItemChange>("input");
    QTest::addColumn<bool>("audioOnly");
    QTest::addColumn<bool>("channels");

    QTest::newRow("audio device") << ItemChange([](InputItem& i) {
        i.type = InputType::AudioInput;
        i.deviceId = QStringLiteral("usb-mic");
    }) << true << true;
    // Captured system or application sound is audio only like a microphone, but the "loopback:" id
    // means there are no device channels to pick from.
    QTest::newRow("system sound") << ItemChange([](InputItem& i) {
        i.type = InputType::AudioInput;
        i.deviceId = QStringLiteral("loopback:system");
    }) << true << false;
    QTest::newRow("application sound") << ItemChange([](InputItem& i) {
        i.type = InputType::AudioInput;
        i.deviceId = QStringLiteral("loopback:app:42:Music");
    }) << true << false;
    // A camera's sound comes from audioDeviceId, not deviceId; with that empty, as in the next
    // row, there is nothing to pick.
    QTest::newRow("camera with an audio device") << ItemChange([](InputItem& i) {
        i.type = InputType::Camera;
        i.audioDeviceId = QStringLiteral("usb-mic");
    }) << false << true;
    QTest::newRow("camera without sound")
        << ItemChange([](InputItem& i) { i.type = InputType::Camera; }) << false << false;
    // A sound file is known by its extension, whatever its case.
    QTest::newRow("sound file") << ItemChange([](InputItem& i) {
        i.type = InputType::Video;
        i.file = QStringLiteral("/media/Theme.AIFF");
    }) << true << false;
    // The base name "wav" must not count; what decides is the extension mp4.
    QTest::newRow("film") << ItemChange([](InputItem& i) {
        i.type = InputType::Video;
        i.file = QStringLiteral("/media/wav.mp4");
    }) << false << false;
    QTest::newRow("stream") << ItemChange([](InputItem& i) { i.type = InputType::Stream; }) << false << false;
}

void AiAudioTest::inputKinds()
{
    QFETCH(ItemChange, input);
    InputItem item;
    input(item);
    // QTEST compares with the column of that name in the current row, so the expected values need
    // no QFETCH.
    QTEST(isAudioOnlyInput(item), "audioOnly");
    QTEST(hasSelectableDeviceChannels(item), "channels");
}

void AiAudioTest::rolesOverHttp()
{
    Settings settings;
    settings.audio.ai = withJazz().toJson();
    Desk d(settings);
    QVERIFY(d.start());
    QCOMPARE(d.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Video|") + d.clipPath()).status, 200);
    // Input 2 has no sound, for the refusal in the table below.
    QCOMPARE(d.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Blank")).status, 200);

    // The rows also fix the order of the checks: first the form of the value, then the music type,
    // then whether the input exists, last whether it has audio. So input 99 with an unknown type
    // is told about the type, and with MIC1 about the input.
    const struct {
        const char* input;
        const char* value;
        int status;
        const char* answer;
    } calls[] = {
        {"1", "MIC11", 500, "Value must be None, MIC1..MIC10 or BGM:<type>."},
        {"1", "BGM:", 500, "Value must be None, MIC1..MIC10 or BGM:<type>."},
        {"1", "BGM:xyz", 500, "Unknown BGM type: xyz (Settings > Audio > AI audio)."},
        {"99", "BGM: xyz", 500, "Unknown BGM type: xyz (Settings > Audio > AI audio)."}, // before the input
        {"99", "MIC1", 500, "Input not found: 99"},
        {"2", "MIC1", 500, "Input 2 has no audio."},
        {"1", "bgm : opening music", 200, "Function completed successfully."},
    };
    for (const auto& c : calls) {
        const Reply reply = d.call(QStringLiteral("SetAudioRole"), QLatin1String(c.input), QLatin1String(c.value));
        QCOMPARE(reply.status, c.status);
        QCOMPARE(reply.body, QByteArray(c.answer));
    }
    // The id is stored, not the text that was sent: "bgm : opening music" becomes "opening".
    QCOMPARE(d.item(1).audioRole, AudioRole::bgmRole(QStringLiteral("opening")));
    QVERIFY(d.state().contains("audioRole=\"BGM:opening\""));

    // Types are found by id, name or display name of the setting.
    const QList<QPair<QString, QString>> found{{"BGM:smooth jazz", "BGM:jazz"},
                                               {"BGM 개회음악", "BGM:opening"},
                                               {"BGM:Grand Opening", "BGM:opening"},
                                               {"mic 7", "MIC7"}};
    // Each pass overwrites the role of input 1, so the state shows the latest value. A space may
    // stand in for the colon, and "mic 7" is stored as MIC7.
    for (const auto& [value, stored] : found) {
        QCOMPARE(d.call(QStringLiteral("SetAudioRole"), QStringLiteral("1"), value).status, 200);
        QVERIFY2(d.state().contains(QStringLiteral("audioRole=\"%1\"").arg(stored).toUtf8()), qPrintable(value));
    }
    // An empty Input is the preview input; Off takes the role away.
    QCOMPARE(d.call(QStringLiteral("SetAudioRole"), QString(), QStringLiteral("off")).status, 200);
    QCOMPARE(d.item(1).audioRole, AudioRole());
    // Without a role the attribute is left out, not written empty.
    QVERIFY(!d.state().contains("audioRole="));
}

void AiAudioTest::aiSwitchOverHttp()
{
    Desk d;
    QVERIFY(d.start());
    QCOMPARE(d.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Video|") + d.clipPath()).status, 200);
    QVERIFY(!d.state().contains("audioAI="));
    // Taken just before the switch, so the rise checked next comes from AudioAI and not from
    // adding the input.
    const quint64 revision = d.engine.stateRevision();
    QCOMPARE(d.call(QStringLiteral("AudioAI"), QStringLiteral("1")).status, 200);
    QVERIFY(d.engine.stateRevision() > revision);
    QVERIFY(d.state().contains("audioAI=\"True\" audioAIGainDb=\"0.0\""));
    // AudioAI toggles, so the second call switches off again.
    QCOMPARE(d.call(QStringLiteral("AudioAI"), QStringLiteral("1")).status, 200);
    QVERIFY(!d.state().contains("audioAI="));
    // Sent twice on purpose: AudioAIOn sets the switch, and a toggle would be off again after the
    // second call.
    QCOMPARE(d.call(QStringLiteral("AudioAIOn"), QStringLiteral("1")).status, 200);
    QCOMPARE(d.call(QStringLiteral("AudioAIOn"), QStringLiteral("1")).status, 200);
    QVERIFY(d.item(1).aiAudio);
    QCOMPARE(d.call(QStringLiteral("AudioAIOff"), QStringLiteral("1")).status, 200);
    QVERIFY(!d.item(1).aiAudio);
    QVERIFY(!d.state().contains("audioAI="));

    // A colour has no sound, so the switch is refused for input 2 with the same answer as for a
    // role.
    QCOMPARE(d.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|red")).status, 200);
    const Reply noAudio = d.call(QStringLiteral("AudioAIOn"), QStringLiteral("2"));
    QCOMPARE(noAudio.status, 500);
    QCOMPARE(noAudio.body, QByteArray("Input 2 has no audio."));
}

void AiAudioTest::channelsOverHttp()
{
    Desk d;
    QVERIFY(d.start());
    QCOMPARE(d.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Video|") + d.clipPath()).status, 200);
    QCOMPARE(d.call(QStringLiteral("AddInput"), QString(), QStringLiteral("AudioInput|usb-mic")).status, 200);

    // A pair has to start on an odd channel, so 2+3 is refused, as is channel 33. A correct 3+4
    // gets as far as the input and fails there because input 1 is a film.
    const struct {
        const char* input;
        const char* value;
        int status;
        const char* answer;
    } calls[] = {
        // The value is checked before the input's kind.
        {"1", "2+3", 500, "Value must be a channel pair 1+2, 3+4, ... or one channel 1, 2, ..."},
        {"1", "33", 500, "Value must be a channel pair 1+2, 3+4, ... or one channel 1, 2, ..."},
        {"1", "3+4", 500, "Input 1 is not an audio capture device."},
        {"2", "Ch 3+4", 200, "Function completed successfully."},
    };
    for (const auto& c : calls) {
        const Reply reply
            = d.call(QStringLiteral("SetAudioInputChannels"), QLatin1String(c.input), QLatin1String(c.value));
        QCOMPARE(reply.status, c.status);
        QCOMPARE(reply.body, QByteArray(c.answer));
    }
    // The first channel is counted from 0, so 3+4 is stored as 2. The extra parentheses keep the
    // comma inside the braces from splitting the macro's arguments.
    QCOMPARE(d.item(2).deviceChannels, (DeviceChannels{2, false}));
    QVERIFY(d.state().contains("audioChannels=\"3+4\""));
    QCOMPARE(d.call(QStringLiteral("SetAudioInputChannels"), QStringLiteral("2"), QStringLiteral("7")).status, 200);
    QVERIFY(d.state().contains("audioChannels=\"7\""));
    // A null value leaves Value out of the request, which takes the pick away, and the attribute
    // with it.
    QCOMPARE(d.call(QStringLiteral("SetAudioInputChannels"), QStringLiteral("2"), QString()).status, 200);
    QVERIFY(!d.state().contains("audioChannels="));
}

// A Channels field counts just as the third field of an audio device; the rows show what happens
// to it elsewhere.
void AiAudioTest::addInputTakesChannels_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("device"); // of the input added; empty when none
    QTest::addColumn<QString>("channels"); // its channel pick

    const QString done = QStringLiteral("Function completed successfully.");
    QTest::newRow("audio device, Channels=3+4") << "AudioInput|usb-mic|Channels=3+4" << 200 << done << "usb-mic"
                                                << "3+4";
    // "audiocapture" is another name for the kind, and the spaces around the fields and around the
    // equals sign are dropped.
    QTest::newRow("any case, one channel") << "audiocapture| usb-mic | channels= Ch 5 " << 200 << done << "usb-mic"
                                           << "5";
    // The pick is passed over without an error, and the input stays at the default 1+2.
    QTest::newRow("loopback keeps its pair")
        << "AudioInput|loopback:system|Channels=9+10" << 200 << done << "loopback:system"
        << "1+2";
    // The pick is checked before anything is added, and the message names Channels where
    // SetAudioInputChannels says Value.
    QTest::newRow("Channels=2+3 adds nothing")
        << "AudioInput|usb-mic|Channels=2+3" << 500
        << "Channels must be a channel pair 1+2, 3+4, ... or one channel 1, 2, ..."
        << ""
        << "";
    // The second field is the device id whatever it looks like, so this adds a device called
    // "Channels=3+4" with the default pair.
    QTest::newRow("two fields pass untouched") << "AudioInput|Channels=3+4" << 200 << done << "Channels=3+4"
                                               << "1+2";
    // For a film all that follows the first bar is the path, the Channels part included, as the
    // message shows.
    QTest::newRow("not an audio device kind")
        << "Video|/nowhere/clip.mp4|Channels=3+4" << 500 << "Media file not found: /nowhere/clip.mp4|Channels=3+4"
        << ""
        << "";
}

void AiAudioTest::addInputTakesChannels()
{
    QFETCH(QString, value);
    QFETCH(int, status);
    QFETCH(QString, answer);
    QFETCH(QString, device);
    QFETCH(QString, channels);
    Desk d;
    QVERIFY(d.start());
    int changes = 0;
    // Connected before the request, so that a signal sent while the input is being added is
    // counted.
    QObject::connect(&d.engine, &Engine::inputsChanged, [&changes] { ++changes; });
    const Reply reply = d.call(QStringLiteral("AddInput"), QString(), value);
    QCOMPARE(reply.status, status);
    QCOMPARE(QString::fromUtf8(reply.body), answer);
    // A refused request must leave no trace: no input, and no signal that would tell of an input
    // added and taken away again.
    if (device.isEmpty()) {
        QVERIFY(d.engine.state().inputs.isEmpty());
        QCOMPARE(changes, 0);
        return;
    }
    QCOMPARE(d.engine.state().inputs.size(), 1);
    QCOMPARE(d.item(1).deviceId, device);
    QCOMPARE(d.item(1).deviceChannels.text(), channels);
    // One request may signal more than once, so the number is not fixed.
    QVERIFY(changes >= 1);
}

// The two inputs get different switches, roles and channels, so a value saved with the wrong input
// would show after loading.
void AiAudioTest::presetsKeepSwitchRoleAndChannels()
{
    Desk d;
    QVERIFY(d.start());
    for (const QString& value : {QStringLiteral("Video|") + d.clipPath(), QStringLiteral("AudioInput|usb-mic")})
        QCOMPARE(d.call(QStringLiteral("AddInput"), QString(), value).status, 200);
    QCOMPARE(d.call(QStringLiteral("SetAudioRole"), QStringLiteral("1"), QStringLiteral("BGM:closing")).status, 200);
    QCOMPARE(d.call(QStringLiteral("AudioAIOn"), QStringLiteral("1")).status, 200);
    QCOMPARE(d.call(QStringLiteral("SetAudioRole"), QStringLiteral("2"), QStringLiteral("MIC2")).status, 200);
    QCOMPARE(d.call(QStringLiteral("SetAudioInputChannels"), QStringLiteral("2"), QStringLiteral("5+6")).status, 200);

    const QString file = d.dir.filePath(QStringLiteral("show.zevo"));
    QCOMPARE(d.call(QStringLiteral("SavePreset"), QString(), file).status, 200);
    // A second engine with default settings shares nothing with the first but the file, so what it
    // holds afterwards must have come from the preset. It needs no server, as dispatch runs the
    // function directly.
    Engine other(std::make_shared<ManualClock>());
    QVERIFY(other.dispatch(QStringLiteral("OpenPreset"), QString(), file).ok);
    QCOMPARE(other.state().inputs.size(), 2);
    // The list counts from 0, so these are inputs 1 and 2 in the order in which they were added.
    const InputItem& film = other.state().inputs[0];
    const InputItem& mic = other.state().inputs[1];
    QVERIFY(film.aiAudio);
    QCOMPARE(film.audioRole, AudioRole::bgmRole(QStringLiteral("closing")));
    QVERIFY(!mic.aiAudio);
    QCOMPARE(mic.audioRole, AudioRole::micRole(2));
    // Channels 5+6, with the first counted from 0.
    QCOMPARE(mic.deviceChannels, (DeviceChannels{4, false}));
}

// Makes a main without a GUI application, so the tests run without a display. It calls initMain
// before the application object exists, and so before a Desk can be made.
QTEST_GUILESS_MAIN(AiAudioTest)
#include "tst_aiaudio.moc"
