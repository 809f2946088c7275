#pragma once
// Small rules the extra inputs share with the calls that reach them: whole
// numbers and switch words in call texts, the Mix lists of overlay and
// stinger calls, and the one test for an IP address (stream inputs' bind
// addresses).
//
// Threads: pure functions; any thread.

#include <QString>

namespace tolv::extras {

// Whole-number text: trimmed, base 10 with an optional sign, ASCII digits,
// fitting 32 bits. False (and *value untouched) for any other text.
bool readInteger(const QString& text, int* value);

// A switch word: "On" or "True" switches on, "Off" or "False" off (trimmed,
// any case), an empty text turns `current` over. False (and *on untouched)
// for any other text, "1" and "0" included.
bool readSwitch(const QString& text, bool current, bool* on);

// A Mix list: numbers separated by ",", empty parts dropped, each 0 (the
// main mix) or the number of a Mix input 1 to 15; *mask gets bit n for each
// number n. False with "Mix must be 0 (main) or Mix input numbers 1-15, e.g.
// 0,1." in *error (when given), and *mask untouched, for an empty list or
// any part that is not such a number.
bool parseMixList(const QString& text, quint32* mask, QString* error);

// True for the trimmed text of an IPv4 address (four numbers 0 to 255
// separated by dots) or an IPv6 address (hexadecimal digits and at least two
// colons; the groups are not counted).
bool isIpAddress(const QString& text);

} // namespace tolv::extras
