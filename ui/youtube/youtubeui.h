#pragma once
// tolv::ui::youtubeui: the operator's side of YouTube player inputs.
//
// The engine enforces two on-air rules for YouTube players: nothing is
// drawn in front of a player picture (an overlay channel that would cover
// it stays on but is held back), and a player's sound plays only while its
// picture is on air. These functions tell the other windows about them
// (the rule texts, which channels are held, whether an input's overlays or
// sound are held, a one-time notice), turn a pasted or dropped YouTube link
// into an AddInput value, paint the YouTube mark, build the tile badge and
// tooltip of a YouTube input, and open the YouTube windows: the
// "그래픽과 함께 쓰기" dialog (youtubegraphics.h), the settings dialog, the
// direct control window and the input menu (youtubedirect.h). The other
// window folders reach them through the kit's YouTubeNotices (notices()).
//
// Every text is translated in the context "YouTubeUi".
//
// Threads: GUI thread only (the status sink and the notice-shown flag are
// plain statics).

#include "youtube/youtubewindows.h"
#include "ui/kit/windowservices.h"

#include <QRect>
#include <QString>
#include <QUuid>

#include <functional>

class QColor;
class QDialog;
class QKeyEvent;
class QPainter;
class QRectF;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;

namespace youtube {
enum class GraphicsArea : int;
}

namespace ui {

class InputForm;
class YouTubeForm;

namespace youtubeui {

// --- status and forms -------------------------------------------------------

// Where the YouTube windows show their status texts (text, time in ms);
// replaces the sink before. showStatus drops the text while none is set.
void setStatusSink(std::function<void(const QString& text, int ms)> sink);
void showStatus(const QString& text, int ms);

// The add-input pages of one YouTube video (YouTubeForm) and of a YouTube
// list (YouTubeListForm), parented to parent.
InputForm* createForm(QWidget* parent);
InputForm* createListForm(QWidget* parent);

// The interactive page view the direct control window embeds and the input
// menu opens; start-up installs the desk's. Without one the menu's control
// window entry does nothing and direct control has no page view.
void setBrowserControls(BrowserControls* controls);

// --- rules ------------------------------------------------------------------

QString policyNotice();
QString policyNoticeShort();
// The two help lines, joined by a line feed.
QString policyHelp();
QString soundRuleText();
// True when overlay channel (1 to 8) is on and held back on its bus (the
// programme bus for a channel on air, the preview bus for one on preview).
bool channelBlocked(const Engine& engine, int channel);
// Why that channel is held, naming its bus ("PGM" or "PVW"), then policyHelp.
QString blockedTip(const Engine& engine, int channel);
// The notice naming the held channels of both buses (each once); given at
// most once per run, at the first call that finds any. Empty otherwise.
QString firstTimeNotice(const Engine& engine);
// A YouTube input whose picture holds overlay channels back on a bus.
bool overlaysHidden(const Engine& engine, const InputItem& input);
// A YouTube input whose picture is off air, so its sound is held.
bool soundHeldOffAir(const Engine& engine, const InputItem& input);
// The operator's text of a player error code.
QString errorText(int code);

// --- links --------------------------------------------------------------------

// The AddInput value of a dropped or pasted text: "YouTube|" and the
// trimmed text ("|" written "%7C") for a YouTube link; empty for anything
// else, an empty text, one with a line break or a bare video id.
QString linkInputValue(const QString& text);
// A key press that pastes a YouTube link made into a new input: the
// standard Paste key (no auto-repeat) in `window` while it is active, no
// modal widget is open and no text field or spin box has the focus, with a
// YouTube link on the clipboard. The terms are asked for first
// (ensureYouTubeConsent): refused, the paste is taken and nothing is added;
// otherwise "AddInput" runs and its success is the answer. False leaves the
// key to its usual handling.
bool pasteLink(QWidget* window, Engine& engine, QKeyEvent* event);

// The YouTube play symbol (a rounded body and a play triangle) painted into
// rect in colour; the painter's state is kept.
void drawIcon(QPainter& painter, const QRectF& rect, const QColor& colour);

// --- tile badge -------------------------------------------------------------

using TileBadge = YouTubeTileBadge;

// Where a badge goes in a rectangle: the text shown (chosen and elided),
// the text pill and the held mark (null when absent), and whether the held
// label fits beside the mark.
struct TileBadgeLayout {
    QString text;
    QRect textRect;
    QRect markRect;
    bool markLabel = false;
};

// The badge of a YouTube input (empty for any other input).
TileBadge tileBadge(const Engine& engine, const InputItem& input);
// The least width that shows the badge's shortest form beside a held mark
// of that size.
int tileBadgeMinWidth(const Engine& engine, const InputItem& input, int markSize);
TileBadgeLayout layoutTileBadge(const TileBadge& badge, const QRect& rect);
QString tileBadgeShown(const Engine& engine, const InputItem& input, const QRect& rect);
// Paints the badge into rect (text in colour when it has no pill); the
// width painted, 0 when nothing.
int paintTileBadge(QPainter& painter, const QRect& rect, const Engine& engine, const InputItem& input,
                   const QColor& colour);
// The tooltip lines of a YouTube input's tile (empty for any other input).
QString tileTooltip(const Engine& engine, const InputItem& input);

// --- use with graphics (youtubegraphics.cpp) --------------------------------

QString graphicsAreaName(youtube::GraphicsArea area);
QString graphicsAreaHint(youtube::GraphicsArea area);
// The size text "WxH, y top–bottom" of an area's box.
QString graphicsAreaSize(youtube::GraphicsArea area);
// A new dialog owned by the caller; null when key is not a YouTube input.
QDialog* graphicsDialog(QWidget* parent, Engine& engine, const QUuid& key);
// The YouTubeWithGraphics value of the dialog's choices ("<area>,Program"
// or "<area>,Preview").
QString graphicsValue(const QDialog* dialog);
void setGraphicsChoice(QDialog* dialog, youtube::GraphicsArea area, bool program);
// Runs the dialog; on OK remembers the area ("youtube/graphicsArea") and
// calls YouTubeWithGraphics. True when the new input was made.
bool openGraphicsDialog(QWidget* parent, Engine& engine, const QUuid& key);

// --- settings, direct control and menu (youtubedirect.cpp) ------------------

// The settings dialog of a YouTube input (null for any other input): the
// video or list page loaded from the input, "그래픽과 함께 쓰기..." (result
// 2), "플레이어 직접 조작..." (result 3), OK (1) and Cancel (0). videoForm
// is set to the video page, or to null for a list.
QDialog* settingsDialog(QWidget* parent, Engine& engine, const QUuid& key, YouTubeForm** videoForm = nullptr);
// Runs the settings dialog, sends its changes and runs its follow-up.
void openSettings(QWidget* parent, Engine& engine, const QUuid& key);
// Opens (or raises) the input's direct control window; null with the reason
// in error when the input is on air or the engine refuses.
QWidget* openDirectControl(QWidget* parent, Engine& engine, const QUuid& key, QString* error = nullptr);
QWidget* directControlWindow(const QUuid& key);
// The embedded page view of a direct control window; null for other widgets.
QWidget* directControlView(QWidget* window);
// openDirectControl, showing a refusal in an information box.
void openDirectControlOrExplain(QWidget* parent, Engine& engine, const QUuid& key);
// Builds the whole context menu of a YouTube input into menu and answers
// true; false, leaving menu alone, for any other input.
bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, MenuSlot& menu);

// The functions above as the kit's YouTubeNotices, for the window's context.
YouTubeNotices& notices();

} // namespace youtubeui

} // namespace ui
} // namespace tolv
