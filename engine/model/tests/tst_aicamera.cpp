// The AI camera record's rules: text ids, which inputs are framed and how,
// every property with its range and message, and the two size-target
// conversions.
#include "engine/model/aicamera.h"
#include "engine/model/inputitem.h"

#include <QTest>

#include <cmath>
#include <functional>

using namespace tolv;

Q_DECLARE_METATYPE(tolv::InputType)

using Set = std::function<void(AiCameraSettings&)>;
// A Set makes the edit that an accepted value should have made, so a row can state its result as a
// change to the base record. An empty Set marks a refused value, where nothing may change.
Q_DECLARE_METATYPE(Set)

namespace {

InputItem itemOf(InputType type, int category = 0, bool enabled = false)
{
    InputItem item;
    item.type = type;
    item.category = category;
    item.aiCamera.enabled = enabled;
    return item;
}

// A position whose box is the given rectangle of the output.
VideoPosition placedAt(double x, double y, double width, double height)
{
    // Zoom is the size of the box, and pan is the distance of its centre from the output's centre,
    // doubled. For the left third, x 0 and width 1/3, the centre is at 1/6 and panX is (1/6 - 0.5)
    // * 2 = -2/3.
    VideoPosition p;
    p.zoomX = width;
    p.zoomY = height;
    p.panX = (x + width / 2.0 - 0.5) * 2.0;
    // The sign turns here because y counts down from the top while panY grows upwards. A box at y
    // 0.2 with height 0.5 has its centre at 0.45, a little above the middle, and gets panY 0.1.
    p.panY = (0.5 - (y + height / 2.0)) * 2.0;
    return p;
}

} // namespace

// Qt Test feeds a test from the slot of the same name with _data added and runs it once for a row,
// so the two names must stay alike. The tests build their own records and don't depend on their
// order.
class TestAiCamera : public QObject {
    Q_OBJECT

private slots:
    void parsing_data();
    void parsing();
    void namesOutOfRange();
    void active_data();
    void active();
    void usesPtz_data();
    void usesPtz();
    void properties_data();
    void properties();
    void unknownProperty();
    void target_data();
    void target();
    void targetForLayer();
    void targetForOutputDegenerate();
};

// The kind column picks the parser, so one table serves four enums. Blanks around a word and its
// case don't count, and the hyphen of Close-Up may be left out, but a blank in its place is
// refused.
void TestAiCamera::parsing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // -1: refused

    QTest::newRow("shot close-up with spaces") << "shot" << "  close-up " << int(AiShot::CloseUp);
    QTest::newRow("shot CLOSEUP") << "shot" << "CLOSEUP" << int(AiShot::CloseUp);
    QTest::newRow("shot custom") << "shot" << "custom" << int(AiShot::Custom);
    QTest::newRow("shot Close Up") << "shot" << "Close Up" << -1;
    QTest::newRow("subject center") << "subject" << "center" << int(AiSubject::Centre);
    QTest::newRow("subject Centre") << "subject" << " Centre" << int(AiSubject::Centre);
    QTest::newRow("subject group") << "subject" << "GROUP" << int(AiSubject::Group);
    QTest::newRow("mode ptz") << "mode" << "ptz" << int(AiCameraMode::PTZ);
    QTest::newRow("mode Digital") << "mode" << "Digital\t" << int(AiCameraMode::Digital);
    QTest::newRow("mode Follow") << "mode" << "Follow" << -1;
    QTest::newRow("mode empty") << "mode" << "" << -1;
    QTest::newRow("mode Close-Up") << "mode" << "Close-Up" << -1;
    QTest::newRow("onAir slow") << "onAir" << "slow" << int(AiOnAir::Slow);
    QTest::newRow("onAir Center") << "onAir" << "Center" << -1;
}

void TestAiCamera::parsing()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(int, value);
    // The output starts at a value the text does not name, so an untouched
    // output shows.
    int got = 99;
    bool ok = false;
    if (kind == "shot") {
        AiShot v = AiShot(99);
        ok = aicam::parseShot(text, &v);
        got = int(v);
    } else if (kind == "subject") {
        AiSubject v = AiSubject(99);
        ok = aicam::parseSubject(text, &v);
        got = int(v);
    } else if (kind == "mode") {
        AiCameraMode v = AiCameraMode(99);
        ok = aicam::parseMode(text, &v);
        got = int(v);
    } else {
        // This branch takes whatever kind is left, so a row with a mistyped kind would run through
        // the onAir parser.
        AiOnAir v = AiOnAir(99);
        ok = aicam::parseOnAir(text, &v);
        got = int(v);
    }
    QCOMPARE(ok, value >= 0);
    // A refused row has -1 as its value, and its output must still hold the 99 it went in with.
    QCOMPARE(got, value >= 0 ? value : 99);
}

void TestAiCamera::namesOutOfRange()
{
    // A number outside the enum gets the name of a fallback value, not an empty text. For the shot
    // that is CloseUp, value 0, and not Bust, the value 1 that a new record starts with.
    QCOMPARE(aicam::shotName(AiShot(7)), QStringLiteral("CloseUp"));
    QCOMPARE(aicam::shotName(AiShot(-1)), QStringLiteral("CloseUp"));
    QCOMPARE(aicam::onAirName(AiOnAir(5)), QStringLiteral("Hold"));
    QCOMPARE(aicam::modeName(AiCameraMode(3)), QStringLiteral("Auto"));
    QCOMPARE(aicam::subjectName(AiSubject(3)), QStringLiteral("Largest"));
    // Each id reads back as its value.
    const QStringList shots{"CloseUp", "Bust", "Medium", "Full", "Custom"};
    // The index doubles as the enum's number, so the list has to stand in the enum's order.
    for (int i = 0; i < shots.size(); ++i) {
        QCOMPARE(aicam::shotName(AiShot(i)), shots.at(i));
        AiShot back = AiShot::Bust;
        QVERIFY(aicam::parseShot(shots.at(i), &back));
        QCOMPARE(int(back), i);
    }
    QCOMPARE(aicam::subjectName(AiSubject::Centre), QStringLiteral("Centre"));
    QCOMPARE(aicam::modeName(AiCameraMode::PTZ), QStringLiteral("PTZ"));
    QCOMPARE(aicam::onAirName(AiOnAir::Slow), QStringLiteral("Slow"));
}

// The two result columns answer separate questions. Whether an input can be framed goes by its
// kind: a change of category, switch, remote or virtual flag makes no difference in these rows.
// Whether it is framed now takes a frameable kind and then the input's own switch or category 7,
// which counts for some kinds but not for images or browsers.
void TestAiCamera::active_data()
{
    QTest::addColumn<InputType>("type");
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<bool>("virtualInput");
    QTest::addColumn<bool>("frameable");
    QTest::addColumn<bool>("expected");

    QTest::newRow("camera, AI Track") << InputType::Camera << 7 << false << "" << false << true << true;
    QTest::newRow("camera, other category") << InputType::Camera << 3 << false << "" << false << true << false;
    QTest::newRow("camera, switched on") << InputType::Camera << 0 << true << "" << false << true << true;
    QTest::newRow("image, AI Track") << InputType::Image << 7 << false << "" << false << true << false;
    QTest::newRow("image, switched on") << InputType::Image << 0 << true << "" << false << true << true;
    QTest::newRow("NDI, AI Track") << InputType::NDI << 7 << false << "" << false << true << true;
    QTest::newRow("OMT, AI Track") << InputType::OMT << 7 << false << "" << false << true << true;
    QTest::newRow("stream, AI Track") << InputType::Stream << 7 << false << "" << false << true << true;
    QTest::newRow("video delay, AI Track") << InputType::VideoDelay << 7 << false << "" << false << true << true;
    QTest::newRow("browser, AI Track") << InputType::Browser << 7 << false << "" << false << true << false;
    QTest::newRow("call, AI Track, ordinary") << InputType::VideoCall << 7 << false << "" << false << true << true;
    QTest::newRow("call, AI Track, Camera") << InputType::VideoCall << 7 << false << "Camera" << false << true
                                            << true;
    // The category starts a call with no remote word or with Camera, but not one that carries a
    // screen. The switch overrides this, as the next row shows.
    QTest::newRow("call, AI Track, Screen") << InputType::VideoCall << 7 << false << "Screen" << false << true
                                            << false;
    QTest::newRow("call, Screen, switched on") << InputType::VideoCall << 7 << true << "Screen" << false << true
                                               << true;
    // Being virtual beats both the switch and the category: the kind is frameable and the answer
    // is still no.
    QTest::newRow("PTZ virtual, switched on") << InputType::Camera << 7 << true << "" << true << true << false;
    // The switch is on in this row and the three after it, yet nothing is framed because the kind
    // itself rules it out. Kind 30 is one past the last input type, NDI at 29, so an unknown
    // number has to count as not frameable.
    QTest::newRow("blank, switched on") << InputType::Blank << 7 << true << "" << false << false << false;
    QTest::newRow("colour, switched on") << InputType::Colour << 0 << true << "" << false << false << false;
    QTest::newRow("YouTube, switched on") << InputType::YouTube << 0 << true << "" << false << false << false;
    QTest::newRow("kind 30") << InputType(30) << 7 << true << "" << false << false << false;
    QTest::newRow("replay preview") << InputType::ReplayPreview << 0 << true << "" << false << true << true;
}

void TestAiCamera::active()
{
    QFETCH(InputType, type);
    QFETCH(int, category);
    QFETCH(bool, enabled);
    QFETCH(QString, remote);
    QFETCH(bool, virtualInput);
    QFETCH(bool, frameable);
    QFETCH(bool, expected);
    InputItem item = itemOf(type, category, enabled);
    item.call.remote = remote;
    if (virtualInput)
        item.ptzVirtualOf = QUuid::createUuid();
    QCOMPARE(aicam::canFrame(item), frameable);
    QCOMPARE(aicam::active(item), expected);
}

void TestAiCamera::usesPtz_data()
{
    // The mode is given as its number: 0 is Auto, 1 Digital and 2 PTZ. Auto goes by the device,
    // Digital says no even with a device set, and PTZ says yes even with None.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("expected");

    QTest::newRow("Auto, None") << 0 << "None" << false;
    QTest::newRow("Auto, empty") << 0 << "" << false;
    QTest::newRow("Auto, VISCA") << 0 << "VISCA" << true;
    // The word None is matched with its exact case, so the same word in lower case passes for the
    // name of a device.
    QTest::newRow("Auto, none in lower case") << 0 << "none" << true;
    QTest::newRow("Digital, VISCA") << 1 << "VISCA" << false;
    QTest::newRow("PTZ, None") << 2 << "None" << true;
}

void TestAiCamera::usesPtz()
{
    QFETCH(int, mode);
    QFETCH(QString, device);
    QFETCH(bool, expected);
    InputItem item = itemOf(InputType::Camera);
    item.aiCamera.mode = AiCameraMode(mode);
    item.ptzDevice = device;
    QCOMPARE(aicam::usesPtz(item), expected);
}

// A row holds what is handed to setProperty() and what must come of it. An empty message means
// accepted and goes with a Set that makes the change; a refused row has the exact message and an
// empty Set. Names are matched without case and without the blanks around them.
void TestAiCamera::properties_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<Set>("expect"); // the change to the default record

    const QString mode = "Mode must be Auto, Digital or PTZ.";
    const QString shot = "Shot must be CloseUp, Bust, Medium, Full or Custom.";
    const QString headroom = "Headroom must be 0 to 0.4 (fraction of the frame height), or -1 for the shot's own.";
    const QString leadRoom = "LeadRoom must be 0 to 0.3 (fraction of the frame width).";
    const QString maxZoom = "MaxZoom must be 0 (auto) or 1 to 4.";
    const QString deadZone = "DeadZone must be 0 to 0.3 (fraction of the frame).";
    const QString response = "Response must be 0.3 to 4 seconds.";
    const QString subject = "Subject must be Largest, Centre or Group.";
    const QString onAir = "OnAir must be Hold or Slow.";
    const QString autoResume = "AutoResume must be 0 (off) to 3600 seconds.";
    const QString head = "TargetHead must be 0.02 to 0.9 (head height crown to chin / picture height).";
    const QString eye = "TargetEyeLine must be 0 (from the headroom) to 0.95.";
    const QString centre = "TargetCentreX must be 0.05 to 0.95.";
    const QString look = "TargetLookRoom must be 0 to 0.3 (fraction of the picture width).";
    const QString side = "TargetLookSide must be -1 (looking left), 0 (either way) or 1 (looking right).";

    QTest::newRow("Mode PTZ") << "Mode" << "ptz" << "" << Set([](AiCameraSettings& s) { s.mode = AiCameraMode::PTZ; });
    QTest::newRow("Mode Follow") << "mode" << "Follow" << mode << Set();
    QTest::newRow("Shot Close-Up") << " SHOT " << "Close-Up" << "" << Set([](AiCameraSettings& s) { s.shot = AiShot::CloseUp; });
    QTest::newRow("Shot Wide") << "Shot" << "Wide" << shot << Set();
    QTest::newRow("Headroom 0.2") << "Headroom" << " 0.2 " << "" << Set([](AiCameraSettings& s) { s.headroom = 0.2; });
    QTest::newRow("Headroom 0") << "Headroom" << "0" << "" << Set([](AiCameraSettings& s) { s.headroom = 0.0; });
    // A negative headroom is a marker, not a size. -0.5 is accepted and stored as -1, so code that
    // reads the record finds the one marker value and not some other negative number. -1.5 lies
    // below the marker and is refused.
    QTest::newRow("Headroom -0.5 stores -1") << "Headroom" << "-0.5" << "" << Set([](AiCameraSettings& s) { s.headroom = -1.0; });
    QTest::newRow("Headroom -1") << "Headroom" << "-1" << "" << Set([](AiCameraSettings& s) { s.headroom = -1.0; });
    QTest::newRow("Headroom -1.5") << "Headroom" << "-1.5" << headroom << Set();
    QTest::newRow("Headroom 0.41") << "Headroom" << "0.41" << headroom << Set();
    QTest::newRow("Headroom comma") << "Headroom" << "0,2" << headroom << Set();
    QTest::newRow("LeadRoom 0.3") << "LeadRoom" << "0.3" << "" << Set([](AiCameraSettings& s) { s.leadRoom = 0.3; });
    QTest::newRow("LeadRoom 0.31") << "LeadRoom" << "0.31" << leadRoom << Set();
    QTest::newRow("MaxZoom 0") << "MaxZoom" << "0" << "" << Set([](AiCameraSettings& s) { s.maxZoom = 0.0; });
    QTest::newRow("MaxZoom 1") << "MaxZoom" << "1" << "" << Set([](AiCameraSettings& s) { s.maxZoom = 1.0; });
    QTest::newRow("MaxZoom 4") << "MaxZoom" << "4" << "" << Set([](AiCameraSettings& s) { s.maxZoom = 4.0; });
    // The range has a gap: 0 stands for auto and real factors start at 1, so 0.5 is refused
    // although it lies between two accepted values.
    QTest::newRow("MaxZoom 0.5") << "MaxZoom" << "0.5" << maxZoom << Set();
    QTest::newRow("MaxZoom 4.5") << "MaxZoom" << "4.5" << maxZoom << Set();
    QTest::newRow("MaxZoom inf") << "MaxZoom" << "inf" << maxZoom << Set();
    QTest::newRow("DeadZone 0") << "DeadZone" << "0" << "" << Set([](AiCameraSettings& s) { s.deadZone = 0.0; });
    // A nan compares false with both bounds, so a check that asks for "below the low end or above
    // the high end" would let it through. The check has to refuse what isn't inside the range.
    QTest::newRow("DeadZone nan") << "DeadZone" << "nan" << deadZone << Set();
    QTest::newRow("Response 0.3") << "Response" << "0.3" << "" << Set([](AiCameraSettings& s) { s.response = 0.3; });
    QTest::newRow("Response 0.29") << "Response" << "0.29" << response << Set();
    QTest::newRow("Response 4.01") << "Response" << "4.01" << response << Set();
    QTest::newRow("Subject center") << "Subject" << "center" << "" << Set([](AiCameraSettings& s) { s.subject = AiSubject::Centre; });
    QTest::newRow("Subject All") << "Subject" << "All" << subject << Set();
    QTest::newRow("OnAir Hold") << "OnAir" << "hold" << "" << Set([](AiCameraSettings& s) { s.onAir = AiOnAir::Hold; });
    QTest::newRow("OnAir Stop") << "OnAir" << "Stop" << onAir << Set();
    QTest::newRow("AutoResume 3600") << "AutoResume" << "3600" << "" << Set([](AiCameraSettings& s) { s.autoResume = 3600; });
    QTest::newRow("AutoResume 0") << "AutoResume" << "0" << "" << Set([](AiCameraSettings& s) { s.autoResume = 0; });
    QTest::newRow("AutoResume -1") << "AutoResume" << "-1" << autoResume << Set();
    QTest::newRow("AutoResume 3601") << "AutoResume" << "3601" << autoResume << Set();
    QTest::newRow("AutoResume 90.5") << "AutoResume" << "90.5" << autoResume << Set();
    // 4294967296 is 2 to the power of 32 and becomes 0 when cut to 32 bits, and 0 is a valid value
    // here. The number must be refused at its full size, before it is narrowed.
    QTest::newRow("AutoResume 2^32") << "AutoResume" << "4294967296" << autoResume << Set();
    QTest::newRow("TargetHead 0.02") << "TargetHead" << "0.02" << "" << Set([](AiCameraSettings& s) { s.targetHead = 0.02; });
    QTest::newRow("TargetHead 0.91") << "TargetHead" << "0.91" << head << Set();
    QTest::newRow("TargetEyeLine 0") << "TargetEyeLine" << "0" << "" << Set([](AiCameraSettings& s) { s.targetEyeLine = 0.0; });
    QTest::newRow("TargetEyeLine 0.96") << "TargetEyeLine" << "0.96" << eye << Set();
    QTest::newRow("TargetCentreX 0.95") << "TargetCentreX" << "0.95" << "" << Set([](AiCameraSettings& s) { s.targetCentreX = 0.95; });
    QTest::newRow("targetcenterx") << "targetcenterx" << "0.25" << "" << Set([](AiCameraSettings& s) { s.targetCentreX = 0.25; });
    QTest::newRow("TargetCentreX 0.04") << "TargetCentreX" << "0.04" << centre << Set();
    QTest::newRow("TargetLookRoom 0.2") << "TargetLookRoom" << "0.2" << "" << Set([](AiCameraSettings& s) { s.targetLookRoom = 0.2; });
    QTest::newRow("TargetLookRoom -0.1") << "TargetLookRoom" << "-0.1" << look << Set();
    QTest::newRow("TargetLookSide -1") << "TargetLookSide" << "-1" << "" << Set([](AiCameraSettings& s) { s.targetLookSide = -1; });
    QTest::newRow("TargetLookSide 2") << "TargetLookSide" << "2" << side << Set();
    // As a property of its own the side has to be written as a whole number. The same text, 1.0,
    // is accepted as the fifth part of Target, as target_data() shows.
    QTest::newRow("TargetLookSide 1.0") << "TargetLookSide" << "1.0" << side << Set();
}

void TestAiCamera::properties()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(Set, expect);

    // Fields that the rows set to their defaults start elsewhere, so that
    // an accepted value that was not stored shows.
    AiCameraSettings base;
    // A new record already has maxZoom 0, for example, so without the 2.0 set here the row
    // "MaxZoom 0" would pass even if nothing were stored. The expected record is copied from the
    // same base because whole records are compared.
    base.headroom = 0.3;
    base.maxZoom = 2.0;
    base.deadZone = 0.1;
    base.targetEyeLine = 0.5;
    base.autoResume = 5;
    AiCameraSettings expected = base;
    // Calling an empty std::function throws, and for the refused rows the expected record stays
    // equal to the base.
    if (expect)
        expect(expected);
    AiCameraSettings s = base;
    // Success must leave this text as it is, so a caller has to go by the returned bool and not by
    // the error string.
    QString error = QStringLiteral("untouched");
    const bool ok = aicam::setProperty(s, name, value, &error);
    QCOMPARE(ok, message.isEmpty());
    QCOMPARE(error, ok ? QStringLiteral("untouched") : message);
    // Only that field changed (a single target field leaves the shot alone);
    // a refusal leaves the record as it was.
    QVERIFY(s == expected);
    if (!ok)
        QVERIFY(!aicam::setProperty(s, name, value, nullptr));
}

void TestAiCamera::unknownProperty()
{
    AiCameraSettings s;
    QString error;
    QVERIFY(!aicam::setProperty(s, QStringLiteral(" Zoom "), QStringLiteral("2"), &error));
    // The name is quoted without its blanks, followed by the names that are accepted. A new
    // property changes both this text and the count of 16 below.
    QCOMPARE(error, QStringLiteral("Unknown AI camera property: Zoom (Mode, Shot, Headroom, LeadRoom, MaxZoom, "
                                   "DeadZone, Response, Subject, OnAir, AutoResume, TargetHead, TargetEyeLine, "
                                   "TargetCentreX, TargetLookRoom, TargetLookSide, Target)"));
    QCOMPARE(aicam::propertyNames().size(), 16);
    QVERIFY(s == AiCameraSettings());
}

void TestAiCamera::target_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<double>>("fields"); // head, eye, centre, look room, look side

    QTest::newRow("two") << "0.3,0.4" << true << QList<double>{0.3, 0.4, 0.5, 0.0, 0.0};
    QTest::newRow("three with spaces") << " 0.25 , 0.3 , 0.6" << true << QList<double>{0.25, 0.3, 0.6, 0.0, 0.0};
    QTest::newRow("four") << "0.3,0.4,0.4,0.1" << true << QList<double>{0.3, 0.4, 0.4, 0.1, 0.0};
    QTest::newRow("five, side 1.0") << "0.3,0.4,0.4,0.1,1.0" << true << QList<double>{0.3, 0.4, 0.4, 0.1, 1.0};
    QTest::newRow("five, side -1") << "0.3,0.4,0.4,0.1,-1" << true << QList<double>{0.3, 0.4, 0.4, 0.1, -1.0};
    QTest::newRow("one") << "0.3" << false << QList<double>{};
    QTest::newRow("six") << "0.3,0.4,0.5,0.1,1,0" << false << QList<double>{};
    // An empty part doesn't count as left out: parts are dropped from the end together with their
    // comma. The trailing comma in the next row is refused for the same reason.
    QTest::newRow("empty middle part") << "0.3,,0.5" << false << QList<double>{};
    QTest::newRow("trailing comma") << "0.3,0.4," << false << QList<double>{};
    QTest::newRow("head 0.95") << "0.95,0.4" << false << QList<double>{};
    QTest::newRow("side 0.5") << "0.3,0.4,0.5,0,0.5" << false << QList<double>{};
    QTest::newRow("centre 0.01") << "0.3,0.4,0.01" << false << QList<double>{};
}

void TestAiCamera::target()
{
    QFETCH(QString, value);
    QFETCH(bool, ok);
    QFETCH(QList<double>, fields);
    // Start from other target values: the parts left out take their own
    // defaults, not the record's.
    AiCameraSettings s;
    s.targetCentreX = 0.8;
    s.targetLookRoom = 0.25;
    s.targetLookSide = -1;
    const AiCameraSettings before = s;
    QString error;
    QCOMPARE(aicam::setProperty(s, QStringLiteral("Target"), value, &error), ok);
    if (!ok) {
        QCOMPARE(error, QStringLiteral("Target must be \"<head 0.02-0.9>,<eye line 0-0.95>[,<centre x "
                                       "0.05-0.95>[,<look room 0-0.3>[,<look side -1|0|1>]]]\"."));
        // The whole record is compared, so a failure in a late part may not leave half a target
        // behind. In "0.3,0.4,0.01" the head and the eye line are good and the centre is not, and
        // still neither of the first two may be stored. The refused rows have no fields, hence the
        // return.
        QVERIFY(s == before);
        return;
    }
    QCOMPARE(s.shot, AiShot::Custom);
    QCOMPARE(s.targetHead, fields.at(0));
    QCOMPARE(s.targetEyeLine, fields.at(1));
    // For "0.3,0.4" this is 0.5 although the record held 0.8 before the call. In the same way the
    // look room goes from 0.25 to 0 and the side from -1 to 0.
    QCOMPARE(s.targetCentreX, fields.at(2));
    QCOMPARE(s.targetLookRoom, fields.at(3));
    QCOMPARE(double(s.targetLookSide), fields.at(4));
}

void TestAiCamera::targetForLayer()
{
    // A box centred on the output: no side to look to, so no look room.
    VideoPosition middle = placedAt(0.3, 0.2, 0.4, 0.5);
    // The numbers after the position are head, eye line, centre and look room, as fractions of the
    // box. The box reaches from 0.3 to 0.7 across, so its panX is 0 and the look room of 0.2 is
    // dropped.
    aicam::SizeTarget t = aicam::targetForLayer(middle, 0.3, 0.4, 0.5, 0.2);
    QCOMPARE(t.lookRoom, 0.0);
    QCOMPARE(t.lookSide, 0);
    QCOMPARE(t.head, 0.3);
    QCOMPARE(t.eyeLine, 0.4);

    // The left third with a crop: fractions of the box become fractions of
    // the cropped picture; the person looks right, towards the middle.
    VideoPosition left = placedAt(0.0, 0.0, 1.0 / 3.0, 1.0);
    left.crop = true;
    left.cropX1 = 0.25;
    left.cropX2 = 0.75;
    left.cropY1 = 0.1;
    left.cropY2 = 0.9;
    t = aicam::targetForLayer(left, 0.3, 0.4, 0.5, 0.2);
    QCOMPARE(t.lookSide, 1);
    // Sizes are scaled by the crop, and positions get the crop's offset as well. The crop is 0.5
    // wide and 0.8 high and starts at 0.25 and 0.1, so the look room is 0.1 and the head 0.24,
    // while the eye line is 0.1 + 0.32 = 0.42 and the centre 0.25 + 0.25 = 0.5.
    QVERIFY(qFuzzyCompare(t.lookRoom, 0.2 * 0.5));
    QVERIFY(qFuzzyCompare(t.head, 0.3 * 0.8));
    QVERIFY(qFuzzyCompare(t.eyeLine, 0.1 + 0.4 * 0.8));
    QVERIFY(qFuzzyCompare(t.centreX, 0.25 + 0.5 * 0.5));

    // The right third looks left; results stay in their ranges.
    t = aicam::targetForLayer(placedAt(2.0 / 3.0, 0.0, 1.0 / 3.0, 1.0), 2.0, 1.5, -1.0, 0.9);
    QCOMPARE(t.lookSide, -1);
    // The inputs 2.0, 1.5, -1.0 and 0.9 come back as the nearest bound. These are the bounds
    // setProperty() has for the matching properties, so a result fits into the record.
    QCOMPARE(t.head, 0.9);
    QCOMPARE(t.eyeLine, 0.95);
    QCOMPARE(t.centreX, 0.05);
    QCOMPARE(t.lookRoom, 0.3);
}

void TestAiCamera::targetForOutputDegenerate()
{
    // A 0 × 0 output counts as 1 × 1 pixel.
    VideoPosition full;
    // Here the eye line comes before the head, the other way round from targetForLayer(): 0.4 goes
    // in first and comes out as eyeLine. Both are plain numbers, so the compiler won't notice a
    // swap.
    aicam::SizeTarget t = aicam::targetForOutput(full, QSizeF(0, 0), 0.4, 0.3, 0.5, 0.0);
    QCOMPARE(t.head, 0.3);
    QCOMPARE(t.eyeLine, 0.4);
    QCOMPARE(t.centreX, 0.5);

    // A zero box is 0.000001 wide and high: everything lands on its bounds.
    VideoPosition zero;
    zero.zoomX = zero.zoomY = 0.0;
    t = aicam::targetForOutput(zero, QSizeF(1920, 1080), 600, 200, 1200, 50);
    QVERIFY(std::isfinite(t.head) && std::isfinite(t.eyeLine) && std::isfinite(t.centreX));
    // The head is 200 pixels over a box height of 1080 * 0.000001 = 0.00108 pixels, about 185185,
    // which is then cut to 0.9. With a true zero the division would give infinity.
    QCOMPARE(t.head, 0.9);
    QCOMPARE(t.eyeLine, 0.95);
    QCOMPARE(t.centreX, 0.95);
    // Its centre stands in the middle band: no look room is kept.
    QCOMPARE(t.lookRoom, 0.0);
    QCOMPARE(t.lookSide, 0);

    // Pixels of a box on the left half.
    const VideoPosition half = placedAt(0.0, 0.0, 0.5, 1.0);
    // The box is 960 by 1080 pixels. The eye line is 432 / 1080 = 0.4, the head 216 / 1080 = 0.2,
    // the centre 480 / 960 = 0.5 and the look room 96 / 960 = 0.1. The box lies left of the
    // middle, so the person looks right.
    t = aicam::targetForOutput(half, QSizeF(1920, 1080), 432, 216, 480, 96);
    QVERIFY(qFuzzyCompare(t.head, 0.2));
    QVERIFY(qFuzzyCompare(t.eyeLine, 0.4));
    QVERIFY(qFuzzyCompare(t.centreX, 0.5));
    QVERIFY(qFuzzyCompare(t.lookRoom, 0.1));
    QCOMPARE(t.lookSide, 1);
}

// No application object is made, as the tests work on plain records. The moc output has to follow
// because the Q_OBJECT class is declared in this .cpp.
QTEST_APPLESS_MAIN(TestAiCamera)
#include "tst_aicamera.moc"
