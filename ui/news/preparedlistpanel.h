#pragma once
// tolv::ui::PreparedListPanel: the group box of a news editor's prepared
// items (quote cards, headlines). Each item shows as a thumbnail and a
// two-line text; the current and the on-air item are marked, and a new,
// not yet listed item sits at the end in its own style. Buttons add,
// duplicate, delete, move, paste, save and load items and step to the
// previous, next or chosen item. The panel holds no items: the editor hands
// it display rows (setRows) and reacts to its signals; every change of the
// list goes through the editor.
//
// Threads: GUI thread only.

#include <QColor>
#include <QGroupBox>
#include <QIcon>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace tolv::ui {

// The editor's texts for its panel; the panel keeps only `title`.
struct PreparedListLabels {
    QString title; // %1 is the item count
    QString listToolTip;
    QString pasteText;
    QString pasteToolTip;
    QString fileToolTip;
    QString saveText;
    QString loadText;
    QString previousText;
    QString nextText;
    QString showText;
    QString navigationToolTip;
    QString showToolTip;
};

class PreparedListPanel : public QGroupBox {
    Q_OBJECT

public:
    struct Row {
        QIcon icon;
        QString text;
        int index = -1; // negative for the new, not yet listed item
        bool current = false;
        bool onAir = false;
        QColor foreground;
        QColor background;
        QString toolTip;
    };

    PreparedListPanel(const PreparedListLabels& labels, QToolButton* newButton, QWidget* parent = nullptr);

    QStringList controlNames() const { return controls_; }
    void setCount(int n);
    // Rebuilds the list unless the rows equal those shown; keeps the scroll
    // position and the selection.
    void setRows(const QList<Row>& rows);
    // Emits nothing; a row out of range leaves no current row.
    void setCurrentRow(int row);
    int currentRow() const;
    int itemIndex(int row) const;
    bool isNewRow(int row) const;
    void setNote(const QString& text);
    void setNavigationEnabled(bool on);
    // The push button registered under `name` ("duplicate", "remove", "up",
    // "down", "paste", "previous", "next", "show"), or null.
    QPushButton* button(const QString& name) const;
    // Reacts to a drag and drop inside the list: emits moveRequested once
    // the list has settled.
    void dropped();

signals:
    void rowChosen(int row);
    void rowActivated(int row);
    void duplicateRequested(int row);
    void removeRequested(int row);
    void moveRequested(int from, int to);
    void pasteRequested();
    void saveListRequested();
    void loadListRequested();
    void previousRequested();
    void nextRequested();
    void showRequested(int row);

private:
    QPushButton* addButton(const QString& name, const QString& objectName, const QString& text);
    // The current row when it exists and is a listed item, else -1.
    int listedCurrent() const;
    void settled();

    QListWidget* list_ = nullptr;
    QToolButton* newButton_ = nullptr;
    QToolButton* fileButton_ = nullptr;
    QLabel* note_ = nullptr;
    QString title_;
    QString rowsSignature_;
    QStringList controls_;
    bool updating_ = false;
    bool settlePending_ = false;
    QList<QPair<QString, QPushButton*>> buttons_;
};

} // namespace tolv::ui
