#pragma once
// tolv::commentrender: drawing a live comment input's cards from its comment
// settings, and the content key that says when that picture changes.
//
// Stand-in until the comment cards land: the message on air (or, in chat
// mode, the newest visible chat lines) is painted as one flat card at the
// lower left, author and text; cards do not animate in or out, so no
// animation is ever reported running.
//
// Threads: no shared state besides the title renderer's remote picture
// generation; any thread.

#include "engine/model/commentsettings.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace tolv::commentrender {

// A key of the picture the settings give at nowMs: equal keys give equal
// pictures. *animating (when not null) tells whether a card animation runs.
QString frameKey(const CommentSettings& settings, qint64 nowMs, bool* animating);

// The comment picture at size (premultiplied ARGB32, transparent where no
// card is drawn) at engine time nowMs.
QImage render(const CommentSettings& settings, QSize size, qint64 nowMs);

} // namespace tolv::commentrender
