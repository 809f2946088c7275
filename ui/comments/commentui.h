#pragma once
// tolv::ui::commentui: the live comment inputs' texts and what they show on
// a Comments input's tile: the status texts, the filter labels, the rule of
// the Major filter, the tile badge, the input's context menu, the add-input
// form (commentsform.h) and wiping all YouTube data. Other window folders
// reach the badge and the menu through the kit's CommentTileBadge
// (tileBadges()).
//
// Threads: GUI thread only.

#include "comments/commentwindows.h"

class QMenu;
class QWidget;

namespace tolv {
class Engine;
enum class CommentFilter : qint32;
struct CommentSettings;
} // namespace tolv

namespace tolv::ui {

class InputForm;

namespace commentui {

// The add-input form of a live comments input, parented to parent.
InputForm* createForm(QWidget* parent);
// "주요" (Major), "슈퍼챗" (SuperChat), "전체" for every other value.
QString filterLabel(CommentFilter filter);
// The explanation of the Major filter, shown as its tooltip.
QString majorRuleText();
// The text of the settings' connection status ("오류" for unknown values).
QString statusText(const CommentSettings& settings);
// The badge text of a Comments input; its text colour goes to colour.
QString tileBadge(const InputItem& input, QColor* colour);
// The comment entries of the input's context menu, a new menu under parent:
// "댓글 관리..." (the moderation window), the filters (Chat mode) or the
// card steps (Super Chat mode), and "YouTube 계정...".
QMenu* inputMenu(QWidget* parent, Engine& engine, const InputItem& input);
// tileBadge and inputMenu as the kit's CommentTileBadge, for the window's context.
CommentTileBadge& tileBadges();
// Signs out every YouTube account, forgets the channel links, stops the chat
// sources and resets every comments input (when the comment service exists),
// then drops the YouTube pictures from the remote-picture cache. Never asks.
void clearAllYouTubeData();

} // namespace commentui

} // namespace tolv::ui
