/*
 * Rebuilds a list widget from display rows and turns selections, buttons and drags into signals
 * that carry row numbers. Each item stores its Row::index under Qt::UserRole, where a negative
 * value marks the new item for later checks. updating_ is set while the panel changes the list
 * itself, so those changes do not come back as user choices or drops. A drag works the other way
 * round: the list reorders itself first, dropped defers to the event loop, and settled derives the
 * move to report from the new order.
 */
#include "ui/news/preparedlistpanel.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// An invalid colour gives an empty text, which keeps "no colour set" distinct from black,
// "#FF000000", in the row signature.
QString colourText(const QColor& colour)
{
    return colour.isValid() ? colour.name(QColor::HexArgb).toUpper() : QString();
}

} // namespace

PreparedListPanel::PreparedListPanel(const PreparedListLabels& labels, QToolButton* newButton, QWidget* parent)
    : QGroupBox(parent)
    , newButton_(newButton)
    , title_(labels.title)
{
    setObjectName(QStringLiteral("preparedListPanel"));
    // Works this early because setCount needs only title_, which the initializer list has already
    // filled.
    setCount(0);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(4);
    outer->setContentsMargins(8, 6, 8, 6);

    auto* top = new QHBoxLayout;
    outer->addLayout(top, 1);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("preparedList"));
    list_->setIconSize(QSize(88, 50));
    list_->setTextElideMode(Qt::ElideRight);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setMinimumHeight(110);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setDefaultDropAction(Qt::MoveAction);
    list_->setToolTip(labels.listToolTip);
    top->addWidget(list_, 1);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    top->addLayout(column);
    // newButton may be null. Otherwise the panel becomes its parent, and so its owner, and
    // replaces its object name.
    if (newButton_) {
        newButton_->setParent(this);
        newButton_->setObjectName(QStringLiteral("listNew"));
        newButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(newButton_);
    }
    QPushButton* duplicate = addButton(QStringLiteral("duplicate"), QStringLiteral("listDuplicate"), tr("복제"));
    column->addWidget(duplicate);
    QPushButton* remove = addButton(QStringLiteral("remove"), QStringLiteral("listRemove"), tr("삭제"));
    column->addWidget(remove);
    auto* moves = new QHBoxLayout;
    moves->setSpacing(4);
    QPushButton* up = addButton(QStringLiteral("up"), QStringLiteral("listUp"), QStringLiteral("▲"));
    QPushButton* down = addButton(QStringLiteral("down"), QStringLiteral("listDown"), QStringLiteral("▼"));
    up->setToolTip(tr("위로"));
    down->setToolTip(tr("아래로"));
    for (QPushButton* move : {up, down}) {
        move->setMinimumWidth(36);
        moves->addWidget(move);
    }
    column->addLayout(moves);
    QPushButton* paste = addButton(QStringLiteral("paste"), QStringLiteral("listPaste"), labels.pasteText);
    paste->setToolTip(labels.pasteToolTip);
    column->addWidget(paste);

    fileButton_ = new QToolButton(this);
    fileButton_->setObjectName(QStringLiteral("listFile"));
    fileButton_->setText(tr("목록 파일") + QStringLiteral("  ▾"));
    fileButton_->setPopupMode(QToolButton::InstantPopup);
    fileButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The selector matches by object name, so renaming listFile brings the menu arrow back beside
    // the "▾" in the text.
    fileButton_->setStyleSheet(QStringLiteral("QToolButton#listFile::menu-indicator { image: none; width: 0px; }"));
    fileButton_->setToolTip(labels.fileToolTip);
    auto* fileMenu = new QMenu(fileButton_);
    connect(fileMenu->addAction(labels.saveText), &QAction::triggered, this, &PreparedListPanel::saveListRequested);
    connect(fileMenu->addAction(labels.loadText), &QAction::triggered, this, &PreparedListPanel::loadListRequested);
    fileButton_->setMenu(fileMenu);
    column->addWidget(fileButton_);
    column->addStretch(1);

    auto* steps = new QHBoxLayout;
    QPushButton* previous = addButton(QStringLiteral("previous"), QStringLiteral("listPrevious"), labels.previousText);
    QPushButton* next = addButton(QStringLiteral("next"), QStringLiteral("listNext"), labels.nextText);
    QPushButton* show = addButton(QStringLiteral("show"), QStringLiteral("listShow"), labels.showText);
    previous->setToolTip(labels.navigationToolTip);
    next->setToolTip(labels.navigationToolTip);
    show->setToolTip(labels.showToolTip);
    steps->addWidget(previous);
    steps->addWidget(next);
    steps->addWidget(show);
    steps->addStretch(1);
    outer->addLayout(steps);

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("listNote"));
    note_->setWordWrap(true);
    note_->setStyleSheet(QStringLiteral("color: #8b949e;"));
    outer->addWidget(note_);

    // Collects object names, not the short names that button() looks up; newButton_ is listed only
    // when there is one.
    controls_ = {list_->objectName()};
    if (newButton_)
        controls_ << newButton_->objectName();
    controls_ << duplicate->objectName() << remove->objectName() << up->objectName() << down->objectName()
              << paste->objectName() << fileButton_->objectName() << previous->objectName()
              << next->objectName() << show->objectName() << note_->objectName();

    // Row -1, which a cleared selection reports, is dropped here. The new item's row does pass, so
    // a receiver of rowChosen can get a row for which isNewRow is true.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!updating_ && row >= 0)
            emit rowChosen(row);
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int row = list_->row(item);
        if (row >= 0 && !isNewRow(row))
            emit rowActivated(row);
    });
    connect(duplicate, &QPushButton::clicked, this, [this] {
        if (const int row = listedCurrent(); row >= 0)
            emit duplicateRequested(row);
    });
    // Unlike duplicate, up, down and show, this sends the current row unfiltered: it can be the
    // new item's row, or -1 when nothing is current.
    connect(remove, &QPushButton::clicked, this, [this] { emit removeRequested(list_->currentRow()); });
    // The target is not clamped: on row 0 this asks for a move from 0 to -1, and down on the last
    // listed row asks for the row after it. The receiver has to check the range.
    connect(up, &QPushButton::clicked, this, [this] {
        if (const int row = listedCurrent(); row >= 0)
            emit moveRequested(row, row - 1);
    });
    connect(down, &QPushButton::clicked, this, [this] {
        if (const int row = listedCurrent(); row >= 0)
            emit moveRequested(row, row + 1);
    });
    connect(paste, &QPushButton::clicked, this, &PreparedListPanel::pasteRequested);
    connect(previous, &QPushButton::clicked, this, &PreparedListPanel::previousRequested);
    connect(next, &QPushButton::clicked, this, &PreparedListPanel::nextRequested);
    connect(show, &QPushButton::clicked, this, [this] {
        if (const int row = listedCurrent(); row >= 0)
            emit showRequested(row);
    });
    // An internal move can reach the model as a row move or as an insert followed by a removal, so
    // both signals lead to dropped.
    connect(list_->model(), &QAbstractItemModel::rowsMoved, this, &PreparedListPanel::dropped);
    connect(list_->model(), &QAbstractItemModel::rowsRemoved, this, &PreparedListPanel::dropped);
}

// name is the key for button(), objectName the widget's own name. Auto-default is switched off so
// that Enter in a surrounding dialog does not press one of these buttons.
QPushButton* PreparedListPanel::addButton(const QString& name, const QString& objectName, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    buttons_.append({name, button});
    return button;
}

// Plain replacement leaves a title without "%1" unchanged, whereas QString::arg would print a
// warning for it.
void PreparedListPanel::setCount(int n)
{
    setTitle(QString(title_).replace(QStringLiteral("%1"), QString::number(n)));
}

void PreparedListPanel::setRows(const QList<Row>& rows)
{
    // Seven text pieces per row make up the signature, so a field added to Row must be added here
    // too, or a change in it alone would not redraw the list. The two flags share one number: 3 is
    // current and on air, 2 only current, 1 only on air.
    QStringList pieces;
    pieces.reserve(rows.size() * 7);
    for (const Row& row : rows) {
        pieces << row.text << QString::number(row.icon.cacheKey()) << QString::number(row.index)
               << QString::number(2 * int(row.current) + int(row.onAir)) << colourText(row.foreground)
               << colourText(row.background) << row.toolTip;
    }
    QString signature = pieces.join(QChar(0x1F));
    // The count is compared as well because the signature starts empty and is emptied after a
    // drag, and an empty signature is also what zero rows give.
    if (signature == rowsSignature_ && rows.size() == list_->count())
        return;

    rowsSignature_ = std::move(signature);
    // The former value is put back at the end rather than false, so a call made while updating_ is
    // already set does not end the outer silence early.
    const bool wasUpdating = updating_;
    updating_ = true;
    const int scroll = list_->verticalScrollBar()->value();
    // The selection is remembered by position, not by item: with row 4 current and only three new
    // rows, nothing is selected again.
    const int current = list_->currentRow();
    list_->clear();
    for (const Row& row : rows) {
        auto* item = new QListWidgetItem(row.icon, row.text, list_);
        item->setData(Qt::UserRole, row.index);
        QFont font = list_->font();
        // The new item lacks ItemIsDragEnabled and cannot be dragged. Neither kind gets
        // ItemIsDropEnabled, so a drop lands between rows and not on one.
        if (row.index < 0) {
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            font.setItalic(true);
            item->setForeground(QColor(0x58, 0xa6, 0xff));
        } else {
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
        }
        // onAir colours the text only on a current row. The row's own foreground is applied
        // afterwards and so wins over both built-in colours.
        if (row.current) {
            font.setWeight(QFont::Bold);
            if (row.onAir)
                item->setForeground(QColor(0xff, 0x8a, 0x80));
        }
        item->setFont(font);
        if (row.foreground.isValid())
            item->setForeground(row.foreground);
        if (row.background.isValid())
            item->setBackground(row.background);
        if (!row.toolTip.isEmpty())
            item->setToolTip(row.toolTip);
    }
    // Selecting scrolls the row into view, so the scroll position comes
    // back last, once the list has laid out its new items.
    if (current >= 0 && current < list_->count())
        list_->setCurrentRow(current);
    list_->doItemsLayout();
    list_->verticalScrollBar()->setValue(scroll);
    updating_ = wasUpdating;
}

void PreparedListPanel::setCurrentRow(int row)
{
    const bool wasUpdating = updating_;
    updating_ = true;
    list_->setCurrentRow(row >= 0 && row < list_->count() ? row : -1);
    updating_ = wasUpdating;
}

int PreparedListPanel::currentRow() const
{
    return list_->currentRow();
}

// A negative result has two meanings, a row out of range or the new item; isNewRow tells them
// apart, since it is false for a row out of range.
int PreparedListPanel::itemIndex(int row) const
{
    if (row < 0 || row >= list_->count())
        return -1;
    return list_->item(row)->data(Qt::UserRole).toInt();
}

bool PreparedListPanel::isNewRow(int row) const
{
    return row >= 0 && row < list_->count() && list_->item(row)->data(Qt::UserRole).toInt() < 0;
}

// Keeps the new item out of duplicate, up, down and show, whose receivers get a listed row or no
// signal at all.
int PreparedListPanel::listedCurrent() const
{
    const int row = list_->currentRow();
    return row >= 0 && !isNewRow(row) ? row : -1;
}

void PreparedListPanel::setNote(const QString& text)
{
    note_->setText(text);
}

void PreparedListPanel::setNavigationEnabled(bool on)
{
    for (const QString& name : {QStringLiteral("previous"), QStringLiteral("next")}) {
        if (QPushButton* b = button(name))
            b->setEnabled(on);
    }
}

// Only push buttons made by addButton are found; the new and file buttons are tool buttons and
// give null.
QPushButton* PreparedListPanel::button(const QString& name) const
{
    for (const auto& [key, b] : buttons_) {
        if (key == name)
            return b;
    }
    return nullptr;
}

void PreparedListPanel::dropped()
{
    if (updating_ || settlePending_)
        return;
    // A drop may change the model in several steps; the order is read once,
    // after the list has settled.
    settlePending_ = true;
    // A zero timer fires from the event loop, after the drop handler has returned. With the panel
    // as its context it does not fire once the panel is destroyed.
    QTimer::singleShot(0, this, &PreparedListPanel::settled);
}

void PreparedListPanel::settled()
{
    settlePending_ = false;
    // The list no longer matches the rows last set. Without this, an editor that rejects the move
    // and sends the same rows again would be skipped, and the dragged order would stay on screen.
    rowsSignature_.clear();
    QList<int> order;
    for (int i = 0; i < list_->count(); ++i) {
        const int index = list_->item(i)->data(Qt::UserRole).toInt();
        if (index >= 0)
            order.append(index);
    }
    // Before the drag the listed indices ran 0, 1, 2 and so on, so first and last enclose the rows
    // that shifted. Dragging 1 to the end of four gives 0 2 3 1: first 1, last 3, order[1] is 2,
    // so the move is 1 to 3. Dragging 3 up gives 0 3 1 2: order[1] is 3, equal to last, so the
    // move is 3 to 1.
    int first = -1;
    int last = -1;
    for (int i = 0; i < order.size(); ++i) {
        if (order[i] != i) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // The listed order can be intact although the view changed, as when the last item is dropped
    // below the new one. The pair -1, -1 still tells the editor that a drop took place.
    if (first < 0)
        emit moveRequested(-1, -1);
    else if (order[first] == last)
        emit moveRequested(last, first);
    else
        emit moveRequested(first, last);
}

} // namespace tolv::ui

#include "moc_preparedlistpanel.cpp"
