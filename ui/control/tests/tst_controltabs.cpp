// The input settings window's triggers, tally and PTZ pages and the trigger
// overview, offscreen, driven with real clicks and keys over an engine with
// the control area: what each control sends (read from the engine's
// executed calls), what the engine then stores, and what the pages show
// after the engine changed. A fake catalogue stands in for the function
// picker; the PTZ page runs against the control hub's "Test PTZ" device and
// against no hub at all.
#include "control/backends/devicebackends.h"
#include "control/controlarea.h"
#include "control/controldefs.h"
#include "control/controlhub.h"
#include "control/devices/tally.h"
#include "control/ptzmanager.h"
#include "engine/settings/settings.h"
#include "engine/tests/enginefixture.h"
#include "ui/control/devicetabs.h"
#include "ui/control/triggersmanager.h"
#include "ui/control/triggerstab.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/windowservices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

#include <atomic>

using namespace tolv;
using ui::PtzTab;
using ui::TallyTab;
using ui::TriggersManagerDialog;
using ui::TriggersTab;

namespace {

// Has to run before the first Rig is built, because the engines made afterwards are the ones
// expected to carry the control area. The trigger, tally and PTZ calls the pages send are looked
// up in such an engine.
void installTestAreas()
{
    // A factory goes in, not a finished area: the lambda makes a fresh ControlArea for the context
    // it is handed, so two engines do not share one area.
    installAreas({[](AreaContext& context) { return std::make_unique<control::ControlArea>(context); }});
}

// Spelled out as text where the other rows build theirs with query(), so the add case checks the
// exact wording and order of the pairs without going through triggers::toQuery. No Time pair
// follows Enabled, since OnCompletion is not a timed event.
const QString kDefaultQuery =
    QStringLiteral("Trigger=OnCompletion&Function=Fade&Input=&Duration=500&Delay=0&Value=&Mix=1&Enabled=True");
const QString kUnsupportedTip =
    QStringLiteral("이 이벤트는 해당 기능(타이틀 카운트다운·영상 통화·Zoom·리플레이)이 생기면 동작합니다.");

// One executed call cut down to what the tests compare. The addressed input is not kept, so a test
// that cares which input was hit has to look at the engine's stored item as well.
struct Call {
    QString function;
    QString value;
    // The defaulted comparison lets QCOMPARE and QList compare whole call lists, so an extra or
    // missing call fails a test just as a wrong value does.
    bool operator==(const Call&) const = default;
};

// Fade takes a duration, SetText a value, Cut neither; the picker answers
// what the test set.
struct FakeCatalogue : ui::FunctionCatalogue {
    // False stands for a cancelled picker. True with an empty choice is a separate case, accepted
    // with nothing chosen, and functionPicker() runs both.
    bool accept = false;
    QString choice;
    // Records the name the button handed over, which shows that the picker opens on the function
    // currently set.
    QString openedWith;

    // The return value and the text say different things. True with an empty text means a known
    // function without parameters, as for Cut; false means an unknown name and leaves *params
    // untouched. The page hides both fields for the first and shows both for the second.
    bool parameters(const QString& name, QString* params) const override
    {
        // Lower-casing makes the lookup ignore case, so "Fade" and "fade" find the same entry.
        const QString lower = name.toLower();
        if (lower == QLatin1String("fade"))
            *params = QStringLiteral("Input: 입력 · Duration: 시간");
        else if (lower == QLatin1String("settext"))
            *params = QStringLiteral("Input: 입력 · Value: 글");
        else if (lower == QLatin1String("cut"))
            *params = QString();
        else
            return false;
        return true;
    }
    // Uses parameters() merely to learn whether the name is known; the parameter text is thrown
    // away. An unknown name gives an empty summary, which the hint label then shows as empty.
    QString summaryOf(const QString& name) const override
    {
        QString params;
        return parameters(name, &params) ? QStringLiteral("about ") + name : QString();
    }
    // Writes *chosen on acceptance alone, so after a cancel the caller's string is as it was
    // before.
    bool pick(const QString& current, QWidget*, QString* chosen) override
    {
        openedWith = current;
        if (accept)
            *chosen = choice;
        return accept;
    }
};

// A backend without ports that drops what it is sent. The hub needs some MIDI backend to be built,
// and this one keeps the tests independent of the devices plugged into the machine.
struct NoMidi : control::midi::Backend {
    QStringList inputNames() const override { return {}; }
    QStringList outputNames() const override { return {}; }
    void openInputs(const QStringList&, Receiver) override {}
    void setOutputs(const QStringList&) override {}
    void send(const QString&, const control::midi::Message&) override {}
};

// The desk with its three inputs A, B, C and the calls the pages make.
struct Rig : test::Desk {
    // Grows with each executed call until a test clears it. Tests that set things up through the
    // page clear it just before the action they check.
    QList<Call> calls;
    // Empty until startHub(), which gives the tests their "no hub" case. The engine holds a plain
    // pointer to it, so this member is the owner.
    std::unique_ptr<control::ControlHub> hub;

    Rig()
    {
        // The result is ignored, so a call that failed is recorded like one that worked.
        // failingMoveKeepsSelection() and addFailureShowsMessage() rely on this when they expect
        // one call from a refused action.
        QObject::connect(&engine, &Engine::functionExecuted, &engine,
                         [this](const FunctionCall& call, const FunctionResult&) {
                             calls.append({call.function, call.value});
                         });
    }
    ~Rig()
    {
        // The hub belongs to Rig and the engine to its base, so the hub is destroyed first.
        // Unplugging it here keeps the engine from holding a pointer to a dead hub while it is
        // torn down itself.
        engine.setControlDevices(nullptr);
    }
    // The control hub, with its PTZ and tally managers, plugged in.
    void startHub()
    {
        // The gamepad is switched off before the hub is constructed from these settings, so a
        // controller attached to the machine plays no part in the tests.
        Settings settings;
        settings.controllers.gamepad = false;
        hub = std::make_unique<control::ControlHub>(engine, settings, std::make_unique<NoMidi>(),
                                                    control::ControlApi{});
        // Comes last because the engine takes a raw pointer: the hub must be complete, and it has
        // to stay alive until ~Rig() unplugs it.
        engine.setControlDevices(hub.get());
    }
    // Writes the trigger straight into the stored input, without an engine call and without
    // telling the pages. Calls stay empty, and a page built later reads the trigger at once. With
    // a page already open, changed() must follow.
    void trigger(const QUuid& key, const QString& event, const QString& function = QStringLiteral("Fade"),
                 bool enabled = true, int time = 0)
    {
        InputTrigger t;
        t.event = event;
        t.function = function;
        t.enabled = enabled;
        t.time = time;
        item(key).triggers.append(t);
    }
    // Announces edits made directly on the stored state. Without it an open page goes on showing
    // the old state, as nothing else tells it about them.
    void changed() { engine.inputsDirty(); }
};

// The lookup needs both the object name and the widget type to match, so renaming a widget or
// changing its class in a page breaks the tests here.
template <class T> T* child(QWidget* parent, const char* name)
{
    T* widget = parent->findChild<T*>(QString::fromLatin1(name));
    // Ends the whole test program instead of failing one test, which spares the callers a null
    // check on what they get back.
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

void click(QWidget* parent, const char* name)
{
    // Goes through the real mouse path, so a disabled button stays silent, unlike with a direct
    // call of click().
    QTest::mouseClick(child<QPushButton>(parent, name), Qt::LeftButton);
}

// Column 1 is the default because column 0 of the tab's table holds the check box. A plain
// selection click should stay away from the cell that can switch the trigger.
void clickRow(QTableWidget* table, int row, int column = 1)
{
    const QRect rect = table->visualItemRect(table->item(row, column));
    // The item rectangle is in viewport coordinates, so the click must go to the viewport; sent to
    // the table itself it would be off by the headers.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

// A click on the check indicator of a first-column cell.
void clickCheck(QTableWidget* table, int row)
{
    const QRect rect = table->visualItemRect(table->item(row, 0));
    QStyle* style = table->style();
    // Aims at the middle of the indicator: the left edge, the style's text margin of focus frame
    // plus 1, then half the indicator. With a frame margin of 2 and an indicator 13 wide this is
    // left + 2 + 1 + 6 = left + 9. Asking the style keeps the spot right when the metrics change.
    const int x = rect.left() + style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1
                  + style->pixelMetric(QStyle::PM_IndicatorWidth) / 2;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(x, rect.center().y()));
}

void typeInto(QWidget* field, const QString& text)
{
    field->setFocus();
    // Selects the old text so that the typed characters replace it. Without this, 750 typed into a
    // box holding 0 would be joined to the old digit.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    // Return commits the entry, which is what makes a line edit or spin box report that editing
    // has finished.
    QTest::keyClick(field, Qt::Key_Return);
}

// The trigger query of a default trigger changed by the given pairs.
QString query(const std::function<void(InputTrigger&)>& change = {})
{
    // Starts from a default trigger, so a test names just the pairs that differ and picks up the
    // defaults from InputTrigger itself.
    InputTrigger t;
    if (change)
        change(t);
    return triggers::toQuery(t);
}

} // namespace

// Qt Test runs the private slots in the order declared and feeds a test from the slot of the same
// name ending in _data. Each test builds its own Rig, so engine state does not carry over. The
// go-to handler and the port lister are static, however, and have to be put back by the test that
// sets them.
class ControlTabsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void triggerInputLabels();
    void triggerButtons_data();
    void triggerButtons();
    void failingMoveKeepsSelection();
    void checkBoxSwitchesTrigger();
    void keepsInputsTheListLacks_data();
    void keepsInputsTheListLacks();
    void mixOutsideRangeLoadsAsOne();
    void timePairOnlyForTimedEvents_data();
    void timePairOnlyForTimedEvents();
    void addCopiesSelectedRowsFlag();
    void tableTexts();
    void outsideChangeKeepsRowAndFields();
    void functionPicker();
    void addFailureShowsMessage();

    void overviewRows();
    void overviewTellsSameTitlesApart();
    void overviewFollowsTab();
    void overviewGoToNeedsRowAndHandler();

    void tallyPorts();
    void tallyNumberOutsideRange();
    void tallyStatusWithHub();
    void ptzAddressRow_data();
    void ptzAddressRow();
    void ptzProperties();
    void ptzPad_data();
    void ptzPad();
    void ptzHomeAndSliders();
    void ptzConnectAndFailures();
    void ptzVirtualInput();
};

void ControlTabsTest::triggerInputLabels()
{
    Rig rig;
    // The key goes in without braces, the form in which the label is expected to repeat it.
    const QString key = rig.b.toString(QUuid::WithoutBraces);
    // An empty input means the preview and a number within the list gets the title added. The rest
    // is echoed with the word for input behind it, even the title "B" and the key, both of which
    // belong to an existing input.
    const QList<std::pair<QString, QString>> cases = {
        {QString(), QStringLiteral("미리보기")},
        {QStringLiteral("2"), QStringLiteral("2 B")},
        {QStringLiteral("9"), QStringLiteral("9 입력")},
        {QStringLiteral("B"), QStringLiteral("B 입력")},
        {key, key + QStringLiteral(" 입력")},
    };
    for (const auto& [input, label] : cases)
        QCOMPARE(ui::triggerInputLabel(rig.engine, input), label);
}

void ControlTabsTest::triggerButtons_data()
{
    // Takes that many events from the front of the list in triggerButtons(), so 3 gives
    // OnCompletion, OnTransitionIn, OnOverlayIn as rows 0 to 2.
    QTest::addColumn<int>("triggers");
    QTest::addColumn<int>("row");  // -1: none selected
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("function");  // empty: no call
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("selected");  // the current row afterwards
    QTest::addColumn<QStringList>("events");  // the stored events afterwards

    const QString c = QStringLiteral("OnCompletion");
    const QString i = QStringLiteral("OnTransitionIn");
    const QString o = QStringLiteral("OnOverlayIn");
    // The table is empty and no row is selected, so the form's own defaults go out. The new
    // trigger becomes row 0 and is selected.
    QTest::newRow("add with the defaults") << 0 << -1 << "add" << "TriggerAdd" << kDefaultQuery << 0 << QStringList{c};
    QTest::newRow("edit row 1") << 3 << 1 << "edit" << "TriggerEdit"
                                << QStringLiteral("1|") + query([&](InputTrigger& t) { t.event = i; }) << 1
                                << QStringList{c, i, o};
    // The value is the bare row index. With -1 in the selected column the test leaves the current
    // row after a removal unchecked.
    QTest::newRow("delete row 0") << 3 << 0 << "remove" << "TriggerRemove" << "0" << -1 << QStringList{i, o};
    // The value is the row, then the step. "1,-1" swaps rows 1 and 0, turning c, i, o into i, c,
    // o, and the selection goes with the moved trigger to row 0.
    QTest::newRow("up row 1") << 3 << 1 << "up" << "TriggerMove" << "1,-1" << 0 << QStringList{i, c, o};
    QTest::newRow("down row 1") << 3 << 1 << "down" << "TriggerMove" << "1,1" << 2 << QStringList{c, o, i};
    // Without a selected row these four must not reach the engine at all: an empty function name
    // stands for an empty call list, and the stored order stays as it was.
    for (const char* button : {"edit", "remove", "up", "down"})
        QTest::newRow(qPrintable(QStringLiteral("%1 without a row").arg(QLatin1String(button))))
            << 3 << -1 << button << QString() << QString() << -1 << QStringList{c, i, o};
}

void ControlTabsTest::triggerButtons()
{
    QFETCH(int, triggers);
    QFETCH(int, row);
    QFETCH(QString, button);
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(int, selected);
    QFETCH(QStringList, events);

    Rig rig;
    const QStringList kinds = {QStringLiteral("OnCompletion"), QStringLiteral("OnTransitionIn"),
                               QStringLiteral("OnOverlayIn")};
    for (int t = 0; t < triggers; ++t)
        rig.trigger(rig.a, kinds.at(t));
    FakeCatalogue catalogue;
    TriggersTab tab(rig.engine, rig.a, nullptr, &catalogue);
    tab.show();
    auto* table = child<QTableWidget>(&tab, "triggers");
    // Selecting the row also loads its values into the form. That is why the edit case sends back
    // OnTransitionIn with the rest at its defaults.
    if (row >= 0)
        clickRow(table, row);
    rig.calls.clear();
    click(&tab, button.toLatin1().constData());

    const QList<Call> expected = function.isEmpty() ? QList<Call>() : QList<Call>{{function, value}};
    // Compares the full list, so a button that sent a second call would fail here too.
    QCOMPARE(rig.calls, expected);
    // Read from the engine, not from the table, so a page that redraws without the engine having
    // stored the change is noticed.
    QStringList stored;
    for (const InputTrigger& t : rig.engine.input(rig.a)->triggers)
        stored.append(t.event);
    QCOMPARE(stored, events);
    QCOMPARE(table->rowCount(), events.size());
    // Row -1 in the data means "not checked" here, not "nothing selected".
    if (selected >= 0)
        QCOMPARE(table->currentRow(), selected);
    // After an add the form has to show the new trigger, which sits last in the list.
    if (button == QLatin1String("add"))
        QCOMPARE(child<QComboBox>(&tab, "event")->currentText(), events.last());
}

void ControlTabsTest::failingMoveKeepsSelection()
{
    Rig rig;
    rig.trigger(rig.a, QStringLiteral("OnCompletion"));
    rig.trigger(rig.a, QStringLiteral("OnTransitionIn"));
    FakeCatalogue catalogue;
    TriggersTab tab(rig.engine, rig.a, nullptr, &catalogue);
    tab.show();
    auto* table = child<QTableWidget>(&tab, "triggers");
    auto* hint = child<QLabel>(&tab, "hint");
    // Both triggers use Fade, so selecting either row gives the same hint. A difference later on
    // can therefore come only from a message about the refused move.
    const QString before = hint->text();
    // The two moves that lead out of the list: row 0 up sends "0,-1" and row 1 down sends "1,1".
    // Both still go to the engine, which leaves the order alone.
    for (const auto& [row, button] : {std::pair{0, "up"}, std::pair{1, "down"}}) {
        clickRow(table, row);
        rig.calls.clear();
        click(&tab, button);
        QCOMPARE(rig.calls.size(), 1);
        QCOMPARE(rig.calls.first().value, QStringLiteral("%1,%2").arg(row).arg(row == 0 ? -1 : 1));
        QCOMPARE(table->currentRow(), row);
        // A move at the edge passes silently, whereas a failing add or edit puts a message in this
        // label.
        QCOMPARE(hint->text(), before);
    }
    QCOMPARE(rig.engine.input(rig.a)->triggers.at(0).event, QStringLiteral("OnCompletion"));
}

void ControlTabsTest::checkBoxSwitchesTrigger()
{
    Rig rig;
    // Cut differs from the default Fade, so the expected query shows that the row's own function
    // goes out along with the flipped flag.
    rig.trigger(rig.a, QStringLiteral("OnCompletion"), QStringLiteral("Cut"));
    rig.trigger(rig.a, QStringLiteral("OnTransitionIn"));
    TriggersTab tab(rig.engine, rig.a, nullptr);
    tab.show();
    auto* table = child<QTableWidget>(&tab, "triggers");
    clickCheck(table, 0);
    QCOMPARE(rig.calls, (QList<Call>{{QStringLiteral("TriggerEdit"), QStringLiteral("0|") + query([](InputTrigger& t) {
                                          t.function = QStringLiteral("Cut");
                                          t.enabled = false;
                                      })}}));
    QVERIFY(!rig.engine.input(rig.a)->triggers.at(0).enabled);
    QVERIFY(rig.engine.input(rig.a)->triggers.at(1).enabled);
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
    // The second click starts from a table refreshed by the first edit, so this also checks that
    // the redrawn check box still switches the trigger back on.
    clickCheck(table, 0);
    QVERIFY(rig.engine.input(rig.a)->triggers.at(0).enabled);
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Checked);
}

void ControlTabsTest::keepsInputsTheListLacks_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("label");
    QTest::newRow("number in the list") << "2" << "2 B";
    QTest::newRow("title") << "B" << "B 입력";
    QTest::newRow("number past the list") << "301" << "301 입력";
    // A placeholder: the keys exist only once a Rig has been built, so the test body swaps in the
    // real key of input C and its label.
    QTest::newRow("key") << "key" << QString();
}

void ControlTabsTest::keepsInputsTheListLacks()
{
    QFETCH(QString, input);
    QFETCH(QString, label);
    Rig rig;
    if (input == QLatin1String("key")) {
        input = rig.c.toString(QUuid::WithoutBraces);
        label = input + QStringLiteral(" 입력");
    }
    rig.trigger(rig.a, QStringLiteral("OnCompletion"));
    rig.item(rig.a).triggers[0].input = input;
    TriggersTab tab(rig.engine, rig.a, nullptr);
    tab.show();
    auto* table = child<QTableWidget>(&tab, "triggers");
    auto* inputs = child<QComboBox>(&tab, "input");
    // The preview entry plus the numbers 1 to 300. That is why "301" is the first number the list
    // lacks.
    QCOMPARE(inputs->count(), 301);
    QCOMPARE(table->item(0, 2)->text(), label);
    clickRow(table, 0);
    // The field must give back the stored text itself, not its label and not the nearest entry, or
    // an edit would silently point the trigger at another input.
    QCOMPARE(tab.inputKeyText(), input);
    QCOMPARE(inputs->currentText(), label);
    // A refresh from elsewhere keeps the entry; an edit keeps the input.
    rig.changed();
    QCOMPARE(tab.inputKeyText(), input);
    rig.calls.clear();
    click(&tab, "edit");
    QCOMPARE(rig.calls.size(), 1);
    // The ampersands on both sides pin the whole value: with input "2" the text "&Input=2&" is
    // sought, which "&Input=25&" would not satisfy.
    QVERIFY2(rig.calls.first().value.contains(QStringLiteral("&Input=") + QUrl::toPercentEncoding(input) + '&'),
             qPrintable(rig.calls.first().value));
    QCOMPARE(rig.engine.input(rig.a)->triggers.at(0).input, input);
    // Picking the preview entry by key drops the kept entry at the next load.
    inputs->setFocus();
    // Home jumps to the first entry, the preview, whose input text is empty.
    QTest::keyClick(inputs, Qt::Key_Home);
    QCOMPARE(tab.inputKeyText(), QString());
    click(&tab, "edit");
    QCOMPARE(rig.engine.input(rig.a)->triggers.at(0).input, QString());
    // Back to 301: the extra entry is there just as long as the loaded trigger needs it.
    QCOMPARE(inputs->count(), 301);
}

void ControlTabsTest::mixOutsideRangeLoadsAsOne()
{
    Rig rig;
    rig.trigger(rig.a, QStringLiteral("OnCompletion"));
    rig.trigger(rig.a, QStringLiteral("OnCompletion"));
    // Set directly on the stored item, past the call that would normally take the value, so the
    // page meets a number its mix list does not offer.
    rig.item(rig.a).triggers[0].mix = 40;
    rig.item(rig.a).triggers[1].mix = 5;
    TriggersTab tab(rig.engine, rig.a, nullptr);
    tab.show();
    auto* table = child<QTableWidget>(&tab, "triggers");
    auto* mix = child<QComboBox>(&tab, "mix");
    // Row 1 goes first so that the box shows 5. When it then reads 1 after the click on row 0, the
    // load has set it and it is not just a leftover start value.
    clickRow(table, 1);
    QCOMPARE(mix->currentText(), QStringLiteral("5"));
    clickRow(table, 0);
    QCOMPARE(mix->currentText(), QStringLiteral("1"));
    // The table shows the stored number unchanged; the fallback to 1 concerns the form field
    // alone.
    QCOMPARE(table->item(0, 6)->text(), QStringLiteral("40"));
}

void ControlTabsTest::timePairOnlyForTimedEvents_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("tail");  // how the added query ends
    QTest::newRow("no time event") << "OnCompletion" << "5000" << "Enabled=True";
    // A time of 0 is left out of the query even for a timed event, so the text looks the same as
    // for an event without a time.
    QTest::newRow("time event at 0") << "OnPlaybackTime" << "0" << "Enabled=True";
    QTest::newRow("time event") << "OnCountdownRemaining" << "1500" << "Enabled=True&Time=1500";
}

void ControlTabsTest::timePairOnlyForTimedEvents()
{
    QFETCH(QString, event);
    QFETCH(QString, time);
    QFETCH(QString, tail);
    Rig rig;
    TriggersTab tab(rig.engine, rig.a, nullptr);
    tab.show();
    auto* events = child<QComboBox>(&tab, "event");
    auto* box = child<QSpinBox>(&tab, "time");
    // The time box shows for the timed events only; it holds a number either way.
    events->setCurrentIndex(events->findData(QStringLiteral("OnPlaybackTime")));
    QVERIFY(!box->isHidden());
    // Typed while the box is visible, then the event changes. In the first row the hidden box
    // still holds 5000, and the added query must not carry it.
    typeInto(box, time);
    events->setCurrentIndex(events->findData(event));
    QCOMPARE(box->isHidden(), !triggers::hasTime(event));
    click(&tab, "add");
    QCOMPARE(rig.calls.size(), 1);
    // Checking the end of the text proves the pair's absence as well: if a Time pair had been
    // added, the query could not end in "Enabled=True".
    QVERIFY2(rig.calls.first().value.endsWith(tail), qPrintable(rig.calls.first().value));
    QVERIFY(rig.calls.first().value.startsWith(QStringLiteral("Trigger=") + event + '&'));
}

void ControlTabsTest::addCopiesSelectedRowsFlag()
{
    Rig rig;
    // The selected trigger is off, while a default trigger is on, so the flag in the added query
    // can only have come from the selected row.
    rig.trigger(rig.a, QStringLiteral("OnCompletion"), QStringLiteral("Fade"), false);
    TriggersTab tab(rig.engine, rig.a, nullptr);
    tab.show();
    clickRow(child<QTableWidget>(&tab, "triggers"), 0);
    click(&tab, "add");
    QCOMPARE(rig.calls.last().value, query([](InputTrigger& t) { t.enabled = false; }));
    const QList<InputTrigger>& list = rig.engine.input(rig.a)->triggers;
    // The copy goes behind the original, hence index 1 below.
    QCOMPARE(list.size(), 2);
    QVERIFY(!list.at(1).enabled);
}

void ControlTabsTest::tableTexts()
{
    Rig rig;
    rig.trigger(rig.a, QStringLiteral("OnPlaybackTime"), QStringLiteral("Cut"), true, 1500);
    rig.trigger(rig.a, QStringLiteral("OnCallConnected"));
    rig.trigger(rig.a, QStringLiteral("OnCountdownTime"), QStringLiteral("Fade"), false, 0);
    rig.item(rig.a).triggers[1].input = QStringLiteral("3");
    rig.item(rig.a).triggers[1].value = QStringLiteral("a b");
    rig.item(rig.a).triggers[1].delay = 250;
    TriggersTab tab(rig.engine, rig.a, nullptr);
    tab.show();
    auto* table = child<QTableWidget>(&tab, "triggers");
    // Columns are event, function, input, duration, delay, value and mix. A timed event carries
    // its time in the text even at 0, and the number "3" is resolved to "3 C".
    const QList<QStringList> rows = {
        {"OnPlaybackTime (1500 ms)", "Cut", "미리보기", "500", "0", "", "1"},
        {"OnCallConnected", "Fade", "3 C", "500", "250", "a b", "1"},
        {"OnCountdownTime (0 ms)", "Fade", "미리보기", "500", "0", "", "1"},
    };
    QCOMPARE(table->rowCount(), rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 7; ++c)
            QCOMPARE(table->item(r, c)->text(), rows.at(r).at(c));
    }
    // The tip marks events that cannot fire yet. OnPlaybackTime is not one of them, so its cell
    // has none.
    QCOMPARE(table->item(0, 0)->toolTip(), QString());
    QCOMPARE(table->item(1, 0)->toolTip(), kUnsupportedTip);
    // In this table a disabled trigger shows by its check box alone; the event text stays the
    // same.
    QCOMPARE(table->item(2, 0)->checkState(), Qt::Unchecked);
    // The unsupported row loads and edits like any other.
    clickRow(table, 1);
    QCOMPARE(child<QComboBox>(&tab, "event")->currentText(), QStringLiteral("OnCallConnected"));
    QCOMPARE(child<QSpinBox>(&tab, "delay")->value(), 250);
    click(&tab, "edit");
    QCOMPARE(rig.calls.last().function, QStringLiteral("TriggerEdit"));
    QVERIFY(rig.calls.last().value.startsWith(QStringLiteral("1|Trigger=OnCallConnected&Function=Fade&Input=3&")));
}

void ControlTabsTest::outsideChangeKeepsRowAndFields()
{
    Rig rig;
    rig.trigger(rig.a, QStringLiteral("OnCompletion"));
    rig.trigger(rig.a, QStringLiteral("OnTransitionIn"));
    TriggersTab tab(rig.engine, rig.a, nullptr);
    tab.show();
    auto* table = child<QTableWidget>(&tab, "triggers");
    auto* delay = child<QSpinBox>(&tab, "delay");
    clickRow(table, 1);
    // Only typed, not sent: the engine still holds the old delay. The value must outlive the
    // refresh that the outside add sets off.
    typeInto(delay, QStringLiteral("750"));
    // Another window adds a trigger at the top's place in the list.
    QVERIFY(rig.call(QStringLiteral("TriggerAdd"), rig.a.toString(), query()).ok);
    QCOMPARE(table->rowCount(), 3);
    // The row is kept by its position, and the form is not reloaded from it, or the 750 would be
    // lost.
    QCOMPARE(table->currentRow(), 1);
    QCOMPARE(delay->value(), 750);
    QCOMPARE(child<QComboBox>(&tab, "event")->currentText(), QStringLiteral("OnTransitionIn"));
    // A row that is gone is not selected again.
    clickRow(table, 2);
    // The higher index goes first so that both numbers stay valid: three rows become two, then
    // one.
    QVERIFY(rig.call(QStringLiteral("TriggerRemove"), rig.a.toString(), QStringLiteral("2")).ok);
    QVERIFY(rig.call(QStringLiteral("TriggerRemove"), rig.a.toString(), QStringLiteral("1")).ok);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->currentRow(), 0);
}

void ControlTabsTest::functionPicker()
{
    Rig rig;
    FakeCatalogue catalogue;
    TriggersTab tab(rig.engine, rig.a, nullptr, &catalogue);
    tab.show();
    auto* button = child<QPushButton>(&tab, "function");
    auto* hint = child<QLabel>(&tab, "hint");
    auto* duration = child<QSpinBox>(&tab, "duration");
    auto* value = child<QLineEdit>(&tab, "value");
    // The button text is the function name followed by two spaces and an arrow, so later
    // comparisons append the same ending to the picked name.
    QCOMPARE(button->text(), QStringLiteral("Fade  ▾"));
    QCOMPARE(hint->text(), QStringLiteral("about Fade"));
    // Follows from the parameter text: Fade lists a duration and no value.
    QVERIFY(!duration->isHidden());
    QVERIFY(value->isHidden());

    // Cancelled, or accepted with nothing chosen: the function stays.
    for (bool accept : {false, true}) {
        catalogue.accept = accept;
        catalogue.choice.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(catalogue.openedWith, QStringLiteral("Fade"));
        QCOMPARE(button->text(), QStringLiteral("Fade  ▾"));
    }
    // For each pick: is the duration shown, is the value shown, and the summary. A name the
    // catalogue does not know shows both fields, so nothing the function might need is out of
    // reach.
    const QList<std::tuple<QString, bool, bool, QString>> picks = {
        {QStringLiteral("SetText"), false, true, QStringLiteral("about SetText")},
        {QStringLiteral("Cut"), false, false, QStringLiteral("about Cut")},
        {QStringLiteral("NoSuchFunction"), true, true, QString()},
    };
    catalogue.accept = true;
    for (const auto& [name, durationShown, valueShown, summary] : picks) {
        catalogue.choice = name;
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->text(), name + QStringLiteral("  ▾"));
        QCOMPARE(!duration->isHidden(), durationShown);
        QCOMPARE(!value->isHidden(), valueShown);
        QCOMPARE(hint->text(), summary);
    }
    click(&tab, "add");
    // The picked name goes out as it stands, known or not; the page does not filter it.
    QVERIFY(rig.calls.last().value.startsWith(QStringLiteral("Trigger=OnCompletion&Function=NoSuchFunction&")));

    // Without a catalogue every field shows and the button picks nothing.
    TriggersTab bare(rig.engine, rig.b, nullptr);
    bare.show();
    // Without parameter texts the page cannot tell which fields matter, so it behaves as for an
    // unknown function and shows them.
    QVERIFY(!child<QSpinBox>(&bare, "duration")->isHidden());
    QVERIFY(!child<QLineEdit>(&bare, "value")->isHidden());
    QCOMPARE(child<QLabel>(&bare, "hint")->text(), QString());
    click(&bare, "function");
    QCOMPARE(child<QPushButton>(&bare, "function")->text(), QStringLiteral("Fade  ▾"));
}

void ControlTabsTest::addFailureShowsMessage()
{
    Rig rig;
    rig.trigger(rig.a, QStringLiteral("OnCompletion"));
    TriggersTab tab(rig.engine, rig.a, nullptr);
    tab.show();
    // Edit needs a selected row to send anything, so the row is picked while the input still
    // exists.
    clickRow(child<QTableWidget>(&tab, "triggers"), 0);
    rig.state().inputs.removeFirst();
    rig.changed();  // the input is gone: the tab keeps what it shows
    // The refresh finds no input and leaves the table alone, which keeps the selected row for the
    // edit below.
    QCOMPARE(child<QTableWidget>(&tab, "triggers")->rowCount(), 1);
    for (const char* button : {"add", "edit"}) {
        rig.calls.clear();
        click(&tab, button);
        QCOMPARE(rig.calls.size(), 1);
        // The call does go out and comes back failed. The test asks just for some message, not for
        // its wording.
        QVERIFY(!child<QLabel>(&tab, "hint")->text().isEmpty());
    }
}

void ControlTabsTest::overviewRows()
{
    Rig rig;
    ui::PanelContext context(rig.engine);
    rig.trigger(rig.a, QStringLiteral("OnCompletion"), QStringLiteral("Cut"));
    rig.trigger(rig.a, QStringLiteral("OnTransitionOut"));
    rig.trigger(rig.c, QStringLiteral("OnPlaybackTime"), QStringLiteral("Fade"), false, 1500);
    // The stored number "2" is resolved to "2 B" in the table, so the target input can be read
    // without a lookup.
    rig.item(rig.c).triggers[0].input = QStringLiteral("2");
    rig.item(rig.c).triggers[0].value = QStringLiteral("v");
    rig.item(rig.c).triggers[0].mix = 3;
    TriggersManagerDialog window(context);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("트리거 관리자"));
    auto* table = child<QTableWidget>(&window, "triggers");
    // One row per trigger, in input order; B has none and does not appear. Unlike the tab's table,
    // this one writes the switched-off state into the event text and leaves out the 1500 ms.
    const QList<QStringList> rows = {
        {"1 A", "OnCompletion", "Cut", "미리보기", "500", "0", "", "1"},
        {"1 A", "OnTransitionOut", "Fade", "미리보기", "500", "0", "", "1"},
        {"3 C", "OnPlaybackTime (꺼짐)", "Fade", "2 B", "500", "0", "v", "3"},
    };
    QCOMPARE(table->rowCount(), rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 8; ++c)
            QCOMPARE(table->item(r, c)->text(), rows.at(r).at(c));
    }
    // The first cell carries the owning input's key, which ties the row to its input without
    // relying on the label text.
    QCOMPARE(table->item(2, 0)->data(Qt::UserRole).toUuid(), rig.c);
    // No triggers anywhere: an empty table.
    for (const QUuid& key : {rig.a, rig.c})
        rig.item(key).triggers.clear();
    // The lists were emptied directly in the state, so the open window learns of it from this
    // signal.
    rig.changed();
    QCOMPARE(table->rowCount(), 0);
}

void ControlTabsTest::overviewTellsSameTitlesApart()
{
    Rig rig;
    ui::PanelContext context(rig.engine);
    rig.item(rig.a).title = QStringLiteral("Cam");
    rig.item(rig.c).title = QStringLiteral("Cam");
    rig.trigger(rig.a, QStringLiteral("OnCompletion"));
    rig.trigger(rig.c, QStringLiteral("OnCompletion"));
    QList<QUuid> wentTo;
    // The handler is static and captures a local list by reference, so it has to be replaced
    // before the list goes out of scope; the last line of this test does that.
    TriggersManagerDialog::setGoToHandler([&](const QUuid& key) { wentTo.append(key); });
    TriggersManagerDialog window(context);
    window.show();
    auto* table = child<QTableWidget>(&window, "triggers");
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1 Cam"));
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("3 Cam"));
    // The rows are visited from last to first, so a go-to that merely took the first row, or went
    // by the title, would give the wrong key.
    clickRow(table, 1);
    click(&window, "goTo");
    clickRow(table, 0);
    click(&window, "goTo");
    QCOMPARE(wentTo, (QList<QUuid>{rig.c, rig.a}));
    // Going to an input leaves the overview open, so several can be visited in turn.
    QVERIFY(window.isVisible());
    TriggersManagerDialog::setGoToHandler({});
}

void ControlTabsTest::overviewFollowsTab()
{
    Rig rig;
    ui::PanelContext context(rig.engine);
    rig.trigger(rig.b, QStringLiteral("OnCompletion"));
    TriggersManagerDialog window(context);
    window.show();
    TriggersTab tab(rig.engine, rig.a, nullptr);
    tab.show();
    auto* table = child<QTableWidget>(&window, "triggers");
    clickRow(table, 0);
    QCOMPARE(table->currentRow(), 0);
    // No rig.changed() is needed: the add runs through the engine, and the window has to follow by
    // itself.
    click(&tab, "add");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1 A"));
    // A's new row lands above B's and pushes it from 0 to 1. Keeping the selection by position
    // would leave it on A's trigger, so it is dropped and a go-to cannot hit the wrong input.
    QCOMPARE(table->currentRow(), -1);
    QVERIFY(table->selectedItems().isEmpty());
}

void ControlTabsTest::overviewGoToNeedsRowAndHandler()
{
    Rig rig;
    ui::PanelContext context(rig.engine);
    int calls = 0;
    TriggersManagerDialog::setGoToHandler([&](const QUuid&) { ++calls; });
    {
        TriggersManagerDialog window(context);
        window.show();
        click(&window, "goTo");  // no triggers, no row
        rig.trigger(rig.a, QStringLiteral("OnCompletion"));
        rig.changed();
        click(&window, "goTo");  // a row, none selected
        QCOMPARE(calls, 0);
        // Cleared while the window is open, so the next click shows that the handler is looked up
        // at the time of the click.
        TriggersManagerDialog::setGoToHandler({});
        clickRow(child<QTableWidget>(&window, "triggers"), 0);
        click(&window, "goTo");  // selected, no handler
        QCOMPARE(calls, 0);
        QVERIFY(!TriggersManagerDialog::goToHandler());
        click(&window, "close");
        QVERIFY(!window.isVisible());
    }
}

void ControlTabsTest::tallyPorts()
{
    Rig rig;
    // The system's ports as a scan finds them, counted (a scan runs on a
    // pool thread).
    QStringList system{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyACM3")};
    // Atomic because the lister increments it on a pool thread while the test reads it here.
    std::atomic<int> scans{0};
    TallyTab::setPortLister([&scans, system] {
        ++scans;
        return system;
    });
    // A failing QCOMPARE returns from the test at once; the guard still puts the default lister
    // back, which matters because the setting is shared by the tabs of the whole program.
    const auto restore = qScopeGuard([] { TallyTab::setPortLister({}); });
    rig.item(rig.a).tallyPort = QStringLiteral("/dev/ttyFAKE0");
    rig.item(rig.a).tallyNumber = 4;
    TallyTab tab(rig.engine, rig.a, nullptr);
    tab.show();
    QVERIFY(rig.calls.isEmpty());
    auto* port = child<QComboBox>(&tab, "port");
    auto* number = child<QComboBox>(&tab, "number");
    // The tab opens with what it knows; the scan's ports come after.
    QVERIFY(tab.scanningPorts());
    // "None" and the stored port. The latter is listed although no scan has found it, since
    // dropping it would make the page show another choice than the engine has.
    QCOMPARE(port->count(), 2);
    QCOMPARE(port->currentText(), QStringLiteral("/dev/ttyFAKE0 (연결 안 됨)"));
    // Waits while running the event loop, which is needed for the scan's result to get from the
    // pool thread to the page.
    QTRY_VERIFY(!tab.scanningPorts());
    QCOMPARE(scans.load(), 1);
    QVERIFY(rig.calls.isEmpty());
    // Two found ports, "None" in front and the missing stored one at the end make 4, so the
    // current entry is index 3.
    QCOMPARE(port->count(), system.size() + 2);
    QCOMPARE(port->itemText(0), QStringLiteral("None"));
    // The item data holds the bare path, apart from the displayed text, which may have a remark
    // added.
    for (int i = 0; i < system.size(); ++i)
        QCOMPARE(port->itemData(i + 1).toString(), system.at(i));
    QCOMPARE(port->currentIndex(), port->count() - 1);
    QCOMPARE(port->currentText(), QStringLiteral("/dev/ttyFAKE0 (연결 안 됨)"));
    QCOMPARE(number->currentText(), QStringLiteral("4"));
    QCOMPARE(child<QLabel>(&tab, "status")->text(), QStringLiteral("Disabled"));

    number->setFocus();
    // End picks the last number, which the call below shows to be 16.
    QTest::keyClick(number, Qt::Key_End);
    QCOMPARE(rig.calls, (QList<Call>{{QStringLiteral("SetInputControlProperty"), QStringLiteral("TallyNumber,16")}}));
    QCOMPARE(rig.engine.input(rig.a)->tallyNumber, 16);
    // The vanished port stays the current entry across the refresh.
    QCOMPARE(port->currentText(), QStringLiteral("/dev/ttyFAKE0 (연결 안 됨)"));
    rig.calls.clear();
    port->setFocus();
    QTest::keyClick(port, Qt::Key_Home);
    // "None" is sent as an empty value behind the comma, which clears the stored port.
    QCOMPARE(rig.calls, (QList<Call>{{QStringLiteral("SetInputControlProperty"), QStringLiteral("TallyPort,")}}));
    QCOMPARE(rig.engine.input(rig.a)->tallyPort, QString());
    // The extra entry lasts as long as the input is set to that port. With "None" chosen, the
    // count falls from 4 to 3.
    QCOMPARE(port->count(), system.size() + 1);
    QCOMPARE(port->currentIndex(), 0);

    // A port plugged in shows after the next rebuild's scan, the choice kept.
    QTest::keyClick(port, Qt::Key_Down);
    // Down moves from "None" to index 1, the first port found.
    QCOMPARE(rig.engine.input(rig.a)->tallyPort, system.at(0));
    TallyTab::setPortLister([system] { return system + QStringList{QStringLiteral("/dev/ttyUSB1")}; });
    rig.changed();
    // Waited for, as the new scan reports later: "None" plus three ports makes 4, with the new one
    // at index 3.
    QTRY_COMPARE(port->count(), system.size() + 2);
    QCOMPARE(port->itemData(3).toString(), QStringLiteral("/dev/ttyUSB1"));
    QCOMPARE(port->currentText(), system.at(0));

    // A tab made later lists the ports last found at once, before its scan.
    TallyTab other(rig.engine, rig.b, nullptr);
    // True although the ports are already listed below: the last result is shared between tabs and
    // shown first, and the tab's own scan still runs to bring it up to date.
    QVERIFY(other.scanningPorts());
    auto* otherPort = child<QComboBox>(&other, "port");
    QCOMPARE(otherPort->count(), system.size() + 2);
    QCOMPARE(otherPort->itemData(3).toString(), QStringLiteral("/dev/ttyUSB1"));
    QTRY_VERIFY(!other.scanningPorts());
}

void ControlTabsTest::tallyNumberOutsideRange()
{
    Rig rig;
    // Beyond 16, the highest number offered, and written past the call that sets it.
    rig.item(rig.a).tallyNumber = 200;
    TallyTab tab(rig.engine, rig.a, nullptr);
    tab.show();
    QCOMPARE(child<QComboBox>(&tab, "number")->currentText(), QStringLiteral("1"));
    rig.changed();
    // The box falls back to 1 for display. Neither loading nor refreshing may send that 1, or
    // opening the page would overwrite the stored 200.
    QVERIFY(rig.calls.isEmpty());
    QCOMPARE(rig.engine.input(rig.a)->tallyNumber, 200);
}

void ControlTabsTest::tallyStatusWithHub()
{
    Rig rig;
    rig.startHub();
    rig.item(rig.a).tallyPort = QStringLiteral("/dev/ttyFAKE0");
    // The port was written directly into the item, so the manager has to be told to take it up
    // before its status means something.
    rig.hub->tallyManager().sync();
    TallyTab tab(rig.engine, rig.a, nullptr);
    tab.show();
    auto* status = child<QLabel>(&tab, "status");
    // The wording comes from the manager, so the test checks that the page passes it on. The fake
    // port must merely not count as connected.
    const QString expected = rig.hub->tallyManager().status(rig.a);
    QCOMPARE(status->text(), expected);
    QVERIFY(expected != QLatin1String("Connected"));
    TallyTab other(rig.engine, rig.b, nullptr);
    QCOMPARE(child<QLabel>(&other, "status")->text(), QStringLiteral("Disabled"));
}

void ControlTabsTest::ptzAddressRow_data()
{
    // "Test PTZ" is the odd one: it needs no address but can still be driven, so the address row
    // and the usable state are separate columns.
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("usable");  // connect, pad and create enabled
    QTest::newRow("None") << "None" << false << "IP 주소" << false;
    QTest::newRow("Test PTZ") << "Test PTZ" << false << "IP 주소" << true;
    QTest::newRow("Virtual PTZ") << "Virtual PTZ" << true << "IP 주소" << true;
    QTest::newRow("PTZ Optics ZCAM") << "PTZ Optics ZCAM" << true << "IP 주소" << true;
    QTest::newRow("Sony VISCA over IP") << "Sony VISCA over IP" << true << "IP 주소" << true;
    QTest::newRow("Sony CGI PTZ") << "Sony CGI PTZ" << true << "웹 주소" << true;
    QTest::newRow("Panasonic CGI PTZ") << "Panasonic CGI PTZ" << true << "웹 주소" << true;
}

void ControlTabsTest::ptzAddressRow()
{
    QFETCH(QString, device);
    QFETCH(bool, shown);
    QFETCH(QString, label);
    QFETCH(bool, usable);
    Rig rig;
    // No hub is started in this test, so what is enabled here depends on the device name alone.
    rig.item(rig.a).ptzDevice = device;
    PtzTab tab(rig.engine, rig.a, nullptr);
    tab.show();
    // The height is the same for each device, so hiding the address row does not make the page
    // jump.
    QCOMPARE(tab.height(), 310);
    QCOMPARE(child<QComboBox>(&tab, "device")->currentText(), device);
    QVERIFY(child<QComboBox>(&tab, "device")->isEnabled());
    // isHidden() reports whether the page itself hid the widget, independent of the state of its
    // parents.
    QCOMPARE(!child<QLineEdit>(&tab, "address")->isHidden(), shown);
    QCOMPARE(!child<QLabel>(&tab, "addressLabel")->isHidden(), shown);
    QCOMPARE(child<QLabel>(&tab, "addressLabel")->text(), label);
    QCOMPARE(child<QPushButton>(&tab, "connect")->isEnabled(), usable);
    QCOMPARE(child<QWidget>(&tab, "pad")->isEnabled(), usable);
    QCOMPARE(child<QPushButton>(&tab, "create")->isEnabled(), usable);
    QVERIFY(child<QPushButton>(&tab, "update")->isHidden());
    QVERIFY(rig.calls.isEmpty());
}

void ControlTabsTest::ptzProperties()
{
    Rig rig;
    PtzTab tab(rig.engine, rig.a, nullptr);
    tab.show();
    const QString set = QStringLiteral("SetInputControlProperty");
    auto* device = child<QComboBox>(&tab, "device");
    device->setFocus();
    // One step down from "None" reaches "Virtual PTZ".
    QTest::keyClick(device, Qt::Key_Down);
    QCOMPARE(rig.calls, (QList<Call>{{set, QStringLiteral("PtzDevice,Virtual PTZ")}}));
    QCOMPARE(rig.engine.input(rig.a)->ptzDevice, QStringLiteral("Virtual PTZ"));
    rig.calls.clear();
    // The blanks around the address are there on purpose: the call and the stored value must both
    // be trimmed.
    typeInto(child<QLineEdit>(&tab, "address"), QStringLiteral("  10.0.0.5 "));
    // value(0) gives an empty Call when nothing was recorded, so a missing call fails the
    // comparison instead of reading past the end of the list.
    QCOMPARE(rig.calls.value(0), (Call{set, QStringLiteral("PtzAddress,10.0.0.5")}));
    QCOMPARE(rig.engine.input(rig.a)->ptzAddress, QStringLiteral("10.0.0.5"));
    rig.calls.clear();
    QTest::mouseClick(child<QCheckBox>(&tab, "previewImage"), Qt::LeftButton);
    QCOMPARE(rig.calls, (QList<Call>{{set, QStringLiteral("PtzAlwaysShowPreviewImage,True")}}));
    QVERIFY(rig.engine.input(rig.a)->ptzAlwaysShowPreviewImage);
    // Stored speeds show as slider positions, halves rounded up.
    rig.calls.clear();
    // Positions are hundredths: 0.125 gives 12.5 and shows as 13, 0.3 gives 30.
    rig.item(rig.a).ptzSpeed = 0.125;
    rig.item(rig.a).ptzZoomSpeed = 0.3;
    rig.changed();
    QCOMPARE(child<QSlider>(&tab, "speed")->value(), 13);
    QCOMPARE(child<QSlider>(&tab, "zoomSpeed")->value(), 30);
    // The refresh moves both sliders, which must not be taken for the user's doing and sent back
    // as a new speed.
    QVERIFY(rig.calls.isEmpty());
}

void ControlTabsTest::ptzPad_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("stop");
    // The pad's buttons bear the names of the functions they call, so one string serves as object
    // name and expected call.
    for (const char* name : {"PTZMoveUpLeft", "PTZMoveUp", "PTZMoveUpRight", "PTZMoveLeft", "PTZMoveRight",
                             "PTZMoveDownLeft", "PTZMoveDown", "PTZMoveDownRight"})
        QTest::newRow(name) << name << "PTZMoveStop";
    QTest::newRow("+") << "PTZZoomIn" << "PTZZoomStop";
    QTest::newRow("-") << "PTZZoomOut" << "PTZZoomStop";
}

void ControlTabsTest::ptzPad()
{
    QFETCH(QString, button);
    QFETCH(QString, stop);
    Rig rig;
    rig.startHub();
    rig.item(rig.a).ptzDevice = QStringLiteral("Test PTZ");
    PtzTab tab(rig.engine, rig.a, nullptr);
    tab.show();
    auto* pad = child<QPushButton>(&tab, button.toLatin1().constData());
    // Press and release are sent apart because a move runs as long as the button is held: the
    // press starts it with the slider's speed, the release stops it.
    QTest::mousePress(pad, Qt::LeftButton);
    QCOMPARE(rig.calls, (QList<Call>{{button, QStringLiteral("0.5")}}));
    QTest::mouseRelease(pad, Qt::LeftButton);
    QCOMPARE(rig.calls, (QList<Call>{{button, QStringLiteral("0.5")}, {stop, QString()}}));
    // The log shows that both calls got through to the device, in order; it holds the names
    // without the speed.
    QCOMPARE(rig.hub->ptzManager().sentLog(), (QList<QByteArray>{button.toLatin1(), stop.toLatin1()}));
    QCOMPARE(child<QLabel>(&tab, "status")->text(), QString());
}

void ControlTabsTest::ptzHomeAndSliders()
{
    Rig rig;
    rig.startHub();
    rig.item(rig.a).ptzDevice = QStringLiteral("Test PTZ");
    PtzTab tab(rig.engine, rig.a, nullptr);
    tab.show();
    QTest::mouseClick(child<QPushButton>(&tab, "PTZHome"), Qt::LeftButton);
    QCOMPARE(rig.calls, (QList<Call>{{QStringLiteral("PTZHome"), QString()}}));

    // Keys move the slider without storing; the next press uses the new place.
    rig.calls.clear();
    auto* speed = child<QSlider>(&tab, "speed");
    speed->setFocus();
    QTest::keyClick(speed, Qt::Key_Right);
    QCOMPARE(speed->value(), 51);
    QVERIFY(rig.calls.isEmpty());
    QCOMPARE(rig.engine.input(rig.a)->ptzSpeed, 0.5);
    auto* up = child<QPushButton>(&tab, "PTZMoveUp");
    QTest::mouseClick(up, Qt::LeftButton);
    // 51 / 100 from the slider, although the stored speed is still 0.5. A click is press and
    // release, so the move is the first call and its stop the second.
    QCOMPARE(rig.calls.value(0), (Call{QStringLiteral("PTZMoveUp"), QStringLiteral("0.51")}));

    // Dragging the handle stores the speed when it is let go.
    rig.calls.clear();
    // Sets a known starting place at the left end. A change made by code sends nothing.
    speed->setValue(0);
    QVERIFY(rig.calls.isEmpty());
    // The option is filled by hand because the slider's own way of filling it is protected. The
    // style needs the range and position to work out where the handle lies.
    QStyleOptionSlider option;
    option.initFrom(speed);
    option.orientation = Qt::Horizontal;
    option.minimum = speed->minimum();
    option.maximum = speed->maximum();
    option.sliderPosition = speed->value();
    option.sliderValue = speed->value();
    const QRect handle = speed->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, speed);
    QTest::mousePress(speed, Qt::LeftButton, {}, handle.center());
    // Pulling to the right edge takes the slider to its maximum, 100, which is stored as speed 1.
    // The list below has a single entry, so the movement in between sends nothing.
    QTest::mouseMove(speed, QPoint(speed->width() - 1, handle.center().y()));
    QTest::mouseRelease(speed, Qt::LeftButton, {}, QPoint(speed->width() - 1, handle.center().y()));
    QCOMPARE(rig.calls, (QList<Call>{{QStringLiteral("SetInputControlProperty"), QStringLiteral("PtzSpeed,1")}}));
    QCOMPARE(rig.engine.input(rig.a)->ptzSpeed, 1.0);
}

void ControlTabsTest::ptzConnectAndFailures()
{
    Rig rig;
    rig.item(rig.a).ptzDevice = QStringLiteral("Test PTZ");
    {
        // No control hub: connect and the pad say so.
        PtzTab tab(rig.engine, rig.a, nullptr);
        tab.show();
        auto* status = child<QLabel>(&tab, "status");
        click(&tab, "connect");
        // Connect and the pad word the same trouble differently, hence the two texts.
        QCOMPARE(status->text(), QStringLiteral("PTZ 제어를 쓸 수 없습니다."));
        click(&tab, "PTZMoveLeft");
        QCOMPARE(status->text(), QStringLiteral("PTZ control is not available."));
    }
    // The hub comes in after the first tab is gone; the second tab is built with it in place.
    rig.startHub();
    PtzTab tab(rig.engine, rig.a, nullptr);
    tab.show();
    auto* status = child<QLabel>(&tab, "status");
    click(&tab, "connect");
    QCOMPARE(status->text(), QStringLiteral("연결됨"));
    // Asks the manager too, so the label alone cannot make the test pass.
    QVERIFY(rig.hub->ptzManager().isConnected(rig.a));
    // A camera input cannot be updated as a virtual input.
    tab.call(QStringLiteral("PTZUpdateVirtualInput"), QString());
    QCOMPARE(status->text(), QStringLiteral("Input 1 is not a PTZ virtual input."));
    // 2 lies outside the speed range 0-1, and the engine's refusal replaces the earlier message in
    // the label.
    tab.call(QStringLiteral("PTZMoveUp"), QStringLiteral("2"));
    QCOMPARE(status->text(), QStringLiteral("Value must be a speed 0-1."));
}

void ControlTabsTest::ptzVirtualInput()
{
    Rig rig;
    rig.startHub();
    rig.item(rig.a).ptzDevice = QStringLiteral("Test PTZ");
    PtzTab camera(rig.engine, rig.a, nullptr);
    camera.show();
    click(&camera, "create");
    QCOMPARE(rig.calls.value(0), (Call{QStringLiteral("PTZCreateVirtualInput"), QString()}));
    // Numbers start at 1, so next to A, B and C the new input is 4.
    const InputItem* made = rig.engine.inputAt(4);
    QVERIFY(made);
    QCOMPARE(made->ptzVirtualOf, rig.a);

    // The last use of the pointer; the page works from the key, and the list of inputs changes
    // further down.
    PtzTab tab(rig.engine, made->key, nullptr);
    tab.show();
    // A virtual input moves its camera's device, so the choice of device, the connection and the
    // address belong to the camera's page. The pad stays usable.
    QVERIFY(!child<QComboBox>(&tab, "device")->isEnabled());
    QVERIFY(!child<QPushButton>(&tab, "connect")->isEnabled());
    QVERIFY(child<QLineEdit>(&tab, "address")->isHidden());
    QVERIFY(child<QWidget>(&tab, "pad")->isEnabled());
    auto* update = child<QPushButton>(&tab, "update");
    QVERIFY(!update->isHidden());
    QCOMPARE(update->text(), QStringLiteral("입력 4 업데이트"));
    auto* status = child<QLabel>(&tab, "status");
    QCOMPARE(status->text(), QStringLiteral("PTZ 가상 입력 (카메라: 입력 1)"));
    rig.calls.clear();
    QTest::mouseClick(update, Qt::LeftButton);
    QCOMPARE(rig.calls, (QList<Call>{{QStringLiteral("PTZUpdateVirtualInput"), QString()}}));
    // A successful update leaves the status line as it was.
    QCOMPARE(status->text(), QStringLiteral("PTZ 가상 입력 (카메라: 입력 1)"));
    // The camera closed: the status names input 0 and the update fails.
    rig.state().inputs.removeFirst();
    rig.changed();
    QCOMPARE(status->text(), QStringLiteral("PTZ 가상 입력 (카메라: 입력 0)"));
    // Removing the first input moves the rest up by one, so this one goes from 4 to 3 and the
    // button has to follow.
    QCOMPARE(update->text(), QStringLiteral("입력 3 업데이트"));
    QTest::mouseClick(update, Qt::LeftButton);
    QCOMPARE(status->text(), QStringLiteral("The camera input of this PTZ virtual input was closed."));
}

// Supplies main(), which runs initMain() before it creates the application and then the tests. The
// moc file is included below it because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_MAIN(ControlTabsTest)
#include "tst_controltabs.moc"
