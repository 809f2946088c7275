#pragma once
// What the window folders offer one another. A window folder never includes
// another (they are peers above the kit), so what one needs of another is an
// interface here that the owner implements; start-up hands the owner's
// object to the window's context (PanelContext::provide) and a window takes
// it with context.service<T>(), doing without when none was provided (a
// window folder's tests, a start-up without that folder). The engine knows
// the services it does not own the same way (engine/services.h). An offer
// that belongs to a feature is declared in that feature's library instead
// and registered as a window service (ui/kit/serviceregistry.h).
//
// Threads: GUI thread only.

#include <QColor>
#include <QString>
#include <QStringList>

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

class PanelContext;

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

// The badge of a YouTube input on its tile: its fullest text (may be
// empty), the colour of its pill (invalid: plain text, no pill), whether
// YouTube's rules keep overlays from being drawn over the player, shorter
// forms of the text for narrow tiles (longest first), and whether the
// input is live (the text is bold).
struct YouTubeTileBadge {
    QString text;
    QColor colour;
    bool overlaysHidden = false;
    QStringList shorter;
    bool live = false;
};

// The YouTube player rules as the windows tell them (ui/youtube: youtubeui).
class YouTubeNotices {
public:
    virtual ~YouTubeNotices() = default;
    // True when overlay channel (1 based) is held back because it would
    // cover a YouTube player on air; the tool tip that says why.
    virtual bool channelBlocked(const Engine& engine, int channel) const = 0;
    virtual QString blockedTip(const Engine& engine, int channel) const = 0;
    // The notice that overlays are not drawn over a YouTube player on air,
    // its short form, and the help on the rule and the 'use with graphics'
    // layout.
    virtual QString policyNotice() const = 0;
    virtual QString policyNoticeShort() const = 0;
    virtual QString policyHelp() const = 0;
    // Opens the dialog that puts that YouTube input into a graphics area of
    // a new blank input.
    virtual void openGraphicsDialog(QWidget* parent, Engine& engine, const QUuid& input) = 0;
    // A notice naming the overlay channels the rule holds back on either
    // bus, given at most once per run; empty otherwise.
    virtual QString firstTimeNotice(const Engine& engine) = 0;

    // What a YouTube input's tile shows: its badge, the smallest width the
    // badge needs at that height, the badge painted into rect in colour, and
    // the tooltip lines (line feeds between them; the first may be the
    // input's display title).
    virtual YouTubeTileBadge tileBadge(const Engine& engine, const InputItem& input) const = 0;
    virtual int tileBadgeMinWidth(const Engine& engine, const InputItem& input, int height) const = 0;
    virtual void paintTileBadge(QPainter& painter, const QRect& rect, const Engine& engine, const InputItem& input,
                                const QColor& colour) const = 0;
    virtual QString tileTooltip(const Engine& engine, const InputItem& input) const = 0;
    // True for a YouTube input whose picture is not on air, so its sound is
    // held back; the text that explains the rule.
    virtual bool soundHeldOffAir(const Engine& engine, const InputItem& input) const = 0;
    virtual QString soundRuleText() const = 0;
    // Builds the whole context menu of a YouTube input into menu and
    // answers true; false, leaving menu as it is, for any other input.
    virtual bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, MenuSlot& menu) = 0;
};

// The title windows' context menus of the inputs they serve (ui/titles:
// titleui::inputMenu): builds the whole menu into menu and answers true, or
// answers false and leaves menu as it is. The menus reach other folders'
// windows through context's services.
class TitleInputMenu {
public:
    virtual ~TitleInputMenu() = default;
    virtual bool inputMenu(QWidget* parent, PanelContext& context, const InputItem& input, MenuSlot& menu) = 0;
};

// What the news graphics windows do after the add-input dialog added an
// input that is not a title (ui/news): quote and news bar inputs get their
// editor; the AddInput value that was sent tells which.
class NewsInputAdded {
public:
    virtual ~NewsInputAdded() = default;
    virtual void afterInputAdded(Engine& engine, const QString& addInputValue, QWidget* parent) = 0;
};

// The video-call windows' context menu of a call input (ui/call:
// callui::inputMenu), as TitleInputMenu.
class CallInputMenu {
public:
    virtual ~CallInputMenu() = default;
    virtual bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, MenuSlot& menu) = 0;
};

// The remote sources' context menu of a remote camera or screen input
// (ui/remote: remoteui::inputMenu), to which the video-call windows' menu
// hands those inputs, as TitleInputMenu.
class RemoteInputMenu {
public:
    virtual ~RemoteInputMenu() = default;
    virtual bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, MenuSlot& menu) = 0;
};

// The badge of a Comments input on its tile and the comment entries of its
// context menu (ui/comments: commentui::tileBadge, commentui::inputMenu): the
// badge text, with its text colour written to colour; a new menu under
// parent, which the caller takes over.
class CommentTileBadge {
public:
    virtual ~CommentTileBadge() = default;
    virtual QString tileBadge(const InputItem& input, QColor* colour) const = 0;
    virtual QMenu* inputMenu(QWidget* parent, Engine& engine, const InputItem& input) = 0;
};

// The remote-source feature's use of a tile's Loop (cell 0) and Play (cell
// 1) cells (ui/remote: remoteui): whether it uses the cell for this input,
// the cell painted into rect, its tooltip and a left click on it.
class RemoteTileCells {
public:
    virtual ~RemoteTileCells() = default;
    virtual bool tileCell(const InputItem& input, int cell) const = 0;
    virtual void paintTileCell(QPainter& painter, const InputItem& input, int cell, const QRect& rect) const = 0;
    virtual QString tileTip(const InputItem& input, int cell) const = 0;
    virtual void tileClick(QWidget* tile, Engine& engine, const InputItem& input, int cell) = 0;
};

// The context menu of a graphic input (ui/inputtabs: graphicui::
// inputMenu): a new menu under parent, which the caller takes over.
class GraphicInputMenu {
public:
    virtual ~GraphicInputMenu() = default;
    virtual QMenu* inputMenu(QWidget* parent, Engine& engine, const InputItem& input) = 0;
};

// The content editors of news inputs (ui/news: newsgfxui): whether the
// input has one, and opening it (false when it has none).
class NewsContentEditors {
public:
    virtual ~NewsContentEditors() = default;
    virtual bool hasContentEditor(const Engine& engine, const QUuid& key) const = 0;
    virtual bool openContentEditor(Engine& engine, const QUuid& key, QWidget* parent) = 0;
};

// The context menu of a quote card or news bar input (ui/news: newsgfxui::
// inputMenu): a new menu under parent, which the caller takes over.
class NewsInputMenu {
public:
    virtual ~NewsInputMenu() = default;
    virtual QMenu* inputMenu(QWidget* parent, Engine& engine, const InputItem& input) = 0;
};

// The news screen layout entries of an input's context menu (layoutui::
// appendMenu): appended after a separator, creating the menu when the slot
// is empty; nothing for inputs it does not serve.
class NewsLayoutMenu {
public:
    virtual ~NewsLayoutMenu() = default;
    virtual void appendMenu(MenuSlot& menu, QWidget* parent, Engine& engine, const QUuid& key) = 0;
};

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

// Whether the live pen draws on a monitor's bus now (ui/livepen): the live
// pen input drawing goes to on that bus (penOnBus) has its drawing mode on.
class LivePenDrawing {
public:
    virtual ~LivePenDrawing() = default;
    virtual bool drawingOn(const Engine& engine, bool programme) const = 0;
};

// The live pen status over a live pen input's tile thumbnail and the
// context menu of a live pen input's tile (livepenui::paintTileStatus,
// livepenui::inputMenu as livePenMenu: a new menu under parent, which the
// caller takes over).
class LivePenTileStatus {
public:
    virtual ~LivePenTileStatus() = default;
    virtual void paintTileStatus(QPainter& painter, const QRect& thumbnail, const Engine& engine,
                                 const InputItem& input) const = 0;
    virtual QMenu* livePenMenu(QWidget* parent, Engine& engine, const InputItem& input) = 0;
};

// The AI audio pieces of an input tile (ui/ai: AiAudioUi): the audio
// role submenu appended to the context menu of an input that carries audio
// (creating the menu when the slot is empty), and the AI audio overlay put
// on a new tile, which then owns it. The overlay reads the tile's
// properties tileWidth (picture width), stripWidth, thumbHeight (picture
// height) and collapsed.
class AiAudioTiles {
public:
    virtual ~AiAudioTiles() = default;
    virtual void appendRoleMenu(MenuSlot& menu, QWidget* parent, Engine& engine, const QUuid& key) = 0;
    virtual void attachTile(QWidget* tile, Engine& engine, const QUuid& key) = 0;
};

// The AI audio pieces of the mixer and the audio window (ui/ai:
// AiAudioUi): a strip's AI text (empty while the input's AI mix is off), the
// accent colour of the AI controls, the AI role menu of a strip's AI button
// (the entries send the AI audio functions themselves) and the AI page of an
// input's audio window, made under parent.
class AiAudioStrips {
public:
    virtual ~AiAudioStrips() = default;
    virtual QString stripText(const InputItem& input) const = 0;
    virtual QColor accent() const = 0;
    virtual void fillRoleMenu(QMenu* menu, Engine& engine, const QUuid& input) = 0;
    virtual QWidget* inputPage(Engine& engine, const QUuid& input, QWidget* parent) = 0;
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

// The people window of the production's people list (ui/news:
// NewsPeopleDialog::open): opens it over parent, or raises the open one.
class PeopleWindow {
public:
    virtual ~PeopleWindow() = default;
    virtual void open(Engine& engine, QWidget* parent) = 0;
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
