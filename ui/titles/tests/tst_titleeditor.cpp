// The title editor offscreen over an engine with the titles area, with real
// clicks and keys: opening, raising and replacing the one editor, live and
// staged editing, the field tabs and list, the text entry and clock tokens,
// the font size steps, the swatches, the presets column and closing when the
// input goes; the font, colour, ticker and countdown dialogs; the presets
// file written and read back, hand-made files, and the failures shown.
#include "titles/titlepresets.h"
#include "ui/titles/tests/titleuitest.h"
#include "ui/titles/datasourcemappingdialog.h"
#include "ui/titles/titleeditor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDateTime>
#include <QFile>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

using namespace tolv;
using test::CallSpy;
using test::TitleUiRig;
using ui::TitleEditor;

namespace {

// Two texts (the first with a size of its own in the template), a picture
// and a colour.
const QByteArray kEditorTitle = R"({"id":"editor","elements":[
    {"type":"text","field":"Headline.Text","text":"Hello","size":60},
    {"type":"text","field":"Sub.Text","text":"Sub","color":"#336699"},
    {"type":"image","field":"Photo.Source"},
    {"type":"rect","field":"Bg.Fill","fill":"#ff0000"}]})";

// Texts only; the bound element of Big.Text has size 200.
const QByteArray kTextsTitle = R"({"id":"texts","elements":[
    {"type":"text","field":"Big.Text","text":"Big","size":200},
    {"type":"text","field":"Plain.Text","text":"Plain"}]})";

// Finds a button by its exact caption, so "+" does not match "A+". isVisibleTo the window leaves
// out buttons on hidden pages of the stack, and the first match in child order wins. The result is
// null when nothing matches, which click() reports as a failure.
QAbstractButton* button(QWidget* root, const QString& text)
{
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (b->text() == text && b->isVisibleTo(root->window()))
            return b;
    }
    return nullptr;
}

// Clicks with a real mouse event, so a disabled or covered path behaves as it would for a user.
// When the click opens a modal dialog, this call returns only after that dialog has closed, so an
// answer must be armed beforehand.
void click(QWidget* widget)
{
    // QVERIFY leaves only this helper when the widget is null. The test is marked as failed but
    // its own body runs on.
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Item rectangles are in the coordinates of the viewport, not of the list with its frame, so the
// event goes to the viewport. The row must exist, since item(row) is null beyond the end.
void clickRow(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// tabRect is in the tab bar's own coordinates, so the event goes to the bar itself, unlike
// clickRow.
void clickTab(QTabBar* tabs, int index)
{
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

// The texts from top to bottom, so a comparison checks the order of the rows as well as their
// number.
QStringList rows(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// A file that cannot be opened reads as empty bytes, so a comparison with expected content fails
// for a missing file too.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates, so a second write to the same path replaces the old bytes. The QFile closes
// as it goes out of scope, which puts the bytes on disk before the code under test opens the path.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A rig with one title input of a template and its editor open.
struct Open {
    // The order of these members matters, because they are initialised as declared: the key needs
    // the rig, the spy needs its engine, and the editor needs the rig's context and the key.
    TitleUiRig rig;
    QUuid key;
    // Built after the title is added and before the editor opens, so the ResumeRender sent by
    // opening is in its record. Tests that compare the whole record clear it first or count that
    // call in.
    CallSpy spy{rig.engine};
    // A QPointer, because an editor that is closed deletes itself; the pointer then turns null
    // instead of dangling.
    QPointer<TitleEditor> editor;

    Open(const QString& file, const QByteArray& json)
        : key(rig.addTitle(rig.templateFile(file, json)))
        , editor(TitleEditor::openFor(rig.context, key, nullptr))
    {
    }
    // The editor works on the rig's context, so it has to go before the members are destroyed.
    // Deleting a null pointer is harmless if the editor has already closed.
    ~Open() { delete editor; }

    // Finds a child by object name and by type together; a right name with the wrong widget class
    // gives null.
    template <class W> W* child(const char* name) const { return editor->findChild<W*>(QString::fromLatin1(name)); }
    QListWidget* fields() const { return child<QListWidget>("titleFields"); }
    QListWidget* presets() const { return child<QListWidget>("titlePresets"); }
    QPlainTextEdit* text() const { return child<QPlainTextEdit>("titleText"); }
    QTabBar* tabs() const { return child<QTabBar>("titleTabs"); }
    // The style sheet stands for the colour shown, so the tests compare text and need no rendered
    // pixels.
    QString swatch() const { return child<QPushButton>("titleTextSwatch")->styleSheet(); }
    // A reference into the input's own state. Writing through it bypasses the engine's calls, so
    // the spy records nothing and the editor shows the new value only after showField() or another
    // refresh.
    TitleField& field(const QString& name) { return rig.field(key, name); }
    // Also the live state: a list assigned here is what the buttons act on, while the list widget
    // keeps its old rows until it is rebuilt.
    QList<QStringList>& presetList() { return rig.item(key).titleData.presets; }
};

} // namespace

// Each private slot is a test run by Qt Test. A slot ending in _data fills the table for the slot
// of the same name, which then runs once for each row.
class TitleEditorTest : public QObject {
    Q_OBJECT

private slots:
    // A failure in initTestCase makes Qt Test skip the tests, so none runs without the
    // preparation.
    void initTestCase() { QVERIFY(test::prepareTitleUiTest()); }

    // The editor.
    void openingRaisingReplacing();
    void stagedEditing();
    void tabsAndFields();
    void textEntryAndClock();
    void fontSizeSteps_data();
    void fontSizeSteps();
    void swatches();
    void namesDifferingInCase();
    void presetsColumn();
    void removedInputCloses();

    // The dialogs.
    void fontDialog();
    void fontDialogSizes();
    void colours();
    void tickerSpeed_data();
    void tickerSpeed();
    void countdownDialog();
    void dataSourceMapping();

    // The presets file.
    void exportAndImport_data();
    void exportAndImport();
    void handMadeFiles_data();
    void handMadeFiles();
    void importFailures();
    void exportFailures();
};

void TitleEditorTest::openingRaisingReplacing()
{
    TitleUiRig rig;
    CallSpy spy(rig.engine);
    const QUuid blank = rig.add(QStringLiteral("Blank"));
    // An input that is not a title and an id that no input has both give null, leave no current
    // editor and send nothing to the engine.
    QVERIFY(!TitleEditor::openFor(rig.context, blank, nullptr));
    QVERIFY(!TitleEditor::openFor(rig.context, QUuid::createUuid(), nullptr));
    QVERIFY(!TitleEditor::current());
    QVERIFY(spy.sent.isEmpty());

    const QUuid a = rig.addTitle(QStringLiteral("tolv.lowerthird.blue"), QStringLiteral("Lower A"));
    const QUuid b = rig.addTitle(QStringLiteral("tolv.strip"), QStringLiteral("Strip B"));
    QPointer<TitleEditor> first = TitleEditor::openFor(rig.context, a, nullptr);
    QVERIFY(first);
    // openFor shows the window itself; the caller has no show() to do.
    QVERIFY(first->isVisible());
    QCOMPARE(TitleEditor::current(), first.data());
    QCOMPARE(first->windowTitle(), QStringLiteral("타이틀 편집기: Lower A"));
    // The key is the id without braces, the same form in which the calls name their input.
    QCOMPARE(first->key(), a.toString(QUuid::WithoutBraces));
    QCOMPARE(spy.count("ResumeRender"), 1);
    QCOMPARE(spy.sent.first().input, a.toString(QUuid::WithoutBraces));

    // The same input: raised, nothing sent.
    QCOMPARE(TitleEditor::openFor(rig.context, a, nullptr), first.data());
    QCOMPARE(spy.count("ResumeRender"), 1);

    // Another input: the first closes (it was live, so it sends nothing).
    QPointer<TitleEditor> second = TitleEditor::openFor(rig.context, b, nullptr);
    QVERIFY(second && second != first);
    QCOMPARE(TitleEditor::current(), second.data());
    // The closed editor is deleted later by the event loop, so the pointer is polled. Until then
    // the old object still exists, although current() already names the new one.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(spy.count("ResumeRender"), 2);
    QCOMPARE(spy.sent.last().input, b.toString(QUuid::WithoutBraces));
    second->close();
    QTRY_VERIFY(second.isNull());
    QVERIFY(!TitleEditor::current());
    // Still two, one for each editor opened: closing a live editor sends neither a resume nor a
    // pause.
    QCOMPARE(spy.count("ResumeRender"), 2);
    QCOMPARE(spy.count("PauseRender"), 0);
}

void TitleEditorTest::stagedEditing()
{
    TitleUiRig rig;
    CallSpy spy(rig.engine);
    const QUuid key = rig.addTitle(QStringLiteral("tolv.lowerthird.blue"));
    QPointer<TitleEditor> editor = TitleEditor::openFor(rig.context, key, nullptr);
    auto* live = editor->findChild<QPushButton*>(QStringLiteral("titleLive"));
    // An editor opens live. The button shows this by its checked state and by a style sheet that
    // is empty while staged.
    QVERIFY(live->isChecked());
    QVERIFY(!live->styleSheet().isEmpty());
    QVERIFY(!rig.item(key).titleData.renderPaused);

    click(live);
    QVERIFY(!live->isChecked());
    QVERIFY(live->styleSheet().isEmpty());
    QCOMPARE(spy.count("PauseRender"), 1);
    QVERIFY(rig.item(key).titleData.renderPaused);
    // Typing while staged still changes the field.
    auto* text = editor->findChild<QPlainTextEdit*>(QStringLiteral("titleText"));
    // With everything selected, the first key replaces the old text, so the field ends as "Staged"
    // and not as the old name with letters added.
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("Staged"));
    QCOMPARE(rig.field(key, QStringLiteral("Name.Text")).text, QStringLiteral("Staged"));
    // setLive follows the button; a second call with the same state sends nothing.
    editor->setLive(false);
    QCOMPARE(spy.count("PauseRender"), 1);

    // Closing while staged resumes the title.
    editor->close();
    QTRY_VERIFY(editor.isNull());
    // One resume from opening and one from closing while staged. Without the second, the title
    // would stay paused with no editor open to resume it.
    QCOMPARE(spy.count("ResumeRender"), 2);
    QVERIFY(!rig.item(key).titleData.renderPaused);
}

void TitleEditorTest::tabsAndFields()
{
    {
        // A title without pictures: the image tab lists nothing and keeps
        // the text page and the selected text field.
        TitleUiRig rig;
        const QUuid key = rig.addTitle(QStringLiteral("tolv.lowerthird.blue"));
        QPointer<TitleEditor> editor = TitleEditor::openFor(rig.context, key, nullptr);
        auto* list = editor->findChild<QListWidget*>(QStringLiteral("titleFields"));
        auto* pages = editor->findChild<QStackedWidget*>(QStringLiteral("titlePages"));
        auto* tabs = editor->findChild<QTabBar*>(QStringLiteral("titleTabs"));
        // Only the text fields of the template are listed on the first tab, in order; its two
        // colour fields appear under the third tab further down.
        QCOMPARE(rows(list), (QStringList{"Name.Text", "Title.Text", "Clock.Text", "Channel.Text"}));
        QCOMPARE(editor->field()->name, QStringLiteral("Name.Text"));
        clickRow(list, 1);
        QCOMPARE(editor->field()->name, QStringLiteral("Title.Text"));
        // The middle tab is for pictures. With no row to select there, the editor must hold on to
        // the field chosen before, or field() would have nothing to return.
        clickTab(tabs, 1);
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(list->count(), 0);
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(editor->field()->name, QStringLiteral("Title.Text"));
        // The colour tab lists the colour fields and shows the colour page.
        clickTab(tabs, 2);
        QCOMPARE(rows(list), (QStringList{"Bg.Fill", "Accent.Fill"}));
        QCOMPARE(pages->currentIndex(), 2);
        // The rig ends with this block, so the editor that uses it is deleted first. It also makes
        // way for the next editor, which belongs to another rig.
        delete editor;
    }
    Open open(QStringLiteral("e1.json"), kEditorTitle);
    auto* pages = open.child<QStackedWidget>("titlePages");
    // The picture field: no path, no picture.
    clickTab(open.tabs(), 1);
    // The same tab now has a row, so the page follows the tab to index 1, where the title without
    // pictures stayed on page 0.
    QCOMPARE(rows(open.fields()), QStringList{"Photo.Source"});
    QCOMPARE(pages->currentIndex(), 1);
    QCOMPARE(open.child<QLabel>("titleImagePath")->text(), QStringLiteral("(이미지 없음)"));
    QCOMPARE(open.child<QLabel>("titleImagePreview")->text(), QStringLiteral("이미지"));
    // A picture file chosen with "찾아보기" is sent and shown; a file that
    // cannot be read shows its path over "이미지".
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(picture));
    QString title;
    // Armed before the click, because the click does not return until the modal file dialog has
    // been answered.
    test::answerFile(picture, &title);
    click(open.child<QPushButton>("titleImageBrowse"));
    QCOMPARE(title, QStringLiteral("이미지 열기"));
    QCOMPARE(open.spy.values("SetImage"), QStringList{picture});
    QCOMPARE(open.spy.sent.last().selectedName, QStringLiteral("Photo.Source"));
    // The preview may arrive after the click has returned, so the pixmap is polled rather than
    // read once.
    QTRY_VERIFY(!open.child<QLabel>("titleImagePreview")->pixmap().isNull());
    QCOMPARE(open.child<QLabel>("titleImagePath")->text(), QDir::toNativeSeparators(picture));
    // The path stays the same while its content stops being a picture, so the preview can only
    // change if the file is looked at again.
    QVERIFY(write(picture, "not a picture"));
    QFile touched(picture);
    QVERIFY(touched.open(QIODevice::ReadWrite));
    // Moves the modification time a minute ahead, so the rewritten file differs from the first one
    // even if both writes fall within one tick of the file system's clock.
    QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    open.editor->showField();
    QTRY_COMPARE(open.child<QLabel>("titleImagePreview")->text(), QStringLiteral("이미지"));
    QCOMPARE(open.child<QLabel>("titleImagePath")->text(), QDir::toNativeSeparators(picture));
    click(open.child<QPushButton>("titleImageClear"));
    // Clearing sends the same function with an empty value, so SetImage with no path is what
    // removes the picture.
    QCOMPARE(open.spy.values("SetImage"), (QStringList{picture, QString()}));
    QCOMPARE(open.child<QLabel>("titleImagePath")->text(), QStringLiteral("(이미지 없음)"));
    // The colour field shows #AARRGGBB.
    clickTab(open.tabs(), 2);
    // The label has the alpha first and in upper case, while the swatch's style sheet holds the
    // same colour in lower case.
    QCOMPARE(open.child<QLabel>("titleColourName")->text(), QStringLiteral("#FFFF0000"));
    QCOMPARE(open.child<QPushButton>("titleColourSwatch")->styleSheet(),
             QStringLiteral("background: #ffff0000; border: 1px solid #888;"));
    // selectField moves to the field's tab and row.
    open.editor->selectField(QStringLiteral("sub.text"));
    // The name in the wrong case still leads to the text tab, but it matches no row exactly, so
    // the first row stays selected. With the exact name the second row is chosen below.
    QCOMPARE(open.tabs()->currentIndex(), 0);
    QCOMPARE(open.editor->field()->name, QStringLiteral("Headline.Text"));
    open.editor->selectField(QStringLiteral("Sub.Text"));
    QCOMPARE(open.fields()->currentItem()->text(), QStringLiteral("Sub.Text"));
    QCOMPARE(open.text()->toPlainText(), QStringLiteral("Sub"));
    // Moving between tabs and fields fills the text entry, and none of that may be sent back as if
    // it had been typed.
    QCOMPARE(open.spy.count("SetText"), 0);
}

void TitleEditorTest::textEntryAndClock()
{
    Open open(QStringLiteral("e2.json"), kEditorTitle);
    // Opening selects the whole text and shows it without sending it.
    QCOMPARE(open.text()->toPlainText(), QStringLiteral("Hello"));
    // With the whole text selected on opening, the first key typed would replace it. The typing
    // below therefore moves the cursor to the end, which drops the selection.
    QCOMPARE(open.text()->textCursor().selectedText(), QStringLiteral("Hello"));
    // Goes to the other text field and back, which loads "Sub" and then "Hello" into the entry.
    // Neither load counts as an edit.
    clickRow(open.fields(), 1);
    clickRow(open.fields(), 0);
    QCOMPARE(open.spy.count("SetText"), 0);

    // Every keystroke sends the whole text on the selected field.
    open.text()->moveCursor(QTextCursor::End);
    // Two keys give two calls, each with the full text so far: "Hello!" and then "Hello!?".
    QTest::keyClicks(open.text(), QStringLiteral("!?"));
    QCOMPARE(open.spy.values("SetText"), (QStringList{"Hello!", "Hello!?"}));
    QCOMPARE(open.spy.sent.last().selectedName, QStringLiteral("Headline.Text"));
    QCOMPARE(open.field(QStringLiteral("Headline.Text")).text, QStringLiteral("Hello!?"));
    // Return adds a line to the text instead of closing anything, and the field stores it as a
    // single line feed.
    QTest::keyClick(open.text(), Qt::Key_Return);
    QTest::keyClicks(open.text(), QStringLiteral("x"));
    QCOMPARE(open.field(QStringLiteral("Headline.Text")).text, QStringLiteral("Hello!?\nx"));

    // A clock token replaces the whole text.
    auto* clock = qobject_cast<QToolButton*>(button(open.editor, QStringLiteral("시계")));
    QVERIFY(clock && clock->menu());
    const QList<QAction*> entries = clock->menu()->actions();
    // Eleven actions: nine, then the separator at index 9, then a disabled bold one at index 10
    // that serves as text only.
    QCOMPARE(entries.size(), 11);
    QCOMPARE(entries.first()->text(), QStringLiteral("시각 24시간 00-24   {0:HH:mm:ss}"));
    QVERIFY(entries.at(9)->isSeparator());
    QVERIFY(!entries.last()->isEnabled());
    QCOMPARE(entries.last()->font().weight(), QFont::Bold);
    // Clears the typing from the record, so the token becomes call 0 and the countdown buttons
    // become calls 1 to 3 below.
    open.spy.sent.clear();
    // Triggers the sixth action. It sends the bare token without the description in front of it,
    // and sends it once, although the entry's text changes as well.
    entries.at(5)->trigger();
    QCOMPARE(open.spy.values("SetText"), QStringList{"{0:3:00 PM|HH:mm:ss}"});
    QCOMPARE(open.text()->toPlainText(), QStringLiteral("{0:3:00 PM|HH:mm:ss}"));

    // The countdown buttons act on the field.
    click(button(open.editor, QStringLiteral("▶")));
    click(button(open.editor, QStringLiteral("‖")));
    click(button(open.editor, QStringLiteral("■")));
    QCOMPARE(open.spy.sent.size(), 4);
    QCOMPARE(open.spy.sent.at(1).function, QStringLiteral("StartCountdown"));
    QCOMPARE(open.spy.sent.at(2).function, QStringLiteral("PauseCountdown"));
    QCOMPARE(open.spy.sent.at(3).function, QStringLiteral("StopCountdown"));
    QCOMPARE(open.spy.sent.at(3).selectedName, QStringLiteral("Headline.Text"));
    // The spell check button never works.
    QVERIFY(!button(open.editor, QStringLiteral("맞춤법"))->isEnabled());
}

// The column for the size holds the field's own font size, where 0 stands for none, and the last
// column holds the one value the click must send.
void TitleEditorTest::fontSizeSteps_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("sent");
    QTest::newRow("9 smaller") << "Headline.Text" << 9 << "A−"
                               << "FontSize,8";
    // From a size of 143 the next larger step is 144, the top of the range.
    QTest::newRow("143 larger") << "Headline.Text" << 143 << "A+"
                                << "FontSize,144";
    // At the top the size does not grow, yet the call is still sent with the same 144.
    QTest::newRow("144 larger") << "Headline.Text" << 144 << "A+"
                                << "FontSize,144";
    // The field has no size of its own, so the step starts from the 60 of its template element and
    // goes to 62.
    QTest::newRow("template's 60") << "Headline.Text" << 0 << "A+"
                                   << "FontSize,62";
    // Extra.Text has neither a size nor an element in the template. With nothing to start from,
    // the larger step gives 8.
    QTest::newRow("none known") << "Extra.Text" << 0 << "A+"
                                << "FontSize,8";
}

void TitleEditorTest::fontSizeSteps()
{
    QFETCH(QString, fieldName);
    QFETCH(int, size);
    QFETCH(QString, button);
    QFETCH(QString, sent);
    TitleUiRig rig;
    CallSpy spy(rig.engine);
    const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("sizes.json"), kEditorTitle));
    // A field that no template element is bound to. It is put first, before the editor opens, so
    // that the editor lists it with the others.
    TitleField extra;
    extra.name = QStringLiteral("Extra.Text");
    rig.item(key).titleData.fields.prepend(extra);
    // Set directly on the state before opening, so it is the starting size and sends no call of
    // its own.
    rig.field(key, fieldName).fontSize = size;
    QPointer<TitleEditor> editor = TitleEditor::openFor(rig.context, key, nullptr);
    editor->selectField(fieldName);
    // The local variable named button hides the helper function, so the helper is reached through
    // the global scope.
    click(::button(editor, button));
    QCOMPARE(spy.values("SetTitleProperty"), QStringList{sent});
    QCOMPARE(spy.sent.last().selectedName, fieldName);
    // An image field gets no size.
    editor->selectField(QStringLiteral("Photo.Source"));
    click(::button(editor, button));
    // Still the one call from the text field: for an image field the button can be clicked but
    // sends nothing.
    QCOMPARE(spy.count("SetTitleProperty"), 1);
    delete editor;
}

void TitleEditorTest::swatches()
{
    Open open(QStringLiteral("e3.json"), kEditorTitle);
    // No colour of its own, the element's default white.
    QCOMPARE(open.swatch(), QStringLiteral("background: #ffffff; border: 1px solid #888;"));
    // The element's colour.
    clickRow(open.fields(), 1);
    // The field still has no colour of its own here; the #336699 comes from its element in the
    // template.
    QCOMPARE(open.swatch(), QStringLiteral("background: #336699; border: 1px solid #888;"));
    // The field's own colour wins.
    open.field(QStringLiteral("Sub.Text")).colour = QColor(QStringLiteral("#80102030"));
    // The colour was written straight into the state, so the editor has to be told to read the
    // field again.
    open.editor->showField();
    // The alpha is dropped for the swatch: #80102030 is shown as the opaque #102030.
    QCOMPARE(open.swatch(), QStringLiteral("background: #102030; border: 1px solid #888;"));
}

void TitleEditorTest::namesDifferingInCase()
{
    TitleUiRig rig;
    const QUuid key = rig.addTitle(QStringLiteral("tolv.lowerthird.blue"));
    TitleField upper;
    upper.name = QStringLiteral("Caption");
    upper.text = QStringLiteral("first");
    TitleField lower;
    lower.name = QStringLiteral("caption");
    lower.text = QStringLiteral("second");
    // Replaces the template's fields with two whose names differ only in case, before the editor
    // builds its list.
    rig.item(key).titleData.fields = {upper, lower};
    QPointer<TitleEditor> editor = TitleEditor::openFor(rig.context, key, nullptr);
    auto* list = editor->findChild<QListWidget*>(QStringLiteral("titleFields"));
    QCOMPARE(rows(list), (QStringList{"Caption", "caption"}));
    clickRow(list, 1);
    auto* text = editor->findChild<QPlainTextEdit*>(QStringLiteral("titleText"));
    // The second row is clicked, but the text is that of the first field. The name is looked up
    // without regard to case, and the first match wins.
    QCOMPARE(text->toPlainText(), QStringLiteral("first"));
    delete editor;
}

void TitleEditorTest::presetsColumn()
{
    Open open(QStringLiteral("e4.json"), kEditorTitle);
    QCOMPARE(open.presets()->count(), 0);
    // "지우기" with an empty list asks nothing and sends nothing.
    bool asked = false;
    // A watch for a message box that should not come. If one did appear, it would be rejected and
    // noted, so the test would fail instead of hanging in a modal loop.
    QPointer<QTimer> watch = test::onNextModal<QMessageBox>([](QMessageBox* box) { box->reject(); }, &asked);
    click(button(open.editor, QStringLiteral("지우기")));
    // Gives the event loop time to run the watch before its flag is read.
    QTest::qWait(30);
    QVERIFY(!asked);
    // Removes the watch. Left running, it would reject the question that "지우기" asks further down
    // before the armed answer could.
    delete watch;
    QCOMPARE(open.spy.count("TitlePresetClear"), 0);

    // "+" adds the current values as a preset, shown joined by ", ".
    click(button(open.editor, QStringLiteral("+")));
    QCOMPARE(open.spy.count("TitlePresetAdd"), 1);
    // A preset holds one value for each field in order. Photo.Source is empty, which leaves the
    // gap between the second and third commas.
    QCOMPARE(rows(open.presets()), QStringList{"Hello, Sub, , #ffff0000"});
    // Presets that came from elsewhere show once a button rebuilds the list;
    // "−" without a current row sends nothing.
    open.presetList().append({QStringLiteral("Other"), QStringLiteral("Line")});
    // Removes the current row first, as the button works on the current row.
    open.presets()->setCurrentRow(-1);
    click(button(open.editor, QStringLiteral("−")));
    QCOMPARE(open.spy.count("TitlePresetRemove"), 0);
    // The button removed nothing but still rebuilt the list, so the preset added behind its back
    // is now the second row.
    QCOMPARE(open.presets()->count(), 2);

    // A click on a preset selects it and shows the field's new text.
    clickRow(open.presets(), 1);
    // The preset is named by its row counted from 0, so the order of the list must match the order
    // of the stored presets.
    QCOMPARE(open.spy.values("SelectTitlePreset"), QStringList{"1"});
    QCOMPARE(open.text()->toPlainText(), QStringLiteral("Other"));
    // Loading the preset's text into the entry is not an edit, so it must not be sent back as
    // SetText.
    QCOMPARE(open.spy.count("SetText"), 0);
    click(button(open.editor, QStringLiteral("−")));
    QCOMPARE(open.spy.values("TitlePresetRemove"), QStringList{"1"});
    QCOMPARE(rows(open.presets()), QStringList{"Hello, Sub, , #ffff0000"});

    // "지우기" asks first; No keeps them, Yes clears them.
    QString title;
    QString text;
    // Armed before the click, as the question is modal and blocks inside it.
    test::answerMessage(QMessageBox::No, &title, &text);
    click(button(open.editor, QStringLiteral("지우기")));
    QCOMPARE(title, open.editor->windowTitle());
    QCOMPARE(text, QStringLiteral("타이틀 프리셋을 모두 지울까요?"));
    QCOMPARE(open.spy.count("TitlePresetClear"), 0);
    QCOMPARE(open.presets()->count(), 1);
    test::answerMessage(QMessageBox::Yes);
    click(button(open.editor, QStringLiteral("지우기")));
    QCOMPARE(open.spy.count("TitlePresetClear"), 1);
    QCOMPARE(open.presets()->count(), 0);
    QVERIFY(open.presetList().isEmpty());
}

void TitleEditorTest::removedInputCloses()
{
    TitleUiRig rig;
    const QUuid key = rig.addTitle(QStringLiteral("tolv.lowerthird.blue"));
    const QUuid other = rig.addTitle(QStringLiteral("tolv.strip"));
    QPointer<TitleEditor> editor = TitleEditor::openFor(rig.context, key, nullptr);
    // Another input going away must leave this editor open.
    QVERIFY(rig.engine.dispatch(QStringLiteral("RemoveInput"), other.toString()).ok);
    // Lets deferred deletions run, so that an editor closed by mistake would be gone before the
    // check.
    QTest::qWait(10);
    QVERIFY(editor);
    QVERIFY(rig.engine.dispatch(QStringLiteral("RemoveInput"), key.toString()).ok);
    // Once its own input is removed the editor closes by itself, but its deletion waits for the
    // event loop.
    QTRY_VERIFY(editor.isNull());
    QVERIFY(!TitleEditor::current());
}

// --- dialogs -----------------------------------------------------------------

void TitleEditorTest::fontDialog()
{
    Open open(QStringLiteral("e5.json"), kEditorTitle);
    open.field(QStringLiteral("Headline.Text")).fontWeight = 700;
    open.field(QStringLiteral("Headline.Text")).lineSpacing = 1.2;
    QString family;
    // This runs while the dialog is open, inside the click on "글꼴" further down, and so before any
    // of the checks that follow that click. Capturing the local by reference is fine because it
    // outlives the click.
    test::onNextModal<QDialog>([&family](QDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("글꼴"));
        family = dialog->findChild<QFontComboBox*>()->currentFont().family();
        const QList<QComboBox*> boxes = dialog->findChildren<QComboBox*>();
        QComboBox* weight = nullptr;
        // A QFontComboBox is a combo box too, so the list holds more than the weights. The weight
        // box is told apart by its entry for the template's default.
        for (QComboBox* box : boxes) {
            if (box->findText(QStringLiteral("템플릿 기본")) >= 0)
                weight = box;
        }
        QVERIFY(weight);
        QCOMPARE(weight->currentText(), QStringLiteral("굵게 (Bold)"));
        // With the first entry chosen, the calls expected below contain no weight at all.
        weight->setCurrentIndex(0);
        // The field has no size of its own, so the dialog starts from the element's 60 in the
        // template.
        QCOMPARE(dialog->findChild<QSpinBox*>()->value(), 60);
        QCOMPARE(dialog->findChild<QDoubleSpinBox*>()->value(), 1.2);
        // Apply sends and stays open.
        click(button(dialog, QStringLiteral("적용")));
        QVERIFY(dialog->isVisible());
        // The first check box found is the underline one. It is changed after Apply, so only the
        // second round of calls carries it.
        dialog->findChild<QCheckBox*>()->setChecked(true);
        click(button(dialog, QStringLiteral("확인")));
    });
    click(button(open.editor, QStringLiteral("글꼴")));
    QVERIFY(!family.isEmpty());
    // The calls of one round in their order. Each round sends the full set, not just what was
    // changed.
    const QStringList once{"FontFamily," + family, "Italic,False", "Underline,False",
                           "Strikeout,False",      "FontSize,60",  "LineSpacing,1.2"};
    QStringList twice = once;
    twice[2] = QStringLiteral("Underline,True");
    // Apply sends the first round and OK the second, twelve calls in all. They differ only at
    // index 2, where the underline is set.
    QCOMPARE(open.spy.values("SetTitleProperty"), once + twice);
    QCOMPARE(open.field(QStringLiteral("Headline.Text")).fontFamily, family);
    QVERIFY(open.field(QStringLiteral("Headline.Text")).underline);

    // Cancel sends nothing; the dialog opens for text fields only.
    open.spy.sent.clear();
    test::onNextModal<QDialog>([](QDialog* dialog) { click(button(dialog, QStringLiteral("취소"))); });
    click(button(open.editor, QStringLiteral("글꼴")));
    QVERIFY(open.spy.sent.isEmpty());
    clickTab(open.tabs(), 2);
    bool opened = false;
    // The buttons are still there on the colour tab, so both can be clicked, and neither may open
    // a dialog. If one did, the watch would close it and set the flag.
    QPointer<QTimer> watch = test::onNextModal<QDialog>([](QDialog* dialog) { dialog->reject(); }, &opened);
    click(button(open.editor, QStringLiteral("글꼴")));
    click(button(open.editor, QStringLiteral("티커")));
    QTest::qWait(30);
    delete watch;
    QVERIFY(!opened);
}

void TitleEditorTest::fontDialogSizes()
{
    TitleUiRig rig;
    const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("sizes2.json"), kTextsTitle));
    TitleField extra;
    extra.name = QStringLiteral("Loose.Text");
    // A third text field without an element in the template, so no size can be found for it.
    rig.item(key).titleData.fields.append(extra);
    QPointer<TitleEditor> editor = TitleEditor::openFor(rig.context, key, nullptr);
    // Selects the field, opens the font dialog, reads its size and rejects it, so nothing is
    // applied between calls. The size stays at -1 if the dialog never opened, which no expected
    // value matches.
    const auto sizeShown = [&](const QString& name) {
        editor->selectField(name);
        int size = -1;
        test::onNextModal<QDialog>([&size](QDialog* dialog) {
            size = dialog->findChild<QSpinBox*>()->value();
            dialog->reject();
        });
        click(button(editor, QStringLiteral("글꼴")));
        return size;
    };
    // The size field stops at 144, so the template's 200 is shown as the largest size allowed.
    QCOMPARE(sizeShown(QStringLiteral("Big.Text")), 144); // the template's 200
    QCOMPARE(sizeShown(QStringLiteral("Plain.Text")), 40); // the element's default
    QCOMPARE(sizeShown(QStringLiteral("Loose.Text")), 40); // no element
    rig.field(key, QStringLiteral("Plain.Text")).fontSize = 30;
    // A size on the field itself goes before the element's default of 40.
    QCOMPARE(sizeShown(QStringLiteral("Plain.Text")), 30);
    delete editor;
}

void TitleEditorTest::colours()
{
    Open open(QStringLiteral("e6.json"), kEditorTitle);
    // Arms an answer for the next colour dialog and returns at once. The dialog opens later, so
    // the colour is copied into the inner function; the two pointers must stay valid until then.
    const auto pick = [&](const QColor& colour, QString* title = nullptr, QColor* start = nullptr) {
        test::onNextModal<QColorDialog>([=](QColorDialog* dialog) {
            if (title)
                *title = dialog->windowTitle();
            if (start)
                *start = dialog->currentColor();
            QVERIFY(dialog->testOption(QColorDialog::ShowAlphaChannel));
            dialog->setCurrentColor(colour);
            dialog->accept();
        });
    };
    // A text field: SetTextColour, starting from white without a colour.
    QString title;
    QColor start;
    pick(QColor(0x11, 0x22, 0x33, 0x80), &title, &start);
    click(button(open.editor, QStringLiteral("색")));
    QCOMPARE(title, QStringLiteral("색"));
    QCOMPARE(start, QColor(Qt::white));
    // The colour is sent with the alpha first: red 11, green 22, blue 33 and alpha 80 give
    // #80112233.
    QCOMPARE(open.spy.values("SetTextColour"), QStringList{"#80112233"});
    // The swatch shows the colour without its alpha, although the alpha was sent.
    QCOMPARE(open.swatch(), QStringLiteral("background: #112233; border: 1px solid #888;"));
    // The swatch opens it too; a dialog closed without a choice sends nothing.
    test::onNextModal<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    click(open.child<QPushButton>("titleTextSwatch"));
    QCOMPARE(open.spy.count("SetTextColour"), 1);
    // An image field: the dialog opens, nothing is sent.
    clickTab(open.tabs(), 1);
    bool opened = false;
    test::onNextModal<QColorDialog>([&opened](QColorDialog* dialog) {
        opened = true;
        dialog->setCurrentColor(Qt::blue);
        dialog->accept();
    });
    // The dialog is accepted with blue, so the missing call comes from the kind of field and not
    // from a cancelled choice.
    click(button(open.editor, QStringLiteral("색")));
    QVERIFY(opened);
    QCOMPARE(open.spy.count("SetTextColour"), 1);
    QCOMPARE(open.spy.count("SetColor"), 0);
    // A colour field: SetColor from its colour, and the page shows it.
    clickTab(open.tabs(), 2);
    pick(QColor(0, 0xff, 0, 0x40), nullptr, &start);
    click(open.child<QPushButton>("titleColourSwatch"));
    // The dialog starts from the red of Bg.Fill; a text field without a colour started from white.
    QCOMPARE(start, QColor(Qt::red));
    QCOMPARE(open.spy.values("SetColor"), QStringList{"#4000ff00"});
    QCOMPARE(open.child<QLabel>("titleColourName")->text(), QStringLiteral("#4000FF00"));
}

void TitleEditorTest::tickerSpeed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    // The comma is taken as a decimal point, so "2,6" is 2.6 and rounds to 3.
    QTest::newRow("comma decimal") << "2,6"
                                   << "3";
    // 2.5 becomes 3. Rounding halves to the even number would give 2.
    QTest::newRow("half away from zero") << "2.5"
                                         << "3";
    // Speeds below zero are raised to 0.
    QTest::newRow("negative") << "-4"
                              << "0";
    // Text that is no number counts as 0 and is still sent.
    QTest::newRow("no number") << "x"
                               << "0";
    // The box's list only offers values; a larger number that is typed goes through unchanged.
    QTest::newRow("beyond the list") << "250"
                                     << "250";
}

void TitleEditorTest::tickerSpeed()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    Open open(QStringLiteral("e7.json"), kEditorTitle);
    // A speed, direction and type set beforehand, so the dialog has to show the field's state and
    // not its own defaults.
    open.field(QStringLiteral("Headline.Text")).tickerSpeed = 37;
    open.field(QStringLiteral("Headline.Text")).tickerDirection = QStringLiteral("Top");
    open.field(QStringLiteral("Headline.Text")).tickerType = true;
    test::onNextModal<QDialog>([typed](QDialog* dialog) {
        const QList<QComboBox*> boxes = dialog->findChildren<QComboBox*>();
        // The boxes are told apart by position: speed, direction, type. A new combo box in the
        // dialog would shift these indices.
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes.at(0)->currentText(), QStringLiteral("37"));
        QCOMPARE(boxes.at(1)->currentText(), QStringLiteral("위"));
        QCOMPARE(boxes.at(2)->currentText(), QStringLiteral("이어 붙이기"));
        // Selecting first makes the typed text replace the 37. Otherwise "2.5" would be added to
        // it.
        boxes.at(0)->lineEdit()->selectAll();
        QTest::keyClicks(boxes.at(0)->lineEdit(), typed);
        boxes.at(1)->setCurrentIndex(1);
        boxes.at(2)->setCurrentIndex(0);
        click(button(dialog, QStringLiteral("확인")));
    });
    click(button(open.editor, QStringLiteral("티커")));
    // The speed has a function of its own, while the direction and type go out as title
    // properties.
    QCOMPARE(open.spy.values("SetTickerSpeed"), QStringList{sent});
    QCOMPARE(open.spy.values("SetTitleProperty"), (QStringList{"TickerDirection,Right", "TickerType,Replace"}));
    QCOMPARE(open.field(QStringLiteral("Headline.Text")).tickerDirection, QStringLiteral("Right"));
    // The field ends with the rounded whole number that was sent, not with the text as typed.
    QCOMPARE(open.field(QStringLiteral("Headline.Text")).tickerSpeed, sent.toInt());
}

void TitleEditorTest::countdownDialog()
{
    Open open(QStringLiteral("e8.json"), kEditorTitle);
    // A reference into the field's state, so the lines below set up the countdown without sending
    // any calls.
    CountdownState& countdown = open.field(QStringLiteral("Headline.Text")).countdown;
    countdown.enabled = false;
    // Durations are in milliseconds: 90,000 is 1:30 and 3,600,000 is one hour, which the second
    // time field shows as 01:00:00.
    countdown.duration = 90'000;
    countdown.stop = 3'600'000;
    countdown.format = QStringLiteral("mm:ss");
    countdown.showWhenStopped = true;
    QStringList seen;
    test::onNextModal<QDialog>([&seen](QDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("카운트다운 설정"));
        const QList<QTimeEdit*> times = dialog->findChildren<QTimeEdit*>();
        QCOMPARE(times.size(), 2);
        // A countdown that is off opens at 00:00:00.
        QCOMPARE(times.at(0)->time(), QTime(0, 0, 0));
        QCOMPARE(times.at(1)->time(), QTime(1, 0, 0));
        auto* format = dialog->findChild<QComboBox*>();
        QCOMPARE(format->currentText(), QStringLiteral("mm:ss"));
        QCheckBox* reverse = nullptr;
        QCheckBox* shown = nullptr;
        // The box with the count-up caption goes to one pointer and any other to the second,
        // because the caption of the second changes with the settings.
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            (box->text() == QStringLiteral("거꾸로 (카운트업)") ? reverse : shown) = box;
        QVERIFY(reverse && shown);
        QVERIFY(shown->isChecked());
        auto* form = qobject_cast<QFormLayout*>(dialog->layout());
        QVERIFY(form);
        // Reads the row's label afresh on each call, as its text depends on the reverse box.
        const auto label = [&] { return qobject_cast<QLabel*>(form->labelForField(times.at(1)))->text(); };
        seen << label() << shown->text();
        click(reverse);
        // Two minutes and five seconds. In the format "ss" this is counted wholly in seconds, so
        // the check box's caption names 125 and not 05.
        times.at(0)->setTime(QTime(0, 2, 5));
        format->setCurrentIndex(format->findText(QStringLiteral("ss")));
        seen << label() << shown->text();
        click(button(dialog, QStringLiteral("확인")));
    });
    click(button(open.editor, QStringLiteral("설정")));
    // The texts before and after the changes. Counting up turns the stop time into a start time,
    // and the value shown while stopped goes from 00:00 to the full duration.
    QCOMPARE(seen, (QStringList{"정지 시각", "정지 중에 00:00 표시", "시작 시각", "정지 중에 125 표시"}));
    // OK sends all five settings in this order, including the stop time and the show box that were
    // not touched.
    QCOMPARE(open.spy.values("SetTitleProperty"),
             (QStringList{"CountdownDuration,00:02:05", "CountdownStopTime,01:00:00", "CountdownFormat,ss",
                          "CountdownReverse,True", "CountdownShowWhenStopped,True"}));
    const CountdownState& after = open.field(QStringLiteral("Headline.Text")).countdown;
    // The countdown was off before. Applying the settings has turned it on, with the 125 seconds
    // stored as 125,000 milliseconds.
    QVERIFY(after.enabled);
    QCOMPARE(after.duration, qint64(125'000));
    QVERIFY(after.reverse);
}

void TitleEditorTest::dataSourceMapping()
{
    // "데이터 소스" runs the mapping dialog for the selected field, modally
    // over the editor.
    Open open(QStringLiteral("e9.json"), kEditorTitle);
    QString shownFor;
    QWidget* parent = nullptr;
    // The checks on what was seen come after the click, so the values are carried out of the
    // dialog through the captured locals.
    test::onNextModal<QDialog>([&](QDialog* dialog) {
        QVERIFY(qobject_cast<ui::DataSourceMappingDialog*>(dialog));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("데이터 소스"));
        parent = dialog->parentWidget();
        // The dialog must show the name of the selected field in one of its labels; the string
        // stays empty if none does.
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("Headline.Text"))
                shownFor = label->text();
        }
        click(button(dialog, QStringLiteral("취소")));
    });
    QToolButton* tool = open.child<QToolButton>("titleDataSource");
    QVERIFY(tool && tool->isEnabled());
    click(tool);
    QCOMPARE(shownFor, QStringLiteral("Headline.Text"));
    QCOMPARE(parent, open.editor.data());
    // Cancelling leaves the mapping alone, so no call for it goes out.
    QVERIFY(open.spy.values("SetTitleDataSource").isEmpty());
}

// --- the presets file ----------------------------------------------------------

void TitleEditorTest::exportAndImport_data()
{
    QTest::addColumn<QList<QStringList>>("presets");
    QTest::addColumn<QByteArray>("file");
    // A text with a line feed is put in quotes and keeps the feed as it is. Each preset ends with
    // CR LF.
    QTest::newRow("two lines") << QList<QStringList>{{"Kim\nAnchor", "x"}} << QByteArray("\"Kim\nAnchor\",x\r\n");
    // A comma also calls for quotes. An empty last text leaves a comma at the end of the line, so
    // the preset still reads back with two texts, while the next one has only one.
    QTest::newRow("comma") << QList<QStringList>{{"a,b", ""}, {"c"}} << QByteArray("\"a,b\",\r\nc\r\n");
    // A double quote inside a text is doubled and the whole text is quoted.
    QTest::newRow("double quote") << QList<QStringList>{{"say \"hi\""}} << QByteArray("\"say \"\"hi\"\"\"\r\n");
    // A carriage return alone does not call for quotes, and it must survive the way back without
    // being taken for the end of a line.
    QTest::newRow("Korean, carriage return alone") << QList<QStringList>{{"김\r민"}} << QByteArray("김\r민\r\n");
}

void TitleEditorTest::exportAndImport()
{
    QFETCH(QList<QStringList>, presets);
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    Open open(QStringLiteral("e9.json"), kEditorTitle);
    open.presetList() = presets;
    // The ".csv" suffix is added when it is missing.
    QString title;
    test::answerFile(dir.filePath(QStringLiteral("out")), &title);
    click(button(open.editor, QStringLiteral("내보내기")));
    QCOMPARE(title, QStringLiteral("프리셋 내보내기"));
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    QCOMPARE(readAll(path), file);
    // The suffix is added to the name before writing, so no file appears under the name as it was
    // typed.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out"))));

    // Emptied, so the presets compared below can only have come from the file.
    open.presetList().clear();
    test::answerFile(path, &title);
    click(button(open.editor, QStringLiteral("가져오기")));
    QCOMPARE(title, QStringLiteral("프리셋 가져오기"));
    QCOMPARE(open.presetList(), presets);
    QCOMPARE(open.presets()->count(), presets.size());
    // The whole file goes to the engine as one text in a single call; the editor does not send it
    // line by line.
    QCOMPARE(open.spy.values("TitlePresetImport"), QStringList{QString::fromUtf8(file)});
}

void TitleEditorTest::handMadeFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QStringList>>("presets");
    // A quote switches quoting on and off in the middle of a field and is dropped. The first comma
    // is inside the quotes and stays in the text, while the second one separates, giving "abc,de"
    // and "f".
    QTest::newRow("quote inside an unquoted field")
        << QByteArray("ab\"c,d\"e,f\n") << QList<QStringList>{{"abc,de", "f"}};
    // A header is not recognised as one; it becomes the first preset.
    QTest::newRow("header row") << QByteArray("Name,Title\r\nKim,Anchor\r\n")
                                << QList<QStringList>{{"Name", "Title"}, {"Kim", "Anchor"}};
    // The spaces at the outer ends go, while those after the comma stay part of the second text.
    QTest::newRow("leading and trailing spaces")
        << QByteArray("   Kim,  Anchor  \n") << QList<QStringList>{{"Kim", "  Anchor"}};
    // The blank line still holds a carriage return, so it counts as a line and gives a preset with
    // one empty text.
    QTest::newRow("CR LF blank line") << QByteArray("a\r\n\r\nb\r\n") << QList<QStringList>{{"a"}, {""}, {"b"}};
    // Lines with nothing before the line feed give no preset, unlike the blank CR LF line above.
    QTest::newRow("empty lines skipped") << QByteArray("\n\na\n\n") << QList<QStringList>{{"a"}};
    // The three bytes of the mark are not part of the first text. The last line also counts
    // without a line end.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF\xEA\xB9\x80,x") << QList<QStringList>{{"김", "x"}};
    // The open quote runs to the end of the file and takes the line feed and the comma with it, so
    // two lines become one preset. The final line feed is not kept.
    QTest::newRow("unbalanced quote") << QByteArray("a,\"b\nc,d\n") << QList<QStringList>{{"a", "b\nc,d"}};
}

void TitleEditorTest::handMadeFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QStringList>, presets);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hand.csv"));
    QVERIFY(write(path, file));
    Open open(QStringLiteral("e10.json"), kEditorTitle);
    // One preset already there, which an import must leave in first place.
    open.presetList() = {{QStringLiteral("kept")}};
    // Imported twice: appended twice after what was there.
    for (int i = 0; i < 2; ++i) {
        test::answerFile(path);
        click(button(open.editor, QStringLiteral("가져오기")));
    }
    QCOMPARE(open.presetList(), QList<QStringList>{{QStringLiteral("kept")}} + presets + presets);
    // The widget follows the state: with three presets in the file it shows 1 + 2 × 3 = 7 rows.
    QCOMPARE(open.presets()->count(), 1 + 2 * presets.size());
}

void TitleEditorTest::importFailures()
{
    QTemporaryDir dir;
    Open open(QStringLiteral("e11.json"), kEditorTitle);
    // An empty file, or line feeds only: the engine's message.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\n\n")}) {
        const QString path = dir.filePath(QStringLiteral("empty.csv"));
        QVERIFY(write(path, bytes));
        QString title;
        QString text;
        // Two answers are armed at once. The file dialog takes the first, and the message box that
        // follows the failed import takes the second.
        test::answerFile(path);
        test::answerMessage(QMessageBox::Ok, &title, &text);
        click(button(open.editor, QStringLiteral("가져오기")));
        // The message may come after the click has returned, so its text is awaited.
        QTRY_COMPARE(text, QStringLiteral("Value must hold at least one CSV line."));
        QCOMPARE(title, open.editor->windowTitle());
        QVERIFY(open.presetList().isEmpty());
    }
    // A file beyond the size cap is refused with the reason; nothing is sent.
    open.spy.sent.clear();
    const QString large = dir.filePath(QStringLiteral("large.csv"));
    {
        // Growing the file by resize gives it a length of 16,777,217 bytes, one more than 16 MiB,
        // without holding that much data in memory.
        QFile file(large);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize((16LL << 20) + 1));
    }
    QString text;
    test::answerFile(large);
    test::answerMessage(QMessageBox::Ok, nullptr, &text);
    click(button(open.editor, QStringLiteral("가져오기")));
    // Only the start of the message is compared, as the reason after it can vary.
    QTRY_VERIFY(text.startsWith(QStringLiteral("프리셋 파일을 읽지 못했습니다: ")));
    QVERIFY(open.spy.sent.isEmpty());
}

void TitleEditorTest::exportFailures()
{
    QTemporaryDir dir;
    Open open(QStringLiteral("e12.json"), kEditorTitle);
    // No presets: no dialog opens.
    bool asked = false;
    // If a file dialog did open, it would be rejected and noted, so the test could not hang.
    QPointer<QTimer> watch = test::onNextModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); }, &asked);
    click(button(open.editor, QStringLiteral("내보내기")));
    QTest::qWait(30);
    // The watch must be gone before the next export, or it would reject the file dialog that is
    // meant to be answered.
    delete watch;
    QVERIFY(!asked);

    // A write that fails is shown and leaves what stood there: the target
    // "taken.csv" is a folder.
    open.presetList() = {{QStringLiteral("a")}};
    // The name chosen below is "taken", which becomes "taken.csv" once the suffix is added, so the
    // write runs into this folder.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.csv")));
    QString title;
    QString text;
    test::answerFile(dir.filePath(QStringLiteral("taken")));
    test::answerMessage(QMessageBox::Ok, &title, &text);
    click(button(open.editor, QStringLiteral("내보내기")));
    QTRY_VERIFY(text.startsWith(QStringLiteral("프리셋 파일을 쓰지 못했습니다: ")));
    QCOMPARE(title, open.editor->windowTitle());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken.csv"))).isDir());
    // The folder is the only entry left, so a failed export leaves no partial or temporary file
    // beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"taken.csv"});
}

// Supplies main() with the application object that widgets need and runs the slots. The moc output
// is included below because the class with Q_OBJECT is declared in this source and not in a
// header.
QTEST_MAIN(TitleEditorTest)
#include "tst_titleeditor.moc"
