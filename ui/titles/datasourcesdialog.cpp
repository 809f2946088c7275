/*
 * Shows the engine's data sources in one shared window: a chip for each source, its current table,
 * and controls for row stepping, automatic advance and refresh. Edits go out as dispatched
 * functions; the engine stays the owner of the data and its dataSourcesChanged signal brings each
 * change back through rebuild(). The window itself remembers only the name of the shown source and
 * a copy of the table last drawn. While rebuild() writes engine values into the controls,
 * rebuilding_ keeps their signals from being sent back as edits. Adding, editing, importing and
 * exporting run through modal forms and file dialogs started from here.
 */
#include "ui/titles/datasourcesdialog.h"

#include "datasources/datasourcesarea.h"
#include "datasources/parse.h"
#include "engine/engine.h"
#include "platform/files.h"
#include "ui/kit/dialog.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/celltextdelegate.h"
#include "ui/theme/theme.h"
#include "ui/titles/datasourcelist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// The one open window. The QPointer turns null by itself when the window is deleted, and it is
// returned by reference so that callers can assign to it.
QPointer<DataSourcesDialog>& openDialog()
{
    static QPointer<DataSourcesDialog> dialog;
    return dialog;
}

QString flag(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// Null without the data sources area, which callers treat like an empty set.
const DataSourceSet* sourcesOf(const Engine& engine)
{
    const auto* area = engine.area<datasources::DataSourcesArea>();
    return area ? &area->sources() : nullptr;
}

// File dialog filter for a source type; types not named here get the text filter.
QString fileFilter(const QString& type)
{
    if (type == QLatin1String("XML") || type == QLatin1String("RSS"))
        return DataSourcesDialog::tr("XML (*.xml *.rss);;모든 파일 (*)");
    if (type == QLatin1String("JSON"))
        return DataSourcesDialog::tr("JSON (*.json);;모든 파일 (*)");
    if (type == QLatin1String("Excel/CSV"))
        return DataSourcesDialog::tr("표 (*.xlsx *.xlsm *.ods *.csv *.tsv);;모든 파일 (*)");
    return DataSourcesDialog::tr("텍스트 (*.txt);;모든 파일 (*)");
}

const QString kChosenChip = QStringLiteral("QPushButton { background: %1; color: white; }").arg(QLatin1String("#0b6b1c"));

} // namespace

// Creates the window on the first call and otherwise brings the existing one to the front. The
// parent counts only on creation; an existing window keeps its own.
DataSourcesDialog* DataSourcesDialog::open(PanelContext& context, QWidget* parent)
{
    QPointer<DataSourcesDialog>& dialog = openDialog();
    if (!dialog)
        dialog = new DataSourcesDialog(context, parent);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

DataSourcesDialog* DataSourcesDialog::openOver(PanelContext& context, QDialog* modal)
{
    QPointer<DataSourcesDialog>& dialog = openDialog();
    if (dialog && dialog->parentWidget() != modal) {
        // A window blocked by the modal dialog takes no input: it moves over it.
        dialog->hide();
        // The window flags are passed again because setParent(parent) alone would drop them and
        // embed the window as a plain child widget. The call leaves the window hidden until open()
        // shows it. From here on the modal dialog owns the window and takes it along when it is
        // deleted.
        dialog->setParent(modal, dialog->windowFlags());
    }
    if (!dialog)
        dialog = new DataSourcesDialog(context, modal);
    // Set before open() shows the window, since Qt applies a changed modality only when a window
    // is next shown.
    dialog->setWindowModality(Qt::WindowModal);
    return open(context, modal);
}

DataSourcesDialog* DataSourcesDialog::current()
{
    return openDialog();
}

DataSourcesDialog::DataSourcesDialog(PanelContext& context, QWidget* parent)
    : Dialog(context, parent)
{
    setWindowTitle(tr("데이터 소스"));
    setModal(false);
    resize(860, 520);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    add_ = new QToolButton(this);
    add_->setObjectName(QStringLiteral("addSource"));
    add_->setText(QStringLiteral("+"));
    add_->setFixedSize(44, 40);
    QFont plus = theme::uiFont(22);
    plus.setBold(true);
    add_->setFont(plus);
    add_->setToolTip(tr("데이터 소스 추가"));
    add_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(add_);
    for (const QString& type : datasources::typeNames()) {
        // Only the label is translated; the action below captures the untranslated type name,
        // which is what DataSourceAdd receives.
        QAction* action = menu->addAction(type == QLatin1String("Text") ? tr("텍스트") : type);
        if (type == QLatin1String("ZoomChat")) {
            action->setEnabled(false);
            action->setToolTip(tr("Zoom 입력과 함께 구현합니다"));
        }
        connect(action, &QAction::triggered, this, [this, type] { addSource(type); });
    }
    menu->setToolTipsVisible(true);
    menu->addSeparator();
    connect(menu->addAction(tr("가져오기...")), &QAction::triggered, this, [this] { importSources(); });
    connect(menu->addAction(tr("내보내기...")), &QAction::triggered, this, [this] { exportSources(); });
    connect(menu->addAction(tr("모두 제거")), &QAction::triggered, this, [this] { removeAll(); });
    add_->setMenu(menu);
    top->addWidget(add_);
    chipRow_ = new QHBoxLayout;
    top->addLayout(chipRow_);
    top->addStretch(1);
    top->addWidget(new QLabel(tr("표"), this));
    tables_ = new QComboBox(this);
    tables_->setObjectName(QStringLiteral("tables"));
    tables_->setMinimumWidth(140);
    top->addWidget(tables_);
    settings_ = new QPushButton(tr("설정"), this);
    remove_ = new QPushButton(tr("삭제"), this);
    top->addWidget(settings_);
    top->addWidget(remove_);
    layout->addLayout(top);

    view_ = new QTableWidget(this);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->horizontalHeader()->setStretchLastSection(true);
    // An automatic advance repaints two rows; their cells' texts are laid
    // out once, not at every repaint.
    view_->setItemDelegate(new CellTextDelegate(view_));
    layout->addWidget(view_, 1);

    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("error"));
    error_->setStyleSheet(QStringLiteral("color: #e5484d;"));
    layout->addWidget(error_);

    auto* bottom = new QHBoxLayout;
    previous_ = new QPushButton(QStringLiteral("⏮"), this);
    previous_->setToolTip(tr("이전 행"));
    next_ = new QPushButton(QStringLiteral("⏭"), this);
    next_->setToolTip(tr("다음 행"));
    autoNext_ = new QPushButton(tr("자동 다음"), this);
    autoNext_->setCheckable(true);
    seconds_ = new QSpinBox(this);
    seconds_->setObjectName(QStringLiteral("seconds"));
    seconds_->setRange(1, 3600);
    seconds_->setSuffix(tr(" 초"));
    loop_ = new QPushButton(tr("반복"), this);
    loop_->setCheckable(true);
    pause_ = new QPushButton(QStringLiteral("‖"), this);
    pause_->setCheckable(true);
    pause_->setToolTip(tr("데이터 갱신 일시정지"));
    refresh_ = new QSpinBox(this);
    refresh_->setObjectName(QStringLiteral("refresh"));
    refresh_->setRange(100, 600000);
    refresh_->setSingleStep(100);
    bottom->addWidget(previous_);
    bottom->addWidget(next_);
    bottom->addSpacing(16);
    bottom->addWidget(autoNext_);
    bottom->addWidget(seconds_);
    bottom->addWidget(loop_);
    bottom->addStretch(1);
    bottom->addWidget(pause_);
    bottom->addWidget(new QLabel(tr("데이터 갱신 간격"), this));
    bottom->addWidget(refresh_);
    bottom->addWidget(new QLabel(tr("밀리초"), this));
    layout->addLayout(bottom);

    // Return in the boxes finishes an edit; it presses no button.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    // Engine changes from any origin arrive here, including those this window caused itself.
    connect(&engine(), &Engine::dataSourcesChanged, this, &DataSourcesDialog::rebuild);
    connect(tables_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // rebuild() clears and refills this list; without the guard each step would be dispatched
        // as a table choice. The empty text comes from a list with no current entry.
        if (!rebuilding_ && !text.isEmpty())
            set(QStringLiteral("Table"), text);
    });
    connect(view_, &QTableWidget::cellClicked, this, [this](int row, int) { cellClicked(row); });
    connect(settings_, &QPushButton::clicked, this, [this] {
        if (!currentName_.isEmpty())
            editSource(currentName_);
    });
    connect(remove_, &QPushButton::clicked, this, &DataSourcesDialog::removeShown);
    // Reads currentName_ at the moment of the click, so the connections need not be remade when
    // another source is shown.
    const auto step = [this](const QString& function) {
        this->context().dispatch(function, QString(), currentName_);
    };
    connect(previous_, &QPushButton::clicked, this, [step] { step(QStringLiteral("DataSourcePreviousRow")); });
    connect(next_, &QPushButton::clicked, this, [step] { step(QStringLiteral("DataSourceNextRow")); });
    // toggled also fires for setChecked(), which rebuild() calls, so the guard is needed here as
    // it is for loop and pause.
    connect(autoNext_, &QPushButton::toggled, this, [this, step](bool on) {
        if (!rebuilding_)
            step(on ? QStringLiteral("DataSourceAutoNextOn") : QStringLiteral("DataSourceAutoNextOff"));
    });
    connect(seconds_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!rebuilding_)
            set(QStringLiteral("AutoNextSeconds"), QString::number(value));
    });
    connect(loop_, &QPushButton::toggled, this, [this](bool on) {
        if (!rebuilding_)
            set(QStringLiteral("Loop"), flag(on));
    });
    connect(pause_, &QPushButton::toggled, this, [this](bool on) {
        if (!rebuilding_)
            set(QStringLiteral("Paused"), flag(on));
    });
    // Sent when editing ends, not at each keystroke: typing 1500 would otherwise pass through 150
    // and set that interval first. setValue() does not emit editingFinished, so no rebuilding_
    // guard is needed.
    connect(refresh_, &QSpinBox::editingFinished, this,
            [this] { set(QStringLiteral("RefreshMs"), QString::number(refresh_->value())); });

    // The constructor registers the window itself, so current() finds it however it was created.
    openDialog() = this;
    rebuild();
}

Engine& DataSourcesDialog::engine() const
{
    return context().engine();
}

// Null without the area or when it has no such source. The pointer belongs to the engine's set;
// look it up again after a dispatch or a modal dialog.
const DataSource* DataSourcesDialog::find(const QString& name) const
{
    const auto* area = engine().area<datasources::DataSourcesArea>();
    return area ? area->find(name) : nullptr;
}

void DataSourcesDialog::addChips(const QStringList& names)
{
    // Hidden at once but deleted later, because this can run inside a chip's own click: the click
    // calls selectSource(), which calls rebuild(). Deleting the sender there would pull it away
    // under its signal.
    for (QPushButton* chip : std::as_const(chips_)) {
        chip->hide();
        chip->deleteLater();
    }
    chips_.clear();
    for (const QString& name : names) {
        auto* chip = new QPushButton(name, this);
        chip->setCheckable(true);
        chip->setAutoDefault(false);
        connect(chip, &QPushButton::clicked, this, [this, name] { selectSource(name); });
        chipRow_->addWidget(chip);
        chip->show();
        chips_.append(chip);
    }
    // Kept in step with chips_: entry i of both lists is the same source, which rebuild() relies
    // on when it marks the chosen chip.
    chipNames_ = names;
}

// Brings the whole window in line with the engine. It is called for each engine change and after a
// change of currentName_, so it touches only what differs where a needless update would repaint or
// lose state.
void DataSourcesDialog::rebuild()
{
    // From here until the flag is cleared, the guarded handlers ignore the signals set off by the
    // writes below.
    rebuilding_ = true;
    const DataSourceSet* set = sourcesOf(engine());
    const DataSource* shown = find(currentName_);
    // The shown source may have been removed or renamed. The first source then takes its place, or
    // none if the set is empty, and currentName_ follows.
    if (!shown) {
        shown = set && !set->sources.isEmpty() ? &set->sources.first() : nullptr;
        currentName_ = shown ? shown->name : QString();
    }

    QStringList names;
    if (set) {
        for (const DataSource& source : set->sources)
            names.append(source.name);
    }
    // Chips are remade only when the list of names changed.
    if (names != chipNames_)
        addChips(names);
    for (int i = 0; i < chips_.size(); ++i) {
        const bool chosen = shown && chipNames_.at(i) == shown->name;
        // Also undoes the button's own toggle: clicking the chip already chosen unchecks it, and
        // this checks it again.
        chips_.at(i)->setChecked(chosen);
        // Setting a style sheet polishes the button again, even an equal one.
        const QString style = chosen ? kChosenChip : QString();
        if (chips_.at(i)->styleSheet() != style)
            chips_.at(i)->setStyleSheet(style);
    }

    if (shown) {
        QStringList tableNames;
        for (const DataTable& table : shown->tables)
            tableNames.append(table.name);
        QStringList listed;
        for (int i = 0; i < tables_->count(); ++i)
            listed.append(tables_->itemText(i));
        // Refilled only when the names differ, so an unchanged list is not cleared under the
        // operator.
        if (listed != tableNames) {
            tables_->clear();
            tables_->addItems(tableNames);
        }
        // An index outside the table list becomes -1, which leaves the box without a current
        // entry.
        tables_->setCurrentIndex(shown->currentTable >= 0 && shown->currentTable < tableNames.size()
                                     ? shown->currentTable
                                     : -1);
        autoNext_->setChecked(shown->autoNext);
        loop_->setChecked(shown->loop);
        pause_->setChecked(shown->paused);
        // Unchanged values are not set again: a spin box and a label repaint
        // on every set.
        if (seconds_->value() != shown->autoNextSeconds)
            seconds_->setValue(shown->autoNextSeconds);
        if (refresh_->value() != shown->refreshMs)
            refresh_->setValue(shown->refreshMs);
        if (error_->text() != shown->error)
            error_->setText(shown->error);
    } else {
        tables_->clear();
        error_->clear();
    }
    // The pointer serves as a bool: with no source these three buttons are disabled.
    autoNext_->setEnabled(shown);
    loop_->setEnabled(shown);
    pause_->setEnabled(shown);
    // Cleared before the table is drawn. That needs no guard, since selecting a row in code does
    // not emit cellClicked, the only view signal that dispatches.
    rebuilding_ = false;
    showTable();
}

// Draws the current table of the shown source, but rebuilds the cells only when source, table
// index, columns or rows differ from what was last drawn. A mere move of the selected row, as an
// automatic advance makes, goes straight to the selection at the end.
void DataSourcesDialog::showTable()
{
    const DataSource* source = find(currentName_);
    const DataTable* table = source && source->currentTable >= 0 && source->currentTable < source->tables.size()
                                 ? &source->tables.at(source->currentTable)
                                 : nullptr;
    // viewFilled_ is needed besides the copies: after an empty view the remembered source name and
    // table index are still the old ones.
    const bool same = table && viewFilled_ && shownSource_ == source->name && shownTable_ == source->currentTable
                      && shownColumns_ == table->columns && shownRows_ == table->rows;
    if (!same) {
        view_->setUpdatesEnabled(false);
        view_->clearSelection();
        // Setting the row count to 0 deletes the old items, so no cell of the former table shows
        // through in the new one.
        view_->setRowCount(0);
        view_->setColumnCount(0);
        viewFilled_ = false;
        shownRows_.clear();
        shownColumns_.clear();
        if (table) {
            const int columns = int(table->columns.size());
            view_->setColumnCount(columns);
            view_->setHorizontalHeaderLabels(table->columns);
            view_->setRowCount(int(table->rows.size()));
            for (int r = 0; r < table->rows.size(); ++r) {
                const QStringList& cells = table->rows.at(r);
                // Rows may be shorter or longer than the header. With 3 columns, a row of 5 cells
                // fills 3, and a row of 2 leaves the third cell without an item.
                const int count = std::min(int(cells.size()), columns);
                for (int c = 0; c < count; ++c)
                    view_->setItem(r, c, new QTableWidgetItem(cells.at(c)));
            }
            // Records what is on screen for the next comparison. Qt's implicit sharing keeps the
            // two list copies cheap until the engine changes its own.
            shownSource_ = source->name;
            shownTable_ = source->currentTable;
            shownColumns_ = table->columns;
            shownRows_ = table->rows;
            viewFilled_ = true;
        }
        view_->setUpdatesEnabled(true);
    }
    if (table && table->selectedRow >= 0 && table->selectedRow < table->rows.size()) {
        // Both checks are needed: clearSelection() leaves the current row in place, so the right
        // row can be current without being selected. When both hold, the view is left alone.
        if (view_->currentRow() != table->selectedRow || view_->selectionModel()->selectedRows().size() != 1)
            view_->selectRow(table->selectedRow);
    } else if (table) {
        view_->clearSelection();
    }
}

// Changes only what this window shows; nothing is dispatched to the engine.
void DataSourcesDialog::selectSource(const QString& name)
{
    currentName_ = name;
    rebuild();
}

// Sends one property of the shown source, for example "Scores|Loop|True". Does nothing when no
// source is shown.
void DataSourcesDialog::set(const QString& property, const QString& value)
{
    if (currentName_.isEmpty())
        return;
    context().dispatch(QStringLiteral("DataSourceSet"), QString(),
                       QStringLiteral("%1|%2|%3").arg(currentName_, property, value));
}

// Asks the engine to select the row; the view follows when the change comes back. The row counts
// from 0, so a click on the fifth row of "Sheet1" sends "Scores,Sheet1,4". The view is not sorted,
// so its row numbers are those of the table.
void DataSourcesDialog::cellClicked(int row)
{
    const DataSource* source = find(currentName_);
    if (!source || source->currentTable < 0 || source->currentTable >= source->tables.size())
        return;
    context().dispatch(QStringLiteral("DataSourceSelectRow"), QString(),
                       QStringLiteral("%1,%2,%3")
                           .arg(source->name, source->tables.at(source->currentTable).name, QString::number(row)));
}

void DataSourcesDialog::removeShown()
{
    if (currentName_.isEmpty())
        return;
    // Copied because the question runs its own event loop, in which a rebuild() may move
    // currentName_ to another source. The source named in the question is the one removed.
    const QString name = currentName_;
    if (QMessageBox::question(this, windowTitle(), tr("%1 데이터 소스를 지울까요? 모든 설정이 사라집니다.").arg(name),
                              QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        context().dispatch(QStringLiteral("DataSourceRemove"), QString(), name);
}

// Asks once for the whole set, and not at all when there is nothing to remove. The set pointer is
// not used after the question.
void DataSourcesDialog::removeAll()
{
    const DataSourceSet* set = sourcesOf(engine());
    if (!set || set->sources.isEmpty())
        return;
    if (QMessageBox::question(this, windowTitle(), tr("데이터 소스를 모두 지울까요? 모든 설정이 사라집니다."),
                              QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        context().dispatch(QStringLiteral("DataSourceRemoveAll"));
}

void DataSourcesDialog::addSource(const QString& type)
{
    // Name and address are left empty, as in "JSON||"; the engine picks the name and reports it in
    // its answer.
    const FunctionResult result = context().dispatch(QStringLiteral("DataSourceAdd"), QString(), type + QLatin1String("||"));
    if (!result.ok) {
        QMessageBox::warning(this, windowTitle(), result.message);
        return;
    }
    // The new source becomes the shown one and its form opens at once. Cancelling that form does
    // not take the source back: it is already in the engine.
    currentName_ = datasourcelist::addedName(result.message);
    rebuild();
    editSource(currentName_);
}

// Edits a source in a modal form and sends the result as separate DataSourceSet calls. Returns
// false, with nothing sent, when the source does not exist or the form is cancelled.
bool DataSourcesDialog::editSource(const QString& name)
{
    const DataSource* found = find(name);
    if (!found)
        return false;
    // A copy, because the engine can change its set while the form is open, and a pointer into it
    // might then be stale.
    const DataSource source = *found;

    QDialog form(this);
    form.setWindowTitle(tr("데이터 소스 편집"));
    auto* layout = new QFormLayout(&form);
    auto* nameEdit = new QLineEdit(source.name, &form);
    nameEdit->setObjectName(QStringLiteral("name"));
    layout->addRow(tr("이름"), nameEdit);
    auto* urlRow = new QHBoxLayout;
    auto* urlEdit = new QLineEdit(source.url, &form);
    urlEdit->setObjectName(QStringLiteral("url"));
    // Wide enough to read a file's path or a feed's address whole.
    urlEdit->setMinimumWidth(urlEdit->fontMetrics().averageCharWidth() * 64);
    auto* browse = new QPushButton(tr("찾아보기"), &form);
    urlRow->addWidget(urlEdit, 1);
    urlRow->addWidget(browse);
    layout->addRow(tr("URL / 파일"), urlRow);
    auto* headers = new QCheckBox(tr("첫 행을 열 이름으로 사용"), &form);
    headers->setObjectName(QStringLiteral("firstRowHeaders"));
    headers->setChecked(source.firstRowHeaders);
    layout->addRow(headers);
    auto* merge = new QCheckBox(tr("행을 열로 바꾸기"), &form);
    merge->setObjectName(QStringLiteral("rowsToColumns"));
    merge->setChecked(source.rowsToColumns);
    merge->setToolTip(tr("모든 행을 한 행으로 합칩니다(이름1, 설명1, 이름2...). 행이 많으면 느려지니 매핑에서 행을 고르는 "
                         "편이 낫습니다."));
    layout->addRow(merge);
    // xpath and key stay null for types without such a field; the checks after the form use that
    // to decide whether to send the property.
    QLineEdit* xpath = nullptr;
    if (source.type == QLatin1String("XML")) {
        xpath = new QLineEdit(source.xpath, &form);
        xpath->setObjectName(QStringLiteral("xpath"));
        layout->addRow(QStringLiteral("XPath"), xpath);
    }
    QLineEdit* key = nullptr;
    if (source.type == QLatin1String("Google Sheets")) {
        key = new QLineEdit(source.apiKey, &form);
        key->setObjectName(QStringLiteral("apiKey"));
        key->setEchoMode(QLineEdit::Password);
        layout->addRow(tr("Google API 키"), key);
    }
    layout->addRow(okCancelButtons(&form));
    // The type is captured by value for the file filter. The form is the connection's context, so
    // the handler ends with it.
    connect(browse, &QPushButton::clicked, &form, [&form, urlEdit, type = source.type] {
        const QString file = QFileDialog::getOpenFileName(&form, tr("파일 열기"), platform::files::documentsFolder(),
                                                          fileFilter(type));
        if (!file.isEmpty())
            urlEdit->setText(QDir::toNativeSeparators(file));
    });
    if (form.exec() != QDialog::Accepted)
        return false;

    // The name the engine knows the source by right now. The rename goes first and the later calls
    // must use its outcome: after "Scores" becomes "Results" they address "Results", and after a
    // refusal still "Scores".
    QString inUse = source.name;
    const QString newName = nameEdit->text().trimmed();
    // An emptied or unchanged name is not sent, so the source keeps the one it has.
    if (!newName.isEmpty() && newName != inUse) {
        const FunctionResult renamed = context().dispatch(QStringLiteral("DataSourceSet"), QString(),
                                                          QStringLiteral("%1|Name|%2").arg(inUse, newName));
        if (renamed.ok)
            inUse = newName;
        else
            QMessageBox::warning(this, windowTitle(), renamed.message);
    }
    // Does not use set(), which addresses currentName_: the rename can trigger a rebuild() that no
    // longer finds the old name and moves currentName_ to the first source. The remaining values
    // would then go to that one.
    const auto setOf = [&](const QString& property, const QString& value) {
        context().dispatch(QStringLiteral("DataSourceSet"), QString(),
                           QStringLiteral("%1|%2|%3").arg(inUse, property, value));
    };
    setOf(QStringLiteral("FirstRowHeaders"), flag(headers->isChecked()));
    setOf(QStringLiteral("RowsToColumns"), flag(merge->isChecked()));
    if (key)
        setOf(QStringLiteral("ApiKey"), key->text());
    if (xpath)
        setOf(QStringLiteral("XPath"), xpath->text());
    // Sent last, so the options above are already set when a new address arrives.
    setOf(QStringLiteral("Url"), urlEdit->text().trimmed());
    // Returns to the edited source, under its new name if it was renamed, whatever a rebuild() in
    // between chose.
    currentName_ = inUse;
    rebuild();
    return true;
}

void DataSourcesDialog::importSources()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("데이터 소스 가져오기"), platform::files::documentsFolder(),
                                                      tr("데이터 소스 (*.json)"));
    if (!path.isEmpty())
        importFrom(path);
}

// Adds the listed sources to those already present; nothing is replaced.
void DataSourcesDialog::importFrom(const QString& path)
{
    // A file that cannot be read, or holds no array, imports nothing.
    QByteArray bytes;
    if (!platform::files::readRegular(path, kMaxImportBytes, &bytes))
        return;
    // Text that is not JSON, or whose top level is an object, yields an empty array here, and the
    // loop does not run.
    const QJsonArray array = QJsonDocument::fromJson(bytes).array();
    // No API key is passed along, so a source that needs one gets it afterwards in the edit form.
    for (const QJsonValue& entry : array)
        datasourcelist::addListedSource(engine(), entry.toObject());
}

void DataSourcesDialog::exportSources()
{
    const QString title = tr("데이터 소스 내보내기");
    const QString path = withSaveSuffix(
        this, title,
        QFileDialog::getSaveFileName(this, title, platform::files::documentsFolder(), tr("데이터 소스 (*.json)")),
        {".json"});
    if (!path.isEmpty())
        exportTo(path);
}

// Writes the engine's list to the path. On failure it shows the reason itself and returns false,
// so callers need no message of their own.
bool DataSourcesDialog::exportTo(const QString& path)
{
    QString target = path;
    // "list" becomes "list.json", while "LIST.JSON" stays as it is.
    if (!target.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
        target += QLatin1String(".json");
    // With no sources this is an empty array, which is still written and imports as nothing.
    const QByteArray text = QJsonDocument(datasourcelist::toJson(engine())).toJson(QJsonDocument::Indented);
    QString error;
    if (platform::files::writeAtomic(target, text, &error))
        return true;
    QMessageBox::warning(this, windowTitle(), tr("데이터 소스를 내보내지 못했습니다: %1").arg(error));
    return false;
}

} // namespace tolv::ui

#include "moc_datasourcesdialog.cpp"
