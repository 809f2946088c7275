#pragma once
// tolv::ui::materialui: how every window works with the boxes of a news
// layout input (an input whose layout has a preset): where the boxes lie
// under a point of a monitor, what a drop of an input tile or of picture and
// video files does to a box (creates inputs for the files, adds them to the
// box's list and shows the first), the source label offered for the new
// inputs (SourcePopup), the texts naming a box and its list position, the
// "자료 상자" submenu of an input's context menu, and the drops and context
// menu of the preview and programme monitors (attachMonitor). Box lists are
// shown and counted cleaned: keys whose input is gone are left out.
//
// What a drop may carry (droppedFiles, canDropOnBox) is the kit's
// (ui/kit/materialdrops.h). Every change goes through
// tolv::ui::callFunction; nothing here edits an input. Texts are translated
// in the context "MaterialUi".
//
// Threads: GUI thread only.

#include "ui/kit/materialdrops.h"

#include <QFrame>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <functional>

class QComboBox;
class QLineEdit;
class QMenu;
class QMimeData;
class QRect;

namespace tolv {
class Engine;
struct InputItem;
}

namespace tolv::ui {

class PanelContext;

namespace materialui {

// True when the point lies on the 16:9 picture centred in the area (edges
// included); out then receives the point in 1920x1080 reference pixels.
bool monitorToReference(const QRect& area, QPointF point, QPointF* out);
// A reference rectangle in fractions of the picture.
QRectF referenceToNormalised(const QRectF& reference);
// The reference rectangles of the input's boxes (at most ten).
QList<QRectF> shownBoxes(const InputItem& item);
// The programme (true) or preview input when it is a layout input, else
// the null key.
QUuid monitorLayout(const Engine& engine, bool programme);
// The box under a point of a monitor's picture area, the later box where
// boxes overlap; -1 for none.
int boxUnderMonitorPoint(const Engine& engine, bool programme, const QRect& area, QPointF point);

// Drops the data's input key and files on box (0 based) of the layout
// input: AddInput for each file (the keys made go to created), then
// LayoutMaterialAdd for each key not yet in the box's list and
// LayoutMaterialShow of the first. The answer is that of the show; error
// receives the first failed AddInput's message, else that of a failed show.
// False, error untouched, for a missing or non-layout input, a box outside
// it or null data.
bool dropOnBox(Engine& engine, const QUuid& layout, int box, const QMimeData* data, QList<QUuid>* created,
               QString* error);

// SourceSet of {"kind", "provider"} on each input: the kind parsed from the
// text (none when it does not parse), the provider trimmed and cut to 16.
// Sends nothing and answers false when the kind is none and the provider
// is blank; else true when every call succeeded.
bool applySource(Engine& engine, const QList<QUuid>& keys, const QString& kind, const QString& provider);
// Shows a SourcePopup for the inputs at globalPos + (12, 12); returns at
// once.
void offerSource(Engine& engine, const QList<QUuid>& keys, QWidget* parent, const QPoint& globalPos);

// "layouts/programDropAsks" of the settings store (default false): whether
// a drop on a box of the programme monitor asks before it goes in.
bool programDropAsks();
void setProgramDropAsks(bool asks);

// "%1 / %2" (position of the shown material, or an en dash when it is not
// listed, and the list's length); empty for an empty list or a box past 9.
QString listPosition(const Engine& engine, const InputItem& item, int box);
// The first material box; 0 when there is none.
int defaultBox(const InputItem& item);
// "상자 %1 · %2" with the box's number and role; empty outside the boxes.
QString boxName(const InputItem& item, int box);
// The newest picture and video inputs, newest first, at most count.
QList<QUuid> recentMaterial(const Engine& engine, int count);
// The cleaned list of box (0 based).
QList<QUuid> cleanedList(const Engine& engine, const InputItem& item, int box);
// The key the box shows now; null past the tenth box.
QUuid shownMaterial(const InputItem& item, int box);

// Adds the "자료 상자" submenu of a layout input to menu: per box its
// stepping, list and recent entries and "자료 목록...". Nothing for other
// inputs.
void appendBoxMenu(QMenu* menu, QWidget* parent, Engine& engine, const QUuid& input);

// Installs the box drops, drag marks and the preview's box menu on a
// monitor of the kit (a MonitorSurface widget); nothing for a null widget
// or another one.
void attachMonitor(QWidget* monitor, PanelContext& context);

// The questions these windows ask, answerable by tests: the programme drop
// question (true for Yes) and the material file choice (the chosen paths).
// An empty function restores the standard dialog.
using QuestionAsker = std::function<bool(QWidget* parent, const QString& title, const QString& text)>;
using FilesAsker = std::function<QStringList(QWidget* parent, const QString& caption, const QString& filter)>;
void setQuestionAsker(QuestionAsker asker);
void setFilesAsker(FilesAsker asker);
bool ask(QWidget* parent, const QString& title, const QString& text);
QStringList askFiles(QWidget* parent, const QString& caption, const QString& filter);

// Opens the layout input's material list window on box (the open one is
// raised and switched to the box).
void openListWindow(Engine& engine, const QUuid& layout, int box, QWidget* parent);

} // namespace materialui

// The popup that offers a source label for newly created inputs: a kind
// (preselected "화면제공") and a provider of at most 16 characters; "넣기"
// (or Return) sends it and closes. It closes by itself after 10 s while
// nothing was typed, and when the operator clicks elsewhere.
class SourcePopup : public QFrame {
    Q_OBJECT

public:
    SourcePopup(Engine& engine, const QList<QUuid>& keys, QWidget* parent);
    // Sends the chosen label (nothing for a blank provider).
    void apply();

private:
    Engine& engine_;
    QList<QUuid> keys_;
    QComboBox* kind_ = nullptr;
    QLineEdit* provider_ = nullptr;
};

} // namespace tolv::ui
