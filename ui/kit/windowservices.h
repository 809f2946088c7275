#pragma once
// What the core window folders (the audio windows, the settings windows, the
// desk) offer the others. A window folder never includes another (they are
// peers above the kit), so what one needs of another is an interface here
// that the owner implements; start-up hands the owner's object to the
// window's context (PanelContext::provide) and a window takes it with
// context.service<T>(), doing without when none was provided (a window
// folder's tests, a start-up without that folder). The engine knows the
// services it does not own the same way (engine/services.h). What a
// feature's windows offer is declared in that feature's library instead
// (call/callwindows.h, youtube/youtubewindows.h, ...), and the
// kit names none of it.
//
// Threads: GUI thread only.

#include <QColor>
#include <QString>

#include <functional>
#include <memory>

class QMenu;
class QObject;
class QPainter;
class QRect;
class QRectF;
class QUuid;
class QWidget;
class QWindow;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

// The audio windows' level meter bar (ui/audio: AudioMixerPanel::paintMeterBar).
class MeterPainter {
public:
    virtual ~MeterPainter() = default;
    // Fills rect with the meter's dark ground and draws the level from the
    // bottom up as fraction (0 to 1) of its height, in one colour when
    // muted; nothing above the ground when the level rounds to 0 px.
    virtual void paintMeterBar(QPainter& painter, const QRect& rect, double fraction, bool muted) const = 0;
};

// The on-monitor alerts of the production (ui/settings: AlertsMonitor).
class MonitorAlerts {
public:
    virtual ~MonitorAlerts() = default;
    // Watches the engine for its on-monitor alert in an object under
    // parent, and calls changed with the alert text whenever it changes
    // (empty: no alert).
    virtual void watch(Engine& engine, QObject* parent, std::function<void(const QString& text)> changed) const = 0;
    // The alert plate near the top of the frame; nothing for an empty text.
    virtual void paint(QPainter& painter, const QRect& frame, const QString& text) const = 0;
};

// An input's context menu as a feature window folder builds it: the menu
// slot owns the menu, and an empty slot means no menu yet.
using MenuSlot = std::unique_ptr<QMenu>;

// A desk monitor as the tools that draw on it see it (ui/desk:
// MonitorView): the monitor widget, the picture area in its coordinates,
// the compositor's native picture window over that area (null on the CPU
// path), the playback strip along the bottom of the picture, whether the
// playback bar shows there, whether it is the programme monitor, its
// picture mark, the painter hook a tool draws through, and the header
// icons: their rectangles and lit state. The monitor widget has the signal
// headerIconClicked(QString) for a click on a header icon.
class MonitorSurface {
public:
    // Draws over the frame rectangle it is given (picture pixels).
    using ToolPainter = std::function<void(QPainter& painter, const QRect& frame)>;

    virtual ~MonitorSurface() = default;
    virtual QWidget* monitorWidget() = 0;
    virtual QRect pictureArea() const = 0;
    virtual QWindow* pictureWindow() const = 0;
    virtual QRect stripRect() const = 0;
    virtual bool playbackBarShown() const = 0;
    virtual bool showsProgramme() const = 0;
    virtual void setPictureMark(const QRectF& rect, const QColor& colour, const QString& label) = 0;
    // Installs the tool's painter; the key names what it draws (an empty
    // painter removes it).
    virtual void setToolPainter(ToolPainter painter, const QString& key) = 0;
    // The header icon of that name; null when there is none.
    virtual QRect headerIconRect(const QString& name) const = 0;
    virtual void setHeaderIconLit(const QString& name, bool lit) = 0;
};

// The mix controls window of a Mix input (ui/desk: MixControlsDialog::openFor):
// opens it, or raises it when it is open.
class MixControls {
public:
    virtual ~MixControls() = default;
    virtual void openFor(Engine& engine, const QUuid& key, QWidget* parent) = 0;
};

// The interactive view of a web-hosted input's page (ui/desk:
// BrowserControlWindow): opens its window, or raises the open one; or
// makes a view of it as a plain child widget of parent.
class BrowserControls {
public:
    virtual ~BrowserControls() = default;
    virtual void openFor(Engine& engine, const QUuid& key, QWidget* parent) = 0;
    virtual QWidget* createView(Engine& engine, const QUuid& key, QWidget* parent) = 0;
};

// The desk's windows of an input that the title windows' input menu opens
// (ui/desk): the menu of a virtual set input (a new menu under parent,
// which the caller takes over) and the stream settings dialog of a stream
// input, run modally over parent.
class DeskInputWindows {
public:
    virtual ~DeskInputWindows() = default;
    virtual QMenu* virtualSetMenu(QWidget* parent, Engine& engine, const InputItem& input) = 0;
    virtual void runStreamSettings(Engine& engine, const QUuid& key, QWidget* parent) = 0;
};

// The window geometry memory (ui/settings: windowmemory::track).
class WindowMemory {
public:
    virtual ~WindowMemory() = default;
    // Marks a top-level window with its key, so that its place and size are
    // saved under "windows/<key>" and restored in later runs; nothing for a
    // null widget.
    virtual void track(QWidget* window, const QString& key) const = 0;
};

// The function catalogue and its picker (ui/settings: FunctionPickerDialog),
// for windows that let the operator choose a named function.
class FunctionCatalogue {
public:
    virtual ~FunctionCatalogue() = default;
    // The parameter text ("Input: ... · Duration: ...") of the first entry
    // named name in any case into *params; false when no entry has the name.
    virtual bool parameters(const QString& name, QString* params) const = 0;
    // The entry's summary and, on a second line, its parameter text when it
    // has one; empty for a name without an entry.
    virtual QString summaryOf(const QString& name) const = 0;
    // Runs the picker modally over parent, opened on current; true with the
    // chosen name in *chosen when it was accepted.
    virtual bool pick(const QString& current, QWidget* parent, QString* chosen) = 0;
};

} // namespace ui
} // namespace tolv
