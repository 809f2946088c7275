#pragma once
// tolv::commentrender: the pictures of a live comment input. In SuperChat
// mode one message at a time on an animated card, a title template of the
// compiled-in card set (":/comment-cards/comment-cards.json") filled with the
// message and drawn by the title renderer; in Chat mode a column of the
// latest chat lines (names, badges, avatars) painted directly. Beside them
// the frame key that tells the comment source when to draw again, and the
// card names, amount labels and previews of the card picker.
//
// The comment record's names: the card template is `cardTemplate`, the card
// on air `onAir`, the card leaving during a swap `outgoing`, the card phase
// `transition` (0 idle, 1 in, 2 out, 3 swap) since `transitionStart`, the
// change counter `revision`; a chat line arrived at `arrived`.
//
// Threads: every function may be called from any thread. The card set is
// loaded once (the first caller loads it, others wait) and is read-only
// afterwards; the avatars come from the title renderer's picture store,
// which carries its own lock.

#include "engine/model/commentsettings.h"
#include "engine/model/titles/titledata.h"
#include "titles/titletemplate.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace tolv::commentrender {

// A font of the user-interface families at that pixel size and weight
// (100 to 900), sans-serif style hint, no hinting.
QFont panelFont(int pixelSize, int weight);

// The card set, loaded at the first call. Logs "ZEVO: comment card
// templates missing" when the resource cannot be opened and "ZEVO: comment
// card template skipped: %s" for an entry that does not parse.
const QList<TitleTemplate>& cardTemplates();
// The card whose id is exactly `id`; else the first card; null when the set
// is empty.
const TitleTemplate* cardTemplate(const QString& id);
// "말풍선" for zevo.comment.bubble, "띠" for zevo.comment.bar, "카드" for any
// other id, translated in the context "CommentCards".
QString cardTemplateName(const QString& id);
// The badge text of a message: the gift and milestone texts for kinds 5 and
// 4, "새 멤버" for a new member without an amount, else the amount.
QString amountLabel(const CommentMessage& message);
// The opaque colour of a Super Chat tier: tiers 1 to 6 their own, 7 and
// above the seventh; a tier of 0 or less a neutral colour (another one for a
// Super Sticker).
QColor tierColour(int tier, bool sticker);
// The title values of one card: name, amount badge, message, the author's
// initial on its palette colour and the avatar (when shown), and the accent
// colour of the tier or of memberships.
TitleData cardData(const TitleTemplate& tpl, const CommentMessage& message, bool showAvatar);

// The comment input's frame at `size` (premultiplied ARGB32, transparent
// where nothing is drawn; null for an empty size) at engine time nowMs.
QImage render(const CommentSettings& settings, QSize size, qint64 nowMs);
// The same drawn into `picture`, whose memory is drawn over when it has
// that size and format and nothing else holds it (a card or chat drawn at
// every tick then takes no new frame of memory each time); else it becomes
// a new picture. A picture drawn over has only the area drawn in last
// cleared (titlerender::drawWithin): a card's elements' reach, the chat
// column (chatArea).
void renderInto(QImage& picture, const CommentSettings& settings, QSize size, qint64 nowMs);
// The part of a picture of `size` that the chat column draws in, at the
// settings' width, outside which it draws nothing.
QRect chatArea(const CommentSettings& settings, QSize size);
// A text identifying the frame render would draw at nowMs; *animating (when
// not null) is set while the frame changes from moment to moment.
QString frameKey(const CommentSettings& settings, qint64 nowMs, bool* animating);

// The card of `id` (as cardTemplate picks it) with a sample Super Chat,
// avatars on and no animation, drawn over the whole of `size`; null when the
// card set is empty.
QImage cardPreview(const QString& id, QSize size);

} // namespace tolv::commentrender
