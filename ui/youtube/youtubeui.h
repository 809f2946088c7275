#pragma once
// tolv::ui::youtubeui: what the windows tell about the YouTube player rules
// (overlays are not drawn over a YouTube player on air). In their least
// form until the rules and the YouTube windows are built: no channel is
// held back, every text is empty, the graphics dialog opens nothing, the
// status sink is not kept (nothing here shows a status yet), the YouTube
// mark is a plain rounded square; on the input tile
// the badge is empty, the tooltip has no lines, no sound is held off air
// and no input gets a YouTube menu.
// linkInputValue, pasteLink and the add-input forms are real.
// The other window folders reach them through the kit's YouTubeNotices
// (notices()).
//
// Threads: GUI thread only.

#include "ui/theme/windowservices.h"

#include <QString>
#include <QUuid>

#include <functional>

class QColor;
class QKeyEvent;
class QPainter;
class QRect;
class QRectF;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

class InputForm;

namespace youtubeui {

bool channelBlocked(const Engine& engine, int channel);
QString blockedTip(const Engine& engine, int channel);
QString policyNotice();
QString policyNoticeShort();
QString policyHelp();
void openGraphicsDialog(QWidget* parent, Engine& engine, const QUuid& input);
QString firstTimeNotice(const Engine& engine);

// The input tile's YouTube pieces (see the kit's YouTubeNotices).
YouTubeTileBadge tileBadge(const Engine& engine, const InputItem& input);
int tileBadgeMinWidth(const Engine& engine, const InputItem& input, int height);
void paintTileBadge(QPainter& painter, const QRect& rect, const Engine& engine, const InputItem& input,
                    const QColor& colour);
QString tileTooltip(const Engine& engine, const InputItem& input);
bool soundHeldOffAir(const Engine& engine, const InputItem& input);
QString soundRuleText();
// Builds the whole context menu of a YouTube input into menu and answers
// true; false for any other input.
bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, MenuSlot& menu);
// A key press that pastes a YouTube link made into a new input: the
// standard Paste key (no auto-repeat) in `window` while it is active, no
// modal widget is open and no text field or spin box has the focus, with a
// YouTube link on the clipboard. The terms are asked for first
// (ensureYouTubeConsent): refused, the paste is taken and nothing is added;
// otherwise "AddInput" runs and its success is the answer. False leaves the
// key to its usual handling.
bool pasteLink(QWidget* window, Engine& engine, QKeyEvent* event);
// Where the YouTube windows show their status texts (text, time-out in ms).
void setStatusSink(std::function<void(const QString& text, int ms)> sink);
// The AddInput value of a dropped or pasted text: "YouTube|" and the
// trimmed text ("|" written "%7C") for a YouTube link; empty for anything
// else, an empty text, one with a line break or a bare video id.
QString linkInputValue(const QString& text);

// The YouTube mark painted into rect in colour; the painter's state is
// kept. Its least form: a plain rounded square.
void drawIcon(QPainter& painter, const QRectF& rect, const QColor& colour);

// The add-input forms of one YouTube video (YouTubeForm) and of a YouTube
// list (YouTubeListForm), parented to parent; registered with the kit's
// add-input parts by start-up.
InputForm* createForm(QWidget* parent);
InputForm* createListForm(QWidget* parent);

// The functions above as the kit's YouTubeNotices, for the window's context.
YouTubeNotices& notices();

} // namespace youtubeui

} // namespace ui
} // namespace tolv
