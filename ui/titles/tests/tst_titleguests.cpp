// The title editor's guest row and the title windows' screenshot run,
// offscreen over an engine with the titles, extras, news and data sources
// areas: the row's people, stepping, adding the title's name as a person,
// following the engine; the pictures and the production left as it was.
#include "datasources/datasourcesarea.h"
#include "news/core/newsarea.h"
#include "news/core/newswindows.h"
#include "ui/kit/panelcontext.h"
#include "ui/titles/tests/titleuitest.h"
#include "ui/titles/titleeditor.h"
#include "ui/titles/titleui.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tolv;
using test::CallSpy;
using test::TitleUiRig;
using ui::TitleEditor;

namespace {

// Name.Text with an affiliation and a title line.
const QByteArray kFullGuest = R"({"id":"guestfull","elements":[
    {"type":"text","field":"Name.Text","text":"Name"},
    {"type":"text","field":"Affiliation.Text","text":"Org"},
    {"type":"text","field":"Title.Text","text":"Job"}]})";
// No Name.Text: no guest fields.
const QByteArray kNoGuest = R"({"id":"noguest","elements":[
    {"type":"text","field":"Headline.Text","text":"Hello"}]})";

// Keeps a record instead of showing a window: how often it was asked to open, and which parent
// widget it was handed. The counter catches a click that opens twice, the parent a window opened
// over the wrong widget.
struct People final : ui::PeopleWindow {
    int opened = 0;
    QWidget* over = nullptr;
    void open(Engine&, QWidget* parent) override
    {
        ++opened;
        over = parent;
    }
};

// Owns one shown editor for the length of a scope. It holds only a reference to the rig, so it has
// to be declared after the rig; C++ then destroys the editor while the engine and the context are
// still alive.
struct Open {
    TitleUiRig& rig;
    QUuid key;
    QPointer<TitleEditor> editor;
    Open(TitleUiRig& r, const QUuid& k)
        : rig(r)
        , key(k)
        , editor(TitleEditor::openFor(r.context, k, nullptr))
    {
        editor->show();
    }
    // The QPointer turns null if the editor was destroyed earlier, and deleting null does nothing,
    // so a test may close the editor itself.
    ~Open() { delete editor; }
    // Finds a widget by its object name and gives null when there is none of that name and type.
    // The helpers below use the result unchecked, so renaming a widget in the editor crashes these
    // tests instead of failing a comparison.
    template <class W> W* child(const char* name) const { return editor->findChild<W*>(QString::fromLatin1(name)); }
    QWidget* row() const { return child<QWidget>("titleGuestRow"); }
    QComboBox* combo() const { return child<QComboBox>("titleGuests"); }
    QString note() const { return child<QLabel>("titleGuestNote")->text(); }
    // Reads the guest from the engine's input, not from the combo box, so a test can check the two
    // sides against each other.
    QString guest() const { return rig.engine.input(key)->titleData.guest; }
};

// On success the message of PersonAdd is the new person's id, which the tests later compare with
// the guest of the title. On failure the error text comes back in its place after a warning, and
// those comparisons then fail.
QString addPerson(TitleUiRig& rig, const QString& json)
{
    const FunctionResult r = rig.call(QStringLiteral("PersonAdd"), QString(), json);
    if (!r.ok)
        qWarning("PersonAdd: %s", qPrintable(r.message));
    return r.message;
}

} // namespace

class TitleGuestsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test function, so the area factories are in place
    // before any rig is constructed.
    void initTestCase()
    {
        QVERIFY(fonts::ensureBundled());
        theme::apply(*qApp);
        installAreas(
            {[](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<titles::TitlesArea>(c); },
             [](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<extras::ExtrasArea>(c); },
             [](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<news::NewsArea>(c); },
             [](AreaContext& c) -> std::unique_ptr<Area> {
                 return std::make_unique<datasources::DataSourcesArea>(c);
             }});
    }

    void rowHiddenWithoutGuestFieldsAndEmptyList()
    {
        TitleUiRig rig;
        {
            // The inner block destroys this editor before the next one is opened on another title
            // in the same rig.
            Open open(rig, rig.addTitle(rig.templateFile(QStringLiteral("noguest.json"), kNoGuest)));
            // isHidden() reads the widget's own state. A check with isVisible() would also depend
            // on whether the window around the row is shown.
            QVERIFY(open.row()->isHidden());
        }
        Open open(rig, rig.addTitle(QStringLiteral("tolv.lowerthird.blue")));
        QVERIFY(!open.row()->isHidden());
        // The template has guest fields, so the row shows, but this rig has no people: there is
        // nothing to choose or to step to, and the note says why.
        QVERIFY(!open.combo()->isEnabled());
        QVERIFY(!open.child<QToolButton>("titleGuestPrevious")->isEnabled());
        QVERIFY(!open.child<QPushButton>("titleGuestNext")->isEnabled());
        QCOMPARE(open.note(), QStringLiteral("인물 목록이 비어 있습니다"));

        // The people window opens through the service over the editor.
        People people;
        // The editor is already open at this point, so a lookup made only while the editor was
        // being built would miss the service.
        rig.context.provide<ui::PeopleWindow>(&people);
        QTest::mouseClick(open.child<QPushButton>("titleGuestPeople"), Qt::LeftButton);
        QCOMPARE(people.opened, 1);
        QCOMPARE(people.over, open.editor.data());
        // The context holds a plain pointer and outlives the local object, so the service is
        // withdrawn while the object still exists.
        rig.context.provide<ui::PeopleWindow>(nullptr);
    }

    void comboAndStepsWrapAround()
    {
        TitleUiRig rig;
        const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("guestfull.json"), kFullGuest));
        Open open(rig, key);
        // The people are added after the editor opened, so the combo box can only fill by
        // following the engine. The three cover affiliation with title, name alone, and title
        // without affiliation.
        const QString a = addPerson(rig, R"({"name":"김하늘","affiliation":"ZEVO","title":"앵커"})");
        const QString b = addPerson(rig, R"({"name":"이도윤","display":""})");
        const QString c = addPerson(rig, R"({"name":"박서연","title":"해설"})");
        // newsChanged rebuilt the row.
        QCOMPARE(open.combo()->count(), 3);
        // Affiliation and title are joined without a space after the dot. The second person has
        // neither, and an empty display text, so only the name is shown, with no dangling dot.
        QCOMPARE(open.combo()->itemText(0), QStringLiteral("김하늘 · ZEVO앵커"));
        QCOMPARE(open.combo()->itemText(1), QStringLiteral("이도윤"));
        QCOMPARE(open.note(), QStringLiteral("3명"));
        // A QComboBox that was empty makes the first item added to it current by itself. The row
        // has to undo that, or it would show a guest the title does not have.
        QCOMPARE(open.combo()->currentIndex(), -1);

        // Choosing a row with the keyboard selects that guest.
        open.combo()->setFocus();
        // From index -1 the Down key moves to index 0, the first person.
        QTest::keyClick(open.combo(), Qt::Key_Down);
        QCOMPARE(open.guest(), a);
        QCOMPARE(open.combo()->currentIndex(), 0);
        // Selecting a guest also writes the person's name into the title's text field, beyond
        // storing the id.
        QCOMPARE(rig.field(key, QStringLiteral("Name.Text")).text, QStringLiteral("김하늘"));

        auto* previous = open.child<QToolButton>("titleGuestPrevious");
        auto* next = open.child<QPushButton>("titleGuestNext");
        // The order is a, b, c at indexes 0, 1, 2. Previous from 0 wraps to 2, next from 2 wraps
        // back to 0, and one more next reaches 1.
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(open.guest(), c);
        QCOMPARE(open.combo()->currentIndex(), 2);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(open.guest(), a);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(open.guest(), b);
        QCOMPARE(open.combo()->currentData().toString(), b);
    }

    void apiGuestChangeWhileTyping()
    {
        TitleUiRig rig;
        const QUuid key = rig.addTitle(QStringLiteral("tolv.lowerthird.blue"));
        Open open(rig, key);
        addPerson(rig, R"({"name":"김하늘"})");
        const QString b = addPerson(rig, R"({"name":"이도윤"})");
        open.editor->selectField(QStringLiteral("Name.Text"));
        auto* text = open.editor->findChild<QPlainTextEdit*>();
        QVERIFY(text);
        open.editor->activateWindow();
        text->setFocus();
        // Window activation and focus arrive through the event loop, so the check has to wait for
        // them.
        QTRY_VERIFY(text->hasFocus());
        const QString typed = text->toPlainText();
        // Created after the focus change, so it counts only what is sent from the guest change
        // onwards.
        CallSpy spy(rig.engine);
        QVERIFY(rig.call(QStringLiteral("TitleGuestSelect"), key.toString(QUuid::WithoutBraces), b).ok);
        QCOMPARE(open.combo()->currentData().toString(), b);
        // The row follows the new guest, but the text box being typed in keeps its content.
        QCOMPARE(text->toPlainText(), typed);
        // A SetText here would mean that refreshing the editor was taken for typing and sent back
        // to the engine, over the name just filled in.
        QCOMPARE(spy.count(QStringLiteral("SetText")), 0);
    }

    void addCurrentAsGuest()
    {
        TitleUiRig rig;
        const QUuid key = rig.addTitle(QStringLiteral("tolv.lowerthird.blue"));
        Open open(rig, key);
        auto* add = open.child<QPushButton>("titleGuestAdd");
        CallSpy spy(rig.engine);

        // 11 characters are refused, 10 accepted.
        rig.field(key, QStringLiteral("Name.Text")).text = QStringLiteral("가나다라마바사아자차카");
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(open.note(), QStringLiteral("인물 목록의 이름은 10자까지입니다."));
        // The editor refuses the name itself; nothing reaches the engine.
        QCOMPARE(spy.count(QStringLiteral("PersonAdd")), 0);
        // Blanks alone count as no name, which gets a different message from a name that is too
        // long.
        rig.field(key, QStringLiteral("Name.Text")).text = QStringLiteral("  ");
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(open.note(), QStringLiteral("이름을 먼저 적어 주세요."));

        // Title.Text without an affiliation goes in as the display text.
        rig.field(key, QStringLiteral("Name.Text")).text = QStringLiteral(" 가나다라마바사아자차 ");
        rig.field(key, QStringLiteral("Title.Text")).text = QStringLiteral("보도국 기자");
        QTest::mouseClick(add, Qt::LeftButton);
        // The count runs from the start of the test, so 1 also shows that the blank name sent
        // nothing.
        QCOMPARE(spy.count(QStringLiteral("PersonAdd")), 1);
        const QJsonObject sent = QJsonDocument::fromJson(spy.values(QStringLiteral("PersonAdd")).first().toUtf8()).object();
        QCOMPARE(sent.value(QStringLiteral("name")).toString(), QStringLiteral("가나다라마바사아자차"));
        QCOMPARE(sent.value(QStringLiteral("display")).toString(), QStringLiteral("보도국 기자"));
        QVERIFY(!sent.contains(QStringLiteral("title")));
        const QList<news::Person> people = news::newsPeople(rig.engine);
        QCOMPARE(people.size(), 1);
        // Adding selects too: the new person becomes the title's guest without a further click.
        QCOMPARE(open.guest(), people.first().id);
        QCOMPARE(open.combo()->currentData().toString(), people.first().id);
        QCOMPARE(open.note(), QStringLiteral("1명"));

        // The same name with the same display text is selected, not added.
        rig.item(key).titleData.guest.clear();
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(spy.count(QStringLiteral("PersonAdd")), 1);
        QCOMPARE(news::newsPeople(rig.engine).size(), 1);
        QCOMPARE(open.guest(), people.first().id);
    }

    void failedGuestCallShowsTheMessage()
    {
        TitleUiRig rig;
        const QUuid key = rig.addTitle(QStringLiteral("tolv.lowerthird.blue"));
        Open open(rig, key);
        // Called directly, because with an empty list the next button is disabled and a click
        // could not reach the engine's refusal.
        open.editor->guestCall(QStringLiteral("TitleGuestNext"), QString());
        QCOMPARE(open.note(), QStringLiteral("This production has no people yet (the people list, PersonAdd)."));
        // The message reads whole: the row, and the window with it, widen
        // for a note longer than the one the editor opened with.
        auto* note = open.child<QLabel>("titleGuestNote");
        // The width in pixels that the whole message takes in the label's own font, so the check
        // holds for whatever font is in use.
        const int need = note->fontMetrics().horizontalAdvance(note->text());
        // Layout changes are carried out through posted events, so the new width may appear only
        // after the event loop has run.
        QTRY_VERIFY2(note->contentsRect().width() >= need,
                     qPrintable(QStringLiteral("note needs %1, has %2").arg(need).arg(note->contentsRect().width())));
        QVERIFY(open.editor->width() > 900);
    }

    // --- the screenshot run ----------------------------------------------

    void grabLeavesTheProductionAsItWas_data()
    {
        QTest::addColumn<bool>("operatorSource");
        QTest::newRow("empty production") << false;
        QTest::newRow("operator's source 발표자") << true;
    }
    void grabLeavesTheProductionAsItWas()
    {
        QFETCH(bool, operatorSource);
        TitleUiRig rig;
        auto* sources = rig.engine.area<datasources::DataSourcesArea>();
        if (operatorSource) {
            // The value holds type, name and address, separated by "|". The checks after the run
            // look the source up by the second part and compare the third.
            QVERIFY(rig.call(QStringLiteral("DataSourceAdd"), QString(), QStringLiteral("Excel/CSV|발표자|/tmp/mine.csv")).ok);
        }
        const int inputs = int(rig.engine.state().inputs.size());
        QTemporaryDir dir;
        // Neither folder level exists yet, so the run has to create the whole path. The temporary
        // directory removes it all at the end.
        const QString folder = dir.filePath(QStringLiteral("shots/titles"));
        QWidget window;
        ui::titleui::grab(folder, rig.context, &window);
        // Sorted by name to match the expected list. Comparing the whole list also fails on an
        // extra file.
        const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
        QCOMPARE(files, (QStringList{QStringLiteral("data_source_mapping.png"), QStringLiteral("data_sources.png"),
                                     QStringLiteral("menu_title.png"), QStringLiteral("title_editor.png")}));
        // QImage is null for a file it cannot decode, so an empty or broken picture fails although
        // its name is right.
        for (const QString& f : files)
            QVERIFY2(!QImage(QDir(folder).filePath(f)).isNull(), qPrintable(f));
        QCOMPARE(int(rig.engine.state().inputs.size()), inputs);
        // Checked for both rows: a numbered source next to the operator's own would be a leftover
        // as well.
        QVERIFY(!sources->find(QStringLiteral("발표자 2")));
        if (operatorSource) {
            const DataSource* mine = sources->find(QStringLiteral("발표자"));
            QVERIFY(mine);
            QCOMPARE(mine->url, QStringLiteral("/tmp/mine.csv"));
        } else {
            QVERIFY(!sources->find(QStringLiteral("발표자")));
        }
        // One of the pictures is of the title editor, yet no editor may stay open after the run.
        QVERIFY(!TitleEditor::current());
    }
};

// The macro creates the QApplication that initTestCase() styles. The moc include after it is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TitleGuestsTest)
#include "tst_titleguests.moc"
