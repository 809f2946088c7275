#pragma once
// tolv::ui::InputSelectDialog, the add-input picker: the modal window
// through which the operator adds an input of any kind. The types are
// listed in groups on the left, the page of the chosen type fills the
// right, and the footer offers the number the new input gets, OK and
// Cancel. The window never changes the production: it answers an AddInput
// value (addInputValue), and addTo runs that value through the engine and
// moves the new input to the chosen number.
//
// Its static operations answer from the type table: names, phases,
// availability, the grouped menu entries, the recent-file keys and the
// memory of recent files in the settings store ("inputSelect/recent/...").
//
// Each type's page (and each sub-choice's form) is built when it is first
// shown or asked for, so the window opens with the video page alone.
//
// The pages: the video, image and audio file pages and the colour page
// are the picker's own; the camera and audio device pages embed the camera
// and audio input dialogs (devicedialogs.h); the instant replay page comes
// from the kit's add-input parts; the other types' forms from
// createInputForm (inputforms.h), with a placeholder page while a type has
// none.
//
// Threads: GUI thread only.

#include "engine/model/functioncall.h"
#include "engine/model/graphicsettings.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSettings;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

class AudioInputDialog;
class CameraInputDialog;
class InputForm;
class PageStack;

class InputSelectDialog : public QDialog {
    Q_OBJECT

public:
    // The add-input types; the forms' factory uses the same numbers.
    enum Type : int {
        Camera = 0,
        Video = 1,
        List = 2,
        Image = 3,
        Photos = 4,
        ImageSequence = 5,
        NetworkSource = 6,
        WebBrowser = 7,
        YouTube = 8,
        Stream = 9,
        PowerPoint = 10,
        VideoCall = 11,
        MobileCamera = 12,
        Zoom = 13,
        AudioFile = 14,
        AudioDevice = 15,
        InstantReplay = 16,
        VideoDelay = 17,
        LivePen = 18,
        Title = 19,
        Comments = 20,
        Quote = 21,
        NewsBar = 22,
        Colour = 23,
        VirtualSet = 24,
        DisplayCapture = 25,
        YouTubeList = 26,
        PcCapture = 27,
        MobileCapture = 28,
    };

    // number: the current count of inputs; engine may be null (the
    // instant replay page is then a placeholder).
    InputSelectDialog(int number, QWidget* parent, Engine* engine);
    ~InputSelectDialog() override;

    // Shows the entry and sub-choice of a type; nothing for a type no
    // enabled row holds (Zoom).
    void selectType(Type type);
    // Puts a path (native separators) into the type's path field, or a
    // value into the type's form.
    void setFilePath(Type type, const QString& path);
    // Checks colour mode 0 solid colour, 1 colour bars, 2 transparent or
    // 3 graphic.
    void setColourMode(int mode);
    // Loads a graphic into the colour page and checks the graphic mode.
    void setGraphic(const graphics::GraphicSettings& settings);
    // The type chosen now (Video when no row is valid).
    Type currentType() const;
    // The number chosen in the number box.
    int number() const;
    // The AddInput value of the current page; empty while it is incomplete.
    QString addInputValue() const;
    // Closes as accepted only with a value, after remembering the file or
    // telling the form.
    void accept() override;

    // The value of a dropped or chosen file: "Video|", "Image|" or
    // "AudioFile|" by its suffix (any case) and its absolute path with "/";
    // empty for a missing file, a folder or another suffix.
    static QString addInputValueForFile(const QString& path);
    // "AddInput" with the value; then, when it succeeded, the value does
    // not start with "Replay|", 0 < number < the input count and the
    // engine names the new input, "MoveInput" of that input to number,
    // whose answer is returned.
    static FunctionResult addTo(Engine& engine, const QString& value, int number);

    // The 31 menu entries in order: the types of one row each, an empty
    // entry being a separator.
    static const QList<QList<Type>>& menuEntries();
    // The index of the first entry holding the number, -1 for none.
    static int entryOf(int type);
    // Translated display names ("%1" in a name is the application's
    // name); empty for a number outside the table.
    static QString typeName(int type);
    // The sub-choice label of a type in its entry; typeName for the types
    // that have a row of their own.
    static QString branchName(int type);
    static int typePhase(int type);
    static bool typeAvailable(int type);
    // "inputSelect/recent/video" ... for the six file types; empty for the
    // others.
    static QString recentSettingsKey(int type);
    // Moves the recent lists of the earlier key layout to the current one
    // ("inputSelect/recentVersion" 2).
    static void migrateSettings(QSettings& store);
    // Puts the path (native separators) first in the type's recent list,
    // once, keeping at most 30.
    static void rememberFile(int type, const QString& path);

private:
    struct FilePage {
        QLineEdit* path = nullptr;
        QListWidget* recent = nullptr;
        QLabel* reason = nullptr;
    };

    // The page of a menu entry: its form, or its sub-choices over their
    // forms; built when first shown.
    QWidget* entryPage(int index, Engine* engine);
    // The page index of a menu entry.
    int pageOf(int entry) const;
    // Builds the form of a type (and its entry's page) unless it is built.
    void formOf(Type type);
    QWidget* formFor(Type type, Engine* engine, QWidget* parent);
    QWidget* pendingForm(Type type, QWidget* parent);
    QWidget* fileForm(Type type, const QString& hint, const QString& filter, bool videoOptions, QWidget* parent);
    QWidget* colourForm(QWidget* parent);
    void rowChanged(int row);
    void showEntry(int row);
    void updateOk();
    void pickColour();
    int entryAt(int row) const;

    QListWidget* list_ = nullptr;
    QList<int> rowEntry_;
    PageStack* pages_ = nullptr;
    QHash<int, QButtonGroup*> subChoices_;
    QHash<int, PageStack*> subPages_;
    QHash<int, FilePage> files_;
    QHash<int, InputForm*> forms_;
    CameraInputDialog* camera_ = nullptr;
    AudioInputDialog* audio_ = nullptr;
    std::function<QString()> replayValue_;
    QButtonGroup* colourModes_ = nullptr;
    QColor colour_ = QColor(0, 0, 0);
    QLabel* swatch_ = nullptr;
    // The graphic look a Graphic input gets: what the picker (made through
    // the window service graphics::GraphicPickers, absent without one)
    // shows, else the look last set.
    graphics::GraphicSettings graphicLook_;
    QWidget* graphicPicker_ = nullptr;
    QComboBox* number_ = nullptr;
    QPushButton* ok_ = nullptr;
    int lastRow_ = -1;
};

// Paints separator rows of the type list as a thin line; other rows as
// the default delegate does.
class TypeListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The item data role that marks a separator row.
    static constexpr int SeparatorRole = Qt::UserRole + 41;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A new source for an existing camera, audio input, title or graphic
// input, asked modally on parent: the standalone camera or audio input
// dialog, or the picker (caption as its title) on the title page with the
// input's template or on the colour page with its graphic. The AddInput
// value; empty when cancelled, when no device was chosen and for any other
// type. The kit's add-input parts hand it to the source change (ui/desk).
QString askNewSource(Engine& engine, const InputItem& input, const QString& caption, QWidget* parent);

} // namespace ui
} // namespace tolv
