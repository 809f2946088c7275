// The source kinds of the application: the source signature each input
// kind's source is built for, which says when the source must be built
// again, and the one list of kinds.
#include "app/sourcekinds.h"
#include "engine/model/inputitem.h"
#include "media/sourcekinds.h"

#include <QTest>

#include <functional>

using namespace tolv;

using ItemChange = std::function<void(InputItem&)>;
// QTest keeps each column value in a QVariant, so the function type has to be a registered
// metatype before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(ItemChange)

class SourceKindsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test pairs this slot with sourceSignature by the "_data" suffix and runs that test once
    // for each row added here, so the two names must change together.
    void sourceSignature_data();
    void sourceSignature();
    void sourceSignatureText();
    void oneKindPerType();
};

// Runs before the other slots, because oneKindPerType looks kinds up in what is installed here. An
// empty list means that no kind was refused.
void SourceKindsTest::initTestCase()
{
    QVERIFY(app::installStandardSourceKinds().isEmpty());
}

// Each row names one edit to an input and whether it must alter the signature. A row that expects
// true has to set a value other than the one sourceSignature() starts from, or the text stays
// equal and the row fails.
void SourceKindsTest::sourceSignature_data()
{
    // The enum travels as an int, which QTest knows already; sourceSignature() casts it back.
    QTest::addColumn<int>("type");
    QTest::addColumn<ItemChange>("change");
    QTest::addColumn<bool>("rebuilds");

    // Taking the edit as ItemChange turns each lambda into the exact type of the "change" column;
    // a bare lambda would have a type of its own and not match it.
    auto row = [](const char* name, InputType type, ItemChange change, bool rebuilds) {
        QTest::newRow(name) << int(type) << change << rebuilds;
    };
    // What the running source follows by itself.
    row(
        "play state", InputType::Video, [](InputItem& i) { i.playing = true; }, false);
    row(
        "loop", InputType::Video, [](InputItem& i) { i.loop = true; }, false);
    row(
        "rate", InputType::Video, [](InputItem& i) { i.rate = 2.0; }, false);
    row(
        "volume", InputType::Camera, [](InputItem& i) { i.volume = 20.0; }, false);
    row(
        "channel pick", InputType::Camera,
        [](InputItem& i) {
            i.deviceChannels = DeviceChannels{3, false};
        },
        false);
    row(
        "title", InputType::Camera, [](InputItem& i) { i.title = QStringLiteral("Other"); }, false);
    // The address alone leaves the signature as it is, while the "browser sound" row below alters
    // it for the same type.
    row(
        "a browser's address", InputType::Browser,
        [](InputItem& i) { i.sourceParams.url = QStringLiteral("https://example.org/"); }, false);
    // What needs a new source.
    row(
        "type", InputType::Video, [](InputItem& i) { i.type = InputType::Camera; }, true);
    row(
        "file", InputType::Video, [](InputItem& i) { i.file = QStringLiteral("/media/b.mp4"); }, true);
    row(
        "device", InputType::Camera, [](InputItem& i) { i.deviceId = QStringLiteral("cam2"); }, true);
    row(
        "camera audio device", InputType::Camera, [](InputItem& i) { i.audioDeviceId = QStringLiteral("mic"); }, true);
    row(
        "width", InputType::Camera, [](InputItem& i) { i.width = 1280; }, true);
    row(
        "height", InputType::Camera, [](InputItem& i) { i.height = 720; }, true);
    row(
        "frame rate", InputType::Camera, [](InputItem& i) { i.fps = 29.97; }, true);
    row(
        "title template", InputType::Title, [](InputItem& i) { i.titleData.templateId = QStringLiteral("b"); }, true);
    row(
        "photos folder", InputType::Photos, [](InputItem& i) { i.folder = QStringLiteral("/p2"); }, true);
    // The same field as in the photos row, tested again because what enters the signature depends
    // on the input's type.
    row(
        "sequence folder", InputType::ImageSequence, [](InputItem& i) { i.folder = QStringLiteral("/p2"); }, true);
    row(
        "capture target", InputType::DesktopCapture, [](InputItem& i) { i.captureTarget = QStringLiteral("w:2"); },
        true);
    row(
        "presentation", InputType::PowerPoint, [](InputItem& i) { i.sourceFile = QStringLiteral("/b.pptx"); }, true);
    row(
        "browser sound", InputType::Browser, [](InputItem& i) { i.audioCapture = true; }, true);
    row(
        "virtual set", InputType::VirtualSet, [](InputItem& i) { i.virtualSet = QStringLiteral("news2"); }, true);
    row(
        "hidden layers", InputType::VirtualSet, [](InputItem& i) { i.virtualHidden = {QStringLiteral("desk")}; }, true);
    row(
        "OMT audio only", InputType::OMT, [](InputItem& i) { i.omtAudioOnly = true; }, true);
    row(
        "OMT buffer", InputType::OMT, [](InputItem& i) { i.omtIncreaseBuffer = true; }, true);
    row(
        "OMT device", InputType::OMT, [](InputItem& i) { i.omtDevice = QStringLiteral("d"); }, true);
    row(
        "NDI address", InputType::NDI, [](InputItem& i) { i.ndiUrl = QStringLiteral("10.0.0.2:5961"); }, true);
    row(
        "NDI bandwidth", InputType::NDI, [](InputItem& i) { i.ndiLowBandwidth = true; }, true);
    // Sound is on in a new input, so the edit has to switch it off to make a difference.
    row(
        "NDI sound", InputType::NDI, [](InputItem& i) { i.ndiAudio = false; }, true);
    row(
        "NDI latency", InputType::NDI, [](InputItem& i) { i.ndiLowLatency = true; }, true);
    // A field of another kind is not part of this kind's text.
    row(
        "a folder on a camera", InputType::Camera, [](InputItem& i) { i.folder = QStringLiteral("/p2"); }, false);
}

// Both signatures come from one item that the edit changes in place, so the first must be taken
// before the edit. The comparison works both ways: a row with false fails if the text changes, a
// row with true if it doesn't.
void SourceKindsTest::sourceSignature()
{
    QFETCH(int, type);
    QFETCH(ItemChange, change);
    QFETCH(bool, rebuilds);
    InputItem item;
    item.type = InputType(type);
    item.file = QStringLiteral("/media/a.mp4");
    item.deviceId = QStringLiteral("cam1");
    const QString before = extras::sourceSignature(item);
    change(item);
    QCOMPARE(extras::sourceSignature(item) != before, rebuilds);
}

// Pins the exact text, where the rows above see only whether it differs. Adding, moving or
// renaming a part of the signature means updating these strings.
void SourceKindsTest::sourceSignatureText()
{
    InputItem item;
    item.type = InputType::Camera;
    item.deviceId = QStringLiteral("cam1");
    item.audioDeviceId = QStringLiteral("mic");
    item.width = 1280;
    item.height = 720;
    item.fps = 29.97;
    QCOMPARE(extras::sourceSignature(item), QStringLiteral("4||cam1|mic|1280x720@29.97"));
    item.type = InputType::NDI;
    item.ndiSource = QStringLiteral("HOST (Cam)");
    // The item keeps its camera values, so only the leading number changes from 4 to 29 in the
    // shared parts, and the NDI parts are appended after them.
    QCOMPARE(extras::sourceSignature(item),
             QStringLiteral("29||cam1|mic|1280x720@29.97|HOST (Cam)||highest|av|sound|normal|own"));
    // A held source is another receiver: it reaches only senders elsewhere.
    item.elsewhereOnly = true;
    // Only the last part differs from the text before, "held" in place of "own", which is enough
    // to call for a new source.
    QCOMPARE(extras::sourceSignature(item),
             QStringLiteral("29||cam1|mic|1280x720@29.97|HOST (Cam)||highest|av|sound|normal|held"));
}

// Works on the installed kinds that the other tests share, so it puts the standard list back at
// its end.
void SourceKindsTest::oneKindPerType()
{
    QList<media::SourceKind> kinds = app::standardSourceKinds();
    QVERIFY(media::sourceKindOf(InputType::Video));
    QVERIFY(media::sourceKindOf(InputType::Title));
    // Not every input type has a source kind; for such a type the lookup yields a null result.
    QVERIFY(!media::sourceKindOf(InputType::Colour));
    kinds.append(kinds.first());
    const QStringList errors = media::installSourceKinds(kinds);
    // One repeated entry gives exactly one message, with the type as its number.
    QCOMPARE(errors,
             QStringList{QStringLiteral("Input type %1 has more than one source kind.").arg(int(kinds.first().type))});
    // The first kind of the type still serves it.
    QVERIFY(media::sourceKindOf(kinds.first().type));
    // No error comes back although these kinds were installed before: duplicates count within the
    // list handed over, not against an earlier call.
    QVERIFY(app::installStandardSourceKinds().isEmpty());
}

QTEST_MAIN(SourceKindsTest)
#include "tst_sourcekinds.moc"
