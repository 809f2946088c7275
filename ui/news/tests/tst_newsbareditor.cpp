// The news bar editor offscreen over an engine with the news areas, with
// real clicks and keys: the window's controls and their calls, where an
// edit goes (the engine stages the operator's news bar calls on air), Air
// now, Add to list, Apply, Revert, Discard, the play buttons, closing with
// a new headline, and what refresh shows (band, header, the form with its
// clamped displays, typing kept, change marks, fit and contrast warnings);
// the headline list (rows, marks, thumbnails, the finish row, the preview)
// and its actions, pasting headlines and headline list files.

#include "engine/engine.h"
#include "engine/tests/enginefixture.h"
#include "news/bars/headlines.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/tests/newsgfxareas.h"
#include "ui/news/editorframe.h"
#include "news/bars/barstyles.h"
#include "news/bars/newsbar.h"
#include "news/core/text/textmeasure.h"
#include "platform/files.h"
#include "ui/news/editors/newsbareditor.h"
#include "ui/news/livenewspanel.h"
#include "ui/news/preparedlistpanel.h"
#include "ui/news/newsgfxui.h"
#include "ui/news/tests/newsbardesk.h"
#include "ui/news/tests/typing.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace tolv;
using ui::NewsBarEditor;

using Desk = test::BarDesk;
using test::Sent;

// Each test builds its own Desk, an engine with one news bar and its editor. live() is the bar as
// stored, staged() the changes waiting for Apply, or null when there are none, and `sent` the
// calls the editor made. Tests that write into live() directly call changed(true) so that the
// editor takes it up. Rows count from 0 in the code, but from 1 in the calls and on screen.
class TestNewsBarEditor : public QObject {
    Q_OBJECT

private slots:
    void engineStagesOperatorCallsOnAir();
    void window();
    void tabsLater();
    void shapeMenus();
    void partsAndPlay();
    void keys();
    void typedTextApplies_data();
    void typedTextApplies();
    void typedHeadlineFinishes_data();
    void typedHeadlineFinishes();
    void limits();
    void oneWindowAndRemoval();
    void airDraft();
    void airRows();
    void closingWithDraft();
    void refreshStates();
    void refreshForm_data();
    void refreshForm();
    void typingKept();
    void marks();
    void viewingDoesNotRewrite();
    void fitAndContrastWarnings();
    // Headline list and preview.
    void listMarks();
    void listOverflowAndStaged();
    void draftRow();
    void thumbnailCache();
    void measuringWidths_data();
    void measuringWidths();
    void finishRow_data();
    void finishRow();
    void preview();
    // Headline editing.
    void newRank();
    void newHeadlineAsksFirst_data();
    void newHeadlineAsksFirst();
    void useArticle();
    void moveAndDuplicate();
    void removeRows();
    void showAndNext();
    // Headline paste and list files.
    void paste();
    void listFiles();
};

void TestNewsBarEditor::engineStagesOperatorCallsOnAir()
{
    // The editor relies on the engine: the operator's news bar calls wait
    // while the bar is drawn in the programme scene; others change at once.
    Desk desk;
    desk.headlines(2);
    desk.onAir();
    FunctionCall call = test::makeCall(desk.bar.toString(), Origin::Operator, QStringLiteral("{\"programBug\":\"P\"}"));
    call.function = QStringLiteral("NewsBarSet");
    // On air the operator's change lands in a waiting copy, and the live bar keeps its empty text
    // until that copy is applied.
    QVERIFY(desk.rig.engine.dispatch(call).ok);
    QVERIFY(desk.staged());
    QCOMPARE(desk.staged()->programBug, QStringLiteral("P"));
    QCOMPARE(desk.live().programBug, QString());
    call.origin = Origin::External;
    call.value = QStringLiteral("{\"channelBug\":\"C\"}");
    // The same function from outside reaches the live bar even though an operator change is still
    // waiting.
    QVERIFY(desk.rig.engine.dispatch(call).ok);
    QCOMPARE(desk.live().channelBug, QStringLiteral("C"));
}

void TestNewsBarEditor::window()
{
    Desk desk;
    desk.headlines(2);
    NewsBarEditor* editor = desk.open();
    QCOMPARE(editor->windowTitle(), QStringLiteral("뉴스 바 편집 - Bar"));
    QCOMPARE(editor->objectName(), QStringLiteral("newsBarEditor"));
    QVERIFY(desk.find<QGroupBox>(QStringLiteral("headlineItemBox")));
    QVERIFY(desk.find<QGroupBox>(QStringLiteral("newsBarTopBandBox")));
    QVERIFY(desk.find<QGroupBox>(QStringLiteral("newsBarPlayBox")));
    QVERIFY(desk.find<QGroupBox>(QStringLiteral("newsBarOptionsBox")));
    QVERIFY(desk.find<QWidget>(QStringLiteral("newsBarContentTab")));

    // The top band fields send their own functions when editing finishes.
    auto* bug = desk.find<QLineEdit>(QStringLiteral("programBug"));
    // The field sends its text when editing finishes, which needs the focus to be there first and
    // then to leave; the Tab below does that.
    bug->setFocus();
    test::typeText(bug, QStringLiteral(" 뉴스"));
    QTest::keyClick(bug, Qt::Key_Tab);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("ProgramBugSet")});
    // The leading blank is sent and stored as typed.
    QCOMPARE(desk.sent.at(0).value, QStringLiteral(" 뉴스"));
    QCOMPARE(desk.live().programBug, QStringLiteral(" 뉴스"));
}

void TestNewsBarEditor::tabsLater()
{
    // The window opens with its content tab; a tab chosen before its turn
    // comes is built and shows the bar's values; the rest come on later
    // turns. A ticker line added while the ticker tab is not built keeps
    // the stored lines.
    Desk desk;
    desk.headlines(2);
    desk.live().placement = news::HeadlinePlacement::Tag;
    desk.live().tickerItems = {news::TickerItem{}};
    desk.live().tickerItems[0].section = QStringLiteral("경제");
    desk.live().tickerItems[0].text = QStringLiteral("증시 마감");
    desk.rig.engine.changed(true);
    // Opened directly and looked at before the event loop runs again, since the other tabs are
    // built on its later turns. Processing events between this call and the checks on tabBuilt
    // would make those fail.
    QPointer<NewsBarEditor> editor = NewsBarEditor::openFor(desk.rig.engine, desk.bar, nullptr);
    desk.editor = editor;
    QVERIFY(editor->tabBuilt(NewsBarEditor::ContentTab));
    for (NewsBarEditor::Tab tab : {NewsBarEditor::TemplateTab, NewsBarEditor::ColourTab, NewsBarEditor::TickerTab})
        QVERIFY(!editor->tabBuilt(tab));
    QVERIFY(!desk.find<QPlainTextEdit>(QStringLiteral("tickerItems")));
    QVERIFY(desk.find<QLineEdit>(QStringLiteral("programBug")));

    auto* tabs = desk.find<QTabWidget>(QStringLiteral("editorTabs"));
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    // The Tab values are used as positions in the tab bar, so the order of that enum and the order
    // in which the tabs are added have to agree.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(NewsBarEditor::TickerTab).center());
    QVERIFY(editor->tabBuilt(NewsBarEditor::TickerTab));
    auto* ticker = desk.find<QPlainTextEdit>(QStringLiteral("tickerItems"));
    QVERIFY(ticker);
    // The ticker field shows one item per line, as the section, a bar and the text.
    QCOMPARE(ticker->toPlainText(), QStringLiteral("경제|증시 마감"));
    QVERIFY(ticker->isVisible());

    // The remaining tabs need turns of the event loop, so this has to be a check that retries.
    QTRY_VERIFY(editor->tabBuilt(NewsBarEditor::TemplateTab) && editor->tabBuilt(NewsBarEditor::ColourTab));
    auto* placement = desk.find<QComboBox>(QStringLiteral("newsBarPlacement"));
    QVERIFY(placement);
    QCOMPARE(placement->currentData().toString(), news::placementId(news::HeadlinePlacement::Tag));
    // Setting a control's value can look like an edit. If filling a tab sent anything, merely
    // opening the window could change the bar.
    QVERIFY(desk.sent.isEmpty()); // building and filling tabs sends nothing

    // A second window: a line added before its ticker tab exists.
    Desk other;
    other.live().tickerItems = desk.live().tickerItems;
    other.rig.engine.changed(true);
    NewsBarEditor* second = NewsBarEditor::openFor(other.rig.engine, other.bar, nullptr);
    other.editor = second;
    QVERIFY(!second->tabBuilt(NewsBarEditor::TickerTab));
    // The call has to build the tab and load the stored lines before it adds its own. Adding to an
    // empty field and sending that would drop "증시 마감"; instead the new line becomes the second
    // item, and {date} makes it a date.
    second->insertTickerLine(QStringLiteral("오늘|{date}"));
    QVERIFY(second->tabBuilt(NewsBarEditor::TickerTab));
    QCOMPARE(other.live().tickerItems.size(), 2);
    QCOMPARE(other.live().tickerItems.at(0).text, QStringLiteral("증시 마감"));
    QCOMPARE(other.live().tickerItems.at(1).kind, news::TickerKind::Date);
}

void TestNewsBarEditor::shapeMenus()
{
    Desk desk;
    desk.headlines(2);
    // Something other than the default, so that a shape entry which rebuilt the headline from
    // scratch would be noticed.
    desk.live().items[0].lines = 2;
    desk.rig.engine.changed(true);
    NewsBarEditor* editor = desk.open();
    auto* shape = desk.find<QToolButton>(QStringLiteral("itemShape"));
    // A chip entry changes the edited headline at once and keeps the rest.
    QVERIFY(shape);
    QVERIFY(desk.menuEntry(shape, QStringLiteral("순위")));
    QVERIFY(desk.newButton());
    desk.menuEntry(shape, QStringLiteral("순위"))->trigger();
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("NewsBarSet")});
    QCOMPARE(desk.live().items[0].chip, news::HeadlineChip::Rank);
    // The headline had no rank chip before, so it starts with rank 1.
    QCOMPARE(desk.live().items[0].rank, 1);
    QCOMPARE(desk.live().items[0].text, QStringLiteral("글 1"));
    QCOMPARE(desk.live().items[0].lines, 2);
    // Compared as a whole item: the call sends the list, and the headline that is not edited must
    // come through it unchanged.
    QCOMPARE(desk.live().items[1], test::headline(QStringLiteral("h2"), QStringLiteral("글 2")));
    QVERIFY(desk.find<QSpinBox>(QStringLiteral("headlineRank"))->isVisibleTo(editor));
    desk.menuEntry(shape, QStringLiteral("인용형 (인물 + 발언)"))->trigger();
    QCOMPARE(desk.live().items[0].form, news::HeadlineForm::Quote);
    // Form and chip are separate: making the headline a quote leaves the rank chip it was given
    // before.
    QCOMPARE(desk.live().items[0].chip, news::HeadlineChip::Rank);
    QCOMPARE(desk.live().items[0].text, QStringLiteral("글 1"));

    // The new-headline menu starts drafts of its shapes; the list stays.
    const int sentBefore = desk.sent.size();
    desk.menuEntry(desk.newButton(), QStringLiteral("순위"))->trigger();
    QVERIFY(editor->draft && editor->editingDraft);
    QCOMPARE(editor->draft->form, news::HeadlineForm::Plain);
    QCOMPARE(editor->draft->chip, news::HeadlineChip::Rank);
    // Nothing was typed into the rank draft, so it is replaced without a question. The new draft
    // starts from the defaults and does not inherit the rank chip.
    desk.menuEntry(desk.newButton(), QStringLiteral("인용형 (인물 + 발언)"))->trigger();
    QCOMPARE(editor->draft->form, news::HeadlineForm::Quote);
    QCOMPARE(editor->draft->chip, news::HeadlineChip::None);
    // A draft lives in the editor alone until it is added or aired; starting one makes no call.
    QCOMPARE(desk.sent.size(), sentBefore);
    QCOMPARE(desk.live().items.size(), 2);
}

void TestNewsBarEditor::partsAndPlay()
{
    Desk desk;
    desk.headlines(1);
    desk.open();
    QCheckBox* top = nullptr;
    // The box is found by its label among those of the options group.
    for (QCheckBox* box : desk.find<QGroupBox>(QStringLiteral("newsBarOptionsBox"))->findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("상단 띠"))
            top = box;
    QVERIFY(top);
    QTest::mouseClick(top, Qt::LeftButton);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("NewsBarSet")});
    // All three parts are sent even though one changed. They are compared as objects, so the order
    // of the keys in the text does not matter.
    QCOMPARE(QJsonDocument::fromJson(desk.sent.at(0).value.toUtf8()).object(),
             QJsonDocument::fromJson("{\"parts\":{\"top\":false,\"headline\":true,\"ticker\":true}}").object());
    QVERIFY(!desk.live().partTop && desk.live().partHeadline && desk.live().partTicker);

    // "빼기" takes the headline out at once; the button then reads "넣기".
    desk.onAir();
    desk.sent.clear();
    auto* inOut = desk.find<QPushButton>(QStringLiteral("headlineInOut"));
    QCOMPARE(inOut->text(), QStringLiteral("빼기"));
    QTest::mouseClick(inOut, Qt::LeftButton);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("HeadlineInOut")});
    QVERIFY(!desk.live().headlineIn);
    QCOMPARE(inOut->text(), QStringLiteral("넣기"));
    // Taking the headline out is a play action, so on air it takes effect at once and leaves
    // nothing waiting, unlike the edits sent with NewsBarSet.
    QVERIFY(!desk.staged());
}

void TestNewsBarEditor::keys()
{
    Desk desk;
    desk.headlines(2);
    NewsBarEditor* editor = desk.open();
    // Return in the next-headline field inserts it and presses no default button.
    auto* next = desk.find<QLineEdit>(QStringLiteral("nextHeadline"));
    next->setFocus();
    test::typeText(next, QStringLiteral("새 소식"));
    QTest::keyClick(next, Qt::Key_Return);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("HeadlineInsertNext")});
    QCOMPARE(desk.live().items.size(), 3);
    // "Next" means right after the current headline: with the first one current the new text
    // becomes the second of three.
    QCOMPARE(desk.live().items[1].text, QStringLiteral("새 소식"));
    // The field is emptied after a successful insert, ready for the next headline.
    QVERIFY(next->text().isEmpty());

    // Ctrl+Return and Ctrl+Enter do nothing unstaged and apply when staged.
    auto* text = desk.find<QLineEdit>(QStringLiteral("headlineText"));
    text->setFocus();
    desk.sent.clear();
    QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);
    // Enter on the number pad arrives as another key and with the keypad modifier, so it needs a
    // check of its own.
    QTest::keyClick(text, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QVERIFY(!desk.functions().contains(QStringLiteral("NewsBarApply")));
    desk.onAir();
    // Each round stages a topic and applies it with one of the two shortcuts. The focus is moved
    // to a combo box first, to show that the shortcut belongs to the window and not to a text
    // field.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Return, Qt::KeyboardModifiers(Qt::ControlModifier)},
          std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::ControlModifier | Qt::KeypadModifier)}}) {
        auto* topic = desk.find<QLineEdit>(QStringLiteral("topic"));
        topic->setFocus();
        test::typeText(topic, QStringLiteral("가"));
        QTest::keyClick(topic, Qt::Key_Tab);
        QVERIFY(desk.staged());
        QWidget* from = desk.find<QComboBox>(QStringLiteral("newsBarComposition"));
        from->setFocus();
        QTest::keyClick(from, key, modifiers);
        QVERIFY(!desk.staged());
        QVERIFY(desk.live().topic.endsWith(QStringLiteral("가")));
    }
    // One apply for each round; the edits in between are in the same log, so only these are
    // counted.
    QCOMPARE(desk.functions().count(QStringLiteral("NewsBarApply")), 2);
    Q_UNUSED(editor);
}

// One field of the headline and one of the bar, as the two are stored in different places; with
// three ways to apply that makes six rows.
void TestNewsBarEditor::typedTextApplies_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("how"); // 0 Ctrl+Return, 1 Ctrl+Enter on the keypad, 2 a click on Apply
    for (const char* field : {"headlineText", "topic"}) {
        QTest::newRow(QByteArray(field) + " Ctrl+Return") << QString::fromLatin1(field) << 0;
        QTest::newRow(QByteArray(field) + " Ctrl+Enter") << QString::fromLatin1(field) << 1;
        QTest::newRow(QByteArray(field) + " Apply") << QString::fromLatin1(field) << 2;
    }
}

void TestNewsBarEditor::typedTextApplies()
{
    // On air, the text still being typed (no Tab, no Return) goes out with
    // the shortcuts and with Apply, which is enabled while it is typed.
    QFETCH(QString, field);
    QFETCH(int, how);
    Desk desk;
    desk.headlines(2);
    desk.onAir();
    NewsBarEditor* editor = desk.open();
    auto* edit = desk.find<QLineEdit>(field);
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    // Nothing is staged and nothing typed yet, so there is nothing to apply.
    QVERIFY(!editor->applyButton()->isEnabled());
    test::typeText(edit, QStringLiteral("Breaking"));
    QVERIFY(edit->hasFocus());
    QVERIFY(!desk.staged());
    // The button has to follow the typing itself: nothing has been sent yet, so the engine knows
    // of no change.
    QVERIFY(editor->applyButton()->isEnabled());
    if (how == 0)
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    else if (how == 1)
        QTest::keyClick(edit, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    else
        QTest::mouseClick(editor->applyButton(), Qt::LeftButton);
    // The typed text has to be sent first and applied after. In the other order the apply would
    // find nothing, and the text would be left waiting in the staged bar.
    QVERIFY(!desk.staged());
    // Only the apply is counted, because the call that carries the typed text is in the log as
    // well.
    QCOMPARE(desk.functions().count(QStringLiteral("NewsBarApply")), 1);
    if (field == QLatin1String("topic"))
        QCOMPARE(desk.live().topic, QStringLiteral("Breaking"));
    else
        QCOMPARE(desk.live().items[0].text, QStringLiteral("Breaking"));
    QCOMPARE(edit->text(), QStringLiteral("Breaking"));
    // Nothing typed since: Apply is disabled again and the shortcut sends nothing.
    QVERIFY(!editor->applyButton()->isEnabled());
    desk.sent.clear();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    // Text that was already sent must not count as typed again, or each press of the shortcut
    // would send it once more.
    QVERIFY(desk.sent.isEmpty());
}

void TestNewsBarEditor::typedHeadlineFinishes_data()
{
    QTest::addColumn<bool>("onAir");
    QTest::addColumn<bool>("air"); // finished with Air Now, else with Add to List
    QTest::newRow("add, off air") << false << false;
    QTest::newRow("air, off air") << false << true;
    QTest::newRow("add, on air") << true << false;
    QTest::newRow("air, on air") << true << true;
}

void TestNewsBarEditor::typedHeadlineFinishes()
{
    // A new headline typed key by key (no Return, no Tab): while the field
    // holds text, Add to List and Air Now are enabled and no warning says
    // the text is empty; a click on either takes the text as typed. Typed
    // away again, the warning and the disabled buttons come back.
    QFETCH(bool, onAir);
    QFETCH(bool, air);
    const QString empty = QStringLiteral("헤드라인 글이 비어 있습니다.");
    Desk desk;
    desk.headlines(2);
    if (onAir)
        desk.onAir();
    NewsBarEditor* editor = desk.open();
    auto* edit = desk.find<QLineEdit>(QStringLiteral("headlineText"));
    auto* warnings = editor->findChild<QLabel*>(QStringLiteral("editorWarnings"));
    QVERIFY(edit && warnings);
    // Choosing a shape starts the draft and puts the cursor in its text field, so the typing below
    // needs no click.
    desk.menuEntry(desk.newButton(), QStringLiteral("일반"))->trigger();
    QVERIFY(editor->draft && editor->editingDraft);
    QVERIFY(edit->hasFocus());
    QVERIFY(warnings->text().contains(empty));
    QVERIFY(!editor->addToListButton()->isEnabled());
    QVERIFY(!editor->airNowButton()->isEnabled());

    test::typeText(edit, QStringLiteral("Storm"));
    QVERIFY(edit->hasFocus());
    // The buttons and the warning follow the characters in the field; the engine is not involved
    // before one of the buttons is clicked.
    QVERIFY(desk.sent.isEmpty());
    QVERIFY2(!warnings->text().contains(empty), qPrintable(warnings->text()));
    QVERIFY(editor->addToListButton()->isEnabled());
    QVERIFY(editor->airNowButton()->isEnabled());
    // Typed away: empty again, as the field is.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(edit->text().isEmpty());
    QVERIFY(warnings->text().contains(empty));
    QVERIFY(!editor->addToListButton()->isEnabled());
    QVERIFY(!editor->airNowButton()->isEnabled());
    // Blanks alone are no text either.
    test::typeText(edit, QStringLiteral("  "));
    QVERIFY(warnings->text().contains(empty));
    QVERIFY(!editor->addToListButton()->isEnabled());
    // Selects the two blanks, so the text typed next replaces them instead of following them.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    test::typeText(edit, QStringLiteral("Storm warning"));
    QVERIFY(!warnings->text().contains(empty));

    QTest::mouseClick(air ? editor->airNowButton() : editor->addToListButton(), Qt::LeftButton);
    QVERIFY(!editor->draft);
    // Where the result is to be found: Add to List on air leaves it in the staged bar. Air Now
    // applies it, and off air nothing is staged, so in those cases it is in the live bar.
    const news::NewsBarSettings& shown = desk.staged() && !air ? *desk.staged() : desk.live();
    QCOMPARE(shown.items.size(), 3);
    // Air Now inserts after the current headline, index 0, and so at 1; Add to List appends to the
    // two there are and so at 2.
    const int at = air ? 1 : 2;
    QCOMPARE(shown.items[at].text, QStringLiteral("Storm warning"));
    if (air)
        QCOMPARE(desk.live().current, 1);
    else
        QCOMPARE(desk.live().current, 0);

    // A listed headline typed empty says so before the field is left, and
    // nothing goes out until then.
    desk.sent.clear();
    // Back from the finished draft to a headline that is already in the list, where an emptied
    // field has to warn in the same way.
    editor->editRow(0);
    edit->setFocus();
    QVERIFY(!warnings->text().contains(empty));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(edit->hasFocus());
    QVERIFY(warnings->text().contains(empty));
    QVERIFY(desk.sent.isEmpty());
}

void TestNewsBarEditor::limits()
{
    Desk desk;
    desk.open();
    auto* rank = desk.find<QSpinBox>(QStringLiteral("headlineRank"));
    // The limits of the controls. Stored values can lie outside them; refreshForm() shows what the
    // form makes of those.
    QCOMPARE(rank->minimum(), 1);
    QCOMPARE(rank->maximum(), 999);
    auto* seconds = desk.find<QSpinBox>(QStringLiteral("autoSeconds"));
    QCOMPARE(seconds->minimum(), 2);
    QCOMPARE(seconds->maximum(), 600);
    const std::pair<const char*, int> lengths[] = {
        {"topicA", 4}, {"topicB", 4}, {"programBug", 20}, {"channelBug", 12}, {"topic", 24}};
    // A longer text is cut while it is typed, so these lengths decide what an operator can enter
    // at all.
    for (const auto& [name, length] : lengths)
        QCOMPARE(desk.find<QLineEdit>(QLatin1String(name))->maxLength(), length);
}

void TestNewsBarEditor::oneWindowAndRemoval()
{
    Desk desk;
    NewsBarEditor* first = desk.open();
    // There is one window for each bar: asking for it again returns the one that is open instead
    // of making a second.
    QCOMPARE(NewsBarEditor::openFor(desk.rig.engine, desk.bar, nullptr), first);
    int count = 0;
    // Counts over the whole application, so a window left behind by an earlier test would show up
    // here too.
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<NewsBarEditor*>(widget) ? 1 : 0;
    QCOMPARE(count, 1);
    // The input settings' content editor opens the same window.
    QVERIFY(ui::newsgfxui::openContentEditor(desk.rig.engine, desk.bar, nullptr));
    QVERIFY(first->isVisible());
    QVERIFY(desk.rig.engine.dispatch(QStringLiteral("RemoveInput"), desk.bar.toString()).ok);
    // The window goes when its input is removed, but a widget may be deleted only on a later turn
    // of the event loop, so this waits for the pointer to clear.
    QTRY_VERIFY(!desk.editor);
}

void TestNewsBarEditor::airDraft()
{
    // A draft marked "draft" cannot be aired, but it can be added.
    {
        Desk desk;
        desk.headlines(2);
        NewsBarEditor* editor = desk.open();
        news::HeadlineItem item = test::headline(QString(), QStringLiteral("초안 글"));
        // Approval guards what goes on air, not what is kept in the list: the same item is refused
        // by the first button and taken by the second.
        item.approved = false;
        desk.showDraft(item);
        QTest::mouseClick(editor->airNowButton(), Qt::LeftButton);
        QVERIFY(desk.sent.isEmpty());
        // The refused draft stays in the editor, so nothing written is lost.
        QVERIFY(editor->draft);
        QTest::mouseClick(editor->addToListButton(), Qt::LeftButton);
        QCOMPARE(desk.functions(), QStringList{QStringLiteral("NewsBarSet")});
        QCOMPARE(desk.live().items.size(), 3);
        QVERIFY(!desk.live().items[2].approved);
        // The draft had no id; it gets one on entering the list.
        QVERIFY(!desk.live().items[2].id.isEmpty());
        QVERIFY(!editor->draft);
        QCOMPARE(editor->statusMessage, QStringLiteral("목록 3번에 넣었습니다. 송출 화면은 그대로입니다."));
    }
    // Aired on air with the headline taken out: staged list, apply, select, in.
    {
        Desk desk;
        desk.headlines(2);
        // With the second of two headlines current, the place after the current one is also the
        // end of the list: index 2, number 3.
        desk.live().current = 1;
        desk.live().headlineIn = false;
        desk.onAir();
        NewsBarEditor* editor = desk.open();
        desk.showDraft(test::headline(QString(), QStringLiteral("속보 글")));
        QTest::mouseClick(editor->airNowButton(), Qt::LeftButton);
        // The order is what makes this work. The list with the new headline is staged and applied
        // first, because selecting number 3 needs a live list that has it. The headline is put in
        // last, when the right one is already selected, so the old one does not appear in between.
        QCOMPARE(desk.functions(), (QStringList{QStringLiteral("NewsBarSet"), QStringLiteral("NewsBarApply"),
                                                QStringLiteral("HeadlineSelect"), QStringLiteral("HeadlineIn")}));
        QCOMPARE(desk.sent.at(2).value, QStringLiteral("3"));
        QVERIFY(!desk.staged());
        QCOMPARE(desk.live().items.size(), 3);
        QCOMPARE(desk.live().items[2].text, QStringLiteral("속보 글"));
        QCOMPARE(desk.live().current, 2);
        QVERIFY(desk.live().headlineIn);
        QCOMPARE(editor->statusMessage, QStringLiteral("3번 헤드라인을 송출했습니다."));
    }
}

void TestNewsBarEditor::airRows()
{
    Desk desk;
    desk.headlines(3);
    desk.onAir();
    NewsBarEditor* editor = desk.open();
    // The current row, nothing staged, headline in: nothing to do.
    QTest::mouseClick(editor->airNowButton(), Qt::LeftButton);
    QVERIFY(desk.sent.isEmpty());
    // Another row goes on air with its number.
    editor->editedRow = 2;
    // The row is set directly, so the editor has to be refreshed before its button acts for that
    // row.
    editor->refresh();
    QTest::mouseClick(editor->airNowButton(), Qt::LeftButton);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("HeadlineSelect")});
    QCOMPARE(desk.sent.at(0).value, QStringLiteral("3"));
    QCOMPARE(desk.live().current, 2);
    // The aired row is now the current one, and editing the current headline is written as -1.
    QCOMPARE(editor->editedRow, -1);
}

void TestNewsBarEditor::closingWithDraft()
{
    Desk desk;
    desk.headlines(2);
    NewsBarEditor* editor = desk.open();
    // A draft not shown (another row edited) is asked about too; an empty
    // draft cannot be added, so the window stays.
    desk.showDraft(news::HeadlineItem());
    // Leaves the draft in place but out of the form, with the second headline shown instead.
    editor->editingDraft = false;
    editor->editedRow = 1;
    editor->refresh();
    // One answer for each question expected; the counter below shows that the question was really
    // asked.
    desk.answers = {NewsBarEditor::LeaveAnswer::AddToList};
    editor->close();
    QCOMPARE(desk.asked, 1);
    QVERIFY(desk.editor && editor->isVisible());
    QVERIFY(editor->draft);
    desk.answers = {NewsBarEditor::LeaveAnswer::Cancel};
    // Escape has to go through the same question as closing the window, or it would drop the draft
    // silently.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(desk.asked, 2);
    QVERIFY(editor->isVisible());
    desk.answers = {NewsBarEditor::LeaveAnswer::Discard};
    editor->close();
    QCOMPARE(desk.asked, 3);
    // After Discard the window closes and is deleted; the deletion may come a turn later, hence
    // the wait.
    QTRY_VERIFY(!desk.editor);
    QCOMPARE(desk.live().items.size(), 2);
}

void TestNewsBarEditor::refreshStates()
{
    Desk desk;
    NewsBarEditor* editor = desk.open();
    // No headlines, no draft.
    QVERIFY(!desk.find<QGroupBox>(QStringLiteral("headlineItemBox"))->isEnabled());
    // With neither a headline nor a draft there is nothing these controls could edit.
    QVERIFY(!desk.find<QToolButton>(QStringLiteral("itemShape"))->isEnabled());
    QVERIFY(!editor->stagedBandWidget()->isVisibleTo(editor));
    bool found = false;
    // The label is found by its text among all labels of the window.
    for (QLabel* label : editor->findChildren<QLabel*>())
        found = found || label->text() == QStringLiteral("헤드라인 없음");
    QVERIFY(found);

    desk.headlines(3);
    desk.live().current = 1;
    desk.rig.engine.changed(true);
    // Choosing the current headline means choosing none.
    editor->editedRow = 1;
    editor->refresh();
    // -1 stands for "follow the current headline". Storing 1 here would keep the editor on that
    // row when another headline becomes current.
    QCOMPARE(editor->editedRow, -1);
    QVERIFY(!editor->stagedBandWidget()->isVisibleTo(editor));
    // Another row off air: the blue band with its number, no apply or revert.
    editor->editedRow = 2;
    editor->refresh();
    QCOMPARE(editor->editedRow, 2);
    QVERIFY(editor->stagedBandWidget()->isVisibleTo(editor));
    // Off air the band only says which row is being edited: changes take effect at once, so there
    // is nothing to apply or revert and both buttons are hidden.
    QCOMPARE(editor->stagedBandWidget()->mode(), ui::EditorStagedBand::OffAir);
    QVERIFY(editor->onAirLabel()->text().startsWith(QStringLiteral("3번 헤드라인을 고치는 중")));
    QVERIFY(!editor->applyButton()->isVisibleTo(editor));
    QVERIFY(!editor->revertButton()->isVisibleTo(editor));
    // The same on air keeps mode 0 and the on-air text.
    desk.onAir();
    QCOMPARE(editor->editedRow, 2);
    // Going on air changes the band's meaning but keeps the edited row.
    QCOMPARE(editor->stagedBandWidget()->mode(), ui::EditorStagedBand::OnAir);
    QCOMPARE(editor->onAirLabel()->text(), QStringLiteral("송출 중: 고치는 내용은 바로 나가지 않고 [적용]을 기다립니다."));
    QVERIFY(editor->applyButton()->isVisibleTo(editor));
    // Shown but disabled: the bar is on air, yet no change is waiting.
    QVERIFY(!editor->applyButton()->isEnabled());
}

// The first columns are what is stored, the last three what the form shows for it. Values past the
// range go to its nearest end: rank 0 shows as 1, 5 lines as 2, and -1 lines as automatic. A
// person the production does not know shows as a name typed by hand.
void TestNewsBarEditor::refreshForm_data()
{
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("person");
    QTest::addColumn<int>("shownRank");
    QTest::addColumn<QString>("shownLines");
    QTest::addColumn<QString>("shownPerson");
    QTest::newRow("rank 0, lines 5") << 0 << 5 << QString() << 1 << QStringLiteral("2줄") << QStringLiteral("(이름 직접)");
    QTest::newRow("lines -1") << 7 << -1 << QString() << 7 << QStringLiteral("줄 자동") << QStringLiteral("(이름 직접)");
    QTest::newRow("rank 999, unknown person")
        << 999 << 1 << QStringLiteral("nobody") << 999 << QStringLiteral("1줄") << QStringLiteral("(이름 직접)");
}

void TestNewsBarEditor::refreshForm()
{
    QFETCH(int, rank);
    QFETCH(int, lines);
    QFETCH(QString, person);
    Desk desk;
    desk.headlines(1);
    news::HeadlineItem& item = desk.live().items[0];
    item.form = news::HeadlineForm::Quote;
    item.chip = news::HeadlineChip::Rank;
    item.rank = rank;
    item.lines = lines;
    item.person = person;
    desk.rig.engine.changed(true);
    desk.open();
    QTEST(desk.find<QSpinBox>(QStringLiteral("headlineRank"))->value(), "shownRank");
    QTEST(desk.find<QComboBox>(QStringLiteral("headlineLines"))->currentText(), "shownLines");
    QTEST(desk.find<QComboBox>(QStringLiteral("headlinePerson"))->currentText(), "shownPerson");
    // Showing a clamped value must not write it back, or opening the editor would alter the stored
    // headline.
    QVERIFY(desk.sent.isEmpty());
}

void TestNewsBarEditor::typingKept()
{
    Desk desk;
    desk.headlines(2);
    NewsBarEditor* editor = desk.open();
    auto* text = desk.find<QLineEdit>(QStringLiteral("headlineText"));
    text->setFocus();
    text->selectAll();
    test::typeText(text, QStringLiteral("abc"));
    // The engine's value changes while "abc" is still unsent in the field.
    desk.live().items[0].text = QStringLiteral("engine");
    desk.rig.engine.changed(true);
    // An ordinary refresh leaves the text being typed alone; it would otherwise vanish under the
    // operator's hands each time the engine reports a change.
    QCOMPARE(text->text(), QStringLiteral("abc"));
    // The flag asks for the form to be loaded from the headline again, typed text included.
    editor->reloadItem = true;
    editor->refresh();
    QCOMPARE(text->text(), QStringLiteral("engine"));
}

void TestNewsBarEditor::marks()
{
    Desk desk;
    desk.headlines(2);
    desk.onAir();
    NewsBarEditor* editor = desk.open();
    auto* text = desk.find<QLineEdit>(QStringLiteral("headlineText"));
    auto* topic = desk.find<QLineEdit>(QStringLiteral("topic"));
    text->setFocus();
    text->selectAll();
    test::typeText(text, QStringLiteral("new"));
    QTest::keyClick(text, Qt::Key_Tab);
    QVERIFY(desk.staged());
    // The edit is in the waiting copy only; the programme still shows the old text.
    QCOMPARE(desk.staged()->items[0].text, QStringLiteral("new"));
    QCOMPARE(desk.live().items[0].text, QStringLiteral("글 1"));
    // A field whose staged value differs from the live one carries the property "staged"; the
    // topic was not touched and stays unmarked.
    QVERIFY(text->property("staged").toBool());
    QVERIFY(!topic->property("staged").toBool());
    QVERIFY(editor->applyButton()->isEnabled());
    QCOMPARE(editor->stagedBandWidget()->mode(), ui::EditorStagedBand::Pending);
    QTest::mouseClick(editor->revertButton(), Qt::LeftButton);
    QVERIFY(!desk.staged());
    QVERIFY(!text->property("staged").toBool());
    // Revert drops the waiting copy and also puts the live text back into the field.
    QCOMPARE(text->text(), QStringLiteral("글 1"));
}

void TestNewsBarEditor::viewingDoesNotRewrite()
{
    // Viewing a headline the controls cannot show as stored (rank 999,
    // lines 5, an unknown person, a long topic) and finishing sends nothing of it.
    Desk desk;
    desk.headlines(1);
    news::HeadlineItem& item = desk.live().items[0];
    item.form = news::HeadlineForm::Quote;
    item.chip = news::HeadlineChip::Rank;
    item.rank = 999;
    item.lines = 5;
    item.person = QStringLiteral("nobody");
    item.name = QStringLiteral("홍길동");
    // A copy, not another reference: adding the draft below replaces the list that `item` points
    // into.
    const news::HeadlineItem stored = item;
    desk.rig.engine.changed(true);
    NewsBarEditor* editor = desk.open();
    desk.showDraft(test::headline(QString(), QStringLiteral("초안")));
    QTest::mouseClick(editor->addToListButton(), Qt::LeftButton);
    QCOMPARE(desk.live().items.size(), 2);
    QCOMPARE(desk.live().items[0].rank, 999);
    // The call carries the whole list, so the viewed headline travels along. It has to be sent as
    // stored, with 5 lines and the unknown person, and not as the form shows it.
    QCOMPARE(desk.sentItems(0).at(0).toObject(), news::headlineItemToJson(stored));
    // Viewing it and leaving its fields sends nothing.
    editor->editedRow = -1;
    // Loads the first headline into the form again after the draft has been in it.
    editor->reloadItem = true;
    editor->refresh();
    desk.sent.clear();
    auto* text = desk.find<QLineEdit>(QStringLiteral("headlineText"));
    text->setFocus();
    // Tab finishes editing a field in which nothing was changed, and that must not count as an
    // edit.
    QTest::keyClick(text, Qt::Key_Tab);
    QVERIFY(desk.sent.isEmpty());
}

void TestNewsBarEditor::fitAndContrastWarnings()
{
    Desk desk;
    desk.headlines(2);
    // 400 syllables cannot fit the headline box. The two colours are both very dark, so the
    // contrast warning is due for each headline.
    desk.live().items[1].text = QString(400, QChar(0xAC00));
    desk.live().colours.headlineText = QColor(20, 20, 40);
    desk.live().colours.headlineFill = QColor(10, 10, 30);
    desk.rig.engine.changed(true);
    NewsBarEditor* editor = desk.open();
    auto* warnings = editor->findChild<QLabel*>(QStringLiteral("editorWarnings"));
    QVERIFY(warnings);
    // The current headline: the engine's own fit decides; the contrast follows.
    QVERIFY(!warnings->text().contains(QStringLiteral("다 들어가지 않습니다")));
    QVERIFY(warnings->text().contains(QStringLiteral("대비가 낮습니다: 헤드라인 글자 / 바 ")));
    QVERIFY(warnings->text().contains(QStringLiteral(":1 (4.5:1 이상 권장)")));
    // For the current headline the editor takes the engine's word on the fit, so the flag is set
    // by hand here, although its text is short.
    desk.live().textOverflow = true;
    desk.rig.engine.changed(true);
    QVERIFY(warnings->text().startsWith(
        QStringLiteral("지금 헤드라인이 칸에 다 들어가지 않습니다. 미리보기에 빨간 테두리가 보입니다.")));
    // Another row is measured in its box.
    desk.clickRow(1);
    // This row is not being drawn, so the engine has no result for it and the editor measures the
    // long text itself. The flag set above does not decide here, and the wording of the warning
    // differs.
    QCOMPARE(editor->editedRow, 1);
    QVERIFY(warnings->text().startsWith(QStringLiteral("헤드라인 칸에 다 들어가지 않습니다: 줄이세요.")));
    QVERIFY(warnings->text().contains(QStringLiteral("대비가 낮습니다")));
}

void TestNewsBarEditor::listMarks()
{
    Desk desk;
    desk.headlines(1);
    NewsBarEditor* editor = desk.open();
    auto* panel = editor->findChild<ui::PreparedListPanel*>();
    QCOMPARE(desk.list()->count(), 1);
    // A row reads number, mark, shape, and the text on the next line. Off air the mark says that
    // this headline is the current one, not that it is on air.
    QCOMPARE(desk.rowText(0), QStringLiteral("1. [● 지금]  일반\n글 1"));
    QVERIFY(!desk.list()->item(0)->icon().isNull());
    QVERIFY(desk.showsLabel(QStringLiteral("[+ 새 헤드라인]으로 헤드라인을 여러 개 준비해 두고, 눌러서 바꿉니다 (◀ 이전 "
                                           "헤드라인 / 다음 헤드라인 ▶).")));
    // With a single headline there is nothing to step to, so both buttons are off.
    QVERIFY(!panel->button(QStringLiteral("next"))->isEnabled());
    QVERIFY(!panel->button(QStringLiteral("previous"))->isEnabled());

    desk.headlines(4);
    desk.live().current = 3;
    desk.rig.engine.changed(true);
    // The list wraps around: with the last of four current, the first is marked as the next one.
    QCOMPARE(desk.rowText(0), QStringLiteral("1. [다음]  일반\n글 1"));
    QCOMPARE(desk.rowText(1), QStringLiteral("2. 일반\n글 2"));
    QCOMPARE(desk.rowText(3), QStringLiteral("4. [● 지금]  일반\n글 4"));
    QCOMPARE(panel->currentRow(), 3);
    QVERIFY(desk.showsLabel(QStringLiteral("헤드라인 4개 · 지금 4번 · 다음 헤드라인 ▶ = 1번. 한 번 눌러 고치고, 두 번 "
                                           "눌러 내보냅니다 (HeadlineNext / HeadlinePrevious로도 바꿉니다).")));
    QVERIFY(panel->button(QStringLiteral("next"))->isEnabled());

    desk.onAir();
    QCOMPARE(desk.rowText(3), QStringLiteral("4. [● 송출 중]  일반\n글 4"));
    desk.live().headlineIn = false;
    desk.rig.engine.changed(true);
    // The on-air mark needs both: the bar on air and the headline in. Taken out, the row falls
    // back to being the current one.
    QCOMPARE(desk.rowText(3), QStringLiteral("4. [● 지금]  일반\n글 4"));

    // Shapes: quote, rank, topic, breaking, draft status; a blank text.
    news::HeadlineItem& rank = desk.live().items[0];
    rank.chip = news::HeadlineChip::Rank;
    // A stored rank below 1 is shown as 1 in the row text, as in the form.
    rank.rank = 0;
    news::HeadlineItem& topic = desk.live().items[1];
    topic.form = news::HeadlineForm::Quote;
    topic.chip = news::HeadlineChip::Topic;
    // The blanks around the first part are cut and the two parts are joined with one blank, which
    // gives "경제 속보".
    topic.topic = {QStringLiteral(" 경제 "), QStringLiteral("속보")};
    topic.approved = false;
    desk.live().items[2].text = QStringLiteral("   ");
    desk.live().items[2].chip = news::HeadlineChip::Topic;
    desk.rig.engine.changed(true);
    QCOMPARE(desk.rowText(0), QStringLiteral("1. [다음]  순위 1\n글 1"));
    QCOMPARE(desk.rowText(1), QStringLiteral("2. 인용형 · 주제 경제 속보 · 초안 (송출 안 됨)\n\u201C글 2\u201D"));
    // A topic chip without any words is shown by its kind, and a text of blanks only counts as no
    // content.
    QCOMPARE(desk.rowText(2), QStringLiteral("3. 주제 2줄\n(내용 없음)"));
}

void TestNewsBarEditor::listOverflowAndStaged()
{
    Desk desk;
    desk.headlines(2);
    desk.live().items[1].text = QString(400, QChar(0xAC00));
    desk.rig.engine.changed(true);
    NewsBarEditor* editor = desk.open();
    QListWidgetItem* over = desk.list()->item(1);
    // The warning is a line of its own in the row, with a red text colour and a tooltip; the short
    // headline gets none of them.
    QVERIFY(over->text().contains(QStringLiteral("\n⚠ ")));
    QCOMPARE(over->foreground().color(), QColor(255, 138, 128));
    QCOMPARE(over->toolTip(), QStringLiteral("헤드라인 칸에 다 들어가지 않습니다: 줄이세요."));
    QVERIFY(!desk.list()->item(0)->text().contains(QStringLiteral("⚠")));
    QCOMPARE(desk.list()->item(0)->toolTip(), QString());

    // On air a new headline waits in the staged list: dark amber past the live list.
    desk.onAir();
    QList<news::HeadlineItem> items = desk.live().items;
    items.append(test::headline(QStringLiteral("h3"), QStringLiteral("새 글")));
    QVERIFY(editor->sendItems(items, -1));
    QVERIFY(desk.staged());
    // The list shows the staged bar, so it has three rows while the live bar still has two.
    QCOMPARE(desk.list()->count(), 3);
    // Index 2 lies past the end of the live list, and the colour says that this row is not on air
    // yet. Rows the live list has keep a plain background.
    QCOMPARE(desk.list()->item(2)->background().color(), QColor(107, 77, 0));
    QCOMPARE(desk.list()->item(0)->background().style(), Qt::NoBrush);
}

void TestNewsBarEditor::draftRow()
{
    Desk desk;
    desk.headlines(2);
    NewsBarEditor* editor = desk.open();
    QAction* rank = desk.menuEntry(desk.newButton(), QStringLiteral("순위"));
    QVERIFY(rank);
    rank->trigger();
    auto* text = desk.find<QLineEdit>(QStringLiteral("headlineText"));
    test::typeText(text, QStringLiteral("abc"));
    // Tab takes the typed text into the draft, where a listed headline would be sent to the
    // engine.
    QTest::keyClick(text, Qt::Key_Tab);
    auto* panel = editor->findChild<ui::PreparedListPanel*>();
    QCOMPARE(desk.list()->count(), 3);
    QCOMPARE(desk.rowText(2), QStringLiteral("+  순위 1  (새 헤드라인 · 아직 목록에 없음)\nabc"));
    // The draft has a row but no place in the bar's list. Code that turns rows into headlines has
    // to expect the -1.
    QCOMPARE(panel->itemIndex(2), -1);
    QCOMPARE(panel->currentRow(), 2);
    QVERIFY(!desk.find<QToolButton>(QStringLiteral("itemShape"))->icon().isNull());
    // Choosing a listed row leaves the draft in its row.
    desk.clickRow(1);
    QVERIFY(!editor->editingDraft);
    QCOMPARE(panel->currentRow(), 1);
    QCOMPARE(desk.list()->count(), 3);
    // The row after the listed ones is the draft; clicking it brings back the draft with its text
    // as it was left.
    desk.clickRow(2);
    QVERIFY(editor->editingDraft);
    QCOMPARE(text->text(), QStringLiteral("abc"));
    QVERIFY(desk.sent.isEmpty());
}

void TestNewsBarEditor::thumbnailCache()
{
    Desk desk;
    NewsBarEditor* editor = desk.open();
    // Filling the window can draw thumbnails of its own, so the cache is emptied to make the
    // counts below exact.
    editor->thumbnailCache.clear();
    const news::NewsBarSettings base;
    news::HeadlineItem item = test::headline(QStringLiteral("h1"), QStringLiteral("처음"));
    const QIcon first = editor->itemThumbnail(base, QStringLiteral("p"), item);
    QCOMPARE(editor->thumbnailCache.size(), 1);
    QCOMPARE(first.availableSizes().value(0), QSize(96, 54));
    // The same key means the picture came from the cache; drawing it again would give a new one.
    QCOMPARE(editor->itemThumbnail(base, QStringLiteral("p"), item).cacheKey(), first.cacheKey());
    QCOMPARE(editor->thumbnailCache.size(), 1);
    // The cache is an ordered list of keys and pictures with the oldest in front.
    const QString oldest = editor->thumbnailCache.first().first;
    // Each number is a new text and so a new picture. With the one from above that makes 121, one
    // more than the cache holds, so the first has to go.
    for (int i = 0; i < 120; ++i)
        editor->itemThumbnail(base, QStringLiteral("p"), test::headline(QStringLiteral("h1"), QString::number(i)));
    QCOMPARE(editor->thumbnailCache.size(), 120);
    // The size alone would not tell which entry was dropped; this shows that it was the oldest.
    for (const auto& entry : std::as_const(editor->thumbnailCache))
        QVERIFY(entry.first != oldest);
    // Another prefix is another picture.
    QVERIFY(editor->itemThumbnail(base, QStringLiteral("q"), item).cacheKey() != first.cacheKey());
}

void TestNewsBarEditor::measuringWidths_data()
{
    QTest::addColumn<int>("placement");
    QTest::addColumn<bool>("chip");
    QTest::newRow("attached with chip") << int(news::HeadlinePlacement::Attached) << true;
    QTest::newRow("attached without chip") << int(news::HeadlinePlacement::Attached) << false;
    QTest::newRow("bottom with chip") << int(news::HeadlinePlacement::Bottom) << true;
    QTest::newRow("bottom without chip") << int(news::HeadlinePlacement::Bottom) << false;
    QTest::newRow("tag with chip") << int(news::HeadlinePlacement::Tag) << true;
}

void TestNewsBarEditor::measuringWidths()
{
    QFETCH(int, placement);
    QFETCH(bool, chip);
    Desk desk;
    NewsBarEditor* editor = desk.open();
    news::NewsBarSettings settings;
    settings.placement = news::HeadlinePlacement(placement);
    settings.style = news::BarStyle::Kicker;
    const news::BarStyle style = news::effectiveStyle(settings);
    // The box widths of the tag and bottom placements: the chip takes 160 pixels of 1680. For the
    // attached placement the width is worked out from the band below.
    double width = chip ? 1520 : 1680;
    if (settings.placement == news::HeadlinePlacement::Attached) {
        const auto [left, right] = news::headlineSpan(settings.placement, QRectF(0, 0, 1920, 156), chip, {}, style);
        width = right - left;
    }
    const news::ModelMeasurer measurer;
    // Around the length where the box overflows, the editor agrees with a
    // fit in exactly that box, and a box 40 pixels wider or narrower
    // disagrees somewhere.
    int agree = 0;
    bool wider = false;
    bool narrower = false;
    // 150 lengths, from 10 to 159 syllables, so that for each placement the change from fitting to
    // overflowing lies inside the range.
    for (int n = 10; n < 160; ++n) {
        news::HeadlineItem item = test::headline(QStringLiteral("h1"), QString(n, QChar(0xAC00)));
        item.chip = chip ? news::HeadlineChip::Breaking : news::HeadlineChip::None;
        const news::HeadlineText text = news::headlineText(item, {});
        // The expected result for a box of width w. The attached placement has a fit of its own
        // that depends on the style and the chip; the other two share the plain one.
        const auto fitAt = [&](double w) {
            return settings.placement == news::HeadlinePlacement::Attached
                       ? news::fitStyledHeadline(style, text, w, 0, chip, measurer).overflow
                       : news::fitHeadline(text, w, 0, false, measurer).overflow;
        };
        const bool shown = editor->overflows(settings, item, measurer);
        agree += shown == fitAt(width);
        // Agreement at the right width is not enough, as a slightly wrong box could give the same
        // result for many lengths. A box 40 pixels wider or narrower has to differ for at least
        // one length, which pins the width down to less than that.
        wider = wider || shown != fitAt(width + 40);
        narrower = narrower || shown != fitAt(width - 40);
    }
    // One for each length tried: the editor may not differ from the expected fit even once.
    QCOMPARE(agree, 150);
    QVERIFY(wider);
    QVERIFY(narrower);
}

// One row for each state of the two finish buttons. Three headlines with the first current give
// the numbers in the texts: adding goes to the end, number 4, and airing goes right after the
// current one, number 2.
void TestNewsBarEditor::finishRow_data()
{
    QTest::addColumn<int>("headlines");
    QTest::addColumn<int>("row"); // -1 the current one, -2 a draft
    QTest::addColumn<bool>("approved");
    QTest::addColumn<bool>("onAir");
    QTest::addColumn<bool>("stage");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("canAdd");
    QTest::addColumn<QString>("addTip");
    QTest::addColumn<bool>("canAir");
    QTest::addColumn<QString>("airTip");
    const QString offAdd = QStringLiteral("[목록에 넣기] 송출 화면은 그대로 두고 목록 끝(4번)에 넣습니다.");
    const QString onAdd
        = QStringLiteral("[목록에 넣기] 목록 끝(4번)에 넣습니다. 송출 중이라 [적용]을 기다립니다 (송출 화면은 그대로).");
    const QString listed = QStringLiteral("[목록에 넣기] 필요 없음: 이 헤드라인은 목록에 있고, 고친 것은 바로 반영됩니다.");
    const QString listedOn
        = QStringLiteral("[목록에 넣기] 필요 없음: 이 헤드라인은 목록에 있고, 고친 것은 [적용]을 기다립니다.");
    const QString notAired = QStringLiteral("[바로 송출] 초안은 송출되지 않습니다: 상태를 승인으로 바꾸세요.");
    QTest::newRow("draft status") << 3 << -2 << false << false << false << false << true << offAdd << false << notAired;
    QTest::newRow("draft off air")
        << 3 << -2 << true << false << false << false << true << offAdd << true
        << QStringLiteral("[바로 송출] 이 새 헤드라인이 목록 2번에 들어가 지금 헤드라인이 됩니다 (송출 중이 아님).");
    QTest::newRow("draft on air staged")
        << 3 << -2 << true << true << true << false << true << onAdd << true
        << QStringLiteral("[바로 송출] 이 새 헤드라인을 목록 2번(지금 헤드라인 다음)에 넣고 바로 송출합니다. 기다리는 "
                          "변경도 함께 나갑니다.");
    QTest::newRow("draft on air")
        << 3 << -2 << true << true << false << false << true << onAdd << true
        << QStringLiteral("[바로 송출] 이 새 헤드라인을 목록 2번(지금 헤드라인 다음)에 넣고 바로 송출합니다.");
    QTest::newRow("no headlines")
        << 0 << -1 << true << false << false << false << false
        << QStringLiteral("[목록에 넣기] [+ 새 헤드라인]으로 만든 헤드라인을 목록에 넣습니다.") << false
        << QStringLiteral("[바로 송출] 헤드라인이 없습니다: [+ 새 헤드라인]으로 만드세요.");
    QTest::newRow("row draft status") << 3 << 2 << false << false << false << false << false << listed << false
                                      << notAired;
    QTest::newRow("other row off air")
        << 3 << 2 << true << false << false << false << false << listed << true
        << QStringLiteral("[바로 송출] 3번 헤드라인이 지금 헤드라인이 됩니다 (송출 중이 아님).");
    QTest::newRow("other row on air staged")
        << 3 << 2 << true << true << true << false << false << listedOn << true
        << QStringLiteral("[바로 송출] 3번 헤드라인을 바로 송출합니다. 기다리는 변경도 함께 나갑니다.");
    QTest::newRow("other row on air") << 3 << 2 << true << true << false << false << false << listedOn << true
                                      << QStringLiteral("[바로 송출] 3번 헤드라인을 바로 송출합니다.");
    QTest::newRow("current staged") << 3 << -1 << true << true << true << false << false << listedOn << true
                                    << QStringLiteral("[바로 송출] 기다리는 변경을 지금 송출합니다 ([적용]과 같습니다).");
    QTest::newRow("current taken out") << 3 << -1 << true << true << false << true << false << listedOn << true
                                       << QStringLiteral("[바로 송출] 뺀 헤드라인을 다시 넣어 송출합니다.");
    QTest::newRow("current on air")
        << 3 << -1 << true << true << false << false << false << listedOn << false
        << QStringLiteral("[바로 송출] 이 헤드라인은 지금 송출 중입니다. 고치면 [적용]을 기다립니다.");
    QTest::newRow("current off air") << 3 << -1 << true << false << false << false << false << listed << false
                                     << QStringLiteral("[바로 송출] 이미 지금 헤드라인입니다 (송출 중이 아님).");
}

void TestNewsBarEditor::finishRow()
{
    QFETCH(int, headlines);
    QFETCH(int, row);
    QFETCH(bool, approved);
    QFETCH(bool, onAir);
    QFETCH(bool, stage);
    QFETCH(bool, taken);
    Desk desk;
    desk.headlines(headlines);
    // Only a listed row other than the current one is marked here; -1 and -2 are no indexes, and a
    // draft gets its approval further down.
    if (row >= 0)
        desk.live().items[row].approved = approved;
    desk.live().headlineIn = !taken;
    desk.rig.engine.changed(true);
    if (onAir)
        desk.onAir();
    NewsBarEditor* editor = desk.open();
    // An edit of the topic leaves a change waiting. That happens only on air, so the data sets
    // `stage` only together with `onAir`; the check after it makes sure the state asked for was
    // reached.
    if (stage)
        editor->patch(QJsonObject{{QStringLiteral("topic"), QStringLiteral("대기")}});
    QCOMPARE(desk.staged() != nullptr, stage);
    if (row == -2) {
        news::HeadlineItem item = test::headline(QString(), QStringLiteral("새 글"));
        item.approved = approved;
        desk.showDraft(item);
    } else if (row >= 0) {
        editor->editRow(row);
    }
    QTEST(editor->addToListButton()->isEnabled(), "canAdd");
    QTEST(editor->addToListButton()->toolTip(), "addTip");
    QTEST(editor->airNowButton()->isEnabled(), "canAir");
    QTEST(editor->airNowButton()->toolTip(), "airTip");
    // The hint beside the buttons repeats the tooltip of Air Now, so the reason can be read
    // without pointing at the button.
    QVERIFY(editor->finishHint()->text().contains(editor->airNowButton()->toolTip()));
}

void TestNewsBarEditor::preview()
{
    Desk desk;
    desk.headlines(3);
    NewsBarEditor* editor = desk.open();
    auto* preview = editor->findChild<QLabel*>(QStringLiteral("editorPreview"));
    QVERIFY(preview);
    QCOMPARE(preview->pixmap().size(), QSize(480, 270));
    // The key describes what the picture was drawn from. While it stays the same, a refresh keeps
    // the picture.
    const QString shown = editor->previewKey;
    QVERIFY(!shown.isEmpty());
    const qint64 picture = preview->pixmap().cacheKey();
    editor->refresh();
    QCOMPARE(preview->pixmap().cacheKey(), picture);
    // Editing another row shows that headline, taken in.
    desk.live().headlineIn = false;
    // The headline is taken out in the live bar, which would leave the preview without the text
    // being edited.
    desk.rig.engine.changed(true);
    editor->editRow(2);
    QVERIFY(editor->previewKey != shown);
    QVERIFY(preview->pixmap().cacheKey() != picture);
    // The preview is drawn from a copy of the settings with the edited row as the current headline
    // and the headline in. The live bar keeps its own values, and nothing is sent.
    QVERIFY(editor->previewKey.contains(QStringLiteral("\"current\":2")));
    QVERIFY(editor->previewKey.contains(QStringLiteral("\"headlineIn\":true")));
    QVERIFY(desk.sent.isEmpty());
}

void TestNewsBarEditor::newRank()
{
    Desk desk;
    desk.headlines(3);
    desk.live().items[0].chip = news::HeadlineChip::Rank;
    desk.live().items[0].rank = 2;
    desk.live().items[1].chip = news::HeadlineChip::Rank;
    desk.live().items[1].rank = 5;
    desk.live().items[2].chip = news::HeadlineChip::Breaking;
    desk.live().items[2].rank = 9;
    desk.rig.engine.changed(true);
    NewsBarEditor* editor = desk.open();
    desk.menuEntry(desk.newButton(), QStringLiteral("순위"))->trigger();
    QVERIFY(editor->draft);
    // One more than the highest rank among the headlines with a rank chip: 2 and 5 give 6. The 9
    // belongs to a breaking chip, which does not show a rank, so it does not count.
    QCOMPARE(editor->draft->rank, 6);
    QCOMPARE(desk.find<QSpinBox>(QStringLiteral("headlineRank"))->value(), 6);
    desk.headlines(1);
    desk.menuEntry(desk.newButton(), QStringLiteral("순위"))->trigger();
    // The single headline has no rank chip, so the ranks start at 1.
    QCOMPARE(editor->draft->rank, 1);
    QVERIFY(desk.sent.isEmpty());
}

// What becomes of a typed draft when another new headline is asked for: added at the end of the
// list, dropped, or kept. Only with Cancel does the form still show the old text; otherwise the
// new draft starts empty.
void TestNewsBarEditor::newHeadlineAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("draftText"); // the draft the form shows afterwards
    const QStringList two{QStringLiteral("글 1"), QStringLiteral("글 2")};
    QTest::newRow("add to list") << int(NewsBarEditor::LeaveAnswer::AddToList)
                                 << (two + QStringList{QStringLiteral("새로 쓴 글")}) << QString();
    QTest::newRow("discard") << int(NewsBarEditor::LeaveAnswer::Discard) << two << QString();
    QTest::newRow("cancel") << int(NewsBarEditor::LeaveAnswer::Cancel) << two << QStringLiteral("새로 쓴 글");
}

void TestNewsBarEditor::newHeadlineAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(QStringList, listed);
    QFETCH(QString, draftText);
    Desk desk;
    desk.headlines(2);
    NewsBarEditor* editor = desk.open();
    // A draft nobody typed into goes without a question.
    desk.menuEntry(desk.newButton(), QStringLiteral("일반"))->trigger();
    // The second choice replaces the untouched first draft, so the question counter stays at 0.
    desk.menuEntry(desk.newButton(), QStringLiteral("일반"))->trigger();
    QCOMPARE(desk.asked, 0);

    // A typed one is asked about, as on closing the window.
    auto* text = desk.find<QLineEdit>(QStringLiteral("headlineText"));
    text->setFocus();
    // The text is not finished with Tab or Return: what still stands in the field has to count as
    // typed.
    test::typeText(text, QStringLiteral("새로 쓴 글"));
    desk.answers = {NewsBarEditor::LeaveAnswer(answer)};
    desk.menuEntry(desk.newButton(), QStringLiteral("순위"))->trigger();
    QCOMPARE(desk.asked, 1);
    QStringList texts;
    for (const news::HeadlineItem& item : desk.live().items)
        texts << item.text;
    QCOMPARE(texts, listed);
    // There is a draft in all three cases; its text and its chip tell whether it is the old one or
    // the new one.
    QVERIFY(editor->draft && editor->editingDraft);
    QCOMPARE(editor->draft->text, draftText);
    QCOMPARE(text->text(), draftText);
    // A new draft has the shape chosen; a kept one its own.
    QCOMPARE(editor->draft->chip, draftText.isEmpty() ? news::HeadlineChip::Rank : news::HeadlineChip::None);
}

void TestNewsBarEditor::useArticle()
{
    Desk desk;
    NewsBarEditor* editor = desk.open();
    auto* panel = editor->findChild<ui::LiveNewsPanel*>();
    QVERIFY(panel);
    news::LiveArticle article;
    article.title = QString(41, QLatin1Char('a'));
    // No headlines: a new headline with the title.
    emit panel->articleChosen(article);
    QVERIFY(editor->draft && editor->editingDraft);
    // The draft gets all 41 characters; only the message is shortened.
    QCOMPARE(editor->draft->text, article.title);
    QVERIFY(desk.sent.isEmpty());
    bool flashed = false;
    // The message cuts a title of 41 characters to 39 and an ellipsis, 40 in all.
    for (QLabel* label : panel->findChildren<QLabel*>())
        flashed = flashed || label->text() == QStringLiteral("헤드라인 글에 넣었습니다: ") + QString(39, QLatin1Char('a'))
                                                 + QStringLiteral("…");
    QVERIFY(flashed);

    // With headlines the title replaces the edited headline's text.
    editor->discardDraft();
    desk.headlines(2);
    editor->editRow(1);
    article.title = QStringLiteral("속보 제목");
    emit panel->articleChosen(article);
    QVERIFY(!editor->draft);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("NewsBarSet")});
    // The title goes into the headline being edited, here the second, and not into the current
    // one.
    QCOMPARE(desk.live().items[1].text, QStringLiteral("속보 제목"));
    QCOMPARE(desk.live().items[0].text, QStringLiteral("글 1"));
    for (QLabel* label : panel->findChildren<QLabel*>())
        flashed = flashed || label->text() == QStringLiteral("헤드라인 글에 넣었습니다: 속보 제목");
    QVERIFY(flashed);
}

void TestNewsBarEditor::moveAndDuplicate()
{
    Desk desk;
    desk.headlines(4);
    desk.live().current = 2;
    desk.rig.engine.changed(true);
    NewsBarEditor* editor = desk.open();
    editor->editRow(1);
    // Moving h1 from 0 to 2 turns h1 h2 h3 h4 into h2 h3 h1 h4. The edited row and the current
    // index belong to headlines, not to places, so h2 is followed from 1 to 0 and h3 from 2 to 1.
    QVERIFY(editor->moveItem(0, 2));
    QCOMPARE(editor->editedRow, 0);
    QStringList ids;
    for (const news::HeadlineItem& item : desk.live().items)
        ids << item.id;
    QCOMPARE(ids, (QStringList{QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("h1"), QStringLiteral("h4")}));
    QCOMPARE(desk.live().current, 1); // h3 stays current
    // A move onto itself and a target past the last row are both refused before anything is sent;
    // the log still holds the one real move.
    QVERIFY(!editor->moveItem(1, 1));
    QVERIFY(!editor->moveItem(0, 4));
    QCOMPARE(desk.sent.size(), 1);

    // Duplicating the current headline: the copy follows it, the current stays.
    desk.sent.clear();
    QVERIFY(editor->duplicateItem(1));
    QCOMPARE(desk.live().items.size(), 5);
    QCOMPARE(desk.live().items[2].text, desk.live().items[1].text);
    // h1 to h4 are taken, so the copy gets h5; a copy under the same id could not be told from its
    // original.
    QCOMPARE(desk.live().items[2].id, QStringLiteral("h5"));
    QCOMPARE(desk.live().current, 1);
    // The copy becomes the edited headline, as it is the one about to be changed.
    QCOMPARE(editor->editedRow, 2);
    // Before the current one: the current index moves with its headline.
    QVERIFY(editor->duplicateItem(0));
    // The copy of row 0 goes in at 1 and pushes the current headline h3 from 1 to 2. Keeping the
    // index would have put another headline on air.
    QCOMPARE(desk.live().current, 2);
    QCOMPARE(desk.live().items[2].id, QStringLiteral("h3"));
    QVERIFY(!editor->duplicateItem(9));
    QCOMPARE(desk.sent.size(), 2);

    // On air the copy of the last headline waits past the live list and
    // stays the edited one, also after Apply.
    desk.live().current = 5;
    desk.onAir();
    QVERIFY(editor->duplicateItem(5));
    QVERIFY(desk.staged());
    QCOMPARE(desk.staged()->items.size(), 7);
    // The row is valid in the staged list of seven but past the live list of six. Checked against
    // the live list it would be thrown back to the current headline.
    QCOMPARE(editor->editedRow, 6);
    QVERIFY(desk.showsLabel(QStringLiteral("7번 헤드라인")));
    QTest::mouseClick(editor->applyButton(), Qt::LeftButton);
    QVERIFY(!desk.staged());
    QCOMPARE(desk.live().items.size(), 7);
    QCOMPARE(editor->editedRow, 6);
}

void TestNewsBarEditor::removeRows()
{
    Desk desk;
    desk.headlines(3);
    desk.onAir();
    NewsBarEditor* editor = desk.open();
    int asked = 0;
    QString question;
    // Stands in for the question box and answers No, keeping the text for the check.
    editor->setRemoveAsk([&](QWidget*, const QString&, const QString& text) {
        ++asked;
        question = text;
        return false;
    });
    auto* panel = editor->findChild<ui::PreparedListPanel*>();
    // The current headline on air asks; No keeps it.
    QCOMPARE(panel->currentRow(), 0);
    QTest::mouseClick(panel->button(QStringLiteral("remove")), Qt::LeftButton);
    // Only this row asks, because applying its removal would change the picture on air.
    QCOMPARE(asked, 1);
    QCOMPARE(question,
             QStringLiteral("지금 송출 중인 헤드라인을 지울까요? [적용]을 누르면 다음 헤드라인이 화면에 나갑니다."));
    QVERIFY(desk.sent.isEmpty());
    // Another headline goes without asking, staged on air.
    desk.clickRow(2);
    QTest::mouseClick(panel->button(QStringLiteral("remove")), Qt::LeftButton);
    QCOMPARE(asked, 1);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("HeadlineRemove")});
    QCOMPARE(desk.sent.at(0).value, QStringLiteral("3"));
    // The removed row was the edited one, so the editor goes back to following the current
    // headline.
    QCOMPARE(editor->editedRow, -1);
    QVERIFY(desk.staged());
    QCOMPARE(desk.staged()->items.size(), 2);
    // The removal waits like other edits: the live list keeps its three until Apply.
    QCOMPARE(desk.live().items.size(), 3);
    // The new headline's row: discarded, nothing sent.
    desk.sent.clear();
    desk.showDraft(test::headline(QString(), QStringLiteral("초안")));
    // The draft's row comes after the listed ones, so the remove button now means the draft.
    QCOMPARE(panel->currentRow(), desk.list()->count() - 1);
    QTest::mouseClick(panel->button(QStringLiteral("remove")), Qt::LeftButton);
    QVERIFY(!editor->draft);
    QVERIFY(desk.sent.isEmpty());
    QCOMPARE(asked, 1);
}

void TestNewsBarEditor::showAndNext()
{
    Desk desk;
    desk.headlines(3);
    desk.onAir();
    NewsBarEditor* editor = desk.open();
    // A double click puts the row on air at once, not staged.
    QListWidget* view = desk.list();
    const QPoint at = view->visualItemRect(view->item(2)).center();
    // A user's double click starts with a single one, which selects the row for editing; the
    // sequence is sent as such so that both handlers run.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    // Other calls are not ruled out here; what matters is that the row was selected and that this
    // was the last call.
    QVERIFY(desk.functions().contains(QStringLiteral("HeadlineSelect")));
    QCOMPARE(desk.sent.last().value, QStringLiteral("3"));
    QCOMPARE(desk.live().current, 2);
    QVERIFY(!desk.staged());
    // The first click made row 2 the edited one. Once it is current the editor follows it as -1.
    QCOMPARE(editor->editedRow, -1);
    QCOMPARE(desk.rowText(2), QStringLiteral("3. [● 송출 중]  일반\n글 3"));
    // Spaces only in the next-headline field do nothing and stay.
    desk.sent.clear();
    auto* next = desk.find<QLineEdit>(QStringLiteral("nextHeadline"));
    next->setFocus();
    QTest::keyClicks(next, QStringLiteral("   "));
    QTest::keyClick(next, Qt::Key_Return);
    QVERIFY(desk.sent.isEmpty());
    QCOMPARE(next->text(), QStringLiteral("   "));
    // The list panel's next button steps the live headline.
    QTest::mouseClick(editor->findChild<ui::PreparedListPanel*>()->button(QStringLiteral("next")), Qt::LeftButton);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("HeadlineNext")});
    // From the last of three headlines the step wraps around to the first.
    QCOMPARE(desk.live().current, 0);
}

void TestNewsBarEditor::paste()
{
    Desk desk;
    desk.headlines(2);
    // The person has to exist before the paste, so that a line naming it can be linked to the id.
    QVERIFY(desk.rig.engine.dispatch(QStringLiteral("PersonAdd"), QString(), R"({"id":"kim","name":"이름"})").ok);
    NewsBarEditor* editor = desk.open();
    QList<ui::PastedLines> answers;
    QStringList asked;
    // Stands in for the paste dialog and notes its title and its buttons. With no answer prepared
    // it returns an empty result, which counts as cancelled.
    editor->setPasteAsk([&](QWidget*, const QString& title, const QString&, const QString&, const QList<QString>& actions) {
        asked << title << actions;
        return answers.isEmpty() ? ui::PastedLines() : answers.takeFirst();
    });
    auto* panel = editor->findChild<ui::PreparedListPanel*>();
    QPushButton* pasteButton = panel->button(QStringLiteral("paste"));
    desk.sent.clear();
    // Cancelled: nothing.
    QTest::mouseClick(pasteButton, Qt::LeftButton);
    QCOMPARE(asked, (QStringList{QStringLiteral("헤드라인 붙여 넣기"), QStringLiteral("목록 바꾸기"),
                                 QStringLiteral("끝에 더하기")}));
    QVERIFY(desk.sent.isEmpty());
    // Replacing: the text as pasted, three headlines, the first current.
    const QString text = QStringLiteral("4|글\n\n0|둘\n   \n@이름|발언\n");
    // The number is the position of the button pressed: 0 replaces the list and 1 appends to it.
    answers = {{0, text}};
    QTest::mouseClick(pasteButton, Qt::LeftButton);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("HeadlinesSet")});
    // Replacing sends the text untouched in a single call and leaves splitting it into lines to
    // the engine.
    QCOMPARE(desk.sent.at(0).value, text);
    QCOMPARE(editor->statusMessage, QStringLiteral("목록을 헤드라인 3개로 바꿨습니다."));
    const news::NewsBarSettings& bar = desk.live();
    // Five lines, of which one is empty and one has only blanks, make three headlines.
    QCOMPARE(bar.items.size(), 3);
    QCOMPARE(bar.current, 0);
    QCOMPARE(bar.items[0].rank, 4);
    QCOMPARE(bar.items[1].text, QStringLiteral("0|둘"));
    QCOMPARE(bar.items[2].person, QStringLiteral("kim"));
    QCOMPARE(editor->editedRow, -1);
    // Appending: one call per line, trimmed.
    desk.sent.clear();
    answers = {{1, QStringLiteral("  !|속보 글 \n\n|글\n")}};
    QTest::mouseClick(pasteButton, Qt::LeftButton);
    // The blank line between them is passed over. Unlike the replacement, the editor splits the
    // text itself here.
    QCOMPARE(desk.functions(), (QStringList{QStringLiteral("HeadlineAdd"), QStringLiteral("HeadlineAdd")}));
    QCOMPARE(desk.sent.at(0).value, QStringLiteral("!|속보 글"));
    QCOMPARE(desk.sent.at(1).value, QStringLiteral("|글"));
    QCOMPARE(editor->statusMessage, QStringLiteral("헤드라인 2개를 목록 끝에 넣었습니다."));
    QCOMPARE(bar.items.size(), 5);
    QCOMPARE(bar.items[3].chip, news::HeadlineChip::Breaking);
    // An empty mark before the bar means nothing, so the line is kept whole.
    QCOMPARE(bar.items[4].text, QStringLiteral("|글"));
    QVERIFY(desk.showsLabel(QStringLiteral("헤드라인 5개 · 지금 1번 · 다음 헤드라인 ▶ = 2번. 한 번 눌러 고치고, 두 번 "
                                           "눌러 내보냅니다 (HeadlineNext / HeadlinePrevious로도 바꿉니다).")));
}

void TestNewsBarEditor::listFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Desk desk;
    QVERIFY(desk.rig.engine.dispatch(QStringLiteral("PersonAdd"), QString(), R"({"id":"kim","name":"김기자"})").ok);
    NewsBarEditor* editor = desk.open();
    QStringList names;
    QStringList titles;
    QStringList filters;
    // Stands in for the file dialog: hands out the prepared names one by one and then an empty
    // name, which is what cancelling gives.
    editor->setFileAsk([&](QWidget*, bool, const QString& title, const QString& filter) {
        titles << title;
        filters << filter;
        return names.isEmpty() ? QString() : names.takeFirst();
    });
    // An empty list writes no file.
    names = {dir.filePath(QStringLiteral("empty"))};
    editor->saveListFile();
    QCOMPARE(editor->statusMessage, QStringLiteral("저장할 헤드라인이 없습니다."));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    desk.headlines(2);
    news::HeadlineItem& quote = desk.live().items[1];
    // A quote linked to a person by id only; its own name field is left as it was.
    quote.form = news::HeadlineForm::Quote;
    quote.person = QStringLiteral("kim");
    desk.rig.engine.changed(true);
    // The suffix is added, or kept in any case.
    names = {dir.filePath(QStringLiteral("list"))};
    editor->saveListFile();
    QCOMPARE(titles.last(), QStringLiteral("헤드라인 목록 저장"));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("list.zevoheadlines"))));
    QCOMPARE(editor->statusMessage, QStringLiteral("헤드라인 목록을 저장했습니다 (2개)."));
    names = {dir.filePath(QStringLiteral("other.ZEVOHEADLINES"))};
    editor->saveListFile();
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("other.ZEVOHEADLINES"))));
    // The suffix is recognised whatever its case, so it is not added a second time.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("other.ZEVOHEADLINES.zevoheadlines"))));
    // Cancelled dialogs change nothing.
    desk.sent.clear();
    // No names are left, so both dialogs are cancelled.
    editor->saveListFile();
    editor->loadListFile();
    QVERIFY(desk.sent.isEmpty());

    // Loading appends copies with new ids; the speaker saved with its name.
    names = {dir.filePath(QStringLiteral("list.zevoheadlines"))};
    editor->loadListFile();
    QCOMPARE(titles.last(), QStringLiteral("헤드라인 목록 불러오기"));
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("NewsBarSet")});
    QCOMPARE(editor->statusMessage,
             QStringLiteral("목록 파일의 헤드라인 2개를 목록 끝에 넣었습니다. 송출 화면은 그대로입니다."));
    // The file's two headlines come after the two in the list, and the current one stays the
    // first.
    QCOMPARE(desk.live().items.size(), 4);
    QCOMPARE(desk.live().current, 0);
    QStringList ids;
    for (const news::HeadlineItem& item : desk.live().items)
        ids << item.id;
    // Returns how many duplicates were removed, so 0 means the loaded copies do not share an id
    // with the originals or each other.
    QCOMPARE(ids.removeDuplicates(), 0);
    QCOMPARE(desk.live().items[3].person, QStringLiteral("kim"));
    // The person's name was written on saving. It is what lets another production find the speaker
    // again.
    QCOMPARE(desk.live().items[3].name, QStringLiteral("김기자"));

    // In a production without that id the speaker is linked by name.
    QFile file(dir.filePath(QStringLiteral("list.zevoheadlines")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray data = file.readAll();
    file.close();
    // Changes the id in the file and leaves the name, as if the list came from a production where
    // the same person has another id.
    data.replace("\"kim\"", "\"gone\"");
    QVERIFY(platform::files::writeAtomic(dir.filePath(QStringLiteral("moved.zevoheadlines")), data));
    QCOMPARE(editor->importList(dir.filePath(QStringLiteral("moved.zevoheadlines"))), 2);
    // The last of the six headlines now listed: "gone" is unknown here, but the name leads to kim.
    QCOMPARE(desk.live().items[5].person, QStringLiteral("kim"));

    // 501 headlines: refused with the reader's words, nothing sent.
    QList<news::HeadlineItem> many;
    // One more than a list may hold. The file is written directly with the list writer, so it is
    // the reading side that has to refuse it.
    for (int i = 0; i < 501; ++i)
        many << test::headline(QStringLiteral("h%1").arg(i + 1), QStringLiteral("글"));
    QVERIFY(platform::files::writeAtomic(dir.filePath(QStringLiteral("many.zevoheadlines")), news::headlineListFile(many)));
    desk.sent.clear();
    // -1 stands for a failure, where a good import returns the number of headlines added.
    QCOMPARE(editor->importList(dir.filePath(QStringLiteral("many.zevoheadlines"))), -1);
    QCOMPARE(editor->statusMessage, QStringLiteral("목록 파일을 읽지 못했습니다: A headline list has 1-500 items."));
    QVERIFY(desk.sent.isEmpty());
    QCOMPARE(editor->importList(dir.filePath(QStringLiteral("missing.zevoheadlines"))), -1);
    QVERIFY(editor->statusMessage.startsWith(QStringLiteral("목록 파일을 읽지 못했습니다: ")));
    // The reason comes from the system and can differ, so the test only asks that there is one
    // after the fixed words.
    QVERIFY(editor->statusMessage.size() > QStringLiteral("목록 파일을 읽지 못했습니다: ").size());
    QCOMPARE(desk.live().items.size(), 6);

    // More headlines than a list file holds: no file is asked for or written,
    // and the status says why; 500 still save.
    desk.headlines(501);
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    const qsizetype asked = titles.size();
    names = {dir.filePath(QStringLiteral("toomany"))};
    editor->saveListFile();
    QCOMPARE(editor->statusMessage, QStringLiteral("헤드라인 목록은 500개까지 저장할 수 있습니다."));
    // No further title was noted, so the file dialog did not open: the count is checked before the
    // user is asked for a name.
    QCOMPARE(titles.size(), asked);
    // Called without the dialog, the export refuses by itself as well and leaves the folder as it
    // was.
    QVERIFY(!editor->exportList(dir.filePath(QStringLiteral("toomany.zevoheadlines"))));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
    desk.headlines(500);
    QVERIFY(editor->exportList(dir.filePath(QStringLiteral("full.zevoheadlines"))));
    QFile full(dir.filePath(QStringLiteral("full.zevoheadlines")));
    QVERIFY(full.open(QIODevice::ReadOnly));
    QList<news::HeadlineItem> read;
    QString error;
    // Reads the file back with the parser: 500 is the largest list, and it has to be accepted on
    // both sides.
    QVERIFY2(news::parseHeadlineListFile(full.readAll(), &read, &error), qPrintable(error));
    QCOMPARE(read.size(), 500);
    // Saving and loading ask with the same filter, so one entry is left.
    filters.removeDuplicates();
    QCOMPARE(filters, QStringList{QStringLiteral("ZEVO 헤드라인 목록 (*.zevoheadlines)")});
}

QTEST_MAIN(TestNewsBarEditor)
#include "tst_newsbareditor.moc"
