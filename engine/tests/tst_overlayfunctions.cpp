// The overlay switching functions and the overlay settings value grammar,
// called by name.
#include "engine/tests/enginefixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

namespace {

// The three-input desk whose third input has a comma in its title.
struct OverlayDesk : Desk {
    // The comma matters because Value strings are split on commas too; stingerInput() uses this
    // title to show that it survives the split.
    OverlayDesk() : Desk(QStringLiteral("Intro, part 2")) {}
};

} // namespace

// Function names and Value strings count channels from 1, while channel() and record() count from
// 0: "OverlayInput1" acts on channel(0), and slot 9, the first stinger slot, is record(8).
class OverlayFunctionsTest : public QObject {
    Q_OBJECT

private slots:
    void toggleInAndOut();
    void toggleWithoutInput();
    void offAndOutOnIdleChannels();
    void inLastZoomAndPreview();
    void allOffLeavesStingerRecords();
    void setOverlayType_data();
    void setOverlayType();
    void setOverlayTypeUnzooms();
    void setOverlayEffect_data();
    void setOverlayEffect();
    void setOverlayProperty_data();
    void setOverlayProperty();
    void stingerInput();
};

void OverlayFunctionsTest::toggleInAndOut()
{
    OverlayDesk d;
    // With a duration of 1000 ms the animation stays visible after a call, so its direction can be
    // checked.
    d.record(0).effectDuration = 1000;
    QVERIFY(d.call(QStringLiteral("OverlayInput1"), QStringLiteral("A")).ok);
    QCOMPARE(d.channel(0).state, int(OverlayChannel::On));
    QCOMPARE(d.channel(0).anim, OverlayAnim::In);
    // The tick matches the effect length, so the next toggle meets a channel that has finished
    // coming in.
    d.tickAt(1000);
    QVERIFY(d.call(QStringLiteral("overlayinput1"), QStringLiteral("A")).ok);
    QCOMPARE(d.channel(0).anim, OverlayAnim::Out);
    // Again while going out: back in.
    QVERIFY(d.call(QStringLiteral("OverlayInput1"), QStringLiteral("1")).ok);
    // There was no tick between the last two calls, so the channel was still on its way out. A
    // toggle then reverses the animation instead of waiting for the end.
    QCOMPARE(d.channel(0).anim, OverlayAnim::In);
    // The input was given as "A" and then as "1"; both name the same input, so the toggle treats
    // them as one.
    QCOMPARE(d.channel(0).key, d.a);
}

void OverlayFunctionsTest::toggleWithoutInput()
{
    OverlayDesk d;
    // An empty Input falls back to preview, so preview is cleared to leave nothing to show.
    d.state().preview = QUuid();
    const quint64 revision = d.engine.stateRevision();
    const FunctionResult r = d.call(QStringLiteral("OverlayInput1"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("No input in Preview."));
    QCOMPARE(d.channel(0).state, int(OverlayChannel::Off));
    QCOMPARE(d.engine.stateRevision(), revision);
}

void OverlayFunctionsTest::offAndOutOnIdleChannels()
{
    OverlayDesk d;
    QSignalSpy changes(&d.engine, &Engine::stateChanged);
    const quint64 render = d.engine.renderRevision();
    // Each of these succeeds although there is nothing to switch off, take out or zoom.
    for (const char* f : {"OverlayInput2Off", "OverlayInput3Out", "OverlayInput5Zoom", "OverlayInputAllOff"})
        QVERIFY2(d.call(QLatin1String(f)).ok, f);
    // Success on an idle channel must be a true no-op: no change signal and no new render
    // revision, so nothing is redrawn for it.
    QCOMPARE(changes.size(), 0);
    QCOMPARE(d.engine.renderRevision(), render);
    // Overlay functions exist for channels 1 to 8. Numbers outside that range are answered like
    // any unknown function name, not with a message about the channel.
    for (const char* f : {"OverlayInput9", "OverlayInput0", "OverlayInput9In", "PreviewOverlayInput9"})
        QCOMPARE(d.call(QLatin1String(f)).message, QStringLiteral("No suitable Function could be found."));

    // Off on a channel that shows something empties it at once.
    d.record(1).effectDuration = 1000;
    QVERIFY(d.call(QStringLiteral("OverlayInput2In"), QStringLiteral("3")).ok);
    QVERIFY(d.call(QStringLiteral("OverlayInput2Off")).ok);
    // The effect lasts 1000 ms and no tick has passed, so Off skips the way out that
    // OverlayInput2Out would play.
    QCOMPARE(d.channel(1).state, int(OverlayChannel::Off));
    QVERIFY(d.channel(1).key.isNull());
}

void OverlayFunctionsTest::inLastZoomAndPreview()
{
    OverlayDesk d;
    // Cut has no animation, so each state below can be checked straight after its call without a
    // tick.
    d.record(3).effect = QStringLiteral("Cut");
    QVERIFY(d.call(QStringLiteral("overlayINPUT4in"), QStringLiteral("B")).ok);
    QCOMPARE(d.channel(3).key, d.b);
    // In again with the same input keeps it on (no toggle).
    QVERIFY(d.call(QStringLiteral("OverlayInput4In"), QStringLiteral("B")).ok);
    // This is what sets In apart from the plain OverlayInput4, which would take the same input out
    // on a second call.
    QCOMPARE(d.channel(3).state, int(OverlayChannel::On));
    // Zoom: nothing on a full-screen channel, flips on picture in picture.
    QVERIFY(d.call(QStringLiteral("OverlayInput4Zoom")).ok);
    // The call reports success but leaves the flag alone, because the record is not picture in
    // picture yet.
    QVERIFY(!d.channel(3).zoomed);
    // Type 1 is picture in picture and 0 is full screen, as the setOverlayType rows show.
    d.record(3).type = 1;
    QVERIFY(d.call(QStringLiteral("OverlayInput4Zoom")).ok);
    QVERIFY(d.channel(3).zoomed);
    // Last takes it out, then brings it back.
    QVERIFY(d.call(QStringLiteral("OverlayInput4Last")).ok);
    QCOMPARE(d.channel(3).state, int(OverlayChannel::Off));
    QVERIFY(d.call(QStringLiteral("OverlayInput4Last")).ok);
    // No input was passed to Last, so the channel's former input had to be remembered across the
    // time it was off.
    QCOMPARE(d.channel(3).key, d.b);
    // Loaded on preview for the next transition.
    QVERIFY(d.call(QStringLiteral("PreviewOverlayInput6"), QStringLiteral("A")).ok);
    QCOMPARE(d.channel(5).state, int(OverlayChannel::Preview));
    QCOMPARE(d.call(QStringLiteral("PreviewOverlayInput6"), QStringLiteral("Q")).message,
             QStringLiteral("Input not found: Q"));
    // The failed lookup of "Q" must not drop what was loaded before it: input A stays on the
    // channel.
    QCOMPARE(d.channel(5).key, d.a);
}

void OverlayFunctionsTest::allOffLeavesStingerRecords()
{
    OverlayDesk d;
    // Leaves channel 1 still animating in when AllOff arrives, so the test covers a channel in
    // mid-effect.
    d.record(0).effectDuration = 1000;
    QVERIFY(d.call(QStringLiteral("OverlayInput1In"), QStringLiteral("A")).ok);
    // Channel 8 is loaded but not shown; AllOff has to clear this state as well.
    QVERIFY(d.call(QStringLiteral("PreviewOverlayInput8"), QStringLiteral("B")).ok);
    // Written directly because no numbered overlay function reaches past channel 8.
    d.channel(8).key = d.c;  // a channel above 8, switched by something else
    d.channel(8).state = OverlayChannel::On;
    QVERIFY(d.call(QStringLiteral("OverlayInputAllOff")).ok);
    QCOMPARE(d.channel(0).state, int(OverlayChannel::Off));
    // None rather than Out: AllOff drops the running animation and does not start another.
    QCOMPARE(d.channel(0).anim, OverlayAnim::None);
    QCOMPARE(d.channel(7).state, int(OverlayChannel::Off));
    // Index 8 is the ninth channel, just past the range AllOff covers, so it must stay on.
    QCOMPARE(d.channel(8).state, int(OverlayChannel::On));
}

void OverlayFunctionsTest::setOverlayType_data()
{
    QTest::addColumn<QString>("value");
    // 0 marks a row that must be refused, in which case nothing may be written.
    QTest::addColumn<int>("record");  // 1-based record written
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    const QString format = QStringLiteral("Value must be \"<1-16>,Fullscreen|PictureInPicture\".");
    QTest::newRow("pip") << "2,pip" << 2 << 1 << "";
    QTest::newRow("long name") << "16,PictureInPicture" << 16 << 1 << "";
    // Blanks around both parts are trimmed, and the channel is read as a number, so "02" below
    // also means 2.
    QTest::newRow("blanks") << " 2 , Fullscreen " << 2 << 0 << "";
    QTest::newRow("leading zero") << "02,PiP" << 2 << 1 << "";
    // A channel that is out of range or not a number gets the general format message. The type has
    // its own message once the channel is good, as in the "3,Corner" row.
    QTest::newRow("17") << "17,PiP" << 0 << 0 << format;
    QTest::newRow("0") << "0,PiP" << 0 << 0 << format;
    QTest::newRow("x") << "x,PiP" << 0 << 0 << format;
    QTest::newRow("no comma") << "PiP" << 0 << 0 << format;
    QTest::newRow("empty") << "" << 0 << 0 << format;
    QTest::newRow("unknown type") << "3,Corner" << 0 << 0 << "Unknown overlay type: Corner";
}

void OverlayFunctionsTest::setOverlayType()
{
    QFETCH(QString, value);
    QFETCH(int, record);
    QFETCH(int, type);
    QFETCH(QString, message);
    OverlayDesk d;
    // Presets the opposite type, for example 0 when 1 is expected, so a call that wrote nothing
    // could not pass. Rows with record 0 are skipped since they have no record to prepare.
    if (record > 0)
        d.record(record - 1).type = 1 - type;
    // Taken after the preset, so a refused call is compared with the settings as they stood just
    // before it.
    const auto before = d.state().overlaySettings;
    const FunctionResult r = d.call(QStringLiteral("SetOverlayType"), QString(), value);
    QCOMPARE(r.ok, message.isEmpty());
    if (!r.ok) {
        QCOMPARE(r.message, message);
        QCOMPARE(d.state().overlaySettings, before);
    } else {
        QCOMPARE(d.record(record - 1).type, type);
    }
}

void OverlayFunctionsTest::setOverlayTypeUnzooms()
{
    OverlayDesk d;
    d.record(0).type = 1;
    d.record(0).effect = QStringLiteral("Cut");
    QVERIFY(d.call(QStringLiteral("OverlayInput1In"), QStringLiteral("A")).ok);
    QVERIFY(d.call(QStringLiteral("OverlayInput1Zoom")).ok);
    QVERIFY(d.channel(0).zoomed);
    const quint64 revision = d.engine.stateRevision();
    // The channel is already picture in picture, so the type itself does not change. The call
    // still resets the zoom, and that counts as a change of state.
    QVERIFY(d.call(QStringLiteral("SetOverlayType"), QString(), QStringLiteral("1,PiP")).ok);
    QVERIFY(!d.channel(0).zoomed);
    QVERIFY(d.engine.stateRevision() > revision);
}

void OverlayFunctionsTest::setOverlayEffect_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("effect");  // of record 3 afterwards
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("message");
    // Record 3 starts as Fade, 500 ms.
    QTest::newRow("canonical") << "3, merge" << "" << "Merge" << 500 << "";
    // Blanks around the duration are accepted. An empty duration, as in the row above, keeps the
    // record's 500 ms.
    QTest::newRow("with duration") << "3,Wipe" << " 250 " << "Wipe" << 250 << "";
    QTest::newRow("cut") << "3,cut" << "0" << "Cut" << 0 << "";
    // Refused even though it names a stinger: an overlay record takes plain effects. The record
    // must keep Fade.
    QTest::newRow("stinger") << "3,Stinger2" << "" << "Fade" << 500 << "Unknown overlay effect: Stinger2";
    QTest::newRow("unknown") << "3,Dissolve" << "" << "Fade" << 500 << "Unknown overlay effect: Dissolve";
    // The effect name is valid here, but a bad duration refuses the whole call, so Zoom must not
    // be stored on its own.
    QTest::newRow("negative duration") << "3,Zoom" << "-5" << "Fade" << 500
                                       << "Duration must be a number of milliseconds.";
    // Durations must be whole numbers, unlike AutoOff and StingerCutPoint below, which accept a
    // fraction and cut it off.
    QTest::newRow("fractional duration") << "3,Zoom" << "1.5" << "Fade" << 500
                                         << "Duration must be a number of milliseconds.";
    QTest::newRow("format") << "Zoom" << "" << "Fade" << 500 << "Value must be \"<1-16>,<Effect>\".";
}

void OverlayFunctionsTest::setOverlayEffect()
{
    QFETCH(QString, value);
    QFETCH(QString, duration);
    QFETCH(QString, effect);
    QFETCH(int, ms);
    QFETCH(QString, message);
    OverlayDesk d;
    const FunctionResult r = d.call(QStringLiteral("SetOverlayEffect"), QString(), value, duration);
    QCOMPARE(r.ok, message.isEmpty());
    QCOMPARE(r.message, r.ok ? successMessage() : message);
    // The effect is stored in its canonical spelling: "merge" in the value is read back as
    // "Merge".
    QCOMPARE(d.record(2).effect, effect);
    QCOMPARE(d.record(2).effectDuration, ms);
}

void OverlayFunctionsTest::setOverlayProperty_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field");     // record field read back, "" when refused
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("message");
    const QString format = QStringLiteral("Value must be \"<1-16>,<Property>,<value>\".");
    const QString slot = QStringLiteral("Stinger settings belong to slots 9-16 (Stinger 1-8).");
    // "zoomAll" is not a record field but a marker for the test, which then checks zoom, zoomX and
    // zoomY together.
    QTest::newRow("zoom sets all three") << "1,Zoom,0.5" << "zoomAll" << QVariant(0.5) << "";
    QTest::newRow("zoomx 4") << "1,ZoomX,4" << "zoomX" << QVariant(4.0) << "";
    QTest::newRow("zoomx 4.01") << "1,ZoomX,4.01" << "" << QVariant() << "ZoomX must be 0-4.";
    // Typed as "zoomy" but reported as "ZoomY": the zoom messages use the canonical name, while
    // the rotation message further down repeats the name as typed.
    QTest::newRow("zoomy negative") << "1,zoomy,-0.1" << "" << QVariant() << "ZoomY must be 0-4.";
    QTest::newRow("zoom word") << "1,Zoom,big" << "" << QVariant() << "Zoom must be 0-4.";
    // "nan" parses as a number and fails every comparison, so a check for below 0 or above 4 would
    // miss it.
    QTest::newRow("zoom nan") << "1,Zoom,nan" << "" << QVariant() << "Zoom must be 0-4.";
    QTest::newRow("panx -2") << "1,PanX,-2" << "panX" << QVariant(-2.0) << "";
    QTest::newRow("panx -2.5") << "1,PanX,-2.5" << "" << QVariant() << "PanX must be -2..2.";
    QTest::newRow("pany exponent") << "1,PanY,1e-1" << "panY" << QVariant(0.1) << "";
    QTest::newRow("pany 3") << "1,PanY,3" << "" << QVariant() << "PanY must be -2..2.";
    QTest::newRow("crop right") << "4,CropRight,0.25" << "cropRight" << QVariant(0.25) << "";
    // The message says "Crop" for this side without naming CropTop.
    QTest::newRow("crop 1.5") << "1,CropTop,1.5" << "" << QVariant() << "Crop must be 0-1.";
    QTest::newRow("colour without #") << "1,BorderColour,FF0000" << "borderColour" << QVariant(QColor(Qt::red)) << "";
    QTest::newRow("color with #") << "1,bordercolor,#ff0000" << "borderColour" << QVariant(QColor(Qt::red)) << "";
    // The hex form is accepted with or without #, but a colour name is not, although QColor itself
    // would understand "red".
    QTest::newRow("colour name") << "1,BorderColour,red" << "" << QVariant() << "Invalid colour: red";
    QTest::newRow("thickness") << "1,BorderThickness,500" << "borderThickness" << QVariant(500.0) << "";
    QTest::newRow("thickness 501") << "1,BorderThickness,501" << "" << QVariant() << "BorderThickness must be 0-500.";
    QTest::newRow("radius -1") << "1,BorderRadius,-1" << "" << QVariant() << "BorderRadius must be 0-500.";
    QTest::newRow("rotate z") << "1,RotateZ,-360" << "rotateZ" << QVariant(-360.0) << "";
    QTest::newRow("rotate z 400") << "1,RotateZ,400" << "" << QVariant() << "RotateZ must be -360 to 360 degrees.";
    QTest::newRow("rotate named as written") << "1,rotatez,400" << "" << QVariant()
                                             << "rotatez must be -360 to 360 degrees.";
    // The fraction is cut off, not rounded: 1500.9 becomes 1500. SetPosition, in contrast, rounds.
    QTest::newRow("auto off cut") << "1,AutoOff,1500.9" << "autoOff" << QVariant(1500) << "";
    QTest::newRow("auto off word") << "1,AutoOff,abc" << "" << QVariant() << "AutoOff must be milliseconds (0 = off).";
    // A day has 24 * 60 * 60 * 1000 = 86400000 ms; this value is one more.
    QTest::newRow("auto off day") << "1,AutoOff,86400001" << "" << QVariant()
                                  << "AutoOff must be milliseconds (0 = off).";
    QTest::newRow("alpha 255") << "1,Alpha,255" << "alpha" << QVariant(1.0) << "";
    // Alpha is given as 0-255 but stored as 0-1, so 128 is stored as 128 / 255, about 0.502.
    QTest::newRow("alpha 128") << "1,Alpha,128" << "alpha" << QVariant(128.0 / 255.0) << "";
    QTest::newRow("alpha 256") << "1,Alpha,256" << "" << QVariant() << "Alpha must be 0-255.";
    QTest::newRow("cut point") << "16,StingerCutPoint,1200.7" << "stingerCutPoint" << QVariant(1200) << "";
    QTest::newRow("cut point big") << "9,StingerCutPoint,600001" << "" << QVariant()
                                   << "StingerCutPoint must be milliseconds.";
    // Slot 8 is the last overlay and 9 the first stinger. The number 100 would be fine on a
    // stinger slot, so the refusal comes from the slot alone.
    QTest::newRow("cut point on overlay") << "8,StingerCutPoint,100" << "" << QVariant() << slot;
    QTest::newRow("stinger input on overlay") << "1,StingerInput,2" << "" << QVariant() << slot;
    QTest::newRow("under overlays true") << "9,StingerUnderOverlays,TRUE" << "under" << QVariant(true) << "";
    // Anything other than "true" in some letter case is not an error here: "yes" succeeds and
    // stores false.
    QTest::newRow("under overlays yes") << "9,StingerUnderOverlays,yes" << "under" << QVariant(false) << "";
    QTest::newRow("under overlays on overlay") << "2,StingerUnderOverlays,True" << "" << QVariant() << slot;
    QTest::newRow("unknown property") << "1,Blur,3" << "" << QVariant() << "Unknown overlay property: Blur";
    // The second comma is missing, which is a format error. With the comma present an empty value
    // can be valid, as stingerInput() shows by clearing the input.
    QTest::newRow("no value part") << "1,Zoom" << "" << QVariant() << format;
    QTest::newRow("no property") << "1," << "" << QVariant() << format;
    QTest::newRow("bad channel") << "17,Zoom,1" << "" << QVariant() << format;
}

void OverlayFunctionsTest::setOverlayProperty()
{
    QFETCH(QString, value);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    QFETCH(QString, message);
    OverlayDesk d;
    // Slot 9 starts as true so that the "yes" row has to write false to pass.
    d.record(8).stingerUnderOverlays = true;
    const auto before = d.state().overlaySettings;
    const quint64 revision = d.engine.stateRevision();
    const FunctionResult r = d.call(QStringLiteral("SetOverlayProperty"), QString(), value);
    QCOMPARE(r.ok, message.isEmpty());
    QCOMPARE(r.message, r.ok ? successMessage() : message);
    // The revision must rise exactly when the call succeeds. This holds for the TRUE row too,
    // where the slot already has that value.
    QCOMPARE(d.engine.stateRevision() > revision, r.ok);
    if (!r.ok) {
        QCOMPARE(d.state().overlaySettings, before);
        return;
    }
    // Reads the slot back from the value itself: "16,StingerCutPoint,1200.7" gives 16, hence
    // record 15. Refused rows have returned by now, so the number is valid.
    const int record = value.section(QLatin1Char(','), 0, 0).toInt() - 1;
    const OverlaySettings& s = d.record(record);
    if (field == QLatin1String("zoomAll")) {
        QCOMPARE(s.zoom, expected.toDouble());
        QCOMPARE(s.zoomX, expected.toDouble());
        QCOMPARE(s.zoomY, expected.toDouble());
    } else if (field == QLatin1String("borderColour")) {
        QCOMPARE(s.borderColour, expected.value<QColor>());
    } else if (field == QLatin1String("autoOff")) {
        QCOMPARE(s.autoOff, expected.toInt());
    } else if (field == QLatin1String("stingerCutPoint")) {
        QCOMPARE(s.stingerCutPoint, expected.toInt());
    } else if (field == QLatin1String("under")) {
        QCOMPARE(s.stingerUnderOverlays, expected.toBool());
    } else {
        // A field name missing from this chain ends in NaN, which does not match the expected
        // number, so a mistyped row fails instead of passing unnoticed.
        const double actual = field == QLatin1String("zoomX") ? s.zoomX
            : field == QLatin1String("panX")                  ? s.panX
            : field == QLatin1String("panY")                  ? s.panY
            : field == QLatin1String("cropRight")             ? s.cropRight
            : field == QLatin1String("borderThickness")       ? s.borderThickness
            : field == QLatin1String("rotateZ")               ? s.rotateZ
            : field == QLatin1String("alpha")                 ? s.alpha
                                                              : qQNaN();
        QCOMPARE(actual, expected.toDouble());
    }
}

void OverlayFunctionsTest::stingerInput()
{
    OverlayDesk d;
    // A title holding commas is resolved whole.
    QVERIFY(d.call(QStringLiteral("SetOverlayProperty"), QString(), QStringLiteral("9,StingerInput,Intro, part 2")).ok);
    // The value is "9,StingerInput,Intro, part 2". The slot and the property end at the first two
    // commas and the rest, comma included, is the title of the third input.
    QCOMPARE(d.record(8).stingerInput, d.c);
    // The desk has three inputs, so number 7 finds none. The check after it shows that the failed
    // lookup keeps the earlier input.
    QCOMPARE(d.call(QStringLiteral("SetOverlayProperty"), QString(), QStringLiteral("9,StingerInput,7")).message,
             QStringLiteral("Input not found: 7"));
    QCOMPARE(d.record(8).stingerInput, d.c);
    // Nothing after the second comma means no input: the call succeeds and the stored id becomes
    // null.
    QVERIFY(d.call(QStringLiteral("SetOverlayProperty"), QString(), QStringLiteral("9,StingerInput,")).ok);
    QVERIFY(d.record(8).stingerInput.isNull());
}

// As in the media tests, no display is needed, and the .moc include must follow for the Q_OBJECT
// class defined above.
QTEST_GUILESS_MAIN(OverlayFunctionsTest)
#include "tst_overlayfunctions.moc"
