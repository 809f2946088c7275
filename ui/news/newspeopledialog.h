#pragma once
// tolv::ui::NewsPeopleDialog, the people window ("인물 목록"): the people who
// appear in the news graphics (name, affiliation, title, name tag line,
// short line, recognition words, a social account card, a square photo with
// a focus point on the face) in one list, a form for the selected person,
// whether the production uses them ("이 프리셋에서 사용"), and the cast
// table that links each input to a person.
//
// Two stores meet here: the people library of this computer (edited
// directly and saved after each change; the shared one is
// tolv::ui::newsui::library()) and the production's people list, which the
// window changes only through PersonAdd, PersonUpdate and PersonRemove; the
// cast changes through PersonAssign. A person in both stores is listed with
// the library's copy and loaded into the form with the production's. The
// list and the cast table are rebuilt once per burst of the engine's input
// and news signals, from the event loop; the form keeps unsaved edits.
//
// One window per program (open); it deletes itself when closed.
//
// Threads: GUI thread only, like the library and the engine.

#include <QByteArray>
#include <QDialog>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QStandardItemModel;
class QTableWidget;
class QUuid;

namespace tolv {
class Engine;
namespace news {
class PeopleLibrary;
struct Person;
}
}

namespace tolv::ui {

class PeopleWindow;

class NewsPeopleDialog : public QDialog {
    Q_OBJECT

public:
    // The questions the window asks, one seam so that tests answer them:
    // a picture file to open ("" for none) and a yes-or-no question. The
    // defaults are the platform's dialogs.
    struct Asks {
        std::function<QString(QWidget* parent, const QString& title, const QString& filter)> openFile;
        std::function<bool(QWidget* parent, const QString& title, const QString& text)> question;
    };

    // The one window, built over parent with the shared library on the
    // first call (or after the last one closed), shown, raised, activated.
    static NewsPeopleDialog* open(Engine& engine, QWidget* parent);
    // open for the other window folders.
    static PeopleWindow& window();

    // library may be null: then only the production's people are shown and
    // every library step is left out.
    NewsPeopleDialog(Engine& engine, news::PeopleLibrary* library, QWidget* parent);
    ~NewsPeopleDialog() override;

    void setAsks(Asks asks);

    void refreshList();
    void refreshCast();
    // Loads the selected person (production first, then library) into the
    // form; the empty record for none.
    void refreshForm();
    news::Person formPerson() const;
    // Empties the form for a new person and focuses the name field.
    void newPerson();
    void selectPerson(const QString& id);
    QString displayPreview() const;
    // Fills one field as if typed ("snsVerified": "1" or "true" checks the
    // box); a key the form does not know fills the account label.
    void setField(const QString& key, const QString& value);
    // Stores the form's person in the library and, by the use box, in the
    // production; false with the reason in the status line.
    bool save();
    // Removes the selected person from both stores, asking first when
    // confirm; false for no selection, a "No" or a failed step (its reason
    // in the status line).
    bool removeSelected(bool confirm);
    // Links the input to the person (empty: no one), adding a library-only
    // person to the production first.
    void assign(const QUuid& input, const QString& personId);
    void choosePhoto();
    void removePhoto();
    // One rebuild of list and cast table from the event loop, however many
    // calls come before it runs.
    void scheduleRefresh();

    QString selectedId() const { return selectedId_; }
    QByteArray photo() const { return photo_; }
    QPointF focusPoint() const { return focus_; }
    QString statusText() const;

private:
    class PhotoView;

    // The library's people, then the production's people the library lacks.
    QList<news::Person> mergedPeople() const;
    QLineEdit* editFor(const QString& key) const;
    bool inProduction(const QString& id) const;
    void setStatus(const QString& text);
    void setPhotoView();
    void showNewPersonState();
    // Loads the first listed person, through the list's handler.
    void makeFirstRowCurrent();

    Engine& engine_;
    news::PeopleLibrary* library_ = nullptr;
    bool refreshing_ = false;
    bool refreshPending_ = false;
    QString selectedId_;
    QByteArray photo_;
    QPointF focus_{0.5, 0.36};
    Asks asks_;

    QLineEdit* search_ = nullptr;
    QListWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* affiliation_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* display_ = nullptr;
    QLineEdit* short_ = nullptr;
    QLineEdit* vocab_ = nullptr;
    QLineEdit* sns_ = nullptr;
    QLineEdit* snsPlatform_ = nullptr;
    QLineEdit* snsAccount_ = nullptr;
    QLineEdit* snsHandle_ = nullptr;
    QLineEdit* snsPosted_ = nullptr;
    QCheckBox* verified_ = nullptr;
    QLabel* preview_ = nullptr;
    PhotoView* photoView_ = nullptr;
    QLabel* status_ = nullptr;
    QCheckBox* use_ = nullptr;
    QTableWidget* cast_ = nullptr;
    QPointer<QStandardItemModel> castEntries_; // the cast boxes' entries
};

} // namespace tolv::ui
