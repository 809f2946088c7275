#pragma once
// tolv::ui::NewsOutletsDialog, the outlet list ("언론사 목록"): the news
// outlets (name, short name, logo and its shape) of this computer's outlet
// library together with the production's, in one list sorted by name (the
// production's marked "● "), and a form for the selected or a new outlet
// with whether the production uses it ("이 프리셋에서 사용"). Saving writes
// the library (tolv::news::OutletLibrary) and changes the production only
// through OutletAdd, OutletUpdate and OutletRemove. While it is open it
// follows the engine's news changes.
//
// One dialog per program (open); it deletes itself when closed. Texts are
// translated in the context "tolv::ui::NewsOutletsDialog".
//
// Threads: GUI thread only, like the library and the engine.

#include <QByteArray>
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace tolv {
class Engine;
namespace news {
class OutletLibrary;
struct Outlet;
}
}

namespace tolv::ui {

class NewsOutletsDialog : public QDialog {
    Q_OBJECT

public:
    // The one dialog over the process-wide library, shown, raised and
    // activated.
    static NewsOutletsDialog* open(Engine& engine, QWidget* parent);

    // library may be null (then only the production is changed).
    NewsOutletsDialog(Engine& engine, news::OutletLibrary* library, QWidget* parent = nullptr);

    // Empties the form for a new outlet and gives the name the focus.
    void newOutlet();
    void refreshList();
    void refreshForm();
    // The form's logo: empty bytes none, others normalised to the stored PNG.
    void setLogo(const QByteArray& bytes);
    void setInProduction(bool in);
    // The outlet in the form (fields trimmed).
    news::Outlet formOutlet() const;
    void selectOutlet(const QString& id);
    // "shape" (by its data), "short", any other key: the name.
    void setField(const QString& key, const QString& value);
    // Stores the form's outlet in the library and, as the box says, in the
    // production; false with the reason in the status line.
    bool save();
    // Removes the form's outlet from the library and the production, after
    // a question when ask; false when nothing was removed.
    bool removeSelected(bool ask);

private:
    void chooseLogo();

    Engine& engine_;
    news::OutletLibrary* library_;
    QString formId_;
    QByteArray logo_;
    bool refreshing_ = false;

    QListWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* short_ = nullptr;
    QLabel* logoBox_ = nullptr;
    QComboBox* shape_ = nullptr;
    QCheckBox* inProduction_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace tolv::ui
