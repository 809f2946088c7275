#pragma once
// tolv::ui::TitleEditor: the operator's window for the live content of one
// title input. It lists the title's fields by kind (text, image, colour
// tabs), edits the selected one, inserts clock and date tokens, runs the
// field's countdown, opens the font, colour, ticker and countdown dialogs
// (titleeditordialogs.cpp), keeps the input's title presets and moves them to
// and from CSV files (titlepresetsfile.cpp). It keeps no copy of the title:
// every change is a named function on the title input (origin Operator),
// and what it shows is read from the engine when it is needed.
//
// Live (the default) lets every keystroke reach the output; staged (Live off)
// holds the title's picture with PauseRender until Live comes back on. The
// window never leaves a title paused: destroyed while staged, it resumes it.
//
// Only one title editor exists at a time (openFor closes another one). The
// window deletes itself when closed, and closes when its input is removed.
//
// Threads: GUI thread only.

#include "engine/model/functioncall.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QUuid>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;
struct TitleField;

namespace ui {

class PanelContext;

class TitleEditor : public QDialog {
    Q_OBJECT

public:
    // Opens the editor for a title input, raises it when it is open for that
    // input, or closes the open one and opens a new one; null, opening
    // nothing, for an input that is missing or not a title.
    static TitleEditor* openFor(PanelContext& context, const QUuid& inputKey, QWidget* parent);
    // The open editor, or null.
    static TitleEditor* current();

    ~TitleEditor() override;

    // The input from the engine, null once it is gone.
    const InputItem* input() const;
    // The input key without braces, the Input of every call.
    QString key() const;
    // The selected field (its name compared without regard to case, the
    // first in field order), or null.
    const TitleField* field() const;

    void rebuildFields();
    void showField();
    void selectField(const QString& name);
    // The function on the selected field (its name as SelectedName); nothing
    // without a selected field.
    void dispatchField(const QString& function, const QString& value);
    void changeFontSize(int delta);
    void setLive(bool live);
    void refreshPresets();

    // The dialogs (titleeditordialogs.cpp).
    void openFontDialog();
    void pickColour();
    void openTickerDialog();
    void openDataSourceDialog();
    void openCountdownDialog();

    // The presets file (titlepresetsfile.cpp).
    void importPresets();
    void exportPresets();

    // The guest row: people of the production's people list put into a
    // title with guest fields (hidden for other titles). guestCall runs the
    // function on the input, refreshes the row and the field and shows a
    // failure in the row's note; addCurrentAsGuest adds the title's name as
    // a person (or picks the one who has it) and selects it.
    void refreshGuests();
    void guestCall(const QString& function, const QString& value);
    void addCurrentAsGuest();

private:
    TitleEditor(PanelContext& context, const QUuid& inputKey, QWidget* parent);

    // Input = key(), every other text empty, origin Operator.
    FunctionResult dispatchInput(const QString& function, const QString& value = QString());
    // The selected field, found with its kind, else null.
    const TitleField* fieldOfKind(int kind) const;
    QWidget* buildTextPage();
    QWidget* buildImagePage();
    QWidget* buildColourPage();
    void presetClicked(QListWidgetItem* item);
    void removePreset();
    void clearPresets();
    void inputsChanged();
    void buildGuestRow();
    // Keeps the combo box on the input's guest as the engine changes it.
    void followGuest();

    PanelContext& context_;
    Engine& engine_;
    QUuid inputKey_;
    bool live_ = false;
    bool updating_ = false;
    QString selected_;

    QWidget* guestRow_ = nullptr;
    QComboBox* guests_ = nullptr;
    QToolButton* guestPrevious_ = nullptr;
    QPushButton* guestNext_ = nullptr;
    QLabel* guestNote_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QListWidget* fields_ = nullptr;
    QPushButton* liveButton_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* textSwatch_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* path_ = nullptr;
    QPushButton* colourSwatch_ = nullptr;
    QLabel* colourName_ = nullptr;
    QListWidget* presets_ = nullptr;

    static QPointer<TitleEditor> current_;
};

} // namespace ui
} // namespace tolv
