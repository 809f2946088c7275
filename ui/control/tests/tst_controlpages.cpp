// The settings window's control pages offscreen, driven with real clicks and
// keys over an engine with the control area: the tally, activators and
// scripting pages, the list of pages allowed without login and the MIDI
// device dialog; what load and apply read and write, what the hand-over
// gives the engine, and what a control hub with a fake MIDI layer (device
// names, learnt keys) and a real script runner show.
#include "control/backends/devicebackends.h"
#include "control/controlarea.h"
#include "control/controldefs.h"
#include "control/controlhub.h"
#include "control/devices/tally.h"
#include "control/scriptrunner.h"
#include "engine/preset/presetdata.h"
#include "engine/settings/settings.h"
#include "engine/tests/enginefixture.h"
#include "ui/control/activatordialog.h"
#include "ui/control/controlui.h"
#include "ui/control/scripteditdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tolv;
using ui::ControlFileAsk;
using ui::ControlSettingsPages;

namespace {

// Registers the factory through which an engine gets its ControlArea. Rig::area() dereferences the
// lookup without a check, so this has to run before a Rig is built; initMain does it once for the
// program.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<control::ControlArea>(context); }});
}

// A MIDI layer made of device names alone. openInputs drops the receiver it is given, so no
// message can reach the hub through it; tests that need one inject it with Rig::press.
struct FakeMidi : control::midi::Backend {
    QStringList inputs;
    QStringList outputs;
    QStringList inputNames() const override { return inputs; }
    QStringList outputNames() const override { return outputs; }
    void openInputs(const QStringList&, Receiver) override {}
    void setOutputs(const QStringList&) override {}
    void send(const QString&, const control::midi::Message&) override {}
};

// One test's engine with, on request, a hub and a script runner. Both are members of the derived
// struct, so they are destroyed before the engine in the base. Tests declare the Rig first, so the
// pages built on rig.engine and rig.window go before it does.
struct Rig : test::Desk {
    std::unique_ptr<control::ControlHub> hub;
    std::unique_ptr<control::ScriptRunnerImpl> runner;
    QDialog window;

    // The order matters. Scripts are stopped and waited for while the engine is whole, then the
    // engine's raw pointers are cleared, and the members themselves are destroyed after this body.
    // Without the two null calls the engine would outlive the objects it points at.
    ~Rig()
    {
        // The runner exists only in tests that called startRunner. scriptRunState can leave here
        // with endless scripts if one of its checks fails early, hence the stop and the wait of up
        // to five seconds.
        if (runner) {
            runner->stopAll();
            runner->waitIdle(5000);
        }
        engine.setScriptRunner(nullptr);
        engine.setControlDevices(nullptr);
    }
    control::ControlArea& area() { return *engine.area<control::ControlArea>(); }
    // Makes the hub from the given names and hands it to the engine as a raw pointer; the Rig
    // keeps ownership. It may be called after the pages exist: activatorLearnAndFind does so, and
    // the page finds the hub at the next click.
    void startHub(const QStringList& inputs, const QStringList& outputs = {})
    {
        // The name lists have to be filled before the move below, because the hub then owns the
        // fake and the Rig keeps no pointer to it.
        auto midi = std::make_unique<FakeMidi>();
        midi->inputs = inputs;
        midi->outputs = outputs;
        Settings settings;
        settings.controllers.gamepad = false;
        hub = std::make_unique<control::ControlHub>(engine, settings, std::move(midi), control::ControlApi{});
        engine.setControlDevices(hub.get());
    }
    // The runner gets an empty ScriptApi. scriptLaterEditsAndCheck passes an empty one to check()
    // as well, so the message it computes can be compared with what the editor and the start
    // button show.
    void startRunner()
    {
        runner = std::make_unique<control::ScriptRunnerImpl>(engine, control::ScriptApi{});
        engine.setScriptRunner(runner.get());
    }
    // A MIDI note-on (or control change) from a device, as the hub's learn callbacks take it.
    void press(bool note, int channel, int number)
    {
        // Goes straight to the hub, so startHub must have been called. The device is named "Pad"
        // whatever names the hub was started with.
        control::midi::Message message;
        message.type = note ? control::midi::NoteOn : control::midi::ControlChange;
        message.channel = channel;
        message.number = number;
        // Not zero: in MIDI a note-on with velocity 0 counts as a note-off.
        message.value = 100;
        hub->handleMidi(QStringLiteral("Pad"), message);
    }
};

// Finds a descendant by object name and type. A wrong name or type ends the whole test program
// through qFatal, which is why callers use the result unchecked. Where a widget is expected to be
// absent, the tests call findChild themselves.
template <class T> T* child(QObject* parent, const char* name)
{
    T* widget = parent->findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

// Sends a real press and release instead of calling the slot, so a disabled button stays without
// effect, as it would for a user. Such a click is not reported here; it shows in the checks that
// follow.
void click(QObject* parent, const char* name)
{
    QTest::mouseClick(child<QPushButton>(parent, name), Qt::LeftButton);
}

// A click on a check box's indicator (its centre may lie past its text).
void tick(QCheckBox* box)
{
    // This toggles the box and does not set it, so the caller has to know the state before.
    // midiDevices, for example, loads gamepad as true and one tick makes it false.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// A double click on a cell, after the press that makes it current.
void doubleClickCell(QTableWidget* table, int row, int column)
{
    // visualItemRect answers in viewport coordinates, so the events go to the viewport and not to
    // the table. The cell needs an item and has to lie in the visible part, or the centre misses
    // it.
    const QPoint at = table->visualItemRect(table->item(row, column)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
}

// Makes the row current by a press on its first cell. The page's buttons, such as duplicate,
// delete and start, act on the current row, so this comes before a click on one of them.
void clickRow(QTableWidget* table, int row)
{
    const QRect rect = table->visualItemRect(table->item(row, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

// Replaces the field's content by selecting all and typing over it. With an empty text nothing is
// typed and the old content stays, merely selected; scriptRefusedNameAfterSave therefore adds a
// Backspace to empty the name.
void typeInto(QWidget* field, const QString& text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// Runs `act` on the next modal dialog once it shows.
void whenModal(std::function<void(QWidget*)> act)
{
    // Call this before the action that opens the dialog, because that action blocks until the
    // dialog closes and the timer fires inside its event loop. The given function has to close the
    // dialog, or the test hangs. If no dialog opens, the timer lives on and acts on the next one
    // that does.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // Timer and function are captured by value, since whenModal has returned long before the first
    // timeout. The callers' functions may capture their locals by reference, because those locals
    // outlive the blocking call.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stopped before the function runs, so that events handled during it cannot start it a
        // second time. The timer is inside its own signal here, hence deleteLater and not delete.
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

// Answers the pages' file dialogs in turn with the queued paths (empty
// when none is left, as a cancelled dialog) and records what each asked.
struct FileAnswers {
    // Taken from the front, one per question, whether open or save. A test lists the answers in
    // the order of its clicks and may refill the list between them.
    QStringList paths;
    QStringList asked;  // "open|caption|name|filter" or "save|..."

    // The returned functions hold this object's address, so it has to stay in place while the
    // pages can still ask. That also lets a test change the paths after setFileAsk.
    ControlFileAsk ask()
    {
        auto answer = [this](const char* kind) {
            return [this, kind](QWidget*, const QString& caption, const QString& name, const QString& filter) {
                asked.append(QStringList{QLatin1String(kind), caption, name, filter}.join(QLatin1Char('|')));
                return paths.isEmpty() ? QString() : paths.takeFirst();
            };
        };
        // Open comes first, save second. Both have the same signature, so a swap would still
        // compile; it would show as the wrong leading word in the recorded questions.
        return {answer("open"), answer("save")};
    }
};

// Opens the cell's editor by a double click, replaces its text and commits with Return. The commit
// arrives later, so the caller has to wait before it reads the cell. The QVERIFY leaves just this
// helper when it fails; the calling test goes on.
void typePin(QTableWidget* table, int row, int column, const QString& text)
{
    doubleClickCell(table, row, column);
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// The pair as the stored form writes it: column 1 is the preview pin, column 2 the active pin, so
// the first default row reads "2,3".
QString pinsText(const QTableWidget* table, int row)
{
    return table->item(row, 1)->text() + u',' + table->item(row, 2)->text();
}

// The marker text keeps a file that cannot be opened apart from one that is empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A rule with default values apart from its input. The defaults appear in the table as "Note 1 0":
// a note on channel 1 with the range 0 to 0.
ActivatorDef rule(const QString& input = QString(), bool byNumber = false)
{
    ActivatorDef r;
    r.input = input;
    r.inputByNumber = byNumber;
    return r;
}

// The last argument sets fromPreset. Such a script is saved with the preset and left out of the
// settings, as handOverAndPreset checks.
ScriptDef script(const QString& name, const QString& code = QString(), bool local = false)
{
    ScriptDef s;
    s.name = name;
    s.code = code;
    s.fromPreset = local;
    return s;
}

} // namespace

// Each test builds its own Rig, so the lists and settings of one do not reach the next. The hub is
// also reachable through ControlHub::instance(), and withoutHub needs that to be null, so the hub
// of an earlier test must have gone with its Rig.
class ControlPagesTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    // --- pages object -------------------------------------------------------
    void defaultsRoundTrip();
    void midiDevices();
    void withoutHub();
    void noLoginList();
    void handOverAndPreset();
    // --- tally page ---------------------------------------------------------
    void pinEntry_data();
    void pinEntry();
    void storedPins_data();
    void storedPins();
    void swapAndReset();
    void tallyAddress();
    void tallyAddressHasTheRunsPort();
    // --- activators -----------------------------------------------------------
    void activatorEditAndTable();
    void activatorNotesAndDevice();
    void activatorExportImport();
    void activatorEmptyExport();
    void activatorImportForms_data();
    void activatorImportForms();
    void activatorLearnAndFind();
    // --- scripting ----------------------------------------------------------
    void scriptNames();
    void scriptSaveRules_data();
    void scriptSaveRules();
    void scriptRefusedNameAfterSave_data();
    void scriptRefusedNameAfterSave();
    void scriptLaterEditsAndCheck();
    void scriptImportExport();
    void scriptRunState();
    void stateText_data();
    void stateText();
};

void ControlPagesTest::defaultsRoundTrip()
{
    Rig rig;
    // Allocated with the window as its parent and not deleted by the test. The page and the list
    // below are owned here and are destroyed earlier than the Rig.
    auto* pages = new ControlSettingsPages(rig.engine, &rig.window);
    std::unique_ptr<QWidget> tally(pages->tallyPage());
    std::unique_ptr<QWidget> list(pages->noLoginList(nullptr));
    pages->load(Settings{});
    // The output starts with values that differ from the defaults. A field that apply failed to
    // write would keep its junk and fail the comparison, which a freshly made Settings could not
    // reveal.
    Settings out;
    out.tally.arduinoPins = QStringLiteral("1,1");
    out.tally.radioFar = true;
    out.api.noLoginPages = QStringLiteral("API");
    out.controllers.midiInputs = QStringLiteral("X");
    out.controllers.gamepad = false;
    out.activators.devices = QStringLiteral("Y");
    out.scripting.list = QStringLiteral("junk");
    out.activators.list = QStringLiteral("junk");
    pages->apply(out);
    const Settings defaults;
    QCOMPARE(out.tally.arduinoPins, QString());
    QCOMPARE(out.tally.radioFar, false);
    QCOMPARE(out.api.noLoginPages, QString());
    QCOMPARE(out.controllers.midiInputs, QString());
    QCOMPARE(out.controllers.gamepad, defaults.controllers.gamepad);
    QCOMPARE(out.activators.devices, QString());
    QCOMPARE(out.scripting.list, QString());
    QCOMPARE(out.activators.list, QString());
    // The default pins are stored as an empty string, yet pins() gives the full default set.
    QCOMPARE(pages->pins(), control::tally::defaultPins());
    // The host part depends on the machine's network, so just the end of the address is compared.
    QCOMPARE(child<QLabel>(tally.get(), "tallyAddress")->text().endsWith(QLatin1String(":8088/tally")), true);
}

void ControlPagesTest::midiDevices()
{
    Rig rig;
    rig.startHub({QStringLiteral("Pad"), QStringLiteral("Keys")});
    ControlSettingsPages pages(rig.engine, &rig.window);
    Settings settings;
    // One stored device is missing from the hub. The dialog lists the hub's devices first and then
    // the missing stored ones: Pad, Keys, Gone, with the last two ticked. Saving follows that row
    // order, so "Gone|Keys" comes back as "Keys|Gone".
    settings.controllers.midiInputs = QStringLiteral("Gone|Keys");
    settings.controllers.gamepad = true;
    pages.load(settings);

    QStringList shown;
    QList<bool> ticks;
    QString tip;
    bool noLabel = true;
    whenModal([&](QWidget* dialog) {
        auto* list = child<QListWidget>(dialog, "devices");
        for (int i = 0; i < list->count(); ++i) {
            shown.append(list->item(i)->text());
            ticks.append(list->item(i)->checkState() == Qt::Checked);
        }
        // Row 2 is "Gone", which the hub does not offer; its tool tip says that it is not
        // connected.
        tip = list->item(2)->toolTip();
        noLabel = !dialog->findChild<QLabel*>(QStringLiteral("noDevices"));
        tick(child<QCheckBox>(dialog, "flag"));
        click(dialog, "ok");
    });
    // Returns once the dialog has closed, so the variables filled by the function above can be
    // read from here on.
    pages.openMidiSettings(&rig.window);
    QCOMPARE(shown, (QStringList{"Pad", "Keys", "Gone"}));
    QCOMPARE(ticks, (QList<bool>{false, true, true}));
    QCOMPARE(tip, QStringLiteral("지금 연결되어 있지 않습니다"));
    QVERIFY(noLabel);
    Settings out;
    pages.apply(out);
    QCOMPARE(out.controllers.midiInputs, QStringLiteral("Keys|Gone"));
    QCOMPARE(out.controllers.gamepad, false);

    // Cancel keeps both, whatever was ticked.
    whenModal([&](QWidget* dialog) {
        // The flag is off after the OK above, so this would switch it on again. A cancel that
        // leaked would show as a gamepad of true below.
        tick(child<QCheckBox>(dialog, "flag"));
        click(dialog, "cancel");
    });
    pages.openMidiSettings(&rig.window);
    pages.apply(out);
    QCOMPARE(out.controllers.midiInputs, QStringLiteral("Keys|Gone"));
    QCOMPARE(out.controllers.gamepad, false);
}

void ControlPagesTest::withoutHub()
{
    Rig rig;
    // A hub left over from another test would make the checks on the empty device list
    // meaningless.
    QVERIFY(!control::ControlHub::instance());
    auto* pages = new ControlSettingsPages(rig.engine, &rig.window);
    QString label;
    // Starts at -1 so that a function that never ran is not taken for an empty list.
    int count = -1;
    whenModal([&](QWidget* dialog) {
        label = child<QLabel>(dialog, "noDevices")->text();
        count = child<QListWidget>(dialog, "devices")->count();
        click(dialog, "ok");
    });
    pages->openMidiSettings(&rig.window);
    QCOMPARE(label, QStringLiteral("MIDI 장치가 없습니다. 장치를 연결한 뒤 다시 여세요."));
    QCOMPARE(count, 0);

    // The hand-over without a hub sets only the engine's lists.
    std::unique_ptr<QWidget> page(pages->scriptingPage());
    // The save has to come before the close: an editor closed without a save adds no script, as
    // scriptNames shows.
    whenModal([](QWidget* editor) {
        click(editor, "save");
        click(editor, "close");
    });
    click(page.get(), "addScript");
    int scriptsSignals = 0;
    // Connected just before the hand-over, so the count covers that one call. The script added
    // above is still held by the pages alone.
    QObject::connect(&rig.engine, &Engine::scriptsChanged, [&] { ++scriptsSignals; });
    QVERIFY(rig.area().scripts().isEmpty());
    // The settings passed in hold no script, yet one arrives. The list comes from the pages, which
    // are reached through the window, and the engine signals the change once.
    ui::applyControlSettings(rig.engine, rig.window, Settings{});
    QCOMPARE(rig.area().scripts().size(), 1);
    QCOMPARE(rig.area().scripts().first().name, QStringLiteral("Script1"));
    QCOMPARE(scriptsSignals, 1);
}

void ControlPagesTest::noLoginList()
{
    Rig rig;
    ControlSettingsPages pages(rig.engine, &rig.window);
    QWidget host;
    QListWidget* list = pages.noLoginList(&host);
    QCOMPARE(list->parentWidget(), &host);
    QCOMPARE(list->size(), QSize(266, 84));
    QStringList keys;
    for (int i = 0; i < list->count(); ++i)
        keys.append(list->item(i)->data(Qt::UserRole).toString());
    // The stored keys live in the items' user data and can differ from the text on screen:
    // "Telestrator" is shown under a Korean label. Saving uses the keys, so translating a label
    // does not alter stored settings.
    QCOMPARE(keys, (QStringList{"Controller", "Shortcuts", "Titles", "Tally", "API", "DuziVID", "Telestrator"}));
    QCOMPARE(list->item(6)->text(), QStringLiteral("라이브 펜"));

    Settings settings;
    // The unknown key ticks no row and is dropped on saving: "Tally|Bogus" comes back as "Tally".
    settings.api.noLoginPages = QStringLiteral("Tally|Bogus");
    pages.load(settings);
    for (int i = 0; i < list->count(); ++i)
        QCOMPARE(list->item(i)->checkState() == Qt::Checked, i == 3);
    Settings out;
    pages.apply(out);
    QCOMPARE(out.api.noLoginPages, QStringLiteral("Tally"));

    // A click on API's check box ticks it too.
    host.show();
    // Ten pixels from the row's left edge is where the check box is expected. If the style draws
    // it elsewhere, the click merely makes the row current and the Space key then toggles it, so
    // the test does not depend on the style.
    const QRect rect = list->visualItemRect(list->item(4));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
    if (list->item(4)->checkState() != Qt::Checked)
        QTest::keyClick(list->viewport(), Qt::Key_Space);
    pages.apply(out);
    // The keys are joined in the order of the rows, not in the order of ticking.
    QCOMPARE(out.api.noLoginPages, QStringLiteral("Tally|API"));

    // A list built after a load shows what was loaded.
    ControlSettingsPages later(rig.engine, &rig.window);
    settings.api.noLoginPages = QStringLiteral("Titles|Telestrator");
    later.load(settings);
    QWidget otherHost;
    QListWidget* built = later.noLoginList(&otherHost);
    for (int i = 0; i < built->count(); ++i)
        QCOMPARE(built->item(i)->checkState() == Qt::Checked, i == 2 || i == 6);
    later.apply(out);
    QCOMPARE(out.api.noLoginPages, QStringLiteral("Titles|Telestrator"));
}

void ControlPagesTest::handOverAndPreset()
{
    Rig rig;
    // Set before the pages are made, because the pages take the engine's lists when they are
    // constructed; the size is checked right after that.
    rig.area().setScripts({script(QStringLiteral("Global")), script(QStringLiteral("Mine"), QString(), true)});
    ActivatorDef local = rule();
    local.fromPreset = true;
    rig.area().setActivators({rule(), local});
    auto* pages = new ControlSettingsPages(rig.engine, &rig.window);
    QCOMPARE(pages->scripts().size(), 2);
    Settings out;
    // These settings carry empty script and rule lists, and still the pages keep both entries of
    // each. load does not replace the lists taken from the engine.
    pages->load(Settings{});
    pages->apply(out);
    // Local entries stay out of the settings but are handed over whole.
    QCOMPARE(scriptsFromJson(out.scripting.list).size(), 1);
    QCOMPARE(activatorsFromJson(out.activators.list).size(), 1);
    // Emptied so that whatever the engine holds after the hand-over can have come from the pages
    // alone.
    rig.area().setScripts({});
    rig.area().setActivators({});
    ui::applyControlSettings(rig.engine, rig.window, out);
    QCOMPARE(rig.area().scripts().size(), 2);
    QVERIFY(rig.area().scripts()[1].fromPreset);
    QCOMPARE(rig.area().activators().size(), 2);
    // The preset takes the local entries: of two scripts and two rules one each is saved. Loading
    // into a second engine shows which, namely "Mine".
    PresetData data;
    rig.area().savePreset(data);
    Rig other;
    other.area().loadPreset(data);
    QCOMPARE(other.area().scripts().size(), 1);
    QCOMPARE(other.area().scripts().first().name, QStringLiteral("Mine"));
    QCOMPARE(other.area().activators().size(), 1);
}

// Typing starts from the first default pair, "2,3". The accepted range is 0 to 69, so 69 is taken
// and 70 refused, and 0 marks a pin as unused. A refused entry leaves the old value; it is not
// pulled into the range as a stored one is in storedPins.
void ControlPagesTest::pinEntry_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("70 refused") << 1 << "70" << "2,3";
    QTest::newRow("-1 refused") << 2 << "-1" << "2,3";
    QTest::newRow("letters refused") << 1 << "ab" << "2,3";
    QTest::newRow("0 frees") << 2 << "0" << "2,0";
    QTest::newRow("69 taken") << 1 << "69" << "69,3";
}

void ControlPagesTest::pinEntry()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Rig rig;
    ControlSettingsPages pages(rig.engine, &rig.window);
    std::unique_ptr<QWidget> page(pages.tallyPage());
    pages.load(Settings{});
    // The table needs its layout before a cell can be hit with the mouse.
    page->resize(600, 700);
    page->show();
    auto* table = child<QTableWidget>(page.get(), "pinTable");
    typePin(table, 0, column, typed);
    // The delegate commits the typed text on Return through a queued call.
    QTRY_VERIFY(!table->viewport()->findChild<QLineEdit*>() || !table->viewport()->findChild<QLineEdit*>()->isVisible());
    QCOMPARE(pinsText(table, 0), shown);
    const QStringList parts = shown.split(u',');
    // The table text and the pages' own pins have to agree, so both are checked against the same
    // expected pair.
    QCOMPARE(pages.pins()[0].preview, parts[0].toInt());
    QCOMPARE(pages.pins()[0].active, parts[1].toInt());
    // Column 0 names the row and must stay read-only.
    QVERIFY(!(table->item(0, 0)->flags() & Qt::ItemIsEditable));
}

// Stored text of varying length becomes sixteen pairs, with missing ones filled by 0,0. The saved
// column holds the normalized form and not the text that was loaded.
void ControlPagesTest::storedPins_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("row1");
    QTest::addColumn<QString>("row2");
    QTest::addColumn<QString>("row16");
    QTest::addColumn<QString>("saved");
    // Six pairs equal to the defaults, with the rest free, are recognised as the default set and
    // saved as an empty string.
    QTest::newRow("six default pairs") << "2,3;4,5;6,7;8,9;10,11;12,13" << "2,3" << "4,5" << "0,0" << "";
    // A pair without its second number gets 0 there: "7" becomes "7,0" and is followed by fifteen
    // pairs of 0,0.
    QTest::newRow("one number") << "7" << "7,0" << "0,0" << "0,0" << "7,0" + QString(";0,0").repeated(15);
    // Stored numbers are held to the range: 99 becomes 69 and -4 becomes 0.
    QTest::newRow("held to 0..69") << "99,-4" << "69,0" << "0,0" << "0,0" << "69,0" + QString(";0,0").repeated(15);
    // Pair i is made of i and i + 20, so the text runs from "1,21" to "20,40". The second loop
    // builds the first sixteen of them, up to "16,36"; the pairs after that are dropped on
    // loading.
    QString twenty;
    for (int i = 1; i <= 20; ++i)
        twenty += QStringLiteral("%1%2,%3").arg(i > 1 ? ";" : "").arg(i).arg(i + 20);
    QString sixteen;
    for (int i = 1; i <= 16; ++i)
        sixteen += QStringLiteral("%1%2,%3").arg(i > 1 ? ";" : "").arg(i).arg(i + 20);
    QTest::newRow("20 pairs keep 16") << twenty << "1,21" << "2,22" << "16,36" << sixteen;
}

void ControlPagesTest::storedPins()
{
    QFETCH(QString, stored);
    QFETCH(QString, row1);
    QFETCH(QString, row2);
    QFETCH(QString, row16);
    QFETCH(QString, saved);
    Rig rig;
    ControlSettingsPages pages(rig.engine, &rig.window);
    std::unique_ptr<QWidget> page(pages.tallyPage());
    Settings settings;
    settings.tally.arduinoPins = stored;
    // The page exists already, so this also checks that load refreshes a table that has been
    // built.
    pages.load(settings);
    auto* table = child<QTableWidget>(page.get(), "pinTable");
    QCOMPARE(table->rowCount(), 16);
    QCOMPARE(pinsText(table, 0), row1);
    QCOMPARE(pinsText(table, 1), row2);
    QCOMPARE(pinsText(table, 15), row16);
    Settings out;
    pages.apply(out);
    QCOMPARE(out.tally.arduinoPins, saved);
}

void ControlPagesTest::swapAndReset()
{
    Rig rig;
    ControlSettingsPages pages(rig.engine, &rig.window);
    std::unique_ptr<QWidget> page(pages.tallyPage());
    pages.load(Settings{});
    auto* table = child<QTableWidget>(page.get(), "pinTable");
    // Swaps the two pins of a row throughout the table: "2,3" becomes "3,2" and "4,5" becomes
    // "5,4". Swapping the whole default set gives the legacy set.
    click(page.get(), "swapPins");
    QCOMPARE(pages.pins(), control::tally::legacyPins());
    QCOMPARE(pinsText(table, 0), QStringLiteral("3,2"));
    Settings out;
    pages.apply(out);
    QCOMPARE(out.tally.arduinoPins, control::tally::pinsToString(control::tally::legacyPins()));
    QVERIFY(out.tally.arduinoPins.startsWith(QLatin1String("3,2;5,4;")));
    // Shown before the tick further down, which takes the middle of the check box from its height
    // and so needs the layout to have sized it.
    page->show();
    click(page.get(), "defaultPins");
    QCOMPARE(pinsText(table, 5), QStringLiteral("12,13"));
    pages.apply(out);
    // Back at the defaults the setting is empty again, so the long text of the swapped pins must
    // not linger in the output.
    QCOMPARE(out.tally.arduinoPins, QString());
    click(page.get(), "legacyPins");
    QCOMPARE(pages.pins(), control::tally::legacyPins());

    // Radio-Far is only stored.
    tick(child<QCheckBox>(page.get(), "radioFar"));
    pages.apply(out);
    QVERIFY(out.tally.radioFar);
}

void ControlPagesTest::tallyAddress()
{
    // With no address to choose from, the loopback address is used.
    QCOMPARE(ui::webTallyAddress({}, 8088), QStringLiteral("http://127.0.0.1:8088/tally"));
    // Loopback and the link-local addresses of both families do not count as reachable, so the
    // result falls back to loopback.
    QCOMPARE(ui::webTallyAddress({QHostAddress::LocalHost, QHostAddress(QStringLiteral("169.254.3.4")),
                                  QHostAddress(QStringLiteral("fe80::1"))},
                                 9000),
             QStringLiteral("http://127.0.0.1:9000/tally"));
    // The IPv6 address comes first and is passed over, as is loopback. Of the two IPv4 addresses
    // left, the earlier one in the list wins.
    QCOMPARE(ui::webTallyAddress({QHostAddress(QStringLiteral("2001:db8::1")), QHostAddress::LocalHost,
                                  QHostAddress(QStringLiteral("192.168.1.20")),
                                  QHostAddress(QStringLiteral("10.0.0.2"))},
                                 8088),
             QStringLiteral("http://192.168.1.20:8088/tally"));
}

// The page's address names the port this run's HTTP API listens on (the
// engine's settings: a command line's port), not the loaded stored one.
void ControlPagesTest::tallyAddressHasTheRunsPort()
{
    Rig rig;
    // The port is changed on a copy of the engine's settings before the pages are made. The stored
    // settings below carry another port, so the label reveals which of the two it uses.
    Settings run = rig.engine.settings();
    run.api.port = 9123;
    rig.engine.setSettings(run);
    auto* pages = new ControlSettingsPages(rig.engine, &rig.window);
    Settings stored;
    stored.api.port = 8088;
    pages->load(stored);
    std::unique_ptr<QWidget> tally(pages->tallyPage());
    auto* address = child<QLabel>(tally.get(), "tallyAddress");
    QVERIFY(address->text().endsWith(QLatin1String(":9123/tally")));
    // Cleared so that the next check cannot pass on the old text; load has to write the address
    // anew.
    address->clear();
    pages->load(stored);
    QVERIFY(address->text().endsWith(QLatin1String(":9123/tally")));
    Settings out;
    pages->apply(out);
    // The port of this run must not leak into the settings that are saved.
    QCOMPARE(out.api.port, 8088);
}

void ControlPagesTest::activatorEditAndTable()
{
    Rig rig;
    // A fresh id that belongs to no input, so the table has to show its text for a missing one.
    ActivatorDef missing = rule(QUuid::createUuid().toString(QUuid::WithoutBraces));
    ActivatorDef known = rule(rig.b.toString(QUuid::WithoutBraces));
    known.control = QStringLiteral("ControlChange");
    known.channel = 3;
    known.noteFrom = 10;
    known.noteTo = 12;
    known.fromPreset = true;
    // Three kinds of rule: an unknown id, an input by number and an input by id. By number the
    // table shows the bare "3"; by id it shows position and title, "2 B".
    rig.area().setActivators({missing, rule(QStringLiteral("3"), true), known});
    ControlSettingsPages pages(rig.engine, &rig.window);
    std::unique_ptr<QWidget> page(pages.activatorsPage());
    page->resize(800, 500);
    page->show();
    auto* table = child<QTableWidget>(page.get(), "activatorTable");
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("(없는 입력)"));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("3"));
    QCOMPARE(table->item(2, 1)->text(), QStringLiteral("2 B"));
    // A range is written with both ends, "10-12"; where both ends are equal a single number
    // stands, as in "Note 1 0" below.
    QCOMPARE(table->item(2, 3)->text(), QStringLiteral("CC 3 10-12"));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("Note 1 0"));
    // Bold marks a rule that belongs to the preset.
    QCOMPARE(table->item(2, 0)->font().weight(), QFont::Weight(700));
    QVERIFY(table->item(0, 0)->font().weight() != QFont::Weight(700));

    // Edit with no row selected adds a new rule; OK appends it.
    table->setCurrentCell(-1, -1);
    QString title;
    whenModal([&](QWidget* dialog) {
        title = dialog->windowTitle();
        auto* input = child<QComboBox>(dialog, "input");
        input->setCurrentIndex(input->findText(QStringLiteral("3 C")));
        click(dialog, "ok");
    });
    click(page.get(), "editActivator");
    QCOMPARE(title, QStringLiteral("액티베이터 편집"));
    QCOMPARE(pages.activators().size(), 4);
    // Choosing an input in the dialog stores its id and not its position, so the rule still names
    // that input if the order changes.
    QCOMPARE(pages.activators()[3].input, rig.c.toString(QUuid::WithoutBraces));
    QCOMPARE(table->item(3, 1)->text(), QStringLiteral("3 C"));

    // Duplicate, move, delete.
    clickRow(table, 1);
    // The copy goes in right below the original and becomes the current row: from row 1 to row 2.
    click(page.get(), "duplicateActivator");
    QCOMPARE(pages.activators().size(), 5);
    QCOMPARE(table->currentRow(), 2);
    QCOMPARE(pages.activators()[2], pages.activators()[1]);
    clickRow(table, 0);
    click(page.get(), "activatorDown");
    QCOMPARE(table->currentRow(), 1);
    QCOMPARE(pages.activators()[1], missing);
    click(page.get(), "activatorUp");
    // The first Up has brought the rule back to row 0; this second one finds it at the top and
    // changes nothing.
    click(page.get(), "activatorUp");
    QCOMPARE(pages.activators()[0], missing);
    click(page.get(), "deleteActivator");
    QCOMPARE(pages.activators().size(), 4);
    QVERIFY(!pages.activators().contains(missing));
    // Nothing reaches the engine before the hand-over.
    QCOMPARE(rig.area().activators().size(), 3);

    // A by-number rule in the dialog selects the input at that position and
    // stays by number.
    ActivatorDef result;
    whenModal([&](QWidget* dialog) {
        QCOMPARE(child<QComboBox>(dialog, "input")->currentText(), QStringLiteral("3 C"));
        // Read inside the function, while the dialog is still open; the cancel that follows ends
        // it.
        result = static_cast<ui::ActivatorDialog*>(dialog)->result();
        click(dialog, "cancel");
    });
    // After the deletion row 0 is the rule by number that started in row 1. Position 3 is the
    // input C, which the dialog preselects while its result keeps "3" as a number.
    pages.editActivator(0);
    QCOMPARE(result.input, QStringLiteral("3"));
    QVERIFY(result.inputByNumber);
    pages.editActivator(4);  // past the end: nothing
    QCOMPARE(pages.activators().size(), 4);
}

void ControlPagesTest::activatorNotesAndDevice()
{
    Rig rig;
    // The names are given as outputs, since an activator sends to a device. The MIDI dialog in
    // midiDevices lists the inputs instead.
    rig.startHub({}, {QStringLiteral("Out A"), QStringLiteral("Out B")});
    ActivatorDef far = rule();
    far.device = QStringLiteral("Away");
    far.noteFrom = 5;
    far.noteTo = 5;
    rig.area().setActivators({far});
    ControlSettingsPages pages(rig.engine, &rig.window);
    std::unique_ptr<QWidget> page(pages.activatorsPage());
    page->show();
    QStringList devices;
    QString selected;
    whenModal([&](QWidget* dialog) {
        auto* box = child<QComboBox>(dialog, "device");
        for (int i = 0; i < box->count(); ++i)
            devices.append(box->itemText(i));
        selected = box->currentText();
        // noteTo typed below noteFrom.
        auto* from = child<QSpinBox>(dialog, "noteFrom");
        // The upper note ends below the lower one, 20 against 40. On OK it is raised to the lower
        // note, so the rule holds 40 to 40.
        typeInto(from, QStringLiteral("40"));
        typeInto(child<QSpinBox>(dialog, "noteTo"), QStringLiteral("20"));
        click(dialog, "ok");
    });
    auto* table = child<QTableWidget>(page.get(), "activatorTable");
    doubleClickCell(table, 0, 0);
    // The entry for all devices in use comes first, then the hub's outputs. A stored device that
    // is not connected is added at the end, so opening and confirming the dialog does not lose it.
    QCOMPARE(devices, (QStringList{"사용하는 모든 장치", "Out A", "Out B", "Away"}));
    QCOMPARE(selected, QStringLiteral("Away"));
    QCOMPARE(pages.activators()[0].noteFrom, 40);
    QCOMPARE(pages.activators()[0].noteTo, 40);
    QCOMPARE(pages.activators()[0].device, QStringLiteral("Away"));

    // "장치 사용" ticks the stored devices and stores the ticked ones.
    Settings settings;
    settings.activators.devices = QStringLiteral("Out B");
    pages.load(settings);
    QList<bool> ticks;
    whenModal([&](QWidget* dialog) {
        auto* list = child<QListWidget>(dialog, "devices");
        for (int i = 0; i < list->count(); ++i)
            ticks.append(list->item(i)->checkState() == Qt::Checked);
        // This device dialog has no check box, unlike the MIDI one with its gamepad flag.
        QVERIFY(!dialog->findChild<QCheckBox*>());
        // Row 0 joins the already ticked row 1, which gives "Out A|Out B" on saving.
        list->item(0)->setCheckState(Qt::Checked);
        click(dialog, "ok");
    });
    click(page.get(), "activatorDevices");
    QCOMPARE(ticks, (QList<bool>{false, true}));
    Settings out;
    pages.apply(out);
    QCOMPARE(out.activators.devices, QStringLiteral("Out A|Out B"));
}

void ControlPagesTest::activatorExportImport()
{
    Rig rig;
    QTemporaryDir dir;
    // Marked as belonging to the preset so that the export has a mark to remove.
    ActivatorDef local = rule(QStringLiteral("2"), true);
    local.fromPreset = true;
    rig.area().setActivators({rule(), local});
    ControlSettingsPages pages(rig.engine, &rig.window);
    FileAnswers files;
    pages.setFileAsk(files.ask());
    std::unique_ptr<QWidget> page(pages.activatorsPage());
    page->show();

    // Export writes every rule without its preset mark; the suffix is added.
    const QString path = dir.filePath(QStringLiteral("rules"));
    // The path has no suffix, so the file is expected under the name with ".json" added.
    files.paths = {path};
    click(page.get(), "exportActivators");
    QCOMPARE(files.asked.last(), QStringLiteral("save|액티베이터 내보내기|activators.json|JSON (*.json)"));
    const QByteArray written = readAll(path + ".json");
    // The expected text is built from the same rules with the mark cleared, and the file has to
    // match it byte for byte.
    QList<ActivatorDef> cleared = {rule(), local};
    cleared[1].fromPreset = false;
    QCOMPARE(written, activatorsToJson(cleared).toUtf8());
    QVERIFY(!written.contains("fromPreset") && !written.contains("local"));

    // Importing that file appends its rules.
    files.paths = {path + ".json"};
    click(page.get(), "importActivators");
    QCOMPARE(files.asked.last(), QStringLiteral("open|액티베이터 가져오기||JSON (*.json)"));
    // Import appends without looking for equal rules: two existing and two from the file make
    // four, the imported ones at positions 2 and 3.
    QCOMPARE(pages.activators().size(), 4);
    QCOMPARE(pages.activators()[2].input, rule().input);
    QVERIFY(!pages.activators()[3].fromPreset);
    QCOMPARE(child<QTableWidget>(page.get(), "activatorTable")->rowCount(), 4);

    // Cancelled dialogs, a folder and a missing file change nothing.
    files.paths = {QString(), dir.path(), dir.filePath(QStringLiteral("missing.json"))};
    // Each click takes one answer: the cancelled dialog, the folder, then the missing file. None
    // of them may open a message box, since nothing here would answer it and the test would hang.
    for (int i = 0; i < 3; ++i)
        click(page.get(), "importActivators");
    QCOMPARE(pages.activators().size(), 4);
    files.paths = {QString()};
    click(page.get(), "exportActivators");
    // A cancelled export has an empty path; adding the suffix to it would name a file ".json".
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral(".json"))));

    // A file that cannot be written says so and leaves nothing behind.
    QString warning;
    whenModal([&](QWidget* box) {
        warning = static_cast<QMessageBox*>(box)->text();
        static_cast<QDialog*>(box)->reject();
    });
    files.paths = {dir.filePath(QStringLiteral("no/such/folder/rules.json"))};
    click(page.get(), "exportActivators");
    QCOMPARE(warning, QStringLiteral("파일을 쓸 수 없습니다."));
    // The missing folders are not created for the sake of the export.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("no"))));
}

void ControlPagesTest::activatorEmptyExport()
{
    // An empty list exports a file of zero bytes; importing it adds nothing.
    Rig rig;
    QTemporaryDir dir;
    ControlSettingsPages pages(rig.engine, &rig.window);
    FileAnswers files;
    pages.setFileAsk(files.ask());
    std::unique_ptr<QWidget> page(pages.activatorsPage());
    page->show();
    const QString path = dir.filePath(QStringLiteral("none.json"));
    // The first answer serves the export, the second the import of the same file.
    files.paths = {path, path};
    click(page.get(), "exportActivators");
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(QFileInfo(path).size(), 0);
    click(page.get(), "importActivators");
    QVERIFY(pages.activators().isEmpty());
}

void ControlPagesTest::activatorImportForms_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("noteFrom");
    QTest::addColumn<int>("noteTo");
    // Array elements that are not objects still add a rule each, made of default values: two
    // numbers give two rules on channel 1.
    QTest::newRow("two numbers") << QByteArray("[1,2]") << 2 << 1 << 0 << 0;
    // An object at the top level is not taken as a list of one; nothing is added.
    QTest::newRow("single object") << QByteArray(R"({"channel":3})") << 0 << 0 << 0 << 0;
    // Values beyond the limits are held to them: channel 40 becomes 16 and note -5 becomes 0.
    QTest::newRow("held and defaulted") << QByteArray(R"([{"channel":40,"noteFrom":-5}])") << 1 << 16 << 0 << 0;
    // A missing upper note takes the lower one, so the range covers just note 9 and does not end
    // below its start.
    QTest::newRow("noteTo takes noteFrom") << QByteArray(R"([{"channel":2,"noteFrom":9}])") << 1 << 2 << 9 << 9;
}

void ControlPagesTest::activatorImportForms()
{
    QFETCH(QByteArray, file);
    QFETCH(int, added);
    QFETCH(int, channel);
    QFETCH(int, noteFrom);
    QFETCH(int, noteTo);
    Rig rig;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.json"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    // Closed before the import, so the bytes are on disk when the page reads the file.
    out.close();
    ControlSettingsPages pages(rig.engine, &rig.window);
    std::unique_ptr<QWidget> page(pages.activatorsPage());
    FileAnswers files;
    files.paths = {path};
    pages.setFileAsk(files.ask());
    page->show();
    click(page.get(), "importActivators");
    QCOMPARE(pages.activators().size(), added);
    // When nothing is added there is no first rule to read, and the numbers in that row are
    // unused.
    if (added) {
        const ActivatorDef& first = pages.activators().first();
        QCOMPARE(first.channel, channel);
        QCOMPARE(first.noteFrom, noteFrom);
        QCOMPARE(first.noteTo, noteTo);
        QCOMPARE(first.event, QStringLiteral("Input"));
        QCOMPARE(first.type, QStringLiteral("Button LED"));
    }
}

void ControlPagesTest::activatorLearnAndFind()
{
    Rig rig;
    // The two rules share the channel and cover the same notes, so just the kind of message tells
    // them apart. This one has its range reversed, 30 to 20.
    ActivatorDef cc = rule();
    cc.control = QStringLiteral("ControlChange");
    cc.channel = 2;
    cc.noteFrom = 30;
    cc.noteTo = 20;
    ActivatorDef note = rule();
    note.channel = 2;
    note.noteFrom = 20;
    note.noteTo = 30;
    rig.area().setActivators({cc, note});
    ControlSettingsPages pages(rig.engine, &rig.window);
    std::unique_ptr<QWidget> page(pages.activatorsPage());
    page->show();
    auto* table = child<QTableWidget>(page.get(), "activatorTable");
    auto* find = child<QPushButton>(page.get(), "findActivator");
    // Without a hub Find does nothing.
    click(page.get(), "findActivator");
    QCOMPARE(find->text(), QStringLiteral("찾기"));

    // The page was built before the hub. The click below still finds it, so the page looks for the
    // hub when it is needed.
    rig.startHub({QStringLiteral("Pad")});
    click(page.get(), "findActivator");
    QCOMPARE(find->text(), QStringLiteral("누르세요..."));
    // Note 25 lies in both ranges, but a note-on matches the note rule in row 1. One message ends
    // the search and the button gets its old text back.
    rig.press(true, 2, 25);
    QCOMPARE(find->text(), QStringLiteral("찾기"));
    QCOMPARE(table->currentRow(), 1);
    click(page.get(), "findActivator");
    rig.press(false, 2, 22);  // the reversed range holds 22
    QCOMPARE(table->currentRow(), 0);
    click(page.get(), "findActivator");
    rig.press(true, 5, 22);  // no match: the selection stays
    QCOMPARE(table->currentRow(), 0);

    // The dialog learns a control change.
    QString status;
    ActivatorDef learnt;
    whenModal([&](QWidget* dialog) {
        click(dialog, "learn");
        QCOMPARE(child<QLabel>(dialog, "status")->text(), QStringLiteral("장치의 컨트롤을 누르세요..."));
        // The learn callback is served while the dialog is open. The status line names kind,
        // channel and number, and both ends of the range take the number 64.
        rig.press(false, 7, 64);
        status = child<QLabel>(dialog, "status")->text();
        learnt = static_cast<ui::ActivatorDialog*>(dialog)->result();
        click(dialog, "cancel");
    });
    click(page.get(), "addActivator");
    QCOMPARE(status, QStringLiteral("MIDI/CC/7/64"));
    QCOMPARE(learnt.control, QStringLiteral("ControlChange"));
    QCOMPARE(learnt.channel, 7);
    QCOMPARE(learnt.noteFrom, 64);
    QCOMPARE(learnt.noteTo, 64);
    // The cancelled dialog adds nothing, even though a control was learnt in it.
    QCOMPARE(pages.activators().size(), 2);
}

void ControlPagesTest::scriptNames()
{
    QCOMPARE(ControlSettingsPages::newScriptName({}), QStringLiteral("Script1"));
    // The lowest free number is used, here 2, and not one past the highest. Names are compared
    // with case, so "script1" in the next check does not occupy "Script1".
    QCOMPARE(ControlSettingsPages::newScriptName({script("Script1"), script("Script3")}), QStringLiteral("Script2"));
    QCOMPARE(ControlSettingsPages::newScriptName({script("script1")}), QStringLiteral("Script1"));

    Rig rig;
    rig.area().setScripts({script("Script1"), script("Script3")});
    ControlSettingsPages pages(rig.engine, &rig.window);
    std::unique_ptr<QWidget> page(pages.scriptingPage());
    page->show();
    QString name;
    whenModal([&](QWidget* editor) {
        name = child<QLineEdit>(editor, "name")->text();
        click(editor, "close");  // never saved: nothing added
    });
    click(page.get(), "addScript");
    QCOMPARE(name, QStringLiteral("Script2"));
    QCOMPARE(pages.scripts().size(), 2);
}

void ControlPagesTest::scriptSaveRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("status");
    // The name is trimmed before it is judged, so the spaces do not get " Dynamic " through. The
    // comparison keeps case, which is why "dynamic" is accepted further down.
    QTest::newRow("Dynamic with spaces") << " Dynamic " << false << "이름을 정하세요 (\"Dynamic\"은 쓸 수 없습니다).";
    QTest::newRow("empty") << "  " << false << "이름을 정하세요 (\"Dynamic\"은 쓸 수 없습니다).";
    QTest::newRow("dynamic lower case") << "dynamic" << true << "저장됨";
    QTest::newRow("another script's name") << "Other" << false << "이름이 같은 스크립트가 있습니다: Other";
    QTest::newRow("differs in case") << "other" << true << "저장됨";
}

void ControlPagesTest::scriptSaveRules()
{
    QFETCH(QString, name);
    QFETCH(bool, stored);
    QFETCH(QString, status);
    Rig rig;
    rig.area().setScripts({script("Other")});
    ControlSettingsPages pages(rig.engine, &rig.window);
    std::unique_ptr<QWidget> page(pages.scriptingPage());
    page->show();
    QString shown;
    whenModal([&](QWidget* editor) {
        typeInto(child<QLineEdit>(editor, "name"), name);
        click(editor, "save");
        // Read before the close, while the label still exists.
        shown = child<QLabel>(editor, "status")->text();
        click(editor, "close");
    });
    click(page.get(), "addScript");
    QCOMPARE(shown, status);
    // One script is there from the start; a second appears only if the save was accepted.
    QCOMPARE(pages.scripts().size(), stored ? 2 : 1);
    if (stored)
        QCOMPARE(pages.scripts()[1].name, name.trimmed());
}

// A name that save would refuse, typed after a save, is not what closing
// stores: the script keeps the name it was saved with, the other edits go in.
void ControlPagesTest::scriptRefusedNameAfterSave_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("Dynamic") << "Dynamic";
    QTest::newRow("another script's name") << "Other";
}

void ControlPagesTest::scriptRefusedNameAfterSave()
{
    QFETCH(QString, typed);
    Rig rig;
    rig.area().setScripts({script("Other")});
    ControlSettingsPages pages(rig.engine, &rig.window);
    std::unique_ptr<QWidget> page(pages.scriptingPage());
    page->show();
    whenModal([&](QWidget* editor) {
        typeInto(child<QLineEdit>(editor, "name"), QStringLiteral("Mine"));
        click(editor, "save");
        auto* name = child<QLineEdit>(editor, "name");
        typeInto(name, typed);
        // typeInto leaves the old text selected when there is nothing to type; this key removes
        // it.
        if (typed.isEmpty())
            QTest::keyClick(name, Qt::Key_Backspace);
        // Edited after the save on purpose: closing must store this code although the name typed
        // beside it is refused.
        typeInto(child<QPlainTextEdit>(editor, "code"), QStringLiteral("Sleep(3);"));
        click(editor, "close");
    });
    click(page.get(), "addScript");
    QCOMPARE(pages.scripts().size(), 2);
    QCOMPARE(pages.scripts()[1].name, QStringLiteral("Mine"));
    QCOMPARE(pages.scripts()[1].code, QStringLiteral("Sleep(3);"));
}

void ControlPagesTest::scriptLaterEditsAndCheck()
{
    Rig rig;
    rig.startRunner();
    rig.area().setScripts({script("First", "Sleep(1);")});
    ControlSettingsPages pages(rig.engine, &rig.window);
    std::unique_ptr<QWidget> page(pages.scriptingPage());
    page->show();
    auto* table = child<QTableWidget>(page.get(), "scriptTable");

    // After one Save, later edits (the name too) are stored at closing.
    whenModal([&](QWidget* editor) {
        // This first save is what allows the close to store the edits that follow.
        click(editor, "save");
        typeInto(child<QLineEdit>(editor, "name"), QStringLiteral("Renamed"));
        typeInto(child<QPlainTextEdit>(editor, "code"), QStringLiteral("Sleep(2);"));
        tick(child<QCheckBox>(editor, "local"));
        click(editor, "close");
    });
    // Row 0 of the table is Dynamic, so row 1 shows the script at index 0 of the list.
    doubleClickCell(table, 1, 0);
    QCOMPARE(pages.scripts()[0].name, QStringLiteral("Renamed"));
    QCOMPARE(pages.scripts()[0].code, QStringLiteral("Sleep(2);"));
    QVERIFY(pages.scripts()[0].fromPreset);
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("Renamed"));
    QCOMPARE(table->item(1, 0)->font().weight(), QFont::Weight(700));

    // A syntax error shows the runner's message, marks its line and is stored.
    QString message;
    QString expected;
    int marks = 0;
    int markedLine = -1;
    whenModal([&](QWidget* editor) {
        auto* code = child<QPlainTextEdit>(editor, "code");
        code->setFocus();
        QTest::keyClicks(code, QStringLiteral("// one"));
        QTest::keyClick(code, Qt::Key_Return);
        QTest::keyClicks(code, QStringLiteral("var x = ;"));
        click(editor, "save");
        message = child<QLabel>(editor, "status")->text();
        int line = 0;
        // Runs the same syntax check directly on the dialog's present script to get the expected
        // message and line, so the test does not fix the script engine's wording.
        control::ScriptRunnerImpl::check(static_cast<ui::ScriptEditDialog*>(editor)->result(), {}, &expected, &line);
        marks = int(code->extraSelections().size());
        if (marks)
            markedLine = code->extraSelections().first().cursor.blockNumber() + 1;
        QVERIFY(line > 0);
        QCOMPARE(markedLine, line);
        click(editor, "close");
    });
    click(page.get(), "addScript");
    QCOMPARE(message, expected);
    QVERIFY(message.startsWith(QLatin1String("Error Line ")));
    QCOMPARE(marks, 1);
    // The script is stored despite its error; a failed check does not hold it back as a refused
    // name does.
    QCOMPARE(pages.scripts().size(), 2);
    QCOMPARE(pages.scripts()[1].code, QStringLiteral("// one\nvar x = ;"));

    // Start shows the same message in a warning box.
    clickRow(table, 2);
    QString warning;
    whenModal([&](QWidget* box) {
        warning = static_cast<QMessageBox*>(box)->text();
        static_cast<QDialog*>(box)->accept();
    });
    click(page.get(), "startStopScript");
    QCOMPARE(warning, expected);
}

void ControlPagesTest::scriptImportExport()
{
    Rig rig;
    QTemporaryDir dir;
    rig.area().setScripts({script("Intro", "Sleep(1);")});
    ControlSettingsPages pages(rig.engine, &rig.window);
    FileAnswers files;
    pages.setFileAsk(files.ask());
    std::unique_ptr<QWidget> page(pages.scriptingPage());
    page->show();

    QFile big(dir.filePath(QStringLiteral("big.txt")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // Five mebibytes are more than the import accepts. Setting the size is enough; no content has
    // to be written.
    QVERIFY(big.resize(5 * 1024 * 1024));
    big.close();
    QFile korean(dir.filePath(QStringLiteral("in.js")));
    QVERIFY(korean.open(QIODevice::WriteOnly));
    // Korean text in UTF-8 shows up an import that decodes the bytes in another way.
    korean.write(QStringLiteral("// 자막\nSleep(3);").toUtf8());
    korean.close();

    // The page's editor asks through the page's dialogs: export with the
    // script's name, ".txt" appended unless the name ends in ".txt" or ".js";
    // import replaces the code with the file's UTF-8 text, and a cancelled,
    // missing or oversized file leaves it.
    QStringList codes;
    files.paths = {dir.filePath(QStringLiteral("intro")), dir.filePath(QStringLiteral("keep.js")), QString(),
                   dir.filePath(QStringLiteral("missing.txt")), big.fileName(), korean.fileName()};
    whenModal([&](QWidget* editor) {
        auto* code = child<QPlainTextEdit>(editor, "code");
        // Six clicks use the six paths in order. The first export gets ".txt" added, the second
        // keeps its ".js"; then come the cancelled, missing and oversized imports, and last the
        // Korean file.
        click(editor, "export");
        click(editor, "export");
        for (int i = 0; i < 4; ++i) {
            click(editor, "import");
            codes.append(code->toPlainText());
        }
        click(editor, "save");
        click(editor, "close");
    });
    doubleClickCell(child<QTableWidget>(page.get(), "scriptTable"), 1, 0);
    QCOMPARE(files.asked.first(), QStringLiteral("save|스크립트 내보내기|Intro.txt|텍스트 파일 (*.txt *.js)"));
    QCOMPARE(files.asked[2], QStringLiteral("open|스크립트 가져오기||텍스트 파일 (*.txt *.js)"));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("intro.txt"))), QByteArray("Sleep(1);"));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("keep.js"))), QByteArray("Sleep(1);"));
    // The first three imports leave the code as it was; the fourth replaces it.
    QCOMPARE(codes, (QStringList{"Sleep(1);", "Sleep(1);", "Sleep(1);", QStringLiteral("// 자막\nSleep(3);")}));
    QCOMPARE(pages.scripts()[0].code, QStringLiteral("// 자막\nSleep(3);"));

    // An export that cannot be written says so in the editor.
    QString status;
    files.paths = {dir.filePath(QStringLiteral("no/such/folder/out.txt"))};
    whenModal([&](QWidget* editor) {
        click(editor, "export");
        // The editor reports the failure in its status label. The activators page opens a message
        // box for the same case, which would have to be answered here.
        status = child<QLabel>(editor, "status")->text();
        click(editor, "close");
    });
    doubleClickCell(child<QTableWidget>(page.get(), "scriptTable"), 1, 0);
    QCOMPARE(status, QStringLiteral("파일을 쓸 수 없습니다."));
}

void ControlPagesTest::scriptRunState()
{
    Rig rig;
    rig.startRunner();
    // Endless, so the script runs until it is stopped. The long sleep means that a stop has to
    // interrupt the waiting; otherwise the checks at the end would time out.
    rig.area().setScripts({script("Loop", "while (true) { Sleep(100000); }")});
    ControlSettingsPages pages(rig.engine, &rig.window);
    std::unique_ptr<QWidget> page(pages.scriptingPage());
    page->show();
    auto* table = child<QTableWidget>(page.get(), "scriptTable");
    auto* button = child<QPushButton>(page.get(), "startStopScript");
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Dynamic"));
    QCOMPARE(table->item(0, 0)->foreground().color(), QColor(0x99, 0x99, 0x99));
    // isHidden asks whether the button itself was hidden, apart from whether its page is on
    // screen.
    QVERIFY(button->isHidden());

    // Row 0 shows no button while Dynamic is stopped.
    clickRow(table, 0);
    QVERIFY(button->isHidden());
    clickRow(table, 1);
    QVERIFY(!button->isHidden());
    QCOMPARE(button->text(), QStringLiteral("시작"));
    click(page.get(), "startStopScript");
    // Checked without waiting: the runner counts a script as running as soon as the start has
    // returned.
    QVERIFY(rig.runner->isRunning(QStringLiteral("Loop")));
    QCOMPARE(button->text(), QStringLiteral("중지"));
    // The seconds depend on the timing, so just the part before them is compared.
    QVERIFY(table->item(1, 1)->text().startsWith(QLatin1String("Running 00:00:")));

    // Removing a running script leaves it running; its row disappears.
    QString question;
    whenModal([&](QWidget* box) {
        question = static_cast<QMessageBox*>(box)->text();
        QTest::mouseClick(static_cast<QMessageBox*>(box)->button(QMessageBox::Yes), Qt::LeftButton);
    });
    click(page.get(), "removeScript");
    QCOMPARE(question, QStringLiteral("스크립트 \"Loop\"을(를) 완전히 지울까요?"));
    QCOMPARE(pages.scripts().size(), 0);
    QCOMPARE(table->rowCount(), 1);
    // The runner knows scripts by name and not by their place in the list, so the removal does not
    // touch it.
    QVERIFY(rig.runner->isRunning(QStringLiteral("Loop")));

    // With Dynamic running, row 0 shows "중지", which stops it.
    QString error;
    // Started at the runner directly and not through the page; the click on row 0 then brings the
    // button up to date.
    QVERIFY(rig.runner->start(script("Dynamic", "while (true) { Sleep(100000); }"), error));
    clickRow(table, 0);
    QVERIFY(!button->isHidden());
    QCOMPARE(button->text(), QStringLiteral("중지"));
    click(page.get(), "startStopScript");
    // A stop takes effect later, on the script's own time, so this waits where the start above did
    // not. Loop must survive it.
    QTRY_VERIFY(!rig.runner->isRunning(QStringLiteral("Dynamic")));
    QVERIFY(rig.runner->isRunning(QStringLiteral("Loop")));
    // Brings the rows and the button up to date at once, without depending on when the page would
    // do so itself.
    pages.refreshScripts();
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Stopped"));
    QVERIFY(button->isHidden());

    // Stop All stops the rest.
    click(page.get(), "stopAllScripts");
    QTRY_VERIFY(!rig.runner->isRunning(QStringLiteral("Loop")));
}

void ControlPagesTest::stateText_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    // A negative time stands for a script that is not running; 0 is already a running one.
    QTest::newRow("stopped") << qint64(-1) << "Stopped";
    QTest::newRow("just started") << qint64(0) << "Running 00:00:00";
    // 3725000 ms are 3725 s: one hour (3600), two minutes (120) and five seconds.
    QTest::newRow("01:02:05") << qint64(3725000) << "Running 01:02:05";
    // 90000000 ms are 25 hours. The hours go on past 24 and do not turn into days.
    QTest::newRow("past a day") << qint64(90000000) << "Running 25:00:00";
}

void ControlPagesTest::stateText()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(ControlSettingsPages::stateText(ms), text);
}

// Creates the QApplication the widgets need and calls initMain before it runs the tests. The moc
// include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(ControlPagesTest)
#include "tst_controlpages.moc"
