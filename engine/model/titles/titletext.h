#pragma once
// tolv::titletext: the small text languages of title fields, as pure
// functions beside the title record.
//
// - Dates and times through a pattern (formatDateTime): runs of d, M, y, H,
//   h, m, s, f, F, t and z; quoted literals, "%" dropped, "\" escapes.
// - Spans of milliseconds through a pattern (formatSpan): H or h, m, s, f
//   and F runs; the units the pattern names decide how the span is split.
// - Clock tokens in texts, "{0}" or "{0:spec}" (expandClock, hasClock,
//   clockRefreshMs): a date and time pattern, or "target|span pattern" for
//   the time left until a moment.
// - Countdown readers (countdownElapsed, countdownFinished, countdownText).
// - Time entry (parseHms), number steps ("+=5", "-=2.5": applyIncrement) and
//   data formats of cell values (applyDataFormat: C, D, F, N and P for
//   numbers, else a date pattern or a span pattern).
//
// Day and month names, the AM and PM texts, currency and grouping come from
// the default locale (QLocale()).
//
// Threads: pure functions; any thread.

#include "engine/model/titles/titledata.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace tolv::titletext {

// The date and time written through the pattern.
QString formatDateTime(const QString& pattern, const QDateTime& dateTime);

// A span of milliseconds written through the pattern; a negative span gets
// "-" in front of the whole text.
QString formatSpan(qint64 ms, const QString& pattern);

// Every token of `format` ("{0}" when it is empty), "{0}" or "{0:spec}" with
// a spec without braces, replaced by what `token` makes of its spec (empty
// for "{0}" and "{0:}"); the text around the tokens and other braces are
// copied.
QString replaceTokens(const QString& format, const std::function<QString(const QString& spec)>& token);

// The text with every clock token replaced by its value at `now` (a local
// date and time): "{0}" as "yyyy-MM-dd HH:mm:ss", "{0:pattern}" through
// formatDateTime, "{0:target|span pattern}" as the time left until the
// target (0 when it passed or cannot be read), rounded up to whole seconds
// unless the span pattern shows fractions. A text without "{0" comes back at
// once.
QString expandClock(const QString& text, const QDateTime& now);
// The text holds at least one clock token.
bool hasClock(const QString& text);
// How often the expanded text changes in ms: 0 without a token, else the
// smallest of 60000, 1000 for a token with seconds, a countdown-to target or
// no spec, and 100 for a token with fractions.
int clockRefreshMs(const QString& text);

// Milliseconds a countdown has run at `nowMs`, held between 0 and its
// duration.
qint64 countdownElapsed(const CountdownState& state, qint64 nowMs);
// Whether a countdown with a duration of at least 1 ms has run its duration.
bool countdownFinished(const CountdownState& state, qint64 nowMs);
// The text a countdown shows at `nowMs`: while it runs, is paused or has
// finished, the value reached (a count-down rounded up to whole seconds
// unless its pattern has a lower-case f); stopped, its starting value when
// showWhenStopped is set, else zero.
QString countdownText(const CountdownState& state, qint64 nowMs);

// A time typed as seconds, m:s or h:m:s (each part a non-negative number,
// the last one's fraction rounded to whole ms) into *ms; false for anything
// else, a time too long for 64 bits of milliseconds included, with *ms
// untouched.
bool parseHms(const QString& text, qint64* ms);

// A value of the form "+=<number>" or "-=<number>" applied to the number in
// `current` (empty counts as 0): true with the new text (at most 15
// significant digits) in *out, or true with a message in *error ("Value must
// be +=<number> or -=<number>.", "The field text "%1" is not a number.")
// and *out untouched. False, with nothing written, for any other value.
bool applyIncrement(const QString& current, const QString& value, QString* out, QString* error);

// A cell value shown through a data format: "{0}" is the value as given;
// "{0:spec}" formats a number by the spec's first letter (C currency, D
// whole digits, F fixed, N grouped, P percent), else a date and time
// through formatDateTime, else a number of ms through formatSpan when the
// spec has "m" or "s", else the value as given.
QString applyDataFormat(const QString& format, const QString& value);

} // namespace tolv::titletext
