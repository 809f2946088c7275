#pragma once
// Text cut to a length without breaking a character: every cut of text that
// came from outside (a caller, a peer, a page, a file) to a most length goes
// through these. Lengths are UTF-16 units, as QString counts them.
//
// cutText never ends inside a surrogate pair, so that no half character
// ("\ud83d") is kept, shown or sent on. cutShownText, for text that is shown
// (names, chat, titles, on-air text), also keeps every grapheme whole: a
// letter with its accents, an emoji with its skin tone or joined emoji, a
// flag, a Hangul syllable written in jamo. cutUtf8 is for fields whose limit
// is in bytes.
//
// Threads: plain functions of their arguments; any thread.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tolv::platform {

// text cut to at most most units (none when most is 0 or less), never
// inside a surrogate pair.
QString cutText(const QString& text, qsizetype most);
// text cut to at most most units at the end of a grapheme; when the first
// grapheme alone is longer than most (a letter carrying many marks), as
// cutText, so that some of it is kept.
QString cutShownText(const QString& text, qsizetype most);
// text's UTF-8, at most most bytes, never inside a character.
QByteArray cutUtf8(const QString& text, qsizetype most);

} // namespace tolv::platform
