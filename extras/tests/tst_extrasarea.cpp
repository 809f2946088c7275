// The extras area: title inputs from a template look-up, colour bars, video lists (with playlists), photo
// folders, image sequences, desktop captures, video delays, network
// streams, browser pages, presentations, OMT and NDI sources added by name, the picture
// test of list entries, video lists that go on to their next entry when one
// ends, the extra kinds that carry sound in
// presets and the ids of system and application sound captures; and the
// program's own files, which a caller on the network without the password
// cannot add.
#include "audio/devices/deviceids.h"
#include "callers/heldinputs.h"
#include "engine/model/callsettings.h"
#include "engine/preset/presetxml.h"
#include "engine/tests/enginefixture.h"
#include "extras/extrasarea.h"
#include "extras/ndiinputs.h"
#include "extras/presetextras.h"
#include "graphics/catalogue.h"
#include "media/files/fileprobe.h"
#include "platform/files.h"
#include "platform/net/outsidefetch.h"
#include "platform/secrets.h"
#include "platform/tests/deckfiles.h"
#include "sources/inputextras.h"
#include "sources/tests/testmedia.h"
#include "video/videoarea.h"

#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace tolv;
using test::Rig;

namespace {

// Engines made here get the extras area, as the application makes them.
AreaFactory extrasFactory()
{
    return [](AreaContext& context) { return std::make_unique<extras::ExtrasArea>(context); };
}

void installTestAreas()
{
    installAreas({extrasFactory()});
}

// AddInput with value: refused with message when message is not empty (and
// nothing added), accepted otherwise. Answers the added input; null when it
// was refused as expected or a check failed (the test has then failed).
const InputItem* addInput(Rig& rig, const QString& value, const QString& message)
{
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value);
    if (!message.isEmpty()) {
        if (QTest::qVerify(!r.ok, "!r.ok", "", __FILE__, __LINE__)
            && QTest::qCompare(r.message, message, "r.message", "message", __FILE__, __LINE__))
            QTest::qVerify(rig.state().inputs.isEmpty(), "no input added", "", __FILE__, __LINE__);
        return nullptr;
    }
    if (!QTest::qVerify(r.ok, "r.ok", qPrintable(r.message), __FILE__, __LINE__))
        return nullptr;
    return &rig.state().inputs.first();
}

} // namespace

class ExtrasAreaTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void titles_data();
    void titles();
    void titlesNeedATemplateLookup();
    void kindsNotBuilt_data();
    void kindsNotBuilt();
    void colourBars_data();
    void colourBars();
    void videoLists();
    void videoDelays_data();
    void videoDelays();
    void presentations_data();
    void presentations();
    void browserPages_data();
    void browserPages();
    void streams_data();
    void streams();
    void streamBindAddresses_data();
    void streamBindAddresses();
    void omtInputs_data();
    void omtInputs();
    void omtDeviceIsBoundOnce();
    void pairedDeviceIds_data();
    void pairedDeviceIds();
    void ndiInputs_data();
    void ndiInputs();
    void imageFiles();
    void photoFolders();
    void imageSequences();
    void desktopCaptures_data();
    void desktopCaptures();
    void videoListGoesOnToItsNextEntry_data();
    void videoListGoesOnToItsNextEntry();
    void presetInputsWithSound();
    void presetExtrasRoundTrip_data();
    void presetExtrasRoundTrip();
    void presetKeepsStreamSecretsOut();
    void presetImageSequenceRescanned();
    void presetExtrasReadRules();
    void presetTitleAndGraphicReadRules();
    void presetStreamThroughTheEngine();
    void picturesOfAPresetACallerOpened();
    void soundCaptureIds_data();
    void soundCaptureIds();
    void mixCallsReachTheMixInput();
    void programFilesAreNoInputsOfCallersOnTheNetwork_data();
    void programFilesAreNoInputsOfCallersOnTheNetwork();
};

namespace {

TitleField titleField(const QString& name, TitleFieldKind kind)
{
    TitleField field;
    field.name = name;
    field.kind = kind;
    return field;
}

// A look-up that knows the default built-in template and one template file,
// and notes the references it was asked for.
extras::TemplateLookup fakeLookup(QStringList* asked)
{
    return [asked](const QString& reference, bool, QString* error) -> std::optional<extras::TitleTemplateInfo> {
        asked->append(reference);
        if (reference == QLatin1String("tolv.lowerthird.blue"))
            return extras::TitleTemplateInfo{reference,
                                             QStringLiteral("Lower Third"),
                                             QString(),
                                             {titleField(QStringLiteral("Headline.Text"), TitleFieldKind::Text),
                                              titleField(QStringLiteral("Logo.Source"), TitleFieldKind::Image)},
                                             300,
                                             200};
        if (reference == QLatin1String("/shows/t1.json"))
            return extras::TitleTemplateInfo{QStringLiteral("t1"),
                                             QStringLiteral("t1.json"),
                                             reference,
                                             {titleField(QStringLiteral("Name.Text"), TitleFieldKind::Text)},
                                             0,
                                             0};
        if (error)
            *error = QStringLiteral("No such template: %1").arg(reference);
        return std::nullopt;
    };
}

} // namespace

void ExtrasAreaTest::titles_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<QStringList>("fields");
    const QStringList lowerThird{"Headline.Text", "Logo.Source"};
    QTest::newRow("empty means the lower third") << "title|"
                                                 << "tolv.lowerthird.blue"
                                                 << ""
                                                 << "Lower Third"
                                                 << "tolv.lowerthird.blue" << lowerThird;
    QTest::newRow("no value") << "Xaml"
                              << "tolv.lowerthird.blue"
                              << ""
                              << "Lower Third"
                              << "tolv.lowerthird.blue" << lowerThird;
    QTest::newRow("GT with an id") << "gt|tolv.lowerthird.blue"
                                   << "tolv.lowerthird.blue"
                                   << ""
                                   << "Lower Third"
                                   << "tolv.lowerthird.blue" << lowerThird;
    QTest::newRow("a file template keeps its path") << "Title| /shows/t1.json "
                                                    << "/shows/t1.json"
                                                    << ""
                                                    << "t1.json"
                                                    << "/shows/t1.json" << QStringList{"Name.Text"};
    QTest::newRow("the look-up's own message") << "Title|nope"
                                               << "nope"
                                               << "No such template: nope"
                                               << ""
                                               << "" << QStringList{};
}

void ExtrasAreaTest::titles()
{
    QFETCH(QString, value);
    QFETCH(QString, asked);
    QFETCH(QString, message);
    Rig rig;
    QStringList references;
    rig.engine.area<extras::ExtrasArea>()->setTemplateLookup(fakeLookup(&references));
    rig.clock->set(5000);
    const InputItem* added = addInput(rig, value, message);
    QCOMPARE(references, QStringList{asked});
    if (!added)
        return;
    QFETCH(QString, title);
    QFETCH(QString, templateId);
    QFETCH(QStringList, fields);
    const InputItem& item = *added;
    QCOMPARE(item.type, InputType::Title);
    QCOMPARE(item.title, title);
    QCOMPARE(item.titleData.templateId, templateId);
    QStringList names;
    for (const TitleField& field : item.titleData.fields) {
        names << field.name;
        // Stamped with the engine clock at the call.
        QCOMPARE(field.textChangedAt, qint64(5000));
    }
    QCOMPARE(names, fields);
    QCOMPARE(item.titleData.fields.first().kind, TitleFieldKind::Text);
    QCOMPARE(rig.engine.lastAddedKey(), item.key);
}

void ExtrasAreaTest::titlesNeedATemplateLookup()
{
    Rig rig;
    addInput(rig, QStringLiteral("Title|"), QStringLiteral("Input type not supported yet: Title"));
    // A look-up that gives no reason still fails with the not-found message.
    rig.engine.area<extras::ExtrasArea>()->setTemplateLookup(
        [](const QString&, bool, QString*) -> std::optional<extras::TitleTemplateInfo> { return std::nullopt; });
    addInput(rig, QStringLiteral("GT|x.json"), QStringLiteral("Title template not found: x.json"));
}

void ExtrasAreaTest::kindsNotBuilt_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("Graphic") << "Graphic|news";
    QTest::newRow("Graphics") << "graphics";
}

void ExtrasAreaTest::kindsNotBuilt()
{
    QFETCH(QString, value);
    Rig rig;
    QStringList references;
    rig.engine.area<extras::ExtrasArea>()->setTemplateLookup(fakeLookup(&references));
    addInput(rig, value, QStringLiteral("Input type not supported yet: %1").arg(value.section(QLatin1Char('|'), 0, 0)));
    QVERIFY(references.isEmpty());
}

void ExtrasAreaTest::colourBars_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("as a colour") << "Color|Colour Bars";
    QTest::newRow("any case") << "colour|colorbars";
    QTest::newRow("kind") << "ColourBars";
    QTest::newRow("kind with a blank") << "Colour Bars";
}

void ExtrasAreaTest::colourBars()
{
    QFETCH(QString, value);
    Rig rig;
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(rig.state().inputs.size(), 1);
    const InputItem& item = rig.state().inputs.first();
    QCOMPARE(item.type, InputType::ColourBars);
    QCOMPARE(item.title, QStringLiteral("Colour Bars"));
    QCOMPARE(rig.engine.lastAddedKey(), item.key);
    QVERIFY(!item.hasAudio);
    // New inputs get the defaults of new inputs.
    QVERIFY(item.sendToMaster);
}

void ExtrasAreaTest::videoLists()
{
    QTemporaryDir dir;
    auto touch = [&dir](const QString& name, const QByteArray& bytes = "x") {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QVERIFY(touch(QStringLiteral("a.mp4")));
    QVERIFY(touch(QStringLiteral("b.mov")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(touch(QStringLiteral("sub/c.mp4")));
    // Relative lines from the playlist's folder, comments and blanks and
    // missing files passed over.
    QVERIFY(touch(QStringLiteral("show.M3U"),
                  "#EXTM3U\n\n  sub/c.mp4  \r\n# a note\nnone.mp4\n" + dir.filePath(QStringLiteral("b.mov")).toUtf8()
                      + "\n"));
    const QString a = dir.filePath(QStringLiteral("a.mp4"));
    const QString b = dir.filePath(QStringLiteral("b.mov"));
    const QString c = dir.filePath(QStringLiteral("sub/c.mp4"));
    const QString show = dir.filePath(QStringLiteral("show.M3U"));
    QCOMPARE(inputextras::expandPlaylist(show), (QStringList{c, b}));
    QCOMPARE(inputextras::expandPlaylist(dir.path() + QStringLiteral("/sub/../a.mp4")), QStringList{a});
    QCOMPARE(inputextras::expandPlaylist(dir.filePath(QStringLiteral("gone.m3u8"))), QStringList());

    Rig rig;
    FunctionResult r
        = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("list| %1 || %2 ").arg(a, show));
    QVERIFY2(r.ok, qPrintable(r.message));
    const InputItem& item = rig.state().inputs.last();
    QCOMPARE(item.type, InputType::VideoList);
    QCOMPARE(item.title, QStringLiteral("List"));
    QVERIFY(item.hasAudio);
    QCOMPARE(item.listItems, (QStringList{a, c, b}));
    QCOMPARE(item.listEnabled, (QList<bool>{true, true, true}));
    QCOMPARE(item.listSelected, 0);

    r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("VideoList"));
    QVERIFY2(r.ok, qPrintable(r.message));
    QVERIFY(rig.state().inputs.last().listItems.isEmpty());

    // A missing file refuses the whole list.
    r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(),
                            QStringLiteral("VideoList|%1|%2").arg(a, dir.filePath(QStringLiteral("none.mp4"))));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("List file not found: %1").arg(dir.filePath(QStringLiteral("none.mp4"))));
    QCOMPARE(rig.state().inputs.size(), 2);
}

void ExtrasAreaTest::videoDelays_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("seconds"); // 0: refused with the message
    QTest::addColumn<QString>("message");
    QTest::newRow("seconds") << "VideoDelay|2" << 2 << "";
    QTest::newRow("default") << "videodelay" << 20 << "";
    QTest::newRow("output in any case") << "VideoDelay| 120 |output" << 120 << "";
    QTest::newRow("empty seconds") << "VideoDelay||Output" << 20 << "";
    QTest::newRow("zero") << "VideoDelay|0" << 0 << "Video Delay seconds must be 1-120.";
    QTest::newRow("past 120") << "VideoDelay|121" << 0 << "Video Delay seconds must be 1-120.";
    QTest::newRow("fraction") << "VideoDelay|2.5" << 0 << "Video Delay seconds must be 1-120.";
    QTest::newRow("other source") << "VideoDelay|5| Preview " << 0
                                  << "Video Delay source Preview is not supported yet (Output).";
}

void ExtrasAreaTest::videoDelays()
{
    QFETCH(QString, value);
    QFETCH(int, seconds);
    QFETCH(QString, message);
    Rig rig;
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value);
    if (seconds == 0) {
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        QVERIFY(rig.state().inputs.isEmpty());
        return;
    }
    QVERIFY2(r.ok, qPrintable(r.message));
    const InputItem& item = rig.state().inputs.first();
    QCOMPARE(item.type, InputType::VideoDelay);
    QCOMPARE(item.delaySeconds, seconds);
    QCOMPARE(item.delaySource, QStringLiteral("Output"));
    QCOMPARE(item.title, QStringLiteral("Delay - Output"));
    QCOMPARE(item.duration, qint64(seconds) * 1000);
    QVERIFY(item.delayRecording);
    QVERIFY(!item.hasAudio);
}

void ExtrasAreaTest::presentations_data()
{
    QTest::addColumn<QString>("value"); // %DIR% is the test's folder
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::newRow("a file") << "PowerPoint|%DIR%/talk.pptx"
                            << "";
    QTest::newRow("kind word in any case") << "powerpoint| %DIR%/talk.pptx "
                                           << "";
    QTest::newRow("missing") << "PowerPoint|%DIR%/gone.pptx"
                             << "PowerPoint file not found: %DIR%/gone.pptx";
    QTest::newRow("a folder") << "PowerPoint|%DIR%"
                              << "PowerPoint file not found: %DIR%";
    QTest::newRow("empty") << "PowerPoint"
                           << "PowerPoint file not found: ";
}

void ExtrasAreaTest::presentations()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("talk.pptx"));
    QFile deck(file);
    QVERIFY(deck.open(QIODevice::WriteOnly));
    deck.close();
    Rig rig;
    const InputItem* item = addInput(rig, value.replace(QLatin1String("%DIR%"), dir.path()),
                                     message.replace(QLatin1String("%DIR%"), dir.path()));
    if (!message.isEmpty() || !item)
        return;
    QCOMPARE(item->type, InputType::PowerPoint);
    QCOMPARE(item->title, QStringLiteral("talk.pptx"));
    QCOMPARE(item->sourceFile, file);
    QVERIFY(item->loop);
    QCOMPARE(item->slideSeconds, 0);
    QVERIFY(item->listItems.isEmpty());
}

void ExtrasAreaTest::browserPages_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("url"); // empty: refused with "Browser URL is required."
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("title");
    const QSize hd(1920, 1080);
    QTest::newRow("address only") << "Browser|https://example.com/a"
                                  << "https://example.com/a" << hd << ""
                                  << "Browser example.com";
    QTest::newRow("other word") << "webbrowser|example.com"
                                << "http://example.com" << hd << ""
                                << "Browser example.com";
    QTest::newRow("size") << "Browser|http://h/|1280x720"
                          << "http://h/" << QSize(1280, 720) << ""
                          << "Browser h";
    QTest::newRow("upper X") << "Browser|http://h/| 1000X1000 "
                             << "http://h/" << QSize(1000, 1000) << ""
                             << "Browser h";
    QTest::newRow("capped") << "Browser|http://h/|8000x5000"
                            << "http://h/" << QSize(3840, 2160) << ""
                            << "Browser h";
    QTest::newRow("zero side") << "Browser|http://h/|0x720"
                               << "http://h/" << hd << ""
                               << "Browser h";
    QTest::newRow("one number") << "Browser|http://h/|1280"
                                << "http://h/" << hd << ""
                                << "Browser h";
    QTest::newRow("not numbers") << "Browser|http://h/|axb"
                                 << "http://h/" << hd << ""
                                 << "Browser h";
    QTest::newRow("style sheet with bars") << "Browser|http://h/|640x360| a{b:c} | d "
                                           << "http://h/" << QSize(640, 360) << "a{b:c} | d"
                                           << "Browser h";
    QTest::newRow("local file") << "Browser|/srv/page.html|1000x1000"
                                << "file:///srv/page.html" << QSize(1000, 1000) << ""
                                << "Browser ";
    QTest::newRow("no address") << "Browser"
                                << "" << hd << ""
                                << "";
    QTest::newRow("blank address") << "Browser|  |1280x720"
                                   << "" << hd << ""
                                   << "";
}

void ExtrasAreaTest::browserPages()
{
    QFETCH(QString, value);
    QFETCH(QString, url);
    QFETCH(QSize, size);
    QFETCH(QString, css);
    QFETCH(QString, title);
    Rig rig;
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value);
    if (url.isEmpty()) {
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QStringLiteral("Browser URL is required."));
        QVERIFY(rig.state().inputs.isEmpty());
        return;
    }
    QVERIFY2(r.ok, qPrintable(r.message));
    const InputItem& item = rig.state().inputs.first();
    QCOMPARE(item.type, InputType::Browser);
    QCOMPARE(item.sourceParams.url, url);
    QCOMPARE(QSize(item.browserWidth, item.browserHeight), size);
    QCOMPARE(item.css, css);
    QCOMPARE(item.title, title);
    QVERIFY(item.hasAudio);
}

void ExtrasAreaTest::streams_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>(
        "values"); // port, latency ms, key length, buffer, decoder delay, track, hardware, low latency
    QTest::newRow("srt listener from the address")
        << "Stream|srt://10.0.0.5?mode=listener&latency=120000&pbkeylen=24"
        << ""
        << "SRT (Listener)"
        << "Stream 10.0.0.5" << QStringList{"5000", "120", "24", "300", "0", "0", "1", "0"};
    QTest::newRow("srt keeps the caller type")
        << "SRT|srt://h:9000?mode=listener|SRT (Caller)"
        << ""
        << "SRT (Caller)"
        << "Stream h" << QStringList{"9000", "200", "32", "300", "0", "0", "1", "0"};
    QTest::newRow("ts udp without scheme")
        << "Stream|239.1.1.1:5000|Transport Stream over UDP"
        << ""
        << "Transport Stream over UDP"
        << "Stream 239.1.1.1:5000" << QStringList{"5000", "200", "32", "300", "0", "0", "1", "0"};
    QTest::newRow("all fields") << "RTSP|rtsp://cam/1||120|True|20000|False|12|127.0.0.1"
                                << ""
                                << "RTSP over UDP"
                                << "Stream cam" << QStringList{"5000", "200", "32", "120", "10000", "8", "0", "1"};
    QTest::newRow("tcp scheme pulls") << "stream|tcp://h:9000"
                                      << ""
                                      << "Transport Stream over TCP Pull"
                                      << "Stream h" << QStringList{"5000", "200", "32", "300", "0", "0", "1", "0"};
    QTest::newRow("http is a plain address")
        << "Stream|https://h/live.m3u8||-5|true"
        << ""
        << "URL"
        << "Stream h" << QStringList{"5000", "200", "32", "300", "0", "0", "1", "0"};
    QTest::newRow("no scheme") << "Stream|camera1"
                               << "Stream URL is required (rtsp://, http://, udp://, srt://, rtmp://)."
                               << ""
                               << "" << QStringList{};
    QTest::newRow("empty") << "Stream"
                           << "Stream URL is required (rtsp://, http://, udp://, srt://, rtmp://)."
                           << ""
                           << "" << QStringList{};
    QTest::newRow("bind address") << "Stream|udp://0.0.0.0:9000|||||||eth0"
                                  << "Bind address must be an IP address: eth0"
                                  << ""
                                  << "" << QStringList{};
}

void ExtrasAreaTest::streams()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    Rig rig;
    const InputItem* added = addInput(rig, value, message);
    if (!added)
        return;
    const InputItem& item = *added;
    QFETCH(QString, type);
    QFETCH(QString, title);
    QFETCH(QStringList, values);
    QCOMPARE(item.type, InputType::Stream);
    QCOMPARE(item.sourceParams.streamType, type);
    QCOMPARE(item.title, title);
    QVERIFY(item.hasAudio);
    const SourceParams& p = item.sourceParams;
    const QStringList got{QString::number(p.srtPort),
                          QString::number(p.srtLatencyMs),
                          QString::number(p.srtKeyLength),
                          QString::number(p.bufferMs),
                          QString::number(p.srtDecoderDelayMs),
                          QString::number(p.audioTrack),
                          QString::number(int(p.hardwareDecoder)),
                          QString::number(int(p.lowLatency))};
    QCOMPARE(got, values);
}

void ExtrasAreaTest::streamBindAddresses_data()
{
    QTest::addColumn<QString>("bind");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("IPv4") << " 192.168.1.20 " << true;
    QTest::newRow("IPv6 loopback") << "::1" << true;
    QTest::newRow("IPv6") << "fe80::1" << true;
    QTest::newRow("interface name") << "eth0" << false;
    QTest::newRow("short IPv4") << "1.2.3" << false;
    QTest::newRow("IPv6 with a scope") << "fe80::1%eth0" << false;
    QTest::newRow("with a port") << "10.0.0.1:5000" << false;
}

void ExtrasAreaTest::streamBindAddresses()
{
    QFETCH(QString, bind);
    QFETCH(bool, accepted);
    Rig rig;
    const QString value = QStringLiteral("Stream|rtsp://h/s|||||||") + bind;
    const InputItem* added = addInput(
        rig, value, accepted ? QString() : QStringLiteral("Bind address must be an IP address: %1").arg(bind));
    if (added)
        QCOMPARE(added->sourceParams.bindAddress, bind.trimmed());
}

void ExtrasAreaTest::omtInputs_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("quality");
    QTest::addColumn<QString>("flags"); // L: low bandwidth, A: audio only, B: bigger buffer
    const QString bad = QStringLiteral("OMT source must be \"HOST (Name)\" or omt://host:port.");
    QTest::newRow("name") << "OMT|HOST (Cam 1)"
                          << ""
                          << "HOST (Cam 1)"
                          << "HOST (Cam 1)"
                          << ""
                          << "Default"
                          << "";
    QTest::newRow("options in any case")
        << "omt| HOST (Cam) |lowbandwidth|AUDIOONLY|IncreaseBuffer|quality=high|Name= Stage "
        << ""
        << "HOST (Cam)"
        << "Stage"
        << ""
        << "High"
        << "LAB";
    QTest::newRow("unknown quality and options ignored") << "OMT|H (C)|Quality=Best|Other|Name="
                                                         << ""
                                                         << "H (C)"
                                                         << "H (C)"
                                                         << ""
                                                         << "Default"
                                                         << "";
    QTest::newRow("address") << "OMT|omt://10.0.0.4:6400"
                             << ""
                             << "omt://10.0.0.4:6400"
                             << "omt://10.0.0.4:6400"
                             << ""
                             << "Default"
                             << "";
    QTest::newRow("address without a port") << "OMT|omt://host"
                                            << "OMT address must be omt://host:port."
                                            << ""
                                            << ""
                                            << ""
                                            << ""
                                            << "";
    QTest::newRow("flag alone") << "OMT|LowBandwidth" << bad << ""
                                << ""
                                << ""
                                << ""
                                << "";
    QTest::newRow("empty") << "OMT" << bad << ""
                           << ""
                           << ""
                           << ""
                           << "";
    QTest::newRow("no brackets") << "OMT|camera" << bad << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "";
    QTest::newRow("device") << "OMT|Device=pd_abcdefgh|DeviceName=  My   Phone |Quality=medium"
                            << ""
                            << ""
                            << "My Phone"
                            << "pd_abcdefgh"
                            << "Medium"
                            << "";
    QTest::newRow("device before its flags") << "OMT|LowBandwidth|Device=pd_abcdefgh"
                                             << ""
                                             << ""
                                             << "pd_abcdefgh"
                                             << "pd_abcdefgh"
                                             << "Default"
                                             << "L";
    QTest::newRow("earlier device wins") << "OMT|H (C)|Device=pd_first123|Device=pd_second12"
                                         << ""
                                         << "H (C)"
                                         << "H (C)"
                                         << "pd_first123"
                                         << "Default"
                                         << "";
    QTest::newRow("not a paired id") << "OMT|Device=phone"
                                     << "Device must be a paired device id (pd_...)."
                                     << ""
                                     << ""
                                     << ""
                                     << ""
                                     << "";
}

void ExtrasAreaTest::omtInputs()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, flags);
    Rig rig;
    const InputItem* added = addInput(rig, value, message);
    if (!added)
        return;
    const InputItem& item = *added;
    QCOMPARE(item.type, InputType::OMT);
    QTEST(item.omtSource, "source");
    QTEST(item.title, "title");
    QTEST(item.omtDevice, "device");
    QTEST(item.omtQuality, "quality");
    QCOMPARE(item.omtLowBandwidth, flags.contains(QLatin1Char('L')));
    QCOMPARE(item.omtAudioOnly, flags.contains(QLatin1Char('A')));
    QCOMPARE(item.omtIncreaseBuffer, flags.contains(QLatin1Char('B')));
    QVERIFY(item.hasAudio);
}

void ExtrasAreaTest::omtDeviceIsBoundOnce()
{
    Rig rig;
    const QString value = QStringLiteral("OMT|Device=pd_abcdefgh|DeviceName=Phone");
    QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value).ok);
    const FunctionResult again = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value);
    QVERIFY(!again.ok);
    QCOMPARE(again.message, QStringLiteral("This device is already input Phone."));
    QCOMPARE(rig.state().inputs.size(), 1);
}

void ExtrasAreaTest::pairedDeviceIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("valid");
    QTest::newRow("eight") << "pd_abcd1234" << true;
    QTest::newRow("forty with _ and -") << QString(QStringLiteral("pd_") + QString(38, QLatin1Char('a')) + "_-")
                                        << true;
    QTest::newRow("seven") << "pd_abcd123" << false;
    QTest::newRow("forty-one") << QString(QStringLiteral("pd_") + QString(41, QLatin1Char('a'))) << false;
    QTest::newRow("upper case") << "pd_ABCDEFGH" << false;
    QTest::newRow("prefix case") << "PD_abcdefgh" << false;
    QTest::newRow("dot") << "pd_abcd.efgh" << false;
}

void ExtrasAreaTest::pairedDeviceIds()
{
    QFETCH(QString, id);
    QTEST(call::validDeviceId(id), "valid");
}

void ExtrasAreaTest::ndiInputs_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("flags"); // B: low bandwidth, O: audio only, S: sound, L: low latency
    QTest::newRow("name") << "NDI|MACHINE (Cam)"
                          << ""
                          << "MACHINE (Cam)"
                          << ""
                          << "MACHINE (Cam)"
                          << "S";
    QTest::newRow("address") << "ndi| 10.0.0.2:05961 "
                             << ""
                             << ""
                             << "10.0.0.2:5961"
                             << "10.0.0.2:5961"
                             << "S";
    QTest::newRow("options") << "NDI|M (C)|lowbandwidth||LowLatency|NoAudio|Url=h.local:5960|Name= Stage "
                             << ""
                             << "M (C)"
                             << "h.local:5960"
                             << "Stage"
                             << "BL";
    QTest::newRow("audio only wins over no audio") << "NDI|M (C)|NoAudio|AudioOnly"
                                                   << ""
                                                   << "M (C)"
                                                   << ""
                                                   << "M (C)"
                                                   << "OS";
    QTest::newRow("not a source") << "NDI|camera"
                                  << "NDI source must be \"MACHINE (Source)\" or host:port."
                                  << ""
                                  << ""
                                  << ""
                                  << "";
    QTest::newRow("underscore host") << "NDI|my_host:5960"
                                     << "NDI source must be \"MACHINE (Source)\" or host:port."
                                     << ""
                                     << ""
                                     << ""
                                     << "";
    QTest::newRow("port past 65535") << "NDI|h:65536"
                                     << "NDI source must be \"MACHINE (Source)\" or host:port."
                                     << ""
                                     << ""
                                     << ""
                                     << "";
    QTest::newRow("empty brackets") << "NDI|M ()"
                                    << "NDI source must be \"MACHINE (Source)\" or host:port."
                                    << ""
                                    << ""
                                    << ""
                                    << "";
    QTest::newRow("bad url") << "NDI|M (C)|Url=h/x:1"
                             << "NDI address must be host:port."
                             << ""
                             << ""
                             << ""
                             << "";
    QTest::newRow("empty name") << "NDI|M (C)|Name="
                                << "Unknown NDI option: Name="
                                << ""
                                << ""
                                << ""
                                << "";
    QTest::newRow("unknown") << "NDI|M (C)| Fast "
                             << "Unknown NDI option: Fast"
                             << ""
                             << ""
                             << ""
                             << "";
}

void ExtrasAreaTest::ndiInputs()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, flags);
    Rig rig;
    const InputItem* added = addInput(rig, value, message);
    if (!added)
        return;
    const InputItem& item = *added;
    QCOMPARE(item.type, InputType::NDI);
    QTEST(item.ndiSource, "source");
    QTEST(item.ndiUrl, "url");
    QTEST(item.title, "title");
    QCOMPARE(item.ndiLowBandwidth, flags.contains(QLatin1Char('B')));
    QCOMPARE(item.ndiAudioOnly, flags.contains(QLatin1Char('O')));
    QCOMPARE(item.ndiAudio, flags.contains(QLatin1Char('S')));
    QCOMPARE(item.ndiLowLatency, flags.contains(QLatin1Char('L')));
    QCOMPARE(item.hasAudio, item.ndiAudio);
}

void ExtrasAreaTest::imageFiles()
{
    for (const char* path : {"a.png", "/x/B.JPG", "c.jpeg", "d.bmp", "e.GIF", "f.tif", "g.tiff", "h.webp"})
        QVERIFY2(inputextras::isImageFile(QLatin1String(path)), path);
    for (const char* path : {"a.mp4", "png", "/x.png/y", "a.png.mov", "a.svg", ""})
        QVERIFY2(!inputextras::isImageFile(QLatin1String(path)), path);
}

namespace {

void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

void ExtrasAreaTest::photoFolders()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Holiday"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub.png")));
    for (const char* name : {"img10.png", "img2.png", "notes.txt", ".hidden.png", "IMG3.JPG"})
        touch(folder + QLatin1Char('/') + QLatin1String(name));
    const QStringList expected{folder + QStringLiteral("/img2.png"), folder + QStringLiteral("/IMG3.JPG"),
                               folder + QStringLiteral("/img10.png")};
    QCOMPARE(inputextras::photoFiles(folder), expected);
    QVERIFY(inputextras::photoFiles(dir.filePath(QStringLiteral("missing"))).isEmpty());

    Rig rig;
    FunctionResult r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(),
                                           QStringLiteral("Photos|%1/|nothumbnails").arg(folder));
    QVERIFY2(r.ok, qPrintable(r.message));
    const InputItem& item = rig.engine.state().inputs.last();
    QCOMPARE(item.type, InputType::Photos);
    QCOMPARE(item.title, QStringLiteral("Holiday"));
    QCOMPARE(item.folder, folder);
    QCOMPARE(item.listItems, expected);
    QCOMPARE(item.listEnabled, QList<bool>(3, true));
    QCOMPARE(item.duration, 2);
    QVERIFY(item.loop);
    QVERIFY(item.disableThumbnails);

    const QString empty = dir.filePath(QStringLiteral("empty"));
    QVERIFY(QDir().mkpath(empty));
    touch(empty + QStringLiteral("/readme.txt"));
    r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Photos|%1").arg(empty));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("No pictures in folder: %1").arg(empty));
    QCOMPARE(rig.engine.state().inputs.size(), 1);
}

void ExtrasAreaTest::imageSequences()
{
    QTemporaryDir dir;
    for (const char* name : {"img_0097.png", "img_0098.png", "img_0099.png", "img_100.png", "img_0102.png",
                             "img_0098.png.wav", "still.png"})
        touch(dir.filePath(QLatin1String(name)));
    const QStringList expected{dir.filePath(QStringLiteral("img_0098.png")),
                               dir.filePath(QStringLiteral("img_0099.png")),
                               dir.filePath(QStringLiteral("img_100.png"))};
    QCOMPARE(inputextras::imageSequenceFiles(dir.filePath(QStringLiteral("img_0098.png"))), expected);
    QCOMPARE(inputextras::imageSequenceFiles(dir.filePath(QStringLiteral("still.png"))),
             QStringList{dir.filePath(QStringLiteral("still.png"))});
    QVERIFY(inputextras::imageSequenceFiles(dir.filePath(QStringLiteral("img_0001.png"))).isEmpty());

    Rig rig;
    FunctionResult r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(),
                                           QStringLiteral("ImageSequence|%1").arg(expected.first()));
    QVERIFY2(r.ok, qPrintable(r.message));
    const InputItem& item = rig.engine.state().inputs.last();
    QCOMPARE(item.type, InputType::ImageSequence);
    QCOMPARE(item.title, QStringLiteral("img_0098.png"));
    QCOMPARE(item.folder, expected.first());
    QCOMPARE(item.listItems, expected);
    QCOMPARE(item.duration, 2);
    QCOMPARE(item.audioFile, expected.first() + QStringLiteral(".wav"));

    const QString missing = dir.filePath(QStringLiteral("img_0001.png"));
    r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("ImageSequence|%1").arg(missing));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("Image file not found: %1").arg(missing));
}

void ExtrasAreaTest::desktopCaptures_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("title");
    QTest::newRow("empty") << "Desktop|"
                           << "Display1"
                           << "Default"
                           << "Display1";
    QTest::newRow("bare word") << "Desktop"
                               << "Display1"
                               << "Default"
                               << "Display1";
    QTest::newRow("window") << "DesktopCapture|window:Notes"
                            << "window:Notes"
                            << "Default"
                            << "Notes";
    QTest::newRow("display and method") << "desktopcapture| Display 2 |Fast"
                                        << "Display 2"
                                        << "Fast"
                                        << "Display 2";
}

void ExtrasAreaTest::desktopCaptures()
{
    QFETCH(QString, value);
    Rig rig;
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value);
    QVERIFY2(r.ok, qPrintable(r.message));
    const InputItem& item = rig.engine.state().inputs.last();
    QCOMPARE(item.type, InputType::DesktopCapture);
    QTEST(item.captureTarget, "target");
    QTEST(item.captureMethod, "method");
    QTEST(item.title, "title");
}

void ExtrasAreaTest::videoListGoesOnToItsNextEntry_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<bool>>("flags");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<bool>("autoNext");
    QTest::addColumn<int>("next"); // -1: the list stops; -2: not taken (the engine's own end)
    const int list = int(InputType::VideoList);
    // Entries 0 to 3; entries without a flag count as enabled.
    const QList<bool> secondOff{true, false};
    QTest::newRow("skips a disabled entry") << list << secondOff << 0 << false << true << 2;
    QTest::newRow("last entry stops") << list << secondOff << 3 << false << true << -1;
    QTest::newRow("last entry loops to the first enabled") << list << secondOff << 3 << true << true << 0;
    QTest::newRow("no automatic advance") << list << secondOff << 0 << true << false << -1;
    QTest::newRow("the only one on loops to itself")
        << list << QList<bool>{false, false, true, false} << 2 << true << true << 2;
    QTest::newRow("nothing on") << list << QList<bool>{false, false, false, false} << 1 << true << true << -1;
    QTest::newRow("a photo input is not taken") << int(InputType::Photos) << secondOff << 0 << false << true << -2;
    QTest::newRow("a YouTube input is not taken") << int(InputType::YouTube) << secondOff << 0 << false << true << -2;
}

void ExtrasAreaTest::videoListGoesOnToItsNextEntry()
{
    QFETCH(int, type);
    QFETCH(QList<bool>, flags);
    QFETCH(int, selected);
    QFETCH(bool, loop);
    QFETCH(bool, autoNext);
    QFETCH(int, next);
    Rig rig;
    const QUuid key = rig.add(QStringLiteral("list"), InputType(type));
    auto item = [&]() -> InputItem& { return rig.item(key); };
    item().listItems = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    item().listEnabled = flags;
    item().listSelected = selected;
    item().loop = loop;
    item().autoNext = autoNext;
    item().playing = true;
    item().duration = 8000;
    item().position = 7900;
    rig.clock->set(4242);
    const quint64 rev = rig.engine.stateRevision();
    rig.engine.reportMediaEnded(key);
    const InputItem& after = item();
    QCOMPARE(rig.engine.stateRevision(), rev + 1);
    if (next == -2) {
        // The engine's own end: stopped at the end, the list untouched.
        QVERIFY(!after.playing);
        QCOMPARE(after.listSelectedAt, 0);
    } else if (next == selected) {
        // Only the selection time restarts.
        QCOMPARE(after.listSelected, selected);
        QCOMPARE(after.listSelectedAt, 4242);
        QVERIFY(after.playing);
        QCOMPARE(after.position, 7900);
    } else if (next >= 0) {
        QCOMPARE(after.listSelected, next);
        QCOMPARE(after.listSelectedAt, 4242);
        QVERIFY(after.playing);
        QVERIFY(!after.completed);
        QCOMPARE(after.position, 0);
        QCOMPARE(after.duration, 0);
    } else {
        QCOMPARE(after.listSelected, selected);
        QVERIFY(!after.playing);
        QVERIFY(after.completed);
        QCOMPARE(after.position, 8000);
    }
}

void ExtrasAreaTest::presetInputsWithSound()
{
    const extras::PresetSection section;
    for (int n = 0; n < kInputTypeCount; ++n) {
        const auto type = InputType(n);
        if (preset::extraTypeName(type).isEmpty())
            continue;
        PresetData d;
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = type;
        d.inputs.append(item);
        PresetData back;
        QString error;
        QVERIFY(preset::read(preset::write(d, {&section}), &back, &error, {&section}));
        // An NDI input's sound follows its element's "audio", on by default.
        const bool sound = type == InputType::VideoList || type == InputType::Stream || type == InputType::Browser
            || type == InputType::OMT || type == InputType::NDI;
        QCOMPARE(back.inputs.first().hasAudio, sound);
    }
}

void ExtrasAreaTest::soundCaptureIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("loopback");
    QTest::addColumn<bool>("system");
    QTest::addColumn<bool>("application");
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<QString>("name");
    QTest::newRow("system") << "loopback:system" << true << true << false << qint64(-1) << "";
    QTest::newRow("system, other case") << "Loopback:system" << false << false << false << qint64(-1) << "";
    QTest::newRow("system with more") << "loopback:system2" << true << false << false << qint64(-1) << "";
    QTest::newRow("application") << "loopback:app:4242" << true << false << true << qint64(4242) << "";
    QTest::newRow("application with name")
        << "loopback:app:17:Music: Live" << true << false << true << qint64(17) << "Music: Live";
    QTest::newRow("application, empty name") << "loopback:app:0:" << true << false << true << qint64(0) << "";
    QTest::newRow("negative process") << "loopback:app:-5" << true << false << false << qint64(-1) << "";
    QTest::newRow("signed process") << "loopback:app:+5" << true << false << false << qint64(-1) << "";
    QTest::newRow("no process") << "loopback:app::name" << true << false << false << qint64(-1) << "";
    QTest::newRow("letters") << "loopback:app:12ab" << true << false << false << qint64(-1) << "";
    QTest::newRow("too large") << "loopback:app:99999999999999999999" << true << false << false << qint64(-1) << "";
    QTest::newRow("device") << "alsa_input.usb-1" << false << false << false << qint64(-1) << "";
}

void ExtrasAreaTest::soundCaptureIds()
{
    QFETCH(QString, id);
    QFETCH(bool, loopback);
    QFETCH(bool, system);
    QFETCH(bool, application);
    QFETCH(qint64, pid);
    QFETCH(QString, name);
    QCOMPARE(extras::isLoopbackDevice(id), loopback);
    QCOMPARE(extras::isSystemAudioDevice(id), system);
    qint64 gotPid = -1;
    QString gotName = QStringLiteral("untouched");
    QCOMPARE(extras::parseApplicationDevice(id, &gotPid, &gotName), application);
    QCOMPARE(gotPid, pid);
    QCOMPARE(gotName, application ? name : QStringLiteral("untouched"));
}

// The extras take no call aimed at a Mix input's overlays yet: with the video
// area before them, as the application orders the areas, the Mix input's own
// switching answers.
void ExtrasAreaTest::mixCallsReachTheMixInput()
{
    installAreas({[](AreaContext& context) { return std::make_unique<video::VideoArea>(context); }, extrasFactory()});
    Rig rig;
    installAreas({extrasFactory()});
    rig.add(QStringLiteral("Mix2"), InputType::Mix);
    const QUuid blank = rig.add(QStringLiteral("B"));
    // Overlay calls are the extras' (the overlay runs on the main channel,
    // mirrored into the Mix); the Mix input's own calls reach it.
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("OverlayInput1In"), QStringLiteral("2"), QString(),
                                                 QString(), QString(), QStringLiteral("1"));
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(rig.state().overlays[0].key, blank);
    QCOMPARE(rig.engine.area<extras::ExtrasArea>()->mixOverlays().mixMask(0), 2u);
    const FunctionResult cut = rig.engine.dispatch(QStringLiteral("Cut"), QStringLiteral("1"), QString(), QString(),
                                                   QString(), QStringLiteral("1"));
    QCOMPARE(cut.message, QStringLiteral("A Mix cannot show itself."));
}

using ItemChange = std::function<void(InputItem&)>;
Q_DECLARE_METATYPE(ItemChange)
Q_DECLARE_METATYPE(tolv::InputItem)

namespace {

// One input written with the extras section and read back.
InputItem throughPreset(const InputItem& item, const extras::PresetSection& section, QByteArray* bytes = nullptr)
{
    PresetData d;
    d.inputs.append(item);
    const QByteArray written = preset::write(d, {&section});
    if (bytes)
        *bytes = written;
    PresetData back;
    QString error;
    if (!preset::read(written, &back, &error, {&section}) || back.inputs.size() != 1)
        return InputItem();
    return back.inputs.first();
}

InputItem extraInput(InputType type)
{
    InputItem item;
    item.key = QUuid::createUuid();
    item.type = type;
    item.title = QStringLiteral("T");
    // What reading sets anyway: the kinds with sound have it.
    item.hasAudio = type == InputType::VideoList || type == InputType::Stream || type == InputType::Browser
        || type == InputType::OMT || type == InputType::NDI;
    return item;
}

} // namespace

void ExtrasAreaTest::presetExtrasRoundTrip_data()
{
    QTest::addColumn<InputItem>("item");

    InputItem list = extraInput(InputType::VideoList);
    list.listItems = {QStringLiteral("/m/a.mp4"), QStringLiteral("/m/b c.mov"), QStringLiteral("/m/d.mp4")};
    list.listEnabled = {true, false, true};
    list.listSelected = 2;
    list.autoNext = false;
    list.autoFirst = true;
    list.loop = true;
    list.disableThumbnails = true;
    QTest::newRow("video list") << list;

    InputItem photos = extraInput(InputType::Photos);
    photos.folder = QStringLiteral("/p");
    photos.listItems = {QStringLiteral("/p/1.jpg"), QStringLiteral("/p/2.png")};
    photos.listEnabled = {true, true};
    photos.duration = 1;
    photos.slideSeconds = 7;
    photos.slideEffect = QStringLiteral("Cut");
    photos.slideEffectMs = 250;
    photos.loop = true;
    QTest::newRow("photos") << photos;

    InputItem deck = extraInput(InputType::PowerPoint);
    deck.sourceFile = QStringLiteral("/d/deck.pptx");
    deck.slideSeconds = 0;
    deck.loop = true;
    QTest::newRow("presentation: the file, no slides") << deck;

    InputItem desktop = extraInput(InputType::DesktopCapture);
    desktop.captureTarget = QStringLiteral("Window:Notes");
    desktop.captureMethod = QStringLiteral("Legacy");
    QTest::newRow("desktop capture") << desktop;

    InputItem stream = extraInput(InputType::Stream);
    SourceParams& p = stream.sourceParams;
    p.streamType = QStringLiteral("SRT (Listener)");
    p.url = QStringLiteral("srt://0.0.0.0:9000");
    p.bufferMs = 1200;
    p.lowLatency = true;
    p.srtHost = QStringLiteral("0.0.0.0");
    p.srtPort = 9000;
    p.srtLatencyMs = 400;
    p.srtDecoderDelayMs = 80;
    p.srtStreamId = QStringLiteral("cam/1");
    p.srtPassphrase = QStringLiteral("0123456789abc");
    p.srtKeyLength = 24;
    p.hardwareDecoder = false;
    p.audioTrack = 3;
    p.bindAddress = QStringLiteral("192.168.1.20");
    QTest::newRow("stream") << stream;
    InputItem heldStream = extraInput(InputType::Stream);
    heldStream.sourceParams.streamType = QStringLiteral("URL");
    heldStream.sourceParams.url = QStringLiteral("http://cam.example/live.m3u8");
    heldStream.elsewhereOnly = true;
    QTest::newRow("stream of a caller on the network") << heldStream;

    InputItem delay = extraInput(InputType::VideoDelay);
    delay.delaySource = QStringLiteral("Preview");
    delay.delaySeconds = 7;
    delay.delayRecording = false;
    delay.delaySpeed = 0.5;
    delay.delaySaveSeconds = 30;
    QTest::newRow("video delay") << delay;

    InputItem browser = extraInput(InputType::Browser);
    browser.sourceParams.url = QStringLiteral("https://example.org/page?a=1");
    browser.browserWidth = 1280;
    browser.browserHeight = 720;
    browser.css = QStringLiteral("body { background: none; }");
    browser.keyboard = true;
    browser.mouse = false;
    browser.audioCapture = true;
    QTest::newRow("browser") << browser;
    InputItem heldBrowser = browser;
    heldBrowser.elsewhereOnly = true;
    QTest::newRow("browser of a caller on the network") << heldBrowser;

    InputItem omt = extraInput(InputType::OMT);
    omt.omtSource = QStringLiteral("HOST (Cam)");
    omt.omtLowBandwidth = true;
    omt.omtIncreaseBuffer = true;
    omt.omtQuality = QStringLiteral("High");
    QTest::newRow("omt") << omt;
    InputItem heldOmt = omt;
    heldOmt.omtSource = QStringLiteral("omt://cam.example:6400");
    heldOmt.elsewhereOnly = true;
    QTest::newRow("omt of a caller on the network") << heldOmt;

    InputItem ndi = extraInput(InputType::NDI);
    ndi.ndiSource = QStringLiteral("STUDIO (Cam 2)");
    ndi.ndiUrl = QStringLiteral("10.0.0.7:5961");
    ndi.ndiLowBandwidth = true;
    ndi.ndiLowLatency = true;
    QTest::newRow("ndi") << ndi;
    InputItem heldNdi = ndi;
    heldNdi.elsewhereOnly = true;
    QTest::newRow("ndi of a caller on the network") << heldNdi;

    InputItem title = extraInput(InputType::Title);
    title.titleData.templateId = QStringLiteral("/shows/templates/score.json");
    title.titleData.guest = QStringLiteral("Guest name");
    TitleField text = titleField(QStringLiteral("Headline.Text"), TitleFieldKind::Text);
    text.text = QStringLiteral("Hello <world> & \"all\"");
    text.colour = QColor(0x11, 0x22, 0x33, 0x80);
    text.fontFamily = QStringLiteral("Noto Sans");
    text.fontSize = 48;
    text.fontWeight = 700;
    text.italic = true;
    text.strikeout = true;
    text.lineSpacing = 1.25;
    text.tickerSpeed = 7;
    text.tickerDirection = QStringLiteral("Right");
    text.tickerType = true;
    text.binding = {QStringLiteral("Scores"),     QStringLiteral("Sheet1"), QStringLiteral("B"), 3,
                    QStringLiteral("{0:N1} pts"), QStringLiteral("Number")};
    TitleField countdown = titleField(QStringLiteral("Clock.Text"), TitleFieldKind::Text);
    countdown.countdown.enabled = true;
    countdown.countdown.duration = 5400000000LL;
    countdown.countdown.stop = 60000;
    countdown.countdown.format = QStringLiteral("mm:ss");
    countdown.countdown.reverse = true;
    countdown.countdown.showWhenStopped = true;
    TitleField picture = titleField(QStringLiteral("Logo.Source"), TitleFieldKind::Image);
    picture.text = QStringLiteral("/pictures/logo.png");
    picture.visible = false;
    TitleField remote = titleField(QStringLiteral("Photo.Source"), TitleFieldKind::Image);
    remote.text = QStringLiteral("https://example.org/a/b.jpg");
    TitleField tint = titleField(QStringLiteral("Bar.Fill"), TitleFieldKind::Colour);
    tint.text = QStringLiteral("#ff00ff");
    title.titleData.fields = {text, countdown, picture, remote, tint};
    title.titleData.presets = {{QStringLiteral("One"), QStringLiteral("Two")}, {}, {QStringLiteral("Three")}};
    QTest::newRow("title") << title;
    InputItem heldTitle = title;
    heldTitle.elsewhereOnly = true;
    QTest::newRow("title of a caller on the network") << heldTitle;

    InputItem graphic = extraInput(InputType::Graphic);
    graphic.graphic = graphics::GraphicSettings{QStringLiteral("studio.beams"), QStringLiteral("custom"),
                                                QColor(0x12, 0x34, 0x56), QColor(0xab, 0xcd, 0xef)};
    QTest::newRow("graphic in its own colours") << graphic;
    graphic.graphic = graphics::defaults();
    QTest::newRow("graphic in the default palette") << graphic;

    InputItem set = extraInput(InputType::VirtualSet);
    set.virtualSet = QStringLiteral("News");
    set.virtualShot = 3;
    set.virtualSpeed = QStringLiteral("F");
    set.virtualHidden = {QStringLiteral("Desk"), QStringLiteral("Logo")};
    QTest::newRow("virtual set") << set;
}

void ExtrasAreaTest::presetExtrasRoundTrip()
{
    QFETCH(InputItem, item);
    QTemporaryDir secrets;
    const extras::PresetSection section(secrets.path());
    QByteArray written;
    const InputItem back = throughPreset(item, section, &written);
    QCOMPARE(back.type, item.type);
    // Every saved value comes back: the input written again reads the same,
    // and its kind's element is there.
    QByteArray again;
    throughPreset(back, section, &again);
    QCOMPARE(again, written);
    const QByteArray element = item.type == InputType::OMT      ? "<omt "
        : item.type == InputType::NDI                           ? "<ndi "
        : item.type == InputType::VirtualSet                    ? "<virtualSet "
        : item.type == InputType::Title                         ? "<title "
        : item.type == InputType::Graphic                       ? "<graphic "
        : item.listItems.isEmpty() && item.sourceFile.isEmpty() ? "<source "
                                                                : "<list ";
    QVERIFY(written.contains(element));
    QCOMPARE(back.elsewhereOnly, item.elsewhereOnly);
    QCOMPARE(back.listItems, item.listItems);
    QCOMPARE(back.titleData, item.titleData);
    QCOMPARE(back.graphic, item.graphic);
    if (item.type == InputType::Title) {
        // A countdown field is written without its text, a line spacing of 1 not at all.
        QCOMPARE(written.count("<field "), 5);
        QCOMPARE(written.count(" text="), 4);
        QCOMPARE(written.count("lineSpacing="), 1);
        QVERIFY(written.contains("lineSpacing=\"1.25\""));
        QVERIFY(written.contains("colour=\"#80112233\""));
        QVERIFY(written.contains("<countdown duration=\"5400000000\" stop=\"60000\""));
        QCOMPARE(written.count("<binding "), 1);
        QCOMPARE(written.count("<titlePreset"), 3);
        QCOMPARE(written.count("<v>"), 3);
    }
    if (item.type == InputType::Stream)
        QCOMPARE(back.sourceParams, item.sourceParams);
    QCOMPARE(back.sourceParams.url, item.sourceParams.url);
}

void ExtrasAreaTest::presetKeepsStreamSecretsOut()
{
    QTemporaryDir secrets;
    const extras::PresetSection section(secrets.path());
    InputItem item = extraInput(InputType::Stream);
    item.sourceParams.streamType = QStringLiteral("RTSP over TCP");
    item.sourceParams.url = QStringLiteral("rtsp://admin:Pa%24s-word@cam.local:554/live?profile=1");
    item.sourceParams.srtPassphrase = QStringLiteral("phrase-of-secrets");

    QByteArray bytes;
    InputItem back = throughPreset(item, section, &bytes);
    QVERIFY(!bytes.contains("phrase-of-secrets"));
    QVERIFY(!bytes.contains("Pa%24s") && !bytes.contains("Pa$s"));
    QVERIFY(bytes.contains("rtsp://admin@cam.local:554/live?profile=1"));
    QVERIFY(bytes.contains("srtPassphrase=\"\""));
    QCOMPARE(back.sourceParams.srtPassphrase, item.sourceParams.srtPassphrase);
    QCOMPARE(QUrl(back.sourceParams.url).password(), QStringLiteral("Pa$s-word"));
    QCOMPARE(QUrl(back.sourceParams.url).host(), QStringLiteral("cam.local"));
    const platform::secrets::SecretStore store(secrets.path());
    QVERIFY(store.contains(preset::passphraseSecretName(item)));
    QVERIFY(store.contains(preset::addressPasswordSecretName(item)));

    // A passphrase typed into the address leaves it too and comes back as
    // the input's passphrase.
    item.sourceParams.url = QStringLiteral("srt://10.0.0.5:9000?passphrase=typed-in-addr&latency=1");
    item.sourceParams.srtPassphrase.clear();
    back = throughPreset(item, section, &bytes);
    QVERIFY(!bytes.contains("typed-in-addr"));
    QCOMPARE(back.sourceParams.srtPassphrase, QStringLiteral("typed-in-addr"));
    QCOMPARE(back.sourceParams.url, QStringLiteral("srt://10.0.0.5:9000?latency=1"));
    // The address has no password any more, and it leads elsewhere: the
    // password stays the camera's, kept for the camera alone.
    QCOMPARE(store.destinationOf(preset::addressPasswordSecretName(item)), QStringLiteral("rtsp://cam.local:554"));
    // The passphrase is kept for where the input connects: its SRT port wins.
    QCOMPARE(store.destinationOf(preset::passphraseSecretName(item)), QStringLiteral("srt://10.0.0.5:5000"));

    // Without a passphrase the kept one goes, so an old one never comes back.
    item.sourceParams.url = QStringLiteral("srt://10.0.0.5:9000");
    back = throughPreset(item, section);
    QVERIFY(!store.contains(preset::passphraseSecretName(item)));
    QVERIFY(back.sourceParams.srtPassphrase.isEmpty());

    // A file that carries them in the clear is read as it stands.
    PresetData bare;
    bare.inputs.append(extraInput(InputType::Stream));
    const QByteArray plain = preset::write(bare).replace(
        "</input>", "<source streamType=\"URL\" url=\"rtsp://u:pw@h/x\" srtPassphrase=\"clear-text-pass\"/></input>");
    PresetData read;
    QString error;
    QVERIFY2(preset::read(plain, &read, &error, {&section}), qPrintable(error));
    QCOMPARE(read.inputs.first().sourceParams.srtPassphrase, QStringLiteral("clear-text-pass"));
    QCOMPARE(read.inputs.first().sourceParams.url, QStringLiteral("rtsp://u:pw@h/x"));
}

void ExtrasAreaTest::presetImageSequenceRescanned()
{
    QTemporaryDir dir;
    for (const char* name : {"shot001.png", "shot002.png", "shot003.png"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    QTemporaryDir secrets;
    const extras::PresetSection section(secrets.path());
    InputItem item = extraInput(InputType::ImageSequence);
    item.folder = dir.filePath(QStringLiteral("shot001.png"));
    item.listItems = inputextras::imageSequenceFiles(item.folder);
    QCOMPARE(item.listItems.size(), 3);
    item.duration = 2;

    // Only the first file is written; reading scans the folder again.
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("shot003.png"))));
    QByteArray bytes;
    InputItem back = throughPreset(item, section, &bytes);
    QVERIFY(!bytes.contains("<item"));
    QCOMPARE(back.listItems.size(), 2);
    QCOMPARE(back.duration, 1);
    QCOMPARE(back.folder, item.folder);

    // The first file gone: an empty sequence.
    QVERIFY(QFile::remove(item.folder));
    back = throughPreset(item, section);
    QVERIFY(back.listItems.isEmpty());
    QCOMPARE(back.duration, 0);
}

void ExtrasAreaTest::presetExtrasReadRules()
{
    QTemporaryDir secrets;
    const extras::PresetSection section(secrets.path());
    const auto readOne = [&](const QByteArray& type, const QByteArray& children) {
        const QByteArray text = "<?xml version=\"1.0\"?><zevoPreset version=\"1\"><inputs><input key=\""
            + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "\" type=\"" + type + "\" title=\"x\">"
            + children + "</input></inputs></zevoPreset>";
        PresetData data;
        QString error;
        if (!preset::read(text, &data, &error, {&section}) || data.inputs.size() != 1) {
            qWarning("%s", qPrintable(error));
            return InputItem();
        }
        return data.inputs.first();
    };

    // Only the switched-off entry carries enabled="False"; an item without it is on.
    InputItem list = extraInput(InputType::VideoList);
    list.listItems = {QStringLiteral("/a.mp4"), QStringLiteral("/b.mp4"), QStringLiteral("/c.mp4")};
    list.listEnabled = {true, false, true};
    QByteArray bytes;
    throughPreset(list, section, &bytes);
    QCOMPARE(bytes.count("enabled=\"False\""), 1);
    QVERIFY(!bytes.contains("enabled=\"True\""));
    InputItem read
        = readOne("VideoList", "<list loop=\"true\"><item>/x.mp4</item><item enabled=\"FALSE\">/y.mp4</item></list>");
    QCOMPARE(read.listItems, QStringList({QStringLiteral("/x.mp4"), QStringLiteral("/y.mp4")}));
    QCOMPARE(read.listEnabled, QList<bool>({true, false}));
    QVERIFY(read.loop);
    QCOMPARE(read.slideSeconds, 2);

    // An OMT device that is not a paired device id is dropped with its name.
    read = readOne("OMT", "<omt source=\"H (C)\" device=\"../../etc\" deviceName=\"Phone\"/>");
    QCOMPARE(read.omtSource, QStringLiteral("H (C)"));
    QVERIFY(read.omtDevice.isEmpty());
    QVERIFY(read.omtDeviceName.isEmpty());

    // NDI: audio only switches the sound on whatever "audio" says.
    read = readOne("NDI", "<ndi source=\"S (1)\" audioOnly=\"True\" audio=\"False\"/>");
    QVERIFY(read.ndiAudioOnly);
    QVERIFY(read.ndiAudio);
    QVERIFY(read.hasAudio);
    read = readOne("NDI", "<ndi source=\"S (1)\" audio=\"False\"/>");
    QVERIFY(!read.hasAudio);
    // Without its element an NDI input has sound, as a new one has.
    QVERIFY(readOne("NDI", "").hasAudio);
    // Another kind keeps the sound of its kind.
    QVERIFY(!readOne("Title", "<ndi source=\"S (1)\" audioOnly=\"True\"/>").hasAudio);

    // A stream without "srtHost"/"srtPort" takes them from its address;
    // numbers that do not read give the defaults.
    read = readOne("Stream", "<source url=\"srt://cam.example:7001\" bufferMs=\"lots\" delaySpeed=\"fast\"/>");
    QCOMPARE(read.sourceParams.srtHost, QStringLiteral("cam.example"));
    QCOMPARE(read.sourceParams.srtPort, 7001);
    QCOMPARE(read.sourceParams.bufferMs, 300);
    QCOMPARE(read.sourceParams.streamType, QStringLiteral("RTSP over UDP"));
    QCOMPARE(read.delaySpeed, 1.0);
    // A browser's loopback capture only for exactly "Loopback".
    QVERIFY(!readOne("Browser", "<source url=\"https://a.b\" audioCapture=\"loopback\"/>").audioCapture);
    // Entries of an input of another kind are not list entries.
    QVERIFY(readOne("Stream", "<item>/z.mp4</item>").listItems.isEmpty());

    // Files from before every kind carried the held mark keep it on the
    // source of streams and pages.
    QVERIFY(readOne("Stream", "<source url=\"rtsp://cam.example/1\" elsewhereOnly=\"True\"/>").elsewhereOnly);
    QVERIFY(readOne("Browser", "<source url=\"https://a.b\" elsewhereOnly=\"True\"/>").elsewhereOnly);
    QVERIFY(!readOne("Stream", "<source url=\"rtsp://cam.example/1\"/>").elsewhereOnly);
    QVERIFY(!readOne("Browser", "<source url=\"https://a.b\" elsewhereOnly=\"False\"/>").elsewhereOnly);
}

void ExtrasAreaTest::presetTitleAndGraphicReadRules()
{
    QTemporaryDir secrets;
    const extras::PresetSection section(secrets.path());
    const auto readOne = [&](const QByteArray& inputAttributes, const QByteArray& children) {
        const QByteArray text = "<?xml version=\"1.0\"?><zevoPreset version=\"1\"><inputs><input key=\""
            + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "\" " + inputAttributes + " title=\"x\">"
            + children + "</input><input type=\"Blank\"/></inputs></zevoPreset>";
        PresetData data;
        QString error;
        if (!preset::read(text, &data, &error, {&section}) || data.inputs.size() != 2) {
            qWarning("%s", qPrintable(error));
            return InputItem();
        }
        return data.inputs.first();
    };

    // A "v" before any title preset and a "countdown" before any field are
    // passed over; a "binding" after a title preset still belongs to the
    // field read last. Kind words are exact; unreadable numbers give defaults.
    InputItem read = readOne("type=\"Title\"",
                             "<title template=\"tolv.lowerthird.blue\"><v>lost</v><countdown duration=\"5\"/>"
                             "<field name=\"A\" kind=\"image\" text=\"x\" lineSpacing=\"wide\" "
                             "fontSize=\"big\" colour=\"#80ff0000\"/><titlePreset><v>one</v><v>two</v>"
                             "</titlePreset><binding source=\"S\"/><field/><countdown/></title>");
    QCOMPARE(read.titleData.templateId, QStringLiteral("tolv.lowerthird.blue"));
    QCOMPARE(read.titleData.presets, QList<QStringList>({{QStringLiteral("one"), QStringLiteral("two")}}));
    QCOMPARE(read.titleData.fields.size(), 2);
    const TitleField& a = read.titleData.fields.at(0);
    QCOMPARE(a.kind, TitleFieldKind::Text);
    QCOMPARE(a.text, QStringLiteral("x"));
    QVERIFY(!a.countdown.enabled);
    QCOMPARE(a.lineSpacing, 1.0);
    QCOMPARE(a.fontSize, 0);
    QCOMPARE(a.colour, QColor(255, 0, 0, 0x80));
    QCOMPARE(a.binding.source, QStringLiteral("S"));
    QCOMPARE(a.binding.column, QStringLiteral("Auto"));
    QCOMPARE(a.binding.row, -1);
    QCOMPARE(a.binding.format, QStringLiteral("{0}"));
    // The field without attributes has every default; its countdown too.
    TitleField defaults;
    defaults.countdown.enabled = true;
    QCOMPARE(read.titleData.fields.at(1), defaults);
    // The elements of a title without a "title" around them are not read.
    read = readOne("type=\"Title\"", "<titlePreset><v>a</v></titlePreset><field name=\"B\"/>");
    QVERIFY(read.titleData.presets.isEmpty());
    QVERIFY(read.titleData.fields.isEmpty());

    // A graphic element makes a Colour input a graphic input: the input's
    // colour stands in for a missing primary, colours are made opaque, a
    // style is matched without regard to case and the palette follows the
    // colours, whatever the file says.
    read = readOne("type=\"Colour\" colour=\"#112233\"",
                   "<graphic style=\" STUDIO.BEAMS \" palette=\"navy\" secondary=\"#80445566\"/>");
    QCOMPARE(read.type, InputType::Graphic);
    QCOMPARE(read.graphic.style, QStringLiteral("studio.beams"));
    QCOMPARE(read.graphic.primary, QColor(0x11, 0x22, 0x33));
    QCOMPARE(read.graphic.secondary, QColor(0x44, 0x55, 0x66));
    QCOMPARE(read.graphic.palette, QStringLiteral("custom"));
    QCOMPARE(read.colour, QColor(0x11, 0x22, 0x33));
    // An unknown style falls back to the default; the default colours make the default palette.
    const graphics::GraphicSettings fallback = graphics::defaults();
    read = readOne("type=\"Colour\" colour=\"#000000\"",
                   QStringLiteral("<graphic style=\"no.such.style\" primary=\"%1\" secondary=\"%2\" palette=\"red\"/>")
                       .arg(fallback.primary.name(), fallback.secondary.name().toUpper())
                       .toUtf8());
    QCOMPARE(read.graphic, graphics::defaults());
    QCOMPARE(read.colour, graphics::defaults().primary);
    // On an input of another kind it is passed over.
    read = readOne("type=\"Stream\"", "<graphic style=\"studio.beams\"/>");
    QCOMPARE(read.type, InputType::Stream);
    QCOMPARE(read.graphic, graphics::GraphicSettings());
}

void ExtrasAreaTest::presetStreamThroughTheEngine()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("show.zevo"));
    {
        Rig rig;
        QVERIFY(rig.engine
                    .dispatch(QStringLiteral("AddInput"), QString(),
                              QStringLiteral("Stream|srt://10.1.2.3:9001?passphrase=0123456789xyz"))
                    .ok);
        QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("VideoDelay|5")).ok);
        QVERIFY(rig.engine.dispatch(QStringLiteral("SavePreset"), QString(), file).ok);
    }
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(bytes.contains("srt://10.1.2.3:9001"));
    QVERIFY(!bytes.contains("0123456789xyz"));

    Rig rig;
    QVERIFY(rig.engine.dispatch(QStringLiteral("OpenPreset"), QString(), file).ok);
    QCOMPARE(rig.state().inputs.size(), 2);
    const InputItem& stream = rig.state().inputs.at(0);
    QCOMPARE(stream.type, InputType::Stream);
    QCOMPARE(QUrl(stream.sourceParams.url).host(), QStringLiteral("10.1.2.3"));
    QCOMPARE(stream.sourceParams.srtPassphrase, QStringLiteral("0123456789xyz"));
    QCOMPARE(rig.state().inputs.at(1).delaySeconds, 5);
}

void ExtrasAreaTest::programFilesAreNoInputsOfCallersOnTheNetwork_data()
{
    // %CACHE% is the program's cache folder, %DATA% its data folder, %HOME%
    // a folder of the user's: a download planted in the cache, the same
    // file linked from the user's folder, a playlist there that names it.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: added for such a caller too
    const QString deck = QStringLiteral("%CACHE%/title-pictures/0a1b.fodp");
    QTest::newRow("a presentation downloaded") << "PowerPoint|" + deck << "PowerPoint file not found: " + deck;
    QTest::newRow("one that is not there") << "PowerPoint|%CACHE%/none.fodp"
                                           << "PowerPoint file not found: %CACHE%/none.fodp";
    QTest::newRow("a link to it") << "PowerPoint|%HOME%/deck.pptx" << "PowerPoint file not found: %HOME%/deck.pptx";
    QTest::newRow("a video") << "Video|%DATA%/clip.mp4" << "Media file not found: %DATA%/clip.mp4";
    QTest::newRow("a sound file") << "AudioFile|%DATA%/clip.mp4" << "Media file not found: %DATA%/clip.mp4";
    QTest::newRow("a picture") << "Image|%CACHE%/title-pictures/0a1c.png"
                               << "Image file not found: %CACHE%/title-pictures/0a1c.png";
    QTest::newRow("a list entry") << "VideoList|%HOME%/clip.mp4|%DATA%/clip.mp4"
                                  << "List file not found: %DATA%/clip.mp4";
    QTest::newRow("through a playlist") << "VideoList|%HOME%/shows.m3u" << "List file not found: %DATA%/clip.mp4";
    QTest::newRow("a photo folder") << "Photos|%CACHE%/title-pictures|NoThumbnails"
                                    << "No pictures in folder: %CACHE%/title-pictures";
    QTest::newRow("an image sequence") << "ImageSequence|%CACHE%/title-pictures/0a1c.png"
                                       << "Image file not found: %CACHE%/title-pictures/0a1c.png";
    QTest::newRow("a title template") << "Title|%DATA%/t.json" << "Title template not found: %DATA%/t.json";
    QTest::newRow("a title template by another word") << "GT|%DATA%/t.json" << "Title template not found: %DATA%/t.json";
    QTest::newRow("a presentation of the user's") << "PowerPoint|%HOME%/talk.pptx" << "";
    QTest::newRow("a video of the user's") << "Video|%HOME%/clip.mp4" << "";
    QTest::newRow("a title template of the user's")
        << "Title|%HOME%/t.json" << "Title template not found: %HOME%/t.json";
}

void ExtrasAreaTest::programFilesAreNoInputsOfCallersOnTheNetwork()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    QTemporaryDir dir;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    const QString home = dir.filePath(QStringLiteral("home"));
    QVERIFY(cache.startsWith(dir.path()) && data.startsWith(dir.path()));
    for (const QString& folder : {cache + QStringLiteral("/title-pictures"), data, home})
        QVERIFY(QDir().mkpath(folder));
    for (const QString& file : {cache + QStringLiteral("/title-pictures/0a1b.fodp"),
                                cache + QStringLiteral("/title-pictures/0a1c.png"), data + QStringLiteral("/clip.mp4"),
                                data + QStringLiteral("/t.json"), home + QStringLiteral("/t.json")})
        touch(file);
    // The user's own presentation and video are real ones: a caller on the
    // network adds only what its kind shows (tests of sources/).
    QVERIFY(test::writeBytes(home + QStringLiteral("/talk.pptx"), test::pptx()));
    QString error;
    QVERIFY2(test::makeMedia(home + QStringLiteral("/clip.mp4"), {QStringLiteral("color=c=red:s=64x36:r=25:d=0.2"), {}},
                             &error),
             qPrintable(error));
    installHeldMediaCheck(media::isHeldMedia);
    QVERIFY(QFile::link(cache + QStringLiteral("/title-pictures/0a1b.fodp"), home + QStringLiteral("/deck.pptx")));
    QFile playlist(home + QStringLiteral("/shows.m3u"));
    QVERIFY(playlist.open(QIODevice::WriteOnly));
    playlist.write((QStringLiteral("clip.mp4\n") + data + QStringLiteral("/clip.mp4\n")).toUtf8());
    playlist.close();
    const auto placed = [&](QString text) {
        return text.replace(QLatin1String("%CACHE%"), cache)
            .replace(QLatin1String("%DATA%"), data)
            .replace(QLatin1String("%HOME%"), home);
    };
    // Any template file the value names is one, but to a held title, which
    // takes the built-in templates only (there are none here).
    const extras::TemplateLookup files = [](const QString& reference, bool held, QString* error)
        -> std::optional<extras::TitleTemplateInfo> {
        if (!held && QFileInfo(reference).isFile())
            return extras::TitleTemplateInfo{QStringLiteral("t"), QStringLiteral("t.json"), reference, {}, 0, 0};
        if (error)
            *error = QStringLiteral("Title template not found: %1").arg(reference);
        return std::nullopt;
    };

    FunctionCall call;
    call.function = QStringLiteral("AddInput");
    call.value = placed(value);
    call.untrustedPeer = true;
    Rig network;
    network.engine.area<extras::ExtrasArea>()->setTemplateLookup(files);
    const FunctionResult r = network.engine.dispatch(call);
    if (message.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(network.state().inputs.size(), 1);
    } else {
        QVERIFY(!r.ok);
        QCOMPARE(r.message, placed(message));
        QVERIFY(network.state().inputs.isEmpty());
    }
    // The operator's own calls add every file that is there.
    if (value.contains(QLatin1String("none.")))
        return;
    Rig own;
    own.engine.area<extras::ExtrasArea>()->setTemplateLookup(files);
    call.untrustedPeer = false;
    const FunctionResult trusted = own.engine.dispatch(call);
    QVERIFY2(trusted.ok, qPrintable(trusted.message));
    QCOMPARE(own.state().inputs.size(), 1);
    installHeldMediaCheck(nullptr);
}

// The title pictures of a preset that a caller on the network opened are
// fetched under that caller's rule, whoever shows them; those of the
// operator's opening are not.
void ExtrasAreaTest::picturesOfAPresetACallerOpened()
{
    const QDir documents(platform::files::documentsFolder());
    QVERIFY(documents.mkpath(QStringLiteral(".")));
    const QString stem = QStringLiteral("zevo-test-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    const QString file = documents.filePath(stem + QStringLiteral(".zevo"));
    const QString picture = QStringLiteral("https://pictures.example/%1/photo.png").arg(stem);
    const QString preset = QStringLiteral("https://pictures.example/%1/preset.png").arg(stem);
    {
        Rig rig;
        InputItem title = extraInput(InputType::Title);
        TitleField photo = titleField(QStringLiteral("Photo.Source"), TitleFieldKind::Image);
        photo.text = picture;
        title.titleData.fields = {photo};
        title.titleData.presets = {{preset}};
        rig.state().inputs.append(title);
        QVERIFY(rig.engine.dispatch(QStringLiteral("SavePreset"), QString(), file).ok);
    }
    Rig own;
    QVERIFY(own.engine.dispatch(QStringLiteral("OpenPreset"), QString(), file).ok);
    QCOMPARE(own.state().inputs.first().titleData.fields.first().text, picture);
    QVERIFY(!platform::net::isCallerAddress(picture));
    QVERIFY(!platform::net::isCallerAddress(preset));
    Rig held;
    FunctionCall open;
    open.function = QStringLiteral("OpenPreset");
    open.value = file;
    open.untrustedPeer = true;
    QVERIFY(held.engine.dispatch(open).ok);
    QFile::remove(file);
    QVERIFY(held.state().inputs.first().elsewhereOnly);
    QVERIFY(platform::net::isCallerAddress(picture));
    QVERIFY(platform::net::isCallerAddress(preset));
}

QTEST_GUILESS_MAIN(ExtrasAreaTest)
#include "tst_extrasarea.moc"
