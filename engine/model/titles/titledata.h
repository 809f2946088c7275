#pragma once
// The title record of an input item: the template reference, the changeable
// fields with their countdowns and data-source bindings, the title presets and
// the title's live animation state. The text formats of its fields are
// tolv::titletext's (engine/model/titles/titletext.h).
//
// Threads: plain values and pure functions; any thread.

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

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

} // namespace tolv
