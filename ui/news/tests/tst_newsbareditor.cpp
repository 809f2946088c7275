// The news bar editor offscreen over an engine with the news areas, with
// real clicks and keys: the window's controls and their calls, where an
// edit goes (the engine stages the operator's news bar calls on air), Air
// now, Add to list, Apply, Revert, Discard, the play buttons, closing with
// a new headline, and what refresh shows (band, header, the form with its
// clamped displays, typing kept, change marks).

#include "engine/engine.h"
#include "engine/tests/enginefixture.h"
#include "news/bars/headlines.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/tests/newsgfxareas.h"
#include "ui/news/editorframe.h"
#include "ui/news/editors/newsbareditor.h"
#include "ui/news/newsgfxui.h"
#include "ui/news/tests/typing.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace tolv;
using ui::NewsBarEditor;

namespace {

struct Sent {
    QString function;
    QString value;
};

// One news bar input with its editor and the operator calls it ran.
struct Desk {
    test::Rig rig;
    QUuid bar;
    QList<Sent> sent;
    QPointer<NewsBarEditor> editor;
    QList<NewsBarEditor::LeaveAnswer> answers;
    int asked = 0;

    Desk()
    {
        bar = rig.add(QStringLiteral("Bar"), InputType::NewsBar);
        QObject::connect(&rig.engine, &Engine::functionExecuted, &rig.engine,
                         [this](const FunctionCall& call, const FunctionResult&) {
                             if (call.origin == Origin::Operator)
                                 sent.append({call.function, call.value});
                         });
    }
    ~Desk()
    {
        if (editor) {
            editor->draft.reset();
            delete editor.data();
        }
    }
    news::NewsBarSettings& live() { return rig.item(bar).newsBar; }
    const news::NewsBarSettings* staged() { return news::newsBarStaged(rig.engine, bar); }
    NewsBarEditor* open()
    {
        editor = NewsBarEditor::openFor(rig.engine, bar, nullptr);
        editor->setLeaveAsk([this](QWidget*, const QString&, const QString&) {
            ++asked;
            return answers.isEmpty() ? NewsBarEditor::LeaveAnswer::Cancel : answers.takeFirst();
        });
        editor->activateWindow();
        if (!QTest::qWaitForWindowActive(editor))
            qWarning("the editor did not become active");
        return editor;
    }
    template <class T> T* find(const QString& name) const { return editor->findChild<T*>(name); }
    void onAir()
    {
        rig.state().program = bar;
        rig.engine.changed(true);
        rig.tickAt(10);
    }
    void headlines(int count)
    {
        live().items.clear();
        for (int i = 0; i < count; ++i)
            live().items.append(test::headline(QStringLiteral("h%1").arg(i + 1), QStringLiteral("글 %1").arg(i + 1)));
        live().current = 0;
        rig.engine.changed(true);
    }
    QStringList functions() const
    {
        QStringList names;
        for (const Sent& s : sent)
            names.append(s.function);
        return names;
    }
    void showDraft(const news::HeadlineItem& item)
    {
        editor->draft = item;
        editor->editingDraft = true;
        editor->reloadItem = true;
        editor->refresh();
    }
    QAction* menuEntry(QToolButton* button, const QString& text)
    {
        if (!button || !button->menu())
            return nullptr;
        for (QAction* action : button->menu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    QToolButton* newButton()
    {
        for (QToolButton* button : editor->findChildren<QToolButton*>())
            if (button->menu() && button->menu()->objectName() == QLatin1String("newHeadlineMenu"))
                return button;
        return nullptr;
    }
    QJsonArray sentItems(int i) const
    {
        return QJsonDocument::fromJson(sent.at(i).value.toUtf8()).object().value(QStringLiteral("items")).toArray();
    }
};

} // namespace

class TestNewsBarEditor : public QObject {
    Q_OBJECT

private slots:
    void engineStagesOperatorCallsOnAir();
    void window();
    void shapeMenus();
    void partsAndPlay();
    void keys();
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
    QVERIFY(desk.rig.engine.dispatch(call).ok);
    QVERIFY(desk.staged());
    QCOMPARE(desk.staged()->programBug, QStringLiteral("P"));
    QCOMPARE(desk.live().programBug, QString());
    call.origin = Origin::External;
    call.value = QStringLiteral("{\"channelBug\":\"C\"}");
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
    bug->setFocus();
    test::typeText(bug, QStringLiteral(" 뉴스"));
    QTest::keyClick(bug, Qt::Key_Tab);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("ProgramBugSet")});
    QCOMPARE(desk.sent.at(0).value, QStringLiteral(" 뉴스"));
    QCOMPARE(desk.live().programBug, QStringLiteral(" 뉴스"));
}

void TestNewsBarEditor::shapeMenus()
{
    Desk desk;
    desk.headlines(2);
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
    QCOMPARE(desk.live().items[0].rank, 1);
    QCOMPARE(desk.live().items[0].text, QStringLiteral("글 1"));
    QCOMPARE(desk.live().items[0].lines, 2);
    QCOMPARE(desk.live().items[1], test::headline(QStringLiteral("h2"), QStringLiteral("글 2")));
    QVERIFY(desk.find<QSpinBox>(QStringLiteral("headlineRank"))->isVisibleTo(editor));
    desk.menuEntry(shape, QStringLiteral("인용형 (인물 + 발언)"))->trigger();
    QCOMPARE(desk.live().items[0].form, news::HeadlineForm::Quote);
    QCOMPARE(desk.live().items[0].chip, news::HeadlineChip::Rank);
    QCOMPARE(desk.live().items[0].text, QStringLiteral("글 1"));

    // The new-headline menu starts drafts of its shapes; the list stays.
    const int sentBefore = desk.sent.size();
    desk.menuEntry(desk.newButton(), QStringLiteral("순위"))->trigger();
    QVERIFY(editor->draft && editor->editingDraft);
    QCOMPARE(editor->draft->form, news::HeadlineForm::Plain);
    QCOMPARE(editor->draft->chip, news::HeadlineChip::Rank);
    desk.menuEntry(desk.newButton(), QStringLiteral("인용형 (인물 + 발언)"))->trigger();
    QCOMPARE(editor->draft->form, news::HeadlineForm::Quote);
    QCOMPARE(editor->draft->chip, news::HeadlineChip::None);
    QCOMPARE(desk.sent.size(), sentBefore);
    QCOMPARE(desk.live().items.size(), 2);
}

void TestNewsBarEditor::partsAndPlay()
{
    Desk desk;
    desk.headlines(1);
    desk.open();
    QCheckBox* top = nullptr;
    for (QCheckBox* box : desk.find<QGroupBox>(QStringLiteral("newsBarOptionsBox"))->findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("상단 띠"))
            top = box;
    QVERIFY(top);
    QTest::mouseClick(top, Qt::LeftButton);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("NewsBarSet")});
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
    QCOMPARE(desk.live().items[1].text, QStringLiteral("새 소식"));
    QVERIFY(next->text().isEmpty());

    // Ctrl+Return and Ctrl+Enter do nothing unstaged and apply when staged.
    auto* text = desk.find<QLineEdit>(QStringLiteral("headlineText"));
    text->setFocus();
    desk.sent.clear();
    QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QVERIFY(!desk.functions().contains(QStringLiteral("NewsBarApply")));
    desk.onAir();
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
    QCOMPARE(desk.functions().count(QStringLiteral("NewsBarApply")), 2);
    Q_UNUSED(editor);
}

void TestNewsBarEditor::limits()
{
    Desk desk;
    desk.open();
    auto* rank = desk.find<QSpinBox>(QStringLiteral("headlineRank"));
    QCOMPARE(rank->minimum(), 1);
    QCOMPARE(rank->maximum(), 999);
    auto* seconds = desk.find<QSpinBox>(QStringLiteral("autoSeconds"));
    QCOMPARE(seconds->minimum(), 2);
    QCOMPARE(seconds->maximum(), 600);
    const std::pair<const char*, int> lengths[] = {
        {"topicA", 4}, {"topicB", 4}, {"programBug", 20}, {"channelBug", 12}, {"topic", 24}};
    for (const auto& [name, length] : lengths)
        QCOMPARE(desk.find<QLineEdit>(QLatin1String(name))->maxLength(), length);
}

void TestNewsBarEditor::oneWindowAndRemoval()
{
    Desk desk;
    NewsBarEditor* first = desk.open();
    QCOMPARE(NewsBarEditor::openFor(desk.rig.engine, desk.bar, nullptr), first);
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<NewsBarEditor*>(widget) ? 1 : 0;
    QCOMPARE(count, 1);
    // The input settings' content editor opens the same window.
    QVERIFY(ui::newsgfxui::openContentEditor(desk.rig.engine, desk.bar, nullptr));
    QVERIFY(first->isVisible());
    QVERIFY(desk.rig.engine.dispatch(QStringLiteral("RemoveInput"), desk.bar.toString()).ok);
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
        item.approved = false;
        desk.showDraft(item);
        QTest::mouseClick(editor->airNowButton(), Qt::LeftButton);
        QVERIFY(desk.sent.isEmpty());
        QVERIFY(editor->draft);
        QTest::mouseClick(editor->addToListButton(), Qt::LeftButton);
        QCOMPARE(desk.functions(), QStringList{QStringLiteral("NewsBarSet")});
        QCOMPARE(desk.live().items.size(), 3);
        QVERIFY(!desk.live().items[2].approved);
        QVERIFY(!desk.live().items[2].id.isEmpty());
        QVERIFY(!editor->draft);
        QCOMPARE(editor->statusMessage, QStringLiteral("목록 3번에 넣었습니다. 송출 화면은 그대로입니다."));
    }
    // Aired on air with the headline taken out: staged list, apply, select, in.
    {
        Desk desk;
        desk.headlines(2);
        desk.live().current = 1;
        desk.live().headlineIn = false;
        desk.onAir();
        NewsBarEditor* editor = desk.open();
        desk.showDraft(test::headline(QString(), QStringLiteral("속보 글")));
        QTest::mouseClick(editor->airNowButton(), Qt::LeftButton);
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
    editor->refresh();
    QTest::mouseClick(editor->airNowButton(), Qt::LeftButton);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("HeadlineSelect")});
    QCOMPARE(desk.sent.at(0).value, QStringLiteral("3"));
    QCOMPARE(desk.live().current, 2);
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
    editor->editingDraft = false;
    editor->editedRow = 1;
    editor->refresh();
    desk.answers = {NewsBarEditor::LeaveAnswer::AddToList};
    editor->close();
    QCOMPARE(desk.asked, 1);
    QVERIFY(desk.editor && editor->isVisible());
    QVERIFY(editor->draft);
    desk.answers = {NewsBarEditor::LeaveAnswer::Cancel};
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(desk.asked, 2);
    QVERIFY(editor->isVisible());
    desk.answers = {NewsBarEditor::LeaveAnswer::Discard};
    editor->close();
    QCOMPARE(desk.asked, 3);
    QTRY_VERIFY(!desk.editor);
    QCOMPARE(desk.live().items.size(), 2);
}

void TestNewsBarEditor::refreshStates()
{
    Desk desk;
    NewsBarEditor* editor = desk.open();
    // No headlines, no draft.
    QVERIFY(!desk.find<QGroupBox>(QStringLiteral("headlineItemBox"))->isEnabled());
    QVERIFY(!desk.find<QToolButton>(QStringLiteral("itemShape"))->isEnabled());
    QVERIFY(!editor->stagedBandWidget()->isVisibleTo(editor));
    bool found = false;
    for (QLabel* label : editor->findChildren<QLabel*>())
        found = found || label->text() == QStringLiteral("헤드라인 없음");
    QVERIFY(found);

    desk.headlines(3);
    desk.live().current = 1;
    desk.rig.engine.changed(true);
    // Choosing the current headline means choosing none.
    editor->editedRow = 1;
    editor->refresh();
    QCOMPARE(editor->editedRow, -1);
    QVERIFY(!editor->stagedBandWidget()->isVisibleTo(editor));
    // Another row off air: the blue band with its number, no apply or revert.
    editor->editedRow = 2;
    editor->refresh();
    QCOMPARE(editor->editedRow, 2);
    QVERIFY(editor->stagedBandWidget()->isVisibleTo(editor));
    QCOMPARE(editor->stagedBandWidget()->mode(), ui::EditorStagedBand::OffAir);
    QVERIFY(editor->onAirLabel()->text().startsWith(QStringLiteral("3번 헤드라인을 고치는 중")));
    QVERIFY(!editor->applyButton()->isVisibleTo(editor));
    QVERIFY(!editor->revertButton()->isVisibleTo(editor));
    // The same on air keeps mode 0 and the on-air text.
    desk.onAir();
    QCOMPARE(editor->editedRow, 2);
    QCOMPARE(editor->stagedBandWidget()->mode(), ui::EditorStagedBand::OnAir);
    QCOMPARE(editor->onAirLabel()->text(), QStringLiteral("송출 중: 고치는 내용은 바로 나가지 않고 [적용]을 기다립니다."));
    QVERIFY(editor->applyButton()->isVisibleTo(editor));
    QVERIFY(!editor->applyButton()->isEnabled());
}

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
    desk.live().items[0].text = QStringLiteral("engine");
    desk.rig.engine.changed(true);
    QCOMPARE(text->text(), QStringLiteral("abc"));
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
    QCOMPARE(desk.staged()->items[0].text, QStringLiteral("new"));
    QCOMPARE(desk.live().items[0].text, QStringLiteral("글 1"));
    QVERIFY(text->property("staged").toBool());
    QVERIFY(!topic->property("staged").toBool());
    QVERIFY(editor->applyButton()->isEnabled());
    QCOMPARE(editor->stagedBandWidget()->mode(), ui::EditorStagedBand::Pending);
    QTest::mouseClick(editor->revertButton(), Qt::LeftButton);
    QVERIFY(!desk.staged());
    QVERIFY(!text->property("staged").toBool());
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
    const news::HeadlineItem stored = item;
    desk.rig.engine.changed(true);
    NewsBarEditor* editor = desk.open();
    desk.showDraft(test::headline(QString(), QStringLiteral("초안")));
    QTest::mouseClick(editor->addToListButton(), Qt::LeftButton);
    QCOMPARE(desk.live().items.size(), 2);
    QCOMPARE(desk.live().items[0].rank, 999);
    QCOMPARE(desk.sentItems(0).at(0).toObject(), news::headlineItemToJson(stored));
    // Viewing it and leaving its fields sends nothing.
    editor->editedRow = -1;
    editor->reloadItem = true;
    editor->refresh();
    desk.sent.clear();
    auto* text = desk.find<QLineEdit>(QStringLiteral("headlineText"));
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Tab);
    QVERIFY(desk.sent.isEmpty());
}

QTEST_MAIN(TestNewsBarEditor)
#include "tst_newsbareditor.moc"
