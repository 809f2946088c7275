// The YouTube windows offscreen over a real engine with the YouTube area,
// driven with real clicks: the use-with-graphics dialog (remembered area,
// proposed bus, Cancel, Create and its status message), the settings
// dialog's follow-ups, the direct control window (one per input, refusal
// on air, a refused call marking only its own window, the engine ending
// direct control, closing, the input removed) and the input menu.
#include "youtube/consent.h"
#include "youtube/youtuberules.h"
#include "ui/youtube/tests/youtuberig.h"
#include "ui/youtube/youtubedirect.h"
#include "ui/youtube/youtubeform.h"
#include "ui/youtube/youtubegraphics.h"
#include "ui/youtube/youtubeui.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tolv;
namespace yu = ui::youtubeui;
using youtube::GraphicsArea;

namespace {

// Each test builds its own rig, opens windows through the yu functions, works their widgets and
// then checks the engine calls in a CallLog, the messages in status_ and the stored graphics area.
// The settings folder, the fake controls and the status sink are installed once in initTestCase
// and shared by the tests; init clears what a test could inherit, and cleanup removes direct
// control windows left open. Modal dialogs hold up the call that opens them, so a test queues its
// clicks with onNextModal first and checks the outcome after that call returns.
const QString kRule = QStringLiteral("color: #ffc04d;");
// The tests tell the note's two states apart by its whole style sheet, so both strings must match
// what the window sets, character for character.
const QString kRefused = QStringLiteral("color: #ff8a80; font-weight: bold;");

// The page views the desk would give: plain widgets; the control window
// opens are counted.
class FakeControls final : public ui::BrowserControls {
public:
    // Keeps only the key, which is enough for menuEntries to check which input the menu asked to
    // control.
    void openFor(Engine&, const QUuid& key, QWidget*) override { opened << key; }
    // The parent owns the new widget through Qt, so the fake keeps no pointer to it.
    QWidget* createView(Engine&, const QUuid&, QWidget* parent) override { return new QWidget(parent); }
    QList<QUuid> opened;
};

// Every call the engine ran, as "Function|input|value".
struct CallLog {
    // The connection uses guard as its context and captures this, so it ends with the log.
    // Declared after the rig in each test, the log is destroyed before the engine it listens to.
    explicit CallLog(Engine& engine)
    {
        QObject::connect(&engine, &Engine::functionExecuted, &guard,
                         [this](const FunctionCall& call, const FunctionResult&) {
                             // The result is ignored, so an entry shows that the signal came, not
                             // that the call succeeded. An empty value leaves the last bar in
                             // place, as in "Pause|<id>|".
                             calls << call.function + QLatin1Char('|') + call.input + QLatin1Char('|') + call.value;
                         });
    }
    // Narrows the log to one function, for tests where other calls such as PreviewInput or
    // RemoveInput run in between. The bar is part of the prefix, so a longer function name with
    // the same start does not match.
    QStringList named(const QString& function) const
    {
        QStringList out;
        for (const QString& call : calls)
            if (call.startsWith(function + QLatin1Char('|')))
                out << call;
        return out;
    }
    QObject guard;
    QStringList calls;
};

// Runs then against the next modal dialog once it is shown.
void onNextModal(std::function<void(QDialog*)> then)
{
    // A zero timer fires when an event loop next runs, which is the dialog's own loop. Queue it
    // just before the call that opens the dialog; with no modal dialog active when it fires, then
    // is not run.
    QTimer::singleShot(0, [then] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog)
            then(dialog);
    });
}

// The check turns a missing button into a test failure, but it returns only from this helper, so
// the calling test goes on.
void click(QAbstractButton* button)
{
    QVERIFY(button);
    // A radio button reacts only over its indicator and text, so the middle of a wide one could
    // miss. A point 8 px from the left edge, at half height, lands on the indicator.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Finds the button by the area id in its property, so the labels can change without breaking the
// tests. Without a match the answer is null, which click reports as a failure.
QRadioButton* areaButton(QDialog* dialog, GraphicsArea area)
{
    for (QRadioButton* button : dialog->findChildren<QRadioButton*>())
        if (button->property("zevoArea").toString() == youtube::graphicsAreaId(area))
            return button;
    return nullptr;
}

// Looks only at the menu's own actions, not inside submenus, and needs the whole text to match.
// The null answer is also used to prove that an entry is absent.
QAction* actionNamed(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test slot. The members outlive
// the single tests because the window code is given the address of controls_ and a sink that
// writes to status_.
class YouTubeWindowsTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::test::installYouTubeRigAreas(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void areaNamesAndHints();
    void dialogStartsFromSettings();
    void dialogProposesTheBus();
    void cancelSendsNothing();
    void createMakesTheInput();
    void directControlOnce();
    void directControlRefusedOnAir();
    void refusalMarksOnlyItsWindow();
    void engineEndsDirectControl();
    void closingAndRemoval();
    void settingsFollowUps();
    void menuEntries();

private:
    // Holds the settings file for the run and deletes its folder when the test object goes.
    QTemporaryDir settings_;
    FakeControls controls_;
    // Text and display time in milliseconds of each status message, in order of arrival.
    QList<QPair<QString, int>> status_;
};

void YouTubeWindowsTest::initTestCase()
{
    QVERIFY(settings_.isValid());
    // The names, the format and the path must be set before the first default QSettings is made;
    // otherwise the tests would read and write the user's own settings.
    QCoreApplication::setOrganizationName(QStringLiteral("ZevoTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_youtubewindows"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
    // Comes after the settings path, so anything stored through QSettings here lands in the
    // temporary folder.
    youtubeconsent::accept();
    yu::setBrowserControls(&controls_);
    yu::setStatusSink([this](const QString& text, int ms) { status_ << qMakePair(text, ms); });
}

void YouTubeWindowsTest::init()
{
    status_.clear();
    // createMakesTheInput leaves "Centre" stored. Without this removal a later dialog would start
    // there instead of at AboveRowA, and the check in cancelSendsNothing that nothing is stored
    // would fail.
    QSettings().remove(QStringLiteral("youtube/graphicsArea"));
}

// Runs after the test function has returned, so its rig and engine are already gone: a direct
// control window left open must bear being deleted after its engine. The list of windows is a
// copy, so deleting while looping does not disturb it.
void YouTubeWindowsTest::cleanup()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("youtubeDirectControl"))
            delete window;
}

void YouTubeWindowsTest::areaNamesAndHints()
{
    // Values outside the enum must be handled: the name is empty, while the hint still gives a
    // usable text.
    QCOMPARE(yu::graphicsAreaName(GraphicsArea(7)), QString());
    QCOMPARE(yu::graphicsAreaName(GraphicsArea(-1)), QString());
    // The y range includes both ends: 828 rows starting at 0 end at 827. The centre area follows
    // the same rule, with 648 rows from 96 to 743.
    QCOMPARE(yu::graphicsAreaHint(GraphicsArea(7)), QStringLiteral("1472×828, y 0–827"));
    QCOMPARE(yu::graphicsAreaHint(GraphicsArea::AboveRowB),
             QStringLiteral("1536×864, y 0–863. 헤드라인이 y 868부터인 B 줄(맨 아래에 붙은) 뉴스 바와 함께."));
    QCOMPARE(yu::graphicsAreaName(GraphicsArea::Margins), QStringLiteral("위아래 여백 · 표준"));
}

void YouTubeWindowsTest::dialogStartsFromSettings()
{
    test::YouTubeRig rig;
    const QUuid key = rig.addVideo();
    const QUuid colour = rig.add(QStringLiteral("Colour|ff0000"));
    // An input of another type and an unknown key both give no dialog, so callers must check for
    // null.
    QCOMPARE(yu::graphicsDialog(nullptr, rig.engine, colour), nullptr);
    QCOMPARE(yu::graphicsDialog(nullptr, rig.engine, QUuid::createUuid()), nullptr);

    // The stored text is not the id that Create writes, which is "Centre", yet it has to select
    // the same area.
    QSettings().setValue(QStringLiteral("youtube/graphicsArea"), QStringLiteral("center"));
    // The dialog has no parent, so the test owns it.
    std::unique_ptr<QDialog> dialog(yu::graphicsDialog(nullptr, rig.engine, key));
    QVERIFY(dialog);
    QVERIFY(areaButton(dialog.get(), GraphicsArea::Centre)->isChecked());
    auto* hint = dialog->findChild<QLabel*>(QStringLiteral("youtubeGraphicsHint"));
    QCOMPARE(hint->text(), QStringLiteral("1152×648, y 96–743. 아래에 자막(로어서드)·뉴스 바 자리가 넉넉합니다."));
    auto* view = dialog->findChild<yu::GraphicsAreaView*>(QStringLiteral("youtubeGraphicsView"));
    QCOMPARE(view->area(), GraphicsArea::Centre);
    // The view keeps the 16:9 shape of the picture: 352 / 16 × 9 = 198.
    QCOMPARE(view->size(), QSize(352, 198));
    QCOMPARE(dialog->width(), 720);
    // A click on another area moves the view and the hint.
    dialog->show();
    click(areaButton(dialog.get(), GraphicsArea::Margins));
    QCOMPARE(view->area(), GraphicsArea::Margins);
    QVERIFY(hint->text().startsWith(QStringLiteral("1264×711, y 116–826.")));
    // The value joins the area id and the bus with a comma, in the form the engine call takes.
    // Preview is the proposal here because the rig's first colour input holds programme.
    QCOMPARE(yu::graphicsValue(dialog.get()), QStringLiteral("Margins,Preview"));
    // The last argument picks the bus: true gives Program.
    yu::setGraphicsChoice(dialog.get(), GraphicsArea::MarginsTall, true);
    QCOMPARE(yu::graphicsValue(dialog.get()), QStringLiteral("MarginsTall,Program"));

    // Nothing valid remembered: the first area.
    QSettings().setValue(QStringLiteral("youtube/graphicsArea"), QStringLiteral("Sideways"));
    dialog.reset(yu::graphicsDialog(nullptr, rig.engine, key));
    QVERIFY(areaButton(dialog.get(), GraphicsArea::AboveRowA)->isChecked());
}

void YouTubeWindowsTest::dialogProposesTheBus()
{
    // The bus is proposed when the dialog is built, from where the input is at that moment. That
    // is why a second dialog is made after the cut instead of looking at the first again.
    test::YouTubeRig rig;
    const QUuid key = rig.addVideo();
    QVERIFY(rig.engine.dispatch(QStringLiteral("PreviewInput"), rig.id(key)).ok);
    std::unique_ptr<QDialog> dialog(yu::graphicsDialog(nullptr, rig.engine, key));
    QVERIFY(dialog->findChild<QRadioButton*>(QStringLiteral("youtubeGraphicsPreview"))->isChecked());
    QVERIFY(rig.engine.dispatch(QStringLiteral("Cut"), rig.id(key)).ok);
    dialog.reset(yu::graphicsDialog(nullptr, rig.engine, key));
    QVERIFY(dialog->findChild<QRadioButton*>(QStringLiteral("youtubeGraphicsProgram"))->isChecked());
    // With no remembered area the proposal is the first one, and the bus follows the input that is
    // now on programme.
    QCOMPARE(yu::graphicsValue(dialog.get()), QStringLiteral("AboveRowA,Program"));
}

void YouTubeWindowsTest::cancelSendsNothing()
{
    test::YouTubeRig rig;
    const QUuid key = rig.addVideo();
    CallLog log(rig.engine);
    // An area is clicked before Cancel, so the test proves that a changed choice is dropped and
    // not only an untouched dialog.
    onNextModal([](QDialog* dialog) {
        click(areaButton(dialog, GraphicsArea::Centre));
        click(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
    });
    QVERIFY(!yu::openGraphicsDialog(nullptr, rig.engine, key));
    QVERIFY(log.calls.isEmpty());
    // The area is remembered on Create, not on the click that selects it.
    QVERIFY(!QSettings().contains(QStringLiteral("youtube/graphicsArea")));
    // No click is queued here: an unknown key has to return false without showing a dialog, or
    // this call would wait for input.
    QVERIFY(!yu::openGraphicsDialog(nullptr, rig.engine, QUuid::createUuid()));
}

void YouTubeWindowsTest::createMakesTheInput()
{
    test::YouTubeRig rig;
    const QUuid key = rig.addVideo();
    // A known title lets the test check the name of the new input and the status text, which both
    // contain it.
    rig.item(key).title = QStringLiteral("Briefing");
    CallLog log(rig.engine);
    onNextModal([](QDialog* dialog) {
        click(areaButton(dialog, GraphicsArea::Centre));
        QPushButton* create = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QCOMPARE(create->text(), QStringLiteral("만들기"));
        click(create);
    });
    QVERIFY(yu::openGraphicsDialog(nullptr, rig.engine, key));
    // The whole log is compared, so one call and no other may run. The input stands by, hence
    // Preview.
    QCOMPARE(log.calls, QStringList{QStringLiteral("YouTubeWithGraphics|%1|Centre,Preview").arg(rig.id(key))});
    QCOMPARE(QSettings().value(QStringLiteral("youtube/graphicsArea")).toString(), QStringLiteral("Centre"));
    // The original input stays a YouTube input; the one that was made is a separate input of type
    // Blank.
    const InputItem* added = rig.engine.input(rig.engine.lastAddedKey());
    QVERIFY(added);
    QCOMPARE(added->type, InputType::Blank);
    QCOMPARE(added->title, QStringLiteral("Briefing · 그래픽과 함께"));
    QCOMPARE(status_.size(), 1);
    QCOMPARE(status_.first().first,
             QStringLiteral("Briefing · 그래픽과 함께 입력을 만들었습니다: 플레이어 상자 밖의 뉴스 바·자막은 그대로 나갑니다."));
    QCOMPARE(status_.first().second, 8000);
}

void YouTubeWindowsTest::directControlOnce()
{
    test::YouTubeRig rig;
    const QUuid key = rig.addVideo();
    CallLog log(rig.engine);
    QWidget* first = yu::openDirectControl(nullptr, rig.engine, key);
    QVERIFY(first);
    // The second call must return the window already open and send nothing: the log below holds a
    // single DirectControl,On for both calls.
    QWidget* second = yu::openDirectControl(nullptr, rig.engine, key);
    QCOMPARE(second, first);
    QCOMPARE(yu::directControlWindow(key), first);
    QVERIFY(yu::directControlView(first));
    // The view is looked up from its window. Given the view itself, which is not such a window,
    // the answer is null.
    QCOMPARE(yu::directControlView(yu::directControlView(first)), nullptr);
    QCOMPARE(log.named(QStringLiteral("SetYouTubeProperty")),
             QStringList{QStringLiteral("SetYouTubeProperty|%1|DirectControl,On").arg(rig.id(key))});
    QVERIFY(rig.item(key).youtube.directControl);
    QCOMPARE(first->findChild<QLabel*>(QStringLiteral("youtubeDirectNote"))->styleSheet(), kRule);
    QCOMPARE(first->size(), QSize(1000, 700));
}

void YouTubeWindowsTest::directControlRefusedOnAir()
{
    test::YouTubeRig rig;
    const QUuid key = rig.addVideo();
    // Puts the video on programme, the state in which direct control is refused.
    QVERIFY(rig.engine.dispatch(QStringLiteral("Cut"), rig.id(key)).ok);
    CallLog log(rig.engine);
    QString error;
    QCOMPARE(yu::openDirectControl(nullptr, rig.engine, key, &error), nullptr);
    QCOMPARE(error, QStringLiteral("송출 중인 YouTube 입력은 직접 조작할 수 없습니다: 플레이어의 조작부가 방송 화면에 "
                                   "보이게 됩니다. 송출에서 뺀 뒤(미리보기나 대기 상태에서) 여세요."));
    // The refusal comes before any engine call, so the flag was not switched on and off again in
    // between.
    QVERIFY(log.calls.isEmpty());
    QVERIFY(!rig.item(key).youtube.directControl);
    // Not a YouTube input: no window and the error left alone.
    error = QStringLiteral("untouched");
    // The error is written only for a refusal. A caller that shows it must therefore set it to a
    // known value first, as done here.
    QCOMPARE(yu::openDirectControl(nullptr, rig.engine, rig.add(QStringLiteral("Colour|ff0000")), &error), nullptr);
    QCOMPARE(error, QStringLiteral("untouched"));
}

void YouTubeWindowsTest::refusalMarksOnlyItsWindow()
{
    test::YouTubeRig rig;
    const QUuid a = rig.addVideo();
    // Needs a second input with its own window, so that marking every open window would be
    // noticed.
    const QUuid b = rig.addVideo(QStringLiteral("9bZkp7q19f0"));
    QWidget* windowA = yu::openDirectControl(nullptr, rig.engine, a);
    QWidget* windowB = yu::openDirectControl(nullptr, rig.engine, b);
    QVERIFY(windowA && windowB);
    // The open window blocks the cut of its own input. The engine answers with a failed result,
    // and the window code turns that into the marked note and one status message.
    const FunctionResult cut = rig.engine.dispatch(QStringLiteral("Cut"), rig.id(a));
    QVERIFY(!cut.ok);
    QVERIFY(cut.message.contains(QStringLiteral("YouTube direct control")));
    QCOMPARE(windowA->findChild<QLabel*>(QStringLiteral("youtubeDirectNote"))->styleSheet(), kRefused);
    QCOMPARE(windowB->findChild<QLabel*>(QStringLiteral("youtubeDirectNote"))->styleSheet(), kRule);
    // Two windows are open but one message is expected, so the window of the other input must not
    // report the refusal too.
    QCOMPARE(status_.size(), 1);
    QCOMPARE(status_.first(), qMakePair(QStringLiteral("YouTube 플레이어 직접 조작 창이 열려 있어 송출하지 않았습니다. "
                                                       "창을 닫은 뒤 다시 하세요."),
                                        10000));
    QVERIFY(rig.engine.state().program != a);
}

void YouTubeWindowsTest::engineEndsDirectControl()
{
    test::YouTubeRig rig;
    const QUuid key = rig.addVideo();
    const QUuid colour = rig.add(QStringLiteral("Colour|ff0000"));
    // QPointer turns null when the window is deleted, which is how the test sees that it closed.
    QPointer<QWidget> window = yu::openDirectControl(nullptr, rig.engine, key);
    QVERIFY(window);
    CallLog log(rig.engine);
    // The engine's frame step clears the flag once the picture is on air;
    // the next state change reaches the window.
    rig.item(key).youtube.directControl = false;
    // Previewing another input serves only to cause a state change; setting the flag directly
    // tells the window nothing.
    QVERIFY(rig.engine.dispatch(QStringLiteral("PreviewInput"), rig.id(colour)).ok);
    // The window may be deleted by a later turn of the event loop, so the check keeps the loop
    // running until the pointer is null.
    QTRY_VERIFY(!window);
    // The log starts after the window was opened, so On is not in it. Off must be missing too,
    // because the engine had already ended direct control.
    QVERIFY(log.named(QStringLiteral("SetYouTubeProperty")).isEmpty());
    QCOMPARE(status_.size(), 1);
    QCOMPARE(status_.first().second, 10000);
    QVERIFY(status_.first().first.startsWith(QStringLiteral("YouTube 입력이 송출되어 직접 조작 창을 닫았습니다.")));
    QCOMPARE(yu::directControlWindow(key), nullptr);
}

void YouTubeWindowsTest::closingAndRemoval()
{
    test::YouTubeRig rig;
    const QUuid key = rig.addVideo();
    QPointer<QWidget> window = yu::openDirectControl(nullptr, rig.engine, key);
    CallLog log(rig.engine);
    // Closing by hand is the case in which the window itself must switch the flag off, so exactly
    // one Off call is expected.
    click(window->findChild<QPushButton*>(QStringLiteral("youtubeDirectClose")));
    QTRY_VERIFY(!window);
    QCOMPARE(log.named(QStringLiteral("SetYouTubeProperty")),
             QStringList{QStringLiteral("SetYouTubeProperty|%1|DirectControl,Off").arg(rig.id(key))});
    QVERIFY(!rig.item(key).youtube.directControl);

    // The input removed: the window closes with no further call.
    window = yu::openDirectControl(nullptr, rig.engine, key);
    QVERIFY(window);
    // Drops the earlier Off and the new On, leaving only what the removal causes.
    log.calls.clear();
    QVERIFY(rig.engine.dispatch(QStringLiteral("RemoveInput"), rig.id(key)).ok);
    QTRY_VERIFY(!window);
    QVERIFY(log.named(QStringLiteral("SetYouTubeProperty")).isEmpty());
}

void YouTubeWindowsTest::settingsFollowUps()
{
    test::YouTubeRig rig;
    const QUuid key = rig.addVideo();
    const QUuid colour = rig.add(QStringLiteral("Colour|ff0000"));
    QCOMPARE(yu::settingsDialog(nullptr, rig.engine, colour), nullptr);
    {
        ui::YouTubeForm* form = nullptr;
        std::unique_ptr<QDialog> dialog(yu::settingsDialog(nullptr, rig.engine, key, &form));
        // The form comes back through the last argument and belongs to the dialog, so it is valid
        // only inside this block.
        QVERIFY(form);
        QCOMPARE(dialog->size(), QSize(760, 600));
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QVERIFY(ok->isEnabled());
        form->linkEdit()->clear();
        // Typed keys pass through the edit's normal input signals. "x" is not a usable link, and
        // OK has to go grey at once.
        QTest::keyClicks(form->linkEdit(), QStringLiteral("x"));
        QVERIFY(!ok->isEnabled());
    }

    // OK sends the change.
    onNextModal([](QDialog* dialog) {
        auto* form = dialog->findChild<ui::YouTubeForm*>();
        form->startEdit()->clear();
        // 0:30 is read as minutes and seconds and stored as 30.
        QTest::keyClicks(form->startEdit(), QStringLiteral("0:30"));
        click(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    });
    yu::openSettings(nullptr, rig.engine, key);
    QCOMPARE(rig.item(key).youtube.start, 30);

    // The follow-up with an invalid page: no change, but direct control opens.
    CallLog log(rig.engine);
    onNextModal([](QDialog* dialog) {
        auto* form = dialog->findChild<ui::YouTubeForm*>();
        form->startEdit()->clear();
        QTest::keyClicks(form->startEdit(), QStringLiteral("0:45"));
        // The empty link makes the whole page invalid. The start time typed above is valid by
        // itself but must not be sent either, so start stays at 30 and not 45.
        form->linkEdit()->clear();
        click(dialog->findChild<QPushButton*>(QStringLiteral("youtubeDirect")));
    });
    yu::openSettings(nullptr, rig.engine, key);
    QCOMPARE(rig.item(key).youtube.start, 30);
    // Direct control is the only call, and it is accepted because the input stands by.
    QCOMPARE(log.calls, QStringList{QStringLiteral("SetYouTubeProperty|%1|DirectControl,On").arg(rig.id(key))});
    QVERIFY(yu::directControlWindow(key));

    // Cancel: nothing at all.
    log.calls.clear();
    onNextModal([](QDialog* dialog) {
        click(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
    });
    // The direct control window from the step before is still open; cancelling the settings must
    // not touch it or send anything.
    yu::openSettings(nullptr, rig.engine, key);
    QVERIFY(log.calls.isEmpty());
}

void YouTubeWindowsTest::menuEntries()
{
    test::YouTubeRig rig;
    // Entry -1 means before the first video. The menu still ticks the first entry, in line with
    // the tile badge, which shows position 1.
    const QUuid list = rig.addList(3, -1);
    // Both switches start on, so their entries must be ticked, and triggering them later must send
    // False.
    rig.item(list).youtube.autoNext = true;
    rig.item(list).youtube.playerMuted = true;
    const QUuid colour = rig.add(QStringLiteral("Colour|ff0000"));
    QWidget parent;
    ui::MenuSlot slot;
    // For another type of input the answer is false and the slot stays empty.
    QVERIFY(!yu::inputMenu(&parent, rig.engine, rig.item(colour), slot));
    QVERIFY(!slot);
    QVERIFY(yu::inputMenu(&parent, rig.engine, rig.item(list), slot));
    QVERIFY(slot);
    auto* entries = slot->findChild<QMenu*>(QStringLiteral("youtubeListMenu"));
    QVERIFY(entries);
    QCOMPARE(entries->title(), QStringLiteral("목록 (3개)"));
    QCOMPARE(entries->actions().size(), 3);
    QCOMPARE(entries->actions().at(0)->text(), QStringLiteral("1. Clip 1"));
    QVERIFY(entries->actions().at(0)->isChecked());
    QVERIFY(!entries->actions().at(1)->isChecked());
    QVERIFY(actionNamed(slot.get(), QStringLiteral("목록 반복")));
    QVERIFY(actionNamed(slot.get(), QStringLiteral("다음 영상")));
    QVERIFY(actionNamed(slot.get(), QStringLiteral("영상이 끝나면 다음 영상"))->isChecked());
    QVERIFY(actionNamed(slot.get(), QStringLiteral("플레이어 음소거"))->isChecked());

    CallLog log(rig.engine);
    const QString id = rig.id(list);
    actionNamed(slot.get(), QStringLiteral("정지"))->trigger();
    // Stop has no function of its own: it pauses and then goes back to the start, in that order.
    QCOMPARE(log.calls, (QStringList{QStringLiteral("Pause|%1|").arg(id), QStringLiteral("Restart|%1|").arg(id)}));
    log.calls.clear();
    // Action 2 counts from zero while SelectIndex counts from one, so the third video is sent as
    // 3.
    entries->actions().at(2)->trigger();
    actionNamed(slot.get(), QStringLiteral("영상이 끝나면 다음 영상"))->trigger();
    actionNamed(slot.get(), QStringLiteral("플레이어 음소거"))->trigger();
    QCOMPARE(log.calls, (QStringList{QStringLiteral("SelectIndex|%1|3").arg(id),
                                     QStringLiteral("SetListProperty|%1|AutoNext,False").arg(id),
                                     QStringLiteral("SetYouTubeProperty|%1|Mute,False").arg(id)}));
    actionNamed(slot.get(), QStringLiteral("조작 창... (광고 건너뛰기 등 플레이어 클릭)"))->trigger();
    // The entry goes through the controls set in initTestCase, so the fake has the list's key and
    // no real window opens.
    QCOMPARE(controls_.opened, QList<QUuid>{list});

    // A single video: no list entries; the replaced menu is the new one.
    const QUuid video = rig.addVideo();
    rig.item(video).youtube.url = QStringLiteral("https://youtu.be/dQw4w9WgXcQ");
    QPointer<QMenu> old = slot.get();
    QVERIFY(yu::inputMenu(&parent, rig.engine, rig.item(video), slot));
    // Checked without running the event loop: the old menu must be gone by the time inputMenu
    // returns.
    QVERIFY(!old);
    QVERIFY(!slot->findChild<QMenu*>(QStringLiteral("youtubeListMenu")));
    QVERIFY(!actionNamed(slot.get(), QStringLiteral("다음 영상")));
    // Repeat has another text for a single video than for a list, so the two kinds are told apart
    // here too.
    QVERIFY(actionNamed(slot.get(), QStringLiteral("반복 재생")));
    QVERIFY(actionNamed(slot.get(), QStringLiteral("재생")));
    actionNamed(slot.get(), QStringLiteral("링크 복사"))->trigger();
    // The link is copied exactly as stored in the input.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://youtu.be/dQw4w9WgXcQ"));
}

QTEST_MAIN(YouTubeWindowsTest)
#include "tst_youtubewindows.moc"
