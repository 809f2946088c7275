// The context menus of the inputs the title windows serve, the list editor
// and the slideshow settings, offscreen over an engine with the titles and
// extras areas, driven with real clicks: what each entry sends, what the
// menus check and cut, and how the windows follow the engine.
#include "news/core/newswindows.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/windowservices.h"
#include "ui/titles/tests/titleuitest.h"
#include "ui/titles/titleeditor.h"
#include "ui/titles/titleui.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace tolv;
using test::CallSpy;
using test::TitleUiRig;

namespace {

// The entries of a menu that are not separators.
QList<QAction*> entries(QMenu* menu)
{
    // Separators are actions too, so menu->actions() counts both. The tests compare the two
    // counts, and positions in this list shift against positions in menu->actions() after each
    // separator.
    QList<QAction*> out;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator())
            out.append(a);
    }
    return out;
}

// Finds an entry by its exact text and returns null when there is none, which lets a test also
// check that an entry is absent. Only the given menu is searched, so the entries of a submenu have
// to be looked up on the submenu itself.
QAction* entry(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Pops the menu up and clicks the entry as the operator does.
void choose(QMenu* menu, QAction* action)
{
    // QVERIFY leaves only this helper when it fails: the test is marked as failed, but the caller
    // goes on with its next line.
    QVERIFY(action);
    // popup() returns at once, where exec() would block until the menu closes and the click below
    // would never be sent. The menu must be on screen before actionGeometry() is asked, because
    // the click is aimed at the centre of the laid-out entry.
    menu->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    const QRect area = menu->actionGeometry(action);
    QVERIFY(area.isValid());
    QTest::mouseClick(menu, Qt::LeftButton, {}, area.center());
}

// Searches the whole widget tree under the window and returns the first button with exactly this
// text. The warning names the text looked for, so the log of a failing test tells which button was
// missing.
QPushButton* button(QWidget* window, const QString& text)
{
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    qWarning("no button %s", qPrintable(text));
    return nullptr;
}

// The widget that stands in for the place where the operator opens the menu. It serves as the
// parent of menus and dialogs, which is why a test can find an opened dialog among its children.
// Tests declare it before their MenuSlot, so the menu goes first and is not deleted a second time
// by its parent.
struct Tile {
    QWidget widget;
    Tile()
    {
        widget.resize(200, 120);
        widget.show();
    }
};

// Stands in for the desk's windows and records what it is asked. The context keeps using the
// pointer it was given, so a test that provides a fake from its own stack withdraws it before the
// fake goes out of scope.
struct FakeDesk final : ui::DeskInputWindows {
    QList<QUuid> streams;
    int virtualSets = 0;
    QMenu* virtualSetMenu(QWidget* parent, Engine&, const InputItem&) override
    {
        ++virtualSets;
        auto* menu = new QMenu(parent);
        menu->addAction(QStringLiteral("shot"));
        return menu;
    }
    // Records the input and returns at once, so choosing the stream entry in a test opens no
    // dialog that would need an answer.
    void runStreamSettings(Engine&, const QUuid& key, QWidget*) override { streams.append(key); }
};

// Notes the type of each input it is asked about and hands back an empty menu. That is enough to
// tell a supplied menu from no menu, as the tests look at the pointer and at the recorded types,
// not at entries.
struct FakeNews final : ui::NewsInputMenu {
    QList<InputType> asked;
    QMenu* inputMenu(QWidget* parent, Engine&, const InputItem& input) override
    {
        asked.append(input.type);
        return new QMenu(parent);
    }
};

} // namespace

// Each private slot is run by Qt Test as a test of its own, apart from initTestCase. Every test
// builds its own TitleUiRig, so inputs and recorded calls do not carry over from one to the next.
class InputMenusTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots, and a failure here keeps them from running.
    void initTestCase() { QVERIFY(test::prepareTitleUiTest()); }

    void titleMenuEntriesAndPresets()
    {
        TitleUiRig rig;
        Tile tile;
        const QUuid key = rig.addTitle(QStringLiteral("tolv.lowerthird.blue"));
        ui::MenuSlot menu;
        QVERIFY(ui::titleui::inputMenu(&tile.widget, rig.context, *rig.engine.input(key), menu));
        QVERIFY(menu);
        // Four entries and one separator at index 2 make five actions. Without presets the menu
        // must not end in a separator, which the last check in this block covers.
        QCOMPARE(menu->actions().size(), 5);
        QCOMPARE(entries(menu.get()).size(), 4);
        QVERIFY(menu->actions().at(2)->isSeparator());
        QVERIFY(!menu->actions().last()->isSeparator());

        // Presets: one of 61 characters cut to 60, one of 60 whole.
        const QString sixty(60, QLatin1Char('a'));
        // The first preset's two fields are joined with a comma and a space: 30 + 2 + 29 = 61
        // characters, one over the limit, so the menu text loses its last "c". The second preset
        // has exactly 60 and tests the other side of the limit.
        rig.item(key).titleData.presets = {{QString(30, QLatin1Char('b')), QString(29, QLatin1Char('c'))},
                                           {sixty}};
        QVERIFY(ui::titleui::inputMenu(&tile.widget, rig.context, *rig.engine.input(key), menu));
        // The five actions from before stay in place, then come a separator at index 5 and the
        // presets at 6 and 7, which gives 8.
        QCOMPARE(menu->actions().size(), 8);
        QVERIFY(menu->actions().at(5)->isSeparator());
        const QString joined = QString(30, QLatin1Char('b')) + QStringLiteral(", ") + QString(29, QLatin1Char('c'));
        QCOMPARE(joined.size(), 61);
        QCOMPARE(menu->actions().at(6)->text(), joined.left(60));
        QCOMPARE(menu->actions().at(7)->text(), sixty);

        // The spy gathers the values sent per function from here on. Comparing them with a list of
        // one element therefore proves both the value and that the call was sent just once.
        CallSpy spy(rig.engine);
        choose(menu.get(), menu->actions().at(7));
        // Preset numbers count from 0: the second preset, at menu index 7, sends "1". SelectIndex,
        // used for list items, counts from 1 instead.
        QCOMPARE(spy.values(QStringLiteral("SelectTitlePreset")), QStringList{QStringLiteral("1")});
        QVERIFY(ui::titleui::inputMenu(&tile.widget, rig.context, *rig.engine.input(key), menu));
        choose(menu.get(), entry(menu.get(), QStringLiteral("TransitionOut")));
        QCOMPARE(spy.values(QStringLiteral("TitleBeginAnimation")), QStringList{QStringLiteral("TransitionOut")});
        QCOMPARE(spy.sent.last().input, key.toString(QUuid::WithoutBraces));

        // The editor entry opens the one title editor on the input.
        QVERIFY(ui::titleui::inputMenu(&tile.widget, rig.context, *rig.engine.input(key), menu));
        choose(menu.get(), entry(menu.get(), QStringLiteral("타이틀 편집기")));
        QTRY_VERIFY(ui::TitleEditor::current());
        QCOMPARE(ui::TitleEditor::current()->key(), key.toString(QUuid::WithoutBraces));
        // Deleted here while the rig is still alive, since the editor was opened on an input of
        // this rig's engine.
        delete ui::TitleEditor::current();
    }

    void listItemEntries()
    {
        TitleUiRig rig;
        Tile tile;
        const QUuid key = rig.add(QStringLiteral("List"), InputType::VideoList);
        // The names count from 1, so a file's number equals its position among the menu's entries,
        // where the edit entry takes position 0: clip100.mp4 is found at index 100.
        for (int i = 0; i < 150; ++i)
            rig.item(key).listItems.append(QStringLiteral("/media/clip%1.mp4").arg(i + 1));
        rig.item(key).listSelected = 4;
        ui::MenuSlot menu;
        QVERIFY(ui::titleui::inputMenu(&tile.widget, rig.context, *rig.engine.input(key), menu));
        const QList<QAction*> all = entries(menu.get());
        // The menu stops after 100 items: the edit entry plus 100 of the 150 files gives 101.
        QCOMPARE(all.size(), 101);
        QCOMPARE(all.first()->text(), QStringLiteral("항목 편집..."));
        QCOMPARE(all.at(100)->text(), QStringLiteral("clip100.mp4"));
        // listSelected counts from 0 and the edit entry comes first, so item 4 is the entry at
        // index 5.
        QVERIFY(all.at(5)->isChecked());
        QCOMPARE(std::count_if(all.cbegin(), all.cend(), [](QAction* a) { return a->isChecked(); }), 1);

        CallSpy spy(rig.engine);
        // The entry of the hundredth item sends "100", counted from 1, and the engine stores 99,
        // counted from 0. A change to either side has to keep this difference of one.
        all.at(100)->trigger();
        QCOMPARE(spy.values(QStringLiteral("SelectIndex")), QStringList{QStringLiteral("100")});
        QCOMPARE(rig.engine.input(key)->listSelected, 99);

        // A selected entry outside 0 to 99 checks nothing.
        for (int selected : {120, -1}) {
            // 120 is a real item of the 150, but it lies beyond the 100 that the menu shows. -1
            // stands for no item at all. The entries are fetched again for each pass because those
            // in the earlier list belong to the previous menu.
            rig.item(key).listSelected = selected;
            QVERIFY(ui::titleui::inputMenu(&tile.widget, rig.context, *rig.engine.input(key), menu));
            const QList<QAction*> now = entries(menu.get());
            QVERIFY(std::none_of(now.cbegin(), now.cend(), [](QAction* a) { return a->isChecked(); }));
        }

        // "항목 편집..." opens a list editor on the input, a new one each time.
        QVERIFY(ui::titleui::inputMenu(&tile.widget, rig.context, *rig.engine.input(key), menu));
        choose(menu.get(), entry(menu.get(), QStringLiteral("항목 편집...")));
        QTRY_COMPARE(tile.widget.findChildren<QDialog*>().size(), 1);
        QCOMPARE(tile.widget.findChildren<QDialog*>().first()->windowTitle(), QStringLiteral("목록 편집: List"));
        qDeleteAll(tile.widget.findChildren<QDialog*>());
    }

    // inputMenu answers in two ways: its return value says whether it handles the input type, and
    // the slot holds the menu. The test covers handled with the slot left alone, not handled with
    // the slot left alone, handled with the slot emptied, and handled with a new menu.
    void handledTypesWithoutMenusAndOthersUntouched()
    {
        TitleUiRig rig;
        Tile tile;
        for (InputType type : {InputType::ColourBars, InputType::ImageSequence, InputType::DesktopCapture}) {
            // The slot starts with a menu in it so that a change shows: comparing the pointer
            // afterwards tells whether it was replaced or cleared. The input is never added to the
            // engine, so its type is all these cases go by.
            ui::MenuSlot menu = std::make_unique<QMenu>();
            QMenu* before = menu.get();
            InputItem input;
            input.key = QUuid::createUuid();
            input.type = type;
            QVERIFY(ui::titleui::inputMenu(&tile.widget, rig.context, input, menu));
            QCOMPARE(menu.get(), before);
        }
        for (InputType type : {InputType::Camera, InputType::Video, InputType::Graphic, InputType::NDI}) {
            ui::MenuSlot menu = std::make_unique<QMenu>();
            QMenu* before = menu.get();
            InputItem input;
            input.key = QUuid::createUuid();
            input.type = type;
            QVERIFY(!ui::titleui::inputMenu(&tile.widget, rig.context, input, menu));
            QCOMPARE(menu.get(), before);
        }
        // Menus of other window folders come from the context's services,
        // an empty result without one.
        InputItem set;
        set.key = QUuid::createUuid();
        set.type = InputType::VirtualSet;
        // Again the slot starts filled. Without a desk service the call must still return true,
        // but it has to empty the slot instead of leaving the old menu there.
        ui::MenuSlot menu = std::make_unique<QMenu>();
        QVERIFY(ui::titleui::inputMenu(&tile.widget, rig.context, set, menu));
        QVERIFY(!menu);
        FakeDesk desk;
        rig.context.provide<ui::DeskInputWindows>(&desk);
        QVERIFY(ui::titleui::inputMenu(&tile.widget, rig.context, set, menu));
        QVERIFY(menu);
        QCOMPARE(desk.virtualSets, 1);
        // Quote card and news bar inputs get the news windows' menu.
        FakeNews news;
        for (InputType type : {InputType::Quote, InputType::NewsBar}) {
            InputItem item;
            item.key = QUuid::createUuid();
            item.type = type;
            // The slot still holds the menu of the step before, the virtual set's on the first
            // pass and the quote card's on the second. Withdrawing the service first therefore
            // shows that the old menu is cleared and not offered for the wrong input.
            rig.context.provide<ui::NewsInputMenu>(nullptr);
            QVERIFY(ui::titleui::inputMenu(&tile.widget, rig.context, item, menu));
            QVERIFY(!menu);
            rig.context.provide<ui::NewsInputMenu>(&news);
            QVERIFY(ui::titleui::inputMenu(&tile.widget, rig.context, item, menu));
            QVERIFY(menu);
        }
        // Two entries for four calls: the calls made while no service was provided never reached
        // the fake.
        QCOMPARE(news.asked, (QList<InputType>{InputType::Quote, InputType::NewsBar}));
        // Both fakes live on this test's stack and are destroyed before the rig, so the context
        // must let go of them first. The desk is kept until the end because the stream entry below
        // still needs it.
        rig.context.provide<ui::NewsInputMenu>(nullptr);

        // The stream entry runs the desk's stream settings on the input.
        const QUuid stream = rig.add(QStringLiteral("Stream"), InputType::Stream);
        QVERIFY(ui::titleui::inputMenu(&tile.widget, rig.context, *rig.engine.input(stream), menu));
        QCOMPARE(entries(menu.get()).size(), 1);
        choose(menu.get(), entry(menu.get(), QStringLiteral("스트림 설정...")));
        QTRY_COMPARE(desk.streams, QList<QUuid>{stream});
        rig.context.provide<ui::DeskInputWindows>(nullptr);
    }

    void videoDelayToggle()
    {
        TitleUiRig rig;
        Tile tile;
        const QUuid key = rig.add(QStringLiteral("Delay"), InputType::VideoDelay);
        // Makes the entry start out checked, so the click is made while the buffer is recording.
        rig.item(key).delayRecording = true;
        ui::MenuSlot menu;
        QVERIFY(ui::titleui::inputMenu(&tile.widget, rig.context, *rig.engine.input(key), menu));
        QCOMPARE(entries(menu.get()).size(), 1);
        QAction* rec = entry(menu.get(), QStringLiteral("버퍼 기록 (REC)"));
        QVERIFY(rec && rec->isChecked());
        CallSpy spy(rig.engine);
        choose(menu.get(), rec);
        QCOMPARE(spy.values(QStringLiteral("VideoDelayStartStopRecording")), QStringList{QString()});
    }

    void browserEntries()
    {
        TitleUiRig rig;
        Tile tile;
        const QUuid key = rig.add(QStringLiteral("Web"), InputType::Browser);
        // Keyboard and mouse start in opposite states, so one test covers a checked entry that
        // sends the disabling call and an unchecked one that sends the enabling call.
        rig.item(key).keyboard = true;
        rig.item(key).mouse = false;
        rig.item(key).sourceParams.url = QStringLiteral("https://example.org/");
        ui::MenuSlot menu;
        QVERIFY(ui::titleui::inputMenu(&tile.widget, rig.context, *rig.engine.input(key), menu));
        QCOMPARE(entries(menu.get()).size(), 8);
        QAction* keyboard = entry(menu.get(), QStringLiteral("키보드 사용"));
        QVERIFY(keyboard->isChecked());
        QVERIFY(!entry(menu.get(), QStringLiteral("마우스 사용"))->isChecked());

        // Checked at build time: disabling, although the flag changed since.
        rig.item(key).keyboard = false;
        CallSpy spy(rig.engine);
        choose(menu.get(), keyboard);
        QCOMPARE(spy.count(QStringLiteral("BrowserKeyboardDisabled")), 1);
        QCOMPARE(spy.count(QStringLiteral("BrowserKeyboardEnabled")), 0);

        QVERIFY(ui::titleui::inputMenu(&tile.widget, rig.context, *rig.engine.input(key), menu));
        // trigger() fires the action without showing the menu, so several entries of the same menu
        // can be used in a row without popping it up again.
        entry(menu.get(), QStringLiteral("마우스 사용"))->trigger();
        QCOMPARE(spy.count(QStringLiteral("BrowserMouseEnabled")), 1);
        entry(menu.get(), QStringLiteral("소리를 프로세스 루프백으로 잡기 (기본 재생 장치에도 나감)"))->trigger();
        QCOMPARE(spy.values(QStringLiteral("SetBrowserAudioCapture")), QStringList{QStringLiteral("Loopback")});

        // The address dialog: filled with the address; spaces send nothing,
        // an address is sent trimmed.
        QString shown;
        // The answer has to be set up before the entry is triggered, because the dialog is modal
        // and trigger() returns only after it has closed. For the same reason the checks can
        // follow directly, without waiting.
        test::onNextModal<QInputDialog>([&shown](QInputDialog* dialog) {
            shown = dialog->textValue();
            dialog->setTextValue(QStringLiteral("   "));
            dialog->accept();
        });
        entry(menu.get(), QStringLiteral("주소 바꾸기..."))->trigger();
        QCOMPARE(shown, QStringLiteral("https://example.org/"));
        QCOMPARE(spy.count(QStringLiteral("BrowserNavigate")), 0);
        // Set up anew for the second dialog. The count of 0 just above makes the list of one value
        // below certain to come from this dialog alone.
        test::onNextModal<QInputDialog>([](QInputDialog* dialog) {
            dialog->setTextValue(QStringLiteral("  https://example.com/news  "));
            dialog->accept();
        });
        entry(menu.get(), QStringLiteral("주소 바꾸기..."))->trigger();
        QCOMPARE(spy.values(QStringLiteral("BrowserNavigate")), QStringList{QStringLiteral("https://example.com/news")});
        QCOMPARE(rig.engine.input(key)->sourceParams.url, QStringLiteral("https://example.com/news"));
    }

    void omtEntries()
    {
        TitleUiRig rig;
        Tile tile;
        const QUuid key = rig.add(QStringLiteral("OMT"), InputType::OMT);
        rig.item(key).omtQuality = QStringLiteral("medium");
        ui::MenuSlot menu;
        QVERIFY(ui::titleui::inputMenu(&tile.widget, rig.context, *rig.engine.input(key), menu));
        QCOMPARE(entries(menu.get()).size(), 3);
        QMenu* quality = entry(menu.get(), QStringLiteral("제안 화질 (OMT)"))->menu();
        QVERIFY(quality);
        QCOMPARE(quality->actions().size(), 4);
        // The engine holds "medium" while the menu shows its own label for it. The loop checks all
        // four entries, so a second check mark would fail as well as a missing one.
        for (QAction* a : quality->actions())
            QCOMPARE(a->isChecked(), a->text() == QStringLiteral("보통"));
        CallSpy spy(rig.engine);
        entry(quality, QStringLiteral("높음"))->trigger();
        QCOMPARE(spy.values(QStringLiteral("SetOMTSuggestedQuality")), QStringList{QStringLiteral("High")});
        // The entry is left out altogether when the input has no device id, not just disabled, so
        // the lookup must return null.
        QVERIFY(!entry(menu.get(), QStringLiteral("PC 다시 부르기 (내 기기)")));

        // The paired device entry only with a device id.
        rig.item(key).omtDevice = QStringLiteral("pc-1");
        QVERIFY(ui::titleui::inputMenu(&tile.widget, rig.context, *rig.engine.input(key), menu));
        QCOMPARE(entries(menu.get()).size(), 4);
        // A separator in the last place but one sets the final entry apart from those above it.
        QVERIFY(menu->actions().at(menu->actions().size() - 2)->isSeparator());
        choose(menu.get(), entry(menu.get(), QStringLiteral("PC 다시 부르기 (내 기기)")));
        QCOMPARE(spy.count(QStringLiteral("VideoCallReconnect")), 1);
    }

    // --- the list editor ---------------------------------------------------

    void listEditorMovesAndPlaysOut()
    {
        TitleUiRig rig;
        const QUuid key = rig.add(QStringLiteral("List"), InputType::VideoList);
        for (int i = 0; i < 5; ++i)
            rig.item(key).listItems.append(QStringLiteral("/media/c%1.mp4").arg(i));
        // A QPointer turns null when the dialog is deleted, whoever deletes it. The editor has no
        // parent here, so the test deletes it itself at the end, while the engine still exists.
        QPointer<QDialog> editor = ui::titleui::openListEditor(rig.engine, key, nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        auto* list = editor->findChild<QListWidget*>(QStringLiteral("listEntries"));
        QCOMPARE(list->count(), 5);
        CallSpy spy(rig.engine);

        // "▲" on the first and "▼" on the last row send nothing.
        list->setCurrentRow(0);
        QTest::mouseClick(button(editor, QStringLiteral("▲")), Qt::LeftButton);
        list->setCurrentRow(4);
        QTest::mouseClick(button(editor, QStringLiteral("▼")), Qt::LeftButton);
        QCOMPARE(spy.count(QStringLiteral("ListMoveItem")), 0);

        // The values are "from,to", counted from 1. Row 2 up sends "3,2" and gives c0, c2, c1, c3,
        // c4; row 2, now c1, down sends "3,4" and gives c0, c2, c3, c1, c4. The highlighted row
        // has to follow the moved item, first to 1 and then to 3, or a second press would move a
        // different file.
        list->setCurrentRow(2);
        QTest::mouseClick(button(editor, QStringLiteral("▲")), Qt::LeftButton);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(rig.engine.input(key)->listItems.at(1), QStringLiteral("/media/c2.mp4"));
        list->setCurrentRow(2);
        QTest::mouseClick(button(editor, QStringLiteral("▼")), Qt::LeftButton);
        QCOMPARE(list->currentRow(), 3);
        QCOMPARE(spy.values(QStringLiteral("ListMoveItem")), (QStringList{QStringLiteral("3,2"), QStringLiteral("3,4")}));
        QCOMPARE(list->item(3)->text(), rig.engine.input(key)->listItems.at(3).section(QLatin1Char('/'), -1));

        // "송출" without a row sends only ListPlayOut; with one, the
        // highlight first.
        list->setCurrentRow(-1);
        QCOMPARE(list->currentRow(), -1);
        const int before = int(spy.sent.size());
        QTest::mouseClick(button(editor, QStringLiteral("송출")), Qt::LeftButton);
        QCOMPARE(int(spy.sent.size()), before + 1);
        QCOMPARE(spy.sent.last().function, QStringLiteral("ListPlayOut"));
        list->setCurrentRow(1);
        QTest::mouseClick(button(editor, QStringLiteral("송출")), Qt::LeftButton);
        // The highlight must come before ListPlayOut, so it is looked for in the last place but
        // one. Row 1 is sent as "2".
        QCOMPARE(spy.sent.at(spy.sent.size() - 2).function, QStringLiteral("ListItemHighlight"));
        QCOMPARE(spy.sent.at(spy.sent.size() - 2).value, QStringLiteral("2"));

        // Remove, shuffle and the switches.
        QTest::mouseClick(button(editor, QStringLiteral("제거")), Qt::LeftButton);
        QCOMPARE(spy.values(QStringLiteral("ListRemove")), QStringList{QStringLiteral("2")});
        QCOMPARE(list->count(), 4);
        QTest::mouseClick(button(editor, QStringLiteral("섞기")), Qt::LeftButton);
        QCOMPARE(spy.count(QStringLiteral("ListShuffle")), 1);
        QPushButton* autoNext = button(editor, QStringLiteral("자동 다음"));
        // The test never sets autoNext, so the switch shows the input's default, on, and the click
        // turns it off. The loop switch below goes the other way, from off to on.
        QVERIFY(autoNext->isChecked());
        QTest::mouseClick(autoNext, Qt::LeftButton);
        QCOMPARE(spy.values(QStringLiteral("SetListProperty")), QStringList{QStringLiteral("AutoNext,False")});
        QVERIFY(!rig.engine.input(key)->autoNext);
        QTest::mouseClick(button(editor, QStringLiteral("반복")), Qt::LeftButton);
        QCOMPARE(spy.count(QStringLiteral("LoopOn")), 1);
        QVERIFY(rig.engine.input(key)->loop);
        delete editor;
    }

    void listEditorEnabledFlagsAndRefresh()
    {
        TitleUiRig rig;
        const QUuid key = rig.add(QStringLiteral("List"), InputType::VideoList);
        for (int i = 0; i < 4; ++i)
            rig.item(key).listItems.append(QStringLiteral("/media/c%1.mp4").arg(i));
        // Only two flags for four items: an item without a flag of its own counts as enabled, so
        // rows 2 and 3 are expected to be checked.
        rig.item(key).listEnabled = {true, false};
        rig.item(key).listSelected = 2;
        QPointer<QDialog> editor = ui::titleui::openListEditor(rig.engine, key, nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        auto* list = editor->findChild<QListWidget*>(QStringLiteral("listEntries"));
        const QList<Qt::CheckState> states{Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Checked};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(list->item(i)->checkState(), states[i]);
            // Bold marks the item the engine has selected, listSelected, which is not the same as
            // the row highlighted in the editor.
            QCOMPARE(list->item(i)->font().weight(), i == 2 ? QFont::Bold : QFont::Normal);
        }
        QCOMPARE(list->item(1)->toolTip(), QDir::toNativeSeparators(QStringLiteral("/media/c1.mp4")));

        // A refresh that reuses the rows sets check marks but sends nothing.
        CallSpy spy(rig.engine);
        // QListWidget reports a changed check mark whether code or the operator changed it. If a
        // refresh passed these reports on, the editor would send the engine's own state back to it
        // as commands. Keeping the pointer shows that the row was reused, the case where this can
        // happen.
        QListWidgetItem* row0 = list->item(0);
        rig.item(key).listEnabled = {false, true, true, true};
        // The flags were written straight into the item, with no call to the engine, so the signal
        // that makes the editor read them again is emitted by hand.
        emit rig.engine.stateChanged();
        QCOMPARE(list->item(0), row0);
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(list->item(1)->checkState(), Qt::Checked);
        QCOMPARE(spy.count(QStringLiteral("ListItemEnable")) + spy.count(QStringLiteral("ListItemDisable")), 0);

        // The operator's check mark sends; a double click selects.
        list->item(3)->setCheckState(Qt::Unchecked);
        QCOMPARE(spy.values(QStringLiteral("ListItemDisable")), QStringList{QStringLiteral("4")});
        // The point lies to the right of the row's centre, well away from the check box, so the
        // clicks do not switch the item on or off.
        const QPoint row3 = list->visualItemRect(list->item(3)).center() + QPoint(40, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row3);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row3);
        // A plain click came before the double click, yet there is one value only: in this list a
        // single click selects nothing in the engine.
        QCOMPARE(spy.values(QStringLiteral("SelectIndex")), QStringList{QStringLiteral("4")});
        QCOMPARE(rig.engine.input(key)->listSelected, 3);

        // The input removed closes (and deletes) the editor.
        QVERIFY(rig.call(QStringLiteral("RemoveInput"), key.toString(QUuid::WithoutBraces)).ok);
        // Waits for the QPointer to become null, as the deletion may need a turn of the event loop
        // after the call returns.
        QTRY_VERIFY(!editor);
    }

    void listEditorAddsAndExportsFiles()
    {
        TitleUiRig rig;
        QTemporaryDir dir;
        QStringList files;
        for (int i = 0; i < 3; ++i) {
            files.append(dir.filePath(QStringLiteral("f%1.mp4").arg(i)));
            QFile f(files.last());
            // The files are empty but do exist, because a Qt file dialog that asks for existing
            // files refuses names it cannot find.
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QUuid key = rig.add(QStringLiteral("List"), InputType::VideoList);
        QPointer<QDialog> editor = ui::titleui::openListEditor(rig.engine, key, nullptr);
        CallSpy spy(rig.engine);
        QString title;
        test::onNextModal<QFileDialog>([&files, &title](QFileDialog* dialog) {
            title = dialog->windowTitle();
            // The names typed below carry no path, so the dialog has to be in their directory for
            // them to resolve.
            dialog->setDirectory(QFileInfo(files[0]).absolutePath());
            QStringList names;
            // Qt's file dialog takes several files as quoted names with spaces between them, here
            // "f0.mp4" "f1.mp4" "f2.mp4".
            for (const QString& f : files)
                names.append(QStringLiteral("\"%1\"").arg(QFileInfo(f).fileName()));
            // fileNameEdit is the name of the line edit inside Qt's own file dialog. A native
            // dialog has no such child, so this works only with the Qt one.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(names.join(QLatin1Char(' ')));
            // QFileDialog::accept() is protected, so it is called by name through the meta-object
            // system.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QTest::mouseClick(button(editor, QStringLiteral("추가")), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("목록에 추가"));
        // One call per file, not one call for the whole selection.
        QCOMPARE(spy.count(QStringLiteral("ListAdd")), 3);
        QCOMPARE(editor->findChild<QListWidget*>(QStringLiteral("listEntries"))->count(), 3);

        // The name is given without a suffix, and the exported file must appear with .m3u added.
        const QString target = dir.filePath(QStringLiteral("play"));
        test::answerFile(target, &title);
        QTest::mouseClick(button(editor, QStringLiteral("내보내기")), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("목록 내보내기"));
        QCOMPARE(spy.count(QStringLiteral("ListExport")), 1);
        QTRY_VERIFY(QFileInfo::exists(target + QStringLiteral(".m3u")));
        delete editor;
    }

    // --- the slideshow settings ------------------------------------------

    void slideshowSelectsAtOnceAndSendsOnOk()
    {
        TitleUiRig rig;
        const QUuid key = rig.add(QStringLiteral("Photos"), InputType::Photos);
        for (int i = 0; i < 3; ++i)
            rig.item(key).listItems.append(QStringLiteral("/pics/p%1.jpg").arg(i));
        // Effect names are matched with their case: "cut" is not recognised and the box falls back
        // to "Fade", while "Cut" in the next test is. OK then sends the effect shown, so "Fade" is
        // also what is expected further down.
        rig.item(key).slideEffect = QStringLiteral("cut");
        rig.item(key).slideSeconds = 5;
        CallSpy spy(rig.engine);
        // The dialog has no parent and belongs to the test. It must not delete itself on closing,
        // as its result is read after OK.
        std::unique_ptr<QDialog> dialog(ui::titleui::createSlideshowDialog(rig.engine, key, nullptr));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("슬라이드쇼 설정: Photos"));
        // Filling the fields and the photo list must not be taken for input by the operator, so
        // nothing may be sent by opening the dialog.
        QVERIFY(spy.sent.isEmpty());
        auto* effect = dialog->findChild<QComboBox*>(QStringLiteral("slideshowEffect"));
        QCOMPARE(effect->currentText(), QStringLiteral("Fade"));
        auto* interval = dialog->findChild<QSpinBox*>(QStringLiteral("slideshowInterval"));
        QCOMPARE(interval->value(), 5);

        auto* photos = dialog->findChild<QListWidget*>(QStringLiteral("slideshowPhotos"));
        // Unlike in the list editor, one click is enough and takes effect at once: row 2 sends "3"
        // and the engine selects 2.
        QTest::mouseClick(photos->viewport(), Qt::LeftButton, {}, photos->visualItemRect(photos->item(2)).center());
        QCOMPARE(spy.values(QStringLiteral("SelectIndex")), QStringList{QStringLiteral("3")});
        QCOMPARE(rig.engine.input(key)->listSelected, 2);

        interval->setFocus();
        // With the old value selected, the key replaces it. Otherwise the digit would be added to
        // the 5 already there.
        interval->selectAll();
        QTest::keyClick(interval, Qt::Key_0);
        QCOMPARE(interval->value(), 0);
        // A spin box shows its special text only while its value equals its minimum, so the text
        // for 0 depends on the minimum staying 0.
        QCOMPARE(interval->specialValueText(), QStringLiteral("자동으로 넘기지 않음"));
        QCOMPARE(interval->minimum(), 0);
        auto* box = dialog->findChild<QDialogButtonBox*>();
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(spy.values(QStringLiteral("SetPictureTransition")), QStringList{QStringLiteral("0")});
        QCOMPARE(spy.values(QStringLiteral("SetPictureEffect")), QStringList{QStringLiteral("Fade")});
        // The test never touches the duration, so 500 is what the dialog offers by itself. OK
        // sends all three settings, whether they were changed or not.
        QCOMPARE(spy.values(QStringLiteral("SetPictureEffectDuration")), QStringList{QStringLiteral("500")});
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(rig.engine.input(key)->slideSeconds, 0);
    }

    void slideshowCancelKeepsSelections()
    {
        TitleUiRig rig;
        const QUuid key = rig.add(QStringLiteral("Slides"), InputType::PowerPoint);
        for (int i = 0; i < 3; ++i)
            rig.item(key).listItems.append(QStringLiteral("/pics/s%1.png").arg(i));
        rig.item(key).slideEffect = QStringLiteral("Cut");
        CallSpy spy(rig.engine);
        std::unique_ptr<QDialog> dialog(ui::titleui::createSlideshowDialog(rig.engine, key, nullptr));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QCOMPARE(dialog->findChild<QComboBox*>(QStringLiteral("slideshowEffect"))->currentText(), QStringLiteral("Cut"));
        auto* photos = dialog->findChild<QListWidget*>(QStringLiteral("slideshowPhotos"));
        // Each click selects at once, and Cancel does not take that back: both calls stay recorded
        // and the engine keeps the last photo, index 2. Cancel only holds back the settings that
        // OK would send.
        for (int row : {1, 2})
            QTest::mouseClick(photos->viewport(), Qt::LeftButton, {}, photos->visualItemRect(photos->item(row)).center());
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(spy.values(QStringLiteral("SelectIndex")), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
        QCOMPARE(spy.count(QStringLiteral("SetPictureTransition")), 0);
        QCOMPARE(rig.engine.input(key)->listSelected, 2);
    }
};

// Supplies main() with an application object and runs the slots above. The .moc include has to
// stay below the class, since a class with Q_OBJECT declared in a .cpp file needs its generated
// code compiled in the same file.
QTEST_MAIN(InputMenusTest)
#include "tst_inputmenus.moc"
