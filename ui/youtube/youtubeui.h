#pragma once
// tolv::ui::youtubeui: what the windows tell about the YouTube player rules
// (overlays are not drawn over a YouTube player on air). In their least
// form until the rules and the YouTube windows are built: no channel is
// held back, every text is empty and the graphics dialog opens nothing.
// The other window folders reach them through the kit's YouTubeNotices
// (notices()).
//
// Threads: GUI thread only.

#include <QString>
#include <QUuid>

class QWidget;

namespace tolv {

class Engine;

namespace ui {

class YouTubeNotices;

namespace youtubeui {

bool channelBlocked(const Engine& engine, int channel);
QString blockedTip(const Engine& engine, int channel);
QString policyNotice();
QString policyNoticeShort();
QString policyHelp();
void openGraphicsDialog(QWidget* parent, Engine& engine, const QUuid& input);
QString firstTimeNotice(const Engine& engine);

// The functions above as the kit's YouTubeNotices, for the window's context.
YouTubeNotices& notices();

} // namespace youtubeui
} // namespace ui
} // namespace tolv
