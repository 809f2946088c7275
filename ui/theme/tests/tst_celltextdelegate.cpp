// The cell delegate that keeps laid-out text, checked against the standard
// delegate on pixels: the same table, painted offscreen by each under the
// application's style, with short, long, wrapped, multi-line, right-to-left
// and Korean texts, every alignment, fonts, colours, selected rows, check
// boxes and icons (left to the style), narrow and wide columns, every elide
// mode, word wrap on and off, disabled, and under the light pane's style
// sheet; painted twice, so that the kept layouts draw too.
#include "i18n/fonts.h"
#include "ui/theme/celltextdelegate.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QTest>

using namespace tolv;

namespace {

// Twelve rows. U+009C is the character with which Qt separates a longer text from its shorter
// alternative; the empty string covers a cell without text.
const QStringList kTexts{
    QStringLiteral("a"),
    QStringLiteral("short"),
    QStringLiteral("run 12 row 345 cell 6"),
    QStringLiteral("A rather long sentence that does not fit in a narrow column at all"),
    QStringLiteral("데이터 소스 행 이름"),
    QStringLiteral("שלום עולם"),
    QStringLiteral("line one\nline two\nline three"),
    QStringLiteral("Supercalifragilisticexpialidocious"),
    QStringLiteral("  padded  "),
    QStringLiteral("long | short alternatives") + QChar(0x9c) + QStringLiteral("alt"),
    QStringLiteral("12,345.67"),
    QString(),
};

// Eight columns, so the table has 96 cells and each text meets each alignment once.
const QList<int> kAlignments{
    int(Qt::AlignLeft | Qt::AlignVCenter),   int(Qt::AlignRight | Qt::AlignVCenter),
    int(Qt::AlignHCenter | Qt::AlignVCenter), int(Qt::AlignLeft | Qt::AlignTop),
    int(Qt::AlignRight | Qt::AlignBottom),    int(Qt::AlignCenter),
    int(Qt::AlignJustify | Qt::AlignVCenter), int(Qt::AlignLeading | Qt::AlignBottom),
};

// A table of every text in every alignment, some cells with a font, a
// colour, a background, a check box or an icon of their own.
void fill(QTableWidget& table)
{
    table.setColumnCount(int(kAlignments.size()));
    table.setRowCount(int(kTexts.size()));
    QPixmap icon(12, 12);
    icon.fill(QColor(0x2a, 0x6d, 0xc0));
    for (int r = 0; r < kTexts.size(); ++r) {
        for (int c = 0; c < kAlignments.size(); ++c) {
            auto* item = new QTableWidgetItem(kTexts.at(r));
            item->setTextAlignment(Qt::Alignment(kAlignments.at(c)));
            // Moving three kinds on per row spreads the variations over different columns: row 0
            // has the bold font in column 1, row 1 has the check box in column 2. Kinds 0 and 7 to
            // 10 stay plain.
            const int kind = (r * 3 + c) % 11;
            if (kind == 1) {
                QFont bold = table.font();
                bold.setBold(true);
                item->setFont(bold);
            } else if (kind == 2) {
                QFont big = table.font();
                big.setPixelSize(19);
                item->setFont(big);
            } else if (kind == 3) {
                item->setForeground(QColor(0xc0, 0x30, 0x30));
            } else if (kind == 4) {
                item->setBackground(QColor(0xe0, 0xf0, 0xd0));
            } else if (kind == 5) {
                item->setCheckState(Qt::Checked);
            } else if (kind == 6) {
                item->setIcon(icon);
            }
            table.setItem(r, c, item);
        }
    }
}

} // namespace

class CellTextDelegateTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots and skips them if it fails, so all the images
    // are made with the same fonts and theme.
    void initTestCase()
    {
        QVERIFY(fonts::ensureBundled());
        theme::apply(*qApp);
    }

    // Qt Test finds this by its name and runs samePixelsAsTheStyle() once for each row. QFETCH
    // there must use the same column names and types, and the values of a row follow the order of
    // the columns.
    void samePixelsAsTheStyle_data()
    {
        QTest::addColumn<int>("columnWidth");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("elide");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<bool>("lightPane");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("default") << 100 << 30 << true << int(Qt::ElideRight) << false << false << true;
        QTest::newRow("light pane") << 100 << 30 << true << int(Qt::ElideRight) << false << true << true;
        QTest::newRow("no wrap") << 100 << 30 << false << int(Qt::ElideRight) << false << true << true;
        QTest::newRow("narrow") << 31 << 30 << true << int(Qt::ElideRight) << false << true << true;
        QTest::newRow("wide, tall") << 260 << 64 << true << int(Qt::ElideRight) << false << true << true;
        // The 14-pixel rows are lower than the 19-pixel font that fill() gives some cells, so text
        // that is too tall is compared as well.
        QTest::newRow("low rows") << 120 << 14 << true << int(Qt::ElideRight) << false << false << true;
        QTest::newRow("elide left") << 90 << 30 << false << int(Qt::ElideLeft) << false << true << true;
        QTest::newRow("elide middle") << 90 << 44 << true << int(Qt::ElideMiddle) << false << true << true;
        QTest::newRow("no eliding") << 90 << 30 << false << int(Qt::ElideNone) << false << true << true;
        QTest::newRow("right to left") << 110 << 30 << true << int(Qt::ElideRight) << true << true << true;
        QTest::newRow("disabled") << 100 << 30 << true << int(Qt::ElideRight) << false << true << false;
    }
    // Grabs one table three times: twice with the delegate under test, then with the standard one.
    // Nothing but the delegate may change between the grabs, or the comparison says nothing about
    // it.
    void samePixelsAsTheStyle()
    {
        QFETCH(int, columnWidth);
        QFETCH(int, rowHeight);
        QFETCH(bool, wrap);
        QFETCH(int, elide);
        QFETCH(bool, rightToLeft);
        QFETCH(bool, lightPane);
        QFETCH(bool, enabled);

        QWidget pane;
        if (lightPane)
            theme::applyLightPane(&pane);
        auto* table = new QTableWidget(&pane);
        fill(*table);
        table->setWordWrap(wrap);
        table->setTextElideMode(Qt::TextElideMode(elide));
        table->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        table->horizontalHeader()->setDefaultSectionSize(columnWidth);
        table->verticalHeader()->setDefaultSectionSize(rowHeight);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setEnabled(enabled);
        // A grab holds only what is visible, so the table is made large enough for all cells, with
        // 80 and 40 pixels over for the headers: 880 × 400 in the default row.
        table->resize(80 + columnWidth * int(kAlignments.size()), 40 + rowHeight * int(kTexts.size()));
        pane.resize(table->size());
        pane.show();
        table->selectRow(2);
        // Select without Clear adds to the selection, so rows 0, 1, 2 and 6 end up selected, the
        // last one with the multi-line text.
        for (const int row : {0, 1, 6})
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Handles the pending show and layout events now, so that they cannot alter the table
        // between two grabs.
        QCoreApplication::processEvents();

        // The view does not take ownership of a delegate; the table as parent deletes it.
        auto* kept = new ui::CellTextDelegate(table);
        table->setItemDelegate(kept);
        const QImage first = table->viewport()->grab().toImage();
        // Shows that the first grab really left layouts behind. Without this the test would also
        // pass with a delegate that kept nothing, and the second grab would prove no more than the
        // first.
        QVERIFY(kept->kept() > int(kTexts.size()));
        const QImage again = table->viewport()->grab().toImage();
        table->setItemDelegate(new QStyledItemDelegate(table));
        const QImage style = table->viewport()->grab().toImage();
        QCOMPARE(first, style);
        QCOMPARE(again, style);
    }

    // Past its bound the delegate starts again, and still draws the same.
    void boundedKeep()
    {
        QTableWidget table(1, 1);
        auto* kept = new ui::CellTextDelegate(&table);
        table.setItemDelegate(kept);
        table.resize(200, 80);
        table.show();
        // Runs kMaxKept + 6 times, each time with a new text, so the bound is passed once.
        for (int i = 0; i <= ui::CellTextDelegate::kMaxKept + 5; ++i) {
            // Only the first pass finds no item and makes one; later passes change its text.
            table.item(0, 0) ? table.item(0, 0)->setText(QString::number(i))
                             : table.setItem(0, 0, new QTableWidgetItem(QString::number(i)));
            // The grab forces a paint, and painting is what makes the delegate keep a layout.
            table.viewport()->grab();
            QVERIFY(kept->kept() <= ui::CellTextDelegate::kMaxKept);
        }
        // The first kMaxKept texts fill the store, the next one makes it start again at 1, and the
        // five after that bring it to 6. Dropping only the oldest entry would leave it full
        // instead.
        QCOMPARE(kept->kept(), 6);
        // The last text is already kept, so this image is drawn from the store after its restart.
        const QImage drawn = table.viewport()->grab().toImage();
        table.setItemDelegate(new QStyledItemDelegate(&table));
        QCOMPARE(drawn, table.viewport()->grab().toImage());
    }
};

// Creates the QApplication that initTestCase() reaches through qApp and that widgets need before
// they are built.
QTEST_MAIN(CellTextDelegateTest)
#include "tst_celltextdelegate.moc"
