#pragma once
// The add-input parts registry: what other window folders build and draw on
// the add-input picker (ui/inputs), which cannot include them. Each owner
// offers its part as a function, among them the add-input forms of its
// input kinds by picker type; the application installs the set once at
// start-up (app/panels.cpp), as it installs the panel kinds. A part that is
// not installed (a window folder's tests, a start-up without that folder)
// is done without: its page is the picker's placeholder, its icon is left
// blank.
//
// Threads: GUI thread only; install before a picker is made.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

class InputForm;

// Makes a new add-input form parented to parent.
using InputFormFactory = std::function<InputForm*(QWidget* parent)>;

// A page another folder builds: its widget (owned by the parent it was
// made under) and the AddInput value it describes now (empty while
// incomplete).
struct ValuePage {
    QWidget* widget = nullptr;
    std::function<QString()> value;
};

struct AddInputParts {
    // The instant replay page of a new replay input (ui/replay); changed
    // runs whenever its value may have changed.
    std::function<ValuePage(Engine& engine, QWidget* parent, std::function<void()> changed)> replaySessionPage;
    // The YouTube mark painted into a rectangle (ui/youtube).
    std::function<void(QPainter& painter, const QRectF& rect, const QColor& colour)> youTubeIcon;
    // The 24 x 24 picture of the quote card kind or, with newsBar, of the
    // news bar kind, in a colour (ui/news).
    std::function<QImage(bool newsBar, const QColor& colour)> newsTypeIcon;
    // The forms of other folders' input kinds by picker type
    // (tolv::ui::InputSelectDialog::Type): YouTube (ui/youtube), calls
    // (ui/call), remote sources (ui/remote), comments (ui/comments), live
    // pen (ui/shell), quote cards and news bars (ui/news), virtual sets
    // (ui/desk). createInputForm asks here only for those types.
    QHash<int, InputFormFactory> forms;
    // A new source for a camera, audio input, title or graphic input, asked
    // in the add-input folder's own dialogs (ui/inputs) with caption as the
    // picker's window title; run modally on parent. The AddInput value, or
    // empty when the operator cancelled or chose nothing. The input source
    // change (ui/desk) asks here only for those types.
    std::function<QString(Engine& engine, const InputItem& input, const QString& caption, QWidget* parent)>
        sourceDialog;
};

// Installs the parts every picker made from now on uses, replacing the
// earlier set.
void installAddInputParts(AddInputParts parts);
const AddInputParts& addInputParts();

} // namespace ui
} // namespace tolv
