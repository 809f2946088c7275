// The item rows of the quote data-card form: the table of the card's items
// with its columns by template, the row buttons, the paste dialog, the item
// steps box and the rows note.
#include "ui/news/quotelibraryfields.h"

#include "news/quotes/quotejson.h"
#include "news/quotes/quotemodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tolv::ui {

using news::QuoteItem;
using news::QuoteTemplate;

namespace {

// Looks the text up in the translation context of QuoteLibraryFields, so the free functions here
// share the entries of the class's own tr calls. A text without a translation comes back
// unchanged.
QString tl(const char* text)
{
    return QCoreApplication::translate("tolv::ui::QuoteLibraryFields", text);
}

// The table header of an item key under a template.
QString columnHeader(const QString& key, QuoteTemplate t)
{
    // The same key is headed by what the template uses it for: "label" reads "이름" under Comments,
    // "날짜" under Timeline and "항목" where no case matches.
    if (key == QLatin1String("label"))
        return t == QuoteTemplate::Comments ? tl("이름")
             : t == QuoteTemplate::Number   ? tl("제목")
             : t == QuoteTemplate::Timeline ? tl("날짜")
                                            : tl("항목");
    if (key == QLatin1String("value"))
        return t == QuoteTemplate::Comments ? tl("좋아요") : t == QuoteTemplate::Number ? tl("숫자") : tl("값");
    if (key == QLatin1String("unit"))
        return t == QuoteTemplate::Bars ? tl("단위 (비우면 %)") : tl("단위");
    if (key == QLatin1String("text"))
        return t == QuoteTemplate::Comments ? tl("댓글")
             : t == QuoteTemplate::Chat     ? tl("글")
             : t == QuoteTemplate::Number   ? tl("설명")
                                            : tl("내용");
    if (key == QLatin1String("note"))
        return t == QuoteTemplate::Number ? tl("증감") : tl("시각");
    // Reached by a key that none of the cases above took, such as "side".
    return tl("쪽");
}

// The text of an item's field for a column key; empty for "side".
QString cellText(QuoteItem item, const QString& key)
{
    // The item comes by value, so the pointer leads into a local copy and the text has to be
    // copied out before returning. A null pointer means the key has no text field.
    const QString* text = news::quoteItemField(item, key);
    return text ? *text : QString();
}

} // namespace

// Builds the box with its widgets and connections but no content; refreshRows fills it in later.
// The returned box has this object as its parent, and the widgets inside belong to the box.
QGroupBox* QuoteLibraryFields::buildRows()
{
    auto* rows = new QGroupBox(this);
    rows->setObjectName(QStringLiteral("p40box_rows"));
    auto* layout = new QVBoxLayout(rows);

    table_ = new QTableWidget(0, 1, rows);
    table_->setObjectName(QStringLiteral("p40_rows"));
    table_->verticalHeader()->setDefaultSectionSize(28);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setMinimumHeight(150);
    // itemChanged also fires when code sets a cell's text. setCell relies on that to go through
    // cellChanged, which in turn has to tell filling from editing.
    connect(table_, &QTableWidget::itemChanged, this, &QuoteLibraryFields::cellChanged);
    layout->addWidget(table_, 1);

    auto* buttons = new QHBoxLayout;
    // The macro only marks the texts for translation; tl does the lookup when the buttons are
    // made. The arrows are unmarked and come back as they are.
    const char* texts[5] = {QT_TRANSLATE_NOOP("tolv::ui::QuoteLibraryFields", "추가"),
                            QT_TRANSLATE_NOOP("tolv::ui::QuoteLibraryFields", "삭제"), "▲", "▼",
                            QT_TRANSLATE_NOOP("tolv::ui::QuoteLibraryFields", "여러 줄 붙여 넣기...")};
    // The order fixes the indexes used below and in refreshRows: 0 adds, 1 removes, 2 moves up, 3
    // moves down, 4 pastes.
    const char* names[5] = {"p40_rowAdd", "p40_rowRemove", "p40_rowUp", "p40_rowDown", "p40_rowPaste"};
    for (int i = 0; i < 5; ++i) {
        rowButtons_[i] = new QPushButton(tl(texts[i]), rows);
        rowButtons_[i]->setObjectName(QLatin1String(names[i]));
        // A push button in a dialog is auto-default unless told otherwise, and Enter in a field
        // could then press it.
        rowButtons_[i]->setAutoDefault(false);
        rowButtons_[i]->setDefault(false);
        buttons->addWidget(rowButtons_[i]);
    }
    buttons->addStretch(1);
    rowButtons_[4]->setToolTip(tr("한 줄에 항목 하나, 칸은 | 로 나눕니다 (표의 칸 순서)."));
    connect(rowButtons_[0], &QPushButton::clicked, this, &QuoteLibraryFields::addRow);
    // currentRow is -1 while no cell is current, and the click then does nothing.
    connect(rowButtons_[1], &QPushButton::clicked, this, [this] {
        if (table_->currentRow() >= 0)
            removeRow(table_->currentRow());
    });
    connect(rowButtons_[2], &QPushButton::clicked, this, [this] {
        const int row = table_->currentRow();
        if (row > 0)
            moveRow(row, row - 1);
    });
    connect(rowButtons_[3], &QPushButton::clicked, this, [this] {
        const int row = table_->currentRow();
        // The last row has nowhere to go: with 3 rows, row 2 gives 3 < 3 and the click is ignored.
        if (row >= 0 && row + 1 < workingRows_.size())
            moveRow(row, row + 1);
    });
    connect(rowButtons_[4], &QPushButton::clicked, this, &QuoteLibraryFields::pasteDialog);
    layout->addLayout(buttons);

    itemSteps_ = new QCheckBox(tr("항목을 하나씩 (\"다음\"마다)"), rows);
    itemSteps_->setObjectName(QStringLiteral("p40_itemSteps"));
    // clicked comes from the user only, so the setChecked in refreshRows does not send a patch
    // back.
    connect(itemSteps_, &QCheckBox::clicked, this,
            [this](bool checked) { emit patch({{QStringLiteral("itemSteps"), checked}}, false); });
    layout->addWidget(itemSteps_);

    rowsNote_ = new QLabel(rows);
    rowsNote_->setObjectName(QStringLiteral("p40_rowsNote"));
    rowsNote_->setWordWrap(true);
    rowsNote_->setStyleSheet(QStringLiteral("color: #8b949e;"));
    layout->addWidget(rowsNote_);
    return rows;
}

// True while a line edit inside the table's viewport has the focus, which is how an open text cell
// looks. Without a focus widget the cast gives null and the answer is false.
bool QuoteLibraryFields::cellEditorOpen() const
{
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) && table_->viewport()->isAncestorOf(focus);
}

// Brings the box in line with the card without disturbing a cell that is being typed in. template_
// must already hold the new template, with the one before it passed as previous, since the
// difference decides whether the table is rebuilt.
void QuoteLibraryFields::refreshRows(const news::QuoteSettings& shown, bool force, QuoteTemplate previous)
{
    const QuoteTemplate t = template_;
    itemSteps_->setChecked(news::quoteItemSteps(shown));
    itemSteps_->setText(t == QuoteTemplate::FactCheck ? tr("판정을 따로 (\"다음\"을 누르면 판정)")
                        : t == QuoteTemplate::Versus  ? tr("B를 따로 (\"다음\"을 누르면 B)")
                                                      : tr("항목을 하나씩 (\"다음\"마다)"));

    const bool uses = news::usesItems(t);
    table_->setVisible(uses);
    for (QPushButton* button : rowButtons_)
        button->setVisible(uses);
    rowsNote_->setVisible(uses);
    // The free height goes to the rows box when the template has items, and otherwise to the last
    // entry of the layout. Both are set each time so that a change of template undoes the earlier
    // choice.
    layout_->setStretchFactor(rows_, uses ? 1 : 0);
    layout_->setStretch(layout_->count() - 1, uses ? 0 : 1);

    // While a cell is open the working rows stay as they are, because cellChanged will write the
    // typed text into them by row number.
    const bool editing = cellEditorOpen();
    if (!editing)
        workingRows_ = shown.items;
    if (uses) {
        const QStringList columns = news::quoteItemColumns(t);
        // An open editor keeps the table even when force is set. Otherwise the table stays only if
        // template, items and column count all match what it shows, as they do when a cell edit
        // comes back from the card.
        const bool keep = editing
                       || (!force && t == previous && shownRows_ == shown.items
                           && table_->columnCount() == columns.size());
        if (!keep)
            rebuildTable(shown.items);
    }

    const int most = news::maxQuoteItems(t);
    // A limit below 2 counts as 1. With a limit of 6 the button works up to 5 rows and is disabled
    // at 6.
    rowButtons_[0]->setEnabled(workingRows_.size() < (most < 2 ? 1 : most));
    rowsNote_->setText(t == QuoteTemplate::Comments || t == QuoteTemplate::Chat
                           ? tr("%1개까지 · 화면에 안 들어가면 다음 쪽으로 이어집니다. 빈 줄은 나가지 않습니다.").arg(most)
                           : tr("%1개까지 · 빈 줄은 나가지 않습니다.").arg(most));
}

// Makes headers and cells anew for the current template and notes the items in shownRows_, which
// refreshRows later compares with the card.
void QuoteLibraryFields::rebuildTable(const QList<QuoteItem>& items)
{
    const QuoteTemplate t = template_;
    shownRows_ = items;
    tableColumns_ = news::quoteItemColumns(t);
    QStringList headers;
    for (const QString& key : tableColumns_)
        headers.append(columnHeader(key, t));
    table_->clear();
    table_->setColumnCount(int(tableColumns_.size()));
    table_->setHorizontalHeaderLabels(headers);
    table_->setRowCount(int(items.size()));
    for (int row = 0; row < items.size(); ++row) {
        for (int column = 0; column < tableColumns_.size(); ++column) {
            const QString& key = tableColumns_[column];
            if (key == QLatin1String("side")) {
                // Made without a parent; setCellWidget hands the box to the table.
                auto* side = new QComboBox;
                side->addItem(tr("상대 (왼쪽)"), 0);
                side->addItem(tr("나 (오른쪽)"), 1);
                side->setCurrentIndex(items[row].side == 1 ? 1 : 0);
                // The row number is fixed in the handler, so a change in the order of rows needs
                // new boxes. activated reports the user's choices only, so setSide can set the box
                // without being called again.
                connect(side, &QComboBox::activated, this,
                        [this, row, side](int index) { setSide(row, side->itemData(index).toInt()); });
                table_->setCellWidget(row, column, side);
            } else {
                table_->setItem(row, column, new QTableWidgetItem(cellText(items[row], key)));
            }
        }
    }
    QHeaderView* header = table_->horizontalHeader();
    const qsizetype textColumn = tableColumns_.indexOf(QStringLiteral("text"));
    for (int column = 0; column < tableColumns_.size(); ++column) {
        // The "text" column takes the spare width; without one indexOf gives -1 and column 0 takes
        // it. The other columns fit their content.
        const bool stretch = textColumn < 0 ? column == 0 : column == textColumn;
        header->setSectionResizeMode(column, stretch ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
}

// Applies one edited cell: the text goes into the working row and the shown row, then the whole
// list is sent.
void QuoteLibraryFields::cellChanged(QTableWidgetItem* item)
{
    if (filling_)
        return;
    const int row = item->row();
    const int column = item->column();
    if (row < 0 || row >= workingRows_.size() || column < 0 || column >= tableColumns_.size())
        return;
    // A null field or an unchanged text ends here, so setting a cell to what it already holds
    // sends no patch.
    QString* text = news::quoteItemField(workingRows_[row], tableColumns_[column]);
    if (!text || *text == item->text())
        return;
    *text = item->text();
    // With the shown row kept equal, a refresh that brings the same items back leaves the table
    // and its current cell alone. The key has just given a field above, so it gives one here too.
    if (row < shownRows_.size())
        *news::quoteItemField(shownRows_[row], tableColumns_[column]) = item->text();
    sendRows();
}

// Sends all rows as one patch, not just the changed one. Empty texts are left out and the side is
// written only when it is 1, so a row with label "A" and value "3" becomes
// {"label":"A","value":"3"}.
void QuoteLibraryFields::sendRows()
{
    QJsonArray items;
    for (const QuoteItem& row : std::as_const(workingRows_)) {
        QJsonObject item;
        auto put = [&item](const char* key, const QString& text) {
            if (!text.isEmpty())
                item.insert(QLatin1String(key), text);
        };
        put("label", row.label);
        put("value", row.value);
        put("unit", row.unit);
        put("text", row.text);
        put("note", row.note);
        if (row.side == 1)
            item.insert(QStringLiteral("side"), 1);
        // A blank row is still sent, as an empty object, so the rows after it keep their
        // positions.
        items.append(item);
    }
    emit patch({{QStringLiteral("items"), items}}, true);
}

void QuoteLibraryFields::addRow()
{
    QuoteItem item;
    // Chat bubbles alternate, starting on the left.
    if (template_ == QuoteTemplate::Chat && !workingRows_.isEmpty())
        item.side = workingRows_.last().side == 1 ? 0 : 1;
    workingRows_.append(item);
    sendRows();
    // Comes after sendRows, because a rebuild in answer to the patch would drop the current cell.
    table_->setCurrentCell(int(workingRows_.size()) - 1, 0);
}

void QuoteLibraryFields::removeRow(int row)
{
    if (row < 0 || row >= workingRows_.size())
        return;
    workingRows_.removeAt(row);
    sendRows();
}

void QuoteLibraryFields::moveRow(int from, int to)
{
    if (from < 0 || to < 0 || from >= workingRows_.size() || to >= workingRows_.size() || from == to)
        return;
    // The row ends up at index to and the others close up: A, B, C with 2 moved to 0 becomes C, A,
    // B.
    workingRows_.move(from, to);
    sendRows();
    table_->setCurrentCell(to, 0);
}

void QuoteLibraryFields::setCell(int row, int column, const QString& text)
{
    // The table's item-changed handler applies the cell-edit rule.
    if (QTableWidgetItem* item = table_->item(row, column))
        item->setText(text);
}

// Any side other than 1 is stored as 0. Both row lists take the value, as in cellChanged.
void QuoteLibraryFields::setSide(int row, int side)
{
    if (row < 0 || row >= workingRows_.size())
        return;
    const int value = side == 1 ? 1 : 0;
    workingRows_[row].side = value;
    if (row < shownRows_.size())
        shownRows_[row].side = value;
    // The row's side box shows it too, since a refresh that finds the card
    // equal to the shown rows does not rebuild the table.
    const qsizetype sideColumn = tableColumns_.indexOf(QStringLiteral("side"));
    if (auto* box = sideColumn < 0 ? nullptr : qobject_cast<QComboBox*>(table_->cellWidget(row, int(sideColumn))))
        box->setCurrentIndex(value);
    sendRows();
}

// Replaces the whole list with the pasted lines. They are parsed into a list of their own first,
// so the present rows stay untouched until there is something to put in their place.
void QuoteLibraryFields::pasteRows(const QString& text)
{
    QList<QuoteItem> items;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        items.append(news::quoteItemFromLine(template_, line, QuoteItem()));
    }
    // A paste of nothing but blank lines leaves the rows as they were.
    if (items.isEmpty())
        return;
    if (items.size() > news::kMaxQuoteJsonItems)
        items.resize(news::kMaxQuoteJsonItems);
    workingRows_ = items;
    sendRows();
}

void QuoteLibraryFields::pasteDialog()
{
    // ok tells a cancelled dialog from one accepted with empty text; the latter ends in pasteRows
    // without a change.
    bool ok = false;
    const QString text = QInputDialog::getMultiLineText(this, tr("여러 줄 붙여 넣기"),
                                                        tr("한 줄에 항목 하나 (칸은 | 로 나눕니다)"), QString(), &ok);
    if (ok)
        pasteRows(text);
}

} // namespace tolv::ui
