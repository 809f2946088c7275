// The "aiCamera" element of presets: when it is written, its sixteen
// attributes, the reader's fallbacks, the run state reset on reading, and
// the own position a preset stores for a framed input.
#include "ai/aicameraarea.h"
#include "ai/aipreset.h"
#include "engine/areacontext.h"
#include "engine/model/aicamera.h"
#include "engine/preset/presetxml.h"
#include "engine/tests/enginefixture.h"
#include "video/videoarea.h"

#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>

using namespace tolv;

using Change = std::function<void(AiCameraSettings&)>;
// Checks how an input's AI camera settings travel through preset XML in both directions. Small
// helpers turn an item into text and attribute text back into an item, so most tests compare raw
// attributes or whole settings records without a preset file. The table-driven cases carry a
// Change, a function that edits a default record into the expected one, so that type must be known
// to Qt's meta-type system. The areas are installed once before the application exists; the last
// test needs them, because it sends a full preset through an engine.
Q_DECLARE_METATYPE(Change)

namespace {

// framedInputKeepsOwnPosition passes areas().at(0)->presetSection() beside the AI area's own
// section, so it counts on index 0 not being the AI area.
void installTestAreas()
{
    installAreas({
        [](AreaContext& c) { return std::make_unique<video::VideoArea>(c); },
        [](AreaContext& c) { return std::make_unique<ai::AiCameraArea>(c); },
    });
}

// The "input" wrapper gives the text a root even when writeInputAi adds nothing.
QString written(const InputItem& item)
{
    QString text;
    QXmlStreamWriter w(&text);
    w.writeStartElement(QStringLiteral("input"));
    preset::writeInputAi(w, item);
    w.writeEndElement();
    return text;
}

// The attributes of the first "aiCamera" element of the text, in order.
QXmlStreamAttributes aiAttributes(const QString& text, bool* found)
{
    // atEnd() also turns true on a parse error, so malformed text ends the loop as not found.
    QXmlStreamReader r(text);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("aiCamera")) {
            *found = true;
            return r.attributes();
        }
    }
    *found = false;
    return {};
}

// Reads one element of the given attribute text into a fresh item.
InputItem readBack(const QString& attributes, bool* handled = nullptr)
{
    // The attributes are pasted in raw and must already be well-formed, such as headroom="0.25".
    // The loop below has no end-of-document test, so the text has to parse as far as its opening
    // tag.
    const QString text = QStringLiteral("<aiCamera %1/>").arg(attributes);
    QXmlStreamReader r(text);
    while (r.readNext() != QXmlStreamReader::StartElement) {
    }
    InputItem item;
    const bool took = preset::readAiElement(r.name(), r.attributes(), &item);
    if (handled)
        *handled = took;
    return item;
}

} // namespace

class TestAiPreset : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void untouchedWritesNothing();
    void allAttributes();
    void roundTrip();
    void fallbacks_data();
    void fallbacks();
    void otherElements();
    void runStateReset();
    void framedInputKeepsOwnPosition();
};

void TestAiPreset::untouchedWritesNothing()
{
    InputItem item;
    // Both flags are run state. Setting them while aiCamera keeps its defaults shows that only the
    // settings decide whether the element is written.
    item.aiPaused = true;
    item.aiFramed = true;
    QVERIFY(!written(item).contains(QLatin1String("aiCamera")));
}

void TestAiPreset::allAttributes()
{
    InputItem item;
    item.aiCamera.enabled = true;
    bool found = false;
    QXmlStreamAttributes a = aiAttributes(written(item), &found);
    QVERIFY(found);
    QStringList names;
    for (const QXmlStreamAttribute& attribute : a)
        names << attribute.name().toString();
    // Comparing lists pins the order as well as the names, so adding, dropping or moving an
    // attribute in the writer fails here.
    QCOMPARE(names, (QStringList{"enabled", "mode", "shot", "headroom", "leadRoom", "maxZoom", "deadZone",
                                 "response", "subject", "onAir", "autoResume", "targetHead", "targetEyeLine",
                                 "targetCentreX", "targetLookRoom", "targetLookSide"}));
    QStringList values;
    for (const QXmlStreamAttribute& attribute : a)
        values << attribute.value().toString();
    // Only enabled was changed, so the other fifteen values are the defaults in their text form.
    QCOMPARE(values, (QStringList{"True", "Auto", "Bust", "-1", "0.1", "0", "0.06", "1", "Largest", "Slow", "0",
                                  "0.3", "0.36", "0.5", "0", "0"}));

    // Off, but one setting changed: written, with "False".
    InputItem closeUp;
    closeUp.aiCamera.shot = AiShot::CloseUp;
    a = aiAttributes(written(closeUp), &found);
    QVERIFY(found);
    QCOMPARE(a.value("enabled").toString(), QStringLiteral("False"));
    QCOMPARE(a.value("shot").toString(), QStringLiteral("CloseUp"));
    // One changed setting brings all sixteen attributes: the element is written whole or not at
    // all.
    QCOMPARE(a.size(), 16);
}

void TestAiPreset::roundTrip()
{
    // Each field below differs from its default, so an attribute lost on the way would fall back
    // and break the final comparison.
    InputItem item;
    AiCameraSettings& s = item.aiCamera;
    s.enabled = true;
    s.mode = AiCameraMode::PTZ;
    s.shot = AiShot::Custom;
    // Cut to six digits this would read back as 0.123457, so the writer has to keep more.
    s.headroom = 0.123456789;
    s.leadRoom = 0.25;
    s.maxZoom = 3.5;
    s.deadZone = 0.01;
    s.response = 2.5;
    s.subject = AiSubject::Group;
    s.onAir = AiOnAir::Hold;
    s.autoResume = 3600;
    s.targetHead = 0.21;
    s.targetEyeLine = 0.33;
    s.targetCentreX = 0.4;
    s.targetLookRoom = 0.2;
    s.targetLookSide = -1;
    const QString text = written(item);
    QXmlStreamReader r(text);
    InputItem back;
    bool handled = false;
    while (!r.atEnd()) {
        // The "input" wrapper is a start element too and is not taken. The call stands before "||
        // handled" so that it runs for each element while a true result is kept.
        if (r.readNext() == QXmlStreamReader::StartElement)
            handled = preset::readAiElement(r.name(), r.attributes(), &back) || handled;
    }
    QVERIFY(handled);
    QVERIFY(back.aiCamera == s);
}

// An empty Change() expects the plain defaults: the value was refused or its attribute not
// recognised. Rows with a function name the one field that should differ.
void TestAiPreset::fallbacks_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<Change>("expect"); // applied to the default record

    QTest::newRow("only enabled, lower case")
        << "enabled=\"true\"" << Change([](AiCameraSettings& s) { s.enabled = true; });
    QTest::newRow("enabled yes") << "enabled=\"yes\"" << Change();
    // Values are read leniently, here despite the leading space and the lower case; attribute
    // names are not, as "Headroom" and "targetCenterX" show further down.
    QTest::newRow("mode ptz") << "mode=\" ptz\"" << Change([](AiCameraSettings& s) { s.mode = AiCameraMode::PTZ; });
    QTest::newRow("mode Follow") << "mode=\"Follow\"" << Change();
    QTest::newRow("shot Close-Up")
        << "shot=\"Close-Up\"" << Change([](AiCameraSettings& s) { s.shot = AiShot::CloseUp; });
    QTest::newRow("subject center")
        << "subject=\"center\"" << Change([](AiCameraSettings& s) { s.subject = AiSubject::Centre; });
    QTest::newRow("onAir hold") << "onAir=\"hold\"" << Change([](AiCameraSettings& s) { s.onAir = AiOnAir::Hold; });
    QTest::newRow("headroom 0.5") << "headroom=\"0.5\"" << Change();
    // Falls back to the default of -1. A refused number is replaced by the default, not clamped to
    // the nearest limit.
    QTest::newRow("headroom -0.5")
        << "headroom=\"-0.5\"" << Change();
    QTest::newRow("headroom 0.25")
        << "headroom=\"0.25\"" << Change([](AiCameraSettings& s) { s.headroom = 0.25; });
    QTest::newRow("maxZoom 0.5") << "maxZoom=\"0.5\"" << Change();
    QTest::newRow("maxZoom 2") << "maxZoom=\"2\"" << Change([](AiCameraSettings& s) { s.maxZoom = 2.0; });
    QTest::newRow("autoResume 90")
        << "autoResume=\"90\"" << Change([](AiCameraSettings& s) { s.autoResume = 90; });
    // A whole number is required, but its spelling is free: 90.5 leaves the default 0, while 9e1
    // is read as 90.
    QTest::newRow("autoResume 90.5") << "autoResume=\"90.5\"" << Change();
    QTest::newRow("autoResume 9e1")
        << "autoResume=\"9e1\"" << Change([](AiCameraSettings& s) { s.autoResume = 90; });
    QTest::newRow("targetLookSide 2") << "targetLookSide=\"2\"" << Change();
    QTest::newRow("targetLookSide 1.0")
        << "targetLookSide=\"1.0\"" << Change([](AiCameraSettings& s) { s.targetLookSide = 1; });
    QTest::newRow("targetCenterX is not read") << "targetCenterX=\"0.2\"" << Change();
    QTest::newRow("targetCentreX")
        << "targetCentreX=\"0.2\"" << Change([](AiCameraSettings& s) { s.targetCentreX = 0.2; });
    QTest::newRow("Headroom with a capital") << "Headroom=\"0.2\"" << Change();
    QTest::newRow("response not a number") << "response=\"slow\"" << Change();
    QTest::newRow("response nan") << "response=\"nan\"" << Change();
    QTest::newRow("deadZone 0.3")
        << "deadZone=\"0.3\"" << Change([](AiCameraSettings& s) { s.deadZone = 0.3; });
}

void TestAiPreset::fallbacks()
{
    QFETCH(QString, attributes);
    QFETCH(Change, expect);
    AiCameraSettings expected;
    // Calling an empty std::function throws, so rows without a change must skip the call.
    if (expect)
        expect(expected);
    bool handled = false;
    const InputItem item = readBack(attributes, &handled);
    // The element counts as handled even when its values are refused; the return value speaks of
    // the name, not the content.
    QVERIFY(handled);
    QVERIFY(item.aiCamera == expected);
}

void TestAiPreset::otherElements()
{
    QXmlStreamAttributes none;
    InputItem item;
    // A non-default value, so that a refused call which still reset the item would show.
    item.aiCamera.enabled = true;
    QVERIFY(!preset::readAiElement(u"AiCamera", none, &item));
    QVERIFY(!preset::readAiElement(u"livePen", none, &item));
    QVERIFY(item.aiCamera.enabled);
    // Without an item it only tells whether the element is its own.
    QVERIFY(preset::readAiElement(u"aiCamera", none, nullptr));
    QVERIFY(!preset::readAiElement(u"comments", none, nullptr));
}

void TestAiPreset::runStateReset()
{
    InputItem item;
    // The element read below has no shot attribute, so Full must give way to the default Bust and
    // not survive from before.
    item.aiCamera.shot = AiShot::Full;
    item.aiPaused = true;
    item.aiPauseReason = QStringLiteral("SetZoom");
    item.aiPausedAtMs = 100;
    item.aiPausedForRecall = true;
    item.aiFramed = true;
    item.aiSavedPosition.zoomX = 2;
    QXmlStreamReader r(QStringLiteral("<aiCamera enabled=\"True\"/>"));
    // The first step gives the start of the document, the second the element itself.
    r.readNext();
    r.readNext();
    QVERIFY(preset::readAiElement(r.name(), r.attributes(), &item));
    QVERIFY(item.aiCamera.enabled);
    QCOMPARE(item.aiCamera.shot, AiShot::Bust);
    QVERIFY(!item.aiPaused && !item.aiPausedForRecall && !item.aiFramed);
    QVERIFY(item.aiPauseReason.isEmpty());
    QCOMPARE(item.aiPausedAtMs, qint64(-1));
    QVERIFY(item.aiSavedPosition == VideoPosition());
}

void TestAiPreset::framedInputKeepsOwnPosition()
{
    InputItem item;
    item.video.position.zoomX = item.video.position.zoomY = 3.0;
    item.aiSavedPosition.panX = 0.4;
    QVERIFY(preset::videoForPreset(item) == item.video);
    item.aiFramed = true;
    InputVideo stored = preset::videoForPreset(item);
    QVERIFY(stored.position == item.aiSavedPosition);
    // With the live position put back, the comparison shows that nothing but the position was
    // exchanged.
    stored.position = item.video.position;
    QVERIFY(stored == item.video);

    // Through an engine: the saved preset holds the own position, the live
    // one stays, and reading back gives an unframed input at its own place.
    test::Rig rig;
    const QUuid key = rig.add(QStringLiteral("Cam"), InputType::Image);
    rig.item(key).aiCamera.enabled = true;
    // Set before framing, so this pan belongs to the input's own position, which the preset must
    // carry.
    rig.item(key).video.position.panX = -0.25;
    ai::AiCameraArea* area = ai::aiCameraAreaOf(rig.engine);
    QVERIFY(area->applyAiFraming(key, 2.0, 0.5, 0.5));
    const QByteArray bytes = preset::write(rig.engine.presetData(), {rig.engine.areas().at(0)->presetSection(),
                                                                     area->presetSection()});
    // Writing leaves the live framing alone: the zoom is still 2.0.
    QCOMPARE(rig.item(key).video.position.zoomX, 2.0);
    QVERIFY(bytes.contains("aiCamera"));
    PresetData data;
    QString error;
    QVERIFY2(preset::read(bytes, &data, &error,
                          {rig.engine.areas().at(0)->presetSection(), area->presetSection()}),
             qPrintable(error));
    QCOMPARE(data.inputs.size(), 1);
    const InputItem& read = data.inputs.at(0);
    QVERIFY(read.aiCamera.enabled);
    QVERIFY(!read.aiFramed);
    QCOMPARE(read.video.position.panX, -0.25);
    // The own zoom of 1.0 comes back, not the 2.0 that framing had applied.
    QCOMPARE(read.video.position.zoomX, 1.0);
}

// initMain runs before this macro creates its QCoreApplication.
QTEST_GUILESS_MAIN(TestAiPreset)
#include "tst_aipreset.moc"
