// The NDI input window and the NDI input menu offscreen, over an engine
// with the extras area (the NDI functions), NDI discovery over a scripted
// backend and statuses published by the test: one window per input, what
// its boxes, source field and menu entries send (read back from the
// engine), the source list, the state and detail lines, and the tile
// showing the menu for NDI inputs.
#include "engine/engine.h"
#include "ndi/ndisource.h"
#include "ndi/ndistatus.h"
#include "ui/inputs/inputtile.h"
#include "ui/inputs/ndiinputdialog.h"
#include "ui/inputs/tests/inputstest.h"
#include "ui/inputs/tests/netfakes.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/panelcontext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using ui::NdiInputDialog;

namespace {

// One executed function cut down to three strings, without its result, so a refused call is
// recorded like an accepted one. The defaulted comparison lets a test compare whole lists of
// calls.
struct Call {
    QString function;
    QString input;
    QString value;
    bool operator==(const Call&) const = default;
};

// An engine with one NDI input of the given source, and every function
// the windows send from then on.
struct Rig {
    // The input is added before the recorder is connected, so its own AddInput is not in calls and
    // a test starts with an empty list.
    explicit Rig(const QString& source = QStringLiteral("STUDIO (Cam 1)"))
    {
        engine.newProduction();
        add(source);
        QObject::connect(&engine, &Engine::functionExecuted, &engine,
                         [this](const FunctionCall& call, const FunctionResult&) {
                             calls.append({call.function, call.input, call.value});
                         });
    }
    // Windows without a parent go before the engine they show.
    ~Rig()
    {
        // The destructor body runs before the members go, so the engine is still there while the
        // windows are deleted. QPointer turns null if one deletion takes another listed window
        // with it, and deleting null does nothing. A dialog on the stack or under a parent widget
        // has to be declared after the Rig, so that it is gone before this loop runs.
        QList<QPointer<NdiInputDialog>> dialogs;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<NdiInputDialog*>(window))
                dialogs.append(dialog);
        }
        for (const QPointer<NdiInputDialog>& dialog : std::as_const(dialogs))
            delete dialog.data();
    }
    // Makes the new input the current key for input(), keyText() and call(). A test that still
    // needs the earlier input has to save its key first. A refused add returns a null key.
    QUuid add(const QString& source)
    {
        const FunctionResult added =
            ui::callFunction(engine, QStringLiteral("AddInput"), QString(), QStringLiteral("NDI|") + source);
        key = engine.lastAddedKey();
        return added.ok ? key : QUuid();
    }
    // Needs the input to exist: the engine's pointer is dereferenced as it is, and it is null once
    // RemoveInput has run.
    const InputItem& input() const { return *engine.input(key); }
    QString keyText() const { return key.toString(QUuid::WithoutBraces); }
    // The expected record for the current key, so call("SetNDIAudio", "Off") equals what the
    // recorder stores after that switch was sent for this input.
    Call call(const char* function, const QString& value) const { return {QLatin1String(function), keyText(), value}; }

    Engine engine{std::make_shared<ManualClock>(1000)};
    QUuid key;
    QList<Call> calls;
};

QCheckBox* box(QWidget* root, const QString& text)
{
    return test::withText<QCheckBox>(root, text);
}

QPushButton* button(QWidget* root, const QString& text)
{
    return test::withText<QPushButton>(root, text);
}

// The first entry with exactly this text, or null. Callers use the result at once, so the text has
// to match the menu's wording to the last dot.
QAction* action(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Separators become "-", so one list comparison covers the entries, their order and their
// grouping.
QStringList entries(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// Found by object name, which the window has to keep for these tests.
QComboBox* sourceBox(NdiInputDialog& dialog)
{
    return dialog.findChild<QComboBox*>(QStringLiteral("ndiSourceBox"));
}

// Real key events, because QLineEdit reports textEdited for typing but not for setText(), and an
// edit by the user is what is being tested. The old text is deleted first so the new one replaces
// it. Nothing is sent yet: the caller presses Return or the button.
void typeSource(NdiInputDialog& dialog, const QString& text)
{
    QLineEdit* field = sourceBox(dialog)->lineEdit();
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

QStringList items(QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

// Each test builds its own Rig; what the tests share is the settings directory and the discovery
// script.
class NdiInputDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. The settings path is set up before any engine exists. A failed
    // check returns at once, and Qt Test then skips the test functions.
    void initTestCase()
    {
        QVERIFY(settings_.isValid());
        QVERIFY(test::prepareInputsTest(settings_.path()));
        test::installExtrasArea();
        script_ = test::installNetFakes();
    }

    // Empties the script before each test, so names found in one test do not turn up in the next.
    void init() { script_->set({}); }

    // Runs after the test's locals are gone. An open window counts as a user of discovery, and a
    // closed one may be deleted only later by the event loop, so the count is waited for instead
    // of read once.
    void cleanup() { QTRY_COMPARE(ndi::Discovery::instance()->users(), 0); }

    // One window per input, raised again; a new one after it was closed.
    void oneWindowPerInput()
    {
        Rig rig;
        QWidget parent;
        NdiInputDialog* first = NdiInputDialog::openFor(rig.engine, rig.key, &parent);
        QVERIFY(first->isVisible());
        QCOMPARE(first->objectName(), QStringLiteral("ndiInputDialog"));
        QCOMPARE(first->windowTitle(), QStringLiteral("NDI® 입력 설정 - STUDIO (Cam 1)"));
        QCOMPARE(first->parentWidget(), &parent);
        // The window that is already open is returned although another parent is asked for.
        QCOMPARE(NdiInputDialog::openFor(rig.engine, rig.key, nullptr), first);
        // Saved here because add() on the next line moves rig.key to the second input.
        const QUuid firstKey = rig.key;
        NdiInputDialog* other = NdiInputDialog::openFor(rig.engine, rig.add(QStringLiteral("STUDIO (Cam 2)")), nullptr);
        QVERIFY(other != first);
        // Two windows, two users: asking for the first window twice did not count twice.
        QCOMPARE(ndi::Discovery::instance()->users(), 2);

        const QPointer<NdiInputDialog> closed(first);
        QTest::mouseClick(button(first, QStringLiteral("닫기")), Qt::LeftButton);
        QVERIFY(first->isHidden());
        // Asked while the closed window is hidden but not yet deleted. Both objects exist at this
        // moment, so comparing the pointers is meaningful; after a deletion the new window could
        // get the old address.
        NdiInputDialog* again = NdiInputDialog::openFor(rig.engine, firstKey, nullptr);
        QVERIFY(again != first);
        QTRY_VERIFY(!closed);
        // Asked again after the old window's deletion, which must not make the engine's input
        // forget its newer window.
        QCOMPARE(NdiInputDialog::openFor(rig.engine, firstKey, nullptr), again);
        QCOMPARE(rig.calls.size(), 1); // the second input's AddInput: the windows sent nothing
        QCOMPARE(rig.calls.first().function, QStringLiteral("AddInput"));
    }

    // Each box sends its switch as On or Off; "오디오만" also checks and
    // disables "소리 받기" through the engine, and no refresh sends more.
    void boxesSendTheirSwitch()
    {
        Rig rig;
        NdiInputDialog* dialog = NdiInputDialog::openFor(rig.engine, rig.key, nullptr);
        QCheckBox* audioOnly = box(dialog, QStringLiteral("오디오만"));
        QCheckBox* audio = box(dialog, QStringLiteral("소리 받기"));
        QVERIFY(audio->isChecked() && audio->isEnabled() && !audioOnly->isChecked());
        QTest::mouseClick(audio, Qt::LeftButton);
        QCOMPARE(rig.calls, (QList<Call>{rig.call("SetNDIAudio", "Off")}));
        QVERIFY(!rig.input().ndiAudio);

        // Sound was switched off just above, so finding ndiAudio on afterwards shows that the
        // engine turned it on. The count stays at 2: the sound box getting its check mark back
        // sends no SetNDIAudio.
        QTest::mouseClick(audioOnly, Qt::LeftButton);
        QCOMPARE(rig.calls.last(), rig.call("SetNDIAudioOnly", "On"));
        QCOMPARE(rig.calls.size(), 2);
        QVERIFY(rig.input().ndiAudioOnly && rig.input().ndiAudio);
        QVERIFY(audio->isChecked() && !audio->isEnabled());
        dialog->refresh();
        QCOMPARE(rig.calls.size(), 2);

        QTest::mouseClick(box(dialog, QStringLiteral("낮은 대역폭 모드")), Qt::LeftButton);
        QTest::mouseClick(box(dialog, QStringLiteral("낮은 지연")), Qt::LeftButton);
        // mid(2) skips the two calls checked before. The parentheses around the list keep the
        // macro from splitting it at the comma between the braces.
        QCOMPARE(rig.calls.mid(2), (QList<Call>{rig.call("SetNDILowBandwidth", "On"), rig.call("SetNDILowLatency", "On")}));
        QVERIFY(rig.input().ndiLowBandwidth && rig.input().ndiLowLatency);

        // A change from elsewhere shows without sending anything.
        ui::callFunction(rig.engine, QStringLiteral("SetNDILowLatency"), rig.keyText(), QStringLiteral("Off"));
        QVERIFY(!box(dialog, QStringLiteral("낮은 지연"))->isChecked());
        // Two calls, two more from the last boxes, and the direct call itself make 5; the box
        // losing its check mark adds none.
        QCOMPARE(rig.calls.size(), 5);
    }

    // The source field: the current source typed again sends nothing;
    // Return or "바꾸기" sends another; a refusal holds the state line until
    // the field is edited.
    void changeSource()
    {
        Rig rig;
        NdiInputDialog* dialog = NdiInputDialog::openFor(rig.engine, rig.key, nullptr);
        QComboBox* source = sourceBox(*dialog);
        QCOMPARE(source->currentText(), QStringLiteral("STUDIO (Cam 1)"));
        auto* change = dialog->findChild<QPushButton*>(QStringLiteral("ndiChangeSource"));
        QTest::mouseClick(change, Qt::LeftButton);
        // Blanks around the name do not make it a different source.
        typeSource(*dialog, QStringLiteral(" STUDIO (Cam 1) "));
        QTest::keyClick(source->lineEdit(), Qt::Key_Return);
        QVERIFY(rig.calls.isEmpty());

        typeSource(*dialog, QStringLiteral("127.0.0.2:5961"));
        QTest::keyClick(source->lineEdit(), Qt::Key_Return);
        QCOMPARE(rig.calls, (QList<Call>{rig.call("NDISelectSourceByName", "127.0.0.2:5961")}));
        // A name and an address exclude each other: choosing the address empties ndiSource.
        QCOMPARE(rig.input().ndiUrl, QStringLiteral("127.0.0.2:5961"));
        QVERIFY(rig.input().ndiSource.isEmpty());
        // Return in the field must change the source without also closing the window.
        QVERIFY(dialog->isVisible());

        // Neither a "computer (source)" name nor host:port. The call still reaches the engine and
        // is counted, but the input keeps its last address.
        typeSource(*dialog, QStringLiteral("not a source"));
        QTest::mouseClick(change, Qt::LeftButton);
        QCOMPARE(rig.calls.size(), 2);
        QCOMPARE(rig.input().ndiUrl, QStringLiteral("127.0.0.2:5961"));
        const QString refused =
            QStringLiteral("소스를 바꿀 수 없습니다: 이름(\"컴퓨터 (소스)\")이나 주소(호스트:포트)를 적으세요.");
        QCOMPARE(dialog->statusText(), refused);
        dialog->refresh();
        QCOMPARE(dialog->statusText(), refused);
        QTest::keyClick(source->lineEdit(), Qt::Key_Backspace);
        // No status was published for this input, so the normal line under the refusal is the
        // stopped one.
        QCOMPARE(dialog->statusText(), QStringLiteral("멈춤"));
    }

    // The list: discovered names with the current source first when they
    // lack it; a typed name survives discovery's updates and refreshes.
    void sourceList()
    {
        Rig rig;
        NdiInputDialog* dialog = NdiInputDialog::openFor(rig.engine, rig.key, nullptr);
        QComboBox* source = sourceBox(*dialog);
        script_->set({{QStringLiteral("ALPHA (One)"), QString()}, {QStringLiteral("studio (cam 2)"), QString()}});
        // The current name is missing from the two found, so it is put in front and makes three.
        // Discovery reports later through the event loop, hence the waiting comparison.
        QTRY_COMPARE(items(source), (QStringList{"STUDIO (Cam 1)", "ALPHA (One)", "studio (cam 2)"}));
        QCOMPARE(source->currentText(), QStringLiteral("STUDIO (Cam 1)"));

        typeSource(*dialog, QStringLiteral("TYPED (Name)"));
        // This name differs from the current source only in case and counts as the same, so
        // nothing is put in front and the list has two items.
        script_->set({{QStringLiteral("STUDIO (CAM 1)"), QString()}, {QStringLiteral("ZED (Two)"), QString()}});
        QTRY_COMPARE(items(source), (QStringList{"STUDIO (CAM 1)", "ZED (Two)"}));
        QCOMPARE(source->currentText(), QStringLiteral("TYPED (Name)"));
        dialog->refresh();
        QCOMPARE(source->currentText(), QStringLiteral("TYPED (Name)"));
        QVERIFY(rig.calls.isEmpty());
    }

    // A row gives the state as the enum's number, the values that decide which detail lines
    // appear, and the expected texts. Width 0 leaves out both the picture and the frame lines, 0
    // channels the sound line, an empty url the address; the tally line stays in every row.
    void stateLines_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("connects");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("details");
        // 60000 / 1001 gives 59.94 for the source's rate; the measured 59.94 is shown with one
        // decimal as 59.9.
        const QString video = QStringLiteral("영상: 1920x1080, 59.94 fps (받는 중 59.9 fps), UYVY");
        const QString frames = QStringLiteral("받은 프레임 1200, 건너뜀 3, 놓침 2");
        // The first connection is not a reconnection, so 3 connects read as 2.
        QTest::newRow("receiving, reconnected twice")
            << 4 << 1920 << 2 << 3 << "127.0.0.2:5961" << "받는 중"
            << QStringList{video, frames, "소리: 2채널, 48000 Hz", "주소: 127.0.0.2:5961", "탈리: 프로그램", "다시 연결 2번"};
        QTest::newRow("one connection") << 4 << 1920 << 0 << 1 << "" << "받는 중"
                                        << QStringList{video, frames, "탈리: 프로그램"};
        QTest::newRow("audio only") << 4 << 0 << 2 << 1 << "127.0.0.2:5961" << "받는 중"
                                    << QStringList{"소리: 2채널, 48000 Hz", "주소: 127.0.0.2:5961", "탈리: 프로그램"};
        QTest::newRow("connecting") << 2 << 0 << 0 << 0 << "" << "연결하는 중" << QStringList{"탈리: 프로그램"};
        QTest::newRow("no source") << 3 << 0 << 0 << 0 << "" << "소스를 찾을 수 없음" << QStringList{"탈리: 프로그램"};
        QTest::newRow("stopped") << 0 << 0 << 0 << 0 << "" << "멈춤" << QStringList{"탈리: 프로그램"};
    }
    void stateLines()
    {
        QFETCH(int, state);
        QFETCH(int, width);
        QFETCH(int, channels);
        QFETCH(int, connects);
        QFETCH(QString, url);
        QFETCH(QString, status);
        QFETCH(QStringList, details);
        Rig rig;
        ndi::InputStatus published;
        published.state = ndi::ReceiverState(state);
        published.source = {QStringLiteral("STUDIO (Cam 1)"), url};
        published.stats.width = width;
        published.stats.height = width ? 1080 : 0;
        published.stats.frameRateN = 60000;
        published.stats.frameRateD = 1001;
        published.stats.fps = 59.94;
        published.stats.fourcc = ndi::fourcc('U', 'Y', 'V', 'Y');
        published.stats.videoFrames = 1200;
        published.stats.skippedFrames = 3;
        published.stats.droppedFrames = 2;
        published.stats.audioChannels = channels;
        published.stats.audioSampleRate = 48000;
        published.stats.connects = connects;
        // Program and preview are both on, and the expected line names program alone.
        published.stats.tallyProgram = true;
        published.stats.tallyPreview = true;
        // Published before the window is built, so its constructor has to read the status without
        // a refresh().
        ndi::publishInputStatus(rig.key, published);
        NdiInputDialog dialog(rig.engine, rig.key, nullptr);
        QCOMPARE(dialog.statusText(), status);
        QCOMPARE(dialog.detailText(), details.join(QLatin1Char('\n')));
        // Statuses are kept by key outside the Rig, so they do not go away with it.
        ndi::removeInputStatus(rig.key);
    }

    // The tally word, a rate without a denominator, the runtime's problem,
    // no status at all, and an input that is gone.
    void otherLines()
    {
        Rig rig;
        ndi::InputStatus published;
        published.state = ndi::ReceiverState::Unavailable;
        published.problem = {ndi::Problem::RuntimeMissing, QStringLiteral("libndi.so.6")};
        published.stats.width = 640;
        published.stats.height = 360;
        published.stats.frameRateN = 30;
        // With a zero denominator the rate is shown as 0.00 instead of being divided.
        published.stats.frameRateD = 0;
        // These bytes are not printable characters, so the format is written as a hex number
        // instead of four letters.
        published.stats.fourcc = 0x01020304;
        published.stats.tallyPreview = true;
        ndi::publishInputStatus(rig.key, published);
        NdiInputDialog dialog(rig.engine, rig.key, nullptr);
        QCOMPARE(dialog.statusText(),
                 QStringLiteral("NDI®를 쓸 수 없습니다: ") + media::ndiProblemText(published.problem));
        QCOMPARE(dialog.detailText(), QStringLiteral("영상: 640x360, 0.00 fps (받는 중 0.0 fps), 0x01020304\n"
                                                     "받은 프레임 0, 건너뜀 0, 놓침 0\n탈리: 미리보기"));
        published.stats.tallyPreview = false;
        ndi::publishInputStatus(rig.key, published);
        dialog.refresh();
        QVERIFY(dialog.detailText().endsWith(QStringLiteral("탈리: 꺼짐")));

        // No status differs from a stopped one: the state line is the same, but here even the
        // tally line is gone.
        ndi::removeInputStatus(rig.key);
        dialog.refresh();
        QCOMPARE(dialog.statusText(), QStringLiteral("멈춤"));
        QVERIFY(dialog.detailText().isEmpty());

        // Published again so the detail text is not empty when the input goes; otherwise finding
        // it unchanged would show nothing.
        ndi::publishInputStatus(rig.key, published);
        dialog.refresh();
        const QString details = dialog.detailText();
        ui::callFunction(rig.engine, QStringLiteral("RemoveInput"), rig.keyText());
        QVERIFY(!rig.engine.input(rig.key));
        // No refresh() came before this: the window follows the removal by itself, replaces the
        // state line and leaves the details as they were.
        QCOMPARE(dialog.statusText(), QStringLiteral("이 입력은 더 이상 NDI 입력이 아닙니다."));
        QCOMPARE(dialog.detailText(), details);
        ndi::removeInputStatus(rig.key);
    }

    // The menu: settings, the four switches checked from the input, each
    // sending an empty value (a toggle), and the link.
    void menuEntries()
    {
        Rig rig;
        ui::callFunction(rig.engine, QStringLiteral("SetNDIAudioOnly"), rig.keyText(), QStringLiteral("On"));
        rig.calls.clear();
        QWidget window;
        auto* child = new QWidget(&window);
        // The menu has a parent and a unique_ptr. Declared after the window, the pointer goes
        // first, and the menu then leaves its parent's children, so it is deleted once.
        std::unique_ptr<QMenu> menu = ui::ndiui::inputMenu(child, rig.engine, rig.input());
        QCOMPARE(menu->parent(), child);
        QCOMPARE(entries(menu.get()), (QStringList{"NDI® 설정...", "-", "낮은 대역폭 모드", "오디오만", "소리 받기",
                                                   "낮은 지연", "-", QStringLiteral("NDI®: ") + ndi::linkText()}));
        QVERIFY(action(menu.get(), QStringLiteral("오디오만"))->isChecked());
        // On because audio only switches sound on too. Unlike the window's box, the entry stays
        // enabled.
        QVERIFY(action(menu.get(), QStringLiteral("소리 받기"))->isChecked());
        QVERIFY(!action(menu.get(), QStringLiteral("낮은 지연"))->isChecked());
        for (QAction* a : menu->actions())
            QVERIFY(a->isEnabled());

        action(menu.get(), QStringLiteral("소리 받기"))->trigger();
        QCOMPARE(rig.calls, (QList<Call>{rig.call("SetNDIAudio", QString())}));
        // The toggle turns sound from on to off, and that ends audio only as well.
        QVERIFY(!rig.input().ndiAudio && !rig.input().ndiAudioOnly);

        action(menu.get(), QStringLiteral("NDI® 설정..."))->trigger();
        QList<NdiInputDialog*> open = window.findChildren<NdiInputDialog*>();
        QCOMPARE(open.size(), 1);
        // The settings window belongs to the top-level window, not to the child widget the menu
        // was made for.
        QCOMPARE(open.first()->parentWidget(), &window);
        QCOMPARE(rig.calls.size(), 1);
    }

    // An NDI input's tile shows the NDI menu at a right click; choosing an
    // entry with the mouse sends its switch, and the settings entry opens
    // the input's window.
    void tileMenu()
    {
        Rig rig;
        ui::PanelContext context(rig.engine);
        QWidget window;
        auto* tile = new ui::InputTile(context, rig.key, &window);
        window.resize(400, 300);
        window.show();
        // The menu has to open without blocking, since the test goes on to find it as the active
        // popup.
        QTest::mouseClick(tile, Qt::RightButton, {}, QPoint(100, 50));
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        QCOMPARE(entries(popup).first(), QStringLiteral("NDI® 설정..."));
        QAction* lowLatency = action(popup, QStringLiteral("낮은 지연"));
        // Entries are not widgets, so the click goes to the menu at the middle of the entry's
        // rectangle.
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(lowLatency).center());
        QCOMPARE(rig.calls, (QList<Call>{rig.call("SetNDILowLatency", QString())}));
        QVERIFY(rig.input().ndiLowLatency);

        QTest::mouseClick(tile, Qt::RightButton, {}, QPoint(100, 50));
        popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(popup->actions().first()).center());
        QList<NdiInputDialog*> open = window.findChildren<NdiInputDialog*>();
        QCOMPARE(open.size(), 1);
        QVERIFY(open.first()->isVisible());
        // The window takes the switch from the engine, where the first menu click had turned it
        // on.
        QVERIFY(box(open.first(), QStringLiteral("낮은 지연"))->isChecked());
    }

private:
    QTemporaryDir settings_;
    // Set in initTestCase(), before init() uses it; changing it changes what discovery finds.
    std::shared_ptr<test::NdiScript> script_;
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(NdiInputDialogTest)
#include "tst_ndiinputdialog.moc"
