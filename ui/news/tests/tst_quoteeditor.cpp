// The quote card editor offscreen over an engine with the news areas, with
// real clicks and keys: the call every edit goes out with, where an edit
// goes (the live card, the staged version, a quote edited aside, the new
// quote), Add to list, Air now, Apply, Revert and Discard, the finishing
// row's states, the Enter keys, the steps and options, the template choice,
// one window per input and closing. The 450 ms commit is fired by hand.
#include "engine/tests/enginefixture.h"
#include "news/gfxarea/tests/newsgfxareas.h"
#include "news/quotes/quotemodel.h"
#include "ui/news/editorframe.h"
#include "ui/news/editors/editorcalls.h"
#include "ui/news/editors/quoteeditor.h"
#include "ui/news/newsgfxui.h"
#include "ui/news/tests/typing.h"

#include <QApplication>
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
#include <QTest>

using namespace tolv;
using ui::QuoteEditor;

namespace {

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
        QObject::connect(&rig.engine, &Engine::functionExecuted, &rig.engine,
                         [this](const FunctionCall& call, const FunctionResult&) {
                             if (call.origin == Origin::Operator)
                                 sent.append({call.function, call.input, call.value, call.selectedName,
                                              call.selectedIndex});
                         });
    }
    ~Desk()
    {
        if (editor) {
            editor->draft.reset();
            delete editor.data();
        }
    }
    news::QuoteSettings& quote() { return rig.item(card).quote; }
    QuoteEditor* open()
    {
        editor = QuoteEditor::openFor(rig.engine, card, nullptr);
        editor->setLeaveAsk([this](QWidget*, const QString&, const QString&) {
            ++asked;
            return answers.isEmpty() ? QuoteEditor::LeaveAnswer::Cancel : answers.takeFirst();
        });
        editor->activateWindow();
        if (!QTest::qWaitForWindowActive(editor))
            qWarning("the editor did not become active");
        return editor;
    }
    template <class T> T* find(const QString& name) const { return editor->findChild<T*>(name); }
    void onAir()
    {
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
    void fire() { QMetaObject::invokeMethod(&editor->commitTimer, "timeout"); }
    QStringList functions() const
    {
        QStringList names;
        for (const Sent& s : sent)
            names.append(s.function);
        return names;
    }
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

QJsonObject json(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

void typeInto(QWidget* widget, const QString& text)
{
    widget->setFocus();
    test::typeText(widget, text);
}

} // namespace

class TestQuoteEditor : public QObject {
    Q_OBJECT

private slots:
    void calls();
    void routing_data();
    void routing();
    void speakersAndTemplates();
    void finishActions();
    void finishRow();
    void keys();
    void stepsAndOptions();
    void templateChoice();
    void windows();
};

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
    QCOMPARE(call.input, desk.card.toString(QUuid::WithoutBraces));
    QVERIFY(!call.input.contains(QLatin1Char('{')));
    QCOMPARE(call.value, QStringLiteral("first"));
    QCOMPARE(call.selectedName, QStringLiteral("text"));
    QCOMPARE(call.selectedIndex, QStringLiteral("7"));

    const QJsonObject object{{QStringLiteral("speakers"), QJsonArray{QJsonObject(), QJsonObject{{"text", "a b"}}}},
                             {QStringLiteral("auto"), true}};
    QCOMPARE(ui::compactJson(object), QStringLiteral(R"({"auto":true,"speakers":[{},{"text":"a b"}]})"));
}

void TestQuoteEditor::routing_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("function"); // "" = nothing reaches the engine
    QTest::addColumn<QString>("selectedIndex");
    QTest::newRow("direct") << "direct" << "QuoteSet" << "";
    QTest::newRow("on air") << "onair" << "QuoteStage" << "";
    QTest::newRow("staged, off air") << "staged" << "QuoteStage" << "";
    QTest::newRow("edited aside") << "aside" << "QuoteItemSet" << "3";
    QTest::newRow("edited aside on air") << "asideonair" << "QuoteItemSet" << "3";
    QTest::newRow("draft shown") << "draft" << "" << "";
}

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
    if (state == QLatin1String("staged"))
        QVERIFY(desk.rig.engine.dispatch(QStringLiteral("QuoteStage"), desk.card.toString(),
                                         QStringLiteral(R"({"section":"정치"})")).ok);
    QuoteEditor* editor = desk.open();
    if (state.startsWith(QLatin1String("aside"))) {
        editor->editedRow = 2;
        editor->reloadItem = true;
        editor->refresh();
        QVERIFY(editor->editingOther());
    }
    if (state == QLatin1String("draft"))
        desk.showDraft();
    desk.sent.clear();
    const news::QuoteSettings liveBefore = desk.quote();

    auto* body = desk.find<QPlainTextEdit>(QStringLiteral("quoteBody"));
    QVERIFY(body && body->isVisible());
    typeInto(body, QStringLiteral("ab"));
    test::typeText(body, QStringLiteral("c"));
    // Nothing goes out while typing; one patch after the pause.
    QVERIFY(desk.sent.isEmpty());
    QVERIFY(editor->commitTimer.isActive());
    QCOMPARE(editor->commitTimer.interval(), 450);
    QVERIFY(editor->commitTimer.isSingleShot());
    desk.fire();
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
    if (function == QLatin1String("QuoteStage")) {
        QCOMPARE(desk.quote().text, liveBefore.text); // the air stays
        QCOMPARE(news::quoteStaged(desk.rig.engine, desk.card)->text, QStringLiteral("abc"));
    }
    if (function == QLatin1String("QuoteItemSet")) {
        QCOMPARE(desk.quote().articles.at(2).text, QStringLiteral("abc"));
        QCOMPARE(desk.quote().text, liveBefore.text);
        QVERIFY(!news::quoteStaged(desk.rig.engine, desk.card));
    }
    // A second commit with nothing new typed sends nothing.
    desk.sent.clear();
    editor->commitNow();
    QVERIFY(desk.sent.isEmpty());
}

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
    QTest::keyClick(second, Qt::Key_End, Qt::ControlModifier);
    test::typeText(second, QStringLiteral("x"));
    desk.fire();
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteSet")});
    QCOMPARE(desk.sent.first().value, QStringLiteral(R"({"speakers":[{},{"text":"둘x"}]})"));
    QCOMPARE(desk.quote().speakers.at(0).text, QStringLiteral("하나"));
    QCOMPARE(desk.quote().speakers.at(1).text, QStringLiteral("둘x"));

    // A template without body text sends no text, even when the field changed.
    QVERIFY(!news::usesBodyText(news::QuoteTemplate::Speech2));
    desk.sent.clear();
    desk.find<QPlainTextEdit>(QStringLiteral("quoteBody"))->insertPlainText(QStringLiteral("본문"));
    QVERIFY(editor->commitTimer.isActive());
    desk.fire();
    QVERIFY(desk.sent.isEmpty());
    QVERIFY(desk.quote().text.isEmpty());
}

void TestQuoteEditor::finishActions()
{
    // Add to list of the draft: at the end of the list, then edited aside.
    {
        Desk desk;
        desk.list(3);
        QuoteEditor* editor = desk.open();
        desk.showDraft(news::QuoteTemplate::Article);
        typeInto(desk.find<QPlainTextEdit>(QStringLiteral("quoteBody")), QStringLiteral("new"));
        QTest::mouseClick(editor->addToListButton(), Qt::LeftButton);
        QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteItemAdd")});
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
        desk.onAir();
        QuoteEditor* editor = desk.open();
        auto* body = desk.find<QPlainTextEdit>(QStringLiteral("quoteBody"));
        body->setFocus();
        QTest::keyClick(body, Qt::Key_End, Qt::ControlModifier);
        test::typeText(body, QStringLiteral("!"));
        QVERIFY(!editor->addToListButton()->isEnabled()); // on air, nothing staged yet
        desk.fire();
        QVERIFY(editor->addToListButton()->isEnabled());
        QTest::mouseClick(editor->addToListButton(), Qt::LeftButton);
        QCOMPARE(desk.functions(), (QStringList{QStringLiteral("QuoteStage"), QStringLiteral("QuoteItemAddStaged")}));
        QCOMPARE(desk.sent.at(1).selectedIndex, QStringLiteral("2"));
        QVERIFY(!news::quoteStaged(desk.rig.engine, desk.card));
        QCOMPARE(desk.quote().text, QStringLiteral("live"));
        QCOMPARE(editor->editedRow, 1);
        QVERIFY(editor->editingOther());
        QCOMPARE(editor->shown().text, QStringLiteral("live!"));
    }
    // Air now of the draft on air: added after the current one, then selected.
    {
        Desk desk;
        desk.list(2);
        desk.onAir();
        QuoteEditor* editor = desk.open();
        desk.showDraft();
        QTest::mouseClick(editor->airNowButton(), Qt::LeftButton);
        QCOMPARE(desk.functions(), (QStringList{QStringLiteral("QuoteItemAdd"), QStringLiteral("QuoteItemSelect")}));
        QCOMPARE(desk.sent.at(0).selectedIndex, QStringLiteral("2"));
        QCOMPARE(desk.sent.at(1).value, QStringLiteral("2"));
        QCOMPARE(desk.quote().article, 1);
        QCOMPARE(editor->editedRow, -1);
        QVERIFY(editor->finishHint()->text().contains(QStringLiteral("2번 인용을 송출했습니다.")));
    }
    // Air now of a staged card is Apply.
    {
        Desk desk;
        desk.onAir();
        QuoteEditor* editor = desk.open();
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
        typeInto(desk.find<QPlainTextEdit>(QStringLiteral("quoteBody")), QStringLiteral("zz"));
        editor->stagedBandWidget()->revert->click();
        QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteRevert")});
        QVERIFY(!editor->commitTimer.isActive());
        QCOMPARE(desk.find<QPlainTextEdit>(QStringLiteral("quoteBody"))->toPlainText(), QString());
        desk.showDraft();
        desk.sent.clear();
        editor->stagedBandWidget()->discard->click();
        QVERIFY(!editor->draft);
        QVERIFY(desk.sent.isEmpty());
        QVERIFY(editor->finishHint()->text().contains(QStringLiteral("새 인용을 버렸습니다.")));
    }
}

void TestQuoteEditor::finishRow()
{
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
        if (state.startsWith(QLatin1String("aside"))) {
            editor->editedRow = 2;
            editor->refresh();
        }
        QVERIFY2(editor->addToListButton()->isEnabled() == c.add, c.state);
        QVERIFY2(editor->airNowButton()->isEnabled() == c.air, c.state);
        QCOMPARE(editor->finishHint()->text(), c.addText + QLatin1Char('\n') + c.airText);
        // A status message comes first.
        editor->statusMessage = QStringLiteral("알림");
        editor->refresh();
        QCOMPARE(editor->finishHint()->text(), QStringLiteral("알림\n") + c.addText + QLatin1Char('\n') + c.airText);
    }
}

void TestQuoteEditor::keys()
{
    // Ctrl+Enter off air and unstaged: nothing, and no line break.
    {
        Desk desk;
        QuoteEditor* editor = desk.open();
        auto* body = desk.find<QPlainTextEdit>(QStringLiteral("quoteBody"));
        typeInto(body, QStringLiteral("ab"));
        QTest::keyClick(body, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(body, Qt::Key_Enter, Qt::ControlModifier);
        QCOMPARE(body->toPlainText(), QStringLiteral("ab"));
        desk.fire();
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
        QTest::keyClick(body, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(desk.functions(), (QStringList{QStringLiteral("QuoteStage"), QStringLiteral("QuoteApply")}));
        QCOMPARE(desk.quote().text, QStringLiteral("ok"));
        QCOMPARE(body->toPlainText(), QStringLiteral("ok"));
        // The window shortcut from another control does the same.
        desk.sent.clear();
        QTest::keyClick(editor->airNowButton(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteApply")});
    }
    // A headline card text takes no fourth line.
    {
        Desk desk;
        desk.quote().cardTemplate = news::QuoteTemplate::Headline;
        desk.open();
        auto* headline = desk.find<QPlainTextEdit>(QStringLiteral("headlineCardText"));
        QVERIFY(headline->isVisible());
        typeInto(headline, QStringLiteral("a"));
        QTest::keyClick(headline, Qt::Key_Return);
        test::typeText(headline, QStringLiteral("b"));
        QTest::keyClick(headline, Qt::Key_Enter);
        test::typeText(headline, QStringLiteral("c"));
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
        seconds->selectAll();
        QTest::keyClicks(seconds, QStringLiteral("5"));
        QTest::keyClick(seconds, Qt::Key_Return);
        QCOMPARE(desk.functions(), (QStringList{QStringLiteral("QuoteSet"), QStringLiteral("QuoteNext")}));
        QCOMPARE(desk.sent.first().value, QStringLiteral(R"({"autoSeconds":5})"));
        desk.showDraft();
        desk.sent.clear();
        seconds->setFocus();
        seconds->selectAll();
        QTest::keyClicks(seconds, QStringLiteral("7"));
        QTest::keyClick(seconds, Qt::Key_Return);
        QVERIFY(desk.sent.isEmpty());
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
    QCOMPARE(desk.sent.at(0).value, QStringLiteral("first"));
    QCOMPARE(desk.sent.at(1).value, QString());
    QCOMPARE(desk.sent.at(2).value, QString());

    auto* steps = desk.find<QListWidget>(QStringLiteral("quoteSteps"));
    steps->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    desk.sent.clear();
    QTest::mouseClick(steps->viewport(), Qt::LeftButton, {}, steps->visualItemRect(steps->item(2)).center());
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteStep")});
    QCOMPARE(desk.sent.first().value, QStringLiteral("3"));

    // The auto-advance seconds: 0 by length, at most 120, sent on leaving.
    auto* seconds = desk.find<QSpinBox>(QStringLiteral("quoteAutoSeconds"));
    QCOMPARE(seconds->value(), 0);
    QCOMPARE(seconds->text(), QStringLiteral("글 길이대로"));
    seconds->setFocus();
    seconds->selectAll();
    QTest::keyClicks(seconds, QStringLiteral("200"));
    QVERIFY(seconds->value() <= 120);
    seconds->setValue(119);
    QTest::keyClick(seconds, Qt::Key_Up);
    QTest::keyClick(seconds, Qt::Key_Up);
    QCOMPARE(seconds->value(), 120);
    desk.sent.clear();
    desk.find<QPushButton>(QStringLiteral("peopleButton"))->setFocus();
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteSet")});
    QCOMPARE(desk.sent.first().value, QStringLiteral(R"({"autoSeconds":120})"));
    QCOMPARE(desk.quote().autoSeconds, 120);

    // Unticking the background, shown ticked as the card draws it.
    auto* background = desk.find<QCheckBox>(QStringLiteral("quoteOption_background"));
    QVERIFY(background->isChecked());
    desk.sent.clear();
    QTest::mouseClick(background, Qt::LeftButton, {}, QPoint(8, background->height() / 2));
    QCOMPARE(desk.sent.size(), 1);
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
    QVERIFY(desk.rig.engine.dispatch(QStringLiteral("QuoteSet"), desk.card.toString(),
                                     QStringLiteral(R"({"auto":true,"autoSeconds":30,"size":"full","highlightStep":false})"))
                .ok);
    QVERIFY(desk.find<QCheckBox>(QStringLiteral("quoteOption_auto"))->isChecked());
    QVERIFY(!desk.find<QCheckBox>(QStringLiteral("quoteOption_highlightStep"))->isChecked());
    QCOMPARE(desk.find<QComboBox>(QStringLiteral("quoteSize"))->currentData().toString(), QStringLiteral("full"));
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
    QuoteEditor* editor = desk.open();
    QVERIFY(editor->direct());
    editor->chooseTemplate(news::QuoteTemplate::Bars);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteSet")});
    const QJsonObject sent = json(desk.sent.first().value);
    QCOMPARE(sent.value(QLatin1String("template")).toString(), QStringLiteral("bars"));
    QCOMPARE(sent.value(QLatin1String("items")).toArray().size(), 3);
    QCOMPARE(desk.quote().cardTemplate, news::QuoteTemplate::Bars);
    QCOMPARE(desk.quote().items.size(), 3);
    // To another item template when the card has items: the dedicated call.
    desk.sent.clear();
    editor->chooseTemplate(news::QuoteTemplate::Timeline);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteSetTemplate")});
    QCOMPARE(desk.sent.first().value, QStringLiteral("timeline"));
    // The same template: nothing.
    desk.sent.clear();
    editor->chooseTemplate(news::QuoteTemplate::Timeline);
    QVERIFY(desk.sent.isEmpty());
    // On air the template goes as a staged patch.
    desk.onAir();
    editor->chooseTemplate(news::QuoteTemplate::Sns);
    QCOMPARE(desk.functions(), QStringList{QStringLiteral("QuoteStage")});
    QCOMPARE(desk.sent.first().value, QStringLiteral(R"({"template":"sns"})"));
}

void TestQuoteEditor::windows()
{
    Desk desk;
    QuoteEditor* first = desk.open();
    QCOMPARE(first->objectName(), QStringLiteral("quoteEditor"));
    QCOMPARE(first->windowTitle(), QStringLiteral("인용 편집 - Card"));
    QCOMPARE(QuoteEditor::openFor(desk.rig.engine, desk.card, nullptr), first);
    QVERIFY(ui::newsgfxui::openContentEditor(desk.rig.engine, desk.card, nullptr));
    int editors = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        editors += qobject_cast<QuoteEditor*>(widget) ? 1 : 0;
    QCOMPARE(editors, 1);
    QVERIFY(!ui::newsgfxui::openContentEditor(desk.rig.engine, QUuid::createUuid(), nullptr));

    // Closing with a draft asks, also while another row is shown.
    desk.list(3);
    first->draft = news::QuoteSettings();
    first->editingDraft = false;
    first->editedRow = 1;
    first->refresh();
    desk.answers = {QuoteEditor::LeaveAnswer::Cancel};
    QVERIFY(!first->close());
    QCOMPARE(desk.asked, 1);
    QVERIFY(first->isVisible());
    // "목록에 넣기" adds it and closes.
    desk.answers = {QuoteEditor::LeaveAnswer::AddToList};
    QVERIFY(first->close());
    QCOMPARE(desk.asked, 2);
    QCOMPARE(desk.quote().articles.size(), 4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!desk.editor);

    // Escape with a draft: "버리기" closes without adding.
    QuoteEditor* second = desk.open();
    desk.showDraft();
    desk.answers = {QuoteEditor::LeaveAnswer::Discard};
    QTest::keyClick(second, Qt::Key_Escape);
    QCOMPARE(desk.asked, 3);
    QCOMPARE(desk.quote().articles.size(), 4);
    QVERIFY(!second->isVisible() || !desk.editor);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!desk.editor);

    // Removing the input closes its window, draft or not.
    QuoteEditor* third = desk.open();
    desk.showDraft();
    QVERIFY(desk.rig.engine.dispatch(QStringLiteral("RemoveInput"), desk.card.toString()).ok);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!desk.editor);
    QCOMPARE(desk.asked, 3);
    Q_UNUSED(third);
}

QTEST_MAIN(TestQuoteEditor)
#include "tst_quoteeditor.moc"
