/*
 * Checks the input item as a plain value: what a new one holds, that a copy is equal but separate,
 * and that a change in a sub-record shows in the comparison. It also checks the words that stand
 * for input kinds in the preset file and the state document, the way back from a preset word, the
 * state word of live kinds and the cutting of long texts. Most tests are a table slot and a
 * checking slot, so a new member or word usually means a new row. The items are built inside the
 * tests, which share no state.
 */
#include "engine/model/functioncall.h"
#include "engine/model/inputitem.h"
#include "engine/model/inputstate.h"

#include <QTest>

#include <climits>
#include <functional>

using tolv::InputItem;
using tolv::InputType;

using Mutator = std::function<void(InputItem&)>;
// The table of equalitySeesEveryRecord() carries functions as column values, and a column's type
// has to be known to the meta-type system. Such a function changes the item it is given in place.
Q_DECLARE_METATYPE(Mutator)
Q_DECLARE_METATYPE(tolv::InputType)

namespace {

// A std::array goes into the table of defaults as a list, so that it can be compared with what
// repeated() builds. The length comes from the array's own type and is compared too: a channel
// mixer with 15 values would not equal repeated(100, 16).
template <std::size_t N>
QVariantList listOf(const std::array<double, N>& a)
{
    QVariantList l;
    for (double v : a)
        l << v;
    return l;
}

// The values are doubles as in listOf(), so the 100 written in a row goes in as 100.0.
QVariantList repeated(double v, int n)
{
    QVariantList l;
    for (int i = 0; i < n; ++i)
        l << v;
    return l;
}

} // namespace

// The paired slots belong together by name: Qt Test looks for the _data slot and runs the test
// once for a row. The remaining two tests, for the live kinds and for copying, loop or build their
// item themselves.
class TestInputItem : public QObject {
    Q_OBJECT

private slots:
    void defaults_data();
    void defaults();
    void typeWords_data();
    void typeWords();
    void typeWordsOutOfRange_data();
    void typeWordsOutOfRange();
    void liveKindsAlwaysRun();
    void presetWordRoundTrip_data();
    void presetWordRoundTrip();
    void presetWordParse_data();
    void presetWordParse();
    void copyIsEqualAndIndependent();
    void equalitySeesEveryRecord_data();
    void equalitySeesEveryRecord();
    void namesAreCutWhole_data();
    void namesAreCutWhole();
};

void TestInputItem::namesAreCutWhole_data()
{
    QTest::addColumn<QString>("text");
    // The cap counts UTF-16 units, not visible characters. The rows spell out qsizetype(10)
    // because Qt Test checks a value against its column's type at run time, and a plain 10 would
    // be an int.
    QTest::addColumn<qsizetype>("most");
    QTest::addColumn<QString>("cut");
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    QTest::newRow("shorter") << QStringLiteral("Camera") << qsizetype(10) << QStringLiteral("Camera");
    QTest::newRow("exactly the cap") << QStringLiteral("Camera") << qsizetype(6) << QStringLiteral("Camera");
    QTest::newRow("longer") << QStringLiteral("Camera 1") << qsizetype(6) << QStringLiteral("Camera");
    // The text has four units: a, b and the two halves of the smile. A cap of 3 falls between the
    // halves, so the whole pair goes and two units are left. In the next row the pair comes first,
    // and the same cap keeps it and the a after it.
    QTest::newRow("a pair across the cut goes whole") << (QStringLiteral("ab") + smile) << qsizetype(3)
                                                    << QStringLiteral("ab");
    QTest::newRow("a pair before the cut stays") << (smile + QStringLiteral("ab")) << qsizetype(3)
                                               << (smile + QStringLiteral("a"));
    QTest::newRow("empty") << QString() << qsizetype(5) << QString();
    // The row fixes the cap itself as well: 30000 units must come back as 1000, so another value
    // of kMaxNameLength fails here.
    QTest::newRow("name cap") << QString(30000, u'n') << tolv::kMaxNameLength << QString(1000, u'n');
}

// Names and free texts are cut at their cap, never inside a character.
void TestInputItem::namesAreCutWhole()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, most);
    QFETCH(QString, cut);
    QCOMPARE(tolv::cutText(text, most), cut);
}

// What a new item holds: every row compares one member (or one member of a
// sub-record) of a default-constructed item with its default.
void TestInputItem::defaults_data()
{
    // QVariant columns let one table hold members of many types. The item lives just as long as
    // this function; the rows keep copies of its values.
    QTest::addColumn<QVariant>("actual");
    QTest::addColumn<QVariant>("expected");

    const InputItem i;
    // The actual value comes first and the expected one second. When the two are swapped, a
    // failing row still fails but reports them the wrong way round.
    auto row = [](const char* name, const QVariant& actual, const QVariant& expected) {
        QTest::newRow(name) << actual << expected;
    };

    row("key is null", i.key.isNull(), true);
    // Enums are compared as their numbers, so a row also notices when a value is inserted before
    // the default. Number 0 is Blank, as typeWords_data() shows.
    row("type", static_cast<int>(i.type), 0);
    row("title", i.title, QString());
    row("colour is invalid", i.colour.isValid(), false);
    row("file", i.file, QString());
    row("deviceId", i.deviceId, QString());
    row("width", i.width, -1);
    row("height", i.height, -1);
    row("fps", i.fps, 0.0);
    row("audioDeviceId", i.audioDeviceId, QString());
    row("playing", i.playing, false);
    row("completed", i.completed, false);
    row("loop", i.loop, false);
    row("position", i.position, qint64(0));
    row("duration", i.duration, qint64(0));
    row("rate", i.rate, 1.0);
    row("autoPlay", i.autoPlay, true);
    row("autoRestart", i.autoRestart, false);
    row("autoPause", i.autoPause, true);
    row("hasAudio", i.hasAudio, false);
    row("volume", i.volume, 100.0);
    row("muted", i.muted, false);
    row("audioAuto", i.audioAuto, true);
    row("balance", i.balance, 0.0);
    row("sendToMaster", i.sendToMaster, true);
    row("solo", i.solo, false);
    row("meterF1", i.meterF1, 0.0f);
    row("meterF2", i.meterF2, 0.0f);
    row("volumeFade.active", i.volumeFade.active, false);
    row("volumeFade.durationMs", i.volumeFade.durationMs, 0);

    row("audio.busses", int(i.audio.busses), 0);
    row("audio.gainDb", i.audio.gainDb, 0.0);
    row("audio.channelMode", i.audio.channelMode, 0);
    // This row and the other list rows fix the sizes of the arrays along with their values: two
    // channels, sixteen mixer cells, ten equaliser bands and eight busses.
    row("audio.channelVolume", listOf(i.audio.channelVolume), repeated(100, 2));
    row("audio.channelGainDb", listOf(i.audio.channelGainDb), repeated(0, 2));
    row("audio.channelMixer", listOf(i.audio.channelMixer), repeated(100, 16));
    row("audio.delayMs", i.audio.delayMs, 0);
    row("audio.autoGain", i.audio.autoGain, false);
    row("audio.eq", i.audio.eq, false);
    row("audio.eqDb", listOf(i.audio.eqDb), repeated(0, 10));
    row("audio.compressor", i.audio.compressor, false);
    row("audio.compressorRatio", i.audio.compressorRatio, 1.0);
    row("audio.compressorThresholdDb", i.audio.compressorThresholdDb, -18.0);
    row("audio.gate", i.audio.gate, false);
    row("audio.gateThresholdDb", i.audio.gateThresholdDb, -100.0);
    row("audio.soloPFL", i.audio.soloPFL, false);
    row("audio.visibleInMixer", i.audio.visibleInMixer, true);
    row("audio.metersPreFader", i.audio.metersPreFader, false);
    row("audio.headphonesVolume", i.audio.headphonesVolume, 100.0);
    row("audio.busVolume", listOf(i.audio.busVolume), repeated(100, 8));
    row("aiAudio", i.aiAudio, false);
    // Some rows put the test itself in the actual column and compare a bool. On a failure they
    // show true or false and not the value that was found.
    row("audioRole is none", i.audioRole.kind == tolv::AudioRoleKind::None, true);
    row("deviceChannels first", i.deviceChannels.first, 0);
    row("deviceChannels is a pair", i.deviceChannels.mono, false);
    row("aiLive.active", i.aiLive.active, false);
    row("aiLive.aiGainDb", i.aiLive.aiGainDb, 0.0f);

    row("category", i.category, 0);
    row("clickAction", i.clickAction, QStringLiteral("Preview"));
    row("goAction", i.goAction, QStringLiteral("RovodAvur"));
    row("aspectRatio", i.aspectRatio, QStringLiteral("Source"));
    row("deinterlaceBlend", i.deinterlaceBlend, false);
    row("sharpen", i.sharpen, false);
    row("mirror", i.mirror, false);
    row("flattenLayers", i.flattenLayers, false);
    row("fileMissing", i.fileMissing, false);
    row("triggers", i.triggers.size(), 0);
    row("tallyPort", i.tallyPort, QString());
    row("tallyNumber", i.tallyNumber, 1);
    row("ptzDevice", i.ptzDevice, QStringLiteral("None"));
    row("ptzAddress", i.ptzAddress, QString());
    row("ptzSpeed", i.ptzSpeed, 0.5);
    row("ptzZoomSpeed", i.ptzZoomSpeed, 0.5);
    row("ptzAlwaysShowPreviewImage", i.ptzAlwaysShowPreviewImage, false);
    row("ptzVirtualOf is null", i.ptzVirtualOf.isNull(), true);
    row("ptzPosition.valid", i.ptzPosition.valid, false);
    row("ptzPosition.zoom", i.ptzPosition.zoom, 0);

    // The size is checked first, and the next two rows then read the first and the last layer.
    // Their names count from 1 while the indexes count from 0, so layer 10 is index 9.
    row("video layers", int(i.video.layers.size()), 10);
    row("video layer 1 input is null", i.video.layers[0].input.isNull(), true);
    row("video layer 10 visible", i.video.layers[9].visible, true);
    row("mediaError", i.mediaError, QString());
    row("titleData.templateId", i.titleData.templateId, QString());
    row("titleData.presetIndex", i.titleData.presetIndex, -1);
    row("titleData.animChannel", i.titleData.animChannel, -1);
    row("titleData.revision", i.titleData.revision, quint64(1));

    row("listItems", i.listItems.size(), 0);
    row("listEnabled", i.listEnabled.size(), 0);
    row("listHighlighted", i.listHighlighted.size(), 0);
    row("listSelected", i.listSelected, 0);
    row("autoNext", i.autoNext, true);
    row("autoFirst", i.autoFirst, false);
    row("disableThumbnails", i.disableThumbnails, false);
    row("slideSeconds", i.slideSeconds, 2);
    row("slideEffect", i.slideEffect, QStringLiteral("Fade"));
    row("slideEffectMs", i.slideEffectMs, 500);
    row("listSelectedAt", i.listSelectedAt, qint64(0));
    row("slidePlayingSeen", i.slidePlayingSeen, false);
    row("listOnAirSeen", i.listOnAirSeen, false);
    // -1 stands apart from index 0, the first entry of a list. The equality test relies on this
    // too: it sets 0 and expects a difference.
    row("slideShownIndex", i.slideShownIndex, -1);
    row("folder", i.folder, QString());
    row("audioFile", i.audioFile, QString());
    row("sourceFile", i.sourceFile, QString());

    row("sourceParams.streamType", i.sourceParams.streamType, QStringLiteral("RTSP over UDP"));
    row("sourceParams.url", i.sourceParams.url, QString());
    row("sourceParams.bufferMs", i.sourceParams.bufferMs, 300);
    row("sourceParams.lowLatency", i.sourceParams.lowLatency, false);
    row("sourceParams.srtPort", i.sourceParams.srtPort, 5000);
    row("sourceParams.srtLatencyMs", i.sourceParams.srtLatencyMs, 200);
    row("sourceParams.srtDecoderDelayMs", i.sourceParams.srtDecoderDelayMs, 0);
    row("sourceParams.srtKeyLength", i.sourceParams.srtKeyLength, 32);
    row("sourceParams.hardwareDecoder", i.sourceParams.hardwareDecoder, true);
    row("sourceParams.audioTrack", i.sourceParams.audioTrack, 0);
    row("sourceParams.bindAddress", i.sourceParams.bindAddress, QString());
    row("captureTarget", i.captureTarget, QString());
    row("captureMethod", i.captureMethod, QStringLiteral("Default"));
    row("delaySource", i.delaySource, QStringLiteral("Output"));
    row("delaySeconds", i.delaySeconds, 20);
    row("delayRecording", i.delayRecording, true);
    row("delaySpeed", i.delaySpeed, 1.0);
    row("delaySaveSeconds", i.delaySaveSeconds, 10);
    row("browserWidth", i.browserWidth, 1920);
    row("browserHeight", i.browserHeight, 1080);
    row("css", i.css, QString());
    row("keyboard", i.keyboard, false);
    row("mouse", i.mouse, true);
    row("reloadRequests", i.reloadRequests, 0);
    row("audioCapture", i.audioCapture, false);
    row("virtualSet", i.virtualSet, QString());
    row("virtualShot", i.virtualShot, 1);
    row("virtualSpeed", i.virtualSpeed, QStringLiteral("S"));
    row("virtualHidden", i.virtualHidden.size(), 0);
    row("youtube.playerMuted", i.youtube.playerMuted, false);
    row("youtube.playerVolume", i.youtube.playerVolume, 100);
    row("youtube.height", i.youtube.height, 720);
    row("youtube.autoNext", i.youtube.autoNext, true);
    row("youtube.entry", i.youtube.entry, 0);
    row("youtube.status.state", i.youtube.status.state, -1);
    row("youtube.status.volume", i.youtube.status.volume, 100);
    row("omtQuality", i.omtQuality, QStringLiteral("Default"));
    row("omtLowBandwidth", i.omtLowBandwidth, false);
    row("ndiAudio", i.ndiAudio, true);
    row("ndiAudioOnly", i.ndiAudioOnly, false);
    row("ndiLowLatency", i.ndiLowLatency, false);

    // False is the hosting side. The call titles depend on this flag, because a record with the
    // mode off gets the plain call brand.
    row("call.mode is Host", i.call.mode, false);
    row("call.videoSource", i.call.videoSource, QStringLiteral("Output1"));
    row("call.audioSource", i.call.audioSource, QStringLiteral("Master"));
    row("call.bandwidth", i.call.bandwidth, QStringLiteral("Default"));
    row("call.remoteBandwidth", i.call.remoteBandwidth, 0);
    row("call.network", i.call.network, QStringLiteral("Auto"));
    row("call.quality", i.call.quality, QString());
    row("call.remoteAudio", i.call.remoteAudio, true);
    row("call.remoteReturnInput is null", i.call.remoteReturnInput.isNull(), true);
    row("call.runtime.rttMs", i.call.runtime.rttMs, -1);
    row("call.runtime.state", static_cast<int>(i.call.runtime.state), 0);
    row("collapsed", i.collapsed, false);

    // The AI camera rows hold values that setProperty() would accept. Three of them are markers
    // and not sizes: headroom -1 is the shot's own, maxZoom 0 is auto and autoResume 0 is off.
    // Shot 1 is Bust, although the name function falls back to CloseUp.
    row("aiCamera.enabled", i.aiCamera.enabled, false);
    row("aiCamera.mode", static_cast<int>(i.aiCamera.mode), 0);
    row("aiCamera.shot", static_cast<int>(i.aiCamera.shot), 1);
    row("aiCamera.headroom", i.aiCamera.headroom, -1.0);
    row("aiCamera.leadRoom", i.aiCamera.leadRoom, 0.1);
    row("aiCamera.maxZoom", i.aiCamera.maxZoom, 0.0);
    row("aiCamera.deadZone", i.aiCamera.deadZone, 0.06);
    row("aiCamera.response", i.aiCamera.response, 1.0);
    row("aiCamera.subject", static_cast<int>(i.aiCamera.subject), 0);
    row("aiCamera.onAir", static_cast<int>(i.aiCamera.onAir), 1);
    row("aiCamera.autoResume", i.aiCamera.autoResume, 0);
    row("aiCamera.targetHead", i.aiCamera.targetHead, 0.3);
    row("aiCamera.targetEyeLine", i.aiCamera.targetEyeLine, 0.36);
    row("aiCamera.targetCentreX", i.aiCamera.targetCentreX, 0.5);
    row("aiCamera.targetLookRoom", i.aiCamera.targetLookRoom, 0.0);
    row("aiCamera.targetLookSide", i.aiCamera.targetLookSide, 0);
    row("aiPaused", i.aiPaused, false);
    row("aiPausedAtMs", i.aiPausedAtMs, qint64(-1));
    row("aiFramed", i.aiFramed, false);
    row("aiSavedPosition is the default position", i.aiSavedPosition == tolv::VideoPosition(), true);

    row("comments.mode", static_cast<int>(i.comments.mode), 0);
    row("comments.platform", i.comments.platform, QStringLiteral("YouTube"));
    row("comments.destination", i.comments.destination, 1);
    row("comments.video", i.comments.video, QString());
    row("comments.cardTemplate", i.comments.cardTemplate, QStringLiteral("zevo.comment.card"));
    row("comments.stickers", i.comments.stickers, false);
    row("comments.memberships", i.comments.memberships, false);
    row("comments.filter", static_cast<int>(i.comments.filter), 0);
    row("comments.lines", i.comments.lines, 8);
    row("comments.width", i.comments.width, 560);
    row("comments.avatars", i.comments.avatars, true);
    row("comments.delay", i.comments.delay, 0);
    row("comments.banned", i.comments.banned.size(), 0);
    row("comments.status", static_cast<int>(i.comments.status), 2);
    // The queue is compared as a whole with a fresh one, so a member added to it is covered here
    // as soon as its comparison includes it.
    row("comments.queue is empty", i.comments.queue == tolv::CommentQueue(), true);

    row("livePen.tool", static_cast<int>(i.livePen.tool), 0);
    row("livePen.lastTool", static_cast<int>(i.livePen.lastTool), 0);
    row("livePen.colour", i.livePen.colour, QColor(255, 59, 71));
    row("livePen.width", i.livePen.width, 6.0);
    row("livePen.fade", i.livePen.fade, 0);
    row("livePen.pressure", i.livePen.pressure, true);
    row("livePen.smoothing", i.livePen.smoothing, true);
    row("livePen.background is null", i.livePen.background.isNull(), true);
    row("livePen.frozen", i.livePen.frozen, false);
    row("livePen.freezeSource is null", i.livePen.freezeSource.isNull(), true);
    row("livePen.saveDrawing", i.livePen.saveDrawing, false);
    row("livePen.drawing", i.livePen.drawing, QString());

    row("news.person", i.news.person, QString());
    row("news.layout.preset", i.news.layout.preset, QString());
    row("news.layout.boxes", i.news.layout.boxes.size(), 0);
    row("graphic.style", i.graphic.style, QString());
    row("graphic.palette", i.graphic.palette, QString());
    // The row passes isValid() and expects false: a new graphic has no colour of its own, which is
    // different from black.
    row("graphic.primary is invalid", i.graphic.primary.isValid(), false);
    row("graphic.secondary is invalid", i.graphic.secondary.isValid(), false);
}

void TestInputItem::defaults()
{
    QFETCH(QVariant, actual);
    QFETCH(QVariant, expected);
    QCOMPARE(actual, expected);
}

void TestInputItem::typeWords_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("xml");

    // The kinds whose two words differ, the ones that share a word with
    // another kind, and the ends of the range; the preset file and the
    // state document tests read the rest through their writers.
    QTest::newRow("first kind") << 0 << "Blank" << "Blank";
    // One kind has two words: the preset file says Camera and the state document says Capture. A
    // word from one can't be looked up in the other.
    QTest::newRow("camera is a capture") << 4 << "Camera" << "Capture";
    QTest::newRow("audio device") << 5 << "AudioInput" << "Audio";
    QTest::newRow("title is GT") << 6 << "Title" << "GT";
    // Kinds 7 and 28 share the word Colour in the state document, so that word doesn't lead back
    // to a single kind. In the preset file the bars keep a word of their own, but kind 28 shares
    // the word of the plain colour there too.
    QTest::newRow("colour bars show as a colour") << 7 << "ColourBars" << "Colour";
    QTest::newRow("live pen is a telestrator") << 23 << "LivePen" << "Telestrator";
    QTest::newRow("graphic keeps the colour word") << 28 << "Colour" << "Colour";
    QTest::newRow("last kind") << 29 << "NDI" << "NDI";
}

void TestInputItem::typeWords()
{
    QFETCH(int, number);
    QFETCH(QString, preset);
    QFETCH(QString, xml);
    const auto type = static_cast<InputType>(number);
    QCOMPARE(tolv::inputTypePresetName(type), preset);
    QCOMPARE(tolv::inputTypeXmlName(type), xml);
}

void TestInputItem::typeWordsOutOfRange_data()
{
    // -1 and 30 are the nearest numbers outside the kinds 0 to 29. The two extremes show that a
    // number far off is caught by the range check and not used as an index.
    QTest::addColumn<int>("number");
    QTest::newRow("-1") << -1;
    QTest::newRow("30") << 30;
    QTest::newRow("INT_MIN") << INT_MIN;
    QTest::newRow("INT_MAX") << INT_MAX;
}

void TestInputItem::typeWordsOutOfRange()
{
    QFETCH(int, number);
    const auto type = static_cast<InputType>(number);
    // The two functions answer an unknown number differently. The state document gets Blank, a
    // word that names a kind, while the preset word is empty, and presetWordParse_data() shows
    // that an empty word is refused when read back.
    QCOMPARE(tolv::inputTypeXmlName(type), QStringLiteral("Blank"));
    QVERIFY(tolv::inputTypePresetName(type).isEmpty());
}

// The live kinds, and only they, run whatever their playback says; the other
// kinds without media of their own are paused.
void TestInputItem::liveKindsAlwaysRun()
{
    // The test holds its own list, so a kind made live in the code has to be added here as well.
    const QList<InputType> live{InputType::Camera,   InputType::AudioInput, InputType::DesktopCapture,
                                InputType::Stream,   InputType::VideoDelay, InputType::Browser,
                                InputType::VideoCall, InputType::OMT,       InputType::NDI};
    for (int number = 0; number < tolv::kInputTypeCount; ++number) {
        const auto type = static_cast<InputType>(number);
        QCOMPARE(tolv::isLiveType(type), live.contains(type));
        InputItem item;
        item.type = type;
        // Not playing and completed is the state furthest from running. A live kind that looked at
        // these members could not come out as Running.
        item.playing = false;
        item.completed = true;
        // The state word is checked for the live kinds and for three others, which must say Paused
        // even though completed is set. For the remaining kinds the loop checks just that they are
        // or aren't live.
        if (live.contains(type))
            QCOMPARE(tolv::inputStateWord(item), QLatin1StringView("Running"));
        else if (type == InputType::Colour || type == InputType::Virtual || type == InputType::Mix)
            QCOMPARE(tolv::inputStateWord(item), QLatin1StringView("Paused"));
    }
}

// Writing a kind's preset word and reading it back: the core kinds come back
// as themselves, a Graphic as a Colour, and the extra kinds' words are left
// to the extra kinds' reader.
void TestInputItem::presetWordRoundTrip_data()
{
    QTest::addColumn<InputType>("written");
    QTest::addColumn<bool>("read");
    QTest::addColumn<InputType>("readAs");

    for (int n = 0; n < tolv::kInputTypeCount; ++n) {
        const auto t = static_cast<InputType>(n);
        // Written words of these kinds are refused by inputTypeFromPresetName(), among them Title
        // at 6, ColourBars at 7 and NDI at 29. The numbers are positions in the enum, so a kind
        // inserted before them shifts the list.
        const bool extra = (n >= 6 && n <= 15) || n == 21 || n == 24 || n == 29;
        // Kind 28 writes the word Colour, and reading can't tell it from a plain colour. The round
        // trip therefore loses the kind, and the expected result says so.
        const InputType readAs = t == InputType::Graphic ? InputType::Colour : t;
        // The number leads the row's name, so two kinds with the same word still get different
        // names. An empty word would show up in the name as well.
        QTest::addRow("%d %s", n, qPrintable(tolv::inputTypePresetName(t)))
            << t << !extra << readAs;
    }
}

void TestInputItem::presetWordRoundTrip()
{
    QFETCH(InputType, written);
    QFETCH(bool, read);
    QFETCH(InputType, readAs);

    // The output starts at a known kind, so that a refused word can be seen to leave it alone. The
    // expected value falls back to this same kind when nothing is read.
    const InputType untouched = InputType::NewsBar;
    InputType got = untouched;
    QCOMPARE(tolv::inputTypeFromPresetName(tolv::inputTypePresetName(written), &got), read);
    QCOMPARE(got, read ? readAs : untouched);
}

void TestInputItem::presetWordParse_data()
{
    // Refused rows give Mix as their type because presetWordParse() starts its output at Mix, and
    // a refusal must leave it there.
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<InputType>("type");

    // This goes one way: Layout is read as Blank, but Blank is written as Blank, so a file that is
    // read and saved again loses the word.
    QTest::newRow("Layout reads as Blank") << "Layout" << true << InputType::Blank;
    QTest::newRow("LivePen") << "LivePen" << true << InputType::LivePen;
    // Preset words are matched exactly, with case and blanks counting. The parsers of the AI
    // camera and the comments are looser: they trim the text and ignore its case.
    QTest::newRow("lower case") << "blank" << false << InputType::Mix;
    QTest::newRow("surrounding blank") << " Video" << false << InputType::Mix;
    QTest::newRow("empty") << "" << false << InputType::Mix;
    // LivePen is accepted above, and the state document's word for the same kind is not. The next
    // row refuses the enum's own name Graphic, whose preset word is Colour.
    QTest::newRow("state-document word") << "Telestrator" << false << InputType::Mix;
    QTest::newRow("kind name Graphic") << "Graphic" << false << InputType::Mix;
    QTest::newRow("extra kind word") << "Title" << false << InputType::Mix;
    QTest::newRow("American spelling") << "Color" << false << InputType::Mix;
}

void TestInputItem::presetWordParse()
{
    QFETCH(QString, word);
    QFETCH(bool, ok);
    QFETCH(InputType, type);

    InputType got = InputType::Mix;
    QCOMPARE(tolv::inputTypeFromPresetName(word, &got), ok);
    QCOMPARE(got, type);
}

void TestInputItem::copyIsEqualAndIndependent()
{
    InputItem source;
    source.key = QUuid::createUuid();
    source.type = InputType::Title;
    source.title = QStringLiteral("Lower third");
    tolv::InputTrigger t1;
    t1.event = QStringLiteral("OnTransitionIn");
    t1.function = QStringLiteral("OverlayInput1In");
    t1.delay = 250;
    tolv::InputTrigger t2;
    t2.enabled = false;
    source.triggers = {t1, t2};
    source.titleData.templateId = QStringLiteral("tolv.lowerthird.blue");
    tolv::TitleField name;
    name.name = QStringLiteral("Name.Text");
    name.text = QStringLiteral("Kim Minji");
    source.titleData.fields = {name};
    source.titleData.presets = {QStringList{QStringLiteral("Lee"), QStringLiteral("Reporter")}};

    InputItem copy = source;
    QVERIFY(copy == source);
    QCOMPARE(copy.triggers, source.triggers);
    QCOMPARE(copy.titleData, source.titleData);

    // Assignment to an existing item is checked apart from the copy made above, since the two go
    // through different functions of the record.
    InputItem assigned;
    assigned = source;
    QVERIFY(assigned == source);

    // The edits reach down through several levels: a plain member, a member in a list, and a list
    // inside a list. Qt lists share their data until one of them is written to, so the copy has to
    // detach at every level on the way. If one were held by pointer, the change would show up in
    // the source.
    copy.title = QStringLiteral("Changed");
    copy.triggers[0].function = QStringLiteral("Cut");
    copy.titleData.fields[0].text = QStringLiteral("Park");
    copy.titleData.presets[0][1] = QStringLiteral("Anchor");

    QCOMPARE(source.title, QStringLiteral("Lower third"));
    QCOMPARE(source.triggers.at(0).function, QStringLiteral("OverlayInput1In"));
    QCOMPARE(source.titleData.fields.at(0).text, QStringLiteral("Kim Minji"));
    QCOMPARE(source.titleData.presets.at(0).at(1), QStringLiteral("Reporter"));
    QVERIFY(!(copy == source));
    // The third item has to be untouched by the edits to the copy as well, and equal to the source
    // as before.
    QVERIFY(assigned == source);
}

// Each row changes one member deep inside the record; the changed item must
// no longer equal a default one, so no sub-record drops out of the comparison.
void TestInputItem::equalitySeesEveryRecord_data()
{
    // A row is a function and not a value, because the changed members have different types and
    // lie at different depths. Its value must differ from the default, or the row fails although
    // the comparison is right.
    QTest::addColumn<Mutator>("change");

    QTest::newRow("key") << Mutator([](InputItem& i) { i.key = QUuid::createUuid(); });
    QTest::newRow("type") << Mutator([](InputItem& i) { i.type = InputType::Graphic; });
    QTest::newRow("colour") << Mutator([](InputItem& i) { i.colour = Qt::black; });
    QTest::newRow("meterF2") << Mutator([](InputItem& i) { i.meterF2 = 0.5f; });
    QTest::newRow("volumeFade") << Mutator([](InputItem& i) { i.volumeFade.to = 20; });
    // Index 15 is the last of the sixteen cells, so a comparison that stopped early in the array
    // would miss it. The video layer row uses the last index, 9, in the same way.
    QTest::newRow("audio channel mixer")
        << Mutator([](InputItem& i) { i.audio.channelMixer[15] = 50; });
    QTest::newRow("audio meters") << Mutator([](InputItem& i) { i.audio.meters.left = 0.1f; });
    QTest::newRow("audioRole")
        << Mutator([](InputItem& i) { i.audioRole.bgmType = QStringLiteral("opening"); });
    QTest::newRow("deviceChannels") << Mutator([](InputItem& i) { i.deviceChannels.mono = true; });
    QTest::newRow("aiLive") << Mutator([](InputItem& i) { i.aiLive.ducking = true; });
    QTest::newRow("trigger member")
        << Mutator([](InputItem& i) { i.triggers.append(tolv::InputTrigger()); });
    QTest::newRow("ptzPosition") << Mutator([](InputItem& i) { i.ptzPosition.tilt = 3; });
    QTest::newRow("video layer")
        << Mutator([](InputItem& i) { i.video.layers[9].input = QUuid::createUuid(); });
    QTest::newRow("title countdown")
        << Mutator([](InputItem& i) {
               i.titleData.fields.append(tolv::TitleField());
               i.titleData.fields[0].countdown.duration = 1000;
           });
    QTest::newRow("title binding")
        << Mutator([](InputItem& i) {
               i.titleData.fields.append(tolv::TitleField());
               i.titleData.fields[0].binding.row = 3;
           });
    QTest::newRow("list flags") << Mutator([](InputItem& i) { i.listEnabled.append(false); });
    // The default is -1, so 0 is a real change here, while it would be none for a member such as
    // listSelected.
    QTest::newRow("slideShownIndex") << Mutator([](InputItem& i) { i.slideShownIndex = 0; });
    QTest::newRow("sourceParams") << Mutator([](InputItem& i) { i.sourceParams.srtKeyLength = 16; });
    QTest::newRow("youtube status")
        << Mutator([](InputItem& i) { i.youtube.status.autoplayBlocked = true; });
    QTest::newRow("youtube entry")
        << Mutator([](InputItem& i) { i.youtube.entries.append(tolv::youtube::Entry()); });
    QTest::newRow("ndiAudio") << Mutator([](InputItem& i) { i.ndiAudio = false; });
    QTest::newRow("call runtime") << Mutator([](InputItem& i) { i.call.runtime.rttMs = 40; });
    QTest::newRow("aiCamera") << Mutator([](InputItem& i) { i.aiCamera.targetLookSide = 1; });
    QTest::newRow("aiPauseReason") << Mutator([](InputItem& i) { i.aiPauseReason = "PTZMoveUp"; });
    QTest::newRow("aiSavedPosition") << Mutator([](InputItem& i) { i.aiSavedPosition.panX = 0.5; });
    QTest::newRow("comment queue history")
        << Mutator([](InputItem& i) { i.comments.queue.history.append("m1"); });
    QTest::newRow("comment on air")
        << Mutator([](InputItem& i) { i.comments.onAir.tier = 3; });
    QTest::newRow("livePen") << Mutator([](InputItem& i) { i.livePen.tool = tolv::livepen::Tool::Laser; });
    QTest::newRow("news layout lists")
        << Mutator([](InputItem& i) { i.news.layout.peopleLists.append({QUuid()}); });
    QTest::newRow("news layout box")
        << Mutator([](InputItem& i) { i.news.layout.boxes.append(tolv::news::LayoutBox()); });
    QTest::newRow("graphic") << Mutator([](InputItem& i) { i.graphic.secondary = Qt::white; });
}

void TestInputItem::equalitySeesEveryRecord()
{
    QFETCH(Mutator, change);
    const InputItem base;
    InputItem changed;
    change(changed);
    QVERIFY(!(changed == base));
    // A comparison that said no to everything would pass the check above. The copy of the changed
    // item has to be equal, so the difference must come from the change and not from a member that
    // differs from itself.
    InputItem copy = changed;
    QVERIFY(copy == changed);
}

// The tests run without an application object. Anything added here that needs an event loop or an
// application would need another main macro.
QTEST_APPLESS_MAIN(TestInputItem)
#include "tst_inputitem.moc"
