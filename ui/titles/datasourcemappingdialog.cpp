/*
 * Lets the operator bind a title field to a data source cell by way of five dependent lists and a
 * format text. The choices run downwards: the source decides the tables, the table decides the
 * columns and rows, and the preview reads them all. The widgets hold the whole choice, and sources
 * and tables are looked up again from their texts at each use, so no pointer into the engine's
 * data is kept. The constructor fills and restores the lists before it connects their signals.
 * Nothing reaches the engine until the dialog is accepted and apply() turns the lists into
 * function calls.
 */
#include "ui/titles/datasourcemappingdialog.h"

#include "datasources/datasourcesarea.h"
#include "datasources/parse.h"
#include "engine/engine.h"
#include "extras/dataformat.h"
#include "ui/kit/panelcontext.h"
#include "ui/titles/datasourcesdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace tolv::ui {

namespace {

// Compares names without regard to case. The result points into the area's own set, so use it at
// once and do not keep it across a dispatch. Null without the data sources area or without a
// match.
const DataSource* sourceNamed(const Engine& engine, const QString& name)
{
    const auto* area = engine.area<datasources::DataSourcesArea>();
    if (!area)
        return nullptr;
    for (const DataSource& source : area->sources().sources) {
        if (source.name.compare(name, Qt::CaseInsensitive) == 0)
            return &source;
    }
    return nullptr;
}

// Position of the first field with this name in any case, or -1. updatePreview() hands the
// position to the cell lookup along with the name.
int fieldIndex(const InputItem& item, const QString& name)
{
    const QList<TitleField>& fields = item.titleData.fields;
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

DataSourceMappingDialog::DataSourceMappingDialog(PanelContext& context, const QUuid& input, const QString& field,
                                                 QWidget* parent)
    : Dialog(context, parent)
    , input_(input)
    , field_(field)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(tr("데이터 소스"));
    auto* form = new QFormLayout(this);
    auto* fieldLabel = new QLabel(field, this);
    sources_ = new QComboBox(this);
    sources_->setObjectName(QStringLiteral("source"));
    tables_ = new QComboBox(this);
    tables_->setObjectName(QStringLiteral("table"));
    columns_ = new QComboBox(this);
    columns_->setObjectName(QStringLiteral("column"));
    rows_ = new QComboBox(this);
    rows_->setObjectName(QStringLiteral("row"));
    format_ = new QLineEdit(QStringLiteral("{0}"), this);
    format_->setObjectName(QStringLiteral("format"));
    formatType_ = new QComboBox(this);
    formatType_->setObjectName(QStringLiteral("formatType"));
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setMinimumHeight(28);
    preview_->setStyleSheet(
        QStringLiteral("background: #ffffff; color: #1d2126; border: 1px solid #c3c8ce; padding: 3px;"));
    all_ = new QCheckBox(tr("이 타이틀의 모든 필드에 적용"), this);
    all_->setObjectName(QStringLiteral("applyToAll"));
    form->addRow(tr("필드"), fieldLabel);
    form->addRow(tr("데이터 소스"), sources_);
    form->addRow(tr("표"), tables_);
    form->addRow(tr("열"), columns_);
    form->addRow(tr("행"), rows_);
    form->addRow(tr("서식"), format_);
    form->addRow(tr("서식 유형"), formatType_);
    form->addRow(tr("미리보기"), preview_);
    form->addRow(all_);
    QDialogButtonBox* buttons = okCancelButtons(this);
    QPushButton* manage = buttons->addButton(tr("관리"), QDialogButtonBox::ActionRole);
    manage->setObjectName(QStringLiteral("manage"));
    form->addRow(buttons);

    fillSources();
    // The item data holds the word sent to the engine, the text only its translation. "자동" carries
    // an empty string, which the preview passes on as the format type.
    formatType_->addItem(tr("자동"), QString());
    formatType_->addItem(tr("텍스트"), QStringLiteral("Text"));
    formatType_->addItem(tr("숫자"), QStringLiteral("Number"));
    formatType_->addItem(tr("밀리초 (시간)"), QStringLiteral("Milliseconds"));
    formatType_->addItem(tr("날짜·시간"), QStringLiteral("DateTime"));

    const InputItem* item = engine().input(input_);
    const int index = item ? fieldIndex(*item, field_) : -1;
    // Restores an existing binding from the top down, because each fill reads the choice made
    // above it: tables need the source, columns and rows need the table. The signals are not
    // connected yet, so the fills are called by hand.
    if (index >= 0 && !item->titleData.fields.at(index).binding.source.isEmpty()) {
        const TitleFieldBinding& binding = item->titleData.fields.at(index).binding;
        // findText gives -1 for a source that no longer exists; max turns that into entry 0, "없음".
        // MatchFixedString ignores case, as sourceNamed() does.
        sources_->setCurrentIndex(std::max(0, sources_->findText(binding.source, Qt::MatchFixedString)));
        fillTables();
        if (!binding.table.isEmpty())
            tables_->setCurrentIndex(std::max(0, tables_->findText(binding.table, Qt::MatchFixedString)));
        fillColumns();
        // This lookup is exact and case-sensitive, unlike the two above. A column the table does
        // not have falls back to "Auto".
        columns_->setCurrentIndex(std::max(0, columns_->findText(binding.column)));
        // Bound rows count from 0 and entry 0 is the selected row, so row 4 is entry 5, shown as
        // "5". A row past the list takes the last entry: with 21 entries, row 30 gives min(31, 20)
        // = 20.
        rows_->setCurrentIndex(binding.row < 0 ? 0 : std::min(binding.row + 1, rows_->count() - 1));
        format_->setText(binding.format);
        formatType_->setCurrentIndex(std::max(0, formatType_->findData(binding.formatType)));
    }
    // fillTables() always adds "기본", so an empty list here means that no binding was restored
    // above.
    if (tables_->count() == 0) {
        fillTables();
        fillColumns();
    }

    // Connected only after the restore; earlier, setting the source would have refilled the lists
    // below it and run the preview on half-set choices.
    connect(sources_, &QComboBox::currentIndexChanged, this, [this] {
        fillTables();
        fillColumns();
        updatePreview();
    });
    connect(tables_, &QComboBox::currentIndexChanged, this, [this] {
        fillColumns();
        updatePreview();
    });
    connect(columns_, &QComboBox::currentIndexChanged, this, &DataSourceMappingDialog::updatePreview);
    connect(rows_, &QComboBox::currentIndexChanged, this, &DataSourceMappingDialog::updatePreview);
    connect(formatType_, &QComboBox::currentIndexChanged, this, &DataSourceMappingDialog::updatePreview);
    connect(format_, &QLineEdit::textChanged, this, &DataSourceMappingDialog::updatePreview);
    connect(this, &QDialog::accepted, this, &DataSourceMappingDialog::apply);
    // The data sources window opens over this modal dialog, modal in its
    // turn (one opened beside it would take no input); what it made is
    // listed here once it closes.
    connect(manage, &QPushButton::clicked, this, [this] {
        DataSourcesDialog* sources = DataSourcesDialog::openOver(this->context(), this);
        // Waits for the window's destruction, not its hiding. The choice is remembered as text
        // because positions shift when sources are added or removed. fillSources() leaves the list
        // at entry 0, so choosing a later entry again fires the handler that refills tables and
        // columns from the new set.
        connect(sources, &QObject::destroyed, this, [this] {
            const QString chosen = sources_->currentText();
            fillSources();
            sources_->setCurrentIndex(std::max(0, sources_->findText(chosen)));
        });
    });
    updatePreview();
}

void DataSourceMappingDialog::fillSources()
{
    // Without the blocker, clear() and the first addItem() would each emit currentIndexChanged and
    // refill the dependent lists from a half-built source list.
    const QSignalBlocker quiet(sources_);
    sources_->clear();
    sources_->addItem(tr("없음"));
    if (const auto* area = engine().area<datasources::DataSourcesArea>()) {
        for (const DataSource& source : area->sources().sources)
            sources_->addItem(source.name);
    }
}

Engine& DataSourceMappingDialog::engine() const
{
    return context().engine();
}

const DataSource* DataSourceMappingDialog::chosenSource() const
{
    return sourceNamed(engine(), sources_->currentText());
}

// Entry 0 and a table called "Default" in any case both mean the source's first table. Null when
// the source is not found, has no tables, or no longer has the table named in the list.
const DataTable* DataSourceMappingDialog::chosenTable() const
{
    const DataSource* source = chosenSource();
    if (!source || source->tables.isEmpty())
        return nullptr;
    const QString text = tables_->currentText();
    if (tables_->currentIndex() < 1 || text.isEmpty() || text.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0)
        return &source->tables.first();
    for (const DataTable& table : source->tables) {
        if (table.name.compare(text, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

void DataSourceMappingDialog::fillTables()
{
    tables_->clear();
    //: data source table: the default one
    tables_->addItem(tr("기본"));
    if (const DataSource* source = chosenSource()) {
        for (const DataTable& table : source->tables)
            tables_->addItem(table.name);
    }
}

// Rebuilds columns and rows together, since both depend on the table. Without a table only "Auto"
// and the selected row remain.
void DataSourceMappingDialog::fillColumns()
{
    columns_->clear();
    columns_->addItem(QStringLiteral("Auto"));
    rows_->clear();
    rows_->addItem(tr("선택한 행"));
    const DataTable* table = chosenTable();
    if (!table)
        return;
    columns_->addItems(table->columns);
    // Offers at least 20 rows, so a row can be bound before the data reaches it: a table of 3 rows
    // lists 1 to 20, one of 50 lists 1 to 50.
    const int count = std::max(int(table->rows.size()), 20);
    for (int n = 1; n <= count; ++n)
        rows_->addItem(QString::number(n));
}

void DataSourceMappingDialog::updatePreview()
{
    const InputItem* item = engine().input(input_);
    // No table is looked up when the input has gone or no source is chosen; the preview is then
    // empty.
    const DataTable* table = item && chosenSource() ? chosenTable() : nullptr;
    if (!table) {
        preview_->clear();
        return;
    }
    // Entry 0 gives row -1, the selected row; the entry "5" gives row 4.
    const QString value = datasources::cell(*table, columns_->currentText(), rows_->currentIndex() - 1, field_,
                                            fieldIndex(*item, field_));
    preview_->setText(extras::formatDataValue(format_->text(), formatType_->currentData().toString(), value));
}

// Builds one binding text and sends it to the one field or to each field of the title. Sends
// nothing if the input was removed while the dialog was open.
void DataSourceMappingDialog::apply()
{
    const InputItem* item = engine().input(input_);
    if (!item)
        return;
    QString value;
    if (sources_->currentIndex() > 0) {
        // Source "Scores" with the default table, "Auto", the row entry "5" and the format "{0}"
        // gives "Scores||Auto|4|{0}". The single arg call fills all markers in one pass, so a "%1"
        // typed in the format is left as it is. With "없음" the value stays empty.
        value = QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(sources_->currentText(), tables_->currentIndex() <= 0 ? QString() : tables_->currentText(),
                         columns_->currentText(),
                         rows_->currentIndex() <= 0 ? QStringLiteral("Selected")
                                                    : QString::number(rows_->currentIndex() - 1),
                         format_->text());
    }
    // The names are copied out before the first dispatch, so the loop does not walk the title's
    // field list while the engine is changing it.
    QStringList fields;
    if (all_->isChecked()) {
        for (const TitleField& field : item->titleData.fields)
            fields.append(field.name);
    } else {
        fields.append(field_);
    }
    const QString input = input_.toString(QUuid::WithoutBraces);
    const QString formatType = formatType_->currentData().toString();
    for (const QString& field : std::as_const(fields)) {
        engine().dispatch(QStringLiteral("SetTitleDataSource"), input, value, QString(), field, QString(),
                          Origin::Operator);
        // Follows the binding it belongs to, and is left out for "자동" and when the binding is
        // empty.
        if (!value.isEmpty() && formatType_->currentIndex() > 0)
            engine().dispatch(QStringLiteral("SetTitleDataFormatType"), input, formatType, QString(), field, QString(),
                              Origin::Operator);
    }
}

} // namespace tolv::ui

#include "moc_datasourcemappingdialog.cpp"
