// The prepared list panel offscreen, driven with real clicks: when it
// rebuilds its rows and what it keeps across a rebuild, how the new, the
// current and the on-air rows look, what each button and each drag asks of
// the editor, and the title and lookups. Drops are driven through the
// list model's move, the notification the panel listens to.
#include "ui/news/preparedlistpanel.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace tolv;
using Row = ui::PreparedListPanel::Row;

namespace {

// The %1 in the title is the place for the count, so after setCount(7) the panel's title ends in
// (7). No text is set here for the duplicate button, so the caption that controlsTitleAndLookups
// expects on it comes from the panel itself.
ui::PreparedListLabels labels()
{
    ui::PreparedListLabels l;
    l.title = QStringLiteral("인용 목록 (%1)");
    l.listToolTip = QStringLiteral("목록");
    l.pasteText = QStringLiteral("주소 붙여 넣기...");
    l.saveText = QStringLiteral("목록 저장...");
    l.loadText = QStringLiteral("목록 불러오기...");
    l.previousText = QStringLiteral("◀ 이전 인용");
    l.nextText = QStringLiteral("다음 인용 ▶");
    l.showText = QStringLiteral("이 인용으로");
    return l;
}

QIcon icon()
{
    // Made once, on the first call, so rows from separate calls of rows() hold copies of one QIcon
    // and can count as equal. It must not move to namespace scope: a QPixmap needs the application
    // object, which QTEST_MAIN creates later than such globals.
    static const QIcon shared = [] {
        QPixmap pixmap(88, 50);
        pixmap.fill(Qt::darkBlue);
        return QIcon(pixmap);
    }();
    return shared;
}

// `count` listed rows, and a new row at the end when `withNew`.
QList<Row> rows(int count, bool withNew = false)
{
    QList<Row> out;
    // The text counts from 1 and the index from 0: rows(2) gives "1." with index 0 and "2." with
    // index 1. Both %1 places in the text are filled by the single arg call.
    for (int i = 0; i < count; ++i)
        out.append(Row{icon(), QStringLiteral("%1. 인용\n요약 %1").arg(i + 1), i, false, false, {}, {}, {}});
    // The index -1 is what marks the new row; it belongs to no place in the list.
    if (withNew)
        out.append(Row{icon(), QStringLiteral("새 인용"), -1, false, false, {}, {}, {}});
    return out;
}

// The members are built in this order, and the order matters: the button is handed to the panel,
// the list is looked up inside the finished panel, and the spies attach to it last. The button
// becomes a child of the panel, which deletes it, so the rig must not.
struct Rig {
    QToolButton* newButton = new QToolButton;
    ui::PreparedListPanel panel{labels(), newButton};
    QListWidget* list = panel.findChild<QListWidget*>(QStringLiteral("preparedList"));
    QSignalSpy chosen{&panel, &ui::PreparedListPanel::rowChosen};
    QSignalSpy activated{&panel, &ui::PreparedListPanel::rowActivated};
    QSignalSpy duplicated{&panel, &ui::PreparedListPanel::duplicateRequested};
    QSignalSpy removed{&panel, &ui::PreparedListPanel::removeRequested};
    QSignalSpy moved{&panel, &ui::PreparedListPanel::moveRequested};
    QSignalSpy shown{&panel, &ui::PreparedListPanel::showRequested};

    Rig()
    {
        // Low enough that 30 rows need scrolling, which rebuildsOnlyOnChange relies on. The panel
        // is shown so that rows get real positions to click on.
        panel.resize(520, 300);
        panel.show();
    }
    // Takes the short name, "next" for the widget called "listNext". The names "new" and "file"
    // give null here and cannot be clicked this way.
    void click(const QString& name) { QTest::mouseClick(panel.button(name), Qt::LeftButton); }
    void clickRow(int row)
    {
        // visualItemRect answers in viewport coordinates, so the click has to go to the viewport
        // and not to the list widget around it. The row must exist and be scrolled into view.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // The events of the operator's double click: a click, then the double
    // click in place of the second press, and its release.
    void doubleClick(const QPoint& at)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    }
    QList<int> lastMove() const
    {
        // The empty list stands for "nothing was asked"; otherwise it is the from and to of the
        // latest request.
        return moved.isEmpty() ? QList<int>{} : QList<int>{moved.last()[0].toInt(), moved.last()[1].toInt()};
    }
};

} // namespace

class PreparedListTest : public QObject {
    Q_OBJECT

private slots:
    void controlsTitleAndLookups();
    // Qt Test does not run a slot ending in _data as a test: it fills the table, and the slot of
    // the same name without the ending runs once per row of it.
    void rebuildsOnlyOnChange_data();
    void rebuildsOnlyOnChange();
    void selectionBeyondTheEndIsDropped();
    void rowLooks_data();
    void rowLooks();
    void choosingAndActivating();
    void drags_data();
    void drags();
    void buttons_data();
    void buttons();
};

void PreparedListTest::controlsTitleAndLookups()
{
    Rig rig;
    QCOMPARE(rig.panel.objectName(), QStringLiteral("preparedListPanel"));
    QCOMPARE(rig.panel.controlNames(),
             (QStringList{"preparedList", "listNew", "listDuplicate", "listRemove", "listUp", "listDown", "listPaste",
                          "listFile", "listPrevious", "listNext", "listShow", "listNote"}));
    // controlNames() is a promise that a widget of that object name exists inside the panel, so a
    // renamed control fails here by name.
    for (const QString& name : rig.panel.controlNames())
        QVERIFY2(rig.panel.findChild<QWidget*>(name), qPrintable(name));
    // Shows the ownership the rig counts on: the button passed in now belongs to the panel.
    QCOMPARE(rig.newButton->parent(), &rig.panel);
    QCOMPARE(rig.panel.title(), QStringLiteral("인용 목록 (0)"));
    rig.panel.setCount(7);
    QCOMPARE(rig.panel.title(), QStringLiteral("인용 목록 (7)"));

    // button() does not hand out these two; the file button is a tool button, reached by its
    // object name further down.
    QVERIFY(!rig.panel.button(QStringLiteral("new")));
    QVERIFY(!rig.panel.button(QStringLiteral("file")));
    QCOMPARE(rig.panel.button(QStringLiteral("next"))->text(), QStringLiteral("다음 인용 ▶"));
    QCOMPARE(rig.panel.button(QStringLiteral("duplicate"))->text(), QStringLiteral("복제"));

    // Switching navigation off greys out previous and next, while show stays usable because it
    // acts on the chosen row.
    rig.panel.setNavigationEnabled(false);
    QVERIFY(!rig.panel.button(QStringLiteral("previous"))->isEnabled());
    QVERIFY(!rig.panel.button(QStringLiteral("next"))->isEnabled());
    QVERIFY(rig.panel.button(QStringLiteral("show"))->isEnabled());

    rig.panel.setRows(rows(2, true));
    // Rows 0 and 1 are listed and row 2 is the new one. itemIndex answers -1 for the new row and
    // for places outside the list alike, so isNewRow is needed to tell row 2 from row 3.
    QCOMPARE(rig.panel.itemIndex(1), 1);
    QCOMPARE(rig.panel.itemIndex(2), -1);
    QCOMPARE(rig.panel.itemIndex(3), -1);
    QCOMPARE(rig.panel.itemIndex(-1), -1);
    QVERIFY(rig.panel.isNewRow(2));
    QVERIFY(!rig.panel.isNewRow(1));
    QVERIFY(!rig.panel.isNewRow(3));

    // The list file menu asks for saving and loading.
    QSignalSpy saved(&rig.panel, &ui::PreparedListPanel::saveListRequested);
    QSignalSpy loaded(&rig.panel, &ui::PreparedListPanel::loadListRequested);
    auto* file = rig.panel.findChild<QToolButton*>(QStringLiteral("listFile"));
    // The order is part of the check: the first entry saves, the second loads.
    QCOMPARE(file->menu()->actions().size(), 2);
    file->menu()->actions()[0]->trigger();
    file->menu()->actions()[1]->trigger();
    QCOMPARE(saved.count(), 1);
    QCOMPARE(loaded.count(), 1);
}

void PreparedListTest::rebuildsOnlyOnChange_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("rebuilt");
    // The number picks the branch of the switch in the test. 0 falls through to its default and
    // hands over an unchanged copy.
    QTest::newRow("equal rows") << 0 << false;
    QTest::newRow("foreground") << 1 << true;
    QTest::newRow("tool tip") << 2 << true;
    QTest::newRow("background") << 3 << true;
    QTest::newRow("text") << 4 << true;
    QTest::newRow("on air") << 5 << true;
    QTest::newRow("icon") << 6 << true;
}

void PreparedListTest::rebuildsOnlyOnChange()
{
    QFETCH(int, field);
    QFETCH(bool, rebuilt);
    Rig rig;
    QList<Row> shown = rows(30);
    rig.panel.setRows(shown);
    // A real click emits rowChosen, so the count is taken after it and any further emission would
    // come from the panel's own work.
    rig.clickRow(2);
    QCOMPARE(rig.panel.currentRow(), 2);
    // Half way down, so a rebuild that jumps to the top or to the bottom is noticed.
    rig.list->verticalScrollBar()->setValue(rig.list->verticalScrollBar()->maximum() / 2);
    const int scroll = rig.list->verticalScrollBar()->value();
    QVERIFY(scroll > 0);
    // The item pointer is the witness of a rebuild, since rebuilt rows are new items. It is
    // compared and not dereferenced afterwards, because the old item may be gone.
    QListWidgetItem* before = rig.list->item(0);
    const int chosenBefore = rig.chosen.count();

    // The change is made to row 7 while row 0 is watched: one differing row is enough to have the
    // whole list rebuilt.
    QList<Row> next = shown;
    switch (field) {
    case 1: next[7].foreground = QColor(Qt::yellow); break;
    case 2: next[7].toolTip = QStringLiteral("팁"); break;
    case 3: next[7].background = QColor(Qt::darkRed); break;
    case 4: next[7].text = QStringLiteral("다른 글"); break;
    case 5: next[7].onAir = true; break;
    case 6: {
        QPixmap other(88, 50);
        other.fill(Qt::red);
        next[7].icon = QIcon(other);
        break;
    }
    default: break;
    }
    rig.panel.setRows(next);
    QCOMPARE(rig.list->item(0) != before, rebuilt);
    QCOMPARE(rig.list->count(), 30);
    QCOMPARE(rig.panel.currentRow(), 2);
    QCOMPARE(rig.list->verticalScrollBar()->value(), scroll);
    QCOMPARE(rig.chosen.count(), chosenBefore); // the panel's own reselection emits nothing
    if (field == 2)
        QCOMPARE(rig.list->item(7)->toolTip(), QStringLiteral("팁"));
}

// Row 4 of five is chosen, then three rows remain: the choice is dropped to -1 and not moved to
// the new last row. Row 1, still there when the list grows from three to four, stays current.
void PreparedListTest::selectionBeyondTheEndIsDropped()
{
    Rig rig;
    rig.panel.setRows(rows(5));
    rig.clickRow(4);
    QCOMPARE(rig.panel.currentRow(), 4);
    rig.panel.setRows(rows(3));
    QCOMPARE(rig.panel.currentRow(), -1);
    rig.panel.setCurrentRow(1);
    rig.panel.setRows(rows(4));
    QCOMPARE(rig.panel.currentRow(), 1);

    // The same rows after a drop are rebuilt even though they are equal.
    rig.panel.setRows(rows(4));
    QListWidgetItem* before = rig.list->item(0);
    // Qt counts the destination before the row is taken out, so 2 puts the first row behind the
    // second. The list now holds index 1 at the top.
    rig.list->model()->moveRow(QModelIndex(), 0, QModelIndex(), 2);
    QTRY_COMPARE(rig.moved.count(), 1);
    // The incoming rows equal the ones set before the drop, yet the list has been reordered since.
    // Without a rebuild the top row would go on answering index 1.
    rig.panel.setRows(rows(4));
    QVERIFY(rig.list->item(0) != before);
    QCOMPARE(rig.panel.itemIndex(0), 0);
}

void PreparedListTest::rowLooks_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("onAir");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour"); // invalid: the list's own
    QTest::addColumn<bool>("draggable");
    // Three rules make up the table: italic follows the index -1, bold follows current, and the
    // on-air red needs current as well. A colour given with the row wins over the red, as the last
    // row shows.
    QTest::newRow("listed") << 0 << false << false << QColor() << false << false << QColor() << true;
    QTest::newRow("new") << -1 << false << false << QColor() << true << false << QColor("#58a6ff") << false;
    QTest::newRow("new current") << -1 << true << false << QColor() << true << true << QColor("#58a6ff") << false;
    QTest::newRow("current") << 0 << true << false << QColor() << false << true << QColor() << true;
    QTest::newRow("current on air") << 0 << true << true << QColor() << false << true << QColor("#ff8a80") << true;
    QTest::newRow("on air, not current") << 0 << false << true << QColor() << false << false << QColor() << true;
    QTest::newRow("current on air, own colour")
        << 0 << true << true << QColor("#00ff00") << false << true << QColor("#00ff00") << true;
}

void PreparedListTest::rowLooks()
{
    QFETCH(int, index);
    QFETCH(bool, current);
    QFETCH(bool, onAir);
    QFETCH(QColor, foreground);
    QFETCH(bool, italic);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);
    QFETCH(bool, draggable);
    Rig rig;
    QList<Row> shown = rows(1);
    shown[0].index = index;
    shown[0].current = current;
    shown[0].onAir = onAir;
    shown[0].foreground = foreground;
    rig.panel.setRows(shown);
    QListWidgetItem* item = rig.list->item(0);
    QCOMPARE(item->font().italic(), italic);
    QCOMPARE(item->font().weight() == QFont::Bold, bold);
    // With no colour expected the role must be unset, not merely equal to the default, so that the
    // list's palette decides.
    if (colour.isValid())
        QCOMPARE(item->foreground().color(), colour);
    else
        QCOMPARE(item->data(Qt::ForegroundRole), QVariant());
    // The new row has no place to be moved from, so it cannot be dragged, but it can be selected
    // like the others.
    QCOMPARE(bool(item->flags() & Qt::ItemIsDragEnabled), draggable);
    QVERIFY(item->flags() & Qt::ItemIsSelectable);
    QCOMPARE(item->data(Qt::UserRole).toInt(), index);
}

// Separates the operator's choice, which emits rowChosen, from setCurrentRow, which is silent.
// That silence lets an owner follow up a signal by setting the row without being called again.
void PreparedListTest::choosingAndActivating()
{
    Rig rig;
    rig.panel.setRows(rows(3, true));
    rig.clickRow(1);
    QCOMPARE(rig.chosen.count(), 1);
    QCOMPARE(rig.chosen.last()[0].toInt(), 1);

    // Out of range: no current row, nothing emitted.
    rig.panel.setCurrentRow(5);
    QCOMPARE(rig.panel.currentRow(), -1);
    rig.panel.setCurrentRow(2);
    QCOMPARE(rig.panel.currentRow(), 2);
    QCOMPARE(rig.chosen.count(), 1);

    const QPoint listed = rig.list->visualItemRect(rig.list->item(2)).center();
    rig.doubleClick(listed);
    QCOMPARE(rig.activated.count(), 1);
    QCOMPARE(rig.activated.last()[0].toInt(), 2);

    // The new row is chosen by a click but is silent on a double click.
    const QPoint fresh = rig.list->visualItemRect(rig.list->item(3)).center();
    // A double click begins with an ordinary click, so the new row at place 3 is still chosen;
    // rowActivated stays at the one emission from row 2.
    rig.doubleClick(fresh);
    QCOMPARE(rig.chosen.last()[0].toInt(), 3);
    QCOMPARE(rig.activated.count(), 1);
}

void PreparedListTest::drags_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("destination"); // the model's place before which the row lands
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // from and to are both places in the list as it reads before and after the move, so dropping
    // the first row before place 4 is reported as 0 to 3: its own removal closes one gap.
    QTest::newRow("fourth to the top") << 3 << 0 << 3 << 0;
    QTest::newRow("first to the fourth place") << 0 << 4 << 0 << 3;
    // Reported as 1 to 0 instead of 0 to 1. For neighbours both describe the same result, here the
    // order 1, 0, 2, 3, 4.
    QTest::newRow("first below the second") << 0 << 2 << 1 << 0;
    QTest::newRow("last to the top") << 4 << 0 << 4 << 0;
}

void PreparedListTest::drags()
{
    QFETCH(int, source);
    QFETCH(int, destination);
    QFETCH(int, from);
    QFETCH(int, to);
    Rig rig;
    rig.panel.setRows(rows(5, true));
    QVERIFY(rig.list->model()->moveRow(QModelIndex(), source, QModelIndex(), destination));
    QCOMPARE(rig.moved.count(), 0); // only once the list has settled
    QTRY_COMPARE(rig.moved.count(), 1);
    QCOMPARE(rig.lastMove(), (QList<int>{from, to}));
    // Gives a second, late notification time to arrive, so the count of one means one request per
    // drop.
    QTest::qWait(10);
    QCOMPARE(rig.moved.count(), 1);
}

void PreparedListTest::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QList<int>>("arguments"); // empty: nothing emitted
    // The panel does not clamp: up on the first row asks for place -1 and down on the last listed
    // one for place 3. Refusing a place outside the list is left to the receiver.
    QTest::newRow("up on the first") << "up" << 0 << "move" << QList<int>{0, -1};
    QTest::newRow("up") << "up" << 2 << "move" << QList<int>{2, 1};
    QTest::newRow("down on the last") << "down" << 2 << "move" << QList<int>{2, 3};
    QTest::newRow("down") << "down" << 0 << "move" << QList<int>{0, 1};
    QTest::newRow("duplicate") << "duplicate" << 1 << "duplicate" << QList<int>{1};
    QTest::newRow("show") << "show" << 1 << "show" << QList<int>{1};
    QTest::newRow("remove") << "remove" << 1 << "remove" << QList<int>{1};
    // Remove is passed on even with no row chosen, as -1, and for the new row, as 3. The other
    // buttons stay silent for both.
    QTest::newRow("remove, no row") << "remove" << -1 << "remove" << QList<int>{-1};
    QTest::newRow("new row: duplicate") << "duplicate" << 3 << "duplicate" << QList<int>{};
    QTest::newRow("new row: up") << "up" << 3 << "move" << QList<int>{};
    QTest::newRow("new row: down") << "down" << 3 << "move" << QList<int>{};
    QTest::newRow("new row: show") << "show" << 3 << "show" << QList<int>{};
    QTest::newRow("new row: remove") << "remove" << 3 << "remove" << QList<int>{3};
    QTest::newRow("no row: duplicate") << "duplicate" << -1 << "duplicate" << QList<int>{};
}

void PreparedListTest::buttons()
{
    QFETCH(QString, button);
    QFETCH(int, row);
    QFETCH(QString, signal);
    QFETCH(QList<int>, arguments);
    Rig rig;
    rig.panel.setRows(rows(3, true));
    if (row >= 0)
        rig.clickRow(row);
    // The word in the table selects the spy; anything but the first three words means the remove
    // request.
    QSignalSpy* spy = signal == "move" ? &rig.moved
                      : signal == "duplicate" ? &rig.duplicated
                      : signal == "show" ? &rig.shown
                                         : &rig.removed;
    rig.click(button);
    // An empty argument list in the table means the button must emit nothing at all.
    QCOMPARE(spy->count(), arguments.isEmpty() ? 0 : 1);
    if (!arguments.isEmpty()) {
        QList<int> got;
        for (const QVariant& value : spy->last())
            got.append(value.toInt());
        QCOMPARE(got, arguments);
    }
    // Every other request stays silent.
    for (QSignalSpy* other : {&rig.moved, &rig.duplicated, &rig.shown, &rig.removed}) {
        if (other != spy)
            QCOMPARE(other->count(), 0);
    }
}

QTEST_MAIN(PreparedListTest)
#include "tst_preparedlist.moc"
