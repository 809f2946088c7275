// The Position page and its designer offscreen, driven with clicks, keys
// and mouse drags and checked against the calls the engine received and the
// positions it then holds: the target picker, the rotation axis, row resets
// to a layer template, crop values in output pixels, copy and paste between
// inputs, the controls per target, refreshes that leave an edited slider
// alone, the border row; the designer's corner, edge and move drags with
// their limits, snapping, axis lock and Escape, where a press starts a
// drag, the hint and the on-air banner.
#include "engine/area.h"
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "ui/inputtabs/positiondesigner.h"
#include "ui/inputtabs/positiontab.h"
#include "ui/inputtabs/tests/videotabstest.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/tests/loadinputs.h"
#include "ui/theme/theme.h"
#include "video/layerpositions.h"
#include "video/videoarea.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <memory>

using namespace tolv;
using test::typeInto;
using ui::PositionDesigner;
using ui::PositionTab;
using ui::ValueSlider;

namespace {

// The plain form without braces is what the function values here carry, as in "1,<key>" for
// SetLayer, and what the expected call texts are built from.
QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// Three colour inputs "A", "B", "Cam" and, on demand, a position page for
// one of them over a host picture of the given size.
struct Rig {
    // The default host leaves 4 pixels around an 800 x 450 picture, which is the geometry px()
    // counts on; a test with another host size has to pass its own top.
    explicit Rig(QSize hostSize = QSize(808, 458))
    {
        // The production is set up before the inputs go in, and loadInputs returns their keys in
        // list order, so keys[0] is "A", keys[1] "B" and keys[2] "Cam".
        engine.newProduction();
        keys = loadInputs(engine, {{InputType::Colour, "A"}, {InputType::Colour, "B"}, {InputType::Colour, "Cam"}});
        host.resize(hostSize);
        host.show();
    }

    // Makes and shows the page, lets the pending events run and only then attaches the spy, so
    // calls made for the set-up stay out of sent(). Anything a test sets before open() is
    // therefore not recorded, while its own position() calls after open() are.
    PositionTab& open(int input, bool withHost = true)
    {
        tab = std::make_unique<PositionTab>(engine, keys[input], withHost ? &host : nullptr);
        tab->show();
        QCoreApplication::processEvents();
        spy = std::make_unique<QSignalSpy>(&engine, &Engine::functionExecuted);
        return *tab;
    }

    // Sends a function by name as the page would, addressed by the input's key; the result is
    // handed back so that a test can check a failure too.
    FunctionResult call(const QString& function, int input, const QString& value)
    {
        return ui::callFunction(engine, function, keyText(keys[input]), value);
    }
    // QVERIFY2 leaves just this helper when it fails: the test is marked as failed, but the
    // calling slot runs on.
    void position(int input, const QString& value)
    {
        QVERIFY2(call(QStringLiteral("SetInputPosition"), input, value).ok, qPrintable(value));
    }
    // Dereferences what the engine finds, so the input must still exist: after RemoveInput neither
    // this nor main() may be used for it. The reference shows the engine's current state, so a
    // test that needs an earlier position copies it.
    const InputItem& item(int input) const { return *engine.input(keys[input]); }
    const VideoPosition& main(int input) const { return item(input).video.position; }

    // The position calls the page and the designer sent since open(), as
    // "function input value".
    QStringList sent() const
    {
        // The spy holds every executed function. The name ending lets SetInputPosition and
        // PasteInputPosition through and drops the SetLayer, SetInputName or RemoveInput calls a
        // test makes in between.
        QStringList calls;
        for (const QList<QVariant>& row : *spy) {
            const FunctionCall call = row.at(0).value<FunctionCall>();
            if (call.function.endsWith(QLatin1String("InputPosition")))
                calls.append(call.function + QLatin1Char(' ') + call.input + QLatin1Char(' ') + call.value);
        }
        return calls;
    }
    // Only the values of the SetInputPosition calls for the page's input.
    QStringList values() const
    {
        // Splits the texts sent() builds, so part 0 is the function, part 1 the key and part 2 the
        // value. This relies on position values having no spaces, as in "0,CropX1,0.5".
        QStringList list;
        for (const QString& call : sent()) {
            const QStringList parts = call.split(QLatin1Char(' '));
            if (parts.at(0) == QLatin1String("SetInputPosition"))
                list.append(parts.at(2));
        }
        return list;
    }
    void clearSent() { spy->clear(); }

    // The order of the members matters. The engine is built from the clock, so the clock comes
    // first; destruction runs backwards, so the spy and the page go before the host and the engine
    // they refer to.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    QList<QUuid> keys;
    QWidget host;
    std::unique_ptr<PositionTab> tab;
    std::unique_ptr<QSignalSpy> spy;
};

// Searches the whole tree below the parent by object name and gives null when nothing of that type
// has the name, so a renamed control shows up as a null pointer in the test.
template <class T> T* child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QLatin1String(name));
}

ValueSlider* slider(QWidget* tab, const char* name)
{
    return child<ValueSlider>(tab, name);
}

// Sends a real mouse click instead of calling click(), so the button's own mouse handling takes
// part. A missing button fails the test with its name.
void click(QWidget* tab, const char* name)
{
    QAbstractButton* button = child<QAbstractButton>(tab, name);
    QVERIFY2(button, name);
    // A check box takes clicks on its box and its text only.
    const QPoint at = qobject_cast<QCheckBox*>(button) ? QPoint(8, button->height() / 2) : QPoint();
    // A null point makes QTest click the middle of the button. For a wide check box that could lie
    // beyond its text, hence the point 8 pixels in from the left.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}


// A point of the frame (units) in the designer's pixels: the 808 x 458 host
// shows the 1920 x 1080 frame at (4, 4), 800 x 450.
QPoint px(double x, double y, double top = 4)
{
    // Rounds to the nearest pixel: px(0.75, 0.65) is x 4 + 600 = 604 and y 4 + 292.5, which
    // becomes 297. A half pixel like this is why expected values are worked out from the pixel
    // where it matters. A host of another height passes the frame's top, 75 for 600 pixels.
    return QPoint(int(std::lround(4 + x * 800)), int(std::lround(top + y * 450)));
}

// A left drag on the designer from one point through the others, released
// at the last one.
void drag(PositionDesigner* designer, QPoint from, const QList<QPoint>& through,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The press carries no modifiers; they count from the first move on, as when a key goes down
    // during the drag. With no further points this is a press and release in one place.
    QTest::mousePress(designer, Qt::LeftButton, Qt::NoModifier, from);
    for (const QPoint& point : through)
        QTest::mouseEvent(QTest::MouseMove, designer, Qt::NoButton, modifiers, point);
    QTest::mouseRelease(designer, Qt::LeftButton, modifiers, through.isEmpty() ? from : through.last());
}

// An absolute tolerance, so it also works for an expected 0, where the relative comparison
// QCOMPARE makes for doubles is of little use.
bool near(double a, double b, double tolerance = 1e-9)
{
    return std::abs(a - b) <= tolerance;
}

} // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data fills the table for the
// slot of the same name, which then runs once per row. Each test builds its own Rig, so engine
// state does not carry over; the colour chooser is set for the class as a whole and has to be put
// back.
class PositionTabTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests; if it fails, Qt Test skips them all.
    void initTestCase() { QVERIFY(test::prepareVideoTabs()); }

    // Runs after every test and every data row, also when a check has returned early. borderRow()
    // installs a chooser that refers to its own local variables, so it must not outlive that test.
    void cleanup() { ui::VideoTab::setColourChooser({}); }

    // --- the page -------------------------------------------------------------

    void pickerTexts()
    {
        Rig r;
        // Puts "Cam" into layer 1 of "A", so that one entry of the picker has an input name and
        // the others just their number.
        QVERIFY(r.call(QStringLiteral("SetLayer"), 0, QStringLiteral("1,") + keyText(r.keys[2])).ok);
        // Never shown, selectTarget fills the picker first.
        PositionTab fresh(r.engine, r.keys[0], nullptr);
        auto* picker = child<QComboBox>(&fresh, "positionTarget");
        QCOMPARE(picker->count(), 0);
        // The 11 entries are the main position and ten layers, with the index equal to the target.
        // Numbers outside are brought to the nearest end: 15 becomes 10, and -3 becomes 0 below.
        fresh.selectTarget(15);
        QCOMPARE(picker->count(), 11);
        QCOMPARE(fresh.target(), 10);
        fresh.selectTarget(-3);
        QCOMPARE(fresh.target(), 0);
        QCOMPARE(picker->itemText(0), QStringLiteral("메인"));
        QCOMPARE(picker->itemText(1), QStringLiteral("1 - Cam"));
        QCOMPARE(picker->itemText(2), QStringLiteral("2"));
        QCOMPARE(picker->itemText(10), QStringLiteral("10"));

        // A renamed layer input shows in the open page.
        PositionTab& tab = r.open(0);
        // The renamed layer is the selected one, so refilling the picker must also keep the
        // selection on it.
        tab.selectTarget(1);
        QVERIFY(r.call(QStringLiteral("SetInputName"), 2, QStringLiteral("Wide")).ok);
        QCoreApplication::processEvents();
        picker = child<QComboBox>(&tab, "positionTarget");
        QCOMPARE(picker->itemText(1), QStringLiteral("1 - Wide"));
        QCOMPARE(tab.target(), 1);
        // Selecting a target and refilling the picker change the combo box, but must not be taken
        // for an edit and sent to the engine.
        QCOMPARE(r.sent(), QStringList());
    }

    void rotationAxis()
    {
        Rig r;
        // Two axes get different angles, so the slider's value tells which axis it is showing.
        r.position(0, QStringLiteral("0,RotateX,30"));
        r.position(0, QStringLiteral("0,RotateZ,-12.5"));
        PositionTab& tab = r.open(0);
        ValueSlider* rotate = slider(&tab, "positionRotate");
        QCOMPARE(rotate->value(), -12.5);
        // The page opens on Z. One click leads to X, and the two clicks further down lead from X
        // back to Z, so the button goes round three axes.
        click(&tab, "positionAxis");
        QCOMPARE(child<QPushButton>(&tab, "positionAxis")->text(), QStringLiteral("X"));
        QCOMPARE(tab.rotationAxis(), 1);
        QCOMPARE(rotate->value(), 30.0);
        typeInto(rotate, QStringLiteral("45"));
        click(&tab, "positionResetRotate");
        // Typing and reset both name the axis on show; the Z angle of -12.5 has to come through
        // untouched, which the checks after this confirm.
        QCOMPARE(r.values(), (QStringList{"0,RotateX,45", "0,RotateX,0"}));
        QCOMPARE(r.main(0).rotateX, 0.0);
        QCOMPARE(r.main(0).rotateZ, -12.5);
        click(&tab, "positionAxis");
        click(&tab, "positionAxis");
        QCOMPARE(child<QPushButton>(&tab, "positionAxis")->text(), QStringLiteral("Z"));
        QCOMPARE(rotate->value(), -12.5);
    }

    // On a layer a template placed, a row's reset goes back to the
    // template; elsewhere to the row's reset value.
    void templateReset()
    {
        Rig r;
        QVERIFY(r.call(QStringLiteral("SetLayer"), 0, QStringLiteral("2,") + keyText(r.keys[1])).ok);
        const video::LayerTemplate& halves = video::builtinLayerTemplates().at(1);
        QVERIFY(r.call(QStringLiteral("SetLayerPositions"), 0, video::positionsToJson(halves.positions)).ok);
        // Copied, not referenced: the position calls that follow change the layer, and the copy
        // stays to compare with. Layers count from 0 in the list, so target 2 is at(1).
        const VideoPosition t = *r.item(0).video.layers.at(1).templatePosition;
        // Moves layer 2 away from the template in zoom and pan Y, and the main position away from
        // its default, so that each reset has something to undo.
        r.position(0, QStringLiteral("2,Zoom,0.3"));
        r.position(0, QStringLiteral("2,PanY,0.7"));
        r.position(0, QStringLiteral("0,Zoom,0.5"));
        PositionTab& tab = r.open(0);
        tab.selectTarget(2);
        click(&tab, "positionResetZoom");
        click(&tab, "positionResetPanY");
        // A template may scale the two axes differently, so the Zoom row sends ZoomX and ZoomY
        // apart here, with up to 10 significant digits. The main position further down has no
        // template and gets by with a single "0,Zoom,1".
        QCOMPARE(r.values(), (QStringList{QStringLiteral("2,ZoomX,") + QString::number(t.zoomX, 'g', 10),
                                          QStringLiteral("2,ZoomY,") + QString::number(t.zoomY, 'g', 10),
                                          QStringLiteral("2,PanY,") + QString::number(t.panY, 'g', 10)}));
        const VideoPosition& now = r.item(0).video.layers.at(1).position;
        QCOMPARE(now.zoomX, t.zoomX);
        QCOMPARE(now.zoomY, t.zoomY);
        QCOMPARE(now.panY, t.panY);
        // Drops the three calls of the layer's resets, so the next comparison sees the main
        // position's reset alone.
        r.clearSent();
        tab.selectTarget(0);
        click(&tab, "positionResetZoom");
        QCOMPARE(r.values(), QStringList{"0,Zoom,1"});
        QCOMPARE(r.main(0).zoomX, 1.0);
    }

    // Crop sliders work in output pixels and send fractions; the other
    // rows send their value.
    void sliderValues()
    {
        Rig r;
        PositionTab& tab = r.open(0);
        ValueSlider* cropX1 = slider(&tab, "positionCropX1");
        // The range is the output size, 1920 x 1080. An uncropped picture has its lower edge at
        // fraction 1, which the CropY2 slider shows as 1080.
        QCOMPARE(cropX1->maximum(), 1920.0);
        QCOMPARE(slider(&tab, "positionCropY2")->maximum(), 1080.0);
        QCOMPARE(slider(&tab, "positionCropY2")->value(), 1080.0);
        typeInto(cropX1, QStringLiteral("960"));
        typeInto(slider(&tab, "positionCropY1"), QStringLiteral("360"));
        // One key step on the handle is 0.01, so a zoom of 1 goes to 1.01; this matches the 200
        // steps for the span up to 2 checked below.
        QTest::keyClick(slider(&tab, "positionZoom")->slider(), Qt::Key_Right);
        // Typed with a decimal comma, sent with a point: the comma separates the fields of a
        // position value, so it may not appear within the number.
        typeInto(slider(&tab, "positionPanX"), QStringLiteral("-0,125"));
        // 960 of 1920 is 0.5, and 360 of 1080 is a third, sent with eight digits. The order is the
        // order of the edits, and each edit gives exactly one call.
        QCOMPARE(r.values(), (QStringList{"0,CropX1,0.5", "0,CropY1,0.33333333", "0,Zoom,1.01", "0,PanX,-0.125"}));
        QCOMPARE(r.main(0).cropX1, 0.5);
        QCOMPARE(r.main(0).zoomY, 1.01);
        QCOMPARE(r.main(0).panX, -0.125);
        // The zoom slider's handle spans 0 to 2; its box takes up to 5.
        QCOMPARE(slider(&tab, "positionZoom")->slider()->maximum(), 200);
        // 4.5 lies beyond the handle's end at 2 and must still reach the engine as typed, not cut
        // to 2.
        typeInto(slider(&tab, "positionZoomY"), QStringLiteral("4.5"));
        QCOMPARE(r.main(0).zoomY, 4.5);
    }

    // Paste needs a copy of a target of an input that still exists.
    void copyAndPaste()
    {
        Rig r;
        r.position(0, QStringLiteral("3,Zoom,0.25"));
        PositionTab& b = r.open(1);
        // Nothing has been copied yet, so the button must stay silent instead of sending a paste
        // without a source.
        click(&b, "positionPaste");
        QCOMPARE(r.sent(), QStringList());

        // The copy is made on one page and pasted on another, so it has to be kept outside the
        // single page.
        PositionTab a(r.engine, r.keys[0], nullptr);
        a.show();
        a.selectTarget(3);
        click(&a, "positionCopy");
        click(&b, "positionPaste");
        // The value names the receiving target, then the source input and the source target: main
        // of "B" from layer 3 of "A". The engine does the copying, so the page sends no single
        // position values.
        QCOMPARE(r.sent(), QStringList{QStringLiteral("PasteInputPosition %1 0,%2,3").arg(keyText(r.keys[1]), keyText(r.keys[0]))});
        QCOMPARE(r.main(1).zoomX, 0.25);

        // Copied from an input that is then removed: nothing goes out.
        PositionTab cam(r.engine, r.keys[2], nullptr);
        cam.show();
        // This copy takes the place of the one from "A". Had it not, the paste below would still
        // find an existing source and send a call.
        click(&cam, "positionCopy");
        QVERIFY(r.call(QStringLiteral("RemoveInput"), 2, QString()).ok);
        // Clears the successful paste from above, so that an empty list really stands for the last
        // click.
        r.clearSent();
        click(&b, "positionPaste");
        QCOMPARE(r.sent(), QStringList());
    }

    void controlsPerTarget_data()
    {
        // The first two columns set the scene, the other three are the expected states. Only the
        // main position can be turned by 90 degrees, and its crop sliders work without a switch.
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("layerCrop");
        QTest::addColumn<bool>("layerControls");
        QTest::addColumn<bool>("cropEnabled");
        QTest::addColumn<bool>("rotate90Enabled");
        QTest::newRow("main") << 0 << false << false << true << true;
        QTest::newRow("layer, crop off") << 4 << false << true << false << false;
        QTest::newRow("layer, crop on") << 4 << true << true << true << false;
    }
    void controlsPerTarget()
    {
        QFETCH(int, target);
        QFETCH(bool, layerCrop);
        QFETCH(bool, layerControls);
        QFETCH(bool, cropEnabled);
        QFETCH(bool, rotate90Enabled);
        Rig r;
        if (layerCrop)
            r.position(0, QStringLiteral("4,Crop,True"));
        PositionTab& tab = r.open(0);
        tab.selectTarget(target);
        // isVisibleTo asks whether the control itself is hidden within the page, whatever the
        // state of the windows around it.
        QCOMPARE(child<QCheckBox>(&tab, "positionCrop")->isVisibleTo(&tab), layerControls);
        // The main position has the box hidden but ticked, since its crop is in force at all
        // times; a layer shows its own switch.
        QCOMPARE(child<QCheckBox>(&tab, "positionCrop")->isChecked(), target == 0 || layerCrop);
        QCOMPARE(child<QCheckBox>(&tab, "positionBorder")->isVisibleTo(&tab), layerControls);
        QCOMPARE(child<QSpinBox>(&tab, "positionBorderRadius")->isVisibleTo(&tab), layerControls);
        for (const char* name : {"positionCropX1", "positionCropY1", "positionCropX2", "positionCropY2"})
            QCOMPARE(slider(&tab, name)->isEnabled(), cropEnabled);
        QCOMPARE(child<QPushButton>(&tab, "positionRotate90")->isEnabled(), rotate90Enabled);
        // The crop switch goes out as a call; the sliders follow the engine.
        if (target > 0) {
            click(&tab, "positionCrop");
            // The click asks for the opposite of the present state: a layer with crop on sends
            // "4,Crop,False".
            QCOMPARE(r.values(), QStringList{layerCrop ? QStringLiteral("4,Crop,False") : QStringLiteral("4,Crop,True")});
            // The page takes over engine changes through the event loop, so the sliders are
            // checked after it has run.
            QCoreApplication::processEvents();
            QCOMPARE(r.item(0).video.layers.at(3).position.crop, !layerCrop);
            QCOMPARE(slider(&tab, "positionCropX2")->isEnabled(), !layerCrop);
        }
    }

    // A refresh leaves the slider the operator is typing in or holding;
    // the other controls follow the engine.
    void refreshLeavesEditedSlider()
    {
        Rig r;
        PositionTab& tab = r.open(0);
        // Offscreen no window manager activates the page, and without an active window the number
        // box further down could not get the keyboard focus.
        QApplication::setActiveWindow(&tab);
        // The pan Y handle held down.
        ValueSlider* panY = slider(&tab, "positionPanY");
        QTest::mousePress(panY->slider(), Qt::LeftButton, Qt::NoModifier, panY->slider()->rect().center());
        QVERIFY(panY->isEditing());
        // Changes the held value and another one together: the same refresh has to skip pan Y,
        // which keeps showing 0, and still bring pan X to 0.25.
        r.position(0, QStringLiteral("0,PanY,-1"));
        r.position(0, QStringLiteral("0,PanX,0.25"));
        QCoreApplication::processEvents();
        QCOMPARE(panY->value(), 0.0);
        QCOMPARE(slider(&tab, "positionPanX")->numberBox()->text(), QStringLiteral("0.25"));
        // Released where it was pressed, so the handle has not moved and sends nothing: the engine
        // keeps its -1, which the last check of this test finds in the slider after the next
        // refresh.
        QTest::mouseRelease(panY->slider(), Qt::LeftButton, Qt::NoModifier, panY->slider()->rect().center());
        QVERIFY(!panY->isEditing());

        // Typing in the zoom box.
        ValueSlider* zoom = slider(&tab, "positionZoom");
        zoom->numberBox()->setFocus();
        // Focus may arrive a little later through the event loop, so this waits instead of
        // checking once.
        QTRY_VERIFY(zoom->numberBox()->hasFocus());
        // setText leaves the text unfinished, as if Enter had not been pressed: value() stays at 1
        // and no call goes out.
        zoom->numberBox()->setText(QStringLiteral("1.7"));
        r.position(0, QStringLiteral("0,Zoom,0.5"));
        QCoreApplication::processEvents();
        QCOMPARE(zoom->numberBox()->text(), QStringLiteral("1.7"));
        QCOMPARE(zoom->value(), 1.0);
        // "Zoom" sets both axes, so the separate X slider, which nobody is editing, shows the
        // engine's 0.5 while the zoom box keeps "1.7".
        QCOMPARE(slider(&tab, "positionZoomX")->value(), 0.5);
        QCOMPARE(panY->value(), -1.0);
    }

    void borderRow()
    {
        Rig r;
        QVERIFY(r.call(QStringLiteral("SetLayer"), 0, QStringLiteral("1,") + keyText(r.keys[1])).ok);
        r.position(0, QStringLiteral("1,BorderColour,#336699"));
        QList<QColor> offered;
        QColor answer(Qt::red);
        // Stands in for the colour dialog, which would block the test. It notes the colour it is
        // opened with and gives the prepared answer; with another title it returns an invalid
        // colour, the same as a cancelled dialog.
        ui::VideoTab::setColourChooser([&offered, &answer](const QColor& start, QWidget*, const QString& title) {
            offered.append(start);
            return title == QStringLiteral("테두리 색") ? answer : QColor();
        });
        PositionTab& tab = r.open(0);
        // The main position has no border: the colour button asks nothing.
        click(&tab, "positionBorderColour");
        QVERIFY(offered.isEmpty());
        tab.selectTarget(1);
        QVERIFY(child<QPushButton>(&tab, "positionBorderColour")->styleSheet().contains(QStringLiteral("#336699")));
        click(&tab, "positionBorder");
        click(&tab, "positionBorderColour");
        // An invalid colour now plays the cancelled dialog: the chooser is asked a second time,
        // but no second BorderColour call may follow.
        answer = QColor();
        click(&tab, "positionBorderColour");
        QSpinBox* thickness = child<QSpinBox>(&tab, "positionBorderThickness");
        QTest::keyClick(thickness, Qt::Key_Up);
        // The first opening starts from the layer's #336699, the second from the red chosen just
        // before, so the button offers the engine's current colour.
        QCOMPARE(offered, (QList<QColor>{QColor(0x33, 0x66, 0x99), QColor(Qt::red)}));
        QCOMPARE(r.values(), (QStringList{"1,Border,True", "1,BorderColour,#ff0000", "1,BorderThickness,1"}));
        const VideoPosition& layer = r.item(0).video.layers.at(0).position;
        QVERIFY(layer.border);
        QCOMPARE(layer.borderColour, QColor(Qt::red));
        QCOMPARE(thickness->value(), 1);
        // Refreshes set the boxes without sending.
        r.clearSent();
        r.position(0, QStringLiteral("1,BorderRadius,40"));
        QCoreApplication::processEvents();
        QCOMPARE(child<QSpinBox>(&tab, "positionBorderRadius")->value(), 40);
        QVERIFY(child<QPushButton>(&tab, "positionBorderColour")->styleSheet().contains(QStringLiteral("#ff0000")));
        // The one call listed is the test's own from position(). A spin box that sent its value
        // while being refreshed would add a second one.
        QCOMPARE(r.values(), QStringList{"1,BorderRadius,40"});
    }

    void buttonsAndFailures()
    {
        Rig r;
        r.position(0, QStringLiteral("0,Zoom,0.5"));
        PositionTab& tab = r.open(0);
        click(&tab, "positionRotate90");
        // The turn is kept apart from the rotate angles, as a rotation of the source. Reset has to
        // clear it as well, or isIdentity() below would fail.
        QCOMPARE(r.main(0).sourceRotation, 90);
        click(&tab, "positionResetAll");
        QCOMPARE(r.values(), (QStringList{"0,Rotate90", "0,Reset"}));
        QVERIFY(r.main(0).isIdentity());
        QCOMPARE(tab.toolTip(), QString());
        // Reset has already changed the engine; the slider follows once the events have run.
        QCoreApplication::processEvents();
        QCOMPARE(slider(&tab, "positionZoom")->value(), 1.0);
        // A value unlike the default of 1, so the last check can tell kept values from a page that
        // went back to its defaults.
        r.position(0, QStringLiteral("0,Zoom,0.7"));
        QCoreApplication::processEvents();
        // Once the input is gone the page keeps its values and shows why a
        // call failed.
        QVERIFY(r.call(QStringLiteral("RemoveInput"), 0, QString()).ok);
        QCoreApplication::processEvents();
        // The call fails since its input is gone. The reason goes into the tooltip, which was
        // empty after the successful calls above.
        click(&tab, "positionResetAll");
        QVERIFY(!tab.toolTip().isEmpty());
        QCOMPARE(slider(&tab, "positionZoom")->value(), 0.7);
    }

    void designerLifetime()
    {
        Rig r;
        // Without a host there is no designer, and showing or hiding the page must cope with the
        // null pointer.
        PositionTab bare(r.engine, r.keys[0], nullptr);
        QVERIFY(!bare.designer());
        bare.show();
        bare.hide();
        QVERIFY(!r.host.findChild<PositionDesigner*>());

        auto tab = std::make_unique<PositionTab>(r.engine, r.keys[0], &r.host);
        // A QPointer turns null when its object is deleted, so it can prove at the end that the
        // page took the designer with it although the host is the designer's parent.
        QPointer<PositionDesigner> designer = tab->designer();
        QVERIFY(designer);
        QCOMPARE(designer->parentWidget(), &r.host);
        QCOMPARE(designer->objectName(), QStringLiteral("positionDesigner"));
        QVERIFY(designer->isHidden());
        // Added after the designer and thus stacked above it. Showing the page has to raise the
        // designer again, and the last child of a widget is the topmost. The host owns the sibling
        // and deletes it.
        auto* sibling = new QWidget(&r.host);
        sibling->show();
        tab->show();
        QVERIFY(designer->isVisible());
        QCOMPARE(r.host.children().last(), designer.data());
        QCOMPARE(designer->geometry(), QRect(0, 0, 808, 458));
        // The designer covers the whole host and follows its size at once, without an event loop
        // run in between.
        r.host.resize(900, 500);
        QCOMPARE(designer->geometry(), QRect(0, 0, 900, 500));
        tab->hide();
        QVERIFY(designer->isHidden());
        tab.reset();
        QVERIFY(!designer);
    }

    // --- the designer ---------------------------------------------------------

    // Corner drags zoom about the opposite corner: one scale for both axes,
    // or (Alt) each axis apart; zoom stays in 0.02..5 and pan in -2..2.
    void cornerDrags_data()
    {
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<double>("zoomX");  // -1: the same scale for both axes keeps the ratio
        QTest::addColumn<double>("zoomY");  // -1: not checked
        QTest::addColumn<bool>("anchored");
        // At the start the picture spans 0.25 to 0.75 across and 0.35 to 0.65 down. With Alt the
        // corner goes to the pointer on each axis: 696 / 800 - 0.25 = 0.62 wide and 326 / 450 -
        // 0.35, about 0.374, high.
        QTest::newRow("ratio kept") << QPoint(700, 330) << 0 << -1.0 << -1.0 << true;
        QTest::newRow("alt apart") << QPoint(700, 330) << int(Qt::AltModifier) << (696.0 / 800 - 0.25)
                                   << (326.0 / 450 - 0.35) << true;
        // Zoom X stops at 5. Holding the left edge at 0.25 would need the middle at 2.75, a pan of
        // 4.5, which is cut to 2; downwards 2.7 is cut the same way to -2. So the opposite corner
        // cannot stay in place.
        QTest::newRow("largest") << QPoint(5000, 5000) << 0 << 5.0 << -1.0 << false;
        // Dragged past the opposite corner, both axes end at the lower limit of 0.02. The 5 to 3
        // ratio gives way there, as it would need 0.012 on one axis.
        QTest::newRow("smallest") << QPoint(-5000, -5000) << 0 << 0.02 << 0.02 << true;
    }
    void cornerDrags()
    {
        QFETCH(QPoint, to);
        QFETCH(int, modifiers);
        QFETCH(double, zoomX);
        QFETCH(double, zoomY);
        QFETCH(bool, anchored);
        Rig r;
        r.position(0, QStringLiteral("0,ZoomX,0.5"));
        r.position(0, QStringLiteral("0,ZoomY,0.3"));
        PositionTab& tab = r.open(0);
        PositionDesigner* designer = tab.designer();
        const QPoint bottomRight = px(0.75, 0.65);
        QCOMPARE(designer->handleAt(bottomRight), PositionDesigner::BottomRight);
        // The table holds the modifiers as a plain int, hence the conversion back.
        drag(designer, bottomRight, {to}, Qt::KeyboardModifiers(modifiers));
        const VideoPosition& p = r.main(0);
        // The kept ratio is 0.5 / 0.3, about 1.667. The lower bound on zoom X shows that the drag
        // enlarged the picture at all, since an ignored drag would keep the ratio too.
        if (zoomX < 0) {
            QVERIFY2(near(p.zoomX / p.zoomY, 0.5 / 0.3), qPrintable(QString::number(p.zoomX / p.zoomY)));
            QVERIFY(p.zoomX > 0.6);
        } else {
            QVERIFY2(near(p.zoomX, zoomX), qPrintable(QString::number(p.zoomX, 'g', 12)));
            if (zoomY >= 0)
                QVERIFY2(near(p.zoomY, zoomY), qPrintable(QString::number(p.zoomY, 'g', 12)));
        }
        QVERIFY(p.zoomY >= 0.02 && p.zoomY <= 5);
        QVERIFY(p.panX >= -2 && p.panX <= 2 && p.panY >= -2 && p.panY <= 2);
        if (anchored) {
            QVERIFY2(near(p.box().left(), 0.25), qPrintable(QString::number(p.box().left(), 'g', 12)));
            QVERIFY(near(p.box().top(), 0.35));
        } else {
            QCOMPARE(p.panX, 2.0);
            QCOMPARE(p.panY, -2.0);
        }
        // The designer sends single axes, never the joint "Zoom", which would force both scales to
        // one value, and no crop either.
        for (const QString& value : r.values())
            QVERIFY2(QRegularExpression(QStringLiteral("^0,(ZoomX|ZoomY|PanX|PanY),")).match(value).hasMatch(),
                     qPrintable(value));
    }

    // A drag step or a change of the engine repaints only what moved, and
    // every pixel that differs from the last picture lies in what it
    // repainted: the hint line at the bottom stays as it was.
    void aChangeRepaintsWhatMoved_data()
    {
        QTest::addColumn<bool>("dragging");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QString>("value");
        // A snap line across the bottom passes the hint line.
        QTest::addColumn<bool>("hintKept");
        // The corner ends 2.25 pixels above the 95 % height, within reach of snapping, but 16
        // pixels from it across. The line appears at y 431.5, right above the strip checked for
        // the hint, which starts at 432.
        QTest::newRow("corner drag, snapped") << true << px(0.93, 0.945) << QString() << false;
        QTest::newRow("corner drag, no snap") << true << px(0.83, 0.8) << QString() << true;
        // The small first step leaves the middle within 8 pixels of the centre lines; this target
        // is 16 across and 13 up and leaves them again. The repaint must therefore also cover the
        // lines that vanish.
        QTest::newRow("move through the centre line") << true << px(0.52, 0.47) << QString() << true;
        QTest::newRow("pan over the API") << false << QPoint() << QStringLiteral("0,PanX,0.3") << true;
        QTest::newRow("crop over the API") << false << QPoint() << QStringLiteral("0,CropY1,0.2") << true;
    }

    void aChangeRepaintsWhatMoved()
    {
        QFETCH(bool, dragging);
        QFETCH(QPoint, to);
        QFETCH(QString, value);
        QFETCH(bool, hintKept);
        Rig r;
        r.position(0, QStringLiteral("0,Zoom,0.5"));
        PositionTab& tab = r.open(0);
        PositionDesigner* designer = tab.designer();
        // Watches the designer's paint events and adds up their regions. It returns false, so the
        // designer still gets the event and paints.
        struct Painted : QObject {
            QRegion region;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    region += static_cast<QPaintEvent*>(event)->region();
                return false;
            }
        } painted;
        designer->installEventFilter(&painted);
        // A target to the right of 0.6 belongs to the corner rows and starts at the lower right
        // corner; the move row starts in the middle. The rows without a drag don't use the point.
        const QPoint start = to.x() > px(0.6, 0).x() ? px(0.75, 0.75) : px(0.5, 0.5);
        if (dragging) {
            // The press and a first small step come before the first picture, so what is measured
            // is one step within a running drag.
            QTest::mousePress(designer, Qt::LeftButton, Qt::NoModifier, start);
            QTest::mouseEvent(QTest::MouseMove, designer, Qt::NoButton, Qt::NoModifier, start + QPoint(3, 2));
        }
        QCoreApplication::processEvents();
        const QImage before = designer->grab().toImage();
        // The grab above has itself painted the designer and filled the region, so collecting
        // starts over here. For the same reason the region is copied before the second grab.
        painted.region = QRegion();
        if (dragging)
            QTest::mouseEvent(QTest::MouseMove, designer, Qt::NoButton, Qt::NoModifier, to);
        else
            r.position(0, value);
        QCoreApplication::processEvents();
        // A grab paints the whole designer again, for the picture a full
        // repaint makes.
        const QRegion repainted = painted.region;
        const QImage after = designer->grab().toImage();
        QVERIFY(!repainted.isEmpty());
        // Repainting everything would pass the pixel check below without proving anything, so it
        // counts as a failure.
        QVERIFY(repainted != QRegion(designer->rect()));
        if (hintKept)
            QVERIFY(!repainted.intersects(QRect(6, designer->height() - 26, 40, 20)));
        QCOMPARE(after.size(), before.size());
        int differing = 0;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (after.pixel(x, y) == before.pixel(x, y))
                    continue;
                ++differing;
                // Holds image pixels against widget coordinates, which agree at a device pixel
                // ratio of 1.
                QVERIFY2(repainted.contains(QPoint(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
        // Without a differing pixel the loop would have checked nothing, and a change that never
        // reached the picture would pass.
        QVERIFY(differing > 0);
        if (dragging)
            QTest::mouseRelease(designer, Qt::LeftButton, Qt::NoModifier, to);
    }

    void topLeftKeepsBottomRight()
    {
        Rig r;
        r.position(0, QStringLiteral("0,Zoom,0.5"));
        PositionTab& tab = r.open(0);
        // Two moves, so the second has to keep the same far corner as the first. Ctrl switches
        // snapping off, leaving the result to the pointer alone: the corner ends 0.3 and 0.35 from
        // the far one, so the common scale falls below 0.4.
        drag(tab.designer(), px(0.25, 0.25), {px(0.4, 0.35), px(0.45, 0.4)}, Qt::ControlModifier);
        const VideoPosition& p = r.main(0);
        QVERIFY(p.zoomX < 0.4);
        QCOMPARE(p.zoomX, p.zoomY);
        QVERIFY(near(p.box().right(), 0.75));
        QVERIFY(near(p.box().bottom(), 0.75));
    }

    // Edge drags crop: at least 0.02 between the two edges of an axis and
    // never past the picture's own edges.
    void cropEdges_data()
    {
        // The picture is placed from 0.25 to 0.75. The pointer at 0.5 is halfway through it, which
        // gives "0,CropX2,0.5". Dragged too far, the right edge stops at 0 + 0.02 and the left one
        // at 1 - 0.02.
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QString>("expected");
        QTest::newRow("right past the left edge") << int(PositionDesigner::Right) << QPoint(0, 229) << "0,CropX2,0.02";
        QTest::newRow("right past the picture") << int(PositionDesigner::Right) << QPoint(2000, 229) << "";
        QTest::newRow("right inside") << int(PositionDesigner::Right) << px(0.5, 0.5) << "0,CropX2,0.5";
        QTest::newRow("left past the right edge") << int(PositionDesigner::Left) << QPoint(2000, 229) << "0,CropX1,0.98";
        QTest::newRow("left past the picture") << int(PositionDesigner::Left) << QPoint(-500, 229) << "";
        QTest::newRow("top past the bottom") << int(PositionDesigner::Top) << QPoint(404, 2000) << "0,CropY1,0.98";
        QTest::newRow("bottom past the top") << int(PositionDesigner::Bottom) << QPoint(404, -2000) << "0,CropY2,0.02";
    }
    void cropEdges()
    {
        QFETCH(int, handle);
        QFETCH(QPoint, to);
        QFETCH(QString, expected);
        Rig r;
        r.position(0, QStringLiteral("0,Zoom,0.5"));
        PositionTab& tab = r.open(0);
        // The edge handles sit in the middle of each side; handleAt confirms the spot first, so a
        // failure there is not mistaken for a wrong crop.
        const QMap<int, QPoint> middles{{PositionDesigner::Left, px(0.25, 0.5)},
                                        {PositionDesigner::Right, px(0.75, 0.5)},
                                        {PositionDesigner::Top, px(0.5, 0.25)},
                                        {PositionDesigner::Bottom, px(0.5, 0.75)}};
        QCOMPARE(int(tab.designer()->handleAt(middles.value(handle))), handle);
        drag(tab.designer(), middles.value(handle), {to});
        // A crop already at its end sends nothing.
        QCOMPARE(r.values(), expected.isEmpty() ? QStringList() : QStringList{expected});
    }

    // A move snaps the placed picture's edges and middle onto the 5 %, 50 %
    // and 95 % lines within 8 pixels, unless Ctrl is held; Shift keeps the
    // larger direction. It sends only pan values.
    void moveSnapping_data()
    {
        // A pan of 1 is half a frame. Moving by -157 pixels brings the left edge to 0.05375, 3
        // pixels from the 5 % line, so it snaps to a pan of -0.4; with Ctrl it stays at -2 x 157 /
        // 800 = -0.3925. At -151 it is 9 pixels away and stays free.
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<double>("panX");
        QTest::addColumn<double>("panY");
        QTest::addColumn<double>("lineX");
        QTest::newRow("3 px from the margin") << QPoint(-157, 0) << 0 << -0.4 << 0.0 << 0.05;
        QTest::newRow("ctrl: no snapping") << QPoint(-157, 0) << int(Qt::ControlModifier) << -0.3925 << 0.0 << -1.0;
        QTest::newRow("9 px from the margin") << QPoint(-151, 0) << 0 << -0.3775 << 0.0 << -1.0;
        QTest::newRow("shift: across only") << QPoint(-157, 40) << int(Qt::ShiftModifier) << -0.4 << 0.0 << 0.05;
        // The right edge arrives at 0.94625 and snaps to 0.95. The 3 pixels down are taken back as
        // well, because the middle is still near the 50 % line.
        QTest::newRow("right edge to 95 %") << QPoint(157, 3) << 0 << 0.4 << 0.0 << 0.95;
        // 90 pixels down are 0.2 of the height and give -0.4: pan Y grows upwards, against the
        // pixel direction.
        QTest::newRow("free") << QPoint(100, 90) << 0 << 0.25 << -0.4 << -1.0;
    }
    void moveSnapping()
    {
        QFETCH(QPoint, by);
        QFETCH(int, modifiers);
        QFETCH(double, panX);
        QFETCH(double, panY);
        QFETCH(double, lineX);
        Rig r;
        r.position(0, QStringLiteral("0,Zoom,0.5"));
        PositionTab& tab = r.open(0);
        PositionDesigner* designer = tab.designer();
        const QPoint from = px(0.4, 0.4);
        QCOMPARE(designer->handleAt(from), PositionDesigner::Move);
        QTest::mousePress(designer, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseEvent(QTest::MouseMove, designer, Qt::NoButton, Qt::KeyboardModifiers(modifiers), from + by);
        // Read while the button is still down, since the line exists only during the drag; -1
        // stands for no line.
        QCOMPARE(designer->snapState().lineX, lineX);
        // Released without the modifiers, which must not place the picture anew: the Ctrl row
        // keeps its unsnapped -0.3925.
        QTest::mouseRelease(designer, Qt::LeftButton, Qt::NoModifier, from + by);
        QCOMPARE(designer->dragging(), PositionDesigner::None);
        QCOMPARE(designer->snapState().lineX, -1.0);
        const VideoPosition& p = r.main(0);
        QVERIFY2(near(p.panX, panX), qPrintable(QString::number(p.panX, 'g', 12)));
        QVERIFY2(near(p.panY, panY), qPrintable(QString::number(p.panY, 'g', 12)));
        QCOMPARE(p.zoomX, 0.5);
        for (const QString& value : r.values())
            QVERIFY2(value.startsWith(QLatin1String("0,PanX,")) || value.startsWith(QLatin1String("0,PanY,")),
                     qPrintable(value));
    }

    void escapeRestores()
    {
        Rig r;
        r.position(0, QStringLiteral("0,Zoom,0.5"));
        r.position(0, QStringLiteral("0,PanX,0.1"));
        // A copy, as main() refers to the position the drag is about to change.
        const VideoPosition start = r.main(0);
        PositionTab& tab = r.open(0);
        PositionDesigner* designer = tab.designer();
        const QPoint from = px(0.6, 0.5);
        QTest::mousePress(designer, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseEvent(QTest::MouseMove, designer, Qt::NoButton, Qt::NoModifier, from + QPoint(130, 70));
        // Two moves, so Escape has to return to the position at the press and not just to the one
        // before the last step.
        QTest::mouseEvent(QTest::MouseMove, designer, Qt::NoButton, Qt::NoModifier, px(0.75, 0.75));
        QVERIFY(r.main(0).panX != start.panX);
        QTest::keyClick(designer, Qt::Key_Escape);
        QCOMPARE(r.main(0), start);
        QCOMPARE(designer->dragging(), PositionDesigner::None);
        r.clearSent();
        // The drag is already over: neither another Escape nor the release of the still pressed
        // button may send anything.
        QTest::keyClick(designer, Qt::Key_Escape);
        QTest::mouseRelease(designer, Qt::LeftButton, Qt::NoModifier, px(0.75, 0.75));
        QCOMPARE(r.sent(), QStringList());
    }

    // Presses start a drag within the frame grown by 12 pixels and within
    // 4 pixels around the placed picture.
    void pressRegions()
    {
        Rig r(QSize(808, 600));  // the frame at (4, 75), 800 x 450
        r.position(0, QStringLiteral("0,Zoom,2"));
        PositionTab& tab = r.open(0);
        PositionDesigner* designer = tab.designer();
        QCOMPARE(designer->frameRect(), QRectF(4, 75, 800, 450));
        // The frame starts at y 75, so the grown area starts at 63. The picture at zoom 2 covers
        // both points, yet 50 lies outside that area and 64 inside.
        QCOMPARE(designer->handleAt(QPoint(404, 50)), PositionDesigner::None);
        QCOMPARE(designer->handleAt(QPoint(404, 64)), PositionDesigner::Move);
        drag(designer, QPoint(404, 50), {QPoint(300, 200)});
        QCOMPARE(r.sent(), QStringList());
        drag(designer, QPoint(404, 64), {QPoint(300, 64)});
        // 104 of 800 pixels are 0.13 of the frame, a pan of -0.26. The height did not change, so
        // no PanY call goes out.
        QCOMPARE(r.values(), QStringList{QStringLiteral("0,PanX,-0.26")});

        r.position(0, QStringLiteral("0,Reset"));
        r.position(0, QStringLiteral("0,Zoom,0.5"));  // placed from x 204 to 604
        // The right edge is at x 604: 3 pixels beyond it still move the picture, 6 no longer do.
        // The handles reach further, as the two checks after these show with 5 and 6 pixels
        // diagonally.
        QCOMPARE(designer->handleAt(px(0.75, 0.3, 75) + QPoint(3, 0)), PositionDesigner::Move);
        QCOMPARE(designer->handleAt(px(0.75, 0.3, 75) + QPoint(6, 0)), PositionDesigner::None);
        QCOMPARE(designer->handleAt(px(0.25, 0.25, 75) + QPoint(-5, -5)), PositionDesigner::TopLeft);
        QCOMPARE(designer->handleAt(px(0.5, 0.75, 75) + QPoint(6, 6)), PositionDesigner::Bottom);

        // A layer without an input has nothing to drag.
        tab.selectTarget(3);
        QVERIFY(!designer->targetGeometry().valid);
        QCOMPARE(designer->handleAt(px(0.5, 0.5, 75)), PositionDesigner::None);
        // Removes the test's own Reset and Zoom calls, so that the empty list speaks for the drag.
        r.clearSent();
        drag(designer, px(0.5, 0.5, 75), {px(0.6, 0.6, 75)});
        QCOMPARE(r.sent(), QStringList());
    }

    // A layer's picture is its input's own picture as placed by the layer.
    void layerGeometry()
    {
        Rig r;
        QVERIFY(r.call(QStringLiteral("SetLayer"), 0, QStringLiteral("2,") + keyText(r.keys[1])).ok);
        r.position(1, QStringLiteral("0,Zoom,0.5"));   // B's own picture: the middle quarter
        r.position(0, QStringLiteral("2,PanX,-0.5"));  // the layer: a quarter frame to the left
        PositionTab& tab = r.open(0);
        tab.selectTarget(2);
        const PositionDesigner::TargetGeometry g = tab.designer()->targetGeometry();
        QVERIFY(g.valid);
        // The content is where "B" puts its own picture. The layer's pan of -0.5 shifts it by 0.25
        // to the left to give the placed rectangle, and shifts the layer's whole frame to start at
        // -0.25.
        QCOMPARE(g.content, QRectF(0.25, 0.25, 0.5, 0.5));
        QCOMPARE(g.placed, QRectF(0, 0.25, 0.5, 0.5));
        QCOMPARE(g.visible, QRectF(-0.25, 0, 1, 1));
        // A corner drag keeps the content's far corner in place.
        QCOMPARE(tab.designer()->handleAt(px(0, 0.25)), PositionDesigner::TopLeft);
        drag(tab.designer(), px(0, 0.25), {px(0.1, 0.35)}, Qt::ControlModifier);
        const VideoPosition& layer = r.item(0).video.layers.at(1).position;
        QVERIFY(layer.zoomX < 1);
        QCOMPARE(layer.zoomX, layer.zoomY);
        // Runs the content through the new layer position. Its lower right corner has to remain at
        // (0.5, 0.75), not the corner of the layer's frame at (0.75, 1), so the pan has to change
        // along with the zoom.
        const QRectF placed = ui::positiontool::through(layer, g.content);
        QVERIFY2(near(placed.right(), 0.5), qPrintable(QString::number(placed.right(), 'g', 12)));
        QVERIFY(near(placed.bottom(), 0.75));
    }

    void hintAndBanner()
    {
        QCOMPARE(PositionDesigner::modifierKeyText(Qt::ControlModifier), QStringLiteral("Ctrl"));
        QCOMPARE(PositionDesigner::modifierKeyText(Qt::AltModifier), QStringLiteral("Alt"));
        const QString hint = PositionDesigner::hintText();
        QVERIFY2(hint.contains(QStringLiteral("(Alt: 가로·세로 따로)")), qPrintable(hint));
        QVERIFY(hint.contains(QStringLiteral("Ctrl: 자석 끄기")));

        Rig r;
        PositionTab& tab = r.open(0);
        // Grabs the designer anew at each call, so every check sees the state at that moment.
        const auto pixelAt = [&tab](QPoint point) { return tab.designer()->grab().toImage().pixelColor(point); };
        const QPoint inBanner(4 + 6 + 4, 4 + 6 + 13);
        // The same point is read before and after the input goes on air, which shows that the red
        // comes from the banner and not from the picture beneath.
        QVERIFY(pixelAt(inBanner) != QColor(0xff, 0x2d, 0x3d));
        // The hint is always there, dark over the picture.
        QVERIFY(pixelAt(QPoint(8, 458 - 16)).alpha() > 100);
        QVERIFY(r.call(QStringLiteral("ActiveInput"), 0, QString()).ok);
        QCoreApplication::processEvents();
        QCOMPARE(pixelAt(inBanner), QColor(0xff, 0x2d, 0x3d));
        // Seen through a layer of the programme input counts as well.
        QVERIFY(r.call(QStringLiteral("SetLayer"), 1, QStringLiteral("1,") + keyText(r.keys[0])).ok);
        QVERIFY(r.call(QStringLiteral("ActiveInput"), 1, QString()).ok);
        QCoreApplication::processEvents();
        QCOMPARE(pixelAt(inBanner), QColor(0xff, 0x2d, 0x3d));
    }
};

// Supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT is defined
// in a .cpp, so its generated code has to be included after it.
QTEST_MAIN(PositionTabTest)
#include "tst_positiontab.moc"
