#pragma once
// tolv::ui::DataSourcesDialog: the window onto the production's data
// sources, at most one at a time. A chip per source picks the one shown;
// its tables are browsed in a read-only view where a click selects the row;
// the bottom row steps rows and switches auto-next, looping, pausing and the
// refresh interval; "+" adds a source of a type (then opens its edit form),
// imports and exports source lists (JSON files of nine keys, never an API
// key) and removes them all.
//
// The window keeps nothing of the production but the name of the source it
// shows: every change is one named function with the operator's origin, and
// the window redraws from the data sources area on dataSourcesChanged. A
// redraw that finds the shown table's cells unchanged only moves the
// selected row, so automatic advances on air cost next to nothing.
//
// Threads: GUI thread only.

#include "ui/kit/dialog.h"

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace tolv {
class Engine;
struct DataSource;
} // namespace tolv

namespace tolv::ui {

class DataSourcesDialog : public Dialog {
    Q_OBJECT

public:
    // Source lists read by import: at most this size.
    static constexpr qint64 kMaxImportBytes = 16 * 1024 * 1024;

    // Shows the open dialog, or makes one (deleted when closed), then raises
    // and activates it.
    static DataSourcesDialog* open(PanelContext& context, QWidget* parent);
    // The same over a modal dialog: the window becomes that dialog's child
    // (one open elsewhere moves there), modal in its turn, so it takes input
    // while the dialog waits for it.
    static DataSourcesDialog* openOver(PanelContext& context, QDialog* modal);
    // The open dialog, or null.
    static DataSourcesDialog* current();

    DataSourcesDialog(PanelContext& context, QWidget* parent = nullptr);

    // Redraws everything from the engine.
    void rebuild();
    // Fills the table view with the shown source's current table.
    void showTable();
    QString currentName() const { return currentName_; }
    void selectSource(const QString& name);
    // DataSourceSet "<current name>|<property>|<value>" (nothing without a
    // current name); the answer is not shown.
    void set(const QString& property, const QString& value);
    // Adds a source of that type, then opens its edit form.
    void addSource(const QString& type);
    // The modal edit form of one source; true when it was confirmed.
    bool editSource(const QString& name);
    // Import and export through a file dialog, or of a named file.
    void importSources();
    void exportSources();
    void importFrom(const QString& path);
    // False (after a warning) when the file could not be written.
    bool exportTo(const QString& path);

private:
    Engine& engine() const;
    const DataSource* find(const QString& name) const;
    void removeShown();
    void removeAll();
    void cellClicked(int row);
    void addChips(const QStringList& names);

    bool rebuilding_ = false;
    QString currentName_;

    QToolButton* add_ = nullptr;
    QHBoxLayout* chipRow_ = nullptr;
    QList<QPushButton*> chips_;
    QStringList chipNames_;
    QComboBox* tables_ = nullptr;
    QPushButton* settings_ = nullptr;
    QPushButton* remove_ = nullptr;
    QTableWidget* view_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* autoNext_ = nullptr;
    QSpinBox* seconds_ = nullptr;
    QPushButton* loop_ = nullptr;
    QPushButton* pause_ = nullptr;
    QSpinBox* refresh_ = nullptr;

    // What the view shows: the source and table it was filled from and
    // their cells, so an unchanged table only moves its selection.
    QString shownSource_;
    int shownTable_ = -1;
    QStringList shownColumns_;
    QList<QStringList> shownRows_;
    bool viewFilled_ = false;
};

} // namespace tolv::ui
