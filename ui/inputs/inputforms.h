#pragma once
// The add-input forms of the input list's own kinds and the factory that
// builds the form of every picker type.
//
// createInputForm makes the list, photo folder, image sequence and
// presentation forms here, the title form (titleform.h), the network
// source, display capture, stream, video delay and web page forms
// (sourceforms.h), and the forms of other folders' kinds through the kit's
// add-input parts (ui/kit/parts/addinputparts.h), where their owners register
// them; it makes none for the types whose pages the picker builds itself
// and for a type whose owner registered nothing.
//
// The path forms (PathForm) hold a path field with Browse, the type's
// recent list ("inputSelect/recent/..." in the settings store, newest
// first, at most 30) and Clear; their value needs an existing file or, in
// folder mode, an existing folder. The list form holds the files of a
// video list.
//
// Threads: GUI thread only; the settings store is read and written
// synchronously.

#include "ui/kit/parts/inputform.h"

#include <QStandardPaths>
#include <QString>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace tolv::ui {

// The form of a picker type (tolv::ui::InputSelectDialog::Type) under
// parent, or null.
InputForm* createInputForm(int type, QWidget* parent);

// "프레젠테이션 (*.pptx *.ppt *.pps *.ppsx *.key);;모든 파일 (*)", translated.
QString powerPointFileFilter();

// What the picker's file pages and the path forms share: the path field
// with Browse, the recent list of a settings key and the bottom row that
// ends with Clear. Choosing a recent row puts it into the field; Clear
// deletes the selected rows, or all rows when none is selected, and stores
// what is left. The owner connects Browse and the double click; context is
// the translation context of the texts (the owner's class). Under the field
// a line says why its text is refused (showPathProblem).
struct PathParts {
    QLineEdit* path = nullptr;
    QLabel* reason = nullptr; // hidden while there is nothing to say
    QPushButton* browse = nullptr;
    QListWidget* recent = nullptr;
    QHBoxLayout* bottom = nullptr; // widgets placed first go in at 0
};
PathParts addPathParts(QVBoxLayout* column, QWidget* page, const QString& recentKey, const char* context);

// What a path field's page takes.
enum class PathWants { VideoOrPicture, Picture, Sound, File, PhotoFolder };
// Why the text names nothing the page takes, in the interface language
// ("No such file", "Not a video or picture file this program can open",
// ...); empty when it does and while the text is empty. A file the decoder
// cannot open leaves the decoder's own text in the log only.
QString pathProblem(const QString& text, PathWants wants);
// Shows the reason under a path field; hides the line without one.
void showPathProblem(QLabel* reason, const QString& problem);

// A folder of the user's, or the home folder when the system names none
// that exists.
QString userFolder(QStandardPaths::StandardLocation location);

class PathForm : public InputForm {
    Q_OBJECT

public:
    // note: the text at the top (none when empty); filter: the file
    // chooser's; folderMode: the path names a folder.
    PathForm(int type, const QString& note, const QString& filter, bool folderMode, QWidget* parent,
             PathWants wants = PathWants::File);

    // Remembers the valid path first in the type's recent list.
    void onAccepted() override;
    void setValue(const QString& value) override;

protected:
    // The trimmed path with "/" when it names an existing file (folder in
    // folder mode) the form takes; else empty.
    QString validPath() const;

    const int type_;
    const bool folderMode_;
    const PathWants wants_;
    QLineEdit* path_ = nullptr;
    QLabel* reason_ = nullptr;
    QListWidget* recent_ = nullptr;
    QHBoxLayout* bottom_ = nullptr;

private:
    void browse(const QString& filter);
};

// "ImageSequence|" and the first picture of a numbered sequence.
class ImageSequenceForm : public PathForm {
    Q_OBJECT

public:
    explicit ImageSequenceForm(QWidget* parent);
    QString addInputValue() const override;
};

// "Photos|", a folder that holds photos and "|NoThumbnails" when chosen.
class PhotosForm : public PathForm {
    Q_OBJECT

public:
    explicit PhotosForm(QWidget* parent);
    QString addInputValue() const override;

private:
    QCheckBox* noThumbnails_ = nullptr;
};

// "PowerPoint|" and a presentation file; warns when slides cannot be
// exported here.
class PowerPointForm : public PathForm {
    Q_OBJECT

public:
    explicit PowerPointForm(QWidget* parent);
    QString addInputValue() const override;
};

// "VideoList|" and the existing files of its rows, joined by "|".
class ListForm : public InputForm {
    Q_OBJECT

public:
    explicit ListForm(QWidget* parent);
    QString addInputValue() const override;
    // Appends the "|"-separated paths of value as rows.
    void setValue(const QString& value) override;

private:
    void addFiles();
    void shuffle();

    QListWidget* files_ = nullptr;
};

} // namespace tolv::ui
