// The quote data-card form offscreen over an engine with the news areas,
// with real clicks and keys, and a small editor stand-in that applies each
// patch over its card the way the quote card editor does (quoteFromJson)
// and refreshes the form with the result: which groups, head rows, labels
// and placeholders each template shows; what each field sends and when;
// the points and reaction rules; refreshes around the focused edit, an open
// person list and an open cell editor; people from the library; the change
// marker; the photo; the item rows with their buttons, paste and cells.
#include "engine/tests/enginefixture.h"
#include "news/core/library/people.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/tests/newsgfxareas.h"
#include "news/quotes/quotejson.h"
#include "news/quotes/quotemodel.h"
#include "ui/news/newsui.h"
#include "ui/news/quotelibraryfields.h"
#include "ui/news/tests/typing.h"
#include "ui/theme/tests/modalanswer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace tolv;
using news::QuoteItem;
using news::QuoteSettings;
using news::QuoteTemplate;
using ui::QuoteLibraryFields;

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object and no
// error. A typo in an expected literal therefore shows up as a comparison with {}.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The parser's result is ignored, so Sns stands whenever the parser does not write t. The "sns"
// rows of the data tables expect the same value.
QuoteTemplate templateOf(const QString& id)
{
    QuoteTemplate t = QuoteTemplate::Sns;
    news::parseQuoteTemplate(id, &t);
    return t;
}

// Sets three members and leaves note and value at their defaults. In the patches empty members and
// side 0 are left out, so item("a") comes back as {"label":"a"} and a wholly empty row as {}.
QuoteItem item(const QString& label, const QString& text = QString(), int side = 0)
{
    QuoteItem made;
    made.label = label;
    made.text = text;
    made.side = side;
    return made;
}

// The form in a window of its own over an engine with the news areas, and
// the editor's part: every patch recorded and, while apply is on, read over
// the card, which then refreshes the form.
struct Form {
    // Stands before window on purpose: members are destroyed in reverse order, so window deletes
    // fields, its child, while the engine that fields was built with still exists.
    test::Rig rig;
    QWidget window;
    QuoteLibraryFields* fields = nullptr;
    // card is what the form edits and onAir is what the change marker compares it with. Tests may
    // write to either directly, but nothing shows in the form until refresh() runs.
    QuoteSettings card;
    QuoteSettings onAir;
    // Every patch in the order sent, with the signal's second argument. That flag is true for the
    // head rows, the claimant, the verdict and the item rows, and false for the two sides, the
    // account, the check boxes, the reactions, the likes line and the photo.
    QList<QPair<QJsonObject, bool>> patches;
    QStringList calls; // the operator's engine calls
    // Switched off, a patch is still recorded, but the card stays as it was and the form gets no
    // refresh. A test then sees only what the field itself sent.
    bool apply = true;

    explicit Form(QuoteTemplate t = QuoteTemplate::Sns)
    {
        fields = new QuoteLibraryFields(rig.engine, &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(fields);
        // The handler runs inside the form's own signal, so the form is refreshed while it is
        // still in the middle of sending. A field that sent again because of that refresh would
        // show up as an extra entry in patches, which is why the tests compare exact counts.
        QObject::connect(fields, &QuoteLibraryFields::patch, fields, [this](const QJsonObject& change, bool head) {
            patches.append({change, head});
            if (!apply)
                return;
            QString error;
            QuoteSettings next;
            // The card is handed in as the base, so a patch needs to carry only what changed, such
            // as {"headline":"..."}. Items are the exception: the array sent is the whole list,
            // and pasting one line over two rows leaves one row.
            if (!news::quoteFromJson(change, &next, card, &error))
                qWarning("patch refused: %s", qPrintable(error));
            card = next;
            fields->refresh(card, onAir, false);
        });
        QObject::connect(&rig.engine, &Engine::functionExecuted, &rig.engine,
                         [this](const FunctionCall& call, const FunctionResult&) { calls.append(call.function); });
        // Both sides get the same template so that they start equal, and each test adds only the
        // differences it wants to see marked.
        card.cardTemplate = t;
        onAir.cardTemplate = t;
        window.resize(900, 1000);
        window.show();
        // Keyboard focus exists only in an active window, and many tests depend on focus moving in
        // and out of an edit. If activation fails there is just a warning here, and the checks on
        // focus and keys fail later.
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the form's window did not become active");
        refresh();
    }
    // Closing the window moves the focus out of a line edit, which may send
    // once more: after the records are gone.
    ~Form() { QObject::disconnect(fields, &QuoteLibraryFields::patch, nullptr, nullptr); }
    // With force the text in the focused edit is overwritten as well; without it that edit is left
    // alone. An open cell editor holds the table back in both cases.
    void refresh(bool force = false) { fields->refresh(card, onAir, force); }
    // Searches the whole tree below the form by object name and returns null when either the name
    // or the type does not match.
    template <class T> T* find(const QString& name) const { return fields->findChild<T*>(name); }
    QLineEdit* edit(const QString& key) const { return fields->field(key); }
    QTableWidget* table() const { return find<QTableWidget>(QStringLiteral("p40_rows")); }
    QPushButton* button(const char* name) const { return find<QPushButton>(QLatin1String(name)); }
    // Asks whether the widget would be visible if the form were, so only hidden flags from the
    // widget up to the form count. The state of the window itself plays no part, and a widget in a
    // hidden group counts as hidden.
    bool shown(QWidget* widget) const { return widget->isVisibleTo(fields); }
    // The label of a field (its buddy), or null.
    QLabel* labelOf(QWidget* widget) const
    {
        for (QLabel* label : fields->findChildren<QLabel*>())
            if (label->buddy() == widget)
                return label;
        return nullptr;
    }
    // Clicks a check box on its indicator (a wide box takes clicks only
    // on its indicator and text).
    static void click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    // Types into a line edit and presses Return.
    void type(QLineEdit* target, const QString& text)
    {
        // The old text is deleted by key, as an operator would do it, so the edit sees a user's
        // change and not a programmed one. With an empty text only the Delete remains, which is
        // how reactionNote empties a field. Return is what makes the field send.
        target->setFocus();
        target->selectAll();
        QTest::keyClick(target, Qt::Key_Delete);
        test::typeText(target, text);
        QTest::keyClick(target, Qt::Key_Return);
    }
    // Needs at least one recorded patch. A last patch without "items" gives an empty array, the
    // same as an empty list of rows.
    QJsonArray lastItems() const { return patches.last().first.value(QLatin1String("items")).toArray(); }
    // Puts the rows straight into the card and refreshes, bypassing the patch signal. The count in
    // patches stays where it was, so a test can set up rows and still expect an empty record
    // afterwards.
    void setItems(const QList<QuoteItem>& items)
    {
        card.items = items;
        refresh();
    }
    // The person combo box's entries as "text=data".
    static QStringList entries(QComboBox* box)
    {
        // The data part tells the three kinds of entry apart: nothing for typing in by hand, a
        // bare id for a person of the production, and "lib:" plus the id for one that is so far
        // only in the library.
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list.append(box->itemText(i) + QLatin1Char('=') + box->itemData(i).toString());
        return list;
    }
    // Adds through the engine's own function and does not refresh the form, so the caller has to
    // call refresh() before the person can appear in a list. A failing QVERIFY in here leaves only
    // this helper; the test is marked as failed but runs on.
    void addPerson(const QString& id, const QString& name)
    {
        news::Person person;
        person.id = id;
        person.name = name;
        QVERIFY(rig.engine
                    .dispatch(QStringLiteral("PersonAdd"), QString(),
                              QString::fromUtf8(QJsonDocument(news::personToJson(person, false)).toJson()))
                    .ok);
    }
};

} // namespace

// Each test builds its own Form and with it a fresh engine, so cards and people do not carry over.
// The people library behind ui::newsui::library() is shared by the whole process, and a test that
// fills it has to empty it again.
class QuoteLibraryFieldsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void groupsByTemplate_data();
    void groupsByTemplate();
    void headRowsByTemplate_data();
    void headRowsByTemplate();
    void fieldPatches_data();
    void fieldPatches();
    void verdictAndChecks();
    void pointsGoOutOnFocusLoss();
    void reactionNote();
    void refreshLeavesTheFocusedEdit();
    void libraryPersonCopiedOnce();
    void refreshKeepsAnOpenPersonList();
    void changeMarker();
    void photo();
    void photoFile();

    void chatAddsAlternate();
    void buttonsAtTheEdges();
    void pasteKeeps24();
    void pasteIntoTimeline();
    void cellEditSendsOnceAndKeepsTheTable();
    void refreshWithAnOpenCellEditor();
    void templateSwitchRebuilds();
    void addDisabledAtTheLimit();
    void sideOnlyRow();
};

// Qt Test runs this once ahead of the other slots. The two names go into the application data
// paths Qt hands out, so they have to be set before the first Form creates an engine.
void QuoteLibraryFieldsTest::initTestCase()
{
    // The shared people library lives under this run's own data folder.
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
}

void QuoteLibraryFieldsTest::groupsByTemplate_data()
{
    QTest::addColumn<QString>("id");
    // The names must stand in the order of the key list in groupsByTemplate, because the shown
    // groups are joined with spaces and compared as one string. "rows head" would fail where "head
    // rows" passes.
    QTest::addColumn<QString>("groups"); // the groups shown, in form order
    QTest::newRow("document") << "document" << "head";
    QTest::newRow("post") << "post" << "reactions";
    QTest::newRow("photopost") << "photopost" << "image";
    QTest::newRow("comments") << "comments" << "head chat rows";
    QTest::newRow("chat") << "chat" << "head chat rows";
    QTest::newRow("number") << "number" << "head rows";
    QTest::newRow("bars") << "bars" << "head rows";
    QTest::newRow("timeline") << "timeline" << "head rows";
    QTest::newRow("factcheck") << "factcheck" << "claimant head verdict rows";
    QTest::newRow("versus") << "versus" << "head sides rows";
    QTest::newRow("notice") << "notice" << "head rows";
    // An empty string means that every group is hidden.
    QTest::newRow("sns (not a data card)") << "sns" << "";
}

void QuoteLibraryFieldsTest::groupsByTemplate()
{
    QFETCH(QString, id);
    QFETCH(QString, groups);
    Form form(templateOf(id));
    QStringList shown;
    for (const char* key : {"claimant", "head", "verdict", "sides", "chat", "rows", "reactions", "image"}) {
        // The group has to exist even when the template does not show it: the form builds all
        // eight once and switches only their visibility.
        QGroupBox* group = form.fields->box(QLatin1String(key));
        QVERIFY2(group, key);
        if (form.shown(group))
            shown.append(QLatin1String(key));
    }
    QCOMPARE(shown.join(QLatin1Char(' ')), groups);

    // Inside the chat group only "chat" shows the account edit and labels.
    const bool chat = id == QLatin1String("chat");
    // The chat group also appears for comments, but there it holds just the hide box. The account
    // edit and its label must go together, or a label would be left without its field.
    QCOMPARE(form.shown(form.edit(QStringLiteral("account"))), chat);
    QCOMPARE(form.shown(form.labelOf(form.edit(QStringLiteral("account")))), chat);
    // The second half lets templates without a chat group pass. Where the group is listed, the
    // hide box has to be visible.
    QVERIFY(form.shown(form.find<QCheckBox>(QStringLiteral("p40_hide"))) || !groups.contains(QLatin1String("chat")));
    if (groups.contains(QLatin1String("chat")))
        QCOMPARE(form.fields->box(QStringLiteral("chat"))->title(), chat ? "대화 상대 · 가리기" : "댓글 이름 가리기");

    // The table and its buttons only for templates with items; fact checks
    // and comparisons show the item steps box alone.
    const bool items = news::usesItems(templateOf(id));
    // The rows group can be visible while the table is not: a fact check lists "rows" among its
    // groups, yet usesItems decides that the table, the paste button and the note stay hidden.
    QCOMPARE(form.shown(form.table()), items);
    QCOMPARE(form.shown(form.button("p40_rowPaste")), items);
    QCOMPARE(form.shown(form.find<QLabel>(QStringLiteral("p40_rowsNote"))), items);
    // The title is read whether or not the group is shown. For templates that have neither items
    // nor a branch of their own below, such as a document, it is not compared with anything.
    const QString rowsTitle = form.fields->box(QStringLiteral("rows"))->title();
    if (id == QLatin1String("chat"))
        QCOMPARE(rowsTitle, "말풍선 (위에서 아래로)");
    else if (id == QLatin1String("comments"))
        QCOMPARE(rowsTitle, "댓글");
    else if (id == QLatin1String("factcheck") || id == QLatin1String("versus"))
        QCOMPARE(rowsTitle, "단계");
    else if (items)
        QCOMPARE(rowsTitle, "항목");
}

void QuoteLibraryFieldsTest::headRowsByTemplate_data()
{
    // Each row "label|placeholder", or "" when the row is hidden.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("tag");
    // A flag is enough here, since a visible date row has the same label and placeholder for every
    // template. In the text columns a trailing bar, as in "문서 번호|", means that the row is shown
    // with an empty placeholder.
    QTest::addColumn<bool>("date");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("note");
    const QString source = QStringLiteral("출처|화면 아래 출처 줄에 나갑니다");
    QTest::newRow("document") << "document" << "문서 제목|선택" << "문서 종류|보도자료 · 공문 · 판결문" << true
                              << "발행 기관|화면 아래 출처 줄에 나갑니다" << "문서 번호|";
    QTest::newRow("comments") << "comments" << "영상 제목|선택: 댓글이 달린 영상" << "" << true << source
                              << "댓글 수|예: 1,204개";
    QTest::newRow("chat") << "chat" << "" << "" << true << "제공|누가 제공했는지 (예: 시청자 제공)" << "";
    QTest::newRow("number") << "number" << "제목|선택" << "" << true << source << "";
    QTest::newRow("timeline") << "timeline" << "제목|선택" << "" << true << source << "";
    QTest::newRow("bars") << "bars" << "질문·제목|선택" << "" << true << "조사 기관|화면 아래 출처 줄에 나갑니다"
                          << "조사 개요|조사 기간 · 대상 · 방법 · 표본오차";
    QTest::newRow("factcheck") << "factcheck" << "" << "" << true << "근거 자료|화면 아래 출처 줄에 나갑니다"
                               << "판정 설명|판정의 근거를 한두 문장으로";
    QTest::newRow("versus") << "versus" << "주제|선택" << "" << true << source << "";
    QTest::newRow("notice") << "notice" << "제목|선택" << "분류|안내 · 공지" << false
                            << "주최|화면 아래 출처 줄에 나갑니다" << "안내 줄|";
}

void QuoteLibraryFieldsTest::headRowsByTemplate()
{
    QFETCH(QString, id);
    QFETCH(QString, title);
    QFETCH(QString, tag);
    QFETCH(bool, date);
    QFETCH(QString, provider);
    QFETCH(QString, note);
    // The template before decides nothing: switch from a card with every row.
    Form form(QuoteTemplate::Document);
    // The template changes on the live form through refresh(), so rows that the document card had
    // shown must be hidden again, and labels and placeholders must be replaced rather than kept
    // from before.
    form.card.cardTemplate = templateOf(id);
    form.refresh();
    // Returns a text that no data row expects when the label is missing or when label and edit
    // differ in visibility, so such a mismatch fails the comparison and is named in its output.
    auto row = [&form](const char* key) {
        QLineEdit* edit = form.edit(QLatin1String(key));
        QLabel* label = form.labelOf(edit);
        if (!label || form.shown(edit) != form.shown(label))
            return QStringLiteral("label and edit differ");
        return form.shown(edit) ? label->text() + QLatin1Char('|') + edit->placeholderText() : QString();
    };
    QCOMPARE(row("title"), title);
    QCOMPARE(row("tag"), tag);
    QCOMPARE(row("date"), date ? QStringLiteral("날짜|YYYY-MM-DD") : QString());
    QCOMPARE(row("provider"), provider);
    QCOMPARE(row("note"), note);
}

void QuoteLibraryFieldsTest::fieldPatches_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // The complete object expected, so an extra key fails as well. Field keys are not the JSON
    // names: title goes out as "headline", tag as "section", likes as "note", and date and
    // provider are nested in "source".
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<bool>("head");
    QTest::newRow("bars title") << "bars" << "title" << "지지율 조사" << QByteArray(R"({"headline":"지지율 조사"})")
                                << true;
    // The production's typography tidies the title and the note line first.
    QTest::newRow("title tidied") << "bars" << "title" << " 그는  \"곧...\" "
                                  << QByteArray(R"({"headline":"그는 “곧…”"})") << true;
    QTest::newRow("note tidied") << "notice" << "note" << "\"곧...\"" << QByteArray(R"({"note":"“곧…”"})") << true;
    // Straight quotes and the three dots survive in the tag, whereas the same text in the note
    // line of this template becomes curly quotes and an ellipsis.
    QTest::newRow("tag as typed") << "notice" << "tag" << "\"곧...\"" << QByteArray(R"({"section":"\"곧...\""})")
                                  << true;
    QTest::newRow("document tag") << "document" << "tag" << "공문" << QByteArray(R"({"section":"공문"})") << true;
    // The trailing space stays in the provider, while the date in the next row loses its leading
    // one. The two fields share the "source" object but not the trimming.
    QTest::newRow("provider") << "number" << "provider" << "통계청 "
                              << QByteArray(R"({"source":{"provider":"통계청 "}})") << true;
    QTest::newRow("date trimmed") << "number" << "date" << " 2024-3-5"
                                  << QByteArray(R"({"source":{"date":"2024-3-5"}})") << true;
    QTest::newRow("note") << "factcheck" << "note" << "근거 설명" << QByteArray(R"({"note":"근거 설명"})") << true;
    QTest::newRow("claimant name") << "factcheck" << "claimName" << "홍길동"
                                   << QByteArray(R"({"speakers":[{"name":"홍길동"}]})") << true;
    QTest::newRow("claimant title") << "factcheck" << "claimTitle" << "의원"
                                    << QByteArray(R"({"speakers":[{"title":"의원"}]})") << true;
    // The position in "speakers" names the side, so the other side is kept in place by an empty
    // object: [{...},{}] for A and [{},{...}] for B. The claimant needs one element only.
    QTest::newRow("side A name") << "versus" << "a.name" << "찬성" << QByteArray(R"({"speakers":[{"name":"찬성"},{}]})")
                                 << false;
    QTest::newRow("side B title") << "versus" << "b.title" << "교수"
                                  << QByteArray(R"({"speakers":[{},{"title":"교수"}]})") << false;
    QTest::newRow("chat account") << "chat" << "account" << "엄마" << QByteArray(R"({"account":"엄마"})") << false;
    QTest::newRow("likes line") << "photopost" << "likes" << "좋아요 12개" << QByteArray(R"({"note":"좋아요 12개"})")
                                << false;
}

void QuoteLibraryFieldsTest::fieldPatches()
{
    QFETCH(QString, id);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QByteArray, patch);
    QFETCH(bool, head);
    Form form(templateOf(id));
    form.apply = false;
    QLineEdit* edit = form.edit(key);
    QVERIFY(edit);
    QVERIFY(form.shown(edit));
    form.type(edit, text);
    // Exactly one patch for deleting, typing and Return together, so the keystrokes by themselves
    // must not send anything.
    QCOMPARE(form.patches.size(), 1);
    QCOMPARE(form.patches[0].first, QJsonDocument::fromJson(patch).object());
    QCOMPARE(form.patches[0].second, head);
}

void QuoteLibraryFieldsTest::verdictAndChecks()
{
    Form form(QuoteTemplate::FactCheck);
    form.apply = false;
    auto* verdict = form.find<QComboBox>(QStringLiteral("p40_verdict"));
    QCOMPARE(verdict->count(), 6);
    QCOMPARE(verdict->itemText(0), "사실");
    QCOMPARE(verdict->itemData(5).toString(), "unproven");
    // Filling the combo box and choosing the card's verdict is not a choice by the operator, so no
    // patch may result from it.
    QCOMPARE(verdict->currentIndex(), 5); // the card's verdict
    QVERIFY(form.patches.isEmpty());
    verdict->setFocus();
    // One step up from index 5 lands on index 4, whose data is "false". The patch carries that
    // data string and not the translated text of the entry.
    QTest::keyClick(verdict, Qt::Key_Up);
    QCOMPARE(form.patches.size(), 1);
    QCOMPARE(form.patches[0].first, json(R"({"verdict":"false"})"));
    QVERIFY(form.patches[0].second);

    // A verdict the card has is shown; the check boxes send their state.
    form.card.verdict = news::QuoteVerdict::Half;
    // The combo box still has the focus and shows the entry picked by key, yet the refresh moves
    // it to the card's verdict. Only line edits being typed in are spared.
    form.refresh();
    QCOMPARE(verdict->currentData().toString(), "half");
    QCOMPARE(form.find<QCheckBox>(QStringLiteral("p40_itemSteps"))->text(), "판정을 따로 (\"다음\"을 누르면 판정)");
    QVERIFY(form.find<QCheckBox>(QStringLiteral("p40_itemSteps"))->isChecked()); // a fact check's default
    Form::click(form.find<QCheckBox>(QStringLiteral("p40_itemSteps")));
    QCOMPARE(form.patches.last().first, json(R"({"itemSteps":false})"));
    QVERIFY(!form.patches.last().second);

    // The same form is switched to comments to reach the hide box. The card's hideAccount is off,
    // so one click has to send true.
    form.card.cardTemplate = QuoteTemplate::Comments;
    form.refresh();
    Form::click(form.find<QCheckBox>(QStringLiteral("p40_hide")));
    QCOMPARE(form.patches.last().first, json(R"({"hideAccount":true})"));
    QVERIFY(!form.patches.last().second);
}

// In a multi-line editor Return is a line break and cannot mean "send". The text is held back
// until the focus leaves, and the line break then travels inside the one string: "첫째\n둘째".
void QuoteLibraryFieldsTest::pointsGoOutOnFocusLoss()
{
    Form form(QuoteTemplate::Versus);
    auto* points = form.find<QPlainTextEdit>(QStringLiteral("p40_points0"));
    points->setFocus();
    QVERIFY(points->hasFocus());
    test::typeText(points, QStringLiteral("첫째"));
    QTest::keyClick(points, Qt::Key_Return);
    test::typeText(points, QStringLiteral("둘째"));
    QVERIFY(form.patches.isEmpty());

    form.edit(QStringLiteral("a.name"))->setFocus(); // the points editor loses the focus
    QCOMPARE(form.patches.size(), 1);
    QCOMPARE(form.patches[0].first, json(R"({"speakers":[{"text":"첫째\n둘째"},{}]})"));
    QVERIFY(!form.patches[0].second);
    QCOMPARE(form.card.speakers[0].text, "첫째\n둘째");
    QCOMPARE(form.card.speakers[1].text, QString());

    // Entering and leaving without a change sends nothing, and commitPending() afterwards finds
    // nothing left to send. Both are checked because either path could repeat the last patch.
    points->setFocus();
    form.edit(QStringLiteral("b.name"))->setFocus();
    QCOMPARE(form.patches.size(), 1);
    form.fields->commitPending();
    QCOMPARE(form.patches.size(), 1);

    // A change made without typing in it goes out at once.
    auto* other = form.find<QPlainTextEdit>(QStringLiteral("p40_points1"));
    // The editor does not have the focus here, so no later focus loss would ever send the text. It
    // therefore goes out right away, and the commitPending() below must not send it a second time.
    other->setPlainText(QStringLiteral("반대"));
    QCOMPARE(form.patches.size(), 2);
    QCOMPARE(form.patches[1].first, json(R"({"speakers":[{},{"text":"반대"}]})"));
    form.fields->commitPending();
    QCOMPARE(form.patches.size(), 2);
}

// The four reaction edits share one note, joined by bars in the order r0 to r3, with empty parts
// at the end dropped. 12 in r1 gives "|12", and 3만 in r3 then gives "|12||3만": the empty r2 keeps
// its place between the two.
void QuoteLibraryFieldsTest::reactionNote()
{
    Form form(QuoteTemplate::Post);
    form.type(form.edit(QStringLiteral("r1")), QStringLiteral("12"));
    QCOMPARE(form.patches.size(), 1);
    QCOMPARE(form.patches[0].first, json(R"({"note":"|12"})"));
    QVERIFY(!form.patches[0].second);
    QCOMPARE(form.card.note, "|12");

    form.type(form.edit(QStringLiteral("r3")), QStringLiteral("3만"));
    QCOMPARE(form.patches.last().first, json(R"({"note":"|12||3만"})"));

    // All empty: an empty note, once.
    form.type(form.edit(QStringLiteral("r1")), QString());
    // Clearing r1 was the third patch, since r3 still had a value; clearing r3 is the fourth. With
    // nothing left the note is an empty string and not a row of bars.
    form.type(form.edit(QStringLiteral("r3")), QString());
    QCOMPARE(form.patches.size(), 4);
    QCOMPARE(form.patches.last().first, json(R"({"note":""})"));
    QCOMPARE(form.card.note, QString());
    form.edit(QStringLiteral("r0"))->setFocus();
    // Return in an edit whose text has not changed sends nothing, so the count stays at four.
    QTest::keyClick(form.edit(QStringLiteral("r0")), Qt::Key_Return);
    QCOMPARE(form.patches.size(), 4);

    // The note fills the edits part by part, empty parts kept.
    form.edit(QStringLiteral("r0"))->clearFocus();
    // The focus was taken off r0 first, because a refresh would otherwise skip it. " 5 ||7" splits
    // into " 5 ", an empty part and "7"; the parts are trimmed on the way into r0 to r2, and r3,
    // which has no part, becomes empty.
    form.card.note = QStringLiteral(" 5 ||7");
    form.refresh();
    QCOMPARE(form.edit(QStringLiteral("r0"))->text(), "5");
    QCOMPARE(form.edit(QStringLiteral("r1"))->text(), QString());
    QCOMPARE(form.edit(QStringLiteral("r2"))->text(), "7");
    QCOMPARE(form.edit(QStringLiteral("r3"))->text(), QString());
    // The post's note is not the note line's.
    QCOMPARE(form.edit(QStringLiteral("note"))->text(), QString());
}

// Without this rule a refresh set off by something else would wipe out what the operator is
// typing. The edit's text is kept, but its marker still follows the card and the on-air state,
// since it compares those two and not the text on screen.
void QuoteLibraryFieldsTest::refreshLeavesTheFocusedEdit()
{
    Form form(QuoteTemplate::Bars);
    QLineEdit* title = form.edit(QStringLiteral("title"));
    title->setFocus();
    test::typeText(title, QStringLiteral("abc"));
    form.card.headline = QStringLiteral("다른 제목");
    form.card.section = QStringLiteral("정치");
    form.onAir.headline = QStringLiteral("방송 중");
    form.refresh();
    QCOMPARE(title->text(), "abc");
    QCOMPARE(form.edit(QStringLiteral("tag"))->text(), "정치"); // others are still filled
    QVERIFY(title->property("staged").toBool()); // and marked
    QVERIFY(form.patches.isEmpty());
    // A forced refresh replaces the typed text with the card's headline. The "abc" is dropped, not
    // sent.
    form.refresh(true);
    QCOMPARE(title->text(), "다른 제목");
    QVERIFY(form.patches.isEmpty());
}

void QuoteLibraryFieldsTest::libraryPersonCopiedOnce()
{
    Form form(QuoteTemplate::FactCheck);
    form.addPerson(QStringLiteral("p1"), QStringLiteral("이영희"));
    news::Person stored;
    stored.id = QStringLiteral("lib7");
    stored.name = QStringLiteral("김철수");
    stored.title = QStringLiteral("장관");
    // A reference to the process-wide list, so the entries set here would show up in the person
    // lists of later tests. The last line of this test empties it again.
    news::PeopleLibrary& library = ui::newsui::library();
    library.people = {stored};
    form.refresh();

    auto* person = form.find<QComboBox>(QStringLiteral("p40_claimPerson"));
    QCOMPARE(Form::entries(person), QStringList({"(직접 입력)=", "이영희=p1", "김철수 (인물 목록)=lib:lib7"}));
    QCOMPARE(person->currentIndex(), 0);
    QVERIFY(form.edit(QStringLiteral("claimName"))->isEnabled());

    // Clears the record so that the next comparison counts only what the form itself asks of the
    // engine.
    form.calls.clear();
    person->setFocus();
    // End moves to the last entry, "lib:lib7". The form first adds that person to the production
    // under the same id and then sends the bare "lib7", so the card never refers to a person the
    // production lacks.
    QTest::keyClick(person, Qt::Key_End); // the library person
    QCOMPARE(form.calls, QStringList({"PersonAdd"}));
    QVERIFY(ui::newsui::production(form.rig.engine).person(QStringLiteral("lib7")));
    QCOMPARE(ui::newsui::production(form.rig.engine).person(QStringLiteral("lib7"))->title, "장관");
    QCOMPARE(form.patches.size(), 1);
    QCOMPARE(form.patches[0].first, json(R"({"speakers":[{"person":"lib7"}]})"));
    QVERIFY(form.patches[0].second);
    // Now among the production's people, and the speaker's own fields are off.
    QCOMPARE(Form::entries(person), QStringList({"(직접 입력)=", "이영희=p1", "김철수 · 장관=lib7"}));
    QCOMPARE(person->currentData().toString(), "lib7");
    QVERIFY(!form.edit(QStringLiteral("claimName"))->isEnabled());
    QVERIFY(!form.edit(QStringLiteral("claimTitle"))->isEnabled());

    // Typing in, then the same person again: found, not added.
    QTest::keyClick(person, Qt::Key_Home);
    // Going back to typing by hand sends an empty person id, not a patch without the key, because
    // a missing key would leave the old person on the card.
    QCOMPARE(form.patches.last().first, json(R"({"speakers":[{"person":""}]})"));
    // The person is already in the production, so picking the entry again must only send the
    // patch. A second PersonAdd would appear in calls.
    form.calls.clear();
    QTest::keyClick(person, Qt::Key_End);
    QVERIFY(form.calls.isEmpty());
    QCOMPARE(form.patches.last().first, json(R"({"speakers":[{"person":"lib7"}]})"));

    // A library entry whose person has gone gives an empty id.
    library.people = {stored, stored};
    // The first copy is already in the production and is therefore not listed again. The entries
    // are typing in, p1, lib7 and, at index 3, "lib:gone".
    library.people[1].id = QStringLiteral("gone");
    form.refresh();
    QCOMPARE(person->itemData(3).toString(), "lib:gone");
    // The library entry goes away without a refresh, so the combo box still offers "lib:gone" with
    // nothing behind it. usePerson() has to answer with an empty id and not with the stale one.
    library.people.removeLast();
    person->setCurrentIndex(3);
    QCOMPARE(form.fields->usePerson(person), QString());
    library.people.clear();
}

void QuoteLibraryFieldsTest::refreshKeepsAnOpenPersonList()
{
    Form form(QuoteTemplate::Versus);
    form.addPerson(QStringLiteral("p1"), QStringLiteral("이영희"));
    form.refresh();
    auto* side = form.find<QComboBox>(QStringLiteral("p40_sidePerson1"));
    // Moving the index from code is not an operator's choice and sends no patch. The card's
    // speaker still has no person, which is what makes index 0 right at the end of the test.
    side->setCurrentIndex(1);
    side->showPopup();
    // Opening the popup may take a few turns of the event loop, so the check polls. Refreshing any
    // earlier would test a closed list.
    QTRY_VERIFY(side->view()->isVisible());
    form.addPerson(QStringLiteral("p2"), QStringLiteral("박민수"));
    form.refresh();
    // While its list is open, the combo box keeps both entries and index, even though the
    // production now has p2 and the card disagrees with the index. Rebuilding would move entries
    // under the operator's pointer.
    QCOMPARE(Form::entries(side), QStringList({"(직접 입력)=", "이영희=p1"}));
    QCOMPARE(side->currentIndex(), 1);
    // The other side's closed list follows the production.
    QCOMPARE(form.find<QComboBox>(QStringLiteral("p40_sidePerson0"))->count(), 3);
    side->hidePopup();
    QTRY_VERIFY(!side->view()->isVisible());
    // Closing the list does not catch up by itself; the next refresh does. The count of three is
    // typing in, p1 and p2, and relies on the shared people library being empty.
    form.refresh();
    QCOMPARE(side->count(), 3);
    QCOMPARE(side->currentIndex(), 0); // the card's speaker has no person
}

void QuoteLibraryFieldsTest::changeMarker()
{
    Form form(QuoteTemplate::Comments);
    QLineEdit* title = form.edit(QStringLiteral("title"));
    QLineEdit* tag = form.edit(QStringLiteral("tag"));
    QTableWidget* table = form.table();
    QVERIFY(!title->property("staged").toBool());
    form.onAir.headline = QStringLiteral("방송 중인 제목");
    form.card.headline = QStringLiteral("고친 제목");
    // The card has no items and the on-air state has one, so the table as a whole is marked. There
    // is no marker for single rows.
    form.onAir.items = {item(QStringLiteral("가"))};
    form.refresh();
    // The exact QVariant is compared from here on, while the check before the changes used
    // toBool(), which also accepts a property that was never set.
    QCOMPARE(title->property("staged"), QVariant(true));
    QCOMPARE(title->styleSheet(), "border: 2px solid #f0a020;");
    QCOMPARE(table->property("staged"), QVariant(true));
    QVERIFY(!tag->property("staged").toBool());
    QCOMPARE(tag->styleSheet(), QString());
    // Hidden fields are marked the same way.
    form.onAir.speakers[1].name = QStringLiteral("B");
    form.refresh();
    QVERIFY(!form.shown(form.edit(QStringLiteral("b.name"))));
    QCOMPARE(form.edit(QStringLiteral("b.name"))->property("staged"), QVariant(true));

    form.card.headline = form.onAir.headline;
    form.card.items = form.onAir.items;
    form.refresh();
    QCOMPARE(title->property("staged"), QVariant(false));
    QCOMPARE(title->styleSheet(), QString());
    QCOMPARE(table->property("staged"), QVariant(false));
    // An unmarked widget keeps a style sheet of its own.
    tag->setStyleSheet(QStringLiteral("color: red;"));
    form.refresh();
    QCOMPARE(tag->styleSheet(), "color: red;");
}

void QuoteLibraryFieldsTest::photo()
{
    Form form(QuoteTemplate::PhotoPost);
    auto* state = form.find<QLabel>(QStringLiteral("p40_imageState"));
    QCOMPARE(state->text(), "사진 없음 (자리 표시가 나갑니다)");

    // Twice the size that is sent: 3200 by 2400 comes out as 1600 by 1200, the proportions kept.
    // The 120 by 80 picture in photoFile keeps its size, so small pictures are not enlarged.
    QImage big(3200, 2400, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(big.save(&buffer, "PNG"));
    form.fields->setImage(png);
    QCOMPARE(form.patches.size(), 1);
    QVERIFY(!form.patches[0].second);
    // JSON cannot hold raw bytes, so the picture travels as Base64 text, which is plain ASCII and
    // survives toLatin1() unchanged.
    const QByteArray sent = QByteArray::fromBase64(form.patches[0].first.value(QLatin1String("imageData")).toString().toLatin1());
    QVERIFY(sent.startsWith("\xFF\xD8\xFF")); // JPEG
    const QImage decoded = QImage::fromData(sent);
    QCOMPARE(decoded.size(), QSize(1600, 1200));
    QCOMPARE(state->text(), "사진 있음");
    QVERIFY(state->property("staged").toBool()); // not on air yet

    // Bytes that do not decode must not reach the card. No patch goes out, only the state label
    // changes, and the picture from before stays.
    form.fields->setImage(QByteArray("not a picture at all"));
    QCOMPARE(form.patches.size(), 1);
    QCOMPARE(state->text(), "사진을 읽을 수 없습니다.");
    QVERIFY(!form.card.imageData.isEmpty()); // the card keeps its picture

    // An empty string removes the picture. The refresh that follows also replaces the error
    // message still in the label.
    QTest::mouseClick(form.button("p40_imageClear"), Qt::LeftButton);
    QCOMPARE(form.patches.size(), 2);
    QCOMPARE(form.patches[1].first, json(R"({"imageData":""})"));
    QVERIFY(form.card.imageData.isEmpty());
    QCOMPARE(state->text(), "사진 없음 (자리 표시가 나갑니다)");
}

void QuoteLibraryFieldsTest::photoFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage picture(120, 80, QImage::Format_ARGB32);
    // Half transparent, because JPEG has no alpha and the form must choose a background. On white
    // the green part becomes about 40 × 0.5 + 255 × 0.5, or 147; on black it would be about 20.
    // The limit of 100 further down separates the two.
    picture.fill(QColor(200, 40, 40, 128));
    const QString webp = dir.filePath(QStringLiteral("post.webp"));
    // Writing WebP needs Qt's image plugin for that format. Where it is missing, the test stops
    // here and not at a misleading check of the form.
    QVERIFY(picture.save(webp, "WEBP"));
    Form form(QuoteTemplate::PhotoPost);
    form.apply = false;
    // Picks path in the open-file dialog (empty: cancels it).
    auto choose = [&form](const QString& path) {
        QString title;
        QStringList filters;
        // Has to be set before the click: the dialog is modal, so mouseClick() returns only after
        // it has closed. For the same reason title and filters, captured by reference, are filled
        // by the time they are compared.
        ui::probes::onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(path);
            // QFileDialog makes accept() protected, but it is public and virtual in QDialog, so
            // the cast allows the call and the file dialog's version still runs.
            static_cast<QDialog*>(dialog)->accept(); // the file dialog's own accept, through QDialog
        });
        QTest::mouseClick(form.button("p40_imageFile"), Qt::LeftButton);
        QCOMPARE(title, "게시물 사진");
        QCOMPARE(filters, QStringList({"그림 (*.png *.jpg *.jpeg *.webp *.bmp)"}));
    };
    choose(webp);
    QCOMPARE(form.patches.size(), 1);
    // Naming the format makes any other encoding decode to a null image, which then fails the size
    // check.
    const QImage sent = QImage::fromData(
        QByteArray::fromBase64(form.patches[0].first.value(QLatin1String("imageData")).toString().toLatin1()), "JPEG");
    QCOMPARE(sent.size(), QSize(120, 80));
    QVERIFY(sent.pixelColor(60, 40).green() > 100); // flattened on white
    // Cancelled: nothing happens; a file that is no picture: the message.
    choose(QString());
    QCOMPARE(form.patches.size(), 1);
    // The name ends in .png, so it passes the dialog's filter and only the content can give it
    // away. The file is closed before it is chosen so that its text is on disk.
    QFile text(dir.filePath(QStringLiteral("notes.png")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("no picture here");
    text.close();
    choose(text.fileName());
    QCOMPARE(form.patches.size(), 1);
    QCOMPARE(form.find<QLabel>(QStringLiteral("p40_imageState"))->text(), "사진을 읽을 수 없습니다.");
}

// A new chat row takes the side opposite to the row before it, starting on the left: 0, 1, 0. Side
// 0 is the default and is left out of the JSON, so the first and third rows are empty objects.
void QuoteLibraryFieldsTest::chatAddsAlternate()
{
    Form form(QuoteTemplate::Chat);
    QPushButton* add = form.button("p40_rowAdd");
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(form.patches.size(), 3);
    QVERIFY(form.patches[0].second);
    QCOMPARE(form.card.items.size(), 3);
    QCOMPARE(form.card.items[0].side, 0);
    QCOMPARE(form.card.items[1].side, 1);
    QCOMPARE(form.card.items[2].side, 0);
    QCOMPARE(form.lastItems(), QJsonArray({QJsonObject(), QJsonObject{{"side", 1}}, QJsonObject()}));
    QCOMPARE(form.table()->rowCount(), 3);
    QCOMPARE(form.table()->currentRow(), 2); // the new row is selected
    // In the chat template column 0 holds a combo box as a cell widget, so the side is read from
    // cellWidget() and not from item().
    auto* side = qobject_cast<QComboBox*>(form.table()->cellWidget(1, 0));
    QVERIFY(side);
    QCOMPARE(side->currentText(), "나 (오른쪽)");
    QCOMPARE(form.table()->horizontalHeaderItem(0)->text(), "쪽");
}

// Up on the first row, Down on the last and Remove without a current row must all do nothing.
// Sending an unchanged list would still count as a patch and fail the empty check.
void QuoteLibraryFieldsTest::buttonsAtTheEdges()
{
    Form form(QuoteTemplate::Comments);
    form.setItems({item("a"), item("b"), item("c")});
    QTableWidget* table = form.table();
    table->setCurrentCell(0, 0);
    QTest::mouseClick(form.button("p40_rowUp"), Qt::LeftButton);
    table->setCurrentCell(2, 0);
    QTest::mouseClick(form.button("p40_rowDown"), Qt::LeftButton);
    table->setCurrentCell(-1, -1);
    QCOMPARE(table->currentRow(), -1);
    QTest::mouseClick(form.button("p40_rowRemove"), Qt::LeftButton);
    QVERIFY(form.patches.isEmpty());
    // Out-of-range operations are ignored too.
    form.fields->removeRow(3);
    form.fields->moveRow(0, 3);
    form.fields->moveRow(1, 1);
    form.fields->removeRow(-1);
    QVERIFY(form.patches.isEmpty());

    table->setCurrentCell(2, 1);
    QTest::mouseClick(form.button("p40_rowUp"), Qt::LeftButton);
    QCOMPARE(form.patches.size(), 1);
    QCOMPARE(form.lastItems(), QJsonArray({QJsonObject{{"label", "a"}}, QJsonObject{{"label", "c"}},
                                           QJsonObject{{"label", "b"}}}));
    // The selection follows the moved row from 2 to 1, so the Down click below acts on "c" again
    // and brings it back to the end.
    QCOMPARE(table->currentRow(), 1);
    QCOMPARE(table->item(1, 0)->text(), "c");
    QTest::mouseClick(form.button("p40_rowDown"), Qt::LeftButton);
    QCOMPARE(form.card.items[2].label, "c");
    QCOMPARE(table->currentRow(), 2);
    table->setCurrentCell(0, 0);
    QTest::mouseClick(form.button("p40_rowRemove"), Qt::LeftButton);
    QCOMPARE(form.card.items.size(), 2);
    QCOMPARE(form.card.items[0].label, "b");
}

void QuoteLibraryFieldsTest::pasteKeeps24()
{
    Form form(QuoteTemplate::Comments);
    form.setItems({item("old")});
    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines.append(QStringLiteral("이름%1 | 댓글 %1 | 10:%1 | %1").arg(i));
    // A line of spaces among the first four, to show that blank lines are skipped before counting.
    // If it used up a place, the 24th item would be "이름23" and not "이름24".
    lines.insert(3, QStringLiteral("   "));
    QString title;
    // Set before the click for the same reason as in photoFile: the paste dialog blocks until it
    // is answered. The row "old" is not offered in its text box and is gone after the paste, which
    // replaces the list.
    ui::probes::onNextModal([&](QWidget* dialog) {
        title = dialog->windowTitle();
        auto* text = dialog->findChild<QPlainTextEdit*>();
        QVERIFY(text);
        QVERIFY(text->toPlainText().isEmpty());
        text->setPlainText(lines.join(QLatin1Char('\n')));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(form.button("p40_rowPaste"), Qt::LeftButton);
    QCOMPARE(title, "여러 줄 붙여 넣기");
    QCOMPARE(form.patches.size(), 1);
    QCOMPARE(form.card.items.size(), 24);
    QCOMPARE(form.card.items[0], ([] {
                 QuoteItem first;
                 first.label = QStringLiteral("이름1");
                 first.text = QStringLiteral("댓글 1");
                 first.note = QStringLiteral("10:1");
                 first.value = QStringLiteral("1");
                 return first;
             }()));
    QCOMPARE(form.card.items[23].label, "이름24");

    // Blank text changes nothing; a cancelled dialog neither.
    form.fields->pasteRows(QStringLiteral("\n  \n"));
    // Rejecting the dialog must leave the rows alone, so the count of patches is still the one
    // from the first paste.
    ui::probes::onNextModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    QTest::mouseClick(form.button("p40_rowPaste"), Qt::LeftButton);
    QCOMPARE(form.patches.size(), 1);
}

// A timeline has two columns, so the first two parts become label and text and the surplus c to f
// is dropped rather than moved into a hidden note or value. The two rows from before are replaced
// by the one pasted.
void QuoteLibraryFieldsTest::pasteIntoTimeline()
{
    Form form(QuoteTemplate::Timeline);
    form.setItems({item("a"), item("b")});
    form.fields->pasteRows(QStringLiteral("2024.3 | 첫 발표 | c | d | e | f"));
    QCOMPARE(form.lastItems(), QJsonArray({QJsonObject{{"label", "2024.3"}, {"text", "첫 발표"}}}));
    QCOMPARE(form.table()->rowCount(), 1);
    QCOMPARE(form.table()->columnCount(), 2);
    QCOMPARE(form.table()->horizontalHeaderItem(0)->text(), "날짜");
    QCOMPARE(form.table()->item(0, 1)->text(), "첫 발표");
}

void QuoteLibraryFieldsTest::cellEditSendsOnceAndKeepsTheTable()
{
    Form form(QuoteTemplate::Comments);
    form.setItems({item("a", "first"), item("b", "second")});
    QTableWidget* table = form.table();
    // The address of the cell is kept to prove later that the table was not rebuilt: new rows
    // would bring new items, and the pointers would differ even with equal texts.
    QTableWidgetItem* cell = table->item(1, 1);
    QCOMPARE(cell->text(), "second");
    table->setCurrentCell(1, 1);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    test::typeText(editor, QStringLiteral("고친 댓글"));
    QVERIFY(form.patches.isEmpty());
    QTest::keyClick(editor, Qt::Key_Return); // the delegate commits from the event loop
    QTRY_COMPARE(form.patches.size(), 1);
    // Gives a second, late patch the chance to arrive. Without it the count could be right merely
    // because the event loop had not run yet.
    QCoreApplication::processEvents();
    QCOMPARE(form.patches.size(), 1);
    QVERIFY(form.patches[0].second);
    QCOMPARE(form.lastItems(), QJsonArray({QJsonObject{{"label", "a"}, {"text", "first"}},
                                           QJsonObject{{"label", "b"}, {"text", "고친 댓글"}}}));
    QCOMPARE(form.card.items[1].text, "고친 댓글");
    // The refresh that followed kept the table and its selection.
    QCOMPARE(table->item(1, 1), cell);
    QCOMPARE(table->currentRow(), 1);

    // The same text again sends nothing; setCell goes the same way.
    form.fields->setCell(1, 1, QStringLiteral("고친 댓글"));
    // Setting a cell to the text it already has is no change. The call for cell 0, 0 then sends
    // the full list of rows and again leaves the items of the table in place.
    QCOMPARE(form.patches.size(), 1);
    form.fields->setCell(0, 0, QStringLiteral("가"));
    QCOMPARE(form.patches.size(), 2);
    QCOMPARE(form.card.items[0].label, "가");
    QCOMPARE(table->item(1, 1), cell);
}

// A rebuild would destroy the open editor together with the text in it, so the table is left alone
// even when the refresh is forced and the card has three rows instead of two.
void QuoteLibraryFieldsTest::refreshWithAnOpenCellEditor()
{
    Form form(QuoteTemplate::Bars);
    form.setItems({item("a"), item("b")});
    QTableWidget* table = form.table();
    QTableWidgetItem* cell = table->item(0, 0);
    table->setCurrentCell(0, 0);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_F2);
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));

    form.card.items = {item("x"), item("y"), item("z")};
    form.refresh(true);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0), cell);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && table->viewport()->isAncestorOf(editor)); // still open
    // The working rows are still those of the table.
    form.apply = false;
    // Sends the rows the form is working on. These must be a and b, as the table shows, and not
    // the card's x, y and z, or a committed cell would be written into the wrong row.
    form.fields->sendRows();
    QCOMPARE(form.lastItems(), QJsonArray({QJsonObject{{"label", "a"}}, QJsonObject{{"label", "b"}}}));
}

void QuoteLibraryFieldsTest::templateSwitchRebuilds()
{
    Form form(QuoteTemplate::Bars);
    form.setItems({item("a"), item("b")});
    QTableWidget* table = form.table();
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->horizontalHeaderItem(2)->text(), "단위 (비우면 %)");
    // The column for the longer text takes the spare width. Bars have none, so the first column
    // stretches; for the number template below it is column 4, and column 0 shrinks to its
    // contents.
    QCOMPARE(table->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch); // no text column
    QTableWidgetItem* before = table->item(0, 0);
    // A refresh with equal rows and the same template keeps the items, so selection and scrolling
    // are not disturbed.
    form.refresh(); // unchanged: no rebuild
    QCOMPARE(table->item(0, 0), before);

    form.card.cardTemplate = QuoteTemplate::Number;
    form.refresh();
    QCOMPARE(table->columnCount(), 5);
    QStringList headers;
    for (int i = 0; i < 5; ++i)
        headers.append(table->horizontalHeaderItem(i)->text());
    QCOMPARE(headers, QStringList({"제목", "숫자", "단위", "증감", "설명"}));
    QCOMPARE(table->horizontalHeader()->sectionResizeMode(4), QHeaderView::Stretch);
    QCOMPARE(table->horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    // The rows outlive the change of columns: "b" is still the label of row 1. Switching the
    // template is the editor's doing, so the form sends nothing.
    QCOMPARE(table->item(1, 0)->text(), "b");
    QCOMPARE(form.find<QLabel>(QStringLiteral("p40_rowsNote"))->text(), "2개까지 · 빈 줄은 나가지 않습니다.");
    QVERIFY(form.patches.isEmpty());
}

// Five rows is the limit for bars, so the button goes off once the click has turned four into
// five. The limit sits on the button alone: addRow() called directly still adds a sixth.
void QuoteLibraryFieldsTest::addDisabledAtTheLimit()
{
    Form form(QuoteTemplate::Bars);
    QPushButton* add = form.button("p40_rowAdd");
    form.setItems({item("1"), item("2"), item("3"), item("4")});
    QVERIFY(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(form.card.items.size(), 5);
    QVERIFY(!add->isEnabled());
    form.fields->addRow();
    QCOMPARE(form.lastItems().size(), 6);
    QCOMPARE(form.card.items.size(), 6);
    QVERIFY(!add->isEnabled());

    form.card.cardTemplate = QuoteTemplate::Comments;
    // The limit follows the template. The same six rows are below the eight allowed for comments,
    // so the button comes back on.
    form.refresh();
    QVERIFY(add->isEnabled());
    QCOMPARE(form.find<QLabel>(QStringLiteral("p40_rowsNote"))->text(),
             "8개까지 · 화면에 안 들어가면 다음 쪽으로 이어집니다. 빈 줄은 나가지 않습니다.");
}

void QuoteLibraryFieldsTest::sideOnlyRow()
{
    Form form(QuoteTemplate::Chat);
    // A row without any text. Choosing a side is reason enough to send it, so an operator can set
    // the side before typing the message.
    form.setItems({item(QString())});
    auto* side = qobject_cast<QComboBox*>(form.table()->cellWidget(0, 0));
    QVERIFY(side);
    QCOMPARE(side->currentText(), "상대 (왼쪽)");
    side->setFocus();
    QTest::keyClick(side, Qt::Key_Down);
    QCOMPARE(form.patches.size(), 1);
    QCOMPARE(form.lastItems(), QJsonArray({QJsonObject{{"side", 1}}}));
    QCOMPARE(form.card.items[0].side, 1);
    // No rebuild: the same box shows the side.
    QCOMPARE(form.table()->cellWidget(0, 0), side);
    QCOMPARE(side->currentText(), "나 (오른쪽)");
    form.fields->setSide(0, 7); // anything but 1 is left
    QCOMPARE(form.lastItems(), QJsonArray({QJsonObject()}));
    QCOMPARE(side->currentText(), "상대 (왼쪽)");
}

// Creates the application object that the widgets need and runs the slots. The moc file is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(QuoteLibraryFieldsTest)
#include "tst_quotelibraryfields.moc"
