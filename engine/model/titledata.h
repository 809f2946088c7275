#pragma once
// The title record of an input item: the template reference, the changeable
// fields with their countdowns and data-source bindings, the title presets and
// the title's live animation state.
//
// Threads: plain values and pure functions; any thread.

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tolv {

enum class TitleFieldKind : qint32 { Text = 0, Image = 1, Colour = 2 };
enum class TitleAnim : qint32 { None = 0, In = 1, Out = 2 };

// The countdown of a text field.
struct CountdownState {
    static constexpr qint32 kStopped = 0;
    static constexpr qint32 kRunning = 1;
    static constexpr qint32 kPaused = 2;

    bool enabled = false;
    qint64 duration = 0;  // ms
    qint64 stop = 0;      // ms at which a count-down stops / a count-up starts
    QString format = QStringLiteral("HH:mm:ss");
    bool reverse = false;  // counts up
    bool showWhenStopped = false;
    qint32 runState = kStopped;
    bool finished = false;
    qint64 startedAt = 0;      // engine clock ms of the current run
    qint64 elapsedBefore = 0;  // ms run before the current run

    bool operator==(const CountdownState&) const = default;
};

// The binding of a field to a data-source cell.
struct TitleFieldBinding {
    QString source;  // empty = not bound
    QString table;
    QString column = QStringLiteral("Auto");
    qint32 row = -1;
    QString format = QStringLiteral("{0}");
    QString formatType;

    bool operator==(const TitleFieldBinding&) const = default;
};

// One changeable value of a title input.
struct TitleField {
    QString name;
    TitleFieldKind kind = TitleFieldKind::Text;
    QString text;
    QColor colour;  // invalid = the element's own colour
    bool visible = true;
    QString fontFamily;
    qint32 fontSize = 0;
    qint32 fontWeight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    double lineSpacing = 1.0;
    qint32 tickerSpeed = 4;
    QString tickerDirection = QStringLiteral("Left");
    bool tickerType = false;  // true = "Add", false = "Replace"
    qint64 textChangedAt = 0;  // engine clock ms
    CountdownState countdown;
    TitleFieldBinding binding;

    bool operator==(const TitleField&) const = default;
};

struct TitleData {
    QString templateId;  // a built-in template id, or a template file path
    QList<TitleField> fields;
    QList<QStringList> presets;
    qint32 presetIndex = -1;
    QString guest;
    TitleAnim anim = TitleAnim::None;
    qint64 animStart = 0;
    qint32 animDuration = 0;
    qint32 animChannel = -1;  // overlay channel of an out animation, -1 none
    bool renderPaused = false;
    bool running = false;
    quint64 revision = 1;  // raised on every change that alters the picture

    bool operator==(const TitleData&) const = default;
};

namespace titletext {

// Milliseconds a countdown has run at `nowMs`, held between 0 and its
// duration.
qint64 countdownElapsed(const CountdownState& state, qint64 nowMs);
// Whether a countdown with a duration of at least 1 ms has run its duration.
bool countdownFinished(const CountdownState& state, qint64 nowMs);

// Every token of `format` ("{0}" when it is empty), "{0}" or "{0:spec}" with
// a spec without braces, replaced by what `token` makes of its spec (empty
// for "{0}"); the text around the tokens and other braces are copied.
QString replaceTokens(const QString& format, const std::function<QString(const QString& spec)>& token);

// The text formats of title fields. Stand-ins until the titles area brings
// the full format languages:
// - a cell value shown through a data format: every "{0}" and "{0:...}" of
//   the format (an empty format counts as "{0}") becomes the value as given;
QString applyDataFormat(const QString& format, const QString& value);
// - a span of milliseconds, written from its absolute value with "-" in front
//   when negative: runs of H or h give the hours (used only when the pattern
//   has them), runs of m the minutes (whole minutes of the span without
//   hours), runs of s the seconds (whole seconds without both); one letter
//   without padding, more with two digits at least; n letters f or F give the
//   milliseconds as three digits and "0000", cut to n (at most 7); a
//   backslash writes the next character; anything else is copied;
QString formatSpan(qint64 ms, const QString& pattern);
// - a date and time written through the toolkit's date-time pattern, with
//   the names of the default locale.
QString formatDateTime(const QString& pattern, const QDateTime& dateTime);

} // namespace titletext

} // namespace tolv
