// The colour adjust, colour key, colour correction and Effects pages
// offscreen, driven by clicks, keys, typing and answered dialogs and
// checked against the calls the engine received and the values it then
// holds: slider steps and typed values, the range buttons and resets,
// refreshes that send nothing; key colours from the dialog and from the
// picture picker, the key-off look, the level and key/fill pickers, the key
// reset; wheel and bar drags, group resets, number boxes, the preset menu
// and preset files; the effect list's states, adds, moves, renames,
// strength resets, area values and file filters.
#include "engine/engine.h"
#include "render/mediacache.h"
#include "ui/inputtabs/colourcorrectiontab.h"
#include "ui/inputtabs/colourtabs.h"
#include "ui/inputtabs/effectstab.h"
#include "ui/inputtabs/tests/videotabstest.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/tests/loadinputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace tolv;
using test::typeInto;
using ui::ValueSlider;

namespace {

// The form in which the calls below name an input, also inside a value such as KeyFillInput.
QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// Three colour inputs "A", "B", "Cam" and a page of one of them.
struct Rig {
    Rig()
    {
        engine.newProduction();
        keys = loadInputs(engine, {{InputType::Colour, "A"}, {InputType::Colour, "B"}, {InputType::Colour, "Cam"}});
        // Run once the inputs exist, so that the cache knows them before a page is opened with it.
        cache.sync();
    }

    // Builds a page for one input and shows it. Extra arguments go between the engine and the
    // input key, as with the media cache of the colour key page. Opening a second page deletes the
    // first, so a reference from an earlier open() must not be used afterwards.
    template <class Tab, class... Args> Tab& open(int input, Args&&... args)
    {
        auto* made = new Tab(engine, std::forward<Args>(args)..., keys[input], nullptr);
        tab.reset(made);
        tab->resize(1100, 310);
        tab->show();
        QCoreApplication::processEvents();
        // Created after the page is built, shown and has handled its events, so sent() starts with
        // what the test itself causes.
        spy = std::make_unique<QSignalSpy>(&engine, &Engine::functionExecuted);
        return *made;
    }

    // Neither runs the event loop nor clears the spy; set() below adds both.
    FunctionResult call(int input, const QString& function, const QString& value)
    {
        return ui::callFunction(engine, function, keyText(keys[input]), value);
    }
    // A call of the test's own, then the page's refresh; the calls seen so
    // far are forgotten.
    void set(int input, const QString& function, const QString& value)
    {
        QVERIFY2(call(input, function, value).ok, qPrintable(function + QLatin1Char(' ') + value));
        QCoreApplication::processEvents();
        // Comes after the events, so the test's own call is gone from the list when the next click
        // is checked.
        spy->clear();
    }

    // The calls since open() or the last set(), as "function value".
    QStringList sent() const
    {
        QStringList calls;
        for (const QList<QVariant>& row : *spy) {
            // The first argument of functionExecuted is the call and the second its result. Only
            // the call is read, so a function that failed is listed like one that succeeded.
            const FunctionCall call = row.at(0).value<FunctionCall>();
            calls.append(call.function + QLatin1Char(' ') + call.value);
        }
        return calls;
    }
    // Looks the input up each time, so a test sees the value as it is after the latest call.
    const InputItem& item(int input) const { return *engine.input(keys[input]); }

    // The order of these members matters. The engine is built from the clock and the cache from
    // the engine; on the way out the spy and the page go first, while the engine and the cache
    // they refer to still exist.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    MediaCache cache{engine, QSize(1920, 1080)};
    QList<QUuid> keys;
    std::unique_ptr<QWidget> tab;
    std::unique_ptr<QSignalSpy> spy;
};

// Finds a control by its object name. Many callers use the result straight away, so the warning
// leaves the missing name in the log before a null pointer is followed.
template <class T> T* child(QWidget* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qWarning("no child %s", qPrintable(name));
    return found;
}

void click(QWidget* parent, const QString& name)
{
    auto* button = child<QAbstractButton>(parent, name);
    QVERIFY2(button, qPrintable(name));
    // On a check box the click goes to the mark at its left edge, because the middle of a wide box
    // can lie beyond its text and do nothing. Other buttons are clicked in the centre.
    const QPoint at = qobject_cast<QCheckBox*>(button) ? QPoint(8, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
}

// A press (and release) at a point between pixels, as a pointer delivers it.
void pressAt(QWidget* widget, const QPointF& at)
{
    // Built by hand because QTest::mouseClick takes whole pixels, while the middle of a wheel with
    // an odd size lies on a half.
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent() delivers at once, so the widget has handled the press before the release is
    // made, even if the press closed it, as it does with the picture picker.
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
    QCoreApplication::processEvents();
}

// Finds a menu entry by its exact text in any menu below the page. Tests trigger the action
// directly, so no menu has to be opened and no popup waits for input. Returns null if there is no
// such entry.
QAction* menuAction(QWidget* tab, const QString& text)
{
    for (QMenu* menu : tab->findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
    }
    return nullptr;
}

} // namespace

// Each test makes its own Rig, so no engine state passes between them. The three dialog
// replacements of VideoTab are static and shared, and cleanup() removes them.
class ColourTabsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(test::prepareVideoTabs()); }

    // Runs after each test, failed ones included. The replacements capture local variables of the
    // test by reference, so one left in place would reach into a finished function the next time a
    // page asks for a file, colour or text.
    void cleanup()
    {
        ui::VideoTab::setColourChooser({});
        ui::VideoTab::setFileChooser({});
        ui::VideoTab::setTextAsker({});
    }

    // --- colour adjust -----------------------------------------------------------

    void adjustSlidersSendRoundedValues()
    {
        Rig r;
        auto& tab = r.open<ui::ColourAdjustTab>(0);
        QSlider* red = child<ValueSlider>(&tab, QStringLiteral("adjustRed"))->slider();
        red->setFocus();
        // Each key press moves the slider by one and sends its own call, so ten presses must give
        // the values 1 to 10 without gaps or repeats.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(red, Qt::Key_Right);
        QStringList expected;
        for (int v = 1; v <= 10; ++v)
            expected.append(QStringLiteral("SetColourAdjust Red,%1").arg(v));
        QCOMPARE(r.sent(), expected);
        QCOMPARE(r.item(0).video.adjust.red, 10);

        auto* saturation = child<ValueSlider>(&tab, QStringLiteral("adjustSaturation"));
        r.spy->clear();
        // A typed fraction is rounded before it is sent, 12.6 to 13, and the number box then shows
        // the rounded value as well.
        typeInto(saturation, QStringLiteral("12.6"));
        QCOMPARE(r.sent(), QStringList{QStringLiteral("SetColourAdjust Saturation,13")});
        QCOMPARE(saturation->numberBox()->text(), QStringLiteral("13"));
        r.spy->clear();
        // Beyond the end of the range the value is limited, not refused: 500 goes out as 400.
        typeInto(saturation, QStringLiteral("500"));
        QCOMPARE(r.sent(), QStringList{QStringLiteral("SetColourAdjust Saturation,400")});
        QCOMPARE(r.item(0).video.adjust.saturation, 400);
    }

    void adjustButtonsAndRefresh()
    {
        Rig r;
        auto& tab = r.open<ui::ColourAdjustTab>(0);
        // One call sets both ends of the range. The two sliders follow through the refresh, which
        // is why events run before they are read.
        click(&tab, QStringLiteral("adjustVideo"));
        QCOMPARE(r.sent(), QStringList{QStringLiteral("SetColourAdjust Range,16-235")});
        QCoreApplication::processEvents();
        QCOMPARE(child<ValueSlider>(&tab, QStringLiteral("adjustBlackStretch"))->value(), 16.0);
        QCOMPARE(child<ValueSlider>(&tab, QStringLiteral("adjustWhiteStretch"))->value(), 235.0);

        r.set(0, QStringLiteral("SetColourAdjust"), QStringLiteral("Green,-40"));
        r.set(0, QStringLiteral("SetColourAdjust"), QStringLiteral("Alpha,100"));
        // A refresh that turns a check box on sends nothing back.
        r.set(0, QStringLiteral("SetColourAdjust"), QStringLiteral("Premultiplied,True"));
        auto* premultiplied = child<QCheckBox>(&tab, QStringLiteral("adjustPremultiplied"));
        QVERIFY(premultiplied->isChecked());
        QCOMPARE(child<ValueSlider>(&tab, QStringLiteral("adjustGreen"))->value(), -40.0);
        QCoreApplication::processEvents();
        QCOMPARE(r.sent(), QStringList());

        click(&tab, QStringLiteral("adjustRec601"));
        QCOMPARE(r.sent(), QStringList{QStringLiteral("SetColourAdjust Rec601To709,True")});
        r.spy->clear();
        click(&tab, QStringLiteral("adjustReset"));
        QCOMPARE(r.sent(), QStringList{QStringLiteral("ColourAdjustReset ")});
        QCoreApplication::processEvents();
        // The values after a reset, in the same order as the names. White stretch and alpha rest
        // at 255, the others at 0; green and alpha were moved above, so their rows show a real
        // change.
        const char* const names[] = {"Red", "Green", "Blue", "Saturation", "BlackStretch", "WhiteStretch", "Alpha"};
        const double values[] = {0, 0, 0, 0, 0, 255, 255};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(child<ValueSlider>(&tab, QStringLiteral("adjust") + QLatin1String(names[i]))->value(), values[i]);
        // Both boxes were switched on above, one by a call and one by a click, and the reset
        // clears both.
        QVERIFY(!premultiplied->isChecked());
        QVERIFY(!child<QCheckBox>(&tab, QStringLiteral("adjustRec601"))->isChecked());
        // The automatic functions fail without a picture: the message is the
        // page's tool tip.
        click(&tab, QStringLiteral("adjustAuto"));
        QVERIFY(tab.toolTip().startsWith(QLatin1String("No picture to analyse")));
    }

    // --- colour key ---------------------------------------------------------------

    void keyColourFromTheDialog()
    {
        Rig r;
        auto& tab = r.open<ui::ColourKeyTab>(0, &r.cache);
        QColor answer = QColor(0x10, 0xc0, 0x20);
        QString title;
        // Takes the place of the colour dialog. It reads answer when it is called, so the test
        // changes the user's choice by assigning to that variable.
        ui::VideoTab::setColourChooser([&](const QColor&, QWidget*, const QString& t) {
            title = t;
            return answer;
        });
        click(&tab, QStringLiteral("keySwatch"));
        QCOMPARE(title, QStringLiteral("키 색"));
        // The key was off, so choosing a colour switches it on first and then sends the colour.
        QCOMPARE(r.sent(), (QStringList{QStringLiteral("SetColourKey Enabled,True"),
                                        QStringLiteral("SetColourKey Colour,#10c020")}));
        QCoreApplication::processEvents();
        r.spy->clear();
        answer = QColor(0, 0, 0xff);
        click(&tab, QStringLiteral("keyChoose"));
        // Now that the key is on, the colour goes out alone.
        QCOMPARE(r.sent(), QStringList{QStringLiteral("SetColourKey Colour,#0000ff")});
        r.spy->clear();
        // An invalid colour stands for a cancelled dialog: nothing is sent and the blue chosen
        // before stays.
        answer = QColor();
        click(&tab, QStringLiteral("keySwatch"));
        QCOMPARE(r.sent(), QStringList());
        QCOMPARE(r.item(0).video.key.colour, QColor(0, 0, 0xff));
    }

    void pickDialogSamples()
    {
        QImage picture(1920, 1080, QImage::Format_ARGB32);
        picture.fill(QColor(0x20, 0x20, 0x20));
        // The pixel under dialog point (799, 449). The picture is shown at 1/2.4 of its size: 799
        // × 2.4 = 1917.6 and 449 × 2.4 = 1077.6, both cut down to whole pixels. It is half
        // transparent to show that the picked colour comes back opaque.
        picture.setPixelColor(1917, 1077, QColor(0xff, 0x00, 0x00, 0x80));
        picture.setPixelColor(0, 0, QColor(0x00, 0x80, 0xff));
        struct Case {
            QPoint at;
            QColor colour;
            bool accepted;
        };
        const Case cases[] = {
            {QPoint(799, 449), QColor(0xff, 0x00, 0x00), true},
            {QPoint(0, 0), QColor(0x00, 0x80, 0xff), true},
            {QPoint(400, 465), QColor(), false},  // the hint strip
        };
        for (const Case& c : cases) {
            // A new dialog for each case, since a successful pick closes it. A press on the hint
            // strip picks nothing and leaves it open.
            ui::PickDialog dialog(picture, nullptr);
            dialog.show();
            QSignalSpy accepted(&dialog, &QDialog::accepted);
            pressAt(&dialog, c.at);
            QCOMPARE(dialog.picked(), c.colour);
            QCOMPARE(accepted.count(), c.accepted ? 1 : 0);
            QCOMPARE(dialog.isVisible(), !c.accepted);
        }
        ui::PickDialog dialog(picture, nullptr);
        dialog.show();
        // A move without a button pressed: it updates the colour under the pointer but does not
        // pick it.
        QMouseEvent move(QEvent::MouseMove, QPointF(799, 449), dialog.mapToGlobal(QPointF(799, 449)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &move);
        QCOMPARE(dialog.hover(), QColor(0xff, 0x00, 0x00));
        QCOMPARE(dialog.colourAt(QPointF(799, 449)).alpha(), 255);
    }

    void keyColourFromThePicture()
    {
        Rig r;
        r.cache.sync();
        // The picker needs a picture to show, so a missing frame is reported here and not as a
        // dialog that never opens.
        QVERIFY(!r.cache.frame(r.keys[0]).isNull());
        auto& tab = r.open<ui::ColourKeyTab>(0, &r.cache);
        // Escape first, then a click on the picture.
        for (const bool escape : {true, false}) {
            QString title;
            // The click below does not return until the picker closes. The timer therefore has to
            // be started first; it fires inside the dialog's own event loop and finds the dialog
            // as the active modal widget.
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<ui::PickDialog*>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                title = dialog->windowTitle();
                if (escape)
                    QTest::keyClick(dialog, Qt::Key_Escape);
                else
                    QTest::mouseClick(dialog, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
            });
            click(&tab, QStringLiteral("keyPick"));
            QCOMPARE(title, QStringLiteral("색 고르기"));
            if (escape)
                QCOMPARE(r.sent(), QStringList());
        }
        // The dialog was clicked at (100, 100), but the expected colour is read at (0, 0). That
        // works because the picture of a colour input is a single colour.
        const QString colour = r.cache.frame(r.keys[0]).pixelColor(0, 0).name();
        QCOMPARE(r.sent(), (QStringList{QStringLiteral("SetColourKey Enabled,True"),
                                        QStringLiteral("SetColourKey Colour,") + colour}));
        // Without a media cache the eyedropper does nothing.
        auto& bare = r.open<ui::ColourKeyTab>(1, nullptr);
        click(&bare, QStringLiteral("keyPick"));
        QCOMPARE(r.sent(), QStringList());
    }

    void keyRefreshAndPickers()
    {
        Rig r;
        // The level is placed in the production data rather than sent with SetColourKey. The page
        // has to cope with such a stored value, and shows 7 as the high level.
        PresetData data = r.engine.presetData();
        data.inputs[0].video.key.antiAliasingLevel = 7;
        data.inputs[0].video.key.colour = QColor(0x00, 0xff, 0x00);
        r.engine.loadPresetData(data, QString());
        auto& tab = r.open<ui::ColourKeyTab>(0, &r.cache);
        // While the key is off the swatch is white, although green is stored, and the key controls
        // are disabled. The luma group does not depend on the switch.
        QVERIFY(child<QPushButton>(&tab, QStringLiteral("keySwatch"))->styleSheet().contains(QLatin1String("#ffffff")));
        QVERIFY(!child<QWidget>(&tab, QStringLiteral("keyGroup"))->isEnabled());
        QVERIFY(child<QWidget>(&tab, QStringLiteral("lumaGroup"))->isEnabled());
        auto* level = child<QComboBox>(&tab, QStringLiteral("keyLevel"));
        QCOMPARE(level->currentText(), QStringLiteral("높음"));

        r.set(0, QStringLiteral("SetColourKey"), QStringLiteral("Enabled,True"));
        QVERIFY(child<QPushButton>(&tab, QStringLiteral("keySwatch"))->styleSheet().contains(QLatin1String("#00ff00")));
        QVERIFY(child<QWidget>(&tab, QStringLiteral("keyGroup"))->isEnabled());
        // The level needs smoothing as well as the key, so switching on the key alone leaves it
        // disabled.
        QVERIFY(!level->isEnabled());
        click(&tab, QStringLiteral("keySmoothing"));
        QCOMPARE(r.sent(), QStringList{QStringLiteral("SetColourKey AntiAliasing,True")});
        QCoreApplication::processEvents();
        QVERIFY(level->isEnabled());

        // The key/fill picker leaves the page's own input out; "없음" sends None.
        r.set(0, QStringLiteral("SetColourKey"), QStringLiteral("KeyFillInput,") + keyText(r.keys[2]));
        auto* fill = child<QComboBox>(&tab, QStringLiteral("keyFill"));
        // Three entries: the one for no input, and the two inputs other than the page's own. The
        // text is the input's number in the production followed by its name, so Cam stays number 3
        // although it is the last of two.
        QCOMPARE(fill->count(), 3);
        QCOMPARE(fill->currentText(), QStringLiteral("3 Cam"));
        fill->setFocus();
        // Home goes to the first entry, the one for no input.
        QTest::keyClick(fill, Qt::Key_Home);
        QCOMPARE(r.sent(), QStringList{QStringLiteral("SetColourKey KeyFillInput,None")});
        QVERIFY(r.item(0).video.key.keyFillInput.isNull());

        // Slider values go out as integers.
        r.spy->clear();
        // A half is rounded up: 40.5 goes out as 41.
        typeInto(child<ValueSlider>(&tab, QStringLiteral("ToleranceG")), QStringLiteral("40.5"));
        QCOMPARE(r.sent(), QStringList{QStringLiteral("SetColourKey ToleranceG,41")});
    }

    void keyResetKeepsTheKey()
    {
        Rig r;
        auto& tab = r.open<ui::ColourKeyTab>(0, &r.cache);
        // Moves the settings the reset should clear as well as those it should keep, so neither
        // check below passes just because a value was never changed.
        for (const char* value : {"Enabled,True", "Colour,#2050e0", "ToleranceR,30", "Chroma,40", "ChromaFilter,True",
                                  "ChromaFilterAmount,20", "AntiAliasing,True", "AntiAliasingLevel,High", "LumaKey,90"})
            r.set(0, QStringLiteral("SetColourKey"), QLatin1String(value));
        r.set(0, QStringLiteral("SetColourKey"), QStringLiteral("KeyFillInput,") + keyText(r.keys[1]));
        click(&tab, QStringLiteral("keyReset"));
        QCOMPARE(r.sent(), QStringList{QStringLiteral("ColourKeyReset ")});
        QCoreApplication::processEvents();
        // Cleared by the reset, along with the chroma filter, the smoothing and its level.
        for (const char* name : {"keyChroma", "keyFilterAmount", "ToleranceR", "ToleranceG", "ToleranceB"})
            QCOMPARE(child<ValueSlider>(&tab, QLatin1String(name))->value(), 0.0);
        QVERIFY(!child<QCheckBox>(&tab, QStringLiteral("keyFilter"))->isChecked());
        QVERIFY(!child<QCheckBox>(&tab, QStringLiteral("keySmoothing"))->isChecked());
        QCOMPARE(child<QComboBox>(&tab, QStringLiteral("keyLevel"))->currentText(), QStringLiteral("낮음"));
        // Kept by the reset: the switch, the key colour, the luma key and the key/fill input.
        QVERIFY(child<QCheckBox>(&tab, QStringLiteral("keyEnabled"))->isChecked());
        QVERIFY(child<QPushButton>(&tab, QStringLiteral("keySwatch"))->styleSheet().contains(QLatin1String("#2050e0")));
        QCOMPARE(child<ValueSlider>(&tab, QStringLiteral("keyLuma"))->value(), 90.0);
        QCOMPARE(child<QComboBox>(&tab, QStringLiteral("keyFill"))->currentText(), QStringLiteral("2 B"));
    }

    // --- colour correction ----------------------------------------------------------

    void wheelDrags_data()
    {
        // Each row names a wheel, an optional call that sets the starting point, whether to press
        // the middle or the top of the wheel, and the three calls expected.
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("before");  // a call before the press, or empty
        QTest::addColumn<bool>("centre");
        QTest::addColumn<QStringList>("expected");
        // Red lies at the top. A press on the rim there adds 1 to red and, as the other two lie
        // 120° away, -0.5 to green and blue, around the mean the three channels had. For lift that
        // mean is 0.
        QTest::newRow("lift above") << "Lift" << QString() << false
                                    << QStringList{"SetCCLiftR 1", "SetCCLiftG -0.5", "SetCCLiftB -0.5"};
        // The same push around the neutral gain of 1: 1 + 1 = 2 and 1 - 0.5 = 0.5.
        QTest::newRow("gain above") << "Gain" << QString() << false
                                    << QStringList{"SetCCGainR 2", "SetCCGainG 0.5", "SetCCGainB 0.5"};
        // A gain mean above 1 pushes red past 2: clamped.
        QTest::newRow("gain clamped") << "Gain" << "SetCCGainY 1.3" << false
                                      << QStringList{"SetCCGainR 2", "SetCCGainG 0.8", "SetCCGainB 0.8"};
        // The middle removes the tint but keeps the mean: lift of 0.3, 0 and 0 becomes 0.1 in each
        // channel.
        QTest::newRow("lift centre") << "Lift" << "SetCCLiftR 0.3" << true
                                     << QStringList{"SetCCLiftR 0.1", "SetCCLiftG 0.1", "SetCCLiftB 0.1"};
    }

    void wheelDrags()
    {
        QFETCH(QString, group);
        QFETCH(QString, before);
        QFETCH(bool, centre);
        QFETCH(QStringList, expected);
        Rig r;
        auto& tab = r.open<ui::ColourCorrectionTab>(0);
        if (!before.isEmpty()) {
            const QStringList parts = before.split(QLatin1Char(' '));
            r.set(0, parts.at(0), parts.at(1));
        }
        auto* wheel = child<ui::ColourWheel>(&tab, QStringLiteral("ccWheel") + group);
        const double w = wheel->width();
        const double h = wheel->height();
        // The radius at which the push is full: half the shorter side after 4 px of margin, less
        // 12 px. For a wheel of 120 px that is 116 / 2 - 12 = 46. It has to agree with the wheel's
        // own geometry, or the expected values shift.
        const double inner = (std::min(w, h) - 4) / 2 - 12;
        // Smaller y is higher up, so subtracting the radius gives the topmost point. Half pixels
        // are kept here, since at the centre even a small offset would leave some tint.
        pressAt(wheel, centre ? QPointF(w / 2, h / 2) : QPointF(w / 2, h / 2 - inner));
        QCOMPARE(r.sent(), expected);
    }

    void levelBarMapsItsEnds()
    {
        ui::LevelBar bar(Qt::Vertical, -1, 1, Qt::white);
        // With a height of 136 the value runs from y = 2, the maximum, to y = 134, the minimum.
        bar.resize(20, 136);
        bar.show();
        QSignalSpy edited(&bar, &ui::LevelBar::valueEdited);
        QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(10, 2));
        QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(10, 134));
        QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(10, 135));
        // Three clicks but two edits: y = 135 lies past the end and is limited to -1, the value
        // the bar already has, so it is not reported again.
        QCOMPARE(edited.count(), 2);
        QCOMPARE(edited.at(0).at(0).toDouble(), 1.0);
        QCOMPARE(edited.at(1).at(0).toDouble(), -1.0);
        ui::LevelBar across(Qt::Horizontal, -1, 1, Qt::white);
        across.resize(104, 20);
        across.show();
        QSignalSpy acrossEdited(&across, &ui::LevelBar::valueEdited);
        QTest::mouseClick(&across, Qt::LeftButton, Qt::NoModifier, QPoint(77, 10));
        // The travel is 100 px, from x = 2 to x = 102. A click at 77 is (77 - 2) / 100 = 0.75 of
        // the way, and -1 + 0.75 × 2 = 0.5.
        QCOMPARE(acrossEdited.at(0).at(0).toDouble(), 0.5);
    }

    void correctionControls()
    {
        Rig r;
        auto& tab = r.open<ui::ColourCorrectionTab>(0);
        // The group reset is sent as one call for each channel, with 1 as the neutral gain.
        click(&tab, QStringLiteral("ccResetGain"));
        QCOMPARE(r.sent(), (QStringList{"SetCCGainR 1", "SetCCGainG 1", "SetCCGainB 1", "SetCCGainY 1"}));

        struct Entry {
            const char* box;
            const char* typed;
            QStringList expected;
        };
        // A decimal comma is accepted. Gamma is limited to 1 and gain to a minimum of 0, and text
        // that is no number sends nothing.
        const Entry entries[] = {
            {"ccBoxLiftR", "0,25", {"SetCCLiftR 0.25"}},
            {"ccBoxGammaG", "5", {"SetCCGammaG 1"}},
            {"ccBoxGainB", "-0.12345", {"SetCCGainB 0"}},
            {"ccBoxLiftG", "abc", {}},
        };
        for (const Entry& e : entries) {
            // Lets the refresh from the previous entry finish before the spy is cleared, so each
            // entry is compared with its own calls alone.
            QCoreApplication::processEvents();
            r.spy->clear();
            auto* box = child<QLineEdit>(&tab, QLatin1String(e.box));
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QLatin1String(e.typed));
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(r.sent(), e.expected);
        }
        // After the unusable text the box shows the stored value again.
        QCOMPARE(child<QLineEdit>(&tab, QStringLiteral("ccBoxLiftG"))->text(), QStringLiteral("0"));
        QCOMPARE(child<QLineEdit>(&tab, QStringLiteral("ccBoxLiftR"))->text(), QStringLiteral("0.25"));
        QCOMPARE(r.item(0).video.colourCorrection.lift[0], 0.25);
        // A box shows its widest values whole: three decimals and a sign.
        {
            auto* box = child<QLineEdit>(&tab, QStringLiteral("ccBoxLiftB"));
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("-0.125"));
            QTest::keyClick(box, Qt::Key_Return);
            box->clearFocus();
            QCoreApplication::processEvents();
            QCOMPARE(box->text(), QStringLiteral("-0.125"));
            // Asks the style for the text area, so the check allows for whatever frame it draws.
            // initFrom() does not fill in the line width, so it is set by hand.
            QStyleOptionFrame option;
            option.initFrom(box);
            option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
            const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
            // Measured in the box's own font, with 4 px to spare, because a value cut off at the
            // edge could be misread as another one.
            QVERIFY(box->fontMetrics().horizontalAdvance(QStringLiteral("-0.000")) + 4 <= contents.width());
            QVERIFY(box->width() >= 40);
        }

        // The view button switches all three groups.
        auto* view = child<QPushButton>(&tab, QStringLiteral("ccView"));
        click(&tab, QStringLiteral("ccView"));
        QCOMPARE(view->text(), QStringLiteral("표시: 컬러 막대"));
        for (QStackedWidget* stack : tab.findChildren<QStackedWidget*>())
            QCOMPARE(stack->currentIndex(), 1);
        r.spy->clear();
        // The bars lie on the second page of each stack, so this click comes after the view has
        // been switched. A click near the top gives the largest gain, 2.
        auto* bar = child<ui::LevelBar>(&tab, QStringLiteral("ccBarGainG"));
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, 2));
        QCOMPARE(r.sent(), QStringList{"SetCCGainG 2"});
        click(&tab, QStringLiteral("ccView"));
        QCOMPARE(view->text(), QStringLiteral("표시: 컬러 휠"));

        r.spy->clear();
        auto* hue = child<ui::LevelBar>(&tab, QStringLiteral("ccHue"));
        // Two pixels in from the right edge is the end of the bar's travel, so the hue is exactly
        // 1.
        QTest::mouseClick(hue, Qt::LeftButton, Qt::NoModifier, QPoint(hue->width() - 2, hue->height() / 2));
        QCOMPARE(r.sent(), QStringList{"SetCCHue 1"});
        click(&tab, QStringLiteral("ccResetSaturation"));
        // Only the last call is compared, because the hue edit above is still in the spy.
        QCOMPARE(r.sent().last(), QStringLiteral("SetCCSaturation 0"));

        // The on switch; "지우기" keeps it, "재설정" switches it on again.
        r.spy->clear();
        click(&tab, QStringLiteral("ccOnOff"));
        QCOMPARE(r.sent(), QStringList{"SetColourCorrection Enabled,False"});
        QCoreApplication::processEvents();
        QCOMPARE(child<QPushButton>(&tab, QStringLiteral("ccOnOff"))->text(), QStringLiteral("OFF"));
        // Clearing returns the values to neutral and leaves the correction switched off.
        menuAction(&tab, QStringLiteral("지우기"))->trigger();
        QVERIFY(!r.item(0).video.colourCorrection.enabled);
        QVERIFY(r.item(0).video.colourCorrection.isNeutral());
        // Gives the reset something to undo; the correction is still off at this point, so
        // switching it on again can be seen too.
        r.set(0, QStringLiteral("SetCCLiftR"), QStringLiteral("0.4"));
        menuAction(&tab, QStringLiteral("재설정"))->trigger();
        // The order matters for the result checked next: first the values are reset, then the
        // correction is switched on.
        QCOMPARE(r.sent(), (QStringList{"ColourCorrectionReset ", "SetColourCorrection Enabled,True"}));
        QVERIFY(r.item(0).video.colourCorrection.enabled);
        QVERIFY(r.item(0).video.colourCorrection.isNeutral());
        QCoreApplication::processEvents();
        QVERIFY(child<QPushButton>(&tab, QStringLiteral("ccOnOff"))->isChecked());
    }

    void presetFiles()
    {
        Rig r;
        QTemporaryDir dir;
        auto& tab = r.open<ui::ColourCorrectionTab>(0);
        // One value from each kind of control, on different channels, so that two channels swapped
        // while saving or loading would show in the comparison.
        for (const auto& [function, value] : {std::pair{"SetCCLiftR", "0.2"}, std::pair{"SetCCGammaB", "-0.3"},
                                              std::pair{"SetCCGainG", "1.4"}, std::pair{"SetCCHue", "0.25"},
                                              std::pair{"SetCCSaturation", "-0.5"}})
            r.set(0, QLatin1String(function), QLatin1String(value));
        // A name without an extension: the page has to add .json itself.
        QString answer = dir.filePath(QStringLiteral("look"));
        QString caption;
        // Answers for both saving and opening. It notes the caption and filter, and reads answer
        // at each call, so the test can point it at another file later.
        ui::VideoTab::setFileChooser([&](QWidget*, const QString& c, const QString&, const QString& filter, bool) {
            caption = c + QLatin1Char('|') + filter;
            return answer;
        });
        menuAction(&tab, QStringLiteral("저장..."))->trigger();
        QCOMPARE(caption, QStringLiteral("색 보정 프리셋 저장|색 보정 프리셋 (*.json)"));
        QVERIFY(QFile::exists(answer + QLatin1String(".json")));
        // An empty tool tip means there was no error, as the page reports failed saves there.
        QCOMPARE(tab.toolTip(), QString());

        // Loaded into a neutral input: the same correction, in channel order.
        auto& other = r.open<ui::ColourCorrectionTab>(1);
        answer += QLatin1String(".json");
        menuAction(&other, QStringLiteral("열기..."))->trigger();
        QStringList order;
        // Keeps the part before the space, so only the order of the functions is compared here;
        // the values are covered by comparing the two corrections below.
        for (const QString& call : r.sent())
            order.append(call.section(QLatin1Char(' '), 0, 0));
        // Lift, gamma and gain for each of R, G, B and Y, then hue and saturation. Values that
        // were never changed are sent as well, so loading replaces what the input had.
        QCOMPARE(order, (QStringList{"SetCCLiftR", "SetCCGammaR", "SetCCGainR", "SetCCLiftG", "SetCCGammaG",
                                     "SetCCGainG", "SetCCLiftB", "SetCCGammaB", "SetCCGainB", "SetCCLiftY",
                                     "SetCCGammaY", "SetCCGainY", "SetCCHue", "SetCCSaturation"}));
        QCOMPARE(r.item(1).video.colourCorrection, r.item(0).video.colourCorrection);

        // A file that is not an object sends nothing; a folder is not read.
        QFile list(dir.filePath(QStringLiteral("list.json")));
        // Valid JSON, but an array instead of the object a preset consists of.
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("[1, 2]");
        list.close();
        for (const QString& path : {list.fileName(), dir.path()}) {
            r.spy->clear();
            answer = path;
            menuAction(&other, QStringLiteral("열기..."))->trigger();
            QCOMPARE(r.sent(), QStringList());
        }
        // A save that fails says why in the page's tool tip.
        answer = dir.filePath(QStringLiteral("missing/look.json"));
        menuAction(&other, QStringLiteral("저장..."))->trigger();
        // The folder in the path does not exist. It is not created, so no file appears either.
        QVERIFY(!other.toolTip().isEmpty());
        QVERIFY(!QFile::exists(answer));
    }

    // --- effects ------------------------------------------------------------------------

    void effectsListStates()
    {
        Rig r;
        auto& tab = r.open<ui::EffectsTab>(0);
        // Without an effect there is nothing to edit, remove or move, so the pages and the three
        // buttons are disabled.
        QVERIFY(!child<QTabWidget>(&tab, QStringLiteral("effectPages"))->isEnabled());
        for (const char* name : {"effectRemove", "effectUp", "effectDown"})
            QVERIFY(!child<QPushButton>(&tab, QLatin1String(name))->isEnabled());
        QCOMPARE(child<QLabel>(&tab, QStringLiteral("effectFile"))->text(), QString());

        r.set(0, QStringLiteral("AddInputEffect"), QStringLiteral("GaussianBlur"));
        r.set(0, QStringLiteral("AddInputEffect"), QStringLiteral("AlphaMask"));
        auto* list = child<QListWidget>(&tab, QStringLiteral("effectList"));
        // An effect added from elsewhere does not take the selection away from the row being
        // edited.
        QCOMPARE(list->currentRow(), 0);
        menuAction(&tab, QStringLiteral("LUT"))->trigger();
        QCOMPARE(r.sent(), QStringList{"AddInputEffect LUT"});
        QCOMPARE(list->count(), 3);
        // An effect added from the page's own menu is selected at once.
        QCOMPARE(list->currentRow(), 2);
        // current() counts from 1, as the effect functions do, while list rows count from 0.
        QCOMPARE(tab.current(), 3);
        QCOMPARE(child<QLabel>(&tab, QStringLiteral("effectFile"))->text(), QStringLiteral("없음"));
        QVERIFY(child<QLabel>(&tab, QStringLiteral("effectFile"))->isVisibleTo(&tab));
        QVERIFY(child<ValueSlider>(&tab, QStringLiteral("effectStrength"))->isVisibleTo(&tab));

        // Alpha Mask is the built-in name of that effect and is shown translated; a name of the
        // user's own, such as Sky, appears as it is.
        r.set(0, QStringLiteral("SetInputEffect"), QStringLiteral("2,Name,Alpha Mask"));
        r.set(0, QStringLiteral("SetInputEffect"), QStringLiteral("3,Name,Sky"));
        QCOMPARE(list->item(0)->text(), QStringLiteral("가우시안 블러"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("알파 마스크"));
        QCOMPARE(list->item(2)->text(), QStringLiteral("Sky"));

        // Unchecking a row switches its effect off.
        const QRect row = list->visualItemRect(list->item(1));
        // The item rectangle is in viewport coordinates, so the click goes to the viewport. Ten
        // pixels from the left is on the check mark; further right the click would select the row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(row.left() + 10, row.center().y()));
        QCoreApplication::processEvents();
        QVERIFY(r.sent().contains(QStringLiteral("SetInputEffect 2,Enabled,False")));
    }

    void effectsMovesAndRenames()
    {
        Rig r;
        auto& tab = r.open<ui::EffectsTab>(0);
        r.set(0, QStringLiteral("AddInputEffect"), QStringLiteral("GaussianBlur"));
        r.set(0, QStringLiteral("AddInputEffect"), QStringLiteral("LUT"));
        auto* list = child<QListWidget>(&tab, QStringLiteral("effectList"));
        // The first effect can't go up, so nothing is sent.
        click(&tab, QStringLiteral("effectUp"));
        QCOMPARE(r.sent(), QStringList());
        click(&tab, QStringLiteral("effectDown"));
        QCOMPARE(r.sent(), QStringList{"MoveInputEffect 1,Down"});
        // The selection travels with the moved effect, so pressing the button again goes on moving
        // the same one. Here it is already last and the second press sends nothing.
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(r.item(0).video.effects.at(1).type, InputEffectType::GaussianBlur);
        r.spy->clear();
        click(&tab, QStringLiteral("effectDown"));
        QCOMPARE(r.sent(), QStringList());

        // Only spaces: after trimming nothing is left, and an empty name is not sent.
        QString answer = QStringLiteral("   ");
        QString asked;
        // The text argument works both ways: it arrives holding the current name and carries the
        // answer back. Returning true means the dialog was accepted.
        ui::VideoTab::setTextAsker([&](QWidget*, const QString& title, const QString&, QString* text) {
            asked = title + QLatin1Char('|') + *text;
            *text = answer;
            return true;
        });
        const QRect second = list->visualItemRect(list->item(1));
        const auto doubleClick = [list, second] {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
        };
        // The question offers the name as the list shows it, in translation.
        doubleClick();
        QCOMPARE(asked, QStringLiteral("효과 이름|가우시안 블러"));
        QCOMPARE(r.sent(), QStringList());
        // Spaces around the name are removed before it is sent.
        answer = QStringLiteral("  Faces ");
        doubleClick();
        QCOMPARE(r.sent(), QStringList{"SetInputEffect 2,Name,Faces"});

        // The blur's strength reset and its hidden file row.
        r.spy->clear();
        QCoreApplication::processEvents();
        // The selected blur is now the second effect, and its strength goes back to 0.1, not to 0.
        click(&tab, QStringLiteral("effectStrengthReset"));
        QCOMPARE(r.sent(), QStringList{"SetInputEffect 2,Strength,0.1"});
        QVERIFY(!child<QLabel>(&tab, QStringLiteral("effectFile"))->isVisibleTo(&tab));

        click(&tab, QStringLiteral("effectRemove"));
        QCOMPARE(r.sent().last(), QStringLiteral("RemoveInputEffect 2"));
        // The list is updated by the refresh, so events run before the rows are counted. The
        // selection then falls on the row that is left.
        QCoreApplication::processEvents();
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->currentRow(), 0);
    }

    void effectsAreaAndFiles()
    {
        Rig r;
        auto& tab = r.open<ui::EffectsTab>(0);
        r.set(0, QStringLiteral("AddInputEffect"), QStringLiteral("AlphaMask"));
        // The page shows only what suits the type: an alpha mask has no strength, just as the blur
        // has no file row.
        QVERIFY(!child<ValueSlider>(&tab, QStringLiteral("effectStrength"))->isVisibleTo(&tab));
        child<QTabWidget>(&tab, QStringLiteral("effectPages"))->setCurrentIndex(1);
        auto* x2 = child<ValueSlider>(&tab, QStringLiteral("effectCropX2"));
        // The area is edited in pixels of a frame 1920 wide but stored as a fraction. The full
        // width reads 1920, and a typed 1440 goes out as 1440 / 1920 = 0.75.
        QCOMPARE(x2->value(), 1920.0);
        typeInto(x2, QStringLiteral("1440"));
        QCOMPARE(r.sent(), QStringList{"SetInputEffect 1,CropX2,0.75"});
        QCOMPARE(r.item(0).video.effects.at(0).cropX2, 0.75);

        QTemporaryDir dir;
        const QString mask = dir.filePath(QStringLiteral("mask.png"));
        QImage(4, 4, QImage::Format_ARGB32).save(mask);
        QString answer;
        QString filter;
        // Gives an answer only when asked for a file to open; if the page asked for a place to
        // save, it would get an empty path and the call checked below would be missing.
        ui::VideoTab::setFileChooser([&](QWidget*, const QString&, const QString&, const QString& f, bool save) {
            filter = f;
            return save ? QString() : answer;
        });
        child<QTabWidget>(&tab, QStringLiteral("effectPages"))->setCurrentIndex(0);
        r.spy->clear();
        click(&tab, QStringLiteral("effectBrowse"));
        QCOMPARE(filter, QStringLiteral("PNG 마스크 (*.png)"));
        // The empty path stands for a cancelled dialog.
        QCOMPARE(r.sent(), QStringList());
        answer = mask;
        click(&tab, QStringLiteral("effectBrowse"));
        // The call carries the full path; the label shows the file name alone.
        QCOMPARE(r.sent(), QStringList{"SetInputEffect 1,File," + mask});
        QCoreApplication::processEvents();
        QCOMPARE(child<QLabel>(&tab, QStringLiteral("effectFile"))->text(), QStringLiteral("mask.png"));

        // The new LUT becomes the selected effect, so the next question is about it and uses
        // another filter. The empty answer keeps its file unset.
        menuAction(&tab, QStringLiteral("LUT"))->trigger();
        answer.clear();
        click(&tab, QStringLiteral("effectBrowse"));
        QCOMPARE(filter, QStringLiteral("LUT (*.cube *.png)"));
    }
};

QTEST_MAIN(ColourTabsTest)
#include "tst_colourtabs.moc"
