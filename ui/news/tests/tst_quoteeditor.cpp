// The quote card editor offscreen over an engine with the news areas, with
// real clicks and keys: the call every edit goes out with, where an edit
// goes (the live card, the staged version, a quote edited aside, the new
// quote), Add to list, Air now, Apply, Revert and Discard, the finishing
// row's states, the Enter keys, the steps and options, the template choice,
// one window per input and closing. The 450 ms commit is fired by hand.
#include "engine/tests/enginefixture.h"
#include "news/backdrops/backdrops.h"
#include "news/core/library/outlets.h"
#include "news/core/library/people.h"
#include "news/core/sourcelabel.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/tests/newsgfxareas.h"
#include "news/quotes/quotejson.h"
#include "news/quotes/quotelayout.h"
#include "news/quotes/quotemodel.h"
#include "ui/kit/panelcontext.h"
#include "ui/news/editorframe.h"
#include "ui/news/editors/editorcalls.h"
#include "ui/news/editors/quoteeditor.h"
#include "ui/news/newsgfxui.h"
#include "ui/news/newsoutletsdialog.h"
#include "ui/news/newsui.h"
#include "ui/news/newsui.h"
#include "ui/news/pickers/backdroppicker.h"
#include "ui/news/pickers/quotetemplatebutton.h"
#include "ui/news/preparedlistpanel.h"
#include "ui/news/quotecardsui.h"
#include "ui/news/tests/fakegraphicpickers.h"
#include "ui/news/tests/typing.h"

#include <QApplication>
#include <QStandardPaths>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QFileInfo>
#include <QFile>

using namespace tolv;
using ui::QuoteEditor;

namespace {

// The parts of an engine call that the tests compare, as the texts they were sent with.
struct Sent {
    QString function;
    QString input;
    QString value;
    QString selectedName;
    QString selectedIndex;
};

// An engine with one quote card and its editor, with every operator call it
// ran and the answers of the leave question.
struct Desk {
    test::Rig rig;
    QUuid card;
    QList<Sent> sent;
    QPointer<QuoteEditor> editor;
    QList<QuoteEditor::LeaveAnswer> answers;
    int asked = 0;

    Desk()
    {
        card = rig.add(QStringLiteral("Card"), InputType::Quote);
        // The lambda holds this, so a Desk must stay where it was made. The engine is also the
        // context object, which ends the connection together with the engine.
        QObject::connect(&rig.engine, &Engine::functionExecuted, &rig.engine,
                         [this](const FunctionCall& call, const FunctionResult&) {
                             // Calls that the editor makes through ui::callForInput count as the
                             // operator's. A test that uses engine.dispatch directly is not
                             // recorded, which lets it change the card from outside and still
                             // expect sent to be empty.
                             if (call.origin == Origin::Operator)
                                 sent.append({call.function, call.input, call.value, call.selectedName,
                                              call.selectedIndex});
                         });
    }
    // The body of the destructor runs before the members go, so the editor is deleted while its
    // engine still exists. The pointer is already null when the window has deleted itself after
    // closing.
    ~Desk()
    {
        if (editor) {
            editor->draft.reset();
            delete editor.data();
        }
    }
    // Refers straight to the card's settings in the engine. Writing through it calls no function
    // and notifies nobody, so a test has to call engine.changed(true) for an open editor to
    // follow.
    news::QuoteSettings& quote() { return rig.item(card).quote; }
    QuoteEditor* open()
    {
        // Opening twice for one card gives the same window, so this may be called again on an open
        // desk.
        editor = QuoteEditor::openFor(rig.engine, card, nullptr);
        editor->finishTabs(); // the tests reach into every tab
        // Replaces the leave dialog, which would wait for a person. Answers are used up in order,
        // and a question the test did not foresee is answered with Cancel, which keeps the editor
        // and its draft.
        editor->setLeaveAsk([this](QWidget*, const QString&, const QString&) {
            ++asked;
            return answers.isEmpty() ? QuoteEditor::LeaveAnswer::Cancel : answers.takeFirst();
        });
        // Focus changes and shortcuts need an active window. If it does not become active the test
        // goes on with a warning, which then explains the failures that follow.
        editor->activateWindow();
        if (!QTest::qWaitForWindowActive(editor))
            qWarning("the editor did not become active");
        return editor;
    }
    // Null when the open editor has no child of that type and name, including a child of a tab
    // that is not built yet.
    template <class T> T* find(const QString& name) const { return editor->findChild<T*>(name); }
    void onAir()
    {
        // The state is set directly and not through an engine function, so nothing is added to
        // sent and the lists of expected calls begin with the editor's own.
        rig.state().program = card;
        rig.engine.changed(true);
        rig.tickAt(10);
    }
    void inPreview()
    {
        rig.state().preview = card;
        rig.engine.changed(true);
        rig.tickAt(10);
    }
    // A list of count quotes with the given template, the first current.
    void list(int count, news::QuoteTemplate t = news::QuoteTemplate::Sns)
    {
        // Fills the list but leaves the card's own text as it was. Tests that compare texts copy
        // entry 0 into the card themselves, as the two belong together while article is 0.
        quote().cardTemplate = t;
        quote().articles.clear();
        for (int i = 0; i < count; ++i) {
            news::QuoteContent content;
            content.cardTemplate = t;
            quote().articles.append(content);
        }
        quote().article = 0;
        rig.engine.changed(true);
    }
    // Raises the timer's signal by name, since the timeout signal of QTimer is private and cannot
    // be emitted from here. The test does not have to wait for the pause.
    void fire() { QMetaObject::invokeMethod(&editor->commitTimer, "timeout"); }
    QStringList functions() const
    {
        QStringList names;
        for (const Sent& s : sent)
            names.append(s.function);
        return names;
    }
    // Puts the editor into the state of showing a new quote without passing through its buttons.
    // Unlike newItem it adds no starter rows. The draft lives in the editor alone, and reloadItem
    // makes refresh fill every field from it.
    void showDraft(news::QuoteTemplate t = news::QuoteTemplate::Sns)
    {
        news::QuoteSettings draft;
        draft.cardTemplate = t;
        editor->draft = draft;
        editor->editingDraft = true;
        editor->reloadItem = true;
        editor->refresh();
    }
};

// Comparing objects leaves key order and spacing out of the test. Text that does not parse becomes
// an empty object.
QJsonObject json(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Typing goes in at the cursor and replaces nothing, so a test on a filled field moves the cursor
// or selects the text first.
void typeInto(QWidget* widget, const QString& text)
{
    widget->setFocus();
    test::typeText(widget, text);
}

} // namespace

class TestQuoteEditor : public QObject {
    Q_OBJECT

private slots:
    // Sends the standard paths to test locations, so a run does not read or write the user's own
    // settings and libraries there.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void calls();
    void backdropTab();
    void backdropTabLater();
    void posters();
    void outlets();
    void listFiles();
    void listFileImports_data();
    void listFileImports();
    void marking_data();
    void marking();
    void pullouts();
    void highlightsOfShownCard();
    void articleListRows();
    void articleListActions();
    void routing_data();
    void routing();
    void speakersAndTemplates();
    void finishActions();
    void newQuoteAsksFirst();
    void finishRow();
    void keys();
    void typedTextApplies_data();
    void typedTextApplies();
    void stepsAndOptions();
    void templateChoice();
    void windows();
    void contentTab();
    void refreshKeepsTyping();
    void refreshStates();
    void groups_data();
    void groups();
    void marks();
    void sourceFields_data();
    void sourceFields();
    void sourceFieldRules();
};

// Fixes the form every other test here relies on: how the input is named, and how a patch is
// written as text.
void TestQuoteEditor::calls()
{
    Desk desk;
    const FunctionResult result =
        ui::callForInput(desk.rig.engine, QStringLiteral("QuoteStep"), desk.card, QStringLiteral("first"),
                         QStringLiteral("text"), QStringLiteral("7"));
    QVERIFY(result.ok);
    QCOMPARE(desk.sent.size(), 1);
    const Sent& call = desk.sent.first();
    QCOMPARE(call.function, QStringLiteral("QuoteStep"));
    // The id goes out without braces, while dispatch elsewhere in this file is given the form with
    // braces and accepts it too.
    QCOMPARE(call.input, desk.card.toString(QUuid::WithoutBraces));
    QVERIFY(!call.input.contains(QLatin1Char('{')));
    QCOMPARE(call.value, QStringLiteral("first"));
    QCOMPARE(call.selectedName, QStringLiteral("text"));
    QCOMPARE(call.selectedIndex, QStringLiteral("7"));

    const QJsonObject object{{QStringLiteral("speakers"), QJsonArray{QJsonObject(), QJsonObject{{"text", "a b"}}}},
                             {QStringLiteral("auto"), true}};
    // QJsonObject keeps its keys sorted, so auto comes before speakers although it was given
    // second. That makes the compact text predictable enough to compare as a string; the blank
    // inside "a b" is content and stays.
    QCOMPARE(ui::compactJson(object), QStringLiteral(R"({"auto":true,"speakers":[{},{"text":"a b"}]})"));
}

void TestQuoteEditor::routing_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("function"); // "" = nothing reaches the engine
    QTest::addColumn<QString>("selectedIndex");
    // The state word is read in pieces: a beginning of "aside" asks for a list and an ending of
    // "onair" puts the card on air, so "asideonair" does both.
    QTest::newRow("direct") << "direct" << "QuoteSet" << "";
    QTest::newRow("on air") << "onair" << "QuoteStage" << "";
    QTest::newRow("staged, off air") << "staged" << "QuoteStage" << "";
    // Row 2 in the editor is number 3 for the engine: rows count from 0 and the functions count
    // from 1.
    QTest::newRow("edited aside") << "aside" << "QuoteItemSet" << "3";
    // On air makes no difference to an entry edited aside. It is not the quote being shown, so the
    // edit is stored at once and nothing is staged.
    QTest::newRow("edited aside on air") << "asideonair" << "QuoteItemSet" << "3";
    QTest::newRow("draft shown") << "draft" << "" << "";
}

// One typed text is followed through each state to the place it must land, together with the
// places it must leave alone.
void TestQuoteEditor::routing()
{
    QFETCH(QString, state);
    QFETCH(QString, function);
    QFETCH(QString, selectedIndex);
    Desk desk;
    if (state.startsWith(QLatin1String("aside")))
        desk.list(4);
    if (state.endsWith(QLatin1String("onair")))
        desk.onAir();
    // A staged version exists although the card is off air. The edit must join it and not go to
    // the live card, or applying it later would undo the edit.
    if (state == QLatin1String("staged"))
        QVERIFY(desk.rig.engine.dispatch(QStringLiteral("QuoteStage"), desk.card.toString(),
                                         QStringLiteral(R"({"section":"정치"})")).ok);
    QuoteEditor* editor = desk.open();
    if (state.startsWith(QLatin1String("aside"))) {
        // The same three steps a click on a list row leads to: the row, a forced reload of the
        // fields, and the refresh that performs it.
        editor->editedRow = 2;
        editor->reloadItem = true;
        editor->refresh();
        QVERIFY(editor->editingOther());
    }
    if (state == QLatin1String("draft"))
        desk.showDraft();
    // The preparation may have caused calls of its own; from here on the record holds the typing.
    desk.sent.clear();
    const news::QuoteSettings liveBefore = desk.quote();

    auto* body = desk.find<QPlainTextEdit>(QStringLiteral("quoteBody"));
    QVERIFY(body && body->isVisible());
    // Typed in two goes, so that the single patch "abc" shows both were gathered by the one pause.
    typeInto(body, QStringLiteral("ab"));
    test::typeText(body, QStringLiteral("c"));
    // Nothing goes out while typing; one patch after the pause.
    QVERIFY(desk.sent.isEmpty());
    QVERIFY(editor->commitTimer.isActive());
    QCOMPARE(editor->commitTimer.interval(), 450);
    QVERIFY(editor->commitTimer.isSingleShot());
    desk.fire();
    // With the draft shown the commit still happens, but it ends in the editor's draft. The engine
    // hears nothing and the live card compares equal as a whole.
    if (function.isEmpty()) {
        QVERIFY(desk.sent.isEmpty());
        QVERIFY(editor->draft);
        QCOMPARE(editor->draft->text, QStringLiteral("abc"));
        QCOMPARE(desk.quote(), liveBefore);
        return;
    }
    QCOMPARE(desk.functions(), QStringList{function});
    QCOMPARE(json(desk.sent.first().value), json(QStringLiteral(R"({"text":"abc"})")));
    QCOMPARE(desk.sent.first().selectedIndex, selectedIndex);
    if (function == QLatin1String("QuoteSet"))
        QCOMPARE(desk.quote().text, QStringLiteral("abc"));
    // A staged edit is checked on both sides: the new text in the staged version, the old one
    // still on the live card.
    if (function == QLatin1String("QuoteStage")) {
        QCOMPARE(desk.quote().text, liveBefore.text); // the air stays
        QCOMPARE(news::quoteStaged(desk.rig.engine, desk.card)->text, QStringLiteral("abc"));
    }
    // Entry 2 takes the text while the live card keeps its own and no staged version comes into
    // being.
    if (function == QLatin1String("QuoteItemSet")) {
        QCOMPARE(desk.quote().articles.at(2).text, QStringLiteral("abc"));
        QCOMPARE(desk.quote().text, liveBefore.text);
        QVERIFY(!news::quoteStaged(desk.rig.engine, desk.card));
    }
    // A second commit with nothing new typed sends nothing.
    desk.sent.clear();
    // What has been sent counts as known, so closing or pressing a button, which commit as well,
    // does not repeat a patch.
    editor->commitNow();
    QVERIFY(desk.sent.isEmpty());
}

// Covers the patch for one of two speakers, and a field the chosen template does not use.
void TestQuoteEditor::speakersAndTemplates()
{
    Desk desk;
    desk.quote().cardTemplate = news::QuoteTemplate::Speech2;
    desk.quote().speakers[0].text = QStringLiteral("하나");
    desk.quote().speakers[1].text = QStringLiteral("둘");
    QuoteEditor* editor = desk.open();
    auto* second = desk.find<QPlainTextEdit>(QStringLiteral("quoteSpeech2"));
    QVERIFY(second && second->isVisible());
    QCOMPARE(second->toPlainText(), QStringLiteral("둘"));
    second->setFocus();
    // Ctrl+End moves behind the existing text, so the typed letter is appended and the result is a
    // clear change of the stored one.
    QTest::keyClick(second, Qt::Key_End, Qt::ControlModifier);
    test::typeText(second, QStringLiteral("x"));
    desk.fire();
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteSet")});
    // Speakers are matched by position. The empty object holds the first place and changes nothing
    // there, as the check of speaker 1 below confirms; left out, the text would land on the wrong
    // speaker.
    QCOMPARE(desk.sent.first().value, QStringLiteral(R"({"speakers":[{},{"text":"둘x"}]})"));
    QCOMPARE(desk.quote().speakers.at(0).text, QStringLiteral("하나"));
    QCOMPARE(desk.quote().speakers.at(1).text, QStringLiteral("둘x"));

    // A template without body text sends no text, even when the field changed.
    QVERIFY(!news::usesBodyText(news::QuoteTemplate::Speech2));
    desk.sent.clear();
    // The body field exists under this template too but is not in use. Changing it from code still
    // starts the timer, and it is the commit that leaves the text out.
    desk.find<QPlainTextEdit>(QStringLiteral("quoteBody"))->insertPlainText(QStringLiteral("본문"));
    QVERIFY(editor->commitTimer.isActive());
    desk.fire();
    QVERIFY(desk.sent.isEmpty());
    QVERIFY(desk.quote().text.isEmpty());
}

void TestQuoteEditor::newQuoteAsksFirst()
{
    Desk desk;
    desk.list(3);
    QuoteEditor* editor = desk.open();
    ui::QuoteTemplateButton* newQuote = nullptr;
    // The button is recognised by the beginning of its tool tip, because the window may hold other
    // template buttons as well.
    for (auto* button : editor->findChildren<ui::QuoteTemplateButton*>()) {
        if (button->toolTip().startsWith(QStringLiteral("모양을 골라 새 인용을")))
            newQuote = button;
    }
    QVERIFY(newQuote);
    // A new quote nobody edited goes without a question.
    emit newQuote->picked(news::QuoteTemplate::Article);
    // The second pick replaces a draft that is still untouched, so there is nothing to lose and
    // nothing to ask.
    emit newQuote->picked(news::QuoteTemplate::Article);
    QCOMPARE(desk.asked, 0);
    QCOMPARE(editor->draft->cardTemplate, news::QuoteTemplate::Article);

    // An edited one is asked about: cancelled, it stays; added, it goes
    // into the list before the new one is made.
    typeInto(desk.find<QPlainTextEdit>(QStringLiteral("quoteBody")), QStringLiteral("new"));
    // The text was typed just before and its pause has not run out. It must count as an edit all
    // the same, or the draft would be replaced without a question.
    desk.answers = {QuoteEditor::LeaveAnswer::Cancel};
    emit newQuote->picked(news::QuoteTemplate::Speech);
    QCOMPARE(desk.asked, 1);
    QCOMPARE(editor->draft->cardTemplate, news::QuoteTemplate::Article);
    // After Cancel the draft holds the typed text as well as its old template, so asking has first
    // taken over what was in the field.
    QCOMPARE(editor->draft->text, QStringLiteral("new"));
    desk.answers = {QuoteEditor::LeaveAnswer::AddToList};
    emit newQuote->picked(news::QuoteTemplate::Speech);
    QCOMPARE(desk.asked, 2);
    // Three entries became four and the finished draft is entry 3, the last. Only then does the
    // new Speech draft take its place in the editor.
    QCOMPARE(desk.quote().articles.size(), 4);
    QCOMPARE(desk.quote().articles.at(3).text, QStringLiteral("new"));
    QCOMPARE(editor->draft->cardTemplate, news::QuoteTemplate::Speech);
    QVERIFY(editor->editingDraft);
}

// Each block uses a Desk of its own, so the lists of calls start empty and no state passes from
// one action to the next.
void TestQuoteEditor::finishActions()
{
    // Add to list of the draft: at the end of the list, then edited aside.
    {
        Desk desk;
        desk.list(3);
        QuoteEditor* editor = desk.open();
        desk.showDraft(news::QuoteTemplate::Article);
        // The timer is not fired here. The button itself has to take over the pending text before
        // it sends the quote.
        typeInto(desk.find<QPlainTextEdit>(QStringLiteral("quoteBody")), QStringLiteral("new"));
        QTest::mouseClick(editor->addToListButton(), Qt::LeftButton);
        QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteItemAdd")});
        // Number 4, one behind the three listed quotes. The same entry is row 3 for editedRow.
        QCOMPARE(desk.sent.first().selectedIndex, QStringLiteral("4"));
        QCOMPARE(json(desk.sent.first().value).value(QLatin1String("text")).toString(), QStringLiteral("new"));
        QVERIFY(!editor->draft);
        QVERIFY(!editor->editingDraft);
        QCOMPARE(editor->editedRow, 3);
        QCOMPARE(desk.quote().articles.size(), 4);
        QCOMPARE(desk.quote().articles.at(3).text, QStringLiteral("new"));
        QVERIFY(editor->finishHint()->text().contains(QStringLiteral("목록 4번에 넣었습니다. 송출 화면은 그대로입니다.")));
    }
    // Add to list of a staged card: right after the current one, the air
    // keeps the live card, and the new quote is then edited aside.
    {
        Desk desk;
        desk.quote().text = QStringLiteral("live");
        // The card has no list entries yet. It then counts as quote 1 by itself, which is why the
        // staged copy goes to number 2 and ends up as row 1.
        desk.onAir();
        QuoteEditor* editor = desk.open();
        auto* body = desk.find<QPlainTextEdit>(QStringLiteral("quoteBody"));
        body->setFocus();
        QTest::keyClick(body, Qt::Key_End, Qt::ControlModifier);
        test::typeText(body, QStringLiteral("!"));
        // Typed text alone does not enable the button on air; it takes the commit, after which
        // there is a staged version to add.
        QVERIFY(!editor->addToListButton()->isEnabled()); // on air, nothing staged yet
        desk.fire();
        QVERIFY(editor->addToListButton()->isEnabled());
        QTest::mouseClick(editor->addToListButton(), Qt::LeftButton);
        QCOMPARE(desk.functions(), (QStringList{QStringLiteral("QuoteStage"), QStringLiteral("QuoteItemAddStaged")}));
        QCOMPARE(desk.sent.at(1).selectedIndex, QStringLiteral("2"));
        // The staged version has moved into the list and is gone, so a later Apply cannot put the
        // same change on air a second time.
        QVERIFY(!news::quoteStaged(desk.rig.engine, desk.card));
        QCOMPARE(desk.quote().text, QStringLiteral("live"));
        QCOMPARE(editor->editedRow, 1);
        QVERIFY(editor->editingOther());
        // shown() now reads the new entry: the live text with the added mark, while the live card
        // keeps "live".
        QCOMPARE(editor->shown().text, QStringLiteral("live!"));
    }
    // Air now of the draft on air: added after the current one, then selected.
    {
        Desk desk;
        desk.list(2);
        desk.onAir();
        QuoteEditor* editor = desk.open();
        // A draft on air while quote 1 of 2 is current: it is inserted as number 2, so that the
        // current quote is followed directly by it, and the old second one moves to 3.
        desk.showDraft();
        QTest::mouseClick(editor->airNowButton(), Qt::LeftButton);
        // The order is needed, since the quote must be in the list before it can be selected by
        // its number.
        QCOMPARE(desk.functions(), (QStringList{QStringLiteral("QuoteItemAdd"), QStringLiteral("QuoteItemSelect")}));
        QCOMPARE(desk.sent.at(0).selectedIndex, QStringLiteral("2"));
        QCOMPARE(desk.sent.at(1).value, QStringLiteral("2"));
        // Number 2 for the engine is article 1 in the settings. The editor returns to the current
        // quote, for which editedRow is -1.
        QCOMPARE(desk.quote().article, 1);
        QCOMPARE(editor->editedRow, -1);
        QVERIFY(editor->finishHint()->text().contains(QStringLiteral("2번 인용을 송출했습니다.")));
    }
    // Air now of a staged card is Apply.
    {
        Desk desk;
        desk.onAir();
        QuoteEditor* editor = desk.open();
        // The commit is fired first, so the button finds a staged version and sends Apply instead
        // of adding anything.
        typeInto(desk.find<QPlainTextEdit>(QStringLiteral("quoteBody")), QStringLiteral("on"));
        desk.fire();
        QVERIFY(news::quoteStaged(desk.rig.engine, desk.card));
        QTest::mouseClick(editor->airNowButton(), Qt::LeftButton);
        QCOMPARE(desk.functions(), (QStringList{QStringLiteral("QuoteStage"), QStringLiteral("QuoteApply")}));
        QVERIFY(!news::quoteStaged(desk.rig.engine, desk.card));
        QCOMPARE(desk.quote().text, QStringLiteral("on"));
        QVERIFY(editor->finishHint()->text().contains(QStringLiteral("기다리던 변경을 송출했습니다.")));
    }
    // Air now off air, in no scene: put on Preview.
    {
        // With the card in neither Program nor Preview there is nothing to change over on the air,
        // so the button brings the card to Preview and leaves the transition to the operator.
        Desk desk;
        QuoteEditor* editor = desk.open();
        QVERIFY(editor->airNowButton()->isEnabled());
        QTest::mouseClick(editor->airNowButton(), Qt::LeftButton);
        QCOMPARE(desk.functions(), QStringList{QStringLiteral("PreviewInput")});
        QCOMPARE(desk.rig.state().preview, desk.card);
        QVERIFY(editor->finishHint()->text().contains(QStringLiteral("미리보기에 올렸습니다")));
    }
    // Revert right after typing drops what was typed; Discard drops the draft.
    {
        Desk desk;
        desk.onAir();
        QuoteEditor* editor = desk.open();
        // Revert is there only while something is staged.
        QVERIFY(!editor->stagedBandWidget()->revert->isEnabled());
        typeInto(desk.find<QPlainTextEdit>(QStringLiteral("quoteBody")), QStringLiteral("a"));
        desk.fire();
        QVERIFY(editor->stagedBandWidget()->revert->isEnabled());
        // From here one staged letter exists, and "zz" follows without its commit.
        desk.sent.clear();
        typeInto(desk.find<QPlainTextEdit>(QStringLiteral("quoteBody")), QStringLiteral("zz"));
        editor->stagedBandWidget()->revert->click();
        // Revert goes out alone. Had the pending text been committed first, a QuoteStage would
        // precede it; had the timer been left running, the text would be staged again after the
        // revert.
        QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteRevert")});
        QVERIFY(!editor->commitTimer.isActive());
        // The live card never had a text, so the field is empty again.
        QCOMPARE(desk.find<QPlainTextEdit>(QStringLiteral("quoteBody"))->toPlainText(), QString());
        desk.showDraft();
        desk.sent.clear();
        // The draft was never known to the engine, so discarding it is done within the editor and
        // sends nothing.
        editor->stagedBandWidget()->discard->click();
        QVERIFY(!editor->draft);
        QVERIFY(desk.sent.isEmpty());
        QVERIFY(editor->finishHint()->text().contains(QStringLiteral("새 인용을 버렸습니다.")));
    }
}

// Goes through the states the two finishing buttons distinguish, with their enabling and the exact
// line of explanation under them.
void TestQuoteEditor::finishRow()
{
    // The state words follow the pattern of routing_data: the beginning says what is shown and an
    // ending of "onair" puts the card on air.
    struct Case {
        const char* state;
        bool add;
        bool air;
        QString addText;
        QString airText;
    };
    const QList<Case> cases{
        {"draft", true, true, QStringLiteral("[목록에 넣기] 송출 화면은 그대로 두고 목록 끝(4번)에 넣습니다."),
         QStringLiteral("[바로 송출] 이 새 인용이 목록 2번에 들어가 지금 인용이 됩니다 (송출 중이 아님).")},
        {"draftonair", true, true, QStringLiteral("[목록에 넣기] 송출 화면은 그대로 두고 목록 끝(4번)에 넣습니다."),
         QStringLiteral("[바로 송출] 송출 화면이 이 새 인용으로 부드럽게 바뀝니다 (목록 2번, 지금 인용 다음).")},
        {"aside", false, true, QStringLiteral("[목록에 넣기] 필요 없음: 이 인용은 목록에 있고, 고친 것은 바로 저장됩니다."),
         QStringLiteral("[바로 송출] 3번 인용이 지금 인용이 됩니다 (송출 중이 아님).")},
        {"asideonair", false, true, QStringLiteral("[목록에 넣기] 필요 없음: 이 인용은 목록에 있고, 고친 것은 바로 저장됩니다."),
         QStringLiteral("[바로 송출] 송출 화면이 3번 인용으로 부드럽게 바뀝니다.")},
        {"staged", true, true, QStringLiteral("[목록에 넣기] 고친 것을 새 인용으로 목록 2번에 넣고, 송출 화면은 그대로 둡니다."),
         QStringLiteral("[바로 송출] 기다리는 변경을 지금 송출합니다 ([적용]과 같습니다).")},
        {"onair", false, false,
         QStringLiteral("[목록에 넣기] 송출 중인 인용을 고치면, 고친 것을 새 인용으로 목록에 넣을 수 있습니다."),
         QStringLiteral("[바로 송출] 이 인용은 지금 송출 중입니다. 고치면 [적용]을 기다립니다.")},
        {"preview", false, false, QStringLiteral("[목록에 넣기] 필요 없음: 지금 인용이고, 고친 것은 바로 반영됩니다."),
         QStringLiteral("[바로 송출] 이미 지금 인용입니다 (송출 중이 아님).")},
        {"nowhere", false, true, QStringLiteral("[목록에 넣기] 필요 없음: 지금 인용이고, 고친 것은 바로 반영됩니다."),
         QStringLiteral("[바로 송출] 송출 중이 아닙니다: 이 인용을 미리보기에 올립니다 (전환하면 나갑니다).")},
    };
    for (const Case& c : cases) {
        const QString state = QString::fromLatin1(c.state);
        Desk desk;
        // Three quotes with the first current give the numbers in the texts: the end of the list
        // is number 4, the place after the current one number 2, and the entry edited aside number
        // 3.
        desk.list(3);
        if (state.endsWith(QLatin1String("onair")))
            desk.onAir();
        if (state == QLatin1String("preview"))
            desk.inPreview();
        if (state == QLatin1String("staged"))
            QVERIFY(desk.rig.engine.dispatch(QStringLiteral("QuoteStage"), desk.card.toString(),
                                             QStringLiteral(R"({"section":"정치"})")).ok);
        QuoteEditor* editor = desk.open();
        if (state.startsWith(QLatin1String("draft")))
            desk.showDraft();
        // Set after opening, since the row belongs to the editor and not to the card. reloadItem
        // is not needed, as this test does not look at the fields.
        if (state.startsWith(QLatin1String("aside"))) {
            editor->editedRow = 2;
            editor->refresh();
        }
        QVERIFY2(editor->addToListButton()->isEnabled() == c.add, c.state);
        QVERIFY2(editor->airNowButton()->isEnabled() == c.air, c.state);
        // The hint has one line per button, the one for Add to list first.
        QCOMPARE(editor->finishHint()->text(), c.addText + QLatin1Char('\n') + c.airText);
        // A status message comes first.
        editor->statusMessage = QStringLiteral("알림");
        // The message is put in front and does not replace the explanations, so the operator still
        // sees what the buttons would do.
        editor->refresh();
        QCOMPARE(editor->finishHint()->text(), QStringLiteral("알림\n") + c.addText + QLatin1Char('\n') + c.airText);
    }
}

// The Enter keys mean three things here: a line break in a text, Ctrl+Enter for Apply, and
// finishing a single-line field.
void TestQuoteEditor::keys()
{
    // Ctrl+Enter off air and unstaged: nothing, and no line break.
    {
        Desk desk;
        QuoteEditor* editor = desk.open();
        auto* body = desk.find<QPlainTextEdit>(QStringLiteral("quoteBody"));
        typeInto(body, QStringLiteral("ab"));
        // Return and the keypad's Enter are different keys to Qt, so both are tried. Neither may
        // reach the text field as a line break.
        QTest::keyClick(body, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(body, Qt::Key_Enter, Qt::ControlModifier);
        QCOMPARE(body->toPlainText(), QStringLiteral("ab"));
        desk.fire();
        // The one call comes from the commit fired by hand; the two shortcuts added none.
        QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteSet")});
        Q_UNUSED(editor);
    }
    // Ctrl+Enter on air applies the staged version, text typed just before included.
    {
        Desk desk;
        desk.onAir();
        QuoteEditor* editor = desk.open();
        auto* body = desk.find<QPlainTextEdit>(QStringLiteral("quoteBody"));
        typeInto(body, QStringLiteral("ok"));
        // No timer is fired between the typing and the shortcut. The calls below show the shortcut
        // staging the pending text first and applying it after, so nothing typed is left behind.
        QTest::keyClick(body, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(desk.functions(), (QStringList{QStringLiteral("QuoteStage"), QStringLiteral("QuoteApply")}));
        QCOMPARE(desk.quote().text, QStringLiteral("ok"));
        QCOMPARE(body->toPlainText(), QStringLiteral("ok"));
        // The window shortcut from another control does the same.
        desk.sent.clear();
        // Sent to a button, so it is the window's shortcut that answers and not the text field's
        // own handling. On air it sends Apply even though nothing is staged any more.
        QTest::keyClick(editor->airNowButton(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteApply")});
    }
    // A headline card text takes no fourth line.
    {
        Desk desk;
        // Set before the window opens, as only this template shows the headline card's field.
        desk.quote().cardTemplate = news::QuoteTemplate::Headline;
        desk.open();
        auto* headline = desk.find<QPlainTextEdit>(QStringLiteral("headlineCardText"));
        QVERIFY(headline->isVisible());
        typeInto(headline, QStringLiteral("a"));
        QTest::keyClick(headline, Qt::Key_Return);
        test::typeText(headline, QStringLiteral("b"));
        QTest::keyClick(headline, Qt::Key_Enter);
        test::typeText(headline, QStringLiteral("c"));
        // The text already has three lines, so this Return is swallowed and the next letter
        // continues the third line: "cd".
        QTest::keyClick(headline, Qt::Key_Return);
        test::typeText(headline, QStringLiteral("d"));
        QCOMPARE(headline->toPlainText(), QStringLiteral("a\nb\ncd"));
        desk.fire();
        QCOMPARE(desk.sent.size(), 1);
        QCOMPARE(json(desk.sent.first().value), json(QStringLiteral(R"({"headline":"a\nb\ncd"})")));
    }
    // Return in a single-line field finishes it and presses "다음 ▶"; with
    // the draft shown only the field's edit goes (into the draft).
    {
        Desk desk;
        QuoteEditor* editor = desk.open();
        auto* seconds = desk.find<QSpinBox>(QStringLiteral("quoteAutoSeconds"));
        seconds->setFocus();
        // The new number replaces the old one; without the selection it would be typed beside the
        // text the box shows for 0.
        seconds->selectAll();
        QTest::keyClicks(seconds, QStringLiteral("5"));
        QTest::keyClick(seconds, Qt::Key_Return);
        // The order matters: the seconds are stored before the card moves on.
        QCOMPARE(desk.functions(), (QStringList{QStringLiteral("QuoteSet"), QStringLiteral("QuoteNext")}));
        QCOMPARE(desk.sent.first().value, QStringLiteral(R"({"autoSeconds":5})"));
        desk.showDraft();
        desk.sent.clear();
        seconds->setFocus();
        seconds->selectAll();
        QTest::keyClicks(seconds, QStringLiteral("7"));
        QTest::keyClick(seconds, Qt::Key_Return);
        QVERIFY(desk.sent.isEmpty());
        // The draft takes the 7 while the live card keeps the 5 from before, and QuoteNext is held
        // back as well, since a draft has no place on the air.
        QCOMPARE(editor->draft->autoSeconds, 7);
        QCOMPARE(desk.quote().autoSeconds, 5);
    }
}

void TestQuoteEditor::stepsAndOptions()
{
    Desk desk;
    QuoteEditor* editor = desk.open();
    QTest::mouseClick(desk.find<QPushButton>(QStringLiteral("quoteStepFirst")), Qt::LeftButton);
    QTest::mouseClick(desk.find<QPushButton>(QStringLiteral("quoteStepPrevious")), Qt::LeftButton);
    QTest::mouseClick(desk.find<QPushButton>(QStringLiteral("quoteStepNext")), Qt::LeftButton);
    QCOMPARE(desk.functions(),
             (QStringList{QStringLiteral("QuoteStep"), QStringLiteral("QuotePrev"), QStringLiteral("QuoteNext")}));
    // The first button passes a word to QuoteStep, while previous and next are functions of their
    // own without a value.
    QCOMPARE(desk.sent.at(0).value, QStringLiteral("first"));
    QCOMPARE(desk.sent.at(1).value, QString());
    QCOMPARE(desk.sent.at(2).value, QString());

    auto* steps = desk.find<QListWidget>(QStringLiteral("quoteSteps"));
    // The empty card has no three steps of its own, so rows are added by hand to have a third one
    // to click.
    steps->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    desk.sent.clear();
    QTest::mouseClick(steps->viewport(), Qt::LeftButton, {}, steps->visualItemRect(steps->item(2)).center());
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteStep")});
    // The row at index 2 is sent as "3", as the engine counts steps from 1. A click on a step and
    // the first button thus share one function.
    QCOMPARE(desk.sent.first().value, QStringLiteral("3"));

    // The auto-advance seconds: 0 by length, at most 120, sent on leaving.
    auto* seconds = desk.find<QSpinBox>(QStringLiteral("quoteAutoSeconds"));
    // 0 is a setting of its own, advance by the length of the text, and the box shows words for it
    // in place of the number.
    QCOMPARE(seconds->value(), 0);
    QCOMPARE(seconds->text(), QStringLiteral("글 길이대로"));
    seconds->setFocus();
    seconds->selectAll();
    // 200 lies above the maximum, so the box does not take it in full while it is typed. The two
    // Up keys from 119 then check the same limit by stepping: 120, and 120 again.
    QTest::keyClicks(seconds, QStringLiteral("200"));
    QVERIFY(seconds->value() <= 120);
    seconds->setValue(119);
    QTest::keyClick(seconds, Qt::Key_Up);
    QTest::keyClick(seconds, Qt::Key_Up);
    QCOMPARE(seconds->value(), 120);
    desk.sent.clear();
    // Moving the focus away is what sends the value. The record was cleared after the changes, so
    // the single call belongs to leaving the field.
    desk.find<QPushButton>(QStringLiteral("peopleButton"))->setFocus();
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteSet")});
    QCOMPARE(desk.sent.first().value, QStringLiteral(R"({"autoSeconds":120})"));
    QCOMPARE(desk.quote().autoSeconds, 120);

    // Unticking the background, shown ticked as the card draws it.
    auto* background = desk.find<QCheckBox>(QStringLiteral("quoteOption_background"));
    // The background is stored as a kind and not as a yes or no, so the box has to be derived from
    // what the card would draw.
    QVERIFY(background->isChecked());
    desk.sent.clear();
    // Clicks near the left edge, on the box itself. The widget can be wider than its label, and
    // its middle may then lie outside the part that reacts.
    QTest::mouseClick(background, Qt::LeftButton, {}, QPoint(8, background->height() / 2));
    QCOMPARE(desk.sent.size(), 1);
    // Unticking sends the kind "none", where the plain options send true or false under their own
    // key.
    QCOMPARE(desk.sent.first().value, QStringLiteral(R"({"background":"none"})"));
    QCOMPARE(desk.quote().background, news::QuoteBackground::None);
    // The plain options send their key.
    auto* animations = desk.find<QCheckBox>(QStringLiteral("quoteOption_animations"));
    QVERIFY(animations->isChecked());
    QVERIFY(!background->isChecked());
    desk.sent.clear();
    QTest::mouseClick(animations, Qt::LeftButton, {}, QPoint(8, animations->height() / 2));
    QCOMPARE(desk.sent.first().value, QStringLiteral(R"({"animations":false})"));
    QVERIFY(!desk.quote().animations);
    QVERIFY(!animations->isChecked());
    // Changes from outside show in the options and the size, and send nothing.
    desk.sent.clear();
    // dispatch stands for a change from elsewhere. It is not recorded in sent, so any entry there
    // would be the editor answering its own update with another edit.
    QVERIFY(desk.rig.engine.dispatch(QStringLiteral("QuoteSet"), desk.card.toString(),
                                     QStringLiteral(R"({"auto":true,"autoSeconds":30,"size":"full","highlightStep":false})"))
                .ok);
    QVERIFY(desk.find<QCheckBox>(QStringLiteral("quoteOption_auto"))->isChecked());
    QVERIFY(!desk.find<QCheckBox>(QStringLiteral("quoteOption_highlightStep"))->isChecked());
    QCOMPARE(desk.find<QComboBox>(QStringLiteral("quoteSize"))->currentData().toString(), QStringLiteral("full"));
    // Takes the focus off the fields, because a field being edited may hold on to its content
    // during a refresh.
    editor->setFocus();
    editor->refresh();
    QCOMPARE(seconds->value(), 30);
    QVERIFY(desk.sent.isEmpty());
}

void TestQuoteEditor::templateChoice()
{
    // To a template with items while the card has none: one patch with the
    // starter items, even when direct.
    Desk desk;
    // The card starts with no items, so the template and its starter rows have to go together; the
    // template alone would leave an empty chart.
    QuoteEditor* editor = desk.open();
    QVERIFY(editor->direct());
    editor->chooseTemplate(news::QuoteTemplate::Bars);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteSet")});
    const QJsonObject sent = json(desk.sent.first().value);
    QCOMPARE(sent.value(QLatin1String("template")).toString(), QStringLiteral("bars"));
    QCOMPARE(sent.value(QLatin1String("items")).toArray().size(), 3);
    QCOMPARE(desk.quote().cardTemplate, news::QuoteTemplate::Bars);
    // The three rows sent are stored on the card, which is what sends the next choice down the
    // other path.
    QCOMPARE(desk.quote().items.size(), 3);
    // To another item template when the card has items: the dedicated call.
    desk.sent.clear();
    editor->chooseTemplate(news::QuoteTemplate::Timeline);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteSetTemplate")});
    // With items present the template changes by its plain name, and the rows are not sent again.
    QCOMPARE(desk.sent.first().value, QStringLiteral("timeline"));
    // The same template: nothing.
    desk.sent.clear();
    editor->chooseTemplate(news::QuoteTemplate::Timeline);
    QVERIFY(desk.sent.isEmpty());
    // On air the template goes as a staged patch.
    desk.onAir();
    // Sns has no use for items, and on air the choice goes to the staged version like any other
    // edit, so the patch holds the template alone.
    editor->chooseTemplate(news::QuoteTemplate::Sns);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteStage")});
    QCOMPARE(desk.sent.first().value, QStringLiteral(R"({"template":"sns"})"));
}

// Follows one card through opening twice, closing with each answer, and removal of its input. The
// count of questions runs through the whole test, so the numbers below build on each other.
void TestQuoteEditor::windows()
{
    Desk desk;
    QuoteEditor* first = desk.open();
    QCOMPARE(first->objectName(), QStringLiteral("quoteEditor"));
    QCOMPARE(first->windowTitle(), QStringLiteral("인용 편집 - Card"));
    QCOMPARE(QuoteEditor::openFor(desk.rig.engine, desk.card, nullptr), first);
    // The general way of opening an editor must lead to the window that is already there. The
    // count over the top-level windows proves it, since a second window could otherwise go
    // unnoticed.
    QVERIFY(ui::newsgfxui::openContentEditor(desk.rig.engine, desk.card, nullptr));
    int editors = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        editors += qobject_cast<QuoteEditor*>(widget) ? 1 : 0;
    QCOMPARE(editors, 1);
    // An id without an input is refused and opens nothing.
    QVERIFY(!ui::newsgfxui::openContentEditor(desk.rig.engine, QUuid::createUuid(), nullptr));
    // "언론사 목록..." opens the outlet list over the editor.
    auto* outlets = first->findChild<QPushButton*>(QStringLiteral("headlineOutlets"));
    QVERIFY(outlets);
    QTest::mouseClick(outlets, Qt::LeftButton);
    ui::NewsOutletsDialog* outletList = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<ui::NewsOutletsDialog*>(widget); dialog && dialog->isVisible())
            outletList = dialog;
    }
    QVERIFY(outletList);
    QCOMPARE(outletList->parentWidget(), static_cast<QWidget*>(first));
    outletList->close();

    // Closing with a draft asks, also while another row is shown.
    desk.list(3);
    // The draft exists but row 1 is the one shown. Closing would lose the draft all the same, so
    // the question must not depend on what is in view.
    first->draft = news::QuoteSettings();
    first->editingDraft = false;
    first->editedRow = 1;
    first->refresh();
    desk.answers = {QuoteEditor::LeaveAnswer::Cancel};
    // close() reports false when the question is cancelled, and the window stays.
    QVERIFY(!first->close());
    QCOMPARE(desk.asked, 1);
    QVERIFY(first->isVisible());
    // "목록에 넣기" adds it and closes.
    desk.answers = {QuoteEditor::LeaveAnswer::AddToList};
    QVERIFY(first->close());
    QCOMPARE(desk.asked, 2);
    // The three listed quotes and the draft make four, so it was stored before the window went.
    QCOMPARE(desk.quote().articles.size(), 4);
    // Windows that delete themselves post a deferred delete, which needs an event loop to be
    // carried out. None runs here, so the event is delivered by hand before the pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!desk.editor);

    // Escape with a draft: "버리기" closes without adding.
    QuoteEditor* second = desk.open();
    desk.showDraft();
    desk.answers = {QuoteEditor::LeaveAnswer::Discard};
    // Escape takes the same way as closing, including the question.
    QTest::keyClick(second, Qt::Key_Escape);
    QCOMPARE(desk.asked, 3);
    QCOMPARE(desk.quote().articles.size(), 4);
    QVERIFY(!second->isVisible() || !desk.editor);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!desk.editor);

    // Removing the input closes its window, draft or not.
    QuoteEditor* third = desk.open();
    desk.showDraft();
    // The card is gone, so there is nothing left to add the draft to. The window closes without
    // asking, and the count stays at 3.
    QVERIFY(desk.rig.engine.dispatch(QStringLiteral("RemoveInput"), desk.card.toString()).ok);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!desk.editor);
    QCOMPARE(desk.asked, 3);
    Q_UNUSED(third);
}

// --- the content tab, refresh, change marks and source fields ---------------------

namespace {

// The values of the calls of function, in order.
QStringList valuesOf(const Desk& desk, const QString& function)
{
    QStringList values;
    for (const Sent& s : desk.sent)
        if (s.function == function)
            values.append(s.value);
    return values;
}

void setTemplate(Desk& desk, news::QuoteTemplate t)
{
    // Written directly and then announced, so it leaves no call in sent and an editor that is open
    // follows the new template.
    desk.quote().cardTemplate = t;
    desk.rig.engine.changed(true);
}

// Ends a line edit's editing by moving the focus on, as Tab does.
void finishByTab(QWidget* edit)
{
    QTest::keyClick(edit, Qt::Key_Tab);
}

QStringList markedFields(QWidget* window)
{
    QStringList names;
    // Reads the property that carries the staged mark; a widget without it counts as unmarked. The
    // names are sorted below, so expected lists have to be written in alphabetical order.
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->property("staged").toBool())
            names.append(widget->objectName());
    names.sort();
    return names;
}

} // namespace

void TestQuoteEditor::contentTab()
{
    // Speakers: a person for speaker 2, the title of speaker 1, the tidied
    // context (the production's typography is on by default).
    {
        // The person is added before the window opens, so the boxes are filled with it from the
        // start. QUuid() is passed because people belong to the production and not to one input.
        Desk desk;
        QVERIFY(ui::callForInput(desk.rig.engine, QStringLiteral("PersonAdd"), QUuid(),
                                 QStringLiteral(R"({"id":"p1","name":"김하늘"})"))
                    .ok);
        setTemplate(desk, news::QuoteTemplate::Speech2);
        desk.open();
        desk.sent.clear();
        auto* person = desk.find<QComboBox>(QStringLiteral("quotePerson2"));
        QVERIFY(person->isVisible());
        // Entry 0 links nobody and the first person follows, so one Down key picks p1 as an
        // operator would. Setting the index from code would not count as a choice.
        QCOMPARE(person->itemData(1).toString(), QStringLiteral("p1"));
        person->setFocus();
        QTest::keyClick(person, Qt::Key_Down);
        QCOMPARE(valuesOf(desk, QStringLiteral("QuoteSet")), QStringList{R"({"speakers":[{},{"person":"p1"}]})"});
        QCOMPARE(desk.quote().speakers.at(1).person, QStringLiteral("p1"));
        // With a person linked, the name comes from that person and cannot be typed.
        QVERIFY(!desk.find<QLineEdit>(QStringLiteral("name2"))->isEnabled());
        desk.sent.clear();
        auto* title = desk.find<QLineEdit>(QStringLiteral("title1"));
        typeInto(title, QStringLiteral("Chief"));
        finishByTab(title);
        // The place of speaker 2 is held by an empty object behind the edit, as that of speaker 1
        // was held in front of it above.
        QCOMPARE(valuesOf(desk, QStringLiteral("QuoteSet")), QStringList{R"({"speakers":[{"title":"Chief"},{}]})"});
        desk.sent.clear();
        auto* context = desk.find<QLineEdit>(QStringLiteral("context1"));
        // Straight quotes and three dots go in; curly quotes and one ellipsis character come out,
        // in the field and in the patch alike, so what is shown is what is stored.
        typeInto(context, QStringLiteral("\"a...\""));
        finishByTab(context);
        QCOMPARE(context->text(), QStringLiteral("“a…”"));
        QCOMPARE(valuesOf(desk, QStringLiteral("QuoteSet")),
                 QStringList{QStringLiteral(R"({"speakers":[{"context":"“a…”"},{}]})")});
    }
    // Clearing highlights: the dedicated function directly, the patch
    // (both speakers too) while staged.
    {
        Desk desk;
        desk.quote().text = QStringLiteral("abcdef");
        // One highlight over the first two letters, so that the button has something to clear.
        desk.quote().highlights = {{0, 2}};
        setTemplate(desk, news::QuoteTemplate::Article);
        QuoteEditor* editor = desk.open();
        desk.sent.clear();
        auto* clear = desk.find<QPushButton>(QStringLiteral("quoteClearHighlights"));
        QVERIFY(clear->isVisible());
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteClearHighlights")});
        QCOMPARE(desk.sent.first().value, QString());
        QVERIFY(desk.quote().highlights.isEmpty());
        desk.onAir();
        // Staging makes the editor leave the direct path, and clearing must then work on the
        // staged version and not on the live card.
        QVERIFY(ui::callForInput(desk.rig.engine, QStringLiteral("QuoteStage"), desk.card,
                                 QStringLiteral(R"({"highlights":[[1,3]]})"))
                    .ok);
        QVERIFY(!editor->direct());
        desk.sent.clear();
        QTest::mouseClick(clear, Qt::LeftButton);
        // The dedicated function acts on the live card, so here a patch does its work. It empties
        // the body's highlights and those of both speakers, whichever of them the template shows.
        QCOMPARE(valuesOf(desk, QStringLiteral("QuoteStage")),
                 QStringList{R"({"highlights":[],"speakers":[{"highlights":[]},{"highlights":[]}]})"});
    }
    // Removing pull-out 2 of 3: the dedicated function directly, the list
    // of the others on air.
    for (const bool onAir : {false, true}) {
        Desk desk;
        desk.quote().text = QStringLiteral("one two three four");
        // Three is the limit, so the card starts full and the button for making another one is
        // disabled. The numbers are the places in the text where the words were taken from: "two"
        // begins at 4.
        desk.quote().pullouts = {{QStringLiteral("one"), 0}, {QStringLiteral("two"), 4}, {QStringLiteral("three"), 8}};
        setTemplate(desk, news::QuoteTemplate::Article);
        if (onAir)
            desk.onAir();
        QuoteEditor* editor = desk.open();
        auto* list = desk.find<QListWidget>(QStringLiteral("quotePullouts"));
        QCOMPARE(list->count(), 3);
        QVERIFY(!desk.find<QPushButton>(QStringLiteral("quotePull"))->isEnabled());
        desk.sent.clear();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(list->currentRow(), 1);
        QTest::mouseClick(desk.find<QPushButton>(QStringLiteral("quoteRemovePullout")), Qt::LeftButton);
        if (!onAir) {
            QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteRemovePullout")});
            // The chosen row is 1, and the function is given 2 because it counts from 1.
            QCOMPARE(desk.sent.first().value, QStringLiteral("2"));
            QCOMPARE(desk.quote().pullouts.size(), 2);
            // Fewer than three: a pull-out can be made again.
            QVERIFY(desk.find<QPushButton>(QStringLiteral("quotePull"))->isEnabled());
        } else {
            QCOMPARE(valuesOf(desk, QStringLiteral("QuoteStage")),
                     QStringList{R"({"pullouts":[{"anchor":0,"text":"one"},{"anchor":8,"text":"three"}]})"});
            QCOMPARE(desk.quote().pullouts.size(), 3); // the air keeps its card
        }
        Q_UNUSED(editor);
    }
    // The account details box: unticked by hand it hides the account group,
    // and refresh no longer sets it from the people list; a picked picture
    // replaces the person link.
    {
        Desk desk;
        setTemplate(desk, news::QuoteTemplate::Sns);
        QuoteEditor* editor = desk.open();
        auto* details = desk.find<QCheckBox>(QStringLiteral("snsDetails"));
        auto* social = editor->findChild<QWidget*>(QStringLiteral("quoteSocial"));
        QVERIFY(details->isChecked());
        QVERIFY(social->isVisible());
        desk.sent.clear();
        // From this click on the box is the operator's. Hiding the group is a matter of the
        // window, so it sends nothing.
        QTest::mouseClick(details, Qt::LeftButton);
        QVERIFY(!details->isChecked());
        QVERIFY(!social->isVisible());
        QVERIFY(desk.sent.isEmpty());
        // Even a full reload of the fields leaves the operator's choice alone.
        editor->reloadItem = true;
        editor->refresh();
        QVERIFY(!details->isChecked());
        QVERIFY(!social->isVisible());
        QTest::mouseClick(details, Qt::LeftButton);
        QVERIFY(social->isVisible());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("face.png"));
        QImage face(40, 40, QImage::Format_RGB32);
        face.fill(Qt::red);
        QVERIFY(face.save(path));
        // Gives the card a person link for the picked picture to replace.
        desk.quote().person = QStringLiteral("someone");
        // Stands in for the file dialog and gives the picture only if the filter offers PNG files,
        // so the filter is checked along with it.
        editor->setFileAsk([path](QWidget*, const QString&, const QString& filter) {
            return filter.contains(QLatin1String("*.png")) ? path : QString();
        });
        desk.sent.clear();
        QTest::mouseClick(desk.find<QPushButton>(QStringLiteral("quoteProfilePhoto")), Qt::LeftButton);
        QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteSet")});
        const QJsonObject sent = json(desk.sent.first().value);
        QCOMPARE(sent.value(QLatin1String("person")).toString(), QString());
        // The patch carries the picture itself as base64 and not the path, so the card does not
        // depend on the file, which goes with the temporary folder.
        QVERIFY(!QByteArray::fromBase64(sent.value(QLatin1String("photoData")).toString().toLatin1()).isEmpty());
        QVERIFY(!desk.quote().photo.isEmpty());
        // A cancelled dialog sends nothing.
        editor->setFileAsk([](QWidget*, const QString&, const QString&) { return QString(); });
        desk.sent.clear();
        QTest::mouseClick(desk.find<QPushButton>(QStringLiteral("quoteProfilePhoto")), Qt::LeftButton);
        QVERIFY(desk.sent.isEmpty());
    }
}

// Two different reasons protect a field during a refresh: a commit still pending for the body, and
// the focus for a line edit. Each is tried without the other as far as it can be.
void TestQuoteEditor::refreshKeepsTyping()
{
    Desk desk;
    setTemplate(desk, news::QuoteTemplate::Article);
    QuoteEditor* editor = desk.open();
    QCOMPARE(editor->windowTitle(), QStringLiteral("인용 편집 - Card"));
    // A body typed before its commit survives an engine change.
    auto* body = desk.find<QPlainTextEdit>(QStringLiteral("quoteBody"));
    typeInto(body, QStringLiteral("abc"));
    QVERIFY(editor->commitTimer.isActive());
    // Moves the focus away first, so the body's text survives because of the pending commit and
    // not because the field is focused.
    desk.find<QLineEdit>(QStringLiteral("url"))->setFocus();
    desk.quote().text = QStringLiteral("from the engine");
    desk.rig.engine.changed(true);
    QCOMPARE(body->toPlainText(), QStringLiteral("abc"));
    // With the timer stopped nothing is pending any more, and the next refresh takes the engine's
    // text.
    editor->commitTimer.stop();
    editor->refresh();
    QCOMPARE(body->toPlainText(), QStringLiteral("from the engine"));
    // A focused line edit keeps its text unless the item is reloaded.
    auto* section = desk.find<QLineEdit>(QStringLiteral("section"));
    typeInto(section, QStringLiteral("xy"));
    desk.quote().section = QStringLiteral("live");
    desk.rig.engine.changed(true);
    QCOMPARE(section->text(), QStringLiteral("xy"));
    // reloadItem overrides the focus, which is needed when another quote comes into view: its
    // fields must not keep text from the one before. It is used up by a single refresh.
    editor->reloadItem = true;
    editor->refresh();
    QCOMPARE(section->text(), QStringLiteral("live"));
    QVERIFY(!editor->reloadItem);
}

void TestQuoteEditor::typedTextApplies_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("how"); // 0 Ctrl+Return, 1 Ctrl+Enter on the keypad, 2 a click on Apply
    // The last three are the data card form's of an "A vs B" card: its
    // topic line, side A's name and side A's points.
    for (const char* field : {"section", "reporter", "quoteBody", "p40_title", "p40_a.name", "p40_points0"}) {
        // Six fields by three ways give 18 runs, and the row name says which pair failed.
        QTest::newRow(QByteArray(field) + " Ctrl+Return") << QString::fromLatin1(field) << 0;
        QTest::newRow(QByteArray(field) + " Ctrl+Enter") << QString::fromLatin1(field) << 1;
        QTest::newRow(QByteArray(field) + " Apply") << QString::fromLatin1(field) << 2;
    }
}

void TestQuoteEditor::typedTextApplies()
{
    // On air, the text still being typed (before Tab, or before the body's
    // commit) goes out with the shortcuts and with Apply, which is enabled
    // while it is typed.
    QFETCH(QString, field);
    QFETCH(int, how);
    // Fields that begin with p40_ exist on the "A vs B" card only, so the name of the field
    // decides the template.
    const bool card = field.startsWith(QLatin1String("p40_"));
    Desk desk;
    setTemplate(desk, card ? news::QuoteTemplate::Versus : news::QuoteTemplate::Article);
    desk.onAir();
    QuoteEditor* editor = desk.open();
    QPushButton* apply = editor->stagedBandWidget()->apply;
    // Looked up as a plain widget, since some of these are line edits and others hold several
    // lines.
    auto* edit = editor->findChild<QWidget*>(field);
    QVERIFY(edit && edit->isVisible());
    QVERIFY(!apply->isEnabled());
    typeInto(edit, QStringLiteral("Politics"));
    QVERIFY(edit->hasFocus());
    QVERIFY(!news::quoteStaged(desk.rig.engine, desk.card));
    // Apply is enabled although nothing is staged. It has to answer to text being typed, because a
    // disabled button could not be clicked to send it.
    QVERIFY(apply->isEnabled());
    if (how == 0)
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    else if (how == 1)
        QTest::keyClick(edit, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    else
        QTest::mouseClick(apply, Qt::LeftButton);
    // The staged version has come and gone within the one action: the text was staged, then
    // applied.
    QVERIFY(!news::quoteStaged(desk.rig.engine, desk.card));
    // One Apply and no more, even where both the field and the window could answer the same
    // shortcut.
    QCOMPARE(desk.functions().count(QStringLiteral("QuoteApply")), 1);
    // The form of the "A vs B" card has no storage of its own: its topic line is the headline, and
    // side A is speaker 0 with a name and, for its points, a text.
    if (field == QLatin1String("section"))
        QCOMPARE(desk.quote().section, QStringLiteral("Politics"));
    else if (field == QLatin1String("reporter"))
        QCOMPARE(desk.quote().source.author, QStringLiteral("Politics"));
    else if (field == QLatin1String("p40_title"))
        QCOMPARE(desk.quote().headline, QStringLiteral("Politics"));
    else if (field == QLatin1String("p40_a.name"))
        QCOMPARE(desk.quote().speakers.value(0).name, QStringLiteral("Politics"));
    else if (field == QLatin1String("p40_points0"))
        QCOMPARE(desk.quote().speakers.value(0).text, QStringLiteral("Politics"));
    else
        QCOMPARE(desk.quote().text, QStringLiteral("Politics"));
    // A timer left running would stage the applied text again a moment later.
    QVERIFY(!editor->commitTimer.isActive());
    // Nothing typed since: Apply is disabled again.
    QVERIFY(!apply->isEnabled());
}

void TestQuoteEditor::refreshStates()
{
    // The new quote: blue, band mode 2, no marks.
    {
        Desk desk;
        desk.onAir();
        QuoteEditor* editor = desk.open();
        QCOMPARE(editor->stagedBandWidget()->mode(), ui::EditorStagedBand::OnAir);
        QVERIFY(editor->findChild<QLabel*>(QStringLiteral("editingLabel"))->styleSheet().contains(QLatin1String("#ff7b72")));
        desk.showDraft(news::QuoteTemplate::Article);
        // The patch goes into the draft, which gives it content to compare, and still no field may
        // be marked: a quote that is not on air has no live version to differ from.
        editor->patch({{QStringLiteral("text"), QStringLiteral("new words")}});
        auto* label = editor->findChild<QLabel*>(QStringLiteral("editingLabel"));
        QCOMPARE(label->text(), QStringLiteral("새 인용"));
        QVERIFY(label->styleSheet().contains(QLatin1String("#58a6ff")));
        // The card itself is still on air, but the band describes the quote being edited, and that
        // one is not.
        QCOMPARE(editor->stagedBandWidget()->mode(), ui::EditorStagedBand::OffAir);
        QVERIFY(editor->stagedBandWidget()->discard->isVisibleTo(editor));
        QVERIFY(!editor->stagedBandWidget()->apply->isVisibleTo(editor));
        QCOMPARE(markedFields(editor), QStringList());
        QVERIFY(editor->stagedText()->text().startsWith(QStringLiteral("새 인용 (아직 목록에 없음)")));
    }
    // List entry 3 edited aside: header and band with 3, the steps of the
    // card on the input.
    {
        Desk desk;
        desk.list(4, news::QuoteTemplate::Article);
        desk.quote().articles[2].text = QStringLiteral("third");
        desk.rig.engine.changed(true);
        QuoteEditor* editor = desk.open();
        // Taken while the current quote is shown. The step list belongs to the card on the input,
        // so editing another entry must not change it.
        const int liveSteps = desk.find<QListWidget>(QStringLiteral("quoteSteps"))->count();
        QVERIFY(liveSteps >= 1);
        QVERIFY(desk.find<QListWidget>(QStringLiteral("quoteSteps"))->item(0)->text().startsWith(QStringLiteral("1. 1쪽")));
        editor->editedRow = 2;
        editor->reloadItem = true;
        editor->refresh();
        QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("editingLabel"))->text(), QStringLiteral("3번 인용"));
        QVERIFY(editor->findChild<QLabel*>(QStringLiteral("editingLabel"))->styleSheet().contains(QLatin1String("#58a6ff")));
        QVERIFY(editor->stagedText()->text().startsWith(QStringLiteral("3번 인용을 고치는 중")));
        QCOMPARE(editor->stagedBandWidget()->mode(), ui::EditorStagedBand::OffAir);
        QCOMPARE(desk.find<QPlainTextEdit>(QStringLiteral("quoteBody"))->toPlainText(), QStringLiteral("third"));
        QCOMPARE(desk.find<QListWidget>(QStringLiteral("quoteSteps"))->count(), liveSteps);
        // The entry is compared with itself as stored: no marks.
        QCOMPARE(markedFields(editor), QStringList());
    }
    // The preview: drawn once, and again only when its card changes.
    {
        Desk desk;
        setTemplate(desk, news::QuoteTemplate::Article);
        QuoteEditor* editor = desk.open();
        auto* preview = editor->findChild<QLabel*>(QStringLiteral("editorPreview"));
        QCOMPARE(preview->pixmap().size(), QSize(480, 270));
        // The counter tells a drawn preview from a kept one. How often it is drawn on opening is
        // left open; after that each redraw counts.
        const int renders = editor->previewRenders();
        QVERIFY(renders >= 1);
        editor->refresh();
        desk.rig.engine.changed(true);
        // Neither a refresh by hand nor an engine change that leaves the card alone may draw
        // again, as refreshes are frequent and drawing is the costly part.
        QCOMPARE(editor->previewRenders(), renders);
        QVERIFY(ui::callForInput(desk.rig.engine, QStringLiteral("QuoteSet"), desk.card,
                                 QStringLiteral(R"({"text":"changed"})"))
                    .ok);
        // Exactly one more: a changed text is drawn once, not once per notification.
        QCOMPARE(editor->previewRenders(), renders + 1);
    }
    // The preview size of boxed cards.
    news::QuoteGeometry geometry;
    // The default geometry is not boxed and gets the full 480 by 270.
    QCOMPARE(ui::quotePreviewSize(geometry), QSize(480, 270));
    geometry.boxed = true;
    geometry.canvasWidth = 1000;
    geometry.canvasHeight = 100;
    // 480 over a width of 1000 scales the height of 100 to 48, which is raised to the least height
    // of 60.
    QCOMPARE(ui::quotePreviewSize(geometry), QSize(480, 60));
    geometry.canvasHeight = 2000;
    // The height of 2000 would scale to 960 and is cut to 270.
    QCOMPARE(ui::quotePreviewSize(geometry), QSize(480, 270));
    geometry.canvasWidth = 0;
    geometry.canvasHeight = 0.5;
    // The width of 0 must not be divided by. The result is that of a width of 1: 480 times 0.5 is
    // 240.
    QCOMPARE(ui::quotePreviewSize(geometry), QSize(480, 240));
}

void TestQuoteEditor::groups_data()
{
    QTest::addColumn<int>("cardTemplate");
    QTest::addColumn<QString>("visible"); // the shown groups
    QTest::addColumn<QString>("bodyTitle");
    const QString plain = QStringLiteral("원문 (고치지 않습니다: 쪽 나누기와 형광만)");
    // The words name groups of fields and are translated to widgets in the test; their order does
    // not matter, as both sides are sorted there.
    QTest::newRow("speech2") << int(news::QuoteTemplate::Speech2) << "speaker1 speaker2" << plain;
    QTest::newRow("speech") << int(news::QuoteTemplate::Speech) << "speaker1" << plain;
    QTest::newRow("portrait") << int(news::QuoteTemplate::Portrait) << "speaker1" << plain;
    QTest::newRow("article") << int(news::QuoteTemplate::Article) << "article body" << plain;
    QTest::newRow("headline") << int(news::QuoteTemplate::Headline) << "headline" << plain;
    QTest::newRow("sns") << int(news::QuoteTemplate::Sns) << "body poster social" << plain;
    // Three templates give the body group a title of its own, because the text means something
    // different there: a claim, an excerpt or a caption.
    QTest::newRow("factcheck") << int(news::QuoteTemplate::FactCheck) << "body library"
                               << QStringLiteral("검증할 주장 (원문 그대로, 형광 = 검증한 부분)");
    QTest::newRow("document") << int(news::QuoteTemplate::Document) << "body library"
                              << QStringLiteral("발췌 (원문 그대로, 형광 = 강조할 줄)");
    QTest::newRow("photopost") << int(news::QuoteTemplate::PhotoPost) << "body library poster social"
                               << QStringLiteral("설명 글 (원문 그대로)");
    QTest::newRow("number") << int(news::QuoteTemplate::Number) << "library" << plain;
}

void TestQuoteEditor::groups()
{
    QFETCH(int, cardTemplate);
    QFETCH(QString, visible);
    QFETCH(QString, bodyTitle);
    Desk desk;
    setTemplate(desk, news::QuoteTemplate(cardTemplate));
    QuoteEditor* editor = desk.open();
    // One widget stands for each group. A group that is added to the editor needs a pair here, or
    // its showing would go unchecked.
    const std::pair<const char*, const char*> groups[] = {
        {"speaker1", "quotePerson1"},  {"speaker2", "quotePerson2"},  {"article", "quoteArticleHead"}, {"headline", "quoteHeadlineCard"},
        {"poster", "quotePosterRow"},  {"social", "quoteSocial"},       {"library", "quoteLibraryFields"},
        {"body", "quoteBody"},
    };
    QStringList shownGroups;
    for (const auto& [word, name] : groups)
        if (editor->findChild<QWidget*>(QLatin1String(name))->isVisible())
            shownGroups.append(QLatin1String(word));
    // Sorted because the table and the pairs list the groups in different orders.
    QStringList wanted = visible.split(QLatin1Char(' '));
    wanted.sort();
    shownGroups.sort();
    QCOMPARE(shownGroups, wanted);
    QCOMPARE(editor->findChild<QGroupBox*>(QStringLiteral("quoteBodyGroup"))->title(), bodyTitle);
}

// Marks show where the staged version differs from the live one. They follow the difference in
// value, not the fact that something was edited.
void TestQuoteEditor::marks()
{
    Desk desk;
    desk.quote().text = QStringLiteral("abcdef");
    setTemplate(desk, news::QuoteTemplate::Article);
    desk.onAir();
    QuoteEditor* editor = desk.open();
    QCOMPARE(markedFields(editor), QStringList());
    // Stages a patch as an operator call and reports whether the engine accepted it, so that each
    // step can be verified in one line.
    const auto stage = [&desk](const char* patch) {
        return ui::callForInput(desk.rig.engine, QStringLiteral("QuoteStage"), desk.card, QString::fromUtf8(patch)).ok;
    };
    // The body through typing, then only a highlight.
    typeInto(desk.find<QPlainTextEdit>(QStringLiteral("quoteBody")), QStringLiteral("g"));
    // Typing marks the body once it is staged; the highlight staged further down marks the same
    // field, because the text and its highlights are shown there together.
    desk.fire();
    QVERIFY(news::quoteStaged(desk.rig.engine, desk.card));
    QCOMPARE(markedFields(editor), QStringList{QStringLiteral("quoteBody")});
    QVERIFY(desk.find<QPlainTextEdit>(QStringLiteral("quoteBody"))->styleSheet().contains(QLatin1String("#f0a020")));
    // Going back to the live version takes the mark away along with the staged one.
    editor->revertStaged();
    QCOMPARE(markedFields(editor), QStringList());
    QVERIFY(stage(R"({"highlights":[[0,2]]})"));
    QCOMPARE(markedFields(editor), QStringList{QStringLiteral("quoteBody")});
    // The provider marks its three fields, whichever was edited.
    QVERIFY(stage(R"({"highlights":[],"source":{"provider":"KBS"}})"));
    // Three fields show the one provider for different templates. The empty highlights in the same
    // patch equal the live card again, so the body is no longer listed.
    QCOMPARE(markedFields(editor), (QStringList{QStringLiteral("headlineOutlet"), QStringLiteral("outlet"),
                                                QStringLiteral("provider")}));
    // A check box is staged without a mark of its own.
    QVERIFY(stage(R"({"source":{"provider":""}})"));
    // Set back to its live value, the provider stops being a difference, although the staged
    // version still exists.
    QCOMPARE(markedFields(editor), QStringList());
    desk.sent.clear();
    auto* animations = editor->findChild<QCheckBox*>(QStringLiteral("quoteOption_animations"));
    QTest::mouseClick(animations, Qt::LeftButton, {}, QPoint(8, animations->height() / 2));
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteStage")});
    QVERIFY(news::quoteStaged(desk.rig.engine, desk.card));
    // The option differs from the live card and still leaves the list empty: options have no mark
    // to show it.
    QCOMPARE(markedFields(editor), QStringList());
    // Apply clears every mark.
    QVERIFY(stage(R"({"section":"정치"})"));
    QCOMPARE(markedFields(editor), QStringList{QStringLiteral("section")});
    QTest::mouseClick(editor->stagedBandWidget()->apply, Qt::LeftButton);
    QVERIFY(!news::quoteStaged(desk.rig.engine, desk.card));
    QCOMPARE(desk.quote().section, QStringLiteral("정치"));
    QCOMPARE(markedFields(editor), QStringList());

    // A widget without a name keeps the generated one after its mark goes.
    QWidget plain;
    // The border is drawn by a style sheet that selects the widget by its object name, so a
    // nameless one has to be given a name first. Selecting by name keeps the border off the
    // widgets inside it.
    ui::setStagedMark(&plain, true, QStringLiteral("#f0a020"));
    const QString name = plain.objectName();
    QVERIFY(name.startsWith(QLatin1String("stagedField")));
    QCOMPARE(plain.styleSheet(), QStringLiteral("#%1 { border: 2px solid #f0a020; }").arg(name));
    ui::setStagedMark(&plain, false, QStringLiteral("#f0a020"));
    // The name stays after the mark goes, so marking the same widget again finds it under the name
    // it had.
    QCOMPARE(plain.objectName(), name);
    QCOMPARE(plain.styleSheet(), QString());
}

void TestQuoteEditor::sourceFields_data()
{
    QTest::addColumn<int>("cardTemplate");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    const int article = int(news::QuoteTemplate::Article);
    const int headline = int(news::QuoteTemplate::Headline);
    const int sns = int(news::QuoteTemplate::Sns);
    // The table shows which fields trim the blanks around the text: addresses, dates and times do,
    // names and accounts are sent as typed.
    QTest::newRow("url trimmed") << article << "url" << " a.kr/x " << R"({"source":{"url":"a.kr/x"}})";
    QTest::newRow("outlet as typed") << article << "outlet" << " KBS " << R"({"source":{"provider":" KBS "}})";
    QTest::newRow("reporter as typed") << article << "reporter" << " kim " << R"({"source":{"author":" kim "}})";
    QTest::newRow("date trimmed") << article << "date" << " 2024-05 " << R"({"source":{"date":"2024-05"}})";
    QTest::newRow("sns date trimmed") << sns << "snsDate" << " 2024 " << R"({"source":{"date":"2024"}})";
    QTest::newRow("provider as typed") << sns << "provider" << " fb " << R"({"source":{"provider":" fb "}})";
    // Three blanks stay three blanks in the section, while the time in the next row is trimmed to
    // nothing and sent as empty.
    QTest::newRow("section of blanks") << article << "section" << "   " << R"({"section":"   "})";
    QTest::newRow("time of blanks") << article << "time" << "   " << R"({"time":""})";
    // The headline has the typography aid, which tidies before the patch.
    QTest::newRow("headline tidied") << article << "headline" << "a  b " << R"({"headline":"a b"})";
    QTest::newRow("platform") << sns << "platform" << " X " << R"({"platform":" X "})";
    QTest::newRow("account") << sns << "account" << " me " << R"({"account":" me "})";
    QTest::newRow("handle") << sns << "handle" << " @me " << R"({"handle":" @me "})";
    QTest::newRow("posted") << sns << "posted" << " 3 PM " << R"({"posted":" 3 PM "})";
    QTest::newRow("headline url") << headline << "headlineUrl" << " b.kr " << R"({"source":{"url":"b.kr"}})";
    // A typed name also empties the link to a listed outlet in the same patch, so the card cannot
    // show one outlet and be linked to another.
    QTest::newRow("headline outlet") << headline << "headlineOutlet" << " MBC "
                                     << R"({"outlet":"","source":{"provider":" MBC "}})";
    QTest::newRow("headline date") << headline << "headlineDate" << " 2023 " << R"({"source":{"date":"2023"}})";
    QTest::newRow("headline time") << headline << "headlineTime" << " 9:41" << R"({"time":"9:41"})";
    QTest::newRow("headline reporter") << headline << "headlineReporter" << " lee "
                                       << R"({"source":{"author":" lee "}})";
}

void TestQuoteEditor::sourceFields()
{
    QFETCH(int, cardTemplate);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    // The table above has one row for each of the 18 fields. A field that is added has to raise
    // this number and bring a row with it.
    QCOMPARE(ui::quoteSourceFields().size(), 18);
    Desk desk;
    setTemplate(desk, news::QuoteTemplate(cardTemplate));
    desk.open();
    auto* edit = desk.find<QLineEdit>(field);
    QVERIFY(edit->isVisible());
    desk.sent.clear();
    typeInto(edit, typed);
    QVERIFY(desk.sent.isEmpty()); // typing alone sends nothing
    // Return sends at once, with the focus still in the field.
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(edit->hasFocus());
    // Only the QuoteSet calls are compared, because Return in a single-line field also presses
    // Next, as keys() shows, and that call is not the subject here.
    QCOMPARE(valuesOf(desk, QStringLiteral("QuoteSet")), QStringList{sent});
}

// Covers what a single edit cannot show: emptying a field, fields that share a value, a refused
// value, and a field that is locked by a link.
void TestQuoteEditor::sourceFieldRules()
{
    Desk desk;
    desk.quote().source.url = QStringLiteral("https://a.kr/1");
    desk.quote().outlet = QStringLiteral("kbs");
    setTemplate(desk, news::QuoteTemplate::Article);
    QuoteEditor* editor = desk.open();
    // An emptied address clears the stored one.
    auto* url = desk.find<QLineEdit>(QStringLiteral("url"));
    QCOMPARE(url->text(), QStringLiteral("https://a.kr/1"));
    url->setFocus();
    url->selectAll();
    // The stored address is selected and deleted, so the field is left empty on purpose and the
    // patch must say so. Leaving the key out would keep the old address.
    QTest::keyClick(url, Qt::Key_Delete);
    desk.sent.clear();
    finishByTab(url);
    QCOMPARE(valuesOf(desk, QStringLiteral("QuoteSet")), QStringList{R"({"source":{"url":""}})"});
    QCOMPARE(desk.quote().source.url, QString());
    // The three date fields show one source date.
    auto* date = desk.find<QLineEdit>(QStringLiteral("date"));
    typeInto(date, QStringLiteral("2024-05-03"));
    finishByTab(date);
    // Stored as a date and turned back into text for comparing. The two hidden date fields follow
    // it, so a change of template shows the same date.
    QCOMPARE(news::sourceDateText(desk.quote().source.date), QStringLiteral("2024-05-03"));
    QCOMPARE(desk.find<QLineEdit>(QStringLiteral("snsDate"))->text(), QStringLiteral("2024-05-03"));
    QCOMPARE(desk.find<QLineEdit>(QStringLiteral("headlineDate"))->text(), QStringLiteral("2024-05-03"));
    // A date the engine refuses: its message shows until an accepted edit.
    date->setFocus();
    date->selectAll();
    // There is no month 13, so the engine refuses it. The refusal arrives as the result of the
    // call and is put at the start of the hint.
    typeInto(date, QStringLiteral("2025-13"));
    QTest::keyClick(date, Qt::Key_Return);
    QVERIFY(editor->finishHint()->text().startsWith(QStringLiteral("Date must be YYYY-MM-DD, YYYY-MM or YYYY.")));
    QCOMPARE(news::sourceDateText(desk.quote().source.date), QStringLiteral("2024-05-03"));
    // An unrelated engine change refreshes the window and must not wipe the message before the
    // operator has read it.
    desk.rig.engine.changed(true);
    QVERIFY(editor->finishHint()->text().contains(QStringLiteral("Date must be")));
    auto* section = desk.find<QLineEdit>(QStringLiteral("section"));
    typeInto(section, QStringLiteral("a"));
    finishByTab(section);
    // An accepted edit in any field is enough to clear the message; it need not be the field that
    // was refused.
    QCOMPARE(desk.quote().section, QStringLiteral("a"));
    QVERIFY(!editor->finishHint()->text().contains(QStringLiteral("Date must be")));
    // The headline card's outlet name unlinks a listed outlet; the field is
    // enabled only while no outlet is linked.
    setTemplate(desk, news::QuoteTemplate::Headline);
    auto* outlet = desk.find<QLineEdit>(QStringLiteral("headlineOutlet"));
    // The card is linked to an outlet since the start of the test, so the name comes from the link
    // and the field is locked.
    QVERIFY(!outlet->isEnabled());
    desk.quote().outlet.clear();
    desk.rig.engine.changed(true);
    QVERIFY(outlet->isEnabled());
}

// The background tab: the graphic style controls come from the window
// context's service; a missing underlay input is warned about and the
// preview shows the checkerboard under the card; a backdrop of its own
// covers it.
void TestQuoteEditor::backdropTab()
{
    {
        // Without a window context the picker itself is there, and the graphic controls are left
        // out.
        Desk plain;
        plain.open();
        QVERIFY(plain.find<ui::BackdropPicker>(QString()));
        QVERIFY(!plain.find<QWidget>(QStringLiteral("backdropGraphics")));
    }
    Desk d;
    ui::PanelContext context(d.rig.engine);
    test::FakeGraphicPickers graphics;
    context.provide<graphics::GraphicPickers>(&graphics);
    // The context is shared by all windows, so it is set for the time of opening alone. open()
    // also builds the remaining tabs, which is when the picker asks for the service; taking the
    // context away first would leave the controls out.
    ui::newsui::setContext(&context);
    d.open();
    ui::newsui::setContext(nullptr);
    QVERIFY(graphics.made);
    // The editor uses the very widget the service made.
    QCOMPARE(d.editor->findChild<QWidget*>(QStringLiteral("backdropGraphics")), graphics.made);

    // A pixel at the corner shows what lies under the card there, and tells a checkerboard from a
    // backdrop without comparing whole pictures.
    const auto previewCorner = [&] {
        return d.find<QLabel>(QStringLiteral("editorPreview"))->pixmap().toImage().pixelColor(1, 1);
    };
    const QString gone =
        QStringLiteral("고른 배경 입력이 없어졌습니다. 지금은 투명으로 나갑니다 (배경·크기 탭에서 다른 입력을 고르세요).");
    d.quote().background = news::QuoteBackground::Graphic;
    d.quote().backdrop.kind = news::BackdropKind::Input;
    // A fresh id belongs to no input, which is how a card looks whose underlay input has been
    // removed.
    d.quote().backdrop.input = QUuid::createUuid();
    d.rig.engine.changed(true);
    d.editor->refresh();
    // Warnings are one per line, so the text is split and the message must be a whole line of it.
    QVERIFY(d.find<QLabel>(QStringLiteral("editorWarnings"))->text().split(QLatin1Char('\n')).contains(gone));
    QCOMPARE(d.find<QLabel>(QStringLiteral("backdropUnderlayState"))->text(), gone);
    QCOMPARE(previewCorner(), QColor(0xf4, 0xf4, 0xf4));

    // Overwrites the card's backdrop in place through the pointer, which ends the dependence on
    // the missing input and with it the warning.
    news::backdropSample(QStringLiteral("solid.navy"), &d.quote().backdrop);
    d.rig.engine.changed(true);
    d.editor->refresh();
    QVERIFY(!d.find<QLabel>(QStringLiteral("editorWarnings"))->text().contains(gone));
    // The corner must show neither of these two greys, so it is the backdrop that is seen there
    // and not the checkerboard.
    QVERIFY(previewCorner() != QColor(0xf4, 0xf4, 0xf4));
    QVERIFY(previewCorner() != QColor(0xc8, 0xc8, 0xc8));

    // A graphic backdrop shows the style controls with the card's look.
    d.quote().backdrop = news::Backdrop();
    d.quote().backdrop.kind = news::BackdropKind::Graphic;
    // Takes the last style and not the first, so a control that simply stayed on its first entry
    // would be noticed.
    d.quote().backdrop.style = graphics::styles().last().key;
    d.rig.engine.changed(true);
    d.editor->refresh();
    QCOMPARE(graphics.shown.style, graphics::styles().last().key);
}

// A text whose first character lies outside the basic plane (two UTF-16
// units), so positions are checked in UTF-16 units.
const QString kMarkText = QStringLiteral("\U0001F600가나다라마바사아자차카타파하 abcdefghijklmnopqrstuvwxyz0123456789");

QString spansOf(const QList<news::TextSpan>& spans)
{
    // Gives the form the tables use, "10,15;20,30" for two stretches, each from its start up to
    // its end.
    return news::spansText(spans);
}

void TestQuoteEditor::marking_data()
{
    QTest::addColumn<int>("templ");     // the card's template
    QTest::addColumn<int>("which");     // 0 speaker 1, 1 speaker 2, 2 the body
    QTest::addColumn<QString>("spans"); // the field's highlights before
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("onAir");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("name");  // its SelectedName
    QTest::addColumn<QString>("after"); // the field's highlights after (staged when on air)
    const int sns = int(news::QuoteTemplate::Sns);
    const int speech = int(news::QuoteTemplate::Speech);
    const int speech2 = int(news::QuoteTemplate::Speech2);
    // The rules behind the table: a selection lying wholly in a highlight is taken out of it, here
    // 15 to 20 out of 10 to 30, and any other selection is added. Off air each has its function
    // with the field's name; on air both become a patch, without a name.
    QTest::newRow("inside a highlight splits it") << sns << 2 << "10,30" << 15 << 20 << false << "QuoteSetHighlight"
                                                  << "text" << "10,15;20,30";
    // 5 to 40 covers both highlights and the gap between them, so it counts as not yet
    // highlighted, and the result is a single stretch.
    QTest::newRow("across two adds") << sns << 2 << "10,15;20,30" << 5 << 40 << false << "QuoteAddHighlight" << "text"
                                     << "5,40";
    QTest::newRow("across two on air merges") << sns << 2 << "10,15;20,30" << 5 << 40 << true << "QuoteStage" << ""
                                              << "5,40";
    // Taking out the whole of the last highlight leaves nothing to pass on as a stretch, so the
    // empty list goes out as an ordinary patch.
    QTest::newRow("a whole last one empties") << sns << 2 << "10,30" << 10 << 30 << false << "QuoteSet" << ""
                                              << "";
    QTest::newRow("inside on air") << sns << 2 << "10,30" << 12 << 14 << true << "QuoteStage" << ""
                                   << "10,12;14,30";
    QTest::newRow("speaker 1 adds") << speech << 0 << "" << 3 << 9 << false << "QuoteAddHighlight" << "speaker1"
                                    << "3,9";
    // The field's name tells the engine which speaker is meant: which counts from 0, the name from
    // 1.
    QTest::newRow("speaker 2 splits") << speech2 << 1 << "2,12" << 4 << 6 << false << "QuoteSetHighlight"
                                      << "speaker2" << "2,4;6,12";
    QTest::newRow("speaker 1 last one on air") << speech << 0 << "3,9" << 3 << 9 << true << "QuoteStage" << ""
                                               << "";
}

// Stores highlights, selects a stretch, presses the button of that field and compares both the
// call and what is stored after it.
void TestQuoteEditor::marking()
{
    QFETCH(int, templ);
    QFETCH(int, which);
    QFETCH(QString, spans);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(bool, onAir);
    QFETCH(QString, function);
    QFETCH(QString, name);
    QFETCH(QString, after);
    Desk d;
    QList<news::TextSpan> before;
    // An empty cell means no highlights, whether or not the parser accepts an empty text.
    QVERIFY(news::parseSpans(spans, &before) || spans.isEmpty());
    d.quote().cardTemplate = news::QuoteTemplate(templ);
    if (which == 2) {
        d.quote().text = kMarkText;
        d.quote().highlights = before;
    } else {
        d.quote().speakers[which].text = kMarkText;
        d.quote().speakers[which].highlights = before;
    }
    // The card was written to directly, so it is announced before the editor opens and reads it.
    d.rig.engine.changed(true);
    if (onAir)
        d.onAir();
    d.open();
    d.sent.clear();
    // -1 stands for the body and 0 or 1 for a speaker. bodyEdit further down uses the same
    // numbers.
    d.editor->selectText(a, b, which == 2 ? -1 : which);
    const QString button = which == 2 ? QStringLiteral("quoteMark") : QStringLiteral("speakerMark%1").arg(which + 1);
    QTest::mouseClick(d.find<QPushButton>(button), Qt::LeftButton);
    QCOMPARE(d.functions(), QStringList{function});
    QCOMPARE(d.sent.last().selectedName, name);
    const news::QuoteSettings stored =
        onAir ? news::quoteStaged(d.rig.engine, d.card).value_or(news::QuoteSettings()) : d.quote();
    QCOMPARE(spansOf(which == 2 ? stored.highlights : stored.speakers.at(which).highlights), after);
    // The painted marks follow the stored ones.
    d.editor->refresh();
    QPlainTextEdit* edit = d.editor->bodyEdit(which == 2 ? -1 : which);
    // The stretches are separated by semicolons, so "10,12;14,30" has one separator and must be
    // painted as two marks. An empty text has no marks.
    QCOMPARE(edit->extraSelections().size(), after.isEmpty() ? 0 : after.count(QLatin1Char(';')) + 1);
    // Marking paints over the text and must not alter it.
    QCOMPARE(edit->toPlainText(), kMarkText);
    // An empty selection does nothing.
    d.sent.clear();
    d.editor->selectText(a, a, which == 2 ? -1 : which);
    // A selection that starts and ends at the same place covers nothing, so neither adding nor
    // removing would have a meaning.
    QTest::mouseClick(d.find<QPushButton>(button), Qt::LeftButton);
    QVERIFY(d.sent.isEmpty());
}

// Pull-out boxes: the anchor is the selection's start, paragraphs join
// with a space; a fourth is refused ("뽑아내기" disabled) and on air sends
// nothing.
void TestQuoteEditor::pullouts()
{
    Desk d;
    d.quote().cardTemplate = news::QuoteTemplate::Article;
    // The first character takes two UTF-16 units, so the selection runs from 6 to 19. Counted in
    // characters the start would be 5, and the stored anchor would point at the blank before the
    // word.
    d.quote().text = QStringLiteral("\U0001F600 첫째 문단 끝\n둘째 문단 처음 그리고 끝");
    d.rig.engine.changed(true);
    d.open();
    d.sent.clear();
    const int start = d.quote().text.indexOf(QStringLiteral("문단 끝"));
    const int end = d.quote().text.indexOf(QStringLiteral(" 그리고"));
    // The selection runs over the end of the first paragraph, so it contains a line break, which
    // must leave as a blank.
    d.editor->selectText(start, end, -1);
    auto* pull = d.find<QPushButton>(QStringLiteral("quotePull"));
    QTest::mouseClick(pull, Qt::LeftButton);
    QCOMPARE(d.functions(), QStringList{QStringLiteral("QuoteAddPullout")});
    QCOMPARE(d.sent.last().value, QStringLiteral("문단 끝 둘째 문단 처음"));
    QCOMPARE(d.sent.last().selectedIndex, QString::number(start));
    QCOMPARE(d.quote().pullouts.size(), 1);
    QCOMPARE(d.quote().pullouts.first().anchor, start);

    // Fills the card up to the limit of three by writing to it directly, without going through the
    // button.
    d.quote().pullouts = {{QStringLiteral("a"), 0}, {QStringLiteral("b"), 1}, {QStringLiteral("c"), 2}};
    d.rig.engine.changed(true);
    d.editor->refresh();
    QVERIFY(!pull->isEnabled());
    d.onAir();
    d.editor->refresh();
    d.sent.clear();
    d.editor->selectText(start, end, -1);
    // The button is disabled, so the method behind it is called. On air a patch with four would be
    // staged, so the editor itself has to hold back.
    d.editor->pullSelection();
    QVERIFY(d.sent.isEmpty());
    // Off air a fourth goes to the engine, which refuses it.
    d.rig.state().program = QUuid();
    // Takes the card off Program again; the tick is later than the one from onAir so that time
    // does not run backwards.
    d.rig.engine.changed(true);
    d.rig.tickAt(20);
    d.editor->refresh();
    d.editor->selectText(start, end, -1);
    d.editor->pullSelection();
    // The call does go out, and the engine is what keeps the number at three.
    QCOMPARE(d.functions(), QStringList{QStringLiteral("QuoteAddPullout")});
    QCOMPARE(d.quote().pullouts.size(), 3);
}

// While a list entry is edited aside, the fields show that entry's text
// and its own highlights, and marking toggles against them.
void TestQuoteEditor::highlightsOfShownCard()
{
    Desk d;
    d.list(2);
    d.quote().articles[0].text = QStringLiteral("current text here");
    d.quote().articles[0].highlights = {{0, 7}};
    d.quote().articles[1].text = kMarkText;
    d.quote().articles[1].highlights = {{10, 20}, {24, 30}};
    // Entry 0 is the current one, so the card has to hold the same text and highlights. If they
    // differed, the test could not tell which of them the fields show.
    d.quote().text = d.quote().articles[0].text;
    d.quote().highlights = d.quote().articles[0].highlights;
    d.rig.engine.changed(true);
    d.open();
    auto* body = d.find<QPlainTextEdit>(QStringLiteral("quoteBody"));
    // The current quote has one highlight and the other entry two, so the number of marks tells
    // them apart.
    QCOMPARE(body->extraSelections().size(), 1);
    d.editor->editArticle(1);
    QCOMPARE(body->toPlainText(), kMarkText);
    const QList<QTextEdit::ExtraSelection> marks = body->extraSelections();
    QCOMPARE(marks.size(), 2);
    // The second stretch keeps its exact bounds, counted in the same units as the stored ones.
    QCOMPARE(marks.at(1).cursor.selectionStart(), 24);
    QCOMPARE(marks.at(1).cursor.selectionEnd(), 30);
    d.sent.clear();
    d.editor->selectText(12, 14, -1);
    QTest::mouseClick(d.find<QPushButton>(QStringLiteral("quoteMark")), Qt::LeftButton);
    QCOMPARE(d.functions(), QStringList{QStringLiteral("QuoteItemSet")});
    // 12 to 14 lies inside 10 to 20 and splits it, and 24 to 30 is carried along untouched.
    // Measured against the current quote's single highlight of 0 to 7, the same selection would
    // have been added.
    QCOMPARE(spansOf(d.quote().articles.at(1).highlights), QStringLiteral("10,12;14,20;24,30"));
    QCOMPARE(spansOf(d.quote().highlights), QStringLiteral("0,7"));
}

QListWidget* listOf(const Desk& d)
{
    return d.find<QListWidget>(QStringLiteral("preparedList"));
}

// The rows: number, tag, template and summary with a thumbnail; the new
// quote last in italics; the note and the navigation.
void TestQuoteEditor::articleListRows()
{
    Desk d;
    d.list(3);
    // Blanks around the account and the run of blanks in the text are there to be tidied away in
    // the row's summary.
    d.quote().articles[0].account = QStringLiteral("  zevo ");
    d.quote().articles[0].text = QStringLiteral("첫째   글");
    d.quote().articles[1].cardTemplate = news::QuoteTemplate::Speech;
    d.quote().articles[1].speakers[0].name = QStringLiteral("홍길동");
    d.quote().articles[1].speakers[0].text = QString(60, QLatin1Char('x'));
    d.quote().articles[2].source.url = QStringLiteral(" https://example.invalid/a ");
    d.quote().text = d.quote().articles[0].text;
    d.quote().account = d.quote().articles[0].account;
    d.rig.engine.changed(true);
    d.open();
    QListWidget* list = listOf(d);
    QCOMPARE(list->count(), 3);
    const QString sns = news::quoteTemplateDisplayName(news::QuoteTemplate::Sns);
    // The tag comes before the template name, and the summary on the second line is the account
    // and the text. Entry 2 has neither tag nor text, so it shows the template and its trimmed
    // address.
    QCOMPARE(list->item(0)->text(), QStringLiteral("1. [● 지금]  %1\nzevo: 첫째 글").arg(sns));
    const QString speech = QStringLiteral("홍길동: ") + QString(60, QLatin1Char('x'));
    QCOMPARE(list->item(1)->text(),
             QStringLiteral("2. [다음]  %1\n%2").arg(news::quoteTemplateDisplayName(news::QuoteTemplate::Speech),
                                                     speech.left(47) + QChar(0x2026)));
    QCOMPARE(list->item(2)->text(), QStringLiteral("3. %1\nhttps://example.invalid/a").arg(sns));
    QVERIFY(!list->item(0)->icon().isNull());
    // The thumbnails have the 16 by 9 shape of the output.
    QCOMPARE(list->item(0)->icon().availableSizes().value(0), QSize(96, 54));
    QVERIFY(d.find<QLabel>(QStringLiteral("listNote"))->text().startsWith(QStringLiteral("인용 3개 · 지금 1번 · 다음 인용 ▶ = 2번.")));
    QVERIFY(d.find<QPushButton>(QStringLiteral("listNext"))->isEnabled());

    d.onAir();
    // The tag of the current quote changes from "now" to "on air" and the text of the row with it,
    // while its number stays.
    d.editor->refresh();
    QVERIFY(list->item(0)->text().startsWith(QStringLiteral("1. [● 송출 중]  ")));

    // A changed quote keeps its old thumbnail until the timer paints it.
    const qint64 before = list->item(2)->icon().cacheKey();
    d.quote().articles[2].text = QStringLiteral("바뀐 글");
    d.rig.engine.changed(true);
    d.editor->refresh();
    // The text is up to date at once and the picture follows later, so typing does not wait for a
    // thumbnail to be drawn.
    QVERIFY(list->item(2)->text().endsWith(QStringLiteral("\n바뀐 글")));
    QCOMPARE(list->item(2)->icon().cacheKey(), before);
    QVERIFY(d.editor->thumbnailTimer.isActive());
    // Fired by hand like the commit timer. The icon's cache key changes with its picture and so
    // shows that it was painted anew.
    QMetaObject::invokeMethod(&d.editor->thumbnailTimer, "timeout");
    QVERIFY(list->item(2)->icon().cacheKey() != before);

    // A new quote from the template menu: the draft, last and in italics.
    d.editor->newItem(news::QuoteTemplate::Bars);
    // The draft has a row of its own, below the three listed quotes and chosen, while the engine's
    // list still holds three.
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->currentRow(), 3);
    QVERIFY(list->item(3)->font().italic());
    QVERIFY(list->item(3)->text().startsWith(
        QStringLiteral("+  %1  (새 인용 · 아직 목록에 없음)\n").arg(news::quoteTemplateDisplayName(news::QuoteTemplate::Bars))));
    QVERIFY(!d.editor->draft->items.isEmpty()); // the template's starter rows
    QCOMPARE(d.quote().articles.size(), 3);

    // One quote: the hint, no navigation.
    Desk one;
    // A card without list entries still shows a row, for the card itself.
    one.open();
    QCOMPARE(listOf(one)->count(), 1);
    QVERIFY(listOf(one)->item(0)->text().endsWith(QStringLiteral("\n(내용 없음)")));
    QVERIFY(!one.find<QPushButton>(QStringLiteral("listNext"))->isEnabled());
    QVERIFY(one.find<QLabel>(QStringLiteral("listNote"))->text().startsWith(QStringLiteral("[+ 새 인용]")));
}

// Runs one list through choosing, moving, duplicating, showing and removing. The rows at each step
// depend on the steps before, so a step cannot be moved or left out without changing the numbers
// after it.
void TestQuoteEditor::articleListActions()
{
    Desk d;
    d.list(4);
    for (int i = 0; i < 4; ++i)
        d.quote().articles[i].text = QStringLiteral("quote %1").arg(i + 1);
    d.quote().text = d.quote().articles[0].text;
    d.rig.engine.changed(true);
    d.open();
    QListWidget* list = listOf(d);
    // Looks the item up at every click, since a rebuild replaces the items and a stored one would
    // no longer be valid.
    const auto clickRow = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    auto* body = d.find<QPlainTextEdit>(QStringLiteral("quoteBody"));

    // A click edits aside; clicking the current one goes back to direct.
    clickRow(2);
    QCOMPARE(d.editor->editedRow, 2);
    QCOMPARE(body->toPlainText(), QStringLiteral("quote 3"));
    QVERIFY(d.editor->editingOther());
    clickRow(0);
    // The current quote is not edited aside: -1 means the live card, where edits go out directly.
    QCOMPARE(d.editor->editedRow, -1);
    QCOMPARE(body->toPlainText(), QStringLiteral("quote 1"));
    QVERIFY(d.editor->direct());

    // Moving keeps the edited row on its quote.
    clickRow(2);
    d.sent.clear();
    // Rows 2 and 0 count from 0, and the engine is sent "3,1".
    QVERIFY(d.editor->moveItem(2, 0));
    QCOMPARE(d.functions(), QStringList{QStringLiteral("QuoteItemMove")});
    QCOMPARE(d.sent.last().value, QStringLiteral("3,1"));
    // The quote being edited has moved to the top and the editor has followed it. Left at row 2,
    // the next edit would go into a different quote.
    QCOMPARE(d.editor->editedRow, 0);
    QCOMPARE(d.quote().articles.at(0).text, QStringLiteral("quote 3"));
    // Moving a row to its own place and moving it out of the list are both refused.
    QVERIFY(!d.editor->moveItem(1, 1));
    QVERIFY(!d.editor->moveItem(0, 9));

    // Duplicate edits the copy aside.
    d.sent.clear();
    QTest::mouseClick(d.find<QPushButton>(QStringLiteral("listDuplicate")), Qt::LeftButton);
    QCOMPARE(d.functions(), QStringList{QStringLiteral("QuoteItemDuplicate")});
    QCOMPARE(d.quote().articles.size(), 5);
    // The copy is placed right behind its original in row 0 and becomes the edited one, so changes
    // go to the copy.
    QCOMPARE(d.editor->editedRow, 1);
    QCOMPARE(d.quote().articles.at(1).text, QStringLiteral("quote 3"));

    // Show, previous and next.
    d.sent.clear();
    // The current quote stands in row 2 by now: the move put one quote before it and the duplicate
    // another. Row 3 is therefore a different one, and the double click has something to change.
    const QPoint third = list->visualItemRect(list->item(3)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, third);
    QCOMPARE(d.quote().article, 3);
    QCOMPARE(d.editor->editedRow, -1);
    QTest::mouseClick(d.find<QPushButton>(QStringLiteral("listNext")), Qt::LeftButton);
    // 4 is the last of the five, so previous is tried from the end of the list.
    QCOMPARE(d.quote().article, 4);
    QTest::mouseClick(d.find<QPushButton>(QStringLiteral("listPrevious")), Qt::LeftButton);
    QCOMPARE(d.quote().article, 3);
    QVERIFY(d.functions().contains(QStringLiteral("QuoteItemSelect")));

    // Removing: another row at once; the current one on air only after Yes.
    int asked = 0;
    bool answer = false;
    // QCOMPARE leaves the enclosing function with a plain return, which a lambda returning bool
    // cannot contain, so it stands in a small lambda of its own.
    d.editor->setConfirmAsk([&](QWidget*, const QString&, const QString& text) {
        ++asked;
        [&] { QCOMPARE(text, QStringLiteral("지금 송출 중인 인용을 지울까요? 다음 인용이 화면에 나갑니다.")); }();
        return answer;
    });
    clickRow(0);
    // Row 0 is not the current quote, so it goes without a question although one could be asked.
    QTest::mouseClick(d.find<QPushButton>(QStringLiteral("listRemove")), Qt::LeftButton);
    QCOMPARE(d.quote().articles.size(), 4);
    QCOMPARE(asked, 0);
    d.onAir();
    d.editor->refresh();
    // Read again from the card, because removing a quote in front of the current one changes its
    // number.
    const int current = d.quote().article;
    d.editor->showItem(current); // the current row
    list->setCurrentRow(current);
    // The answer is No at this point: the method reports that nothing was removed and the list
    // keeps its four quotes.
    QVERIFY(!d.editor->removeArticle(true));
    QCOMPARE(asked, 1);
    QCOMPARE(d.quote().articles.size(), 4);
    answer = true;
    QVERIFY(d.editor->removeArticle(true));
    QCOMPARE(d.quote().articles.size(), 3);

    // At the list's limit a duplicate changes nothing and shows nothing.
    Desk full;
    // 50 is the most a list can hold.
    full.list(50);
    full.open();
    full.sent.clear();
    QTest::mouseClick(full.find<QPushButton>(QStringLiteral("listDuplicate")), Qt::LeftButton);
    // The editor does not hold the call back; the engine refuses it. The edited row stays at the
    // current quote, because there is no copy to go to.
    QCOMPARE(full.functions(), QStringList{QStringLiteral("QuoteItemDuplicate")});
    QCOMPARE(full.quote().articles.size(), 50);
    QCOMPARE(full.editor->editedRow, -1);
    QVERIFY(full.editor->statusMessage.isEmpty());
}

// Activates the entry at index of box as the operator's arrow key does.
void pick(QComboBox* box, int index)
{
    box->setFocus();
    // Setting the index from code does not count as the operator's choice, so the box is first put
    // on a neighbour and the arrow key makes the last step. Entry 0 is reached from 1 by Up, any
    // other from the one above it by Down.
    box->setCurrentIndex(index == 0 ? 1 : index - 1);
    QTest::keyClick(box, index == 0 ? Qt::Key_Up : Qt::Key_Down);
}

QStringList entriesOf(const QComboBox* box)
{
    QStringList texts;
    // Joins the visible text and the stored key, so one comparison covers the order, the wording
    // and the link of all entries.
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i) + QLatin1Char('=') + box->itemData(i).toString();
    return texts;
}

news::Person person(const QString& id, const QString& name, const QString& account = QString(),
                    const QString& platform = QString())
{
    news::Person p;
    p.id = id;
    p.name = name;
    p.snsAccount = account;
    p.snsPlatform = platform;
    return p;
}

void addPerson(Desk& d, const news::Person& p)
{
    // Goes out as an operator call and is therefore recorded, so a test clears sent before it
    // looks at the editor's calls.
    QVERIFY(ui::callForInput(d.rig.engine, QStringLiteral("PersonAdd"), QUuid(),
                             ui::compactJson(news::personToJson(p, true)))
                .ok);
}

// The poster box: the production's posters, then the library's others; a
// library entry whose id the production has applies the production person;
// "(게시자 고르기)" changes nothing; the account group follows unless the
// operator touched "계정 자세히".
// The window opens with its content tab; the backdrop tab comes when
// chosen (a real click) showing the card's size and backdrop, or on a
// later turn of the event loop; building it sends nothing.
void TestQuoteEditor::backdropTabLater()
{
    Desk d;
    // A size other than the default, so the tab that is built later can be seen to have read the
    // card.
    d.quote().size = news::QuoteSize::Full;
    d.rig.engine.changed(true);
    // Opens the window without Desk::open, which would build the remaining tabs at once and leave
    // nothing to observe.
    d.editor = QuoteEditor::openFor(d.rig.engine, d.card, nullptr);
    QVERIFY(d.editor->tabBuilt(QuoteEditor::ContentTab));
    QVERIFY(!d.editor->tabBuilt(QuoteEditor::LookTab));
    QVERIFY(!d.find<QComboBox>(QStringLiteral("quoteSize")));
    QVERIFY(d.find<QPlainTextEdit>(QStringLiteral("quoteBody")));
    // The tab bar has to be laid out on a shown window before the place of a tab can be clicked.
    QVERIFY(QTest::qWaitForWindowExposed(d.editor));
    auto* tabs = d.find<QTabWidget>(QStringLiteral("editorTabs"));
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(QuoteEditor::LookTab).center());
    // Checked directly after the click, without waiting: the tab is built by choosing it.
    QVERIFY(d.editor->tabBuilt(QuoteEditor::LookTab));
    auto* size = d.find<QComboBox>(QStringLiteral("quoteSize"));
    QVERIFY(size && size->isVisible());
    QCOMPARE(size->currentData().toString(), QStringLiteral("full"));
    auto* gallery = d.find<QListWidget>(QStringLiteral("backdropGallery"));
    QVERIFY(gallery);
    QVERIFY(gallery->currentItem());
    QCOMPARE(gallery->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("theme"));
    // Filling the controls from the card sets their values, and none of that may be taken for an
    // edit.
    QVERIFY(d.sent.isEmpty());

    // Another window left alone gets the tab on a later turn.
    Desk other;
    other.editor = QuoteEditor::openFor(other.rig.engine, other.card, nullptr);
    QVERIFY(!other.editor->tabBuilt(QuoteEditor::LookTab));
    // Waiting here runs the event loop, which is what lets the postponed building happen.
    QTRY_VERIFY(other.editor->tabBuilt(QuoteEditor::LookTab));
    QCOMPARE(other.find<QComboBox>(QStringLiteral("quoteSize"))->currentData().toString(), QStringLiteral("auto"));
    QVERIFY(other.sent.isEmpty());
}

void TestQuoteEditor::posters()
{
    Desk d;
    addPerson(d, person(QStringLiteral("p1"), QStringLiteral("김기자"), QStringLiteral("kim_news"), QStringLiteral("X")));
    addPerson(d, person(QStringLiteral("p2"), QStringLiteral("이영희")));
    // The library is shared by the whole program, so its people are kept aside and put back at the
    // end for the tests that follow.
    news::PeopleLibrary& library = ui::newsui::library();
    const QList<news::Person> kept = library.people;
    library.people = {person(QStringLiteral("p1"), QStringLiteral("김기자"), QStringLiteral("kim")),
                      person(QStringLiteral("p2"), QStringLiteral("이영희"), QStringLiteral("lee_acc"), QStringLiteral("인스타")),
                      person(QStringLiteral("l3"), QStringLiteral("박민수"), QStringLiteral("park"))};
    d.quote().cardTemplate = news::QuoteTemplate::Sns;
    // A link to somebody who exists in neither list must show as no choice.
    d.quote().person = QStringLiteral("nobody");
    d.rig.engine.changed(true);
    d.open();
    auto* box = d.find<QComboBox>(QStringLiteral("quotePoster"));
    // p1 is in both lists and appears once, with the production's account. p2 has no account in
    // the production, so only the library's entry can offer one. The prefix "lib:" tells the
    // choice that the person is taken from the library.
    QCOMPARE(entriesOf(box), (QStringList{"(게시자 고르기)=", "kim_news · X=p1", "lee_acc · 인스타 (인물 목록)=lib:p2",
                                          "park (인물 목록)=lib:l3"}));
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(d.find<QComboBox>(QStringLiteral("quoteProfile"))->currentIndex(), 0);

    d.sent.clear();
    // The box already stands on entry 0, so pick goes to its neighbour and comes back by key. The
    // choice is made, and still nothing is sent.
    pick(box, 0);
    QVERIFY(d.sent.isEmpty());

    // A library-only poster is copied in first and applied; the account
    // group goes.
    auto* details = d.find<QCheckBox>(QStringLiteral("snsDetails"));
    auto* social = d.find<QGroupBox>(QStringLiteral("quoteSocial"));
    QVERIFY(details->isChecked());
    pick(box, box->findData(QStringLiteral("lib:l3")));
    // Adding comes first, because the card refers to a person by id and that id has to exist in
    // the production when the link is set.
    QCOMPARE(d.functions(), (QStringList{QStringLiteral("PersonAdd"), QStringLiteral("QuoteSet")}));
    QCOMPARE(d.quote().person, QStringLiteral("l3"));
    QCOMPARE(d.quote().account, QStringLiteral("park"));
    QVERIFY(!details->isChecked());
    QVERIFY(!social->isVisible());

    // After a click on the details box: the library's p2 applies the
    // production's 이영희 (nothing added) and leaves the group as it is.
    QTest::mouseClick(details, Qt::LeftButton);
    // The click ticks the box again, and from now on it is the operator's and no longer follows
    // the chosen poster.
    QVERIFY(details->isChecked());
    QVERIFY(social->isVisible());
    d.sent.clear();
    pick(box, box->findData(QStringLiteral("lib:p2")));
    // No PersonAdd this time, since the production has a p2 already.
    QCOMPARE(d.functions(), QStringList{QStringLiteral("QuoteSet")});
    QCOMPARE(d.quote().person, QStringLiteral("p2"));
    // The production's p2 has no account, so the name takes its place. The library's account is
    // not used, which shows whose data was applied.
    QCOMPARE(d.quote().account, QStringLiteral("이영희"));
    QVERIFY(details->isChecked());
    QVERIFY(social->isVisible());
    library.people = kept;
}

// The outlet box: production outlets, then the library's others; "(직접
// 입력)" unlinks and keeps the typed name; a library outlet is copied in.
void TestQuoteEditor::outlets()
{
    Desk d;
    news::Outlet longest;
    longest.id = QStringLiteral("o1");
    // The longest name an outlet may have; the provider takes it whole.
    longest.name = QStringLiteral("가나다라마바사아자차카타파하가나");
    longest.shortName = QStringLiteral("가나");
    const FunctionResult added = ui::callForInput(d.rig.engine, QStringLiteral("OutletAdd"), QUuid(),
                                                  ui::compactJson(news::outletToJson(longest, true)));
    QVERIFY2(added.ok, qPrintable(added.message));
    // A pointer to the shared library; its outlets are put back at the end like the people in
    // posters().
    news::OutletLibrary* library = ui::quotecardsui::outletLibrary();
    const QList<news::Outlet> kept = library->outlets;
    news::Outlet other;
    other.id = QStringLiteral("o2");
    other.name = QStringLiteral("뉴스2");
    // Holds o1 as well, which the production already has. It must not be offered twice, so only o2
    // appears with the prefix.
    library->outlets = {longest, other};
    d.quote().cardTemplate = news::QuoteTemplate::Headline;
    d.quote().outlet = QStringLiteral("zzz");
    // A name typed by hand next to a link that leads nowhere, which the box has to show as typed
    // directly.
    d.quote().source.provider = QStringLiteral("손으로");
    d.rig.engine.changed(true);
    d.open();
    auto* box = d.find<QComboBox>(QStringLiteral("headlineOutletList"));
    QCOMPARE(entriesOf(box), (QStringList{"(직접 입력)=", longest.name + " (가나)=o1", "뉴스2 (언론사 목록)=lib:o2"}));
    QCOMPARE(box->currentIndex(), 0);

    pick(box, 1);
    QCOMPARE(d.quote().outlet, QStringLiteral("o1"));
    // The name is 16 characters long, so the cut to 16 leaves it whole.
    QCOMPARE(d.quote().source.provider, longest.name.left(16));
    QCOMPARE(box->currentIndex(), 1);
    pick(box, 0);
    QCOMPARE(d.quote().outlet, QString());
    // Unlinking clears the link and leaves the name behind as the operator's own text.
    QCOMPARE(d.quote().source.provider, longest.name.left(16));
    d.sent.clear();
    pick(box, 2);
    // As with the posters, the outlet has to be in the production before the card can be linked to
    // it.
    QCOMPARE(d.functions(), (QStringList{QStringLiteral("OutletAdd"), QStringLiteral("QuoteSet")}));
    QCOMPARE(d.quote().outlet, QStringLiteral("o2"));
    QCOMPARE(d.quote().source.provider, QStringLiteral("뉴스2"));
    library->outlets = kept;
}

// Saving: the suffix appended or kept in any case, the input's own count
// while a new quote is shown, a refused path; loading the saved file back.
void TestQuoteEditor::listFiles()
{
    QTemporaryDir folder;
    Desk d;
    d.list(3);
    d.open();
    QStringList answers;
    // Stands in for the save dialog and checks what it would show. The comparisons sit in a lambda
    // of their own because QCOMPARE returns without a value and this one has to return a path.
    d.editor->setSaveAsk([&](QWidget*, const QString& caption, const QString& filter) {
        [&] {
            QCOMPARE(caption, QStringLiteral("인용 목록 저장"));
            QCOMPARE(filter, QStringLiteral("ZEVO 인용 목록 (*.zevoquotes)"));
        }();
        return answers.isEmpty() ? QString() : answers.takeFirst();
    });
    // With a new quote in view the list shows four rows, and the saved file must hold the three
    // that belong to the card.
    d.editor->newItem(news::QuoteTemplate::Speech);
    // One name without the suffix and one with it in capitals. The first gets it appended, the
    // second is left as it is, so no doubled suffix appears.
    answers = {folder.filePath(QStringLiteral("list")), folder.filePath(QStringLiteral("Other.ZEVOQUOTES"))};
    auto* fileButton = d.find<QToolButton>(QStringLiteral("listFile"));
    QVERIFY(fileButton);
    d.editor->saveList();
    QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("list.zevoquotes"))));
    QCOMPARE(d.editor->statusMessage, QStringLiteral("인용 목록을 저장했습니다 (3개)."));
    d.editor->saveList();
    QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("Other.ZEVOQUOTES"))));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("Other.ZEVOQUOTES.zevoquotes"))));
    // The answers are used up, so the path is empty, as after a cancelled dialog.
    d.editor->saveList(); // cancelled
    // The folder does not exist, so the file cannot be created and the failure has to be reported
    // in the hint.
    QVERIFY(!d.editor->exportList(folder.filePath(QStringLiteral("no/such/folder.zevoquotes"))));
    QCOMPARE(d.editor->statusMessage, QStringLiteral("인용 목록을 저장하지 못했습니다."));

    // Another quote input takes the saved list at the end of its own.
    Desk other;
    other.open();
    other.editor->setFileAsk([&](QWidget*, const QString& caption, const QString&) {
        [&] { QCOMPARE(caption, QStringLiteral("인용 목록 불러오기")); }();
        return folder.filePath(QStringLiteral("list.zevoquotes"));
    });
    other.sent.clear();
    other.editor->loadList();
    // A call per quote, in place of one for the whole file, so each import passes through the same
    // checks as a quote added by hand.
    QCOMPARE(other.functions(), QStringList(3, QStringLiteral("QuoteItemAdd")));
    // The card had no entries. It becomes the first one itself and the three from the file follow,
    // which makes four.
    QCOMPARE(other.quote().articles.size(), 4);
    QCOMPARE(other.editor->statusMessage,
             QStringLiteral("목록 파일의 인용 3개를 목록 끝에 넣었습니다. 송출 화면은 그대로입니다."));
}

// Imports: up to the list's limit, a missing underlay input, a file that is
// no quote list, and a shared file naming a local picture.
void TestQuoteEditor::listFileImports_data()
{
    QTest::addColumn<int>("listed");   // quotes in the list before
    QTest::addColumn<QString>("file"); // "quotes:<n>", "input", "picture", "text"
    QTest::addColumn<int>("added");
    QTest::addColumn<QString>("message");
    const QString added = QStringLiteral("목록 파일의 인용 %1개를 목록 끝에 넣었습니다. 송출 화면은 그대로입니다.");
    // The list has room for 20 of the 40, and the message names the number taken and not the
    // number in the file.
    QTest::newRow("30 and 40 end at 50") << 30 << "quotes:40" << 20 << added.arg(20);
    QTest::newRow("a missing underlay input") << 1 << "input" << 1 << added.arg(1);
    QTest::newRow("a named picture file") << 1 << "picture" << 1 << added.arg(1);
    // -1 says that the file could not be read, which is different from 0 quotes added. The message
    // carries the reason.
    QTest::newRow("not a quote list") << 1 << "text" << -1
                                      << "목록 파일을 읽지 못했습니다: Not an ZEVO quote list (.zevoquotes).";
    QTest::newRow("a folder") << 1 << "folder" << -1 << "목록 파일을 읽지 못했습니다: not a regular file";
}

// Writes a file of the kind named in the table, imports it and compares the count, the message and
// what became of the last quote.
void TestQuoteEditor::listFileImports()
{
    QFETCH(int, listed);
    QFETCH(QString, file);
    QFETCH(int, added);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("local.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The picture is really there and readable, so that its absence from the imported quote is due
    // to the import and not to a missing file.
    QVERIFY(image.save(picture));
    QByteArray bytes;
    if (file.startsWith(QLatin1String("quotes:"))) {
        // Cuts off the seven characters of "quotes:" and makes as many quotes as the number behind
        // it says.
        QList<news::QuoteContent> quotes(file.mid(7).toInt());
        for (int i = 0; i < quotes.size(); ++i)
            quotes[i].text = QStringLiteral("file %1").arg(i + 1);
        bytes = news::quoteListFile(quotes);
    } else if (file == QLatin1String("input")) {
        news::QuoteContent quote;
        quote.backdrop.kind = news::BackdropKind::Input;
        // An id from another production: no input here has it.
        quote.backdrop.input = QUuid::createUuid();
        bytes = news::quoteListFile({quote});
    } else if (file == QLatin1String("picture")) {
        // A file from elsewhere naming a picture on this computer.
        QJsonObject item = news::articleToJson(news::QuoteContent());
        // Written into the JSON by hand, for the quote's picture and for its backdrop, since a
        // shared file could name a path in either place.
        item.insert(QStringLiteral("imageFile"), picture);
        item.insert(QStringLiteral("backdrop"),
                    QJsonObject{{QStringLiteral("type"), QStringLiteral("photo")}, {QStringLiteral("imageFile"), picture}});
        bytes = QJsonDocument(QJsonObject{{QStringLiteral("zevoQuotes"), 1},
                                          {QStringLiteral("items"), QJsonArray{item}}})
                    .toJson();
    } else {
        bytes = "just some text";
    }
    // For the folder case the path is the temporary folder itself, so nothing is written and the
    // import meets something that is not a file.
    const QString path = file == QLatin1String("folder") ? folder.path() : folder.filePath(QStringLiteral("in.zevoquotes"));
    if (file != QLatin1String("folder")) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    Desk d;
    d.list(listed);
    d.open();
    QCOMPARE(d.editor->importList(path), added);
    QCOMPARE(d.editor->statusMessage, message);
    // A card without entries counts as one quote, as it becomes the first entry when something is
    // added. The -1 of a failed import is raised to 0, so the list must be unchanged.
    QCOMPARE(d.quote().articles.size() == 0 ? 1 : int(d.quote().articles.size()), listed + std::max(0, added));
    if (file == QLatin1String("input")) {
        // The quote is kept and the missing input is replaced by a transparent backdrop, so it
        // does not arrive with a link that leads nowhere.
        QCOMPARE(d.quote().articles.last().backdrop.kind, news::BackdropKind::Transparent);
    } else if (file == QLatin1String("picture")) {
        const news::QuoteContent& quote = d.quote().articles.last();
        // The backdrop stays a photo but comes without a picture: neither the path nor the content
        // of the local file has been taken over.
        QCOMPARE(quote.backdrop.kind, news::BackdropKind::Photo);
        QVERIFY(quote.backdrop.imageData.isEmpty());
        QVERIFY(quote.backdrop.imageFile.isEmpty());
        QVERIFY(quote.imageData.isEmpty());
    }
}

QTEST_MAIN(TestQuoteEditor)
#include "tst_quoteeditor.moc"
