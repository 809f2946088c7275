// The video tab frame offscreen: the value slider's start values, entries
// typed into its box, what its slider sends, the shown text and its steps;
// the tab's coalesced refresh while shown and none while hidden, the tool
// tip of failed and succeeding calls, and the input picker.
#include "engine/area.h"
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "ui/inputtabs/tests/videotabstest.h"
#include "ui/inputtabs/videotab.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/tests/loadinputs.h"
#include "ui/theme/theme.h"
#include "video/videoarea.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

using namespace tolv;
using test::typeInto;
using ui::ValueSlider;

namespace {

// A tab that counts its refreshes.
class CountingTab : public ui::VideoTab {
public:
    using VideoTab::VideoTab;
    int refreshes = 0;
    bool sawRefreshing = false;

protected:
    // Counts its calls and samples the base class's refreshing flag from inside the override,
    // where the flag should be set. A later call overwrites the sample, so sawRefreshing tells
    // about the last refresh only.
    void refresh() override
    {
        ++refreshes;
        sawRefreshing = refreshing;
    }
};

// An engine with a new production and three colour inputs. The tests index keys in load order: 0
// is Red, 1 is Green, 2 is Blue.
struct Production {
    Production()
    {
        engine.newProduction();
        keys = loadInputs(engine, {{InputType::Colour, "Red"}, {InputType::Colour, "Green"}, {InputType::Colour, "Blue"}});
    }
    // Goes straight to the engine, not through a tab, so a tab only learns of the change from the
    // engine.
    FunctionResult call(const QString& function, const QUuid& key, const QString& value)
    {
        return ui::callFunction(engine, function, key.toString(QUuid::WithoutBraces), value);
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    // Initialised from clock, and members are built in declaration order, so clock has to stay
    // above it.
    Engine engine{clock};
    QList<QUuid> keys;
};


} // namespace

// Slots ending in _data supply the rows for the slot of the same name, which runs once per row.
// Tests build their own sliders or production, so none depends on what another left behind.
class VideoTabTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. If the preparation fails here, Qt Test skips the test functions
    // instead of running them unprepared.
    void initTestCase() { QVERIFY(test::prepareVideoTabs()); }

    void sliderStartValues_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("start");
        // A new slider starts at the value of its range nearest to zero: zero itself if the range
        // holds it, otherwise the closer end, so 10 for 10 to 20 and -1 for -5 to -1.
        QTest::newRow("around zero") << -255.0 << 255.0 << 0.0;
        QTest::newRow("above zero") << 10.0 << 20.0 << 10.0;
        QTest::newRow("below zero") << -5.0 << -1.0 << -1.0;
    }
    void sliderStartValues()
    {
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(double, start);
        ValueSlider slider(minimum, maximum, 0);
        QCOMPARE(slider.value(), start);
        QCOMPARE(slider.slider()->value(), int(start));
        QCOMPARE(slider.numberBox()->text(), QString::number(int(start)));
        QCOMPARE(slider.numberBox()->width(), 52);
    }

    // What the box makes of typed text: the value, the text it shows and
    // whether the entry went out as an edit.
    void typedEntries_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("edited");
        QTest::newRow("decimal comma") << 2 << 3.0 << "1,5" << 1.5 << "1.5" << true;
        // Text that is no number is dropped: the value stays at 3, the box goes back to showing it
        // and no edit goes out.
        QTest::newRow("letters") << 2 << 3.0 << "abc" << 3.0 << "3" << false;
        // An entry out of range is clamped, not refused, and still counts as an edit because 255
        // differs from the start value 3.
        QTest::newRow("above the maximum") << 0 << 3.0 << "300" << 255.0 << "255" << true;
        QTest::newRow("below the minimum") << 0 << 3.0 << "-999" << -255.0 << "-255" << true;
        QTest::newRow("equal value") << 0 << 7.0 << "7" << 7.0 << "7" << false;
        // Entries are compared as numbers, not as text: "7.0" equals 7, so nothing is sent, yet
        // the box is rewritten to "7".
        QTest::newRow("equal value written otherwise") << 0 << 7.0 << "7.0" << 7.0 << "7" << false;
        QTest::newRow("spaces around") << 2 << 3.0 << "  -2.25 " << -2.25 << "-2.25" << true;
        QTest::newRow("not a finite number") << 2 << 3.0 << "inf" << 3.0 << "3" << false;
        QTest::newRow("not a number") << 2 << 3.0 << "nan" << 3.0 << "3" << false;
    }
    void typedEntries()
    {
        QFETCH(int, decimals);
        QFETCH(double, start);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QFETCH(bool, edited);
        ValueSlider slider(-255, 255, decimals);
        slider.setValue(start);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        QSignalSpy spy(&slider, &ValueSlider::valueEdited);
        typeInto(&slider, typed);
        QCOMPARE(slider.value(), value);
        QCOMPARE(slider.numberBox()->text(), shown);
        QCOMPARE(spy.size(), edited ? 1 : 0);
        if (edited)
            QCOMPARE(spy.at(0).at(0).toDouble(), value);
        // The inner slider holds integers scaled by ten to the power of decimals: 1.5 with 2
        // decimals is 150. Rounding keeps a product just below a whole number from being cut to
        // the one beneath.
        QCOMPARE(slider.slider()->value(), int(std::lround(value * std::pow(10, decimals))));
    }

    // Zero shows "0", never "-0"; setValue clamps and sends nothing; the
    // slider's own steps go out as edits.
    void shownTextAndSliderSteps()
    {
        ValueSlider slider(-2, 2, 2);
        QSignalSpy spy(&slider, &ValueSlider::valueEdited);
        // Rounds to -0.00 at two decimals; the shown text must lose both the sign and the trailing
        // zeros.
        slider.setValue(-0.004);
        QCOMPARE(slider.numberBox()->text(), QStringLiteral("0"));
        QCOMPARE(slider.text(-0.0), QStringLiteral("0"));
        // 0.125 is exact in binary, so this is a true tie. Ties go away from zero on both sides;
        // rounding half to even would give 0.12.
        QCOMPARE(slider.text(0.125), QStringLiteral("0.13"));
        QCOMPARE(slider.text(-0.125), QStringLiteral("-0.13"));
        slider.setValue(9);
        QCOMPARE(slider.value(), 2.0);
        QCOMPARE(slider.numberBox()->text(), QStringLiteral("2"));
        QCOMPARE(spy.size(), 0);

        slider.setValue(0.5);
        // One step is one slider integer: 0.5 is 50, the key makes it 51, which is 0.51.
        QTest::keyClick(slider.slider(), Qt::Key_Right);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toDouble(), 0.51);
        QCOMPARE(slider.numberBox()->text(), QStringLiteral("0.51"));
        // The span of -200 to 200 gives a page of 400 / 20 = 20 integers, so 51 drops to 31, which
        // is 0.31.
        QTest::keyClick(slider.slider(), Qt::Key_PageDown);
        QCOMPARE(slider.value(), 0.31);
    }

    void tickAndPageSteps_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("tick");
        QTest::addColumn<int>("page");
        // In these rows the page is a twentieth of the integer span and the tick a fortieth, both
        // rounded down but at least 1. For -255 to 255 that is 510 / 20 = 25 and 510 / 40 = 12;
        // here both quotients would be 0 without the lower limit.
        QTest::newRow("0 to 1") << 0.0 << 1.0 << 0 << 1 << 1;
        QTest::newRow("-255 to 255") << -255.0 << 255.0 << 0 << 12 << 25;
        QTest::newRow("0 to 2, 2 decimals") << 0.0 << 2.0 << 2 << 5 << 10;
        QTest::newRow("-180 to 180, 1 decimal") << -180.0 << 180.0 << 1 << 90 << 180;
    }
    void tickAndPageSteps()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, decimals);
        QFETCH(int, tick);
        QFETCH(int, page);
        ValueSlider slider(-1000, 1000, decimals);
        slider.setValue(0.5);
        QSignalSpy spy(&slider, &ValueSlider::valueEdited);
        // Narrows only the inner slider, in scaled integers: -180 to 180 with one decimal becomes
        // -1800 to 1800. It must not send an edit, since the user changed nothing.
        slider.setSliderSpan(low, high);
        QCOMPARE(slider.slider()->tickInterval(), tick);
        QCOMPARE(slider.slider()->pageStep(), page);
        QCOMPARE(slider.slider()->minimum(), int(std::lround(low * std::pow(10, decimals))));
        QCOMPARE(slider.slider()->maximum(), int(std::lround(high * std::pow(10, decimals))));
        // The box still takes the whole range.
        QCOMPARE(slider.maximum(), 1000.0);
        QCOMPARE(spy.size(), 0);
    }

    // However many changes come in one turn, a shown tab refreshes once,
    // after them; a hidden one not at all until it is shown.
    void refreshOncePerTurn()
    {
        // Declared before the tabs so that it is destroyed after them; they work on its engine.
        Production p;
        CountingTab shown(p.engine, p.keys[0], nullptr);
        CountingTab hidden(p.engine, p.keys[0], nullptr);
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        QCOMPARE(shown.refreshes, 1);  // on show
        QVERIFY(shown.sawRefreshing);
        // The last value, 0.10, equals the first but follows 0.9, so all ten calls really change
        // the position.
        for (int i = 1; i <= 10; ++i)
            QVERIFY(p.call(QStringLiteral("SetInputPosition"), p.keys[0], QStringLiteral("0,PanX,0.%1").arg(i)).ok);
        // The calls alone refresh nothing; the refresh waits for the event loop.
        QCOMPARE(shown.refreshes, 1);
        QCoreApplication::processEvents();
        QCOMPARE(shown.refreshes, 2);
        // A second pass shows that the ten changes left no further refresh queued.
        QCoreApplication::processEvents();
        QCOMPARE(shown.refreshes, 2);
        QCOMPARE(hidden.refreshes, 0);
        hidden.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hidden));
        QCOMPARE(hidden.refreshes, 1);

        // With the input gone the tab keeps what it showed.
        QVERIFY(p.call(QStringLiteral("RemoveInput"), p.keys[0], QString()).ok);
        QCoreApplication::processEvents();
        QCOMPARE(shown.refreshes, 2);
        // Showing normally refreshes at once, as above, but not when the tab's input no longer
        // exists.
        shown.hide();
        shown.show();
        QCOMPARE(shown.refreshes, 2);
    }

    void toolTipCarriesFailures()
    {
        Production p;
        CountingTab tab(p.engine, p.keys[1], nullptr);
        const FunctionResult failed = tab.call(QStringLiteral("SetInputPosition"), QStringLiteral("0,Zoom,9"));
        QVERIFY(!failed.ok);
        QCOMPARE(tab.toolTip(), QStringLiteral("Zoom must be 0 to 5."));
        // A successful call clears the message the failed one left.
        QVERIFY(tab.call(QStringLiteral("SetInputPosition"), QStringLiteral("0,Zoom,2")).ok);
        QCOMPARE(tab.toolTip(), QString());
        QCOMPARE(p.engine.input(p.keys[1])->video.position.zoomX, 2.0);
        // Calls go for the tab's own input, whatever the preview holds.
        QVERIFY(p.engine.input(p.keys[0])->video.position.isIdentity());
    }

    void inputPicker_data()
    {
        QTest::addColumn<bool>("includeSelf");
        QTest::addColumn<int>("selected");  // index into the inputs, -1 null key, 9 a key of no input
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("current");
        QTest::newRow("without itself") << false << 2 << QStringList{"없음", "1 Red", "3 Blue"} << 2;
        QTest::newRow("with itself") << true << 1 << QStringList{"없음", "1 Red", "2 Green", "3 Blue"} << 2;
        // The selected key is the tab's own input, which the list omits, so the choice falls back
        // to the first row, "없음" (none). A null key and the key of no input end there too.
        QTest::newRow("own input left out") << false << 1 << QStringList{"없음", "1 Red", "3 Blue"} << 0;
        QTest::newRow("null key") << true << -1 << QStringList{"없음", "1 Red", "2 Green", "3 Blue"} << 0;
        QTest::newRow("gone key") << true << 9 << QStringList{"없음", "1 Red", "2 Green", "3 Blue"} << 0;
    }
    void inputPicker()
    {
        QFETCH(bool, includeSelf);
        QFETCH(int, selected);
        QFETCH(QStringList, items);
        QFETCH(int, current);
        Production p;
        CountingTab tab(p.engine, p.keys[1], nullptr);
        QComboBox box;
        box.addItem(QStringLiteral("old"));
        // Created after addItem, because the first item added to an empty box becomes current and
        // emits this signal.
        QSignalSpy changed(&box, &QComboBox::currentIndexChanged);
        const QUuid key = selected < 0 ? QUuid() : selected < 3 ? p.keys[selected] : QUuid::createUuid();
        // Replaces the old item. The numbers in the texts are the inputs' places in the
        // production, not rows of the box: without Green, "3 Blue" sits at index 2.
        tab.fillInputs(&box, key, includeSelf);
        QStringList texts;
        for (int i = 0; i < box.count(); ++i)
            texts.append(box.itemText(i));
        QCOMPARE(texts, items);
        QCOMPARE(box.currentIndex(), current);
        QCOMPARE(box.itemData(0).toString(), QString());
        QCOMPARE(box.itemData(1).toString(), p.keys[0].toString(QUuid::WithoutBraces));
        // Filling must stay silent, or a handler on this signal would take a refill for a choice
        // by the user.
        QCOMPARE(changed.size(), 0);
        // Signals left blocked would silence the user's later choices as well.
        QVERIFY(!box.signalsBlocked());
    }
};

QTEST_MAIN(VideoTabTest)
#include "tst_videotab.moc"
