#pragma once
// Two small services around the quote renderer: quotePhotoKey condenses
// every picture a card shows (the people's photos it names, its own photo
// and picture, the background and account choice, a changed backdrop, the
// outlet's logo and shape) into one 64-bit key, so that the renderer and
// the quote source can tell cheaply whether pictures must be decoded again;
// quoteInk chooses the text colour of words printed straight on the card's
// backdrop. The key hashes bytes and never decodes them; it is compared
// with earlier keys of the same process and never stored.
//
// Threads: pure functions over their arguments; any thread.

#include "engine/model/news/quotecard.h"
#include "news/core/library/outlets.h"
#include "news/core/library/people.h"
#include "news/core/newslook.h"

#include <QColor>
#include <QList>

namespace tolv::news {

quint64 quotePhotoKey(const QuoteSettings& settings, const QList<Person>& people, const QList<Outlet>& outlets);

// The backdrop's ink, light over programme video and over a dark graphic
// when its tone is automatic; secondary gives the same at alpha 0.78.
QColor quoteInk(const QuoteSettings& settings, const Theme& theme, bool secondary);

} // namespace tolv::news
