// The data sources window and the field mapping dialog offscreen over an
// engine with the data sources area, driven with real clicks and keys: what
// each control sends, what the window shows after the engine changed, the
// edit form, import and export files, and the mapping's lists, preview and
// the bindings it sends.
#include "ui/kit/windowfocus.h"
#include "ui/theme/tests/modalanswer.h"
#include "ui/titles/datasourcemappingdialog.h"
#include "ui/titles/datasourcesdialog.h"
#include "ui/titles/tests/datasourcesrig.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>

using namespace tolv;
using namespace tolv::ui;

namespace {

// Matches the exact, translated text and skips buttons that are not visible, so the window has to
// be shown before the search. The result is null when nothing matches, and most callers pass it
// straight to a click or dereference it: a changed label therefore breaks these tests here first.
QPushButton* button(QWidget* parent, const QString& text)
{
    for (QPushButton* b : parent->findChildren<QPushButton*>()) {
        if (b->text() == text && b->isVisible())
            return b;
    }
    return nullptr;
}

// Source chips have no object name of their own to search by, so they are told apart by
// elimination: a visible, checkable push button whose text is not one of the window's own
// controls. The "+" button is a QToolButton and never enters the search.
QStringList chipTexts(DataSourcesDialog& dialog)
{
    QStringList texts;
    // A checkable control added to the window with a new label must be listed here too, or it
    // would count as a chip and break the lists compared below. For the same reason no test source
    // may carry one of these names.
    const QStringList controls{"설정", "삭제", "⏮", "⏭", "자동 다음", "반복", "‖"};
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        if (b->isCheckable() && b->isVisible() && !controls.contains(b->text()))
            texts.append(b->text());
    }
    return texts;
}

// Reads the menu from the "+" button without opening it, so a test can trigger an entry with no
// popup loop running. The text is the one shown, hence "텍스트" for the type sent as "Text"; an
// unknown text gives null.
QAction* menuEntry(DataSourcesDialog& dialog, const QString& text)
{
    auto* add = dialog.findChild<QToolButton*>(QStringLiteral("addSource"));
    for (QAction* action : add->menu()->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Clicks the button of that text in the next modal window.
void answerWith(const QString& text)
{
    // Has to be called before the click that opens the window: a modal window blocks that click
    // until it is answered, so nothing after it would run in time. The tests call it once for each
    // window they expect.
    probes::onNextModal([text](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            for (QAbstractButton* b : box->buttons()) {
                // A message box is matched by role first, since its button labels may be
                // translated. Whatever text is not "Yes" is looked up as the No role, so "No" and
                // "취소" would both press a No button.
                if (box->buttonRole(b) == (text == "Yes" ? QMessageBox::YesRole : QMessageBox::NoRole)
                    || b->text() == text) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            }
        }
        // Reached for dialogs that are not message boxes, such as the edit form, and for boxes
        // without a matching button. When the text is not found the window is closed, so that the
        // blocked caller gets control back and the test ends with a failed check instead of
        // hanging.
        QPushButton* b = button(modal, text);
        if (b)
            QTest::mouseClick(b, Qt::LeftButton);
        else
            modal->close();
    });
}

void clickCell(QTableWidget* view, int row, int column)
{
    // visualRect answers in the viewport's coordinates, which is why the click goes to the
    // viewport and not to the view itself. Row and column count from 0 and leave out the headers.
    const QRect cell = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

} // namespace

// Each test builds its own rig, and with it its own engine, then the window over it. The window is
// held by a local declared after the rig: locals are destroyed in reverse order, so the window
// goes while the engine it refers to still exists. Calls made through rig.call are not of the
// operator's origin, so rig.sent holds just what the windows sent.
class DataSourcesDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so the areas are installed by the time a rig builds its
    // engine and asks for the data sources area.
    void initTestCase() { test::installDataSourceAreas(); }
    void cleanup()
    {
        // QtTest runs this after each test function and each data row, also when a check failed
        // and returned early. A window left open would otherwise still be found by the next test,
        // through DataSourcesDialog::current() or as the active modal widget.
        for (QWidget* w : QApplication::topLevelWidgets())
            delete w;
    }

    void theEmptyWindowDoesNothing();
    void opensOnce();
    void chipsAndRemoval();
    void namesIgnoreCase();
    void addingTwice();
    void editForm_data();
    void editForm();
    void aRefusedRenameKeepsTheName();
    void controlsSend();
    void rebuildingSendsNothing();
    void cellClicks();
    void aRowStepOnlyMovesTheSelection();
    void importFile();
    void exportFile();

    void mappingOfAnUnboundField();
    void mappingSends_data();
    void mappingSends();
    void mappingRows();
    void mappingPreview();
    void mappingReadsTheBinding();
    void mappingNoneRemovesBindings();
    void mappingManageOpensTheWindow();
    void theWindowFromTheModalMappingTakesInput();
};

void DataSourcesDialogTest::theEmptyWindowDoesNothing()
{
    test::SourcesRig rig;
    // Goes before the engine.
    std::unique_ptr<DataSourcesDialog> window(DataSourcesDialog::open(rig.context, nullptr));
    DataSourcesDialog& dialog = *window;
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("데이터 소스"));
    QCOMPARE(dialog.currentName(), QString());
    // With no source the table list has no entry at all, not even a placeholder, and the grid has
    // neither rows nor columns.
    QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("tables"))->count(), 0);
    auto* view = dialog.findChild<QTableWidget*>();
    QCOMPARE(view->rowCount(), 0);
    QCOMPARE(view->columnCount(), 0);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("error"))->text(), QString());
    for (const char* text : {"자동 다음", "반복", "‖"})
        QVERIFY2(!button(&dialog, QString::fromUtf8(text))->isEnabled(), text);
    QVERIFY(chipTexts(dialog).isEmpty());

    // "설정", "삭제" and "모두 제거" ask nothing and send nothing.
    QTest::mouseClick(button(&dialog, QStringLiteral("설정")), Qt::LeftButton);
    // A question box opened by one of these three would block right here, as no answer has been
    // armed. Getting past the lines already shows that none ran its own loop; the short wait after
    // them gives a box opened without blocking the time to appear.
    QTest::mouseClick(button(&dialog, QStringLiteral("삭제")), Qt::LeftButton);
    menuEntry(dialog, QStringLiteral("모두 제거"))->trigger();
    QTest::qWait(20);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(rig.sent.isEmpty());

    // The "+" menu: the types in order ("Text" translated), ZoomChat disabled.
    QStringList entries;
    // Separators are written as "-", so the comparison also fixes where the file entries begin,
    // not just which entries there are.
    for (QAction* action : dialog.findChild<QToolButton*>(QStringLiteral("addSource"))->menu()->actions())
        entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(entries, (QStringList{"Excel/CSV", "Google Sheets", "JSON", "RSS", "텍스트", "XML", "ZoomChat", "-",
                                   "가져오기...", "내보내기...", "모두 제거"}));
    QVERIFY(!menuEntry(dialog, QStringLiteral("ZoomChat"))->isEnabled());
}

void DataSourcesDialogTest::opensOnce()
{
    // The parent is declared after the rig and so destroyed before it, which takes the window
    // opened last out of the way while the engine is still there.
    test::SourcesRig rig;
    QWidget parent;
    DataSourcesDialog* first = DataSourcesDialog::open(rig.context, &parent);
    // The second call must hand back the same pointer: there is one window at a time, and
    // current() names it.
    QCOMPARE(DataSourcesDialog::open(rig.context, &parent), first);
    QCOMPARE(DataSourcesDialog::current(), first);
    first->close();
    // Polled, because closing need not delete the window at once; it may go in a later turn of the
    // event loop. Once current() is null, open makes a new window instead of returning the closed
    // one.
    QTRY_COMPARE(DataSourcesDialog::current(), nullptr);
    QVERIFY(DataSourcesDialog::open(rig.context, &parent) != nullptr);
}

void DataSourcesDialogTest::chipsAndRemoval()
{
    // Three sources are needed to tell "the first remaining one" from "the next one": removing B,
    // the middle one, must lead to A and not to C.
    test::SourcesRig rig;
    for (const char* name : {"A", "B", "C"})
        rig.addSource(QString::fromLatin1(name), "x\n1\n");
    // Goes before the engine.
    std::unique_ptr<DataSourcesDialog> window(DataSourcesDialog::open(rig.context, nullptr));
    DataSourcesDialog& dialog = *window;
    QCOMPARE(chipTexts(dialog), (QStringList{"A", "B", "C"}));
    // Nothing was selected by hand, so the window starts on the first source of the list.
    QCOMPARE(dialog.currentName(), QStringLiteral("A"));
    QTest::mouseClick(button(&dialog, QStringLiteral("B")), Qt::LeftButton);
    QCOMPARE(dialog.currentName(), QStringLiteral("B"));
    QVERIFY(button(&dialog, QStringLiteral("B"))->isChecked());
    QVERIFY(!button(&dialog, QStringLiteral("A"))->isChecked());
    QVERIFY(button(&dialog, QStringLiteral("B"))->styleSheet().contains(QLatin1String("#0b6b1c")));

    // "No" keeps the source.
    answerWith(QStringLiteral("No"));
    // The click returns only after the question is answered, so the checks below already see the
    // outcome.
    QTest::mouseClick(button(&dialog, QStringLiteral("삭제")), Qt::LeftButton);
    QVERIFY(rig.source(QStringLiteral("B")));
    QVERIFY(rig.valuesOf(QStringLiteral("DataSourceRemove")).isEmpty());

    // "Yes" removes it; the first remaining source is shown.
    answerWith(QStringLiteral("Yes"));
    QTest::mouseClick(button(&dialog, QStringLiteral("삭제")), Qt::LeftButton);
    // One entry in the list proves that the refused attempt above sent nothing and that the
    // confirmed one sent a single call, with the bare name as its value.
    QCOMPARE(rig.valuesOf(QStringLiteral("DataSourceRemove")), QStringList{"B"});
    QCOMPARE(dialog.currentName(), QStringLiteral("A"));
    // The name is right at once, but the chips are polled: buttons of the previous row of chips
    // may still be around until the event loop runs again.
    QTRY_COMPARE(chipTexts(dialog), (QStringList{"A", "C"}));

    answerWith(QStringLiteral("Yes"));
    menuEntry(dialog, QStringLiteral("모두 제거"))->trigger();
    // A list of one empty string means exactly one call with an empty value. An empty list would
    // mean that no call was made, so the two must not be mixed up when this is changed.
    QCOMPARE(rig.valuesOf(QStringLiteral("DataSourceRemoveAll")), QStringList{""});
    QVERIFY(rig.area().sources().sources.isEmpty());
    QCOMPARE(dialog.currentName(), QString());
}

void DataSourcesDialogTest::namesIgnoreCase()
{
    test::SourcesRig rig;
    // Added first so that the window opens on another source and the selection below is a real
    // change.
    rig.addSource(QStringLiteral("Other"), "x\n1\n");
    rig.addSource(QStringLiteral("Scores"), "Name,Score\nKim,3\nLee,7\n");
    // Goes before the engine.
    std::unique_ptr<DataSourcesDialog> window(DataSourcesDialog::open(rig.context, nullptr));
    DataSourcesDialog& dialog = *window;
    dialog.selectSource(QStringLiteral("scores"));
    // The window keeps the spelling it was given, while looking up the source, filling the grid
    // and checking the chip "Scores" all ignore case.
    QCOMPARE(dialog.currentName(), QStringLiteral("scores"));
    auto* view = dialog.findChild<QTableWidget*>();
    // Two rows, not three: addSource turns FirstRowHeaders on, so "Name,Score" becomes the header
    // and the rows count from Kim at 0 to Lee at 1.
    QCOMPARE(view->rowCount(), 2);
    QCOMPARE(view->horizontalHeaderItem(1)->text(), QStringLiteral("Score"));
    QCOMPARE(view->item(1, 0)->text(), QStringLiteral("Lee"));
    QVERIFY(button(&dialog, QStringLiteral("Scores"))->isChecked());
    // Sent with the name as the window holds it; the engine finds it all the same.
    QTest::mouseClick(button(&dialog, QStringLiteral("반복")), Qt::LeftButton);
    QCOMPARE(rig.valuesOf(QStringLiteral("DataSourceSet")), QStringList{"scores|Loop|False"});
    // Looping is on for a new source, so a single click on the button switches it off, and the
    // value sent above ends in False.
    QCOMPARE(rig.source(QStringLiteral("Scores"))->loop, false);
}

void DataSourcesDialogTest::addingTwice()
{
    test::SourcesRig rig;
    // Goes before the engine.
    std::unique_ptr<DataSourcesDialog> window(DataSourcesDialog::open(rig.context, nullptr));
    DataSourcesDialog& dialog = *window;
    // The edit form opens right after a source was added, so each round arms its own answer before
    // it triggers the entry. Cancelling the form does not take the source back: both stay in the
    // list.
    for (int i = 0; i < 2; ++i) {
        answerWith(QStringLiteral("취소"));
        menuEntry(dialog, QStringLiteral("JSON"))->trigger();
    }
    // The value reads type, name and address, split by bars. Name and address are left empty, and
    // the engine picks a free name: "JSON" first, then "JSON 2" since the first is taken.
    QCOMPARE(rig.valuesOf(QStringLiteral("DataSourceAdd")), (QStringList{"JSON||", "JSON||"}));
    QCOMPARE(chipTexts(dialog), (QStringList{"JSON", "JSON 2"}));
    QCOMPARE(dialog.currentName(), QStringLiteral("JSON 2"));
    // Cancelled edit forms sent nothing more.
    QCOMPARE(rig.functions(), (QStringList{"DataSourceAdd", "DataSourceAdd"}));

    // The "Text" entry adds the type by its name.
    answerWith(QStringLiteral("취소"));
    menuEntry(dialog, QStringLiteral("텍스트"))->trigger();
    // The menu shows the translated word, but the engine knows the type as "Text". Sending the
    // label instead would ask for a type that does not exist.
    QCOMPARE(rig.valuesOf(QStringLiteral("DataSourceAdd")).last(), QStringLiteral("Text||"));
}

void DataSourcesDialogTest::editForm_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    // Holds the values of the DataSourceSet calls in the order the form sends them. The order
    // matters: a rename comes first, because the calls after it address the source by its new
    // name, and the address comes last.
    QTest::addColumn<QStringList>("expected");
    // An unchanged name sends no Name call. The address is typed as "  /data/a.csv " and arrives
    // trimmed.
    QTest::newRow("same name") << "Excel/CSV" << "feed"
                               << QStringList{"feed|FirstRowHeaders|True", "feed|RowsToColumns|False",
                                              "feed|Url|/data/a.csv"};
    // Blanks alone count as no new name, so the calls are the same as for the unchanged one and
    // "feed" stays.
    QTest::newRow("blank name") << "Excel/CSV" << "   "
                                << QStringList{"feed|FirstRowHeaders|True", "feed|RowsToColumns|False",
                                               "feed|Url|/data/a.csv"};
    // The typed " news " is trimmed to "news". The first call still goes to "feed", and the
    // following three to "news".
    QTest::newRow("renamed") << "Excel/CSV" << " news "
                             << QStringList{"feed|Name|news", "news|FirstRowHeaders|True", "news|RowsToColumns|False",
                                            "news|Url|/data/a.csv"};
    // Unlike the address, the XPath is sent just as typed, with its outer blanks.
    QTest::newRow("xml") << "XML" << "feed"
                         << QStringList{"feed|FirstRowHeaders|True", "feed|RowsToColumns|False",
                                        "feed|XPath| //item ", "feed|Url|/data/a.csv"};
    // The key is sent for this type alone, and before the address.
    QTest::newRow("sheet") << "Google Sheets" << "feed"
                           << QStringList{"feed|FirstRowHeaders|True", "feed|RowsToColumns|False", "feed|ApiKey|k-1",
                                          "feed|Url|/data/a.csv"};
}

void DataSourcesDialogTest::editForm()
{
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    test::SourcesRig rig;
    // Goes through rig.call, so adding the source is not recorded, and the expected list holds
    // nothing but what the form sent.
    rig.call(QStringLiteral("DataSourceAdd"), type + QStringLiteral("|feed|"));
    // Goes before the engine.
    std::unique_ptr<DataSourcesDialog> window(DataSourcesDialog::open(rig.context, nullptr));
    DataSourcesDialog& dialog = *window;
    // Runs while the click on "설정" further down is blocked in the form's own loop. The click on
    // "확인" at its end closes the form and lets that outer click return.
    probes::onNextModal([&](QWidget* form) {
        QCOMPARE(form->windowTitle(), QStringLiteral("데이터 소스 편집"));
        // The width checked below is final only once the form has been laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(form));
        auto* nameEdit = form->findChild<QLineEdit*>(QStringLiteral("name"));
        // The box already holds "feed"; without selecting it, the typed text would be added to the
        // old name instead of replacing it.
        nameEdit->selectAll();
        QTest::keyClicks(nameEdit, name);
        auto* url = form->findChild<QLineEdit*>(QStringLiteral("url"));
        // A path of a usual length reads whole in the address box.
        const QString path = QStringLiteral("/home/caster/Documents/esports/final/scoreboard-day2.json");
        // Compares the box with the width of the text in its own font, plus 8 pixels for the frame
        // and margins. On failure the message gives the actual width.
        QVERIFY2(url->width() >= url->fontMetrics().horizontalAdvance(path) + 8,
                 qPrintable(QString::number(url->width())));
        QTest::keyClicks(url, QStringLiteral("  /data/a.csv "));
        // A click toggles, so it is made only when the box is off. That way the form ends with
        // headers on, whatever the source started with, and the expected lists can rely on True.
        auto* headers = form->findChild<QCheckBox*>(QStringLiteral("firstRowHeaders"));
        if (!headers->isChecked()) // on its box, wherever the row ends
            QTest::mouseClick(headers, Qt::LeftButton, Qt::NoModifier, QPoint(6, headers->height() / 2));
        QVERIFY(headers->isChecked());
        // The form is built by type: the XPath box exists for XML and the key box for Google
        // Sheets. For other types they are absent rather than hidden, so code that reads the form
        // has to expect null.
        QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("xpath")) != nullptr, type == QLatin1String("XML"));
        auto* key = form->findChild<QLineEdit*>(QStringLiteral("apiKey"));
        QCOMPARE(key != nullptr, type == QLatin1String("Google Sheets"));
        if (key) {
            QCOMPARE(key->echoMode(), QLineEdit::Password);
            QTest::keyClicks(key, QStringLiteral("k-1"));
        }
        if (auto* xpath = form->findChild<QLineEdit*>(QStringLiteral("xpath")))
            QTest::keyClicks(xpath, QStringLiteral(" //item "));
        QTest::mouseClick(button(form, QStringLiteral("확인")), Qt::LeftButton);
    });
    QTest::mouseClick(button(&dialog, QStringLiteral("설정")), Qt::LeftButton);
    QCOMPARE(rig.valuesOf(QStringLiteral("DataSourceSet")), expected);
    // Of the names in the table only " news " trims to "news"; the same name and the blank one
    // both leave "feed" in use.
    const QString inUse = name.trimmed() == QLatin1String("news") ? QStringLiteral("news") : QStringLiteral("feed");
    QCOMPARE(dialog.currentName(), inUse);
    QCOMPARE(rig.source(inUse)->url, QStringLiteral("/data/a.csv"));
}

void DataSourcesDialogTest::aRefusedRenameKeepsTheName()
{
    // Two sources are needed so that the new name can collide: "a" is renamed to "B", which is
    // taken by "b" since names ignore case.
    test::SourcesRig rig;
    rig.call(QStringLiteral("DataSourceAdd"), QStringLiteral("JSON|a|"));
    rig.call(QStringLiteral("DataSourceAdd"), QStringLiteral("JSON|b|"));
    // Goes before the engine.
    std::unique_ptr<DataSourcesDialog> window(DataSourcesDialog::open(rig.context, nullptr));
    DataSourcesDialog& dialog = *window;
    QString warning;
    probes::onNextModal([&](QWidget* form) {
        auto* nameEdit = form->findChild<QLineEdit*>(QStringLiteral("name"));
        nameEdit->selectAll();
        QTest::keyClicks(nameEdit, QStringLiteral("B"));
        // Armed before the click on "확인", because the warning opens inside that click. The form is
        // passed along as it is modal too and still open, and must not be taken for the warning.
        probes::onNextModal(
            [&](QWidget* box) {
                warning = box->windowTitle() + u':' + qobject_cast<QMessageBox*>(box)->text();
                box->close();
            },
            form);
        QTest::mouseClick(button(form, QStringLiteral("확인")), Qt::LeftButton);
    });
    // Returns true although the rename was refused: the form was confirmed and the other values
    // were sent. False is for a name that no source has, as the last check shows. The refused call
    // is still recorded, as the first DataSourceSet, which is why the check of the values skips
    // one entry.
    QVERIFY(dialog.editSource(QStringLiteral("a")));
    QCOMPARE(warning, QStringLiteral("데이터 소스:The name is empty or taken: B"));
    // The rest is sent for the old name.
    QCOMPARE(rig.valuesOf(QStringLiteral("DataSourceSet")).mid(1),
             (QStringList{"a|FirstRowHeaders|False", "a|RowsToColumns|False", "a|Url|"}));
    // The window must not move on to "B", or its later calls would go to the other source, "b".
    QCOMPARE(dialog.currentName(), QStringLiteral("a"));
    QVERIFY(!dialog.editSource(QStringLiteral("missing")));
}

void DataSourcesDialogTest::controlsSend()
{
    test::SourcesRig rig;
    rig.addSource(QStringLiteral("S"), "x\n1\n2\n3\n");
    // Goes before the engine.
    std::unique_ptr<DataSourcesDialog> window(DataSourcesDialog::open(rig.context, nullptr));
    DataSourcesDialog& dialog = *window;
    // From row 0, two steps forward and one back go 0, 1, 2, 1. Three data rows are enough to stay
    // clear of the end, so neither stopping nor wrapping there plays a part.
    QTest::mouseClick(button(&dialog, QStringLiteral("⏭")), Qt::LeftButton);
    QTest::mouseClick(button(&dialog, QStringLiteral("⏭")), Qt::LeftButton);
    QTest::mouseClick(button(&dialog, QStringLiteral("⏮")), Qt::LeftButton);
    QCOMPARE(rig.source(QStringLiteral("S"))->tables.at(0).selectedRow, 1);
    QTest::mouseClick(button(&dialog, QStringLiteral("자동 다음")), Qt::LeftButton);
    // Automatic stepping has a function for on and one for off, while pausing is a property set
    // through DataSourceSet. The list of functions below fixes this difference.
    QVERIFY(rig.source(QStringLiteral("S"))->autoNext);
    QTest::mouseClick(button(&dialog, QStringLiteral("자동 다음")), Qt::LeftButton);
    QTest::mouseClick(button(&dialog, QStringLiteral("‖")), Qt::LeftButton);
    QVERIFY(rig.source(QStringLiteral("S"))->paused);
    QCOMPARE(rig.functions(), (QStringList{"DataSourceNextRow", "DataSourceNextRow", "DataSourcePreviousRow",
                                           "DataSourceAutoNextOn", "DataSourceAutoNextOff", "DataSourceSet"}));
    QCOMPARE(rig.valuesOf(QStringLiteral("DataSourceSet")), QStringList{"S|Paused|True"});

    // The seconds box sends every change.
    auto* seconds = dialog.findChild<QSpinBox*>(QStringLiteral("seconds"));
    QCOMPARE(seconds->value(), 5);
    QCOMPARE(seconds->suffix(), QStringLiteral(" 초"));
    seconds->setFocus();
    // Two presses from 5 give 6 and then 7, and both are sent, not just the final value. The check
    // skips the first DataSourceSet, which is the pause from above.
    QTest::keyClick(seconds, Qt::Key_Up);
    QTest::keyClick(seconds, Qt::Key_Up);
    QCOMPARE(rig.valuesOf(QStringLiteral("DataSourceSet")).mid(1),
             (QStringList{"S|AutoNextSeconds|6", "S|AutoNextSeconds|7"}));
    QCOMPARE(rig.source(QStringLiteral("S"))->autoNextSeconds, 7);
}

void DataSourcesDialogTest::rebuildingSendsNothing()
{
    test::SourcesRig rig;
    rig.addSource(QStringLiteral("S"), "x\n1\n");
    // Goes before the engine.
    std::unique_ptr<DataSourcesDialog> window(DataSourcesDialog::open(rig.context, nullptr));
    DataSourcesDialog& dialog = *window;
    // Changes from elsewhere fill the controls and send nothing back.
    rig.call(QStringLiteral("DataSourceSet"), QStringLiteral("S|AutoNextSeconds|42"));
    // All of these calls come from outside. If filling a control were to fire its change handler,
    // the value would go back to the engine as an operator's call and show up in rig.sent.
    rig.call(QStringLiteral("DataSourceSet"), QStringLiteral("S|Loop|False"));
    rig.call(QStringLiteral("DataSourceSet"), QStringLiteral("S|Paused|True"));
    rig.call(QStringLiteral("DataSourceSet"), QStringLiteral("S|RefreshMs|2500"));
    rig.call(QStringLiteral("DataSourceAutoNextOn"), QStringLiteral("S"));
    // Content that could not be read is reported as an empty text with an error, and the window
    // shows that error word for word in its label.
    rig.area().provideDataSourceContent(QStringLiteral("S"), QByteArray(), QStringLiteral("File not found: /x.csv"));
    auto* seconds = dialog.findChild<QSpinBox*>(QStringLiteral("seconds"));
    auto* refresh = dialog.findChild<QSpinBox*>(QStringLiteral("refresh"));
    QCOMPARE(seconds->value(), 42);
    QCOMPARE(refresh->value(), 2500);
    QVERIFY(!button(&dialog, QStringLiteral("반복"))->isChecked());
    QVERIFY(button(&dialog, QStringLiteral("‖"))->isChecked());
    QVERIFY(button(&dialog, QStringLiteral("자동 다음"))->isChecked());
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("error"))->text(), QStringLiteral("File not found: /x.csv"));
    // On failure the message lists the functions that were sent, which points to the control that
    // answered its own update.
    QVERIFY2(rig.sent.isEmpty(), qPrintable(rig.functions().join(u',')));

    // Finishing an edit of the refresh box always sends, changed or not.
    refresh->setFocus();
    // The box already shows 2500, yet Return sends 2500 again. This box reacts to the end of an
    // edit, whereas the seconds box reacts to a change of value.
    QTest::keyClick(refresh, Qt::Key_Return);
    QCOMPARE(rig.valuesOf(QStringLiteral("DataSourceSet")), QStringList{"S|RefreshMs|2500"});
    refresh->selectAll();
    QTest::keyClicks(refresh, QStringLiteral("700"));
    QTest::keyClick(refresh, Qt::Key_Return);
    // Looks at the last call alone, so it holds whether or not the digits typed on the way to 700
    // sent something of their own.
    QCOMPARE(rig.valuesOf(QStringLiteral("DataSourceSet")).last(), QStringLiteral("S|RefreshMs|700"));
    QCOMPARE(rig.source(QStringLiteral("S"))->refreshMs, 700);
}

void DataSourcesDialogTest::cellClicks()
{
    test::SourcesRig rig;
    rig.addSource(QStringLiteral("S"), "Name,Score\nKim,3\nLee,7\nPark,9\n");
    // Goes before the engine.
    std::unique_ptr<DataSourcesDialog> window(DataSourcesDialog::open(rig.context, nullptr));
    DataSourcesDialog& dialog = *window;
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* view = dialog.findChild<QTableWidget*>();
    // The column plays no part in what is sent: the value is source, table and row, joined by
    // commas. Row 2 counts from 0 below the header, so this is Park's row.
    clickCell(view, 2, 1);
    QCOMPARE(rig.valuesOf(QStringLiteral("DataSourceSelectRow")), QStringList{"S,Sheet1,2"});
    QCOMPARE(rig.source(QStringLiteral("S"))->tables.at(0).selectedRow, 2);
    QCOMPARE(view->selectionModel()->selectedRows().value(0).row(), 2);

    // A current table index outside the tables: the click sends nothing.
    rig.sources()[0].currentTable = 3;
    // The index was changed behind the engine's back, with no signal, so the grid still shows the
    // old cells and there is something to click. The handler has to check the index against the
    // tables itself; the count of one is the click from above.
    clickCell(view, 0, 0);
    QCOMPARE(rig.valuesOf(QStringLiteral("DataSourceSelectRow")).size(), 1);
    // ... and the view shows no table.
    dialog.rebuild();
    // rebuild has to be called by hand for the same reason: nothing told the window of the change.
    // It then shows an empty grid and no chosen table instead of reading past the end of the list.
    QCOMPARE(view->rowCount(), 0);
    QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("tables"))->currentIndex(), -1);
}

void DataSourcesDialogTest::aRowStepOnlyMovesTheSelection()
{
    test::SourcesRig rig;
    rig.addSource(QStringLiteral("S"), test::csvTable(50, 6));
    // Goes before the engine.
    std::unique_ptr<DataSourcesDialog> window(DataSourcesDialog::open(rig.context, nullptr));
    DataSourcesDialog& dialog = *window;
    auto* view = dialog.findChild<QTableWidget*>();
    QCOMPARE(view->rowCount(), 50);
    QCOMPARE(view->columnCount(), 6);
    // Kept to compare the pointer after a step. The same text in a new item would pass a
    // comparison of texts, though the grid had been filled again.
    QTableWidgetItem* first = view->item(0, 0);
    rig.call(QStringLiteral("DataSourceNextRow"), QStringLiteral("S"));
    QCOMPARE(view->selectionModel()->selectedRows().value(0).row(), 1);
    QCOMPARE(view->item(0, 0), first); // the same cells, not made again
    // The view keeps its cells' laid-out texts, and paints what the standard
    // delegate paints, before and after a step.
    QAbstractItemDelegate* own = view->itemDelegate();
    // A view does not own its delegate, so this one can live on the stack. The window's own
    // delegate is put back in each round, before the local one is destroyed.
    QStyledItemDelegate standard;
    // The first round compares with row 1 selected, the second with row 2 after a step. Texts kept
    // from before the step would show up as a difference in the second round.
    for (int step = 0; step < 2; ++step) {
        // Both pictures are taken from the same viewport with the same selection, so the delegate
        // is the only thing that differs between them.
        const QImage kept = view->viewport()->grab().toImage();
        view->setItemDelegate(&standard);
        QCOMPARE(view->viewport()->grab().toImage(), kept);
        view->setItemDelegate(own);
        rig.call(QStringLiteral("DataSourceNextRow"), QStringLiteral("S"));
    }

    // New content refills the view.
    rig.area().provideDataSourceContent(QStringLiteral("S"), "H0\nnew\n", QString());
    // From 50 rows down to one: "H0" is the header and "new" the single row. The item pointer from
    // above must not be used after this point, as the grid has been filled anew.
    QCOMPARE(view->rowCount(), 1);
    QCOMPARE(view->item(0, 0)->text(), QStringLiteral("new"));
}

void DataSourcesDialogTest::importFile()
{
    test::SourcesRig rig;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"([{"type":"JSON","name":"feed","url":"/tmp/feed.json","apiKey":"secret"},
                 {"type":"Nothing","name":"bad"},
                 {"type":"XML","name":"rows","url":"","firstRowHeaders":true,"rowsToColumns":true,
                  "xpath":"//r","loop":false,"autoNextSeconds":9,"refreshMs":2000}])");
    file.close();
    // Goes before the engine.
    std::unique_ptr<DataSourcesDialog> window(DataSourcesDialog::open(rig.context, nullptr));
    DataSourcesDialog& dialog = *window;
    // Takes the path directly, so no file dialog has to be answered.
    dialog.importFrom(path);
    const QList<DataSource>& sources = rig.area().sources().sources;
    // The file has three entries, and the one of the unknown type "Nothing" is left out without
    // stopping the import: the XML entry after it still arrives.
    QCOMPARE(sources.size(), 2);
    // Absent keys take the defaults: looping, every 1000 ms, 5 s.
    QCOMPARE(sources.at(0).name, QStringLiteral("feed"));
    QCOMPARE(sources.at(0).url, QStringLiteral("/tmp/feed.json"));
    QVERIFY(sources.at(0).loop);
    QCOMPARE(sources.at(0).refreshMs, 1000);
    QCOMPARE(sources.at(0).autoNextSeconds, 5);
    QVERIFY(!sources.at(0).firstRowHeaders);
    QCOMPARE(sources.at(0).apiKey, QString()); // a key in the file is ignored
    QCOMPARE(sources.at(1).name, QStringLiteral("rows"));
    QVERIFY(sources.at(1).firstRowHeaders && sources.at(1).rowsToColumns && !sources.at(1).loop);
    QCOMPARE(sources.at(1).xpath, QStringLiteral("//r"));
    QCOMPARE(sources.at(1).autoNextSeconds, 9);
    QCOMPARE(sources.at(1).refreshMs, 2000);
    QCOMPARE(chipTexts(dialog), (QStringList{"feed", "rows"}));

    // A folder, a missing file, or a file without an array import nothing.
    const int calls = int(rig.sent.size());
    // The number of calls is noted first, so that these three attempts can be told apart from the
    // successful import before them.
    dialog.importFrom(dir.path());
    dialog.importFrom(dir.filePath(QStringLiteral("missing.json")));
    QFile object(dir.filePath(QStringLiteral("object.json")));
    QVERIFY(object.open(QIODevice::WriteOnly));
    object.write(R"({"type":"JSON"})");
    object.close();
    // Valid JSON, but an object at the top instead of an array, so it counts as having no list.
    dialog.importFrom(object.fileName());
    QCOMPARE(rig.sent.size(), calls);
    // The refusal is silent: no message box is left waiting for an answer.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void DataSourcesDialogTest::exportFile()
{
    test::SourcesRig rig;
    rig.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Google Sheets|sheet|https://example.com/s"));
    rig.call(QStringLiteral("DataSourceSet"), QStringLiteral("sheet|ApiKey|very-secret-key"));
    rig.call(QStringLiteral("DataSourceAdd"), QStringLiteral("XML|rows|/a.xml"));
    rig.call(QStringLiteral("DataSourceSet"), QStringLiteral("rows|XPath|//r"));
    rig.call(QStringLiteral("DataSourceAutoNextOn"), QStringLiteral("rows"));
    // Makes sure the key really is in the engine. Without this, its absence from the file would
    // prove nothing.
    QVERIFY(!rig.source(QStringLiteral("sheet"))->apiKey.isEmpty());
    QTemporaryDir dir;
    // Goes before the engine.
    std::unique_ptr<DataSourcesDialog> window(DataSourcesDialog::open(rig.context, nullptr));
    DataSourcesDialog& dialog = *window;
    // The name comes without a suffix and the file is then found as "list.json", so exportTo adds
    // the suffix itself.
    QVERIFY(dialog.exportTo(dir.filePath(QStringLiteral("list"))));
    QFile file(dir.filePath(QStringLiteral("list.json")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(!text.contains("very-secret-key"));
    QVERIFY(text.contains("\n    ")); // indented
    const QJsonArray array = QJsonDocument::fromJson(text).array();
    QCOMPARE(array.size(), 2);
    // QJsonObject returns its keys sorted, so the list is alphabetical and does not mirror the
    // order of writing. "apiKey" is missing from it on purpose, and both types write the same
    // keys, "xpath" included, even for the sheet that has none.
    const QStringList keys{"autoNextSeconds", "firstRowHeaders", "loop", "name", "refreshMs", "rowsToColumns",
                           "type", "url", "xpath"};
    for (const QJsonValue& entry : array)
        QCOMPARE(entry.toObject().keys(), keys);
    QCOMPARE(array.at(0)[QLatin1String("name")].toString(), QStringLiteral("sheet"));
    QCOMPARE(array.at(1)[QLatin1String("xpath")].toString(), QStringLiteral("//r"));

    // Read back, the list makes the same sources.
    test::SourcesRig other;
    // Made with the constructor, as open() hands back the window that is already up, and that one
    // belongs to the first engine.
    DataSourcesDialog second(other.context);
    second.importFrom(file.fileName());
    QCOMPARE(other.area().sources().sources.size(), 2);
    QCOMPARE(other.source(QStringLiteral("rows"))->xpath, QStringLiteral("//r"));

    // A file that cannot be written warns under the window's title.
    QString warning;
    probes::onNextModal([&](QWidget* box) {
        warning = box->windowTitle();
        box->close();
    });
    // The folders on the way do not exist and are not created, so opening the file fails. exportTo
    // answers false after the warning has been closed, which is why the answer is armed before the
    // call.
    QVERIFY(!dialog.exportTo(dir.filePath(QStringLiteral("no/such/folder/list.json"))));
    QCOMPARE(warning, QStringLiteral("데이터 소스"));
}

// --- the field mapping ------------------------------------------------------------

void DataSourcesDialogTest::mappingOfAnUnboundField()
{
    test::SourcesRig rig;
    rig.addTitle({"Name.Text", "Score.Text"});
    rig.addSource(QStringLiteral("scores"), "Name,Score\nKim,3\n");
    DataSourceMappingDialog dialog(rig.context, rig.title, QStringLiteral("Name.Text"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("데이터 소스"));
    QCOMPARE(dialog.sourceList()->currentText(), QStringLiteral("없음"));
    // Two entries: "없음" at index 0, then the one source. Other tests rely on this when they choose
    // the first source with index 1.
    QCOMPARE(dialog.sourceList()->count(), 2);
    QCOMPARE(dialog.tableList()->currentText(), QStringLiteral("기본"));
    QCOMPARE(dialog.columnList()->currentText(), QStringLiteral("Auto"));
    QCOMPARE(dialog.rowList()->currentText(), QStringLiteral("선택한 행"));
    QCOMPARE(dialog.formatEdit()->text(), QStringLiteral("{0}"));
    QCOMPARE(dialog.formatTypeList()->currentText(), QStringLiteral("자동"));
    QCOMPARE(dialog.formatTypeList()->objectName(), QStringLiteral("formatType"));
    QCOMPARE(dialog.preview()->text(), QString());
    QVERIFY(!dialog.applyToAll()->isChecked());
    // Cancel sends nothing.
    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(button(&dialog, QStringLiteral("취소")), Qt::LeftButton); });
    // exec blocks, so the click was queued just before and runs inside the dialog's loop. By then
    // the dialog is visible, which button() needs to find "취소".
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(rig.sent.isEmpty());
}

void DataSourcesDialogTest::mappingSends_data()
{
    QTest::addColumn<int>("table");   // table list index
    QTest::addColumn<int>("column");  // column list index
    QTest::addColumn<int>("row");     // row list index
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("formatType");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("expected"); // "function:selected name:value"
    // The value reads source, table, column, row and format. An untouched dialog sends an empty
    // table, which stands for "기본", then Auto, Selected and {0}. Format type index 0 sends no call
    // of its own.
    QTest::newRow("defaults") << 0 << 0 << 0 << "" << 0 << false
                              << QStringList{"SetTitleDataSource:Name.Text:scores||Auto|Selected|{0}"};
    // Each list starts with a general entry, so the indexes are shifted by one: table 1 is Sheet1,
    // column 2 is Score after Auto and Name, and row entry 3 is sent as row 2, counted from 0.
    QTest::newRow("table, column, row") << 1 << 2 << 3 << "" << 0 << false
                                        << QStringList{"SetTitleDataSource:Name.Text:scores|Sheet1|Score|2|{0}"};
    // The format is the last part of the value, so bars inside it need no escaping: what follows
    // the fourth bar belongs to the format as a whole.
    QTest::newRow("format with bars") << 0 << 0 << 0 << "{0}|pts|x" << 0 << false
                                      << QStringList{"SetTitleDataSource:Name.Text:scores||Auto|Selected|{0}|pts|x"};
    // With every field chosen, the calls go field by field in the title's order, the source first
    // and then the type, and each carries its field as the selected name.
    QTest::newRow("number, every field")
        << 0 << 0 << 0 << "" << 2 << true
        << QStringList{"SetTitleDataSource:Name.Text:scores||Auto|Selected|{0}",
                       "SetTitleDataFormatType:Name.Text:Number",
                       "SetTitleDataSource:Score.Text:scores||Auto|Selected|{0}",
                       "SetTitleDataFormatType:Score.Text:Number"};
    QTest::newRow("date and time") << 0 << 0 << 0 << "" << 4 << false
                                   << QStringList{"SetTitleDataSource:Name.Text:scores||Auto|Selected|{0}",
                                                  "SetTitleDataFormatType:Name.Text:DateTime"};
}

void DataSourcesDialogTest::mappingSends()
{
    QFETCH(int, table);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, format);
    QFETCH(int, formatType);
    QFETCH(bool, all);
    QFETCH(QStringList, expected);
    test::SourcesRig rig;
    rig.addTitle({"Name.Text", "Score.Text"});
    rig.addSource(QStringLiteral("scores"), "Name,Score\nKim,3\nLee,7\n");
    DataSourceMappingDialog dialog(rig.context, rig.title, QStringLiteral("Name.Text"));
    // Chosen before the other lists, since the tables, columns and rows they offer depend on the
    // source.
    dialog.sourceList()->setCurrentIndex(1);
    dialog.tableList()->setCurrentIndex(table);
    dialog.columnList()->setCurrentIndex(column);
    dialog.rowList()->setCurrentIndex(row);
    // An empty format in the table means that the box is left alone, so the default {0} is sent.
    if (!format.isEmpty()) {
        dialog.formatEdit()->selectAll();
        QTest::keyClicks(dialog.formatEdit(), format);
    }
    dialog.formatTypeList()->setCurrentIndex(formatType);
    if (all)
        QTest::mouseClick(dialog.applyToAll(), Qt::LeftButton);
    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(button(&dialog, QStringLiteral("확인")), Qt::LeftButton); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QStringList sent;
    for (const test::Sent& s : rig.sent) {
        // Each call names the title by its id without braces; the field travels separately, as the
        // selected name.
        QCOMPARE(s.input, rig.title.toString(QUuid::WithoutBraces));
        sent.append(s.function + u':' + s.selectedName + u':' + s.value);
    }
    QCOMPARE(sent, expected);
    // The engine took the binding whole.
    const TitleFieldBinding& binding = rig.field(0).binding;
    QCOMPARE(binding.source, QStringLiteral("scores"));
    if (!format.isEmpty())
        QCOMPARE(binding.format, format);
    // Index 0 stands for automatic and leaves the type in the binding empty. Otherwise the binding
    // holds the item's data, such as Number, and not the translated label.
    QCOMPARE(binding.formatType, formatType ? dialog.formatTypeList()->currentData().toString() : QString());
}

void DataSourcesDialogTest::mappingRows()
{
    test::SourcesRig rig;
    rig.addTitle({"H0"});
    // The cells are named after their position, "r2c0" for row 2 and column 0, so the preview
    // tells by itself which cell was read.
    rig.addSource(QStringLiteral("three"), test::csvTable(3, 2));
    rig.addSource(QStringLiteral("many"), test::csvTable(45, 2));
    DataSourceMappingDialog dialog(rig.context, rig.title, QStringLiteral("H0"));
    QCOMPARE(dialog.rowList()->count(), 1); // no source chosen: only the selected row
    dialog.sourceList()->setCurrentIndex(1);
    // One entry for the selected row plus 20 numbered ones, although the table has three rows.
    // Larger tables get an entry per row: 45 rows make 46 entries below.
    QCOMPARE(dialog.rowList()->count(), 21);
    QCOMPARE(dialog.rowList()->itemText(20), QStringLiteral("20"));
    QCOMPARE(dialog.preview()->text(), QStringLiteral("r0c0"));
    dialog.rowList()->setCurrentIndex(3);
    // Entry 3 reads the third row, which is r2 when counted from 0. The labels count from 1, so
    // the label and the row number that is sent differ by one.
    QCOMPARE(dialog.preview()->text(), QStringLiteral("r2c0"));
    dialog.rowList()->setCurrentIndex(10); // beyond the table's rows
    QCOMPARE(dialog.preview()->text(), QString());
    dialog.sourceList()->setCurrentIndex(2);
    QCOMPARE(dialog.rowList()->count(), 46);
    // Auto, H0 and H1: the number of columns plus one.
    QCOMPARE(dialog.columnList()->count(), 3);
    QCOMPARE(dialog.columnList()->itemText(2), QStringLiteral("H1"));
}

void DataSourcesDialogTest::mappingPreview()
{
    test::SourcesRig rig;
    // The order matters as well as the names: "Other.Text" is at position 0, "score" at 1 and
    // "Third" at 2, and the checks by position below build on that.
    rig.addTitle({"Other.Text", "score", "Third"});
    rig.addSource(QStringLiteral("scores"), "Name,Score\nKim,3.5\nLee,7\n");
    // Three tables, the last named "Default".
    DataTable second = rig.source(QStringLiteral("scores"))->tables.at(0);
    second.name = QStringLiteral("Second");
    second.rows = {{QStringLiteral("Choi"), QStringLiteral("1")}};
    DataTable named = second;
    named.name = QStringLiteral("default");
    // Put straight into the engine's list before a dialog is made, as each dialog reads the tables
    // when a source is chosen. The third is a copy of the second, so its own Score would be 1.
    rig.sources()[0].tables << second << named;

    // "Auto" finds the column named like the field in any case ...
    DataSourceMappingDialog byName(rig.context, rig.title, QStringLiteral("score"));
    byName.sourceList()->setCurrentIndex(1);
    QCOMPARE(byName.tableList()->count(), 4);
    // The field "score" finds the column "Score", and the selected row is the first one, Kim's.
    // Position 1 would give the same column, which is why the next dialog uses a field with no
    // matching name.
    QCOMPARE(byName.preview()->text(), QStringLiteral("3.5"));
    // Typed at the end of the present text, which makes the format "{0} pts". The preview follows
    // with each change, without the dialog being applied.
    QTest::keyClicks(byName.formatEdit(), QStringLiteral(" pts"));
    QCOMPARE(byName.preview()->text(), QStringLiteral("3.5 pts"));
    byName.tableList()->setCurrentIndex(2);
    QCOMPARE(byName.preview()->text(), QStringLiteral("1 pts"));
    // ... a table named "Default" in any case stands for the first table.
    byName.tableList()->setCurrentIndex(3);
    // 3.5 is Kim's score from the first table. Had the table named "default" been read itself, the
    // text would be "1 pts".
    QCOMPARE(byName.preview()->text(), QStringLiteral("3.5 pts"));

    // ... else the column at the field's position; a named column is exact.
    DataSourceMappingDialog byPosition(rig.context, rig.title, QStringLiteral("Other.Text"));
    byPosition.sourceList()->setCurrentIndex(1);
    // No column is called "Other.Text", so position 0 decides, which is Name. Choosing column
    // entry 2 afterwards names Score outright, and the position no longer counts.
    QCOMPARE(byPosition.preview()->text(), QStringLiteral("Kim"));
    byPosition.columnList()->setCurrentIndex(2);
    QCOMPARE(byPosition.preview()->text(), QStringLiteral("3.5"));
    DataSourceMappingDialog third(rig.context, rig.title, QStringLiteral("Third"));
    third.sourceList()->setCurrentIndex(1);
    QCOMPARE(third.preview()->text(), QString()); // position 2: no such column

    // A field the input lacks previews nothing it could find by position.
    DataSourceMappingDialog missing(rig.context, QUuid::createUuid(), QStringLiteral("score"));
    missing.sourceList()->setCurrentIndex(1);
    // The random id belongs to no title, so there is no field to start from. The preview stays
    // empty even though a column with the name "Score" exists.
    QCOMPARE(missing.preview()->text(), QString());
}

void DataSourcesDialogTest::mappingReadsTheBinding()
{
    test::SourcesRig rig;
    rig.addTitle({"Name.Text"});
    rig.addSource(QStringLiteral("scores"), "Name,Score\nKim,3\nLee,7\n");
    // Sent through the engine directly, as rig.call passes neither an input nor a field. Source
    // and table are spelled in capitals on purpose: the dialog has to find "scores" and "Sheet1"
    // all the same and show their real spelling.
    QVERIFY(rig.engine
                .dispatch(QStringLiteral("SetTitleDataSource"), rig.title.toString(QUuid::WithoutBraces), QStringLiteral("SCORES|SHEET1|Score|1|[{0}]"),
                          QString(), QStringLiteral("Name.Text"))
                .ok);
    QVERIFY(rig.engine
                .dispatch(QStringLiteral("SetTitleDataFormatType"), rig.title.toString(QUuid::WithoutBraces), QStringLiteral("Number"),
                          QString(), QStringLiteral("Name.Text"))
                .ok);
    DataSourceMappingDialog dialog(rig.context, rig.title, QStringLiteral("Name.Text"));
    QCOMPARE(dialog.sourceList()->currentText(), QStringLiteral("scores"));
    QCOMPARE(dialog.tableList()->currentText(), QStringLiteral("Sheet1"));
    QCOMPARE(dialog.columnList()->currentText(), QStringLiteral("Score"));
    // The binding holds row 1, counted from 0, and entry 0 is the selected row, so the list stands
    // at index 2. That row is Lee's, and with the format [{0}] the preview reads "[7]".
    QCOMPARE(dialog.rowList()->currentIndex(), 2);
    QCOMPARE(dialog.formatEdit()->text(), QStringLiteral("[{0}]"));
    QCOMPARE(dialog.formatTypeList()->currentText(), QStringLiteral("숫자"));
    QCOMPARE(dialog.preview()->text(), QStringLiteral("[7]"));
}

void DataSourcesDialogTest::mappingNoneRemovesBindings()
{
    // Run twice, for the one field and for every field, each time with a fresh rig, so that the
    // recorded calls start from nothing.
    for (const bool all : {false, true}) {
        test::SourcesRig rig;
        rig.addTitle({"A", "B"});
        rig.addSource(QStringLiteral("s"), "A,B\n1,2\n");
        for (const char* field : {"A", "B"})
            rig.engine.dispatch(QStringLiteral("SetTitleDataSource"), rig.title.toString(QUuid::WithoutBraces), QStringLiteral("s"), QString(),
                                QString::fromLatin1(field));
        // Checks that field B is bound to begin with; otherwise its empty source at the end would
        // not show that anything was removed.
        QCOMPARE(rig.field(1).binding.source, QStringLiteral("s"));
        DataSourceMappingDialog dialog(rig.context, rig.title, QStringLiteral("A"));
        QCOMPARE(dialog.sourceList()->currentText(), QStringLiteral("s"));
        dialog.sourceList()->setCurrentIndex(0);
        // A format type is chosen on purpose. Without a source it means nothing, so it must not be
        // sent, as the count of 0 below confirms.
        dialog.formatTypeList()->setCurrentIndex(2);
        dialog.applyToAll()->setChecked(all);
        dialog.apply();
        // An empty value is what removes a binding. One empty string stands for one call, two for
        // both fields.
        QCOMPARE(rig.valuesOf(QStringLiteral("SetTitleDataSource")), (all ? QStringList{"", ""} : QStringList{""}));
        QCOMPARE(rig.functions().count(QStringLiteral("SetTitleDataFormatType")), 0);
        QCOMPARE(rig.field(0).binding.source, QString());
        // Without "apply to all" the other field keeps its binding; only field A, for which the
        // dialog was opened, loses it.
        QCOMPARE(rig.field(1).binding.source, all ? QString() : QStringLiteral("s"));
    }
}

void DataSourcesDialogTest::mappingManageOpensTheWindow()
{
    test::SourcesRig rig;
    rig.addTitle({"A"});
    QWidget editor;
    DataSourceMappingDialog dialog(rig.context, rig.title, QStringLiteral("A"), &editor);
    // The click comes back while the window is still open, so the window does not run a loop of
    // its own here and needs no armed answer.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("manage")), Qt::LeftButton);
    QVERIFY(DataSourcesDialog::current());
    // Over the mapping dialog, modal in its turn: the dialog that opened
    // it waits for it.
    QCOMPARE(DataSourcesDialog::current()->parentWidget(), &dialog);
    QVERIFY(DataSourcesDialog::current()->isModal());
    // Deleted while the mapping dialog, its parent, and the engine are both still there.
    delete DataSourcesDialog::current();
}

// The mapping dialog runs modally over the title editor; the data sources
// window its "관리" opens takes clicks and keys (the operator adds a source
// there), Escape closes it, the mapping dialog then has the keyboard and
// lists the new source, and its own Escape closes it.
void DataSourcesDialogTest::theWindowFromTheModalMappingTakesInput()
{
    test::SourcesRig rig;
    rig.addTitle({"A"});
    keepKeyboardWithWindows();
    QWidget editor;
    editor.resize(400, 300);
    editor.show();
    editor.activateWindow();
    // The steps below wait for the keyboard to be with a certain window, so the test starts only
    // once the editor really has it.
    QTRY_COMPARE(QGuiApplication::focusWindow(), editor.windowHandle());
    DataSourceMappingDialog dialog(rig.context, rig.title, QStringLiteral("A"), &editor);
    QStringList done;
    bool gaveUp = false;
    // Each step once its condition holds, in order, inside the modal loops.
    QList<std::function<bool()>> steps{
        [&] {
            // False means "not yet": the step is tried again at the next tick and must have no
            // effect until its condition holds.
            if (QGuiApplication::focusWindow() != dialog.windowHandle())
                return false;
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("manage")), Qt::LeftButton);
            return true;
        },
        [&] {
            // Being visible is not enough. The window must have the keyboard as well, which is the
            // very thing under test.
            DataSourcesDialog* sources = DataSourcesDialog::current();
            if (!sources || !sources->isVisible() || QGuiApplication::focusWindow() != sources->windowHandle())
                return false;
            // A source added there as the operator would: the "+" menu's
            // CSV entry, then its name typed and confirmed.
            probes::onNextModal([](QWidget* form) {
                auto* name = form->findChild<QLineEdit*>(QStringLiteral("name"));
                if (name) {
                    name->selectAll();
                    QTest::keyClicks(name, QStringLiteral("scores"));
                }
                // Return confirms the form with its default button, as an operator would do after
                // typing the name.
                QTest::keyClick(form, Qt::Key_Return);
            }, QApplication::activeModalWidget());
            // The order here is essential: first the answer for the edit form, then the timer for
            // the menu, and the click last. The click opens the menu, and the timer fires while
            // the menu is up, choosing entry 0, Excel/CSV; the edit form follows from that.
            QTimer::singleShot(0, sources, [] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    menu->setActiveAction(menu->actions().value(0));
                    QTest::keyClick(menu, Qt::Key_Return);
                }
            });
            QTest::mouseClick(sources->findChild<QToolButton*>(QStringLiteral("addSource")), Qt::LeftButton);
            done << QStringLiteral("added");
            return true;
        },
        [&] {
            DataSourcesDialog* sources = DataSourcesDialog::current();
            // The source is called "scores" only after the form has been confirmed, so this waits
            // for the rename, and the focus check waits for the form to be gone.
            if (!rig.source(QStringLiteral("scores")) || !sources
                || QGuiApplication::focusWindow() != sources->windowHandle())
                return false;
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
            return true;
        },
        [&] {
            // Waits for both: the window must be gone and the keyboard back with the mapping
            // dialog. Escape sent any earlier could reach the wrong window.
            if (DataSourcesDialog::current() || QGuiApplication::focusWindow() != dialog.windowHandle())
                return false;
            // The last entry is the source added most recently, so the list was refreshed while
            // the dialog stayed open. Its text is kept and compared after the loop has ended.
            done << dialog.sourceList()->itemText(dialog.sourceList()->count() - 1);
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
            return true;
        },
    };
    QTimer poll;
    // Counts the failed tries of all steps together and is not reset between them: 2000 tries at 5
    // ms each make the 10 s for the whole run.
    int tries = 0;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (steps.isEmpty()) {
            poll.stop();
            return;
        }
        // A step leaves the list only after it reported success, so the first entry is always the
        // one still to be done.
        if (steps.first()())
            steps.removeFirst();
        else if (++tries > 2000) {
            // Nothing took the input within 10 s: close what is open, so the test ends.
            gaveUp = true;
            poll.stop();
            // Closing goes from the topmost modal window down until none is left. The reject after
            // it makes sure that exec returns, so the test fails with a message instead of
            // hanging.
            while (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            if (DataSourcesDialog::current())
                DataSourcesDialog::current()->close();
            dialog.reject();
        }
    });
    poll.start(5);
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    // Turns the steps that are left into the number of the one that got stuck: with 3 of the 4
    // left, 4 - 3 + 1 names step 2.
    QVERIFY2(!gaveUp, qPrintable(QStringLiteral("stopped before step %1").arg(4 - steps.size() + 1)));
    QVERIFY(steps.isEmpty());
    QVERIFY(rig.source(QStringLiteral("scores")));
    // "added" comes from the second step and "scores" from the list of the mapping dialog in the
    // last one, so the order also shows that the steps ran one after the other.
    QCOMPARE(done, (QStringList{"added", "scores"}));
}

QTEST_MAIN(DataSourcesDialogTest)
#include "tst_datasourcesdialog.moc"
