#pragma once
// tolv::ui::QuoteLibraryFields ("quoteLibraryFields"): the form of the quote
// card's data templates (document, post, photopost, comments, chat, number,
// bars, timeline, factcheck, versus, notice). It holds the card head
// (title, tag, date, provider, note line), the claimant and verdict of a
// fact check, both sides of a comparison with their points, the other party
// of a chat, the reaction counts of a post, a photo post's picture and
// likes line, and the item rows with add, delete, move and paste.
//
// The form never changes a card. refresh fills it from the card the editor
// shows, marks the fields that differ from the card on air with an orange
// border, and every edit goes out as one small partial card object in the
// quote card JSON form (signal patch), which the editor applies over its
// card (quoteFromJson) before it refreshes the form again. The boolean of
// patch is true for the claimant, the card head, the verdict and the item
// rows. People come from the production or from the people library; a
// library person is copied into the production (PersonAdd) when chosen.
//
// Groups are named "p40box_<key>", line edits "p40_<key>"; the other
// widgets carry their own "p40_" names (see the .cpp).
//
// Threads: GUI thread only. patch is emitted synchronously from the edit's
// handler, and the receiver may call refresh before it returns.

#include "engine/model/news/quotecard.h"

#include <QHash>
#include <QJsonObject>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QVBoxLayout;

namespace tolv {
class Engine;
}

namespace tolv::ui {

class QuoteLibraryFields : public QWidget {
    Q_OBJECT

public:
    QuoteLibraryFields(Engine& engine, QWidget* parent = nullptr);

    // Fills the form from shown and marks what differs from onAir; force
    // also overwrites the field that has the keyboard focus.
    void refresh(const news::QuoteSettings& shown, const news::QuoteSettings& onAir, bool force);
    void markChanged(const news::QuoteSettings& onAir, const news::QuoteSettings& shown);
    // Sends a points text typed but not sent yet.
    void commitPending();
    // Sends the picture normalised for the card; empty bytes remove it.
    void setImage(const QByteArray& bytes);
    // Refills a person combo box (not while its list is open) and selects
    // the entry whose data is current, else the first.
    void fillPeople(QComboBox* box, const QString& current);
    // The person id to store for the box's choice; a library person is
    // added to the production first. Empty when there is none.
    QString usePerson(QComboBox* box);
    QLineEdit* field(const QString& key) const;
    QGroupBox* box(const QString& key) const;

    // Item rows; every change of the working rows ends with sendRows.
    void sendRows();
    void addRow();
    void removeRow(int row);
    void moveRow(int from, int to);
    void setCell(int row, int column, const QString& text);
    void setSide(int row, int side);
    // Replaces the rows with the non-blank lines of text (at most 24).
    void pasteRows(const QString& text);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void patch(const QJsonObject& change, bool head);

private:
    // One side of a comparison (A = speaker 0, B = speaker 1).
    struct Side {
        QComboBox* person = nullptr;
        QLineEdit* name = nullptr;
        QLineEdit* title = nullptr;
        QPlainTextEdit* points = nullptr;
        QString lastPoints;
    };

    void build();
    QGroupBox* buildHead();
    QGroupBox* buildSides();
    QGroupBox* buildRows();
    QLineEdit* lineEdit(const QString& key, int maxLength, QWidget* parent);
    QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent);
    void applyTemplate(news::QuoteTemplate t);
    void refreshRows(const news::QuoteSettings& shown, bool force, news::QuoteTemplate previous);
    void rebuildTable(const QList<news::QuoteItem>& items);
    bool cellEditorOpen() const;
    void cellChanged(QTableWidgetItem* item);
    void sendSpeaker(int index, const QJsonObject& fields, bool head);
    void sendReactions();
    void chooseImageFile();
    void pasteDialog();

    Engine& engine_;
    bool filling_ = false;
    news::QuoteTemplate template_ = news::QuoteTemplate::Sns;
    QList<news::QuoteItem> workingRows_;
    QList<news::QuoteItem> shownRows_;
    QStringList tableColumns_; // the item keys the table was built with
    QString lastReactionsNote_;
    // The entries ("text\ndata") each person box was last filled with.
    QHash<const QComboBox*, QStringList> personEntries_;

    QVBoxLayout* layout_ = nullptr;
    QGroupBox* head_ = nullptr;
    QGridLayout* headGrid_ = nullptr;
    QComboBox* claimPerson_ = nullptr;
    QComboBox* verdict_ = nullptr;
    Side sides_[2];
    QCheckBox* hide_ = nullptr;
    QLabel* accountLabel_ = nullptr;
    QLineEdit* reactions_[4] = {};
    QLabel* imageState_ = nullptr;
    QGroupBox* rows_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPushButton* rowButtons_[5] = {};
    QCheckBox* itemSteps_ = nullptr;
    QLabel* rowsNote_ = nullptr;
};

} // namespace tolv::ui
