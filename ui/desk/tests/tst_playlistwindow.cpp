// The play list window over an engine with the control area: one window at
// a time, what its controls send (and what they do not), what it shows of
// the engine's lists, a running list, and the entry editor answered from a
// zero-time timer.
#include "control/controlarea.h"
#include "engine/engine.h"
#include "ui/desk/playlistwindow.h"
#include "ui/desk/tests/deskrig.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tolv;
using ui::PlayListWindow;

namespace {

// A rig whose engine runs the play lists, with three more inputs and the
// window open on it.
struct Window {
    // The member initialisers have run by now, so spy is already listening while the inputs are
    // added. A test that checks calls therefore clears it first.
    Window()
    {
        // The rig brings two inputs of its own, so Camera, Logo and Clip land in rows 2, 3 and 4
        // of the input list, and keys[0] belongs to row 2.
        for (const char* title : {"Camera", "Logo", "Clip"})
            keys << rig.addInput(InputType::Colour, QLatin1String(title));
        PlayListWindow::openFor(rig.context, nullptr);
        window = PlayListWindow::current();
    }
    // The window goes before the rig and its engine, which are members and are destroyed after
    // this body. It also has to go because openFor reuses an open window: one left behind would be
    // met by the next test with its engine gone. If the window was already closed and deleted, the
    // QPointer is null and the delete does nothing.
    ~Window() { delete window.data(); }

    // Matches the exact text a button has now. The start button changes its text while a list
    // runs, so it must be looked up by the label it shows at that moment. A text that isn't found
    // is logged before null is returned.
    QPushButton* button(const QString& text) const
    {
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            if (button->text() == text)
                return button;
        }
        qWarning("no button %s", qPrintable(text));
        return nullptr;
    }
    QCheckBox* option(const QString& text) const
    {
        for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
            if (box->text() == text)
                return box;
        }
        return nullptr;
    }
    QListWidget* list(const char* name) const { return window->findChild<QListWidget*>(QLatin1String(name)); }
    QComboBox* combo() const { return window->findChild<QComboBox*>(QStringLiteral("playLists")); }
    void click(const QString& text) { QTest::mouseClick(button(text), Qt::LeftButton); }
    // Item views take their mouse events on the viewport, and visualItemRect is in viewport
    // coordinates too, so both must refer to it. The row has to exist.
    void clickRow(const char* name, int row, Qt::KeyboardModifiers keys = {})
    {
        QListWidget* widget = list(name);
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, keys, widget->visualItemRect(widget->item(row)).center());
    }
    // The events a widget gets of the operator's double click: a click,
    // then the double click in place of the second press, and its release.
    void doubleClickRow(const char* name, int row)
    {
        QListWidget* widget = list(name);
        // The point is worked out once, before the first click, so all the events hit the same
        // spot whatever the window does to its rows in between.
        const QPoint at = widget->visualItemRect(widget->item(row)).center();
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget->viewport(), Qt::LeftButton, {}, at);
    }
    // Reads the texts on screen rather than the engine's items, so the result includes the time
    // format, the on-air arrow and the text for a missing input.
    QStringList entries() const
    {
        QStringList out;
        for (int i = 0; i < list("entries")->count(); ++i)
            out << list("entries")->item(i)->text();
        return out;
    }
    // Runs a function as another controller would.
    void run(const QString& function, const QString& value = QString(), const QString& input = QString())
    {
        // dispatch takes the input before the value, the reverse of this helper's own parameters.
        // A refused call marks the test as failed, but QVERIFY2 returns from this helper alone and
        // the test's next lines still run.
        const FunctionResult result = rig.engine.dispatch(function, input, value);
        QVERIFY2(result.ok, qPrintable(result.message));
    }
    void addEntries(int n)
    {
        // Goes round the added inputs from the first on each call: three entries are Camera, Logo,
        // Clip, and a fourth would be Camera again.
        for (int i = 0; i < n; ++i)
            run(QStringLiteral("PlayListAddItem"), QString(), keys[i % keys.size()].toString(QUuid::WithoutBraces));
    }
    // The calls seen since the spy was last cleared, as "function value".
    QStringList calls() const { return test::callLines(spy); }

    // The order matters: spy is built from rig.engine, so rig must come before it, and being
    // destroyed in reverse order the spy goes while the engine still exists.
    test::DeskRig rig;
    QList<QUuid> keys;
    // Turns null by itself when the window is deleted, which is how a test sees that a closed
    // window is really gone.
    QPointer<PlayListWindow> window;
    QSignalSpy spy{&rig.engine, &Engine::functionExecuted};
};

void deleteClosedWindows()
{
    // A deleteLater waits for an event loop to come round, and a test body has none running.
    // Sending the deferred deletes by hand makes the window disappear before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each test builds its own Window, so engine state, the open window and the recorded calls start
// afresh. Qt Test runs the private slots as tests, apart from initTestCase, which comes first, and
// entryEditor_data, which supplies the rows for entryEditor.
class PlayListWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(test::prepareDesk());
        // Done once, ahead of the first rig. The factories build a new area for whichever context
        // they are handed, so no area object is shared through this list.
        installAreas({
            [](AreaContext& context) -> std::unique_ptr<Area> {
                return std::make_unique<youtube::OverlayStatusArea>(context);
            },
            [](AreaContext& context) -> std::unique_ptr<Area> { return std::make_unique<control::ControlArea>(context); },
        });
    }

    void oneWindowRaisedAndFreshAfterClose()
    {
        Window w;
        QVERIFY(w.window);
        QCOMPARE(w.window->windowTitle(), QStringLiteral("재생목록"));
        QCOMPARE(w.window->size(), QSize(920, 533));
        QVERIFY(w.window->isVisible());
        // A second openFor must bring back the same window, and make it active, rather than open
        // another.
        PlayListWindow::openFor(w.rig.context, nullptr);
        QCOMPARE(PlayListWindow::current(), w.window.data());
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        QCOMPARE(w.combo()->currentText(), QStringLiteral("Default"));
        // Two inputs of the rig plus the three added. The tip counts from one, so row 2 reads as
        // input 3, while the user data carries the key without braces, the form the calls use.
        QCOMPARE(w.list("inputs")->count(), 5);
        QCOMPARE(w.list("inputs")->item(2)->text(), QStringLiteral("Camera"));
        QCOMPARE(w.list("inputs")->item(2)->toolTip(), QStringLiteral("입력 3"));
        QCOMPARE(w.list("inputs")->item(2)->data(Qt::UserRole).toString(), w.keys[0].toString(QUuid::WithoutBraces));

        w.click(QStringLiteral("닫기"));
        deleteClosedWindows();
        QVERIFY(!w.window);
        QVERIFY(!PlayListWindow::current());
        // These changes happen with no window open, so the next window can know of them only by
        // reading the engine's state when it opens.
        w.addEntries(2);
        w.run(QStringLiteral("PlayListSetOption"), QStringLiteral("Manual,True"));
        PlayListWindow::openFor(w.rig.context, nullptr);
        // The old pointer went null with the closed window. Without this the helpers would use
        // null and the destructor would leave the second window open.
        w.window = PlayListWindow::current();
        QVERIFY(w.window);
        QCOMPARE(w.entries(), QStringList({"Camera (00:00:00,00:00:05)", "Logo (00:00:00,00:00:05)"}));
        QVERIFY(w.option(QStringLiteral("수동 모드"))->isChecked());
        QVERIFY(!w.option(QStringLiteral("반복"))->isChecked());
    }

    // The keys are collected before the first call rebuilds the list.
    void addThreeSelectedInputs()
    {
        Window w;
        w.clickRow("inputs", 2);
        // Control adds to the selection; a plain click would replace it and leave one input to
        // add.
        w.clickRow("inputs", 3, Qt::ControlModifier);
        w.clickRow("inputs", 4, Qt::ControlModifier);
        w.spy.clear();
        w.click(QStringLiteral(">"));
        QCOMPARE(w.spy.size(), 3);
        QStringList inputs;
        for (const QList<QVariant>& args : w.spy) {
            const auto call = args.first().value<FunctionCall>();
            QCOMPARE(call.function, QStringLiteral("PlayListAddItem"));
            QCOMPARE(call.value, QString());
            inputs << call.input;
        }
        // Compared as sets, because the order in which the selected rows are sent is not part of
        // what is checked.
        QCOMPARE(QSet<QString>(inputs.begin(), inputs.end()),
                 QSet<QString>({w.keys[0].toString(QUuid::WithoutBraces), w.keys[1].toString(QUuid::WithoutBraces),
                                w.keys[2].toString(QUuid::WithoutBraces)}));
        QCOMPARE(w.entries().size(), 3);
        // A double click adds one more.
        w.doubleClickRow("inputs", 0);
        QCOMPARE(w.rig.engine.state().playLists[0].items.size(), 4);
        QCOMPARE(w.rig.engine.state().playLists[0].items[3].input, w.rig.engine.state().inputs[0].key);
    }

    void removeAndMove()
    {
        Window w;
        w.addEntries(3);
        // Adding entries makes none of them current, so the three buttons below have no row to
        // work on and must send nothing.
        QCOMPARE(w.list("entries")->currentRow(), -1);
        w.spy.clear();
        for (const char* text : {"<", "▲", "▼"})
            w.click(QString::fromUtf8(text));
        QCOMPARE(w.calls(), QStringList());

        w.clickRow("entries", 0);
        // Choosing a row is itself a call to the engine, so the spy is cleared again before each
        // button is tried.
        QCOMPARE(w.calls(), QStringList({"PlayListSelectItem 0"}));
        w.spy.clear();
        w.click(QStringLiteral("▲"));
        // The window doesn't check the edge itself: moving row 0 up is sent as \"0,-1\" and the
        // engine refuses it. The spy records refused calls as well, with the result as second
        // argument, and the selection stays put.
        QCOMPARE(w.calls(), QStringList({"PlayListMoveItem 0,-1"}));
        QVERIFY(!w.spy.first().at(1).value<FunctionResult>().ok);
        QCOMPARE(w.list("entries")->currentRow(), 0);
        w.spy.clear();
        w.click(QStringLiteral("▼"));
        // A move that succeeds is followed by a select of the new row, 0 + 1 = 1, so the selection
        // goes along with the moved entry.
        QCOMPARE(w.calls(), QStringList({"PlayListMoveItem 0,1", "PlayListSelectItem 1"}));
        QCOMPARE(w.list("entries")->currentRow(), 1);
        QVERIFY(w.entries().at(1).startsWith(QStringLiteral("Camera ")));
        w.spy.clear();
        w.click(QStringLiteral("<"));
        QCOMPARE(w.calls(), QStringList({"PlayListRemoveItem 1"}));
        QCOMPARE(w.entries(), QStringList({"Logo (00:00:00,00:00:05)", "Clip (00:00:00,00:00:05)"}));
        // The order was Logo, Camera, Clip. With row 1 removed, Clip slides into it and stays
        // current, and no select call is sent for that.
        QCOMPARE(w.list("entries")->currentRow(), 1);
    }

    void whatTheEntriesShow()
    {
        Window w;
        w.addEntries(3);
        // The value is the row, a bar, then the settings to change. With the start switched off
        // the 65000 ms are not shown and the start reads zero. The duration of 90000000 ms is 25
        // hours, and the list shows 23:59:59 at most.
        w.run(QStringLiteral("PlayListSetItem"), QStringLiteral("0|StartEnabled=False&Start=65000&Duration=90000000"));
        // 3723000 ms is 3600 + 120 + 3 seconds, shown as 01:02:03. A duration of zero is accepted
        // and shown as zeros.
        w.run(QStringLiteral("PlayListSetItem"), QStringLiteral("1|Start=3723000&Duration=0"));
        // Removing an input leaves the entries that use it in the play list; they show a text for
        // the missing input instead of its title.
        w.run(QStringLiteral("RemoveInput"), QString(), w.keys[2].toString(QUuid::WithoutBraces));
        QCOMPARE(w.entries(), QStringList({"Camera (00:00:00,23:59:59)", "Logo (01:02:03,00:00:00)",
                                           "(없는 입력) (00:00:00,00:00:05)"}));
        QCOMPARE(w.list("inputs")->count(), 4);
    }

    void aRunningList()
    {
        Window w;
        w.addEntries(2);
        w.run(QStringLiteral("PlayListNew"), QStringLiteral("Second"));
        // PlayListNew makes the new list the selected one, so the list with the entries has to be
        // selected again before it is started. With two lists present, the combo disabled below
        // isn't explained by a lack of choice.
        w.run(QStringLiteral("SelectPlayList"), QStringLiteral("Default"));
        QVERIFY(!w.button(QStringLiteral("이전"))->isEnabled());
        QVERIFY(!w.button(QStringLiteral("다음"))->isEnabled());
        w.spy.clear();
        w.click(QStringLiteral("시작"));
        // Checked with contains because running a list may make the engine execute further
        // functions, which the spy records too. The trailing space is the separator before an
        // empty value.
        QVERIFY(w.calls().contains(QStringLiteral("StartPlayList ")));
        QVERIFY(w.rig.engine.state().playListRunning);
        // Used only until the next engine call: a rebuild may replace the items, so the check
        // after the next step fetches its item again.
        const QListWidgetItem* onAir = w.list("entries")->item(0);
        QCOMPARE(onAir->text(), QStringLiteral("➜ Camera (00:00:00,00:00:05)"));
        QCOMPARE(onAir->foreground().color(), QColor(0x15, 0x85, 0x3a));
        QCOMPARE(w.list("entries")->item(1)->text(), QStringLiteral("Logo (00:00:00,00:00:05)"));
        // The same button under its other label. The pointer is kept, so after the stop it can be
        // seen to have gone back to the first text and an empty style.
        QPushButton* start = w.button(QStringLiteral("중지"));
        QVERIFY(start);
        QCOMPARE(start->styleSheet(), QStringLiteral("QPushButton { background: #b01818; color: white; }"));
        QVERIFY(!w.combo()->isEnabled());
        QVERIFY(!w.button(QStringLiteral("새 재생목록"))->isEnabled());
        QVERIFY(!w.button(QStringLiteral("재생목록 삭제"))->isEnabled());
        QVERIFY(w.button(QStringLiteral("이전"))->isEnabled());
        QVERIFY(w.button(QStringLiteral("다음"))->isEnabled());
        w.spy.clear();
        w.click(QStringLiteral("다음"));
        QVERIFY(w.calls().contains(QStringLiteral("NextPlayListEntry ")));
        QVERIFY(w.list("entries")->item(1)->text().startsWith(QStringLiteral("➜ Logo")));
        w.spy.clear();
        w.click(QStringLiteral("중지"));
        QVERIFY(w.calls().contains(QStringLiteral("StopPlayList ")));
        QCOMPARE(start->text(), QStringLiteral("시작"));
        QCOMPARE(start->styleSheet(), QString());
        QVERIFY(w.combo()->isEnabled());
    }

    // The controls that send: the list buttons, the combo and the options.
    void listsAndOptions()
    {
        Window w;
        w.spy.clear();
        w.click(QStringLiteral("새 재생목록"));
        // Sent with an empty value, which leaves the name to the engine: the second list becomes
        // PlayList2 and is selected.
        QCOMPARE(w.calls(), QStringList({"PlayListNew "}));
        QCOMPARE(w.combo()->count(), 2);
        QCOMPARE(w.combo()->currentText(), QStringLiteral("PlayList2"));
        w.spy.clear();
        // Changing the index from code emits the same signal as a choice by hand, so it sends a
        // call. That is why a refresh has to keep the combo quiet when it sets the index itself.
        w.combo()->setCurrentIndex(0);
        QCOMPARE(w.calls(), QStringList({"SelectPlayList Default"}));
        w.spy.clear();
        QTest::mouseClick(w.option(QStringLiteral("반복")), Qt::LeftButton);
        QTest::mouseClick(w.option(QStringLiteral("선택한 항목부터 시작")), Qt::LeftButton);
        QTest::mouseClick(w.option(QStringLiteral("오버레이 지우기")), Qt::LeftButton);
        QTest::mouseClick(w.option(QStringLiteral("수동 모드")), Qt::LeftButton);
        QTest::mouseClick(w.option(QStringLiteral("반복")), Qt::LeftButton);
        // The value names the option and its new state, so the two clicks on the first box give
        // True and then False, and the list ends with that option off and the other three on.
        QCOMPARE(w.calls(), QStringList({"PlayListSetOption Loop,True", "PlayListSetOption BeginFromSelected,True",
                                         "PlayListSetOption ClearOverlays,True", "PlayListSetOption Manual,True",
                                         "PlayListSetOption Loop,False"}));
        const PlayList& list = w.rig.engine.state().playLists[0];
        QVERIFY(!list.loop && list.beginFromSelected && list.clearOverlays && list.manual);
        w.spy.clear();
        // The selected list, Default, is the one deleted; the remaining list takes its place in
        // the combo.
        w.click(QStringLiteral("재생목록 삭제"));
        QCOMPARE(w.calls(), QStringList({"PlayListDelete "}));
        QCOMPARE(w.combo()->count(), 1);
        QCOMPARE(w.combo()->currentText(), QStringLiteral("PlayList2"));
    }

    // Rebuilding after engine changes sends nothing back.
    void refreshSendsNothing()
    {
        Window w;
        w.addEntries(3);
        w.run(QStringLiteral("PlayListNew"), QStringLiteral("Other"));
        w.run(QStringLiteral("SelectPlayList"), QStringLiteral("Default"));
        w.clickRow("entries", 2);
        // Cleared after the click, since choosing row 2 sends a select call of its own.
        w.spy.clear();
        w.run(QStringLiteral("PlayListSetOption"), QStringLiteral("Loop,True"));
        w.run(QStringLiteral("PlayListSetOption"), QStringLiteral("ClearOverlays,True"));
        w.run(QStringLiteral("PlayListRemoveItem"), QStringLiteral("0"));
        // The selection follows the shorter list.
        QCOMPARE(w.list("entries")->currentRow(), 1);
        // Switching away and back changes the entries, the option boxes and the combo together,
        // which gives each of them a chance to send something by mistake.
        w.run(QStringLiteral("SelectPlayList"), QStringLiteral("Other"));
        w.run(QStringLiteral("SelectPlayList"), QStringLiteral("Default"));
        w.run(QStringLiteral("RemoveInput"), QString(), w.keys[0].toString(QUuid::WithoutBraces));
        w.window->refresh();
        // Exactly the calls made through run, in order. A signal let through while the widgets are
        // refilled would show up as an extra line. The removed input's key travels as the input,
        // not the value, so that line ends in a space.
        QCOMPARE(w.calls(), QStringList({"PlayListSetOption Loop,True", "PlayListSetOption ClearOverlays,True",
                                         "PlayListRemoveItem 0", "SelectPlayList Other", "SelectPlayList Default",
                                         "RemoveInput "}));
        QVERIFY(w.option(QStringLiteral("반복"))->isChecked());
        QVERIFY(w.option(QStringLiteral("오버레이 지우기"))->isChecked());
        QCOMPARE(w.combo()->currentText(), QStringLiteral("Default"));
    }

    void entryEditor_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("sent");
        // Empty settings leave the entry as PlayListAddItem made it, so the expected text also
        // pins the default values.
        QTest::newRow("a new 5-second entry")
            << QString() << "0|StartEnabled=True&Start=0&Duration=5000&Transition=Cut&TransitionDuration=500&Display=Normal";
        // 90061500 ms is 25:01:01 and a half second, and 123456789 ms is 34:17:36.789. Neither the
        // hours past a day nor the odd milliseconds may be lost on the way through the editor's
        // fields.
        QTest::newRow("over a day and milliseconds")
            << "0|StartEnabled=False&Start=90061500&Duration=123456789&Transition=Stinger3&TransitionDuration=750"
               "&Display=Overlay12"
            << "0|StartEnabled=False&Start=90061500&Duration=123456789&Transition=Stinger3&TransitionDuration=750"
               "&Display=Overlay12";
        // The name is given in lower case here and must come back as Wipe, the spelling the editor
        // sends.
        QTest::newRow("an effect") << "0|Transition=wipe"
                                   << "0|StartEnabled=True&Start=0&Duration=5000&Transition=Wipe&TransitionDuration=500"
                                      "&Display=Normal";
    }
    // Accepted unchanged, the editor sends the entry's own values.
    void entryEditor()
    {
        QFETCH(QString, settings);
        QFETCH(QString, sent);
        Window w;
        w.addEntries(1);
        if (!settings.isEmpty())
            w.run(QStringLiteral("PlayListSetItem"), settings);
        w.spy.clear();
        // A copy, because the state it comes from is written again when the editor is accepted.
        const PlayListItem before = w.rig.engine.state().playLists[0].items[0];
        bool answered = false;
        // Queued before the double click, because the editor is modal and the double click doesn't
        // return until it closes. The timer fires in the editor's own event loop. A QVERIFY that
        // fails in here leaves just the lambda, so answered stays false and the check after the
        // double click fails too.
        QTimer::singleShot(0, w.window, [&answered] {
            auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(editor);
            QCOMPARE(editor->windowTitle(), QStringLiteral("재생목록"));
            for (QPushButton* button : editor->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("확인"))
                    QTest::mouseClick(button, Qt::LeftButton);
            }
            answered = true;
        });
        w.doubleClickRow("entries", 0);
        QVERIFY(answered);
        // Only the PlayListSetItem values are compared, because the first click of the double
        // click also selects the row and so adds a call of its own.
        QCOMPARE(callValuesOf(w, QStringLiteral("PlayListSetItem")), QStringList({sent}));
        QCOMPARE(w.rig.engine.state().playLists[0].items[0], before);
    }

    void entryEditorCancelAndEdits()
    {
        Window w;
        w.addEntries(1);
        w.spy.clear();
        QTimer::singleShot(0, w.window, [] {
            QDialog* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(editor);
            QTest::keyClick(editor, Qt::Key_Escape);
        });
        // Called directly rather than by a double click, so no select call is recorded and the
        // list of calls can be compared whole.
        w.window->editItem(0);
        QCOMPARE(w.calls(), QStringList());
        // Rows outside the list open nothing.
        w.window->editItem(1);
        // No timer is waiting to answer an editor here, so one that opened for either row would
        // hold the test up.
        w.window->editItem(-1);
        QTimer::singleShot(0, w.window, [] {
            QDialog* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(editor);
            const QList<QAbstractSpinBox*> times = editor->findChildren<QAbstractSpinBox*>();
            // The duration field: 26 hours typed.
            QLineEdit* duration = times.at(1)->findChild<QLineEdit*>();
            duration->selectAll();
            // 26:00:01 is 93601 seconds, sent below as 93601000 ms. The field must accept more
            // than 24 hours, though the entry list afterwards shows 23:59:59.
            QTest::keyClicks(duration, QStringLiteral("26:00:01"));
            QList<QComboBox*> combos = editor->findChildren<QComboBox*>();
            // The second combo sets Display, as the call checked below shows; the transition stays
            // Cut. Both this and the time field are found by position, so reordering the editor's
            // fields breaks the test.
            combos.at(1)->setCurrentText(QStringLiteral("Overlay3"));
            // click() moves no focus, so the typed duration has to count without its field being
            // left first.
            for (QAbstractButton* button : editor->findChild<QDialogButtonBox*>()->buttons()) {
                if (button->text() == QStringLiteral("확인"))
                    button->click();
            }
        });
        w.window->editItem(0);
        QCOMPARE(w.calls(), QStringList({"PlayListSetItem 0|StartEnabled=True&Start=0&Duration=93601000&Transition="
                                         "Cut&TransitionDuration=500&Display=Overlay3"}));
        QCOMPARE(w.entries(), QStringList({"Camera (00:00:00,23:59:59)"}));
    }

private:
    // Not a slot, so Qt Test doesn't run it as a test.
    static QStringList callValuesOf(const Window& w, const QString& function)
    {
        return test::callValues(w.spy, function);
    }
};

QTEST_MAIN(PlayListWindowTest)
#include "tst_playlistwindow.moc"
