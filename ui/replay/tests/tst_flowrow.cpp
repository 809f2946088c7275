// The replay panel's FlowRow offscreen with plain fixed-size widgets: on
// one line it places them exactly as a horizontal box does; narrower, it
// carries whole groups onto further lines, drops fixed spaces at a break,
// keeps a stretched item at the right end, wraps a nested row inside a line
// of its own, and reports the height it takes and its widest group.
#include "ui/replay/flowrow.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

using namespace tolv::replay;

namespace {

// A row written as words: a number is a widget that wide (24 high), "+N"
// a fixed space, "~" a stretch, "(" and ")" enclose a group.
using Words = QStringList;

QWidget* block(int width, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setFixedSize(width, 24);
    return w;
}

// Builds words into a FlowRow and the same widgets, flat, into a box with
// the same spacing; returns the widgets in order.
QList<QWidget*> fill(const Words& words, FlowRow* row, QHBoxLayout* box, QWidget* parent)
{
    QList<QWidget*> widgets;
    QHBoxLayout* group = nullptr;
    for (const QString& word : words) {
        if (word == QLatin1String("(")) {
            group = row ? row->addGroup(row->spacing()) : nullptr;
        } else if (word == QLatin1String(")")) {
            group = nullptr;
        } else if (word == QLatin1String("~")) {
            row ? row->addStretch() : box->addStretch();
        } else if (word.startsWith(u'+')) {
            row ? row->addSpacing(word.mid(1).toInt()) : box->addSpacing(word.mid(1).toInt());
        } else {
            QWidget* w = block(word.toInt(), parent);
            if (group)
                group->addWidget(w);
            else if (row)
                row->addWidget(w);
            else
                box->addWidget(w);
            widgets << w;
        }
    }
    return widgets;
}

// A window with a FlowRow of words over a stretch, width wide.
struct FlowWindow {
    QWidget window;
    FlowRow* row = new FlowRow(3);
    QList<QWidget*> widgets;

    FlowWindow(const Words& words, int width)
    {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addLayout(row);
        column->addStretch(1);
        widgets = fill(words, row, nullptr, &window);
        window.resize(width, 300);
        window.show();
        column->activate();
    }
    QRect at(int index) const { return widgets.at(index)->geometry(); }
};

} // namespace

class FlowRowTest : public QObject {
    Q_OBJECT

private slots:
    void oneLineAsABox_data();
    void oneLineAsABox();
    void wrapsWholeGroups();
    void stretchCarriesTheRightEnd();
    void nestedRowWrapsInside();
    void clearDeletesWidgets();
};

void FlowRowTest::oneLineAsABox_data()
{
    QTest::addColumn<Words>("words");
    QTest::newRow("plain") << Words{"30", "40", "50", "~"};
    QTest::newRow("spaces and a trailing stretch") << Words{"36", "+8", "26", "26", "+8", "30", "~"};
    QTest::newRow("groups") << Words{"(", "30", "30", ")", "10", "(", "80", "20", ")", "+8", "(", "42", "42", ")", "~"};
    QTest::newRow("stretch between") << Words{"260", "(", "28", "28", ")", "~", "70"};
    QTest::newRow("two stretches") << Words{"28", "~", "40", "+12", "40", "~", "34"};
}

// At a width that holds every item, each widget lies where a horizontal
// box with the same items and spacing puts it.
void FlowRowTest::oneLineAsABox()
{
    QFETCH(Words, words);
    FlowWindow flow(words, 700);
    QWidget reference;
    auto* column = new QVBoxLayout(&reference);
    column->setContentsMargins(0, 0, 0, 0);
    auto* box = new QHBoxLayout;
    box->setSpacing(3);
    column->addLayout(box);
    column->addStretch(1);
    const QList<QWidget*> expected = fill(words, nullptr, box, &reference);
    reference.resize(700, 300);
    reference.show();
    column->activate();
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(flow.at(i), expected.at(i)->geometry());
    QCOMPARE(flow.row->sizeHint().width(), box->sizeHint().width());
}

// Narrower than one line: a group that does not fit moves whole onto the
// next line, which starts at the left edge without the fixed space before
// it; the height is that of the lines, the minimum width the widest group.
void FlowRowTest::wrapsWholeGroups()
{
    // 63 + 3 + 70 = 136, then 8 + 3 + 103 would pass 200.
    FlowWindow flow({"(", "30", "30", ")", "70", "+8", "(", "50", "50", ")", "40"}, 200);
    QCOMPARE(flow.at(0), QRect(0, 0, 30, 24));
    QCOMPARE(flow.at(2), QRect(66, 0, 70, 24));
    QCOMPARE(flow.at(3), QRect(0, 27, 50, 24));
    QCOMPARE(flow.at(4), QRect(53, 27, 50, 24));
    QCOMPARE(flow.at(5), QRect(106, 27, 40, 24));
    QCOMPARE(flow.row->heightForWidth(200), 51);
    QCOMPARE(flow.row->heightForWidth(100), 24 * 4 + 3 * 3);
    QCOMPARE(flow.row->minimumSize().width(), 103);
    QCOMPARE(flow.row->sizeHint(), QSize(63 + 3 + 70 + 8 + 3 + 103 + 3 + 40, 24));
}

// A stretch before a carried item goes with it: the item keeps to the
// right end of its new line.
void FlowRowTest::stretchCarriesTheRightEnd()
{
    FlowWindow flow({"150", "(", "28", "28", ")", "~", "70"}, 250);
    QCOMPARE(flow.at(1).topLeft(), QPoint(153, 0));
    QCOMPARE(flow.at(3), QRect(180, 27, 70, 24));
}

// A nested row too wide for the rest of a line takes a line of its own and
// wraps within it; what follows starts below it.
void FlowRowTest::nestedRowWrapsInside()
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new FlowRow(3);
    column->addLayout(row);
    column->addStretch(1);
    QWidget* first = block(100, &window);
    row->addWidget(first);
    auto* inner = new FlowRow(2);
    row->addRow(inner);
    QList<QWidget*> angles;
    for (int i = 0; i < 4; ++i) {
        QHBoxLayout* group = inner->addGroup(2);
        angles << block(70, &window);
        group->addWidget(angles.last());
        inner->addSpacing(6);
    }
    QWidget* last = block(40, &window);
    row->addWidget(last);
    window.resize(200, 300);
    window.show();
    column->activate();
    QCOMPARE(first->geometry(), QRect(0, 0, 100, 24));
    // Two angle groups a line (70 + 6 + 2 + 70 = 148; a third would pass
    // 200), the lines 2 apart as the nested row's spacing says.
    QCOMPARE(angles.at(0)->geometry(), QRect(0, 27, 70, 24));
    QCOMPARE(angles.at(1)->geometry(), QRect(78, 27, 70, 24));
    QCOMPARE(angles.at(2)->geometry(), QRect(0, 53, 70, 24));
    QCOMPARE(angles.at(3)->geometry(), QRect(78, 53, 70, 24));
    QCOMPARE(last->geometry(), QRect(0, 80, 40, 24));
    QCOMPARE(row->heightForWidth(200), 104);
    // Wide enough, the nested row is one group among the others.
    window.resize(600, 300);
    column->activate();
    QCOMPARE(angles.at(0)->geometry(), QRect(103, 0, 70, 24));
    QCOMPARE(last->geometry().topLeft(), QPoint(103 + 4 * (70 + 6) + 3 * 2 + 3, 0));
}

void FlowRowTest::clearDeletesWidgets()
{
    FlowWindow flow({"(", "30", "30", ")", "+6", "40"}, 300);
    QList<QPointer<QWidget>> widgets(flow.widgets.cbegin(), flow.widgets.cend());
    flow.row->clear();
    QCOMPARE(flow.row->count(), 0);
    for (const QPointer<QWidget>& w : widgets)
        QVERIFY(w.isNull());
}

QTEST_MAIN(FlowRowTest)
#include "tst_flowrow.moc"
