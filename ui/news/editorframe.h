#pragma once
// The window frame both news editors (quote cards, news bars) build their
// dialogs with: the prepared list above the editing area in a vertical
// splitter; the editing area with its header (item title, look chooser,
// the editor's buttons, the live articles toggle), the staged band, the
// tabs and the finishing row; a right column with the still preview and
// the warnings; at the far right the live articles panel, which widens or
// narrows the window when shown or hidden. Also the sizing and placement
// memory of editor windows and the paste dialog for bulk input.
//
// The frame builds widgets and hands them back; texts of the band and the
// finishing row and every engine call stay with the editors.
//
// Settings (QSettings, the user-interface preferences): "editors/liveNews"
// (the live panel was last shown), "editors/<object name>/display" and
// "/maximized" (where an editor window was last closed, kept only when that
// is another display than its parent's or the window was maximised).
//
// Threads: GUI thread only.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractSpinBox;
class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QVBoxLayout;

namespace tolv::ui {

class LiveNewsPanel;
class PreparedListPanel;

// The band under the header that says whether edits go out at once or wait
// for Apply. The editors set its text, connect its buttons and show it.
//
// It also knows the field the operator is typing into: a field whose
// commit goes to the staged version (watch) or a text with a commit of its
// own (noteTyped). While such a field holds typed text not committed yet
// and the editor stages its edits, Apply is enabled, and commitTyped
// commits that field the way leaving it would, so that Apply and the
// shortcuts send the text being typed as well.
class EditorStagedBand : public QWidget {
    Q_OBJECT

public:
    enum Mode { OnAir = 0, Pending = 1, OffAir = 2 };

    EditorStagedBand(const QString& discardText, QWidget* parent = nullptr);
    // Colours the band; the same mode again leaves the style sheet alone.
    void setMode(Mode mode);
    Mode mode() const { return mode_; }

    // Apply is enabled while changes are staged, or while edits are staged
    // (`staging`: the item is on air or staged) and a field holds typed text.
    void setApplyState(bool staged, bool staging);
    // Fields that commit on editingFinished: typing marks them.
    void watch(QLineEdit* field);
    void watch(QAbstractSpinBox* field);
    // A text with its own commit was typed into, or committed.
    void noteTyped(QWidget* field);
    void noteCommitted(QWidget* field);
    // The field typed into and not committed yet; null when none.
    QWidget* typedField() const { return typed_; }
    // Commits the watched line edit or spin box typed into as leaving it
    // would (its editingFinished); the field is no longer marked.
    void commitTyped();

    QLabel* text = nullptr;
    QPushButton* apply = nullptr;
    QPushButton* revert = nullptr;
    QPushButton* discard = nullptr;

private:
    void updateApply();

    Mode mode_ = OnAir;
    bool styled_ = false;
    bool staged_ = false;
    bool staging_ = false;
    QPointer<QWidget> typed_;
};

// The finishing buttons under the tabs: add to the list, air now, and the
// hint below them.
class EditorFinishRow : public QWidget {
    Q_OBJECT

public:
    explicit EditorFinishRow(QWidget* parent = nullptr);
    void setState(bool onAir, bool canAdd, const QString& addHint, bool canAir, const QString& airHint,
                  const QString& note);

    QPushButton* addToList = nullptr;
    QPushButton* airNow = nullptr;
    QLabel* hint = nullptr;

private:
    QString airStyle_;
};

// The frame's widgets; each is owned by its Qt parent.
struct EditorFrame {
    QSplitter* split = nullptr;
    PreparedListPanel* list = nullptr;
    QWidget* item = nullptr;
    QHBoxLayout* header = nullptr;
    QLabel* editingLabel = nullptr;
    EditorStagedBand* stagedBand = nullptr;
    QTabWidget* tabs = nullptr;
    EditorFinishRow* finishRow = nullptr;
    QVBoxLayout* right = nullptr;
    QLabel* preview = nullptr;
    QLabel* warnings = nullptr;
    LiveNewsPanel* liveNews = nullptr;
    QPushButton* liveNewsToggle = nullptr;

    // Inserts `widget` into the right column directly above the warnings.
    void addRight(QWidget* widget, int stretch);
};

// The result of pasteLines: the chosen action's index (-1 when cancelled)
// and the whole pasted text (empty when cancelled).
struct PastedLines {
    int action = -1;
    QString text;
};

EditorFrame buildEditorFrame(QDialog* dialog, PreparedListPanel* list, const QString& shapeLabel,
                             QWidget* shapeWidget, const QList<QWidget*>& headerWidgets,
                             const QString& discardText);
// The tab pages of an editor, each a frameless, resizing scroll area named
// after the page, made inside the tab widget's page stack. A page's content
// is built into the area's viewport: a finished page moved into the styled
// window would be styled again, widget by widget. Content is built when its
// tab is first shown (the editor builds the first one itself), and, from
// start(), the pages still missing one per turn of the event loop, so that
// no single turn of the GUI thread, which the frame clock shares, builds a
// whole editor. built(index) follows each build, for the editor to fill it.
//
// Threads: GUI thread only.
class EditorTabs : public QObject {
    Q_OBJECT

public:
    using Build = std::function<QWidget*(QWidget* parent)>;

    explicit EditorTabs(QTabWidget* tabs);

    // Appends a tab titled `title` whose page is named `objectName`; returns its index.
    int add(const QString& objectName, const QString& title, Build build);
    QScrollArea* page(int index) const;
    bool isBuilt(int index) const;
    // Builds the page's content when it is not built yet (then built(index)).
    void build(int index);
    // Builds the pages still missing, one per turn of the event loop.
    void start();
    // Builds every page still missing now.
    void finish();

signals:
    void built(int index);

private:
    void buildNext();

    struct Page {
        QScrollArea* area = nullptr;
        Build build;
    };
    QTabWidget* tabs_ = nullptr;
    std::vector<Page> pages_;
    bool queued_ = false;
};
// Shows or hides the live articles panel, widening or narrowing the editor.
void setEditorNewsShown(QWidget* editor, LiveNewsPanel* panel, bool show, bool remember);
// The editor's first size and position.
void fitEditorToScreen(QWidget* editor, QSize size);
// A maximise button and the placement memory for a dialog.
void makeEditorMaximizable(QDialog* dialog);
void rememberEditorPlacement(QWidget* window);
// Puts the window back on the display it was last closed on; false when
// nothing is stored or that display is gone.
bool placeEditorAsLeft(QWidget* window);
// The modal paste dialog with one button per action and "취소".
PastedLines pasteLines(QWidget* parent, const QString& title, const QString& help, const QString& placeholder,
                       const QList<QString>& actions);

} // namespace tolv::ui
