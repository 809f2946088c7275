#pragma once
// tolv::ui::DataSourceMappingDialog: binds one field of a title input to a
// cell of a data source (source, table, column, a fixed row or the table's
// selected row, a format text and a format type) with a live preview of
// the text the field would get; optionally the same binding for every field
// of the title. One modal run: it starts from the field's binding and ends
// by sending SetTitleDataSource (and SetTitleDataFormatType) as the
// operator; "취소" sends nothing. "관리" opens the data sources window over
// it, modal in its turn; once that closes, the sources are listed again.
//
// Threads: GUI thread only.

#include "ui/kit/dialog.h"

#include <QString>
#include <QUuid>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace tolv {
class Engine;
struct DataSource;
struct DataTable;
} // namespace tolv

namespace tolv::ui {

class DataSourceMappingDialog : public Dialog {
    Q_OBJECT

public:
    // Not deleted on close: the caller runs it with exec().
    DataSourceMappingDialog(PanelContext& context, const QUuid& input, const QString& field, QWidget* parent = nullptr);

    // The source list: "없음", then every data source by name.
    void fillSources();
    void fillTables();
    void fillColumns();
    void updatePreview();
    // Sends the binding to the engine.
    void apply();

    QComboBox* sourceList() const { return sources_; }
    QComboBox* tableList() const { return tables_; }
    QComboBox* columnList() const { return columns_; }
    QComboBox* rowList() const { return rows_; }
    QLineEdit* formatEdit() const { return format_; }
    QComboBox* formatTypeList() const { return formatType_; }
    QLabel* preview() const { return preview_; }
    QCheckBox* applyToAll() const { return all_; }

private:
    Engine& engine() const;
    const DataSource* chosenSource() const;
    const DataTable* chosenTable() const;

    QUuid input_;
    QString field_;
    QComboBox* sources_ = nullptr;
    QComboBox* tables_ = nullptr;
    QComboBox* columns_ = nullptr;
    QComboBox* rows_ = nullptr;
    QLineEdit* format_ = nullptr;
    QComboBox* formatType_ = nullptr;
    QLabel* preview_ = nullptr;
    QCheckBox* all_ = nullptr;
};

} // namespace tolv::ui
