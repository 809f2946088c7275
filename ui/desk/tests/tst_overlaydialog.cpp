// The overlay channels dialog: its set-up, what OK sends for each kind of
// edit (and that nothing else goes out), the cross-updates of its controls,
// the frames unit, the stinger slots, the rotation axis and Cancel. Every
// call it sends is seen on the engine's functionExecuted.
#include "engine/engine.h"
#include "ui/desk/overlaysettingsdialog.h"
#include "ui/desk/pippreview.h"
#include "ui/desk/tests/deskrig.h"
#include "ui/theme/colourbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace tolv;
using ui::OverlaySettingsDialog;

namespace {

// A shown dialog over a rig, with a spy on the calls the engine runs from
// the moment it is built.
struct Dialog {
    // The parameter has the member's name, so rig.context here reads the argument. The rig is kept
    // by reference and has to outlive this object, which is why each test declares the rig first.
    explicit Dialog(test::DeskRig& rig)
        : rig(rig)
        , dialog(rig.context)
    {
        // Showing comes first so that clicks land on a shown window and a later isVisible() check
        // can tell that OK closed it.
        dialog.show();
    }
    // findChild matches class and object name together, so a control of the right name but another
    // class also gives null.
    template <class T> T* get(const char* name) const
    {
        T* widget = dialog.findChild<T*>(QLatin1String(name));
        if (!widget)
            qWarning("no control %s", name);
        return widget;
    }
    // Channels count from 1 and combo rows from 0: channel(9) picks row 8, the first stinger slot.
    void channel(int n) { get<QComboBox>("channel")->setCurrentIndex(n - 1); }
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    void ok() { click("ok"); }
    // Every call the dialog made, as "function value".
    QStringList calls() const { return test::callLines(spy); }

    test::DeskRig& rig;
    // Members are built in declaration order: the spy needs rig before it, and stands before
    // dialog so that it is already listening while the dialog is constructed.
    QSignalSpy spy{&rig.engine, &Engine::functionExecuted};
    OverlaySettingsDialog dialog;
};

// Sets a property of a channel through the engine, as another controller.
void overlayProperty(test::DeskRig& rig, const QString& value)
{
    // The value reads "channel,property,value" with the channel counted from 1. QVERIFY returns
    // from this helper alone, so after a refused call the test is marked failed but its caller
    // runs on.
    QVERIFY(rig.engine.dispatch(QStringLiteral("SetOverlayProperty"), QString(), value).ok);
}

} // namespace

// Each test builds its own rig, so edits in one cannot reach another and the expected defaults,
// such as a zoom of 0.5, hold at every start.
class OverlayDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(test::prepareDesk()); }

    // Qt Test gives this name no special meaning; it runs once as an ordinary test, not before
    // each of the others.
    void setUp()
    {
        test::DeskRig rig;
        Dialog d(rig);
        QCOMPARE(d.dialog.windowTitle(), QStringLiteral("오버레이 설정"));
        QCOMPARE(d.dialog.objectName(), QStringLiteral("overlaySettings"));
        // The dialog's own rules have to come last, because among style rules of equal weight the
        // later one wins.
        QVERIFY(d.dialog.styleSheet().endsWith(
            QStringLiteral("QDialog#overlaySettings { background: #f3f4f6; } QGroupBox { color: #1d2126; }")));
        QVERIFY(d.dialog.styleSheet().contains(QStringLiteral("zevoLightPane")));
        QStringList channels;
        const QComboBox* box = d.get<QComboBox>("channel");
        // Joins each row's text and data, so one comparison covers order, labels and numbers. The
        // stinger slots carry on the count: slot 1 holds 9.
        for (int i = 0; i < box->count(); ++i)
            channels << box->itemText(i) + QLatin1Char('=') + box->itemData(i).toString();
        QCOMPARE(channels, QStringList({"1=1", "2=2", "3=3", "4=4", "5=5", "6=6", "7=7", "8=8", "스팅어 1=9",
                                        "스팅어 2=10", "스팅어 3=11", "스팅어 4=12", "스팅어 5=13", "스팅어 6=14",
                                        "스팅어 7=15", "스팅어 8=16"}));
        QCOMPARE(d.get<QComboBox>("type")->itemText(1), QStringLiteral("PictureInPicture"));
        QCOMPARE(d.get<QComboBox>("effect")->itemData(0).toString(), QStringLiteral("Fade"));
        QCOMPARE(d.get<QComboBox>("effect")->itemText(0), QStringLiteral("페이드"));
        QCOMPARE(d.dialog.slot(), 0);
        // Fullscreen channel 1: the group and its preview are off.
        QVERIFY(!d.get<QGroupBox>("pip")->isEnabled());
        QVERIFY(!d.dialog.findChild<ui::PipPreview*>()->isActive());
        // isHidden() asks about the widget's own flag, so the answer does not depend on whether
        // its parents are on screen.
        QVERIFY(d.get<QWidget>("stinger")->isHidden());
        QVERIFY(!d.get<QSlider>("alpha")->isEnabled());
        // Picture in picture enables the group and the preview's box at once.
        d.get<QComboBox>("type")->setCurrentIndex(1);
        QVERIFY(d.get<QGroupBox>("pip")->isEnabled());
        QVERIFY(d.dialog.findChild<ui::PipPreview*>()->isActive());
    }

    // OK over every channel shown, untouched, sends nothing; values set by
    // the engine that the controls hold come back unchanged.
    void okWithoutEditsSendsNothing()
    {
        test::DeskRig rig;
        // Set before the dialog exists, so these values are part of the copy it takes and their
        // calls stay out of the spy.
        overlayProperty(rig, QStringLiteral("4,PanX,-1.25"));
        overlayProperty(rig, QStringLiteral("4,BorderColour,#336699"));
        overlayProperty(rig, QStringLiteral("4,RotateX,45"));
        QVERIFY(rig.engine.dispatch(QStringLiteral("SetOverlayType"), QString(), QStringLiteral("4,PiP")).ok);
        Dialog d(rig);
        // Choosing a channel fills the controls, and leaving it stores them back. Visiting all
        // sixteen would expose any value altered by that round trip as an unwanted call on OK.
        for (int n = 1; n <= 16; ++n)
            d.channel(n);
        d.ok();
        QCOMPARE(d.calls(), QStringList());
        QVERIFY(!d.dialog.isVisible());
    }

    void cancelSendsNothing()
    {
        test::DeskRig rig;
        Dialog d(rig);
        d.get<QSpinBox>("effectDuration")->setValue(900);
        // Moving on stores the 900 in the dialog's copy, so Cancel has to drop a kept edit as well
        // as the one still in the controls.
        d.channel(2);
        d.get<QComboBox>("type")->setCurrentIndex(1);
        d.click("cancel");
        QCOMPARE(d.calls(), QStringList());
        QCOMPARE(rig.engine.state().overlaySettings[0].effectDuration, 500);
    }

    // Channel 3's edit is kept when channel 5 is chosen and goes out first.
    void editsOfTwoChannelsInChannelOrder()
    {
        test::DeskRig rig;
        Dialog d(rig);
        d.channel(5);
        d.get<QComboBox>("type")->setCurrentIndex(1);
        // Leaving channel 5 keeps its new type, which goes out later although it is not chosen
        // again after the return.
        d.channel(3);
        d.get<QSpinBox>("autoOff")->setValue(2500);
        d.channel(5);
        d.get<QDoubleSpinBox>("panY")->setValue(-0.5);
        d.ok();
        // Calls follow channel numbers, not the order of editing, and within channel 5 the type
        // precedes the property.
        QCOMPARE(d.calls(), QStringList({"SetOverlayProperty 3,AutoOff,2500", "SetOverlayType 5,PictureInPicture",
                                         "SetOverlayProperty 5,PanY,-0.5"}));
        QCOMPARE(rig.engine.state().overlaySettings[2].autoOff, 2500);
        QCOMPARE(rig.engine.state().overlaySettings[4].type, 1);
    }

    void zoomXSendsTheThreeZooms()
    {
        test::DeskRig rig;
        QVERIFY(rig.engine.dispatch(QStringLiteral("SetOverlayType"), QString(), QStringLiteral("1,PiP")).ok);
        Dialog d(rig);
        QVERIFY(d.get<QGroupBox>("pip")->isEnabled());
        QVERIFY(d.dialog.findChild<ui::PipPreview*>()->isActive());
        d.get<QDoubleSpinBox>("zoomX")->setValue(0.75);
        QCOMPARE(d.dialog.findChild<ui::PipPreview*>()->zoomX(), 0.75);
        d.ok();
        // One changed axis sends all three values, with Zoom ahead of the axes. The state checks
        // that follow show that ZoomX's 0.75 is what stays, not the 0.5 of Zoom.
        QCOMPARE(d.calls(), QStringList({"SetOverlayProperty 1,Zoom,0.5", "SetOverlayProperty 1,ZoomX,0.75",
                                         "SetOverlayProperty 1,ZoomY,0.5"}));
        QCOMPARE(rig.engine.state().overlaySettings[0].zoomX, 0.75);
        QCOMPARE(rig.engine.state().overlaySettings[0].zoomY, 0.5);
    }

    void zoomBoxAndItsReset()
    {
        test::DeskRig rig;
        Dialog d(rig);
        d.get<QComboBox>("type")->setCurrentIndex(1);
        auto* zoom = d.get<QDoubleSpinBox>("zoom");
        auto* zoomX = d.get<QDoubleSpinBox>("zoomX");
        auto* zoomY = d.get<QDoubleSpinBox>("zoomY");
        zoom->setValue(1.2);
        QCOMPARE(zoomX->value(), 1.2);
        QCOMPARE(zoomY->value(), 1.2);
        // Sets the axes apart, X at 2.0 and Y at 1.2, so the reset has to bring back two different
        // values.
        zoomX->setValue(2.0);
        d.click("reset.zoom");
        QCOMPARE(zoom->value(), 0.5);
        QCOMPARE(zoomX->value(), 0.5);
        QCOMPARE(zoomY->value(), 0.5);
        d.get<QDoubleSpinBox>("panX")->setValue(1.0);
        d.click("reset.panX");
        // The pan's reset value is 0.4, not zero.
        QCOMPARE(d.get<QDoubleSpinBox>("panX")->value(), 0.4);
        // A drag on the preview reaches the pan boxes.
        auto* preview = d.dialog.findChild<ui::PipPreview*>();
        // The signal is raised directly in place of a mouse drag. It carries positions, not
        // offsets: panX stands at 0.4 and becomes -0.25, not 0.15.
        emit preview->moved(-0.25, 1.5);
        QCOMPARE(d.get<QDoubleSpinBox>("panX")->value(), -0.25);
        QCOMPARE(d.get<QDoubleSpinBox>("panY")->value(), 1.5);
        QCOMPARE(preview->panY(), 1.5);
    }

    void framesUnit_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("ms");
        // The test enters 30 frames, and 30 * 1000 / 25 gives 1200 ms.
        QTest::newRow("25 fps") << 25.0 << 1200;
        // Rates under 1 count as 1: 30 * 1000 / 1 is 30000, where 0.5 itself would give 60000.
        QTest::newRow("below 1 fps") << 0.5 << 30000;
        // 30 * 1000 / 59.94 is about 500.5, which becomes 501. Cutting off the fraction would give
        // 500, and rounding each frame to 17 ms would give 510.
        QTest::newRow("59.94 fps") << 59.94 << 501;
    }
    void framesUnit()
    {
        QFETCH(double, rate);
        QFETCH(int, ms);
        test::DeskRig rig;
        Settings settings = rig.engine.settings();
        settings.display.frameRate = rate;
        rig.engine.setSettings(settings);
        Dialog d(rig);
        d.get<QSpinBox>("autoOff")->setValue(30);
        // Row 1 is frames. Changing the unit leaves the number alone, so the 30 already entered is
        // now read as 30 frames.
        d.get<QComboBox>("autoOffUnit")->setCurrentIndex(1);
        d.ok();
        QCOMPARE(d.calls(), QStringList({QStringLiteral("SetOverlayProperty 1,AutoOff,%1").arg(ms)}));
        QCOMPARE(rig.engine.state().overlaySettings[0].autoOff, ms);
    }

    // A cut point entered in frames beyond the engine's limit is refused
    // there; the slot keeps its cut point.
    void cutPointInFramesBeyondTheLimit()
    {
        test::DeskRig rig;
        Dialog d(rig);
        d.channel(9);
        d.get<QSpinBox>("cutPoint")->setValue(600000);
        d.get<QComboBox>("cutPointUnit")->setCurrentIndex(1);
        d.ok();
        QCOMPARE(d.calls().size(), 1);
        // Only the start is compared, since the milliseconds after it depend on the rig's frame
        // rate.
        QVERIFY(d.calls().first().startsWith(QStringLiteral("SetOverlayProperty 9,StingerCutPoint,")));
        // The signal's first argument is the call and its second the result. The dialog sends the
        // value without holding it back, and the refusal shows in the result.
        QVERIFY(!d.spy.first().at(1).value<FunctionResult>().ok);
        QCOMPARE(rig.engine.state().overlaySettings[8].stingerCutPoint, 0);
    }

    void stingerSlot()
    {
        test::DeskRig rig;
        const QUuid clip = rig.addInput(InputType::Colour, QStringLiteral("Wipe clip"));
        overlayProperty(rig, QStringLiteral("10,StingerInput,%1").arg(clip.toString(QUuid::WithoutBraces)));
        Dialog d(rig);
        d.channel(10);
        QVERIFY(!d.get<QWidget>("stinger")->isHidden());
        QVERIFY(!d.get<QComboBox>("type")->isEnabled());
        QVERIFY(!d.get<QGroupBox>("pip")->isEnabled());
        QVERIFY(!d.dialog.findChild<ui::PipPreview*>()->isActive());
        auto* input = d.get<QComboBox>("stingerInput");
        // The label is the input's number and its name; the clip is the third input in this rig.
        QCOMPARE(input->currentText(), QStringLiteral("3 Wipe clip"));
        // The type of a slot never goes out, even when its box says so.
        d.get<QComboBox>("type")->setCurrentIndex(1);
        QVERIFY(!d.get<QGroupBox>("pip")->isEnabled());
        // Row 0 stands for no input and goes out as an empty value after the last comma, which the
        // engine stores as a null id.
        input->setCurrentIndex(0);
        QCOMPARE(input->currentText(), QStringLiteral("없음"));
        d.get<QCheckBox>("underOverlays")->setChecked(true);
        d.get<QSpinBox>("cutPoint")->setValue(800);
        d.ok();
        // The order is fixed by the dialog: the cut point precedes the check box's value, though
        // the box was ticked first.
        QCOMPARE(d.calls(), QStringList({"SetOverlayProperty 10,StingerInput,", "SetOverlayProperty 10,StingerCutPoint,800",
                                         "SetOverlayProperty 10,StingerUnderOverlays,True"}));
        const OverlaySettings& slot = rig.engine.state().overlaySettings[9];
        QVERIFY(slot.stingerInput.isNull());
        QCOMPARE(slot.stingerCutPoint, 800);
        QVERIFY(slot.stingerUnderOverlays);
        QCOMPARE(slot.type, 0);
    }

    void effectGoesOutWithItsDuration()
    {
        test::DeskRig rig;
        Dialog d(rig);
        d.channel(2);
        auto* effect = d.get<QComboBox>("effect");
        // Looked up by data because the visible text is translated, while the data holds the name
        // the engine takes.
        effect->setCurrentIndex(effect->findData(QStringLiteral("Wipe")));
        d.get<QSpinBox>("effectDuration")->setValue(1200);
        d.ok();
        QCOMPARE(d.spy.size(), 1);
        // The duration travels in a field of its own, which the "function value" lines leave out,
        // so the recorded call itself is read.
        const auto call = d.spy.first().first().value<FunctionCall>();
        QCOMPARE(call.function, QStringLiteral("SetOverlayEffect"));
        QCOMPARE(call.value, QStringLiteral("2,Wipe"));
        QCOMPARE(call.duration, QStringLiteral("1200"));
        QCOMPARE(call.origin, Origin::Operator);
        QCOMPARE(rig.engine.state().overlaySettings[1].effect, QStringLiteral("Wipe"));
        QCOMPARE(rig.engine.state().overlaySettings[1].effectDuration, 1200);
    }

    // A channel never shown keeps the dialog's copy: a change another
    // controller made meanwhile is set back, with ten significant digits.
    void unshownChannelIsSetBackWithTenDigits()
    {
        test::DeskRig rig;
        overlayProperty(rig, QStringLiteral("6,CropLeft,0.1234567891234"));
        Dialog d(rig);
        overlayProperty(rig, QStringLiteral("6,CropLeft,0.5"));
        // The spy also caught the other controller's call; clearing it leaves only what OK sends.
        d.spy.clear();
        d.ok();
        // Channel 1 is the one on show, so channel 6 does not pass through the controls and their
        // rounding. The zero before the point is not a significant digit, which leaves 1234567891.
        QCOMPARE(d.calls(), QStringList({"SetOverlayProperty 6,CropLeft,0.1234567891"}));
    }

    // Alpha is shown and never sent, although the record is stored.
    void alphaIsNeverSent()
    {
        test::DeskRig rig;
        overlayProperty(rig, QStringLiteral("1,Alpha,51"));
        Dialog d(rig);
        // The engine now differs from the dialog's 51. For another property such a difference
        // would be sent back on OK.
        overlayProperty(rig, QStringLiteral("1,Alpha,255"));
        d.spy.clear();
        QCOMPARE(d.get<QSlider>("alpha")->value(), 51);
        // A real edit makes channel 1 go out, which proves that alpha is left out even then.
        d.get<QDoubleSpinBox>("cropTop")->setValue(0.25);
        d.ok();
        QCOMPARE(d.calls(), QStringList({"SetOverlayProperty 1,CropTop,0.25"}));
    }

    void rotationAxisCycles()
    {
        test::DeskRig rig;
        Dialog d(rig);
        d.get<QComboBox>("type")->setCurrentIndex(1);
        auto* axis = d.get<QPushButton>("axis");
        auto* rotation = d.get<QDoubleSpinBox>("rotation");
        rotation->setValue(10);
        // One box serves three axes, starting at Z. Each click stores the box under the old axis
        // and loads the next: Z keeps 10 and X shows its 0.
        d.click("axis");
        QCOMPARE(axis->text(), QStringLiteral("X"));
        QCOMPARE(rotation->value(), 0.0);
        rotation->setValue(-20);
        d.click("axis");
        QCOMPARE(axis->text(), QStringLiteral("Y"));
        rotation->setValue(30);
        d.click("axis");
        QCOMPARE(axis->text(), QStringLiteral("Z"));
        QCOMPARE(rotation->value(), 10.0);
        d.click("axis");
        QCOMPARE(rotation->value(), -20.0);
        d.ok();
        // Sent as X, Y, Z, although the values were entered as Z, X, Y. The -20 is still in the
        // box when OK is clicked.
        QCOMPARE(d.calls(), QStringList({"SetOverlayType 1,PictureInPicture", "SetOverlayProperty 1,RotateX,-20",
                                         "SetOverlayProperty 1,RotateY,30", "SetOverlayProperty 1,RotateZ,10"}));
    }

    // A value the controls cannot hold comes back rounded once stored.
    void valueTheControlsCannotHold()
    {
        test::DeskRig rig;
        overlayProperty(rig, QStringLiteral("1,BorderThickness,2.6"));
        Dialog d(rig);
        d.ok();
        // The box holds whole numbers, so 2.6 shows as 3. OK stores the channel on show, and 3
        // differs from the engine's 2.6, so it goes out without any edit.
        QCOMPARE(d.calls(), QStringList({"SetOverlayProperty 1,BorderThickness,3"}));
        QCOMPARE(d.dialog.findChild<ui::ColourButton*>()->colour(), QColor(Qt::white));
    }

    // Run modally as the main window runs it: Escape closes it and sends
    // nothing.
    void escapeClosesTheModalDialog()
    {
        test::DeskRig rig;
        QSignalSpy spy(&rig.engine, &Engine::functionExecuted);
        OverlaySettingsDialog dialog(rig.context);
        // Queued before exec(), which blocks until the dialog closes; the timer fires once the
        // dialog's own event loop is running.
        QTimer::singleShot(0, &dialog, [&dialog] {
            QCOMPARE(QApplication::activeModalWidget(), &dialog);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(spy.size(), 0);
    }
};

// The test class is declared in a source file, so its moc output has to be included here for the
// class to link.
QTEST_MAIN(OverlayDialogTest)
#include "tst_overlaydialog.moc"
